/*
 * Gathers four flag filter rows into a menu and reports them together. A change in one row reaches
 * emitFlags, which reads all four and sends their options and texts in one signal. mSuppressFlags
 * holds that signal back while the rows are being built or reset.
 */
#include "dashboard/jov_flagfiltermenu.h"

#include "dashboard/jov_flagfilteritem.h"
#include "dashboard/jov_ipageservices.h"
#include "panes/jov_panetext.h"

#include <QIcon>
#include <QPixmap>
#include <QWidgetAction>

FlagFilterMenu::FlagFilterMenu(QWidget* parent) : QMenu(parent) {
    qRegisterMetaType<FlagFilterOptions>("FlagFilterOptions");
    // emitFlags reads all four row pointers, so it must not run before the last one is set.
    mSuppressFlags = true;
    mViewedFilterItem = addFilterItem("viewedFilterItem", "@$@#jov_flagfiltermenu@$@#GENERAL@$@#47@$@#Viewed",
                                      "@$@#jov_flagfiltermenu@$@#GENERAL@$@#47@$@#Not viewed");
    mToBeFixedFilterItem =
        addFilterItem("toBeFixedFilterItem", "@$@#jov_flagfiltermenu@$@#GENERAL@$@#48@$@#To be fixed",
                      "@$@#jov_flagfiltermenu@$@#GENERAL@$@#48@$@#Not to be fixed");
    mReportedFilterItem = addFilterItem("reportedFilterItem", "@$@#jov_flagfiltermenu@$@#GENERAL@$@#49@$@#Reported",
                                        "@$@#jov_flagfiltermenu@$@#GENERAL@$@#49@$@#Not reported");
    mIgnoredFilterItem = addFilterItem("ignoredFilterItem", "@$@#jov_flagfiltermenu@$@#GENERAL@$@#50@$@#Ignored",
                                       "@$@#jov_flagfiltermenu@$@#GENERAL@$@#50@$@#Not ignored");
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/resview/Resources/Filter_Panel.png")), QIcon::Normal, QIcon::Off);
    setIcon(icon);
    mSuppressFlags = false;
}

FlagFilterMenu::~FlagFilterMenu() {
    // The rows go before the menu's actions that show them.
    delete mViewedFilterItem;
    delete mToBeFixedFilterItem;
    delete mReportedFilterItem;
    delete mIgnoredFilterItem;
}

FlagFilterItem* FlagFilterMenu::addFilterItem(const char* objectName, const char* setText, const char* unsetText) {
    auto* item = new FlagFilterItem(this);
    item->setObjectName(QLatin1String(objectName));
    // The "set" option is added first, so it is the one current after a reset.
    item->addOption(jov::catalogueText(setText), QVariant::fromValue(int(FlagOn)));
    item->addOption(jov::catalogueText(unsetText), QVariant::fromValue(int(FlagOff)));
    // Connected only after the options are in: adding the first item to an empty combo box changes
    // its current index and would already signal.
    connect(item, &FlagFilterItem::flagFilterChanged, this, &FlagFilterMenu::emitFlags);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(item);
    addAction(action);
    return item;
}

void FlagFilterMenu::emitFlags() {
    if (mSuppressFlags) return;
    QStringList texts;
    // The order of the calls below is also the order of texts. With viewed set to FlagOn and
    // ignored to FlagOff, the signal carries FlagOn, FlagNoTest, FlagNoTest, FlagOff and two
    // texts.
    const auto read = [&texts](const FlagFilterItem* item) {
        QString text;
        const int value = item->filterValue(text);
        if (value != FlagNoTest) texts.append(text);
        return static_cast<FlagFilterOptions>(value);
    };
    const FlagFilterOptions viewed = read(mViewedFilterItem);
    const FlagFilterOptions toBeFixed = read(mToBeFixedFilterItem);
    const FlagFilterOptions reported = read(mReportedFilterItem);
    const FlagFilterOptions ignored = read(mIgnoredFilterItem);
    emit flagsChanged(viewed, toBeFixed, reported, ignored, texts);
}

void FlagFilterMenu::reset() {
    if (mSuppressFlags) return;
    // Without this, each row's changes would send a signal with the menu half reset. Receivers get
    // the single one below instead.
    mSuppressFlags = true;
    for (FlagFilterItem* item : {mViewedFilterItem, mToBeFixedFilterItem, mReportedFilterItem, mIgnoredFilterItem})
        item->reset();
    // Cleared before the signal goes out, so that a change a receiver makes to a row in response
    // is reported again.
    mSuppressFlags = false;
    emit flagsChanged(FlagNoTest, FlagNoTest, FlagNoTest, FlagNoTest, QStringList());
}

// Reads the rows directly and emits nothing. The state is indexed by flag constants, so the order
// of these lines does not matter.
void FlagFilterMenu::flags(ResultFilterState& state) const {
    QString unused;
    state.flagFilters[FilterViewed] = mViewedFilterItem->filterValue(unused);
    state.flagFilters[FilterIgnored] = mIgnoredFilterItem->filterValue(unused);
    state.flagFilters[FilterToBeFixed] = mToBeFixedFilterItem->filterValue(unused);
    state.flagFilters[FilterReported] = mReportedFilterItem->filterValue(unused);
}

void FlagFilterMenu::adaptToResview(const IPageServices* window) {
    // A null window is treated like one without a ready data manager: the reported row is hidden.
    if (window && window->isDataManagerReady()) return;
    for (QAction* action : actions()) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        // The menu keeps no pointers to its actions, so the right one is found by the row it
        // shows. Hiding the action takes the row out of the menu, while emitFlags and flags still
        // read it.
        if (widgetAction && widgetAction->defaultWidget() == mReportedFilterItem) action->setVisible(false);
    }
}
