// The dashboard's forwarders to the detail pane of its current page.
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "panes/jov_hist.h"
#include "panes/jov_resdetail.h"

namespace {

// A null page gives a null pane, so the forwarders below need one check for both a missing page
// and a page without a pane.
ResultDetails* detailsOf(AAResultViewer* page) { return page ? page->detailPane() : nullptr; }

}  // namespace

// The number and the issue message come from the same page's result tree as the pane, so tree and
// pane cannot belong to different tabs within one call.
void JovDashboard::showResult(const QString& path, meas_text_info_struc* info, bool allowYellow, bool permitted) {
    AAResultViewer* page = currentViewer();
    ResultDetails* details = detailsOf(page);
    ResultViewer* viewer = page ? page->resultViewer() : nullptr;
    // The tree is needed as well as the pane, and info is dereferenced below, so a null in any of
    // the three leaves the pane as it was.
    if (!details || !viewer || !info) return;
    // The result's number in the node's list, and the issue its finding is filed under: the pane
    // shows it as the result's comments, and shows none once the finding is gone.
    const int number = viewer->currentResultIndex() + 1;
    const QString issueMessage = viewer->currentIssueMessage();
    // The histogram view is switched off before the result is handed over, so the order of these
    // two calls matters.
    details->setHistogramView(false, false);
    // The number counts from 1: the tree's index 0 arrives here as 1, index 4 as 5.
    details->showResult(path, *info, number, issueMessage, allowYellow, permitted);
}

void JovDashboard::showCategory(const QString& name, const QString& note, const QString& description,
                                const QString& imagePath, const QList<meas_index_struc*>& measurements,
                                bool fillHistogram) {
    if (ResultDetails* details = detailsOf(currentViewer()))
        details->showCategory(name, note, description, imagePath, measurements, fillHistogram);
}

void JovDashboard::setNetLayer(LayerViewState* states, int count) {
    if (ResultDetails* details = detailsOf(currentViewer())) details->setNetLayer(states, count);
}

void JovDashboard::clearNetHighlight() {
    if (ResultDetails* details = detailsOf(currentViewer())) details->clearNetHighlight();
}

void JovDashboard::clearDetails() {
    if (ResultDetails* details = detailsOf(currentViewer())) details->clear();
}

void JovDashboard::showNet(const QString& net) {
    if (ResultDetails* details = detailsOf(currentViewer())) details->showNet(net);
}

// Without a pane the answer is a null string, which a caller testing isEmpty() cannot tell from a
// pane that has no netlist text.
QString JovDashboard::netlistText() const {
    ResultDetails* details = detailsOf(currentViewer());
    return details ? details->netlistText() : QString();
}

void JovDashboard::netNames(QStringList& out) const {
    // Cleared first, so a caller reusing its list does not keep the names of an earlier page when
    // there is no pane.
    out.clear();
    if (ResultDetails* details = detailsOf(currentViewer())) details->netNames(out);
}

void JovDashboard::setBottomFrameVisible(bool visible) {
    // The form's own result page is appended to the keyed pages so that it is reached even when
    // mPages does not hold it; if it does, the same value is merely set twice.
    for (AAResultViewer* page : mPages.values() + QList<AAResultViewer*>{mUi.aaResultViewerWidget})
        if (ResultDetails* details = detailsOf(page)) details->setBottomFrameVisible(visible);
}

void JovDashboard::setHistogramEnabled(bool enabled) {
    for (AAResultViewer* page : mPages.values() + QList<AAResultViewer*>{mUi.aaResultViewerWidget})
        if (ResultDetails* details = detailsOf(page)) details->setHistogramEnabled(enabled);
}

// Only the current page switches its view, whereas setHistogramEnabled reaches the hidden pages
// too.
void JovDashboard::setHistogramView(bool on, bool force) {
    if (ResultDetails* details = detailsOf(currentViewer())) details->setHistogramView(on, force);
}

// Every page's histogram keeps the units it draws in, so hidden pages follow too; the panes
// themselves redraw only while shown.
void JovDashboard::detailsUnitsChanged(gen_units_enum units) {
    for (AAResultViewer* page : mPages.values() + QList<AAResultViewer*>{mUi.aaResultViewerWidget}) {
        if (ResultDetails* details = detailsOf(page)) {
            details->histogram()->resview_unitsChanged(units);
            details->resview_unitsChanged(units);
        }
    }
}

void JovDashboard::detailsMeasurementChanged() {
    if (ResultDetails* details = detailsOf(currentViewer())) details->resview_measurementChanged();
}
