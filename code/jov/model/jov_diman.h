// The item-name manager of a dashboard: stable ids for every named thing of the result trees, and
// per category the counts of loaded results by severity level and layer.
#pragma once

#include "model/jov_types.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Results and viewed results per severity level 0 to 4.
class FlagCounts {
public:
    static constexpr int kLevels = 5;
    static bool isLevel(int level) { return level >= 0 && level < kLevels; }

    FlagCounts();
    // Levels outside 0..4 answer 0 and change nothing; each refusal is logged.
    int count(int level) const;
    int flaggedCount(int level) const;
    void setCount(int level, int value);
    void setFlaggedCount(int level, int value);
    // One more result, viewed or not.
    void add(int level, bool viewed);
    // One result more (on) or less viewed; the flagged count stays within 0..count. Answers
    // whether it changed.
    bool adjustFlagged(int level, bool on);

private:
    int mCount[kLevels];
    int mFlaggedCount[kLevels];
};

// The counters of one category: per item key (a layer id) and in total.
class CategoryFlagsInfo {
public:
    CategoryFlagsInfo() = default;
    ~CategoryFlagsInfo();
    CategoryFlagsInfo(const CategoryFlagsInfo&) = delete;
    CategoryFlagsInfo& operator=(const CategoryFlagsInfo&) = delete;

    void add(int itemKey, int level, bool viewed);
    void toggle(int level, int itemKey, bool on);
    // The first level with results; 5 when the item has counters but no results; 0 without
    // counters.
    int worstLevel(int itemKey) const;
    void itemKeys(QList<int>& keys) const;
    const FlagCounts* item(int itemKey) const { return mItems.value(itemKey, nullptr); }
    int totalCount(int level) const { return mTotals.count(level); }
    int totalFlagged(int level) const { return mTotals.flaggedCount(level); }
    const FlagCounts& totals() const { return mTotals; }
    // Viewed share of the results of levels 0..level of one item.
    float cumulativeViewedRatio(int itemKey, int level) const;
    void resetTotals() { mTotals = FlagCounts(); }

private:
    QHash<int, FlagCounts*> mItems;
    FlagCounts mTotals;
};

class DiMan {
public:
    DiMan();
    ~DiMan();
    DiMan(const DiMan&) = delete;
    DiMan& operator=(const DiMan&) = delete;

    QString typeCaption(ItemDataType type) const;
    QString itemName(ItemDataType type, int id) const;
    bool itemNameEquals(ItemDataType type, int id, const QString& name) const;
    const QStringList& itemNames(ItemDataType type) const;
    // The id under which name is known, registering it when needed; -1 for a type without names.
    // Throws InternalException(824002) for a name that conflicts with the registered ones.
    int registerItem(ItemDataType type, int itemIndex, const QString& itemName);

    // Grows whenever a registered id changes its name (checklist reloads, moved layer names), so
    // that callers may keep the outcome of a name comparison until then.
    quint64 renameGeneration() const { return mRenameGeneration; }

    CategoryFlagsInfo* categoryFlagsInfo(int innerNameId) const;
    CategoryFlagsInfo* categoryFlagsInfoByName(const QString& innerName) const;
    void addCategoryFlag(int innerNameId, int level, int itemKey, bool viewed);
    void toggleCategoryFlag(int innerNameId, int level, int itemKey, bool viewed);
    void resetCategoryFlags();
    void removeCategoryFlags(const QString& innerName);
    void categoryFlagSummary(int innerNameId, QString& innerName, FlagCounts& totals) const;
    void categoryIds(QList<int>& ids) const;

private:
    // The names of one type; positions are stable, ids map to positions both ways.
    struct NameTable {
        QStringList names;
        QHash<int, int> idToPosition;
        QHash<QString, int> nameToPosition;
        QHash<int, int> positionToId;
    };

    static constexpr int kTypes = 14;
    static bool hasNames(ItemDataType type) { return type >= 0 && type < kTypes && type != Measurement; }
    NameTable* table(ItemDataType type) { return hasNames(type) ? &mTables[type] : nullptr; }
    const NameTable* table(ItemDataType type) const { return hasNames(type) ? &mTables[type] : nullptr; }
    static int append(NameTable& t, int id, const QString& name);

    NameTable mTables[kTypes];
    QHash<int, CategoryFlagsInfo*> mCategoryFlags;
    quint64 mRenameGeneration = 0;
};
