#include "dashboard/jov_jovdb.h"

#include "bridge/jov_check.h"
#include "bridge/jov_dm.h"
#include "bridge/jov_status.h"
#include "gen.h"
#include "model/jov_aaman.h"
#include "window/jov_resview.h"

#include <QVBoxLayout>

namespace {
constexpr int kConfigLevels[] = {16, 8, 2, 1};   // user, design centre, system, built-in
constexpr int kPathSize = 512;
}

JovDashboard::JovDashboard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("jovDashboardClass"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
}

JovDashboard::~JovDashboard() = default;

bool JovDashboard::locateFile(const QString& name, QString& path, int& level, QString& builtInPath) {
    const QByteArray fileName = name.toLocal8Bit();
    bool found = false;
    for (const int l : kConfigLevels) {
        char buffer[kPathSize] = {};
        bool exists = false;
        if (gen__kardo_get_dir(l, fileName.constData(), buffer, kPathSize, &exists) != 0) {
            gen__log_status_check(__FILE__, __LINE__);
            continue;
        }
        if (l == 1) builtInPath = QString::fromLocal8Bit(buffer);
        if (exists && !found) {
            found = true;
            path = QString::fromLocal8Bit(buffer);
            level = l;
        }
    }
    return found;
}

int JovDashboard::init(Resview* window, JovDataManager*, QWidget*, QList<ChecklistInfo*>, int, int* reportedCount,
                       bool, const QString&) {
    mDashboardMode = window && window->isFullFunctionality();
    mStore = AssessmentAreaStore::instance(mDashboardMode);
    QString path;
    QString builtIn;
    int level = 0;
    if (!locateFile(QStringLiteral("aaJov.xmlz"), path, level, builtIn)) throw InternalException(jov::kAreaFileNotFound);
    mWindow = window;
    if (reportedCount) *reportedCount = 0;
    // A file that cannot be read is a failed load: the window closes itself.
    return mStore->load(path, builtIn, true) ? jov::kOk : 1;
}

// ---- Stand-in block ----
QString JovDashboard::stubName(const ChecklistInfo* checklist) { return checklist ? checklist->name : QString(); }
