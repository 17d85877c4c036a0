// The sample job's board viewer with a fake result window around the panes.
#pragma once

#include "EBoardView.h"
#include "InternalException.h"
#include "host_fixture.h"
#include "panes/jov_ipaneservices.h"
#include "window/jov_resview_resources.h"
#include "window/jov_translator.h"

#include <QStringList>

#include <memory>

// Records the window services that the panes call; the layer services act on the viewer.
class FakeServices : public IPaneServices {
public:
    void setWorkLayer(int layerId) override {
        calls << QStringLiteral("setWorkLayer %1").arg(layerId);
        if (viewer) viewer->setWorkLayer(layerId);
    }
    void getWorkLayer(int* id) override {
        if (viewer) viewer->getWorkLayer(id);
    }
    void getSnapLayer(int* id) override {
        if (viewer) viewer->getSnapLayer(id);
    }
    void clearAffectedLayers() override {
        calls << QStringLiteral("clearAffectedLayers");
        if (failWith) throw InternalException(failWith);
    }
    void setAffectedLayer(int mode) override { calls << QStringLiteral("setAffectedLayer %1").arg(mode); }
    void refreshLayers() override { calls << QStringLiteral("refreshLayers"); }
    void setDistributionMode(bool distribution, bool viewerFlag, bool force) override {
        calls << QStringLiteral("setDistributionMode %1 %2 %3").arg(distribution).arg(viewerFlag).arg(force);
    }
    void showResultInLayerView() override { calls << QStringLiteral("showResultInLayerView"); }

    EBoardView* viewer = nullptr;
    int failWith = 0;  // clearAffectedLayers throws this status when not 0
    QStringList calls;
};

class PaneTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        jov::installCatalogueTranslator();
        jov::registerResviewResources(installDir());
        jobId = loadSampleJob("demo_board");
        step = host::world().job(jobId)->steps.front().get();
    }
    void TearDown() override {
        jov::unregisterResviewResources(installDir());
        HostTest::TearDown();
    }
    static QString installDir() { return QStringLiteral(JOV_BIN_DIR "/../install"); }

    int jobId = -1;
    host::Step* step = nullptr;
    FakeServices services;
};
