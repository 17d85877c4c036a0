/*
 * Loads one ERF rule model and shows its parameters, variables and ranges in three sortable
 * tables. setErfModel empties the tables, notes which model is wanted, reads it through
 * readErfModel and hands its parts to the table models in fillTables. The viewer owns mErfData,
 * and the table models refer to it, so they are cleared before it is deleted. The range table is
 * also filtered: its header reports a choice, and selectionChanged puts it into the proxy.
 */
#include "setup/jov_erfview.h"

#include "EBoardView.h"
#include "ERFData.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "hostbridge/jov_commands.h"
#include "setup/jov_erfparam.h"
#include "setup/jov_erfrange.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSortFilterProxyModel>

ERFViewer::ERFViewer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // The setup methods below use the views that setupUi creates.
    mUi.setupUi(this);
    setupRangesTable();
    setupParamsTable();
    setupVarsTable();
}

ERFViewer::~ERFViewer() {
    // Runs while the table models and the range header still exist, since emptying uses both.
    clear();
    // The views go with the form: they must not keep the models they show.
    mUi.paramsTableView->setModel(nullptr);
    mUi.varsTableView->setModel(nullptr);
    mUi.rangesTableView->setModel(nullptr);
}

void ERFViewer::setupRangesTable() {
    mRangeModel = new ErfRangeTableModel(this);
    mRangeProxy = new QSortFilterProxyModel(this);
    mRangeProxy->setDynamicSortFilter(true);
    mRangeProxy->setSourceModel(mRangeModel);
    QTableView* view = mUi.rangesTableView;
    mRangeHeader = new ERFRangeHeaderView(view);
    // The model is still empty here; this creates the filter lists so that the header knows its
    // height before the view takes it over.
    mRangeHeader->buildFilterCombos(mRangeModel);
    mRangeHeader->setSortIndicatorShown(true);
    mRangeHeader->setSectionsClickable(true);
    view->setHorizontalHeader(mRangeHeader);
    // Scrolling moves the sections but not the filter lists, which are placed again on each
    // change.
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, mRangeHeader, &ERFRangeHeaderView::onScroll);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, mRangeHeader, &ERFRangeHeaderView::onScroll);
    connect(mRangeHeader, &ERFRangeHeaderView::filterChanged, this, &ERFViewer::selectionChanged);
    view->setModel(mRangeProxy);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    mRangeProxy->setFilterKeyColumn(0);
    view->sortByColumn(0, Qt::AscendingOrder);
}

void ERFViewer::setupParamsTable() {
    mParamModel = new ErfParamTableModel(this);
    auto* proxy = new QSortFilterProxyModel(this);
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(mParamModel);
    QTableView* view = mUi.paramsTableView;
    view->setModel(proxy);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editors may open on any trigger; the model's item flags decide which cells accept one.
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->sortByColumn(0, Qt::AscendingOrder);
    // A view does not take ownership of its delegate, so the viewer is made its parent.
    view->setItemDelegate(new ERFParamDelegate(this, mParamModel));
    connect(mParamModel, &ErfParamTableModel::paramValueChanged, this, &ERFViewer::paramValueChanged);
}

void ERFViewer::setupVarsTable() {
    mVarModel = new ErfVarTableModel(this);
    auto* proxy = new QSortFilterProxyModel(this);
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(mVarModel);
    QTableView* view = mUi.varsTableView;
    view->setModel(proxy);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->sortByColumn(0, Qt::AscendingOrder);
}

void ERFViewer::setParamCommitHandler(ErfParamTableModel::CommitHandler handler) {
    mParamModel->setCommitHandler(std::move(handler));
}

// The rows point into the model data: the tables are emptied before it goes.
void ERFViewer::emptyTables() {
    mParamModel->clear();
    mVarModel->clear();
    mRangeModel->clear();
    // Refilled from the emptied model, so that the lists stop offering values of the former one.
    mRangeHeader->buildFilterCombos(mRangeModel);
    // Drops the old filter, which would otherwise hide rows of the next model.
    selectionChanged(0, QString());
    delete mErfData;
    // Set to null because hasModel tests it and emptyTables can run again, for instance from the
    // destructor.
    mErfData = nullptr;
    mUnits = -1;
}

// Also forgets which model was shown. setErfModel overwrites those fields itself and so calls
// emptyTables directly.
void ERFViewer::clear() {
    mChecklistId = 0;
    mModelName.clear();
    emptyTables();
}

bool ERFViewer::readErfModel() {
    return jov::guardSlot(this, [&] {
        int units = GEN_UNITS_MIL;
        // A viewer of no step reads the model in the default units: there is no editor to ask.
        if (mStepId != -1) JOV_HOST_THROW(jov_proxy_get_units(mStepId, &units));
        // emptyTables has already deleted the former data and set the pointer to null, so nothing
        // owned is overwritten here.
        JOV_HOST_THROW(EBoardView::readErfData(mChecklistId, mActionIndex, mModelName.toLocal8Bit().constData(),
                                               &mErfData, static_cast<gen_units_enum>(units)));
        // Set after the read, so a failed one leaves the -1 from emptyTables.
        mUnits = units;
    });
}

void ERFViewer::setErfModel(int stepId, int checklistId, int actionIndex, const char* modelName) {
    // Emptied before the read, so that a failure does not leave the former model under the new
    // title.
    emptyTables();
    mChecklistId = checklistId;
    mActionIndex = actionIndex;
    mStepId = stepId;
    mModelName = QString::fromLocal8Bit(modelName ? modelName : "");
    setWindowTitle(tr("ERF Viewer - ") + mModelName);
    // A failed read has said what is missing; the tables stay empty.
    if (!readErfModel()) return;
    jov::guardSlot(this, [&] {
        JOV_CHECK_L_PTR(this->mErfData, jov::kMissingArgument);
        fillTables();
    });
}

namespace {

// Long texts do not push the last column out of sight.
void capColumns(QTableView* view, int width) {
    // The last column is left out because it stretches. With a cap of 220, a column of 300 shrinks
    // to 220 and one of 90 keeps its width.
    for (int c = 0; c + 1 < view->model()->columnCount(); ++c)
        view->setColumnWidth(c, qMin(view->columnWidth(c), width));
}

}  // namespace

// Needs mErfData to be set. Each table gets its rows before its columns are resized, because the
// widths are measured from the contents.
void ERFViewer::fillTables() {
    mParamModel->setParams(mErfData->getParams());
    mUi.paramsTableView->resizeColumnsToContents();
    capColumns(mUi.paramsTableView, 220);
    mUi.paramsTableView->horizontalHeader()->setStretchLastSection(true);
    mVarModel->setVars(mErfData->getVars());
    mUi.varsTableView->resizeColumnsToContents();
    mUi.varsTableView->horizontalHeader()->setStretchLastSection(true);
    mRangeModel->setRanges(mErfData->getRanges());
    // The lists take their values from the ranges set just above.
    mRangeHeader->buildFilterCombos(mRangeModel);
    selectionChanged(0, QString());
    mUi.rangesTableView->resizeColumnsToContents();
    capColumns(mUi.rangesTableView, 220);
    mUi.rangesTableView->resizeRowsToContents();
    mRangeHeader->setStretchLastSection(true);
    // Placed once more now that the column widths are final.
    mRangeHeader->placeCombos(0, ErfRangeTableModel::ColumnCount - 1);
}

// The proxy holds one pattern and one column, so a choice in one column replaces that of another:
// values picked in column 1 no longer count once "(Blanks)" is picked in column 3. Letter case is
// ignored.
void ERFViewer::selectionChanged(int col, const QString& regex) {
    mRangeProxy->setFilterRegularExpression(QRegularExpression(regex, QRegularExpression::CaseInsensitiveOption));
    mRangeProxy->setFilterKeyColumn(col);
}
