#include "dashboard/jov_flagfiltermenu.h"

#include "window/jov_resview.h"

FlagFilterMenu::FlagFilterMenu(QWidget* parent) : QMenu(parent) {}

void FlagFilterMenu::adaptToResview(Resview*) {}
