/*
 * Puts filtering proxies over the customization model: the base class passes the row question to a
 * virtual acceptsRow(), and the subclasses answer it with the model's own tests. Callers speak in
 * proxy indexes; edits translate them with mapToSource() on the way in, and new or dropped rows
 * come back through mapFromSource(). The proxies hold no document data, just the model pointer
 * that the base class sets. setCatWeightDomModel() has to run first: until then the filter rejects
 * rows, queries answer false and edits do nothing.
 */
#include "setup/jov_optionsfilterproxy.h"

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "panes/jov_panetext.h"
#include "setup/jov_catweightdommodel.h"

namespace {

// A one-column tab's header: section 0 only.
QVariant singleHeader(int section, Qt::Orientation orientation, int role, const char* key) {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return jov::catalogueText(key);
}

}  // namespace

void OptionsFilterProxyModel::setCatWeightDomModel(CatWeightDomModel* model) {
    // The check comes before setSourceModel(), so a null argument throws with the former model
    // still in place.
    JOV_CHECK_L_PTR(model, jov::kMissingArgument);
    setSourceModel(model);
    mCatWeightDomModel = model;
}

// Column 0 stands for the whole row. The null test here lets the acceptsRow() overrides use the
// model unchecked. By default Qt drops the children of a rejected row, so an override has to
// accept the ancestors of a row it wants shown.
bool OptionsFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return mCatWeightDomModel && acceptsRow(mCatWeightDomModel->index(sourceRow, 0, sourceParent));
}

// ---- Assessment Areas ----

void AaSortFilterProxyModel::setCatWeightDomModel(CatWeightDomModel* model) {
    OptionsFilterProxyModel::setCatWeightDomModel(model);
    // The unique connection keeps a second call with the same model from reporting a drop twice.
    connect(model, &CatWeightDomModel::itemDropped, this, &AaSortFilterProxyModel::sourceModel_itemDropped,
            Qt::UniqueConnection);
}

bool AaSortFilterProxyModel::acceptsRow(const QModelIndex& source) const {
    return mCatWeightDomModel->acceptsAssessmentAreaRow(source);
}

bool AaSortFilterProxyModel::isUserAction(const QModelIndex& index) const {
    return mCatWeightDomModel && mCatWeightDomModel->isUserAction(mapToSource(index));
}

// index and created must be different variables, because created is cleared before index is
// mapped.
void AaSortFilterProxyModel::addUserAction(const QModelIndex& index, QModelIndex& created) {
    created = QModelIndex();
    if (!mCatWeightDomModel) return;
    QModelIndex source;
    mCatWeightDomModel->addUserAction(mapToSource(index), source);
    // Filter again before mapping, so that the new row has a proxy position; a row the filter
    // rejects maps to an invalid index.
    invalidate();
    created = mapFromSource(source);
}

void AaSortFilterProxyModel::deleteUserAction(const QModelIndex& index) {
    if (mCatWeightDomModel) mCatWeightDomModel->deleteUserAction(mapToSource(index));
}

void AaSortFilterProxyModel::sourceModel_itemDropped(const QModelIndex& index) {
    if (index.isValid()) emit itemDropped(mapFromSource(index));
}

// ---- Excluded Checklists ----

int ExChkSortFilterProxyModel::columnCount(const QModelIndex& parent) const {
    // Caps the model's columns at one: 3 become 1, while 0 stays 0.
    return sourceModel() && QSortFilterProxyModel::columnCount(parent) > 0 ? 1 : 0;
}

QVariant ExChkSortFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return singleHeader(section, orientation, role,
                        "@$@#jov_optfilterproxy@$@#GENERAL@$@#141@$@#A list of checklists to be ignored by the JOV");
}

bool ExChkSortFilterProxyModel::acceptsRow(const QModelIndex& source) const {
    return mCatWeightDomModel->acceptsExcludedChecklistRow(source);
}

bool ExChkSortFilterProxyModel::isChecklist(const QModelIndex& index) const {
    return mCatWeightDomModel && mCatWeightDomModel->isChecklistNode(mapToSource(index));
}

void ExChkSortFilterProxyModel::addChecklist(const QModelIndex& group, QModelIndex& created) {
    created = QModelIndex();
    if (!mCatWeightDomModel) return;
    QModelIndex source;
    mCatWeightDomModel->addChecklist(mapToSource(group), source);
    invalidate();
    created = mapFromSource(source);
}

void ExChkSortFilterProxyModel::removeChecklist(const QModelIndex& index) {
    if (mCatWeightDomModel) mCatWeightDomModel->removeChecklist(mapToSource(index));
}

// ---- Views ----

int ViewsSortFilterProxyModel::columnCount(const QModelIndex& parent) const {
    return sourceModel() && QSortFilterProxyModel::columnCount(parent) > 0 ? 1 : 0;
}

QVariant ViewsSortFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return singleHeader(
        section, orientation, role,
        "@$@#jov_optfilterproxy@$@#GENERAL@$@#229@$@#A list of views to be created, per assessment area");
}

bool ViewsSortFilterProxyModel::acceptsRow(const QModelIndex& source) const {
    return mCatWeightDomModel->acceptsViewRow(source);
}

bool ViewsSortFilterProxyModel::noViewCheckedAmongSiblings(const QModelIndex& index) const {
    // An invalid or top-level index has no sibling views to judge and answers false, not true.
    if (!index.isValid() || !index.parent().isValid()) return false;
    const QModelIndex parent = index.parent();
    for (int row = 0; row < rowCount(parent); ++row)
        if (this->index(row, 0, parent).data(Qt::CheckStateRole).toInt() != Qt::Unchecked) return false;
    return true;
}

void ViewsSortFilterProxyModel::setViewChecked(const QModelIndex& index, bool checked) {
    // The node test keeps a check state from being written to rows that are not views.
    if (mCatWeightDomModel && mCatWeightDomModel->isViewNode(mapToSource(index)))
        setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void ViewsSortFilterProxyModel::setChildViewsChecked(const QModelIndex& index, bool checked) {
    // Recursion ends at rows without children, and the enabled flag is tested there alone: an
    // enabled view below a disabled parent still changes. An invalid index means the root, hence
    // the whole tab.
    const int rows = rowCount(index);
    if (rows == 0) {
        if (flags(index) & Qt::ItemIsEnabled) setViewChecked(index, checked);
        return;
    }
    for (int row = 0; row < rows; ++row) setChildViewsChecked(this->index(row, 0, index), checked);
}
