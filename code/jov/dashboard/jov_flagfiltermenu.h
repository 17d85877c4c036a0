// The tool-bar menu of the four result flag filters.
#pragma once

#include <QMenu>

class Resview;

class FlagFilterMenu : public QMenu {
    Q_OBJECT
public:
    explicit FlagFilterMenu(QWidget* parent = nullptr);
    // Hides the reported row unless the window's data manager is ready.
    void adaptToResview(Resview* window);
};
