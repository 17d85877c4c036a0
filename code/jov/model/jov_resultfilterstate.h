// The filter record of a result tree and the enumerations it uses.
#pragma once

#include "model/jov_types.h"

#include <QList>
#include <QMetaType>
#include <QRect>
#include <QRegExp>
#include <QString>

// Test of one measurement flag.
enum FlagFilterOptions : int {
    FlagOff = 0,  // the flag must be off
    FlagOn = 1,  // the flag must be on
    FlagNoTest = 2,  // no test
};
Q_DECLARE_METATYPE(FlagFilterOptions)

enum OrderType : int {
    OrderByWeight = 0,
    OrderAlphabetical = 1,
};
Q_DECLARE_METATYPE(OrderType)

enum RevisionCompareMode : int {
    Current = 0,
    New = 1,
    Unsolved = 2,
    Solved = 3,
};
Q_DECLARE_METATYPE(RevisionCompareMode)

// Process direction bits; 0 means no direction.
enum ProcessDirection {
    RightToLeft = 1,
    LeftToRight = 2,
    TopToBottom = 4,
    BottomToTop = 8,
};
typedef int ProcessDirections;

// Positions of the four flag filters in ResultFilterState::flagFilters.
enum FlagFilterSlot { FilterViewed = 0, FilterIgnored = 1, FilterToBeFixed = 2, FilterReported = 3 };

struct ResultFilterState {
    int severityThreshold = 1;
    int revisionCompareMode = Current;
    QList<int> layerIds;
    bool layerFilterOn = false;
    QRect area;  // null: no area test
    int flagFilters[4] = {FlagNoTest, FlagNoTest, FlagNoTest, FlagNoTest};
    // Neutral until the first entity filter: no entity kind, so the window answers no names.
    int entityType = -1;
    ProcessDirections processDirections = 0;
    QRegExp entityPattern{QStringLiteral("*"), Qt::CaseInsensitive, QRegExp::Wildcard};
    bool valid = false;

    // Sets the entity pattern; an empty text means "*".
    void setEntityPattern(const QString& pattern) {
        const QString text = pattern.isEmpty() ? QStringLiteral("*") : pattern;
        entityPattern = QRegExp(text, Qt::CaseInsensitive, QRegExp::Wildcard);
        matchesEverything = text == QLatin1String("*");
    }
    // True while the pattern is "*": it accepts any name, the empty one too.
    bool matchesEverything = true;
    // The number of the filter pass running over the record (unique in the module, never 0): a
    // result listed in several rows is tested once per pass.
    quint32 passNumber = 0;
};
