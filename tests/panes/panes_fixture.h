// The sample job's board viewer with a fake result window around the panes.
#pragma once

#include "EBoardView.h"
#include "InternalException.h"
#include "host_fixture.h"
#include "panes/jov_idetailservices.h"
#include "panes/jov_ipaneservices.h"
#include "window/jov_resview_resources.h"
#include "window/jov_translator.h"

#include <QStringList>

#include <memory>

// Records the window services that the panes call; the layer services act on the viewer.
class FakeServices : public IPaneServices {
public:
    // The request is logged before it is forwarded, so the call list holds it with or without a
    // viewer.
    void setWorkLayer(int layerId) override {
        calls << QStringLiteral("setWorkLayer %1").arg(layerId);
        if (viewer) viewer->setWorkLayer(layerId);
    }
    // Without a viewer the caller's variable keeps the value it had, so a caller should set it
    // first.
    void getWorkLayer(int* id) override {
        if (viewer) viewer->getWorkLayer(id);
    }
    void getSnapLayer(int* id) override {
        if (viewer) viewer->getSnapLayer(id);
    }
    void clearAffectedLayers() override {
        // The call is logged before the throw, so a failing request still shows up in the list.
        calls << QStringLiteral("clearAffectedLayers");
        if (failWith) throw InternalException(failWith);
    }
    void setAffectedLayer(int mode) override { calls << QStringLiteral("setAffectedLayer %1").arg(mode); }
    void refreshLayers() override { calls << QStringLiteral("refreshLayers"); }
    void setDistributionMode(bool distribution, bool viewerFlag, bool force) override {
        // The three flags go into the text as 1 or 0, so tests compare with strings such as
        // "setDistributionMode 1 0 1".
        calls << QStringLiteral("setDistributionMode %1 %2 %3").arg(distribution).arg(viewerFlag).arg(force);
    }
    void showResultInLayerView() override { calls << QStringLiteral("showResultInLayerView"); }

    // Borrowed from the test and not deleted here. While it is null, setWorkLayer only records and
    // the two getters do nothing.
    EBoardView* viewer = nullptr;
    int failWith = 0;  // clearAffectedLayers throws this status when not 0
    QStringList calls;
};

// The detail services of a result window: histogram values, colours and tags are set by the test;
// the layers and the step come from the viewer.
class FakeDetailServices : public IDetailServices {
public:
    void getSeverityColors(meas_index_struc*, QList<QColor>* colours) override {
        calls << QStringLiteral("getSeverityColors");
        *colours = severityColours;
    }
    void getRangeType(meas_index_struc*, erf_range_type_enum* out) override {
        calls << QStringLiteral("getRangeType");
        *out = rangeType;
    }
    void getMeasurementHistogramInfo(const QList<meas_index_struc*>&, QList<HistMeasValue*>& out, gen_units_enum* units,
                                     QString&, QList<int>& counts, int* dir, QList<QColor>& colours) override {
        // Counted apart from the call list, so a test can tell whether the histogram asked again
        // or reused what it held.
        ++histogramInfoCalls;
        out.clear();
        // The loop variable must be a reference: the addresses handed out are those of the
        // elements in the values field. They hold until that vector is assigned anew or grows.
        for (HistMeasValue& v : values) out << &v;
        *units = valueUnits;
        // A single count goes out, the number of all values; three values give {3}.
        counts = {static_cast<int>(values.size())};
        *dir = direction;
        colours = severityColours;
    }
    bool isDfm4Pads() override { return dfm4Pads; }
    bool isDataManagerReady() override { return dataManagerReady; }
    void showCurrentMeasurement() override { calls << QStringLiteral("showCurrentMeasurement"); }
    void getLayers(QList<layerInfo*>& out) override {
        if (viewer) viewer->getLayers(viewer->getStepID(), out);
    }
    int getStepId() const override { return stepId; }
    int netlistZoomMode() override { return zoomMode; }
    int histogramResolution() const override { return resolution; }
    // Written back to the field, so a test can read which resolution the histogram settled on.
    void setHistogramResolution(int r) override { resolution = r; }
    void setViewedTag(bool on) override { calls << QStringLiteral("setViewedTag %1").arg(on); }
    void setToBeFixedTag(bool on) override { calls << QStringLiteral("setToBeFixedTag %1").arg(on); }
    void setIgnoredTag(bool on) override { calls << QStringLiteral("setIgnoredTag %1").arg(on); }
    void setReportedTag(bool on) override { calls << QStringLiteral("setReportedTag %1").arg(on); }

    EBoardView* viewer = nullptr;
    int stepId = -1;
    // Indexed by severity: a value of severity 1 gets yellow. A test may shorten the list to leave
    // a severity without a colour.
    QList<QColor> severityColours{Qt::red, Qt::yellow, Qt::green, Qt::blue};
    erf_range_type_enum rangeType = ERF_RANGE_TYPE_RED_BELOW;
    std::vector<HistMeasValue> values;
    gen_units_enum valueUnits = GEN_UNITS_MIL;
    int direction = 1;
    bool dfm4Pads = false;
    bool dataManagerReady = true;
    int zoomMode = 0;
    int resolution = 0;
    QStringList calls;
    int histogramInfoCalls = 0;
};

class PaneTest : public HostTest {
protected:
    // The translator and the icon resources go in here, before a derived fixture builds its
    // widgets, so derived fixtures call this SetUp first.
    void SetUp() override {
        HostTest::SetUp();
        jov::installCatalogueTranslator();
        jov::registerResviewResources(installDir());
        jobId = loadSampleJob("demo_board");
        // A borrowed pointer to the job's first step, which the host's world keeps; it is good
        // only as long as that job stays loaded.
        step = host::world().job(jobId)->steps.front().get();
    }
    // Undoes SetUp from the end backwards. Derived fixtures drop their widgets before they call
    // this, while the resources are still registered.
    void TearDown() override {
        jov::unregisterResviewResources(installDir());
        HostTest::TearDown();
    }
    static QString installDir() { return QStringLiteral(JOV_BIN_DIR "/../install"); }

    int jobId = -1;
    host::Step* step = nullptr;
    FakeServices services;
};
