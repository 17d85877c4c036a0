// The tool-bar menu of the four result flag filters: one row per flag, reported as one signal.
#pragma once

#include <QMenu>
#include <QStringList>

#include "model/jov_resultfilterstate.h"

class FlagFilterItem;
class IPageServices;

class FlagFilterMenu : public QMenu {
    Q_OBJECT
public:
    explicit FlagFilterMenu(QWidget* parent = nullptr);
    ~FlagFilterMenu() override;

    // Hides the reported row unless the window's data manager is ready.
    void adaptToResview(const IPageServices* window);
    // Every row unchecked with its first option; one flagsChanged(2, 2, 2, 2, {}).
    void reset();
    // The four states into the record's slots (viewed, ignored, to be fixed, reported).
    void flags(ResultFilterState& state) const;

    FlagFilterItem* viewedFilterItem() const { return mViewedFilterItem; }
    FlagFilterItem* toBeFixedFilterItem() const { return mToBeFixedFilterItem; }
    FlagFilterItem* reportedFilterItem() const { return mReportedFilterItem; }
    FlagFilterItem* ignoredFilterItem() const { return mIgnoredFilterItem; }

signals:
    // The flags travel in the order viewed, to be fixed, reported, ignored; flagsText holds the
    // option texts of the active rows in that order.
    void flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                      FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption, QStringList flagsText);

private:
    FlagFilterItem* addFilterItem(const char* objectName, const char* setText, const char* unsetText);
    void emitFlags();

    bool mSuppressFlags = true;
    FlagFilterItem* mViewedFilterItem = nullptr;
    FlagFilterItem* mToBeFixedFilterItem = nullptr;
    FlagFilterItem* mReportedFilterItem = nullptr;
    FlagFilterItem* mIgnoredFilterItem = nullptr;
};
