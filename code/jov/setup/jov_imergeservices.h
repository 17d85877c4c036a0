// What the assembly-merge panel needs of its result window: the step and its BOM names. The
// result window implements it; tests fake it.
#pragma once

#include <QStringList>

class IMergeServices {
public:
    virtual ~IMergeServices() = default;

    // The step's host id, -1 when none is open.
    virtual int getStepId() const = 0;
    // Empties out and fills it with the names of the step's BOMs.
    virtual void stepLayerList(QStringList& out) = 0;
};
