// The dashboard's report actions: each reaches the current page's result tree.
#include "dashboard/jov_jovdb.h"

#include "dashboard/jov_aares.h"
#include "dashboard/jov_res.h"

// The current viewer is looked up on each call and not kept, so after a tab change the action
// reaches the new page's tree. With no current viewer these forwarders do nothing.
void JovDashboard::addCurrentToReport() {
    if (ResultViewer* v = currentResultViewer()) v->addCurrentToReport();
}
void JovDashboard::removeCurrentFromReport() {
    if (ResultViewer* v = currentResultViewer()) v->removeCurrentFromReport();
}
void JovDashboard::addGroupToReport() {
    if (ResultViewer* v = currentResultViewer()) v->addGroupToReport();
}
void JovDashboard::removeGroupFromReport() {
    if (ResultViewer* v = currentResultViewer()) v->removeGroupFromReport();
}
void JovDashboard::addNodeResultsToReport() {
    if (ResultViewer* v = currentResultViewer()) v->addNodeResultsToReport();
}
void JovDashboard::removeNodeResultsFromReport() {
    if (ResultViewer* v = currentResultViewer()) v->removeNodeResultsFromReport();
}
void JovDashboard::gotoKexConstraint() {
    if (ResultViewer* v = currentResultViewer()) v->gotoKexConstraint();
}
void JovDashboard::shareCurrentResult() {
    if (ResultViewer* v = currentResultViewer()) v->shareCurrentResult();
}
void JovDashboard::rotateCurrentComponent() {
    if (ResultViewer* v = currentResultViewer()) v->rotateCurrentComponent();
}
// Gives a null string when no page is current, so callers need no check of their own before using
// the text.
QString JovDashboard::currentIssueMessage() const {
    ResultViewer* v = currentResultViewer();
    return v ? v->currentIssueMessage() : QString();
}
// Goes through the pages in mPages and not just the current one, since a hidden page would
// otherwise still show its old counts when its tab is opened. qAsConst keeps the loop from
// detaching the hash, and pages without a tree are skipped.
void JovDashboard::clearReportedCounts() {
    for (AAResultViewer* page : qAsConst(mPages))
        if (page && page->resultViewer()) page->resultViewer()->clearReportedCounts();
}
