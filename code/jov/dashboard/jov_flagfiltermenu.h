// The tool-bar menu of the four result flag filters.
#pragma once

#include <QMenu>

#include "model/jov_resultfilterstate.h"

class IPageServices;

class FlagFilterMenu : public QMenu {
    Q_OBJECT
public:
    explicit FlagFilterMenu(QWidget* parent = nullptr);
    // Hides the reported row unless the window's data manager is ready.
    void adaptToResview(const IPageServices* window);
    // Stand-in until the menu's rows exist: no flag is tested.
    void flags(ResultFilterState& state) const {
        for (int& f : state.flagFilters) f = FlagNoTest;
    }
};
