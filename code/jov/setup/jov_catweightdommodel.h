// The customization dialog's live view of the assessment-area store's document: areas, actions,
// categories and their weights, excluded checklists and views, with drag and drop of actions and
// categories between areas. Every edit lands in the store's document at once.
#pragma once

#include "DomItem.h"
#include "DomModel.h"

#include <QDomElement>
#include <QPersistentModelIndex>
#include <QString>

class CatWeightDomModel;

class CatWeightDomItem : public DomItem {
public:
    CatWeightDomItem(QDomNode& node, int row, DomItem* parent, CatWeightDomModel* model);

    DomItem* child(int row) override;

    bool isCheckable() const { return mCheckable; }
    void setCheckable(bool checkable) { mCheckable = checkable; }
    int checkState() const { return mCheckState; }
    void setCheckState(int state) { mCheckState = state; }
    bool isChecked() const { return mCheckState == Qt::Checked; }

private:
    CatWeightDomModel* mModel;
    bool mCheckable = false;
    int mCheckState = Qt::Unchecked;
};

class CatWeightDomModel : public DomModel {
    Q_OBJECT
public:
    static const QString kMimeType;

    CatWeightDomModel(QDomDocument& document, QObject* parent = nullptr);

    // The store read its file again into a new document: the tree is rebuilt over that one, so
    // that later edits reach the document that the store saves.
    void resetDocument(QDomDocument& document);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Row tests of the dialog's three tabs.
    bool acceptsAssessmentAreaRow(const QModelIndex& index) const;
    bool acceptsExcludedChecklistRow(const QModelIndex& index) const;
    bool acceptsViewRow(const QModelIndex& index) const;

    bool isUserAction(const QModelIndex& index) const;
    bool isChecklistNode(const QModelIndex& index) const;
    bool isViewNode(const QModelIndex& index) const;

    // Edits of the dialog; the out index is the new row, invalid when nothing was added.
    void addUserAction(const QModelIndex& index, QModelIndex& created);
    void deleteUserAction(const QModelIndex& index);
    void addChecklist(const QModelIndex& group, QModelIndex& created);
    void removeChecklist(const QModelIndex& index);

    // True for a "View" node, with its state: checked when "active" is "yes".
    bool viewCheckState(const QDomNode& node, int& state) const;

    // The row numbers from the top down to an index ("0/2/1"), the address a drag carries.
    static QString rowPath(const QModelIndex& index);
    QModelIndex indexOfRowPath(const QString& path) const;

signals:
    // A drop moved an item: the index of the row that now holds it.
    void itemDropped(const QModelIndex& index);

protected:
    DomItem* createItem(QDomNode& node) override;

private:
    CatWeightDomItem* itemAt(const QModelIndex& index) const;
    QDomElement elementAt(const QModelIndex& index) const;
    QString nodeName(const QModelIndex& index) const;
    bool setColumn0Data(const QModelIndex& index, const QVariant& value, int role);
    bool setWeight(const QModelIndex& index, const QVariant& value, int role);

    // Appends an element under parent as its last row.
    bool insertElement(const QModelIndex& parent, const QDomElement& element, QModelIndex& created);
    bool appendChildElement(const QModelIndex& parent, const QString& tag, const QString& attribute,
                            const QString& value, QModelIndex& created);
    bool appendRegularAction(const QModelIndex& area, const QString& name, const QString& weight, QModelIndex& created);
    bool appendPartialAction(const QModelIndex& area, const QString& name, QModelIndex& created);
    bool appendCategory(const QModelIndex& action, const QString& name, const QString& weight, QModelIndex& created);
    // The first child row of a tag, appended when there is none.
    QModelIndex listOf(const QModelIndex& action, const QString& tag);
    void removeExclusions(const QModelIndex& action, const QString& category);

    QModelIndex areaIndexOf(const QModelIndex& index) const;
    QModelIndex actionIndexOf(const QModelIndex& index) const;
    QModelIndex findActionInArea(const QModelIndex& area, const QString& name) const;
    bool moveAction(const QModelIndex& source, const QModelIndex& area, const QString& name, const QString& weight,
                    QModelIndex& created);
    bool moveCategory(const QModelIndex& source, const QModelIndex& area, const QString& name, const QString& weight,
                      QModelIndex& created);
    void removeCategoryRow(const QPersistentModelIndex& category);

    // Marks the drags of this model, so a drop from another model or process is told apart.
    QString mToken;
};
