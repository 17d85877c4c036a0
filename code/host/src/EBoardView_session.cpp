// The board viewer's editor-session calls: pages, popups and the editor's own dialogs. The stand-in
// keeps the values the window relies on and records the rest.
#include "EBoardView.h"

#include "host_call.h"

// --- Editor session ---

int EBoardView::createViewerPageNum(QWidget* owner, const char* ownerName, int* pageNum) {
    // The entry is recorded before the arguments are checked, so a rejected call is recorded as
    // well.
    HOST_ENTER(owner, ownerName, pageNum);
    if (!pageNum) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    // The page number is made on the first call and kept, so repeated calls return the same page:
    // a mKosNum of 3 gives page 300 until restoreFeaturePopupPages sets mPageNum back to -1.
    if (mPageNum < 0) mPageNum = mKosNum * 100;
    *pageNum = mPageNum;
    return 0;
}

// The generated methods draw their numbers from mNextPopup, the counter that the other popup calls
// below share, so two popups of different kinds do not get the same number. A null popupNum fails
// before the counter moves, so no number is used up.
#define BVIEW_POPUP(name)                                                     \
    int EBoardView::name(int pageNum, const char* ownerName, int* popupNum) { \
        HOST_ENTER(pageNum, ownerName, popupNum);                             \
        if (!popupNum) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);         \
        *popupNum = mNextPopup++;                                             \
        return 0;                                                             \
    }
BVIEW_POPUP(createFeatureInfoPopup)
BVIEW_POPUP(createComponentInfoPopup)
BVIEW_POPUP(createRXLMatchPopup)
BVIEW_POPUP(createLayerFilterPopup)
BVIEW_POPUP(createElectronicNotesPopup)
BVIEW_POPUP(createPanXYPopup)
#undef BVIEW_POPUP

int EBoardView::createFeatureFilterPopup(int pageNum, const char* ownerName, int* p1, int* p2, int* p3) {
    HOST_ENTER(pageNum, ownerName, p1, p2, p3);
    // All three pointers are checked before the first number is taken, so a failed call writes
    // nothing and leaves the counter alone. With mNextPopup at 7 the filters get 7, 8 and 9.
    if (!p1 || !p2 || !p3) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *p1 = mNextPopup++;
    *p2 = mNextPopup++;
    *p3 = mNextPopup++;
    return 0;
}

int EBoardView::createComponentOptionsPopup(int pageNum, const char* ownerName) {
    HOST_ENTER(pageNum, ownerName);
    return 0;
}

int EBoardView::createSnapPopup(int pageNum, const char* ownerName, kos_snap_popup_cb cb, int* popupNum) {
    // The callback is cast to a plain pointer for the record; it is neither kept nor called here.
    HOST_ENTER(pageNum, ownerName, reinterpret_cast<void*>(cb), popupNum);
    if (!popupNum) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *popupNum = mNextPopup++;
    return 0;
}

int EBoardView::createEditComponentsPopup(int pageNum, const char* ownerName, kos_edit_components_popup_cb cb,
                                          int* popupNum) {
    HOST_ENTER(pageNum, ownerName, reinterpret_cast<void*>(cb), popupNum);
    if (!popupNum) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *popupNum = mNextPopup++;
    return 0;
}

int EBoardView::restoreFeaturePopupPages(int pageNum, int featureInfo, int componentInfo, int filter1, int filter2,
                                         int filter3, int spare1, int spare2, int snap, int rxlMatch, int layerFilter,
                                         int editComponents, int electronicNotes, int panXY) {
    HOST_ENTER(pageNum, featureInfo, componentInfo, filter1, filter2, filter3, spare1, spare2, snap, rxlMatch,
               layerFilter, editComponents, electronicNotes, panXY);
    // Restoring some other page leaves the current one in place. The popup numbers are recorded
    // without being given back: mNextPopup is not rewound, so a popup made later gets a fresh
    // number.
    if (pageNum == mPageNum) mPageNum = -1;
    return 0;
}

int EBoardView::setFeatureEnabled(bool enabled) {
    HOST_ENTER(enabled);
    mFeatureEnabled = enabled;
    return 0;
}

int EBoardView::deactivate() {
    HOST_ENTER();
    // A drag in progress ends here, so that it does not carry on when the view is used again.
    mDragging = false;
    return 0;
}

int EBoardView::getEDASyncMode(int* mode) {
    HOST_ENTER(mode);
    if (!mode) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *mode = mEdaSyncMode;
    return 0;
}

int EBoardView::setEDASyncMode(int mode) {
    HOST_ENTER(mode);
    // The check takes EDASyncOff as the lowest mode and EDASyncAutomatic as the highest. A
    // rejected mode leaves the earlier one in force.
    if (mode < EDASyncOff || mode > EDASyncAutomatic) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    mEdaSyncMode = mode;
    return 0;
}

// Actions that open the editor's own dialogs: the stand-in records them and tells its user, in
// the window's status line, that it has no such dialog.
namespace {
void tellUnavailable(IBoardViewUser* user, const char* what) {
    // A view without a user has nowhere to show the message, and the call still succeeds.
    if (user) user->showStatusMessage(QStringLiteral("The stand-in host has no %1.").arg(QLatin1String(what)));
}
}  // namespace

// The method name becomes part of the message, so openDTM reports that the host has no "openDTM
// dialog". The status is 0, so the caller goes on as if the dialog had been opened.
#define BVIEW_RECORDED(name)                     \
    int EBoardView::name() {                     \
        HOST_ENTER();                            \
        tellUnavailable(mUser, #name " dialog"); \
        return 0;                                \
    }
BVIEW_RECORDED(EDASynchronize)
BVIEW_RECORDED(featureInfo)
BVIEW_RECORDED(featureFind)
BVIEW_RECORDED(displaySnap)
BVIEW_RECORDED(openComponentOptionsDialog)
BVIEW_RECORDED(openNotesDialog)
BVIEW_RECORDED(openDTM)
BVIEW_RECORDED(openBOMManager)
#undef BVIEW_RECORDED

#define BVIEW_RECORDED_PAGE(name)                \
    int EBoardView::name(int pageNum) {          \
        HOST_ENTER(pageNum);                     \
        tellUnavailable(mUser, #name " dialog"); \
        return 0;                                \
    }
BVIEW_RECORDED_PAGE(openPanXYDialog)
BVIEW_RECORDED_PAGE(openColorsDialog)
BVIEW_RECORDED_PAGE(openControlDialog)
BVIEW_RECORDED_PAGE(openEditComponentsPopup)
BVIEW_RECORDED_PAGE(LocalRXLMerge)
BVIEW_RECORDED_PAGE(LocalBoardMerge)
#undef BVIEW_RECORDED_PAGE

int EBoardView::deleteComponent(int pageNum) {
    HOST_ENTER(pageNum);
    // The page number goes into the record alone; the status returned is the one from
    // clearSelection.
    return clearSelection(-1);
}

int EBoardView::ResetRXLPackage(int pageNum, const char* ownerName) {
    HOST_ENTER(pageNum, ownerName);
    tellUnavailable(mUser, "RXL package library");
    return 0;
}
