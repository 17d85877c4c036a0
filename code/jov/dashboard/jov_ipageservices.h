// The result window's services that the dashboard and its result pages call. The result window
// implements them over its board viewer and data manager; tests fake them.
//
// Services that read the host throw InternalException with the host status on a failure, so a
// failed read is told apart from the end of the data.
#pragma once

#include "kos_bview_records.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QString>

class QAction;
struct ActionInfo;
class CategoryFlagsInfo;
class IDetailServices;
class IReportServices;
class IResultWindow;
class WindowFilterSignals;
struct ResultFilterState;
struct ordered_meas_collection_struc;

class IPageServices {
public:
    virtual ~IPageServices() = default;

    // --- Window state ---
    virtual bool isFullFunctionality() const = 0;
    virtual bool isDataManagerReady() const = 0;
    virtual bool isDfm4Pads() const = 0;
    // True: result loading shows no progress dialog.
    virtual bool suppressesProgress() const = 0;
    virtual void updateCustomizedTitle(int level, const QString& folderName, const QString& fileName) = 0;
    virtual void onResultViewerTabChanged() = 0;
    virtual void applyCategoryDescriptionToggle() = 0;
    // The window's "Report Current" and "Report Group" actions.
    virtual void getReportActions(QAction*& reportCurrent, QAction*& reportGroup) = 0;

    // What the result models ask of the window (the window itself).
    virtual IResultWindow* resultWindow() = 0;
    // The report and canned-message services of the result pages; null: the pages report nothing.
    virtual IReportServices* reportServices() { return nullptr; }

    // --- Result loading ---
    // The checklist's actions; the caller deletes the records.
    virtual void getActions(const QString& checklistName, QList<ActionInfo*>& actions) = 0;
    // The action's text and categories; the caller deletes the records. A null numMeas fails the
    // pointer check (824001).
    virtual void getActionCategories(const QString& checklistName, int actionIndex, QString& actionText,
                                     QList<categoryInfo*>& categories, int* numMeas) = 0;
    virtual void setupOrderedMeasCollection(int chkid, int actionIndex, ordered_meas_collection_struc** collection) = 0;
    virtual void deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) = 0;
    // The next measurement of the collection; false when it holds no further one.
    virtual bool getMeasInfo(ordered_meas_collection_struc* collection, int chkid, int* index, int* categoryInd,
                             int* layerId, QString* layerName, int* layerInd, int* measLayerInd, int* severity,
                             bool* viewed, bool* reported, sres_meas_feature_info_struc* feature1,
                             sres_meas_feature_info_struc* feature2) = 0;
    // Whether chkid is a temporary supplier checklist (its checklist and action items are reportable).
    virtual bool isTemporarySupplierChecklist(int chkid) = 0;
    // Whether the window's checklist filter shows the checklist; a null out pointer raises 824000.
    virtual void isChecklistShown(int chkid, bool* shown) = 0;
    // The result-loading counter: while it is above 0 clicks on result trees are ignored.
    virtual void beginResultLoading() = 0;
    virtual int endResultLoading() = 0;
    virtual bool isLoadingResults() const = 0;

    // --- Selection, board and details ---
    // The services of the pages' detail panes; null where the window offers none.
    virtual IDetailServices* detailServices() { return nullptr; }
    virtual void clearResultDetails() = 0;
    // The board no longer marks a current result (the results it shows besides stay).
    virtual void clearShownResult() = 0;
    virtual void showMeasurementAndMarkViewed(const QList<meas_index_struc*>& measurement) = 0;
    virtual void showMeasurement(const QList<meas_index_struc*>& measurement) = 0;
    virtual void showAllMeas(const QList<meas_index_struc*>& measurements) = 0;
    virtual bool isDistributionShown() = 0;
    virtual void updateDistributionActions(const QHash<int, int>& worstSeverityByLayer, CategoryFlagsInfo* flags,
                                           const QList<meas_index_struc*>& measurements, bool nodeSelected,
                                           bool clearShowAll, int severityFilter) = 0;
    virtual void updateLayerViewedIcons(const QHash<int, int>& worstSeverityByLayer, CategoryFlagsInfo* flags,
                                        const QList<meas_index_struc*>& measurements, int severityFilter) = 0;
    virtual void showCategoryDescription(const QString& nodeText, const QString& name,
                                         const QList<meas_index_struc*>& measurements, bool withinCategory) = 0;
    virtual int currentSeverityFilter() = 0;
    // The tool bar's filters: severity threshold, the four flag filters and the process
    // directions; the other fields of the record are left as they are.
    virtual void getFilterSettings(ResultFilterState& /*state*/) {}
    // The window's filter signals that every page follows; null: the pages follow none.
    virtual WindowFilterSignals* filterSignals() { return nullptr; }
    virtual void recalcNetlistOnce() = 0;
    virtual void isValidCadNet(int a, int b, bool* valid) = 0;
    virtual void showNetDetails(const QString& netName) = 0;
    // A step into another node: the application's beep, unless the window tells it otherwise.
    virtual void beepForNodeChange() { QApplication::beep(); }
};

namespace jov {

// Brackets a span of result loading on the window's counter; the counter is lowered on every
// exit, exceptions included.
class ResultLoadingScope {
public:
    explicit ResultLoadingScope(IPageServices* services) : mServices(services) {
        if (mServices) mServices->beginResultLoading();
    }
    ~ResultLoadingScope() {
        if (mServices) mServices->endResultLoading();
    }
    ResultLoadingScope(const ResultLoadingScope&) = delete;
    ResultLoadingScope& operator=(const ResultLoadingScope&) = delete;

private:
    IPageServices* mServices;
};

}  // namespace jov
