/*
 * Joins the tree, detail pane, issue pane and filter bar of one dashboard page and leaves the real
 * work to them. A load begins with setup, which empties the tree; loadData then passes in one
 * measurement at a time. The page itself keeps only the note that its detail pane has been
 * connected.
 */
#include "dashboard/jov_aares.h"

#include "dashboard/jov_ipageservices.h"
#include "dashboard/jov_res.h"
#include "dashboard/jov_resfilter.h"
#include "panes/jov_resdetail.h"

AAResultViewer::AAResultViewer(QWidget* parent) : QWidget(parent) {
    mUi.setupUi(this);
    // The tree and the detail pane share the page, so that neither is squeezed to a few rows; the
    // histogram takes a little more.
    mUi.splitter->setStretchFactor(0, 4);
    mUi.splitter->setStretchFactor(1, 5);
}

void AAResultViewer::setup(IPageServices* window, JovDataManager* dataManager, gen_units_enum units,
                           bool showRevisionCompare, bool netlistMode) {
    // The tree is emptied on every call, unlike the one-time pane set-up below, so rows of an
    // earlier load do not mix with the new ones.
    resultViewer()->clear();
    mUi.filterFrame->setRevisionCompareVisible(showRevisionCompare);
    // The flag is set only once a window with detail services has been given, so a call without
    // one leaves the pane to be connected by a later setup.
    if (!mDetailsSetUp && window && window->detailServices()) {
        mUi.resDetailFrame->setResview(window->detailServices(), dataManager, units, netlistMode);
        mDetailsSetUp = true;
    }
    if (window && !window->isDataManagerReady()) mUi.reportIssueFrame->hide();
}

void AAResultViewer::loadData(int checklistId, const QString& checklistName, bool reportable, int actionIndex,
                              const QString& actionTitle, int categoryIndex, const QString& categoryInnerName,
                              const QString& categoryName, int categoryWeight, int layerId, const QString& layerName,
                              int layerInd, int measLayerInd, int severity, bool viewed,
                              const sres_meas_feature_info_struc* featureInfo1,
                              const sres_meas_feature_info_struc* featureInfo2) {
    resultViewer()->loadData(checklistId, checklistName, reportable, actionIndex, actionTitle, categoryIndex,
                             categoryInnerName, categoryName, categoryWeight, layerId, layerName, layerInd,
                             measLayerInd, severity, viewed, featureInfo1, featureInfo2);
}

void AAResultViewer::recountCategoryFlags() { resultViewer()->recountCategoryFlags(); }

ViewType AAResultViewer::currentFilterView() const {
    const ViewType view = mUi.filterFrame->currentView();
    // A view numbered 0 means the bar names none, and the tree's initial view takes its place.
    return static_cast<int>(view) != 0 ? view : resultViewer()->initialView();
}

// The detail pane follows the splitter: its result beside its histogram when the page is wide.
void AAResultViewer::setOrientation(Qt::Orientation orientation) {
    mUi.splitter->setOrientation(orientation);
    mUi.resDetailFrame->setHorizontalLayout(orientation == Qt::Horizontal);
}
