// One page of the dashboard: an assessment area's result tree above its detail pane, the
// issue-report pane, a separator line and the filter bar.
#pragma once

#include "gen_units.h"
#include "kos_bview_records.h"
#include "model/jov_types.h"

#include <QString>
#include <QWidget>

#include "ui_jov_aares.h"

class JovDataManager;
class ReportIssue;
class ResultFilter;
class ResultViewer;

class IPageServices;

class AAResultViewer : public QWidget {
    Q_OBJECT

public:
    explicit AAResultViewer(QWidget* parent = nullptr);

    // Prepares the page for a new load: the tree is emptied; without a ready data manager the
    // issue pane is hidden (and stays hidden).
    void setup(IPageServices* window, JovDataManager* dataManager, gen_units_enum units, bool showRevisionCompare,
               bool netlistMode);
    // One measurement, forwarded unchanged to the result tree.
    void loadData(int checklistId, const QString& checklistName, bool reportable, int actionIndex,
                  const QString& actionTitle, int categoryIndex, const QString& categoryInnerName,
                  const QString& categoryName, int categoryWeight, int layerId, const QString& layerName, int layerInd,
                  int measLayerInd, int severity, bool viewed, const sres_meas_feature_info_struc* featureInfo1,
                  const sres_meas_feature_info_struc* featureInfo2);
    void recountCategoryFlags();

    ResultViewer* resultViewer() const { return mUi.resViewFrame; }
    // The detail pane and the issue pane are plain frames until their own classes take their
    // places in the form.
    QFrame* resultDetails() const { return mUi.resDetailFrame; }
    ResultDetails* detailPane() const { return mUi.resDetailFrame; }
    QFrame* reportIssue() const { return mUi.reportIssueFrame; }
    ResultFilter* resultFilter() const { return mUi.filterFrame; }
    ReportIssue* issuePane() const { return mUi.reportIssueFrame; }
    // The view the filter bar names: the page's first view while the bar lists none.
    ViewType currentFilterView() const;
    void hideResultFilter() { mUi.filterFrame->hide(); }
    void setOrientation(Qt::Orientation orientation);

private:
    Ui::AAResultViewerClass mUi;
    bool mDetailsSetUp = false;  // the detail pane is set up once, at the page's first load
};
