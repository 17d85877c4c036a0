// Host report-model library: the report tree (items with a tag, attributes and ordered children)
// as a Qt item model, read from and written to its XML file.
//
// Reports reach 10^5 findings under one parent: an item indexes its children by (tag, key value)
// for each key attribute asked for, so that find-or-add and removal never walk the siblings.
#pragma once

#include "RepModel.h"
#include "host_api.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;
class RepModel;

class HOST_API RepItem {
public:
    explicit RepItem(const QString& tag, RepItem* parent = nullptr);
    ~RepItem();
    RepItem(const RepItem&) = delete;
    RepItem& operator=(const RepItem&) = delete;

    const QString& tag() const { return mData.tag(); }
    // The item's tag and attributes (its key is one of the attributes).
    RepItemData* data() { return &mData; }
    RepItem* parentItem() const { return mParent; }
    int childCount() const;
    RepItem* child(int i) const;
    // The row under the parent; 0 for a top item.
    int row() const;

    // Attributes in insertion order; an empty name adds none, an existing name gets the value.
    void addAttribute(const QString& name, const QString& value);
    void addAttribute(const QString& name, const QImage& image);
    // The attribute name gets value new when its value is old.
    void updateAttribute(const QString& name, const QString& oldValue, const QString& newValue);
    void addAttributeSorted(const QString& name, const QString& value, const QStringList& order);
    const RepAttributes& attributes() const { return mData.attributes(); }
    QString attribute(const QString& name) const { return mData.attributes().attrValueByName(name); }

    // The child with the data's tag whose keyAttr value equals the data's, else one below it.
    RepItem* findRepItem(const RepItemData* data, const QString& keyAttr) const;
    // The first child with tag whose keyAttr is value, or null.
    RepItem* findChild(const QString& tag, const QString& keyAttr, const QString& value) const;
    // The keyAttr values of the children with tag, in order.
    void attributeList(const QString& tag, const QString& attr, QStringList& out) const;
    // Moves a subtree here from wherever it is (its model is told); it stays in this tree after
    // the model it came from is destroyed. A null item, this item or one of its ancestors is refused.
    bool appendItem(RepItem* item);
    void removeAllChildren();
    // The first item with the tag in this subtree (this one included), depth first.
    RepItem* findByTag(const QString& tag);
    int countByTag(const QString& tag) const;

private:
    friend class RepModel;
    struct KeyIndex;

    RepModel* model() const;
    // Inserts a child at row (-1: last); the model, when there is one, is told.
    RepItem* insertChild(std::unique_ptr<RepItem> child, int row);
    std::unique_ptr<RepItem> takeChild(RepItem* child);
    void compact() const;
    void indexChild(RepItem* child);
    void unindexChild(RepItem* child);
    void attributeChanged(RepItem* child, const QString& name, const QString& oldValue, bool hadOld);
    const KeyIndex& indexFor(const QString& keyAttr) const;

    RepItemData mData;
    RepItem* mParent;
    RepModel* mModel = nullptr;  // set on a model's main item only
    // Children in order; a removed child leaves a hole until the next look by row.
    mutable std::vector<std::unique_ptr<RepItem>> mChildren;
    mutable int mHoles = 0;
    int mSlot = 0;  // the position in the parent's mChildren
    mutable QHash<QString, std::shared_ptr<KeyIndex>> mIndexes;
};

class HOST_API RepModel : public QAbstractItemModel {
    Q_OBJECT
public:
    RepModel();
    // A model that already holds a main item tagged name.
    explicit RepModel(const QString& name);
    ~RepModel() override;

    // Afterwards the main item bears tag (an empty model gets one).
    void updateMainItem(const QString& tag);
    RepItem* mainItem() const { return mMain.get(); }
    // The first item with the tag anywhere, or null.
    RepItem* findRepItem(const QString& tag) const;
    // The item anywhere whose tag and keyAttr value equal those of the data, or null.
    RepItem* findRepItem(const RepItemData* data, const QString& keyAttr) const;
    // A new last child of parent (null: under the main item) with attr = value (none for an empty attr).
    RepItem* addRepItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value);
    RepItem* addRepItem(RepItem* parent, const QString& tag, const QString& attr, const QImage& image);
    // The matching child of parent (null: the main item), else a new one with the data's key and
    // attributes copied; null without a parent or data.
    RepItem* findOrAddRepItem(RepItem* parent, const RepItemData* data, const QString& keyAttr);
    RepItem* findOrAddRepItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                              const QString& keyAttr);
    // The same; a new child goes before the first sibling whose sortAttr ranks after its own in order.
    RepItem* findOrAddRepItemSorted(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                                    const QString& keyAttr, const QString& sortAttr, const QStringList& order);
    // The child of item with tag and attr = old gets attr = new.
    void updateRepItem(RepItem* item, const QString& tag, const QString& attr, const QString& oldValue,
                       const QString& newValue, const QString& keyAttr);
    // Removes item (a child of parent or an item below it) with its subtree; null items are ignored.
    void removeFromReport(RepItem* parent, RepItem* item, const QString& keyAttr);
    void removeFromReport(RepItem* parent, const QString& tag, const QString& keyAttr, const QString& value);
    void removeAllChildren(RepItem* item);
    RepItem* repItemParent(RepItem* item) const { return item ? item->parentItem() : nullptr; }
    int countItemsByTag(const QString& tag) const;
    void addAttribute(RepItem* item, const QString& name, const QImage& image);
    // Empties the model.
    void reset();

    // The tree as XML, written atomically; false when the file cannot be written.
    bool saveReport(const QString& path) const;
    // Replaces the tree with the file's; false (tree unchanged) for a missing or malformed file.
    bool loadReport(const QString& path, QString* error = nullptr);
    // Appends one line per finding ("Measurement" item) of the report body to the open file: the
    // values of the columns in their order, tab-separated, tabs and line breaks escaped. An image
    // column is written as a JPG file into folder and its line value is the file's name.
    bool saveReportInFlatText(const QString& folder, QFile& file, const QStringList& columns) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    friend class RepItem;
    RepItem* itemOf(const QModelIndex& index) const;
    QModelIndex indexOf(RepItem* item) const;
    // Whether views watch row changes: without them rows are not counted for every change.
    bool isWatched() const;
    void beforeInsert(RepItem* parent, int row);
    void afterInsert();
    void beforeRemove(RepItem* parent, int row);
    void afterRemove();
    void setMain(std::unique_ptr<RepItem> main);

    std::unique_ptr<RepItem> mMain;
};

// The Base64 JPG text of an image attribute, and back.
HOST_API QString repImageText(const QImage& image);
HOST_API QImage repImageFromText(const QString& text);
