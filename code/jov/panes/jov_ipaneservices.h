// The result window's services that the layer stack-up, board view and board navigator call.
// The result window implements them; each forwards to its board viewer.
#pragma once

class IPaneServices {
public:
    virtual ~IPaneServices() = default;

    // --- Layers ---
    virtual void setWorkLayer(int layerId) = 0;
    // An out pointer of 1000 or less fails the pointer check and raises 824000.
    virtual void getWorkLayer(int* workLyrid) = 0;
    virtual void getSnapLayer(int* snapLyrid) = 0;
    virtual void clearAffectedLayers() = 0;
    // 1 all layers, 2 all board layers, 3 the layer filter.
    virtual void setAffectedLayer(int mode) = 0;
    // Reads the step's layers from the board viewer again and refills the window's layer stack-up.
    virtual void refreshLayers() = 0;

    // --- Board ---
    // The board viewer's distribution mode, then the current page's histogram view.
    virtual void setDistributionMode(bool distribution, bool viewerFlag, bool force) = 0;
    // The layer view shows one result: the current page's current one or, with none, the first
    // result of its selected node. Failures are shown inside.
    virtual void showResultInLayerView() = 0;
};
