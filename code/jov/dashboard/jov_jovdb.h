// The result window's dashboard: the frame that holds the assessment-area pages.
#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class AssessmentAreaStore;
class JovDataManager;
class Resview;
struct ChecklistInfo;

class JovDashboard : public QFrame {
    Q_OBJECT
public:
    explicit JovDashboard(QWidget* parent = nullptr);
    ~JovDashboard() override;

    // First load of a step: locates "aaJov.xmlz" over the host's configuration levels (none:
    // InternalException 828001), loads the assessment-area store, counts the reported results into
    // *reportedCount and selects the page named initialPage. 0 on success.
    int init(Resview* window, JovDataManager* dataManager, QWidget* layerStackup, QList<ChecklistInfo*> checklists,
             int units, int* reportedCount, bool revisionCompare, const QString& initialPage);

    // Finds a configuration file: the first of the user, design-centre, system and built-in levels
    // that holds it; the built-in level's path in builtInPath. False when no level holds it.
    static bool locateFile(const QString& name, QString& path, int& level, QString& builtInPath);

    Resview* window() const { return mWindow; }
    AssessmentAreaStore* store() const { return mStore; }

signals:
    void tabChanged(int tabPageIndex);

private:
    Resview* mWindow = nullptr;
    AssessmentAreaStore* mStore = nullptr;
    bool mDashboardMode = true;
};
