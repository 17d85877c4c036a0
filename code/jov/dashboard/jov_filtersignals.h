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

signals:
    void severityChanged(int severity);
    void processDirectionChanged(ProcessDirections directions);
    void unitsChanged(gen_units_enum units);
    // In the order viewed, to be fixed, reported, ignored.
    void flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                      FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption);
};
