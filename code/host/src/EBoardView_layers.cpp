// The board viewer's layers: listing, display, work, snap and affected layers, net layers.
#include "EBoardView.h"

#include "gen.h"
#include "host_call.h"
#include "world/BoardViewWorld.h"

#include <cstring>

using host::world;

// --- Layers ---

int EBoardView::getLayers(int stpid, QList<layerInfo*>& out) {
    HOST_ENTER(stpid);
    const host::Step* step = world().step(stpid);
    if (!step) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    // Counts the layers from 0 in stored order and picks the color as well. fillLayerStates counts
    // the same way, so a layer has the same row and color in both.
    int row = 0;
    for (const host::Layer& l : step->layers) {
        // Allocated here and handed over through the list, so whoever holds the list must delete
        // the records.
        auto* info = new layerInfo;
        info->id = l.id;
        info->row = row;
        info->context = l.context == "board" ? 0 : 1;
        info->name = l.name;
        info->type = host::layerType(l.type);
        info->side = host::layerSide(l.side);
        info->displayed = mDisplayed.contains(l.id) ? 1 : 0;
        info->affected = mAffected.contains(l.id) ? 1 : 0;
        info->color = host::layerColor(row);
        out.append(info);
        ++row;
    }
    return 0;
}

// Walks the step's layers rather than the set, whose order is unspecified, so the ids come out in
// layer order. Without a current step the list is empty and the call still succeeds.
int EBoardView::getDisplayedLayerList(QList<int>& ids) {
    HOST_ENTER();
    ids.clear();
    if (const host::Step* step = world().step(mStepId))
        for (const host::Layer& l : step->layers)
            if (mDisplayed.contains(l.id)) ids.append(l.id);
    return 0;
}

namespace {

// Ids index the world's entity table, with 0 refused. The range test must come first because it
// guards the two lookups, which then require a layer entity whose parent is the given step.
bool isStepLayer(int stpid, int lyrid) {
    const auto& e = world().entities;
    return lyrid >= 1 && lyrid < static_cast<int>(e.size()) && e[static_cast<size_t>(lyrid)].type == TAV_ENT_TYPE_LYR &&
           e[static_cast<size_t>(lyrid)].parent == stpid;
}

}  // namespace

int EBoardView::toggleLayerDisplayed(int lyrid) {
    HOST_ENTER(lyrid);
    if (!isStepLayer(mStepId, lyrid)) return host::failWith(KOS_BVIEW_NO_LAYER);
    // remove() tells whether the id was in the set, so a failed removal means the layer was hidden
    // and must be inserted.
    if (!mDisplayed.remove(lyrid)) mDisplayed.insert(lyrid);
    notifyLayers();
    repaintIfActive();
    return 0;
}

int EBoardView::setLayerDisplayed(int lyrid, bool on) {
    HOST_ENTER(lyrid, on);
    if (!isStepLayer(mStepId, lyrid)) return host::failWith(KOS_BVIEW_NO_LAYER);
    if (on)
        mDisplayed.insert(lyrid);
    else
        mDisplayed.remove(lyrid);
    // Must follow the change to the set, because the states sent out are built from the members.
    notifyLayers();
    repaintIfActive();
    return 0;
}

bool EBoardView::isLayerDisplayed(int lyrid) const { return mDisplayed.contains(lyrid); }

int EBoardView::getWorkLayer(int* lyrid) {
    HOST_ENTER(lyrid);
    if (!lyrid) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *lyrid = mWorkLayer;
    return 0;
}

int EBoardView::setWorkLayer(int lyrid) {
    HOST_ENTER(lyrid);
    // -1 stands for no work layer, so it skips the layer check.
    if (lyrid != -1 && !isStepLayer(mStepId, lyrid)) return host::failWith(KOS_BVIEW_NO_LAYER);
    mWorkLayer = lyrid;
    mSnapLayer = lyrid;  // snapping follows the work layer
    notifyLayers();
    return 0;
}

int EBoardView::getSnapLayer(int* lyrid) {
    HOST_ENTER(lyrid);
    if (!lyrid) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *lyrid = mSnapLayer;
    return 0;
}

int EBoardView::getAffectedLayerState(int lyrid, bool& affected) {
    HOST_ENTER(lyrid);
    affected = false;
    if (!isStepLayer(mStepId, lyrid)) return host::failWith(KOS_BVIEW_NO_LAYER);
    affected = mAffected.contains(lyrid);
    return 0;
}

int EBoardView::toggleAffectedLayer(int lyrid) {
    HOST_ENTER(lyrid);
    if (!isStepLayer(mStepId, lyrid)) return host::failWith(KOS_BVIEW_NO_LAYER);
    if (!mAffected.remove(lyrid)) mAffected.insert(lyrid);
    notifyLayers();
    return 0;
}

// Rebuilds the affected set: mode 1 takes every layer of the step, 2 those of the board context, 3
// the displayed ones. The checks precede the clear, so a bad mode leaves the old set in place.
int EBoardView::setAffected(int mode) {
    HOST_ENTER(mode);
    const host::Step* step = world().step(mStepId);
    if (!step || mode < 1 || mode > 3) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    mAffected.clear();
    for (const host::Layer& l : step->layers) {
        const bool take = mode == 1 || (mode == 2 && l.context == "board") || (mode == 3 && mDisplayed.contains(l.id));
        if (take) mAffected.insert(l.id);
    }
    notifyLayers();
    return 0;
}

int EBoardView::clearAffected() {
    HOST_ENTER();
    mAffected.clear();
    notifyLayers();
    return 0;
}

// Gives the first signal layer on the top side and the last one on the bottom side, or -1 where
// there is none. Signal layers 4 (top), 5 (bottom) and 6 (bottom) give 4 and 6.
int EBoardView::topSideLayers(int* top, int* bottom) {
    HOST_ENTER(top, bottom);
    if (!top || !bottom) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *top = *bottom = -1;
    if (const host::Step* step = world().step(mStepId)) {
        for (const host::Layer& l : step->layers) {
            if (l.type != "signal") continue;
            if (l.side == "top" && *top == -1) *top = l.id;
            if (l.side == "bottom") *bottom = l.id;
        }
    }
    return 0;
}

// Here the display set is read from the user object instead of being sent to it, so notifyLayers
// is not called. Without a user object the set stays as it is.
int EBoardView::refreshUserLayers() {
    HOST_ENTER();
    if (!mUser) return 0;
    int* ids = nullptr;
    int count = 0;
    mUser->getDisplayedLayers(&ids, &count);
    mDisplayed.clear();
    // A null array counts as empty, and ids that are no layers of the current step are dropped.
    for (int i = 0; ids && i < count; ++i)
        if (isStepLayer(mStepId, ids[i])) mDisplayed.insert(ids[i]);
    gen__mem_free(ids);
    repaintIfActive();
    return 0;
}

int EBoardView::setNetLayers(const QList<int>& lyrids) {
    HOST_ENTER(static_cast<int>(lyrids.size()));
    // The whole list is checked before the set is replaced, so one bad id changes nothing.
    for (int id : lyrids)
        if (!isStepLayer(mStepId, id)) return host::failWith(KOS_BVIEW_NO_LAYER);
    mNetLayers = QSet<int>(lyrids.begin(), lyrids.end());
    std::vector<LayerViewState> states;
    fillLayerStates(states, true);
    // An empty selection is reported as a null pointer with count 0, which is also how
    // clearAllNetLayers reaches the user object.
    if (mUser) mUser->netLayersChanged(states.empty() ? nullptr : states.data(), static_cast<int>(states.size()));
    return 0;
}

int EBoardView::clearAllNetLayers() { return setNetLayers({}); }

// With netLayers set, only the net layers are listed and all count as shown; otherwise every layer
// is listed and shown follows the display set.
void EBoardView::fillLayerStates(std::vector<LayerViewState>& states, bool netLayers) const {
    const host::Step* step = world().step(mStepId);
    if (!step) return;
    int row = 0;
    for (const host::Layer& l : step->layers) {
        if (!netLayers || mNetLayers.contains(l.id)) {
            LayerViewState s;
            std::memset(&s, 0, sizeof(s));
            s.id = l.id;
            s.shown = (netLayers || mDisplayed.contains(l.id)) ? 1 : 0;
            s.affected = mAffected.contains(l.id) ? 1 : 0;
            s.work = l.id == mWorkLayer ? 1 : 0;
            s.snap = l.id == mSnapLayer ? 1 : 0;
            // Masks off the alpha byte that rgb() carries: 0xff3366cc becomes 0x3366cc.
            s.color = static_cast<int>(host::layerColor(row).rgb() & 0xffffff);
            s.row = row;
            s.net = netLayers ? 1 : 0;
            states.push_back(s);
        }
        // Also advances for layers left out, so a net layer keeps the row and color it has in the
        // full list.
        ++row;
    }
}

void EBoardView::notifyLayers() {
    if (!mUser) return;
    // The array lives only until this method returns, so the receiver must copy what it wants to
    // keep.
    std::vector<LayerViewState> states;
    fillLayerStates(states, false);
    mUser->layersChanged(states.empty() ? nullptr : states.data(), static_cast<int>(states.size()));
}
