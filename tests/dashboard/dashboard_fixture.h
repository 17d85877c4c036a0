// Shared set-up of the dashboard tests: the demo board step with the built install tree, a real
// board viewer on the step, and the page services fake over it.
#pragma once

#include "fake_page_services.h"
#include "host_fixture.h"
#include "testing_boardview.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"

#include "EBoardView.h"
#include "IBoardViewUser.h"
#include "dashboard/jov_aares.h"
#include "dashboard/jov_jovdb.h"
#include "dashboard/jov_res.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_aaman.h"
#include "window/jov_translator.h"

#include <QApplication>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Builds a live dashboard over the demo board for each test and offers helpers to load checklists
// into it and count what arrived. SetUp loads the sample job, then stacks viewer, data manager,
// page services and dashboard, each later object working on raw pointers to earlier ones. Nothing
// is loaded into the pages until a test calls init, usually with the checklists from all() or
// named(). The counting helpers then compare the pages with the host's own step data.
class NullBoardUser : public host::testing::NullBoardViewUser {
public:
    NullBoardUser() { title = QStringLiteral("Result Viewer"); }
};

class DashboardTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        QString error;
        // A failed assertion ends SetUp here and the test body is skipped, but TearDown still
        // runs, so its resets must cope with members that are still null.
        ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) << error.toStdString();
        jov::installCatalogueTranslator();
        const int jobId = loadSampleJob("demo_board");
        // Borrowed from the host world, which keeps ownership; the pointer is good only while the
        // job stays loaded.
        step = host::world().job(jobId)->steps.front().get();
        view = std::make_unique<EBoardView>(nullptr, nullptr, step->id, EBoardView::ZoomByArea, &user);
        dataManager = std::make_unique<JovDataManager>(step->id);
        window = std::make_unique<FakePageServices>(view.get(), dataManager.get());
        dashboard = std::make_unique<JovDashboard>();
        dashboard->resize(400, 800);
        for (const host::Checklist& c : step->checklists) {
            auto info = std::make_unique<ChecklistInfo>();
            info->id = c.id;
            info->name = c.name;
            info->title = c.title.isEmpty() ? c.name : c.title;
            info->count = static_cast<int>(c.actions.size());
            checklists.push_back(std::move(info));
        }
    }
    void TearDown() override {
        // Users go before what they point to: the dashboard was given window and dataManager, and
        // window was built on view and dataManager. Leaving this to the member destructors would
        // run it only after HostTest::TearDown.
        dashboard.reset();
        window.reset();
        dataManager.reset();
        view.reset();
        HostTest::TearDown();
    }

    QList<ChecklistInfo*> all() const {
        QList<ChecklistInfo*> list;
        for (const auto& c : checklists) list.append(c.get());
        return list;
    }
    ChecklistInfo* named(const char* name) const {
        for (const auto& c : checklists)
            if (c->name == QLatin1String(name)) return c.get();
        // Throwing makes a misspelt checklist name fail the test at once instead of passing a null
        // pointer into init.
        throw std::runtime_error(name);
    }
    int init(QList<ChecklistInfo*> list, bool revisionCompare = true, const QString& tab = QString()) {
        // Reset so that a value left by an earlier init in the same test can't be mistaken for
        // this one's.
        reported = -1;
        return dashboard->init(window.get(), dataManager.get(), nullptr, list, GEN_UNITS_MICRON, &reported,
                               revisionCompare, tab);
    }
    // The number of measurements the pages hold.
    int loadedCount() const {
        int n = 0;
        for (int key = -1; key <= 10; ++key)
            if (AAResultViewer* p = dashboard->page(key)) n += p->resultViewer()->measurementCount();
        return n;
    }
    // The page holding results that has a tab, after init.
    AAResultViewer* pageWithResults() const {
        for (int key = 0; key <= 8; ++key) {
            AAResultViewer* p = dashboard->page(key);
            // Index 0 is excluded as well as -1, which indexOf gives for a page without a tab.
            if (p && p->resultViewer()->measurementCount() > 1 &&
                dashboard->tabWidget()->indexOf(p->parentWidget()) >= 1)
                return p;
        }
        return nullptr;
    }
    int totalMeasurements(const QString& checklistName = QString()) const {
        int n = 0;
        for (const host::Checklist& c : step->checklists)
            if (checklistName.isEmpty() || c.name == checklistName)
                for (const host::Action& a : c.actions)
                    for (const host::Category& cat : a.categories) n += static_cast<int>(cat.measurements.size());
        return n;
    }

    host::Step* step = nullptr;
    NullBoardUser user;
    std::unique_ptr<EBoardView> view;
    std::unique_ptr<JovDataManager> dataManager;
    std::unique_ptr<FakePageServices> window;
    std::unique_ptr<JovDashboard> dashboard;
    // Owns the records whose raw pointers all() and named() hand out.
    std::vector<std::unique_ptr<ChecklistInfo>> checklists;
    int reported = -1;
};
