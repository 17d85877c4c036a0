// What the board viewer tells its user (the window it lives in).
#pragma once

#include "kos_bview_records.h"

#include <QString>

class IBoardViewUser {
public:
    virtual ~IBoardViewUser() = default;

    // The display state of the step's layers changed.
    virtual void layersChanged(LayerViewState* lyrs_info, int num_lyrs) = 0;
    // The display state of the net layers changed.
    virtual void netLayersChanged(LayerViewState* lyrs_info, int num_lyrs) = 0;
    // A measurement was picked; the user may fill the record's labels and checklist name.
    virtual void measurementSelected(meas_text_info_struc* info) = 0;
    virtual void showStatusMessage(QString text) = 0;
    // The layers the user wants shown: an array from gen__mem_calloc that the viewer frees.
    virtual void getDisplayedLayers(int** lyrids_p, int* num_lyrs_p) = 0;
    // The area-filter rectangle, in internal length units.
    virtual void filterAreaSelected(int x1, int y1, int x2, int y2) = 0;
    virtual void setMpnPkgToggleEnabled(bool enabled) = 0;
    virtual void clearNetHighlight() = 0;
    virtual QString viewerTitle() = 0;
    // The viewer changed results of a checklist: load them again.
    virtual void reloadActionResults(int chkid, QString name, int count) = 0;
};
