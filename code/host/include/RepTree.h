// Host report-model library: the report tree (items with a tag, attributes and ordered children)
// as a Qt item model, read from and written to its XML file.
#pragma once

#include "host_api.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class HOST_API RepItem {
public:
    RepItem(QString tag, RepItem* parent);
    ~RepItem();
    RepItem(const RepItem&) = delete;
    RepItem& operator=(const RepItem&) = delete;

    const QString& tag() const { return mTag; }
    RepItem* parentItem() const { return mParent; }
    int childCount() const { return static_cast<int>(mChildren.size()); }
    RepItem* child(int i) const;
    int row() const;

    // Attributes in insertion order; an empty name adds none.
    void addAttribute(const QString& name, const QString& value);
    const QList<QPair<QString, QString>>& attributes() const { return mAttributes; }
    QString attribute(const QString& name) const;

    RepItem* appendChild(const QString& tag);
    // Takes over a subtree, which stays in this tree after its model is gone.
    void appendItem(std::unique_ptr<RepItem> item);
    void removeAllChildren();
    // The first item with the tag in this subtree (this one included), depth first.
    RepItem* findByTag(const QString& tag);
    int countByTag(const QString& tag) const;

private:
    friend class RepModel;
    QString mTag;
    RepItem* mParent;
    QList<QPair<QString, QString>> mAttributes;
    std::vector<std::unique_ptr<RepItem>> mChildren;
};

class HOST_API RepModel : public QAbstractItemModel {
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
    // A new last child of parent (null: under the main item) with attr = value (none for an empty attr).
    RepItem* addRepItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value);
    void removeAllChildren(RepItem* item);
    int countItemsByTag(const QString& tag) const;
    // Empties the model.
    void reset();

    // The tree as XML, written atomically; false when the file cannot be written.
    bool saveReport(const QString& path) const;
    // Replaces the tree with the file's; false (tree unchanged) for a missing or malformed file.
    bool loadReport(const QString& path);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    RepItem* itemOf(const QModelIndex& index) const;
    std::unique_ptr<RepItem> mMain;
};
