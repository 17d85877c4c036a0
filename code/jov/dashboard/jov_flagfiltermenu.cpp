#include "dashboard/jov_flagfiltermenu.h"

#include "dashboard/jov_ipageservices.h"

FlagFilterMenu::FlagFilterMenu(QWidget* parent) : QMenu(parent) {}

void FlagFilterMenu::adaptToResview(const IPageServices*) {}
