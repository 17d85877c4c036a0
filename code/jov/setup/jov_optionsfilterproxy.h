// The customization dialog's three tabs over one category-weight model: each shows the rows of
// its part of the document and passes the tab's edits on to the model.
#pragma once

#include <QSortFilterProxyModel>

class CatWeightDomModel;

class OptionsFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Throws 824001 for an absent model.
    virtual void setCatWeightDomModel(CatWeightDomModel* model);
    CatWeightDomModel* catWeightDomModel() const { return mCatWeightDomModel; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    virtual bool acceptsRow(const QModelIndex& source) const = 0;

    CatWeightDomModel* mCatWeightDomModel = nullptr;
};

// The "Assessment Areas" tab: areas, actions, their lists and categories.
class AaSortFilterProxyModel : public OptionsFilterProxyModel {
    Q_OBJECT
public:
    using OptionsFilterProxyModel::OptionsFilterProxyModel;

    void setCatWeightDomModel(CatWeightDomModel* model) override;
    bool isUserAction(const QModelIndex& index) const;
    void addUserAction(const QModelIndex& index, QModelIndex& created);
    void deleteUserAction(const QModelIndex& index);

signals:
    void itemDropped(const QModelIndex& index);

private slots:
    void sourceModel_itemDropped(const QModelIndex& index);

protected:
    bool acceptsRow(const QModelIndex& source) const override;
};

// The "Excluded Checklists" tab.
class ExChkSortFilterProxyModel : public OptionsFilterProxyModel {
    Q_OBJECT
public:
    using OptionsFilterProxyModel::OptionsFilterProxyModel;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool isChecklist(const QModelIndex& index) const;
    void addChecklist(const QModelIndex& group, QModelIndex& created);
    void removeChecklist(const QModelIndex& index);

protected:
    bool acceptsRow(const QModelIndex& source) const override;
};

// The "Views" tab.
class ViewsSortFilterProxyModel : public OptionsFilterProxyModel {
    Q_OBJECT
public:
    using OptionsFilterProxyModel::OptionsFilterProxyModel;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // No View under the index's parent is checked (the index's own included).
    bool noViewCheckedAmongSiblings(const QModelIndex& index) const;
    // Checks or clears a View row; other rows are left alone.
    void setViewChecked(const QModelIndex& index, bool checked);
    // Every enabled leaf row below the index, depth first.
    void setChildViewsChecked(const QModelIndex& index, bool checked);

protected:
    bool acceptsRow(const QModelIndex& source) const override;
};
