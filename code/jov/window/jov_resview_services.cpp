// The result window as the board viewer's user and as the target of its popups.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "bridge/jov_check.h"
#include "bridge/jov_status.h"
#include "gen.h"

#include <QStatusBar>

void Resview::layersChanged(LayerViewState* lyrs_info, int num_lyrs) {
    JOV_CHECK_THROW(num_lyrs <= 0 || L_VALID(lyrs_info), jov::kMissingArgument);
}

void Resview::netLayersChanged(LayerViewState*, int) {}

void Resview::measurementSelected(meas_text_info_struc*) {}

void Resview::showStatusMessage(QString text) { mUi.statusBar->showMessage(text); }

void Resview::getDisplayedLayers(int** lyrids_p, int* num_lyrs_p) {
    if (lyrids_p) *lyrids_p = nullptr;
    if (num_lyrs_p) *num_lyrs_p = 0;
}

void Resview::filterAreaSelected(int, int, int, int) {}

void Resview::setMpnPkgToggleEnabled(bool enabled) { mUi.actionToggleMPNPkg->setEnabled(enabled); }

void Resview::clearNetHighlight() {}

QString Resview::viewerTitle() {
    const char* key = mFullFunctionality ? "@$@#jov_resview@$@#GENERAL@$@#718@$@#Jovium"
                                         : "@$@#jov_resview@$@#GENERAL@$@#717@$@#Result Viewer";
    return QString::fromLocal8Bit(gen__nls_nlst(key));
}

void Resview::reloadActionResults(int, QString, int) {}

void Resview::updateSnapModeIcon(int, int) {}

void Resview::showRxlPackages() {}
