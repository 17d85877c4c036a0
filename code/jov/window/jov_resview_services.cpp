// The result window as the board viewer's user and as the target of its popups.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "bridge/jov_check.h"
#include "bridge/jov_status.h"
#include "gen.h"
#include "panes/jov_lyrs.h"

#include <QStatusBar>

void Resview::layersChanged(LayerViewState* lyrs_info, int num_lyrs) {
    JOV_CHECK_THROW(num_lyrs <= 0 || L_VALID(lyrs_info), jov::kMissingArgument);
    mUi.layerStackupWidget->refreshLayerStates(lyrs_info, num_lyrs);
}

void Resview::netLayersChanged(LayerViewState*, int) {}

void Resview::measurementSelected(meas_text_info_struc*) {}

void Resview::showStatusMessage(QString text) { mUi.statusBar->showMessage(text); }

void Resview::getDisplayedLayers(int** lyrids_p, int* num_lyrs_p) {
    if (!lyrids_p || !num_lyrs_p) return;
    *lyrids_p = nullptr;
    *num_lyrs_p = 0;
    const QList<int> ids = mUi.layerStackupWidget->collectLayers();
    if (ids.isEmpty()) return;
    auto* out = static_cast<int*>(gen__mem_calloc(static_cast<size_t>(ids.size()), sizeof(int)));
    JOV_CHECK_THROW(L_VALID(out), jov::kMissingArgument);
    for (int i = 0; i < ids.size(); ++i) out[i] = ids[i];
    *lyrids_p = out;
    *num_lyrs_p = ids.size();
}

void Resview::filterAreaSelected(int, int, int, int) {}

void Resview::setMpnPkgToggleEnabled(bool enabled) { mUi.actionToggleMPNPkg->setEnabled(enabled); }

void Resview::clearNetHighlight() {}

QString Resview::viewerTitle() {
    return mFullFunctionality ? jov::resviewText(718, "Jovium") : jov::resviewText(717, "Result Viewer");
}

void Resview::reloadActionResults(int, QString, int) {}

void Resview::updateSnapModeIcon(int, int) {}

void Resview::showRxlPackages() {}

// ---- Pane services ----

void Resview::setWorkLayer(int layerId) { JOV_HOST_THROW(mBoardViewer->setWorkLayer(layerId)); }

void Resview::getWorkLayer(int* workLyrid) {
    JOV_CHECK_L_PTR(workLyrid, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getWorkLayer(workLyrid));
}

void Resview::getSnapLayer(int* snapLyrid) {
    JOV_CHECK_L_PTR(snapLyrid, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getSnapLayer(snapLyrid));
}

void Resview::clearAffectedLayers() { JOV_HOST_THROW(mBoardViewer->clearAffected()); }

void Resview::setAffectedLayer(int mode) { JOV_HOST_THROW(mBoardViewer->setAffected(mode)); }

void Resview::setDistributionMode(bool distribution, bool viewerFlag, bool) {
    JOV_HOST_THROW(mBoardViewer->setDistributionMode(distribution, viewerFlag));
}
