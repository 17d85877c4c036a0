// The window-wide filter changes that every result page follows: the result window re-emits its
// own signals through this object, so that the pages, which do not know the window's class,
// connect to them with function pointers.
#pragma once

#include "gen_units.h"
#include "model/jov_resultfilterstate.h"

#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(gen_units_enum)

class WindowFilterSignals : public QObject {
    Q_OBJECT
public:
    explicit WindowFilterSignals(QObject* parent = nullptr) : QObject(parent) {
        qRegisterMetaType<gen_units_enum>("gen_units_enum");
        qRegisterMetaType<FlagFilterOptions>("FlagFilterOptions");
    }

    // Window filter changes that one user action makes together: the pages store each as it comes
    // and refresh once, when the last batch ends, so that the action costs one filter pass.
    class Batch {
    public:
        explicit Batch(WindowFilterSignals* window) : mWindow(window) {
            if (mWindow) ++mWindow->mBatches;
        }
        ~Batch() {
            if (mWindow && --mWindow->mBatches == 0) emit mWindow->batchEnded();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        WindowFilterSignals* mWindow;
    };
    bool isBatching() const { return mBatches > 0; }

signals:
    void batchEnded();
    void severityChanged(int severity);
    void processDirectionChanged(ProcessDirections directions);
    void unitsChanged(gen_units_enum units);
    // In the order viewed, to be fixed, reported, ignored.
    void flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                      FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption);

private:
    int mBatches = 0;
};
