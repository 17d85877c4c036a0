// A board-viewer user that answers every callback with nothing, for tests and benchmarks that
// drive a viewer without a result window. Override what a test needs to see.
#pragma once

#include "IBoardViewUser.h"

#include <QString>

namespace host::testing {

class NullBoardViewUser : public IBoardViewUser {
public:
    void layersChanged(LayerViewState*, int) override {}
    void netLayersChanged(LayerViewState*, int) override {}
    void measurementSelected(meas_text_info_struc*) override {}
    void showStatusMessage(QString) override {}
    void getDisplayedLayers(int** ids, int* n) override {
        *ids = nullptr;
        *n = 0;
    }
    void filterAreaSelected(int, int, int, int) override {}
    void setMpnPkgToggleEnabled(bool) override {}
    void clearNetHighlight() override {}
    QString viewerTitle() override { return title; }
    void reloadActionResults(int, QString, int) override {}

    QString title;
};

}  // namespace host::testing
