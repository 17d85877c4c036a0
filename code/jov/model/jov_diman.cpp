/*
 * Keeps two stores side by side. Name tables, one per item type, map ids and names to each other
 * through a position in a list of names. Category counters hang off the ids of category inner
 * names and count results by severity level, per item key and in total. Registering a name yields
 * the id under which loaded results are then counted, and later viewed changes adjust those same
 * counters. Lookups of unknown ids answer neutral values, while conflicting registrations throw.
 */
#include "model/jov_diman.h"

#include "base/jov_check.h"
#include "base/jov_status.h"

namespace {

// Refuses a level outside the counters; the refusal is an internal error of the caller.
bool checkLevel(int level) {
    if (FlagCounts::isLevel(level)) return true;
    ::jov::logFailedCheck("level >= 0 && level < FlagCounts::kLevels", __FILE__, __LINE__);
    return false;
}

// One shared empty list, so that itemNames() can return a reference even for a type that has no
// table.
const QStringList& emptyNames() {
    static const QStringList names;
    return names;
}

}  // namespace

// ---- FlagCounts

FlagCounts::FlagCounts() {
    for (int level = 0; level < kLevels; ++level) mCount[level] = mFlaggedCount[level] = 0;
}

int FlagCounts::count(int level) const { return checkLevel(level) ? mCount[level] : 0; }

int FlagCounts::flaggedCount(int level) const { return checkLevel(level) ? mFlaggedCount[level] : 0; }

void FlagCounts::setCount(int level, int value) {
    if (checkLevel(level)) mCount[level] = value;
}

void FlagCounts::setFlaggedCount(int level, int value) {
    if (checkLevel(level)) mFlaggedCount[level] = value;
}

void FlagCounts::add(int level, bool viewed) {
    if (!checkLevel(level)) return;
    ++mCount[level];
    if (viewed) ++mFlaggedCount[level];
}

// The bounds keep 0 <= flagged <= count. With 3 results of which 3 are viewed, another "on"
// changes nothing and answers false, which tells toggle() to leave the totals alone.
bool FlagCounts::adjustFlagged(int level, bool on) {
    if (!checkLevel(level)) return false;
    if (on) {
        if (mFlaggedCount[level] >= mCount[level]) return false;
        ++mFlaggedCount[level];
    } else {
        if (mFlaggedCount[level] <= 0) return false;
        --mFlaggedCount[level];
    }
    return true;
}

// ---- CategoryFlagsInfo

CategoryFlagsInfo::~CategoryFlagsInfo() { qDeleteAll(mItems); }

// The level is checked before the hash is touched. Otherwise a refused level would still leave an
// empty counter behind, and worstLevel() would answer 5 for that key instead of 0.
void CategoryFlagsInfo::add(int itemKey, int level, bool viewed) {
    if (!checkLevel(level)) return;
    // operator[] inserts a null pointer for a new key; holding it by reference lets the next line
    // store the new counter straight into the hash.
    FlagCounts*& counts = mItems[itemKey];
    if (!counts) counts = new FlagCounts;
    counts->add(level, viewed);
    mTotals.add(level, viewed);
}

// Takes level before itemKey, the reverse of add(); both are ints, so the compiler does not notice
// a swap.
void CategoryFlagsInfo::toggle(int level, int itemKey, bool on) {
    if (!checkLevel(level)) return;
    FlagCounts* counts = mItems.value(itemKey, nullptr);
    // The totals follow only when the item's own counter moved, so a repeated toggle at a bound
    // cannot make them drift from the per-item counts.
    if (counts && counts->adjustFlagged(level, on)) mTotals.adjustFlagged(level, on);
}

// Level 0 ranks worst: counts of 0, 0, 4, 1, 0 answer 2. An unknown key also answers 0, so a
// caller that must tell it from real level 0 results has to ask item().
int CategoryFlagsInfo::worstLevel(int itemKey) const {
    const FlagCounts* counts = mItems.value(itemKey, nullptr);
    if (!counts) return 0;
    for (int level = 0; level < FlagCounts::kLevels; ++level)
        if (counts->count(level) > 0) return level;
    return FlagCounts::kLevels;
}

void CategoryFlagsInfo::itemKeys(QList<int>& keys) const { keys = mItems.keys(); }

// With counts 2 and 3 and viewed counts 1 and 3 for levels 0 and 1, level 1 gives 4 / 5 = 0.8. A
// negative level answers 0 before checkLevel() and is therefore not logged.
float CategoryFlagsInfo::cumulativeViewedRatio(int itemKey, int level) const {
    const FlagCounts* counts = mItems.value(itemKey, nullptr);
    if (!counts || level < 0) return 0.0f;
    if (!checkLevel(level)) return 0.0f;
    int total = 0;
    int flagged = 0;
    for (int l = 0; l <= level; ++l) {
        total += counts->count(l);
        flagged += counts->flaggedCount(l);
    }
    // No results up to this level answers 0 rather than dividing by zero.
    return total < 1 ? 0.0f : float(flagged) / float(total);
}

// ---- DiMan

DiMan::DiMan() = default;

DiMan::~DiMan() { qDeleteAll(mCategoryFlags); }

QString DiMan::typeCaption(ItemDataType type) const {
    switch (type) {
        case Checklist:
            return QStringLiteral("Checklist");
        case Action:
            return QStringLiteral("Action");
        case Category:
            return QStringLiteral("Category");
        case CategoryInnerName:
            return QStringLiteral("Category Inner Name");
        case Layer:
            return QStringLiteral("Layer");
        case Padstack:
            return QStringLiteral("Padstack");
        case Features:
            return QStringLiteral("Features");
        case Package:
            return QStringLiteral("Package");
        case RefDes:
            return QStringLiteral("RefDes");
        case Net:
            return QStringLiteral("Net");
        case Partnumber:
            return QStringLiteral("Part Number");
        case CompType:
            return QStringLiteral("Comp. Type");
        case LeadType:
            return QStringLiteral("Lead. Type");
        default:
            return QString();
    }
}

QString DiMan::itemName(ItemDataType type, int id) const {
    const NameTable* t = table(type);
    if (!t || id < 0) return QString();
    const auto it = t->idToPosition.constFind(id);
    return it == t->idToPosition.constEnd() ? QString() : t->names.at(*it);
}

// An empty name never matches, not even an id registered with an empty text.
bool DiMan::itemNameEquals(ItemDataType type, int id, const QString& name) const {
    const NameTable* t = table(type);
    if (!t || id < 0 || name.isEmpty()) return false;
    const auto it = t->idToPosition.constFind(id);
    return it != t->idToPosition.constEnd() && t->names.at(*it) == name;
}

// The list is indexed by position, not by id: the first name registered under id 7 stands at index
// 0.
const QStringList& DiMan::itemNames(ItemDataType type) const {
    const NameTable* t = table(type);
    return t ? t->names : emptyNames();
}

// Writes the list and all three maps together so they agree. The caller must have made sure that
// neither the id nor the name is registered yet.
int DiMan::append(NameTable& t, int id, const QString& name) {
    const int position = t.names.size();
    t.names.append(name);
    t.idToPosition.insert(id, position);
    t.nameToPosition.insert(name, position);
    t.positionToId.insert(position, id);
    return id;
}

// An index of -1 asks for whatever id the name has, or a new one. Any other index binds the name
// to that id: a repeat of the same pair changes nothing, and rebinding is allowed only for
// checklists and, when the id is new, for layers. Each rebinding raises mRenameGeneration, which
// tells callers to drop remembered name comparisons.
int DiMan::registerItem(ItemDataType type, int itemIndex, const QString& itemName) {
    NameTable* t = table(type);
    if (!t) return -1;
    QStringList* itemNames = &t->names;
    QHash<int, int>* itemTable = &t->idToPosition;
    QHash<QString, int>* itemNamesRev = &t->nameToPosition;

    const auto namePosition = itemNamesRev->constFind(itemName);
    const bool nameKnown = namePosition != itemNamesRev->constEnd() && t->positionToId.contains(*namePosition);

    if (itemIndex == -1) {
        if (nameKnown) return t->positionToId.value(*namePosition);
        // The table size is only a first guess, because ids given by callers can leave gaps: with
        // ids 1 and 2 taken, the guess 2 is occupied and 3 is used.
        int id = itemTable->size();
        while (itemTable->contains(id)) ++id;
        return append(*t, id, itemName);
    }

    if (itemTable->contains(itemIndex)) {
        // Outside checklists an id keeps its first name for good; a different name under it
        // throws.
        if (type != Checklist) {
            JOV_CHECK_THROW(itemNames->value(itemTable->value(itemIndex)) == itemName, jov::kUnknownException);
            return itemIndex;
        }
        const int position = itemTable->value(itemIndex);
        if (itemNames->at(position) == itemName) return itemIndex;
        if (nameKnown) {
            // The name moves to this id; its former id and this id's former name are forgotten.
            const int otherId = t->positionToId.value(*namePosition);
            ++mRenameGeneration;
            itemTable->remove(otherId);
            itemNamesRev->remove(itemNames->at(position));
            t->positionToId.remove(position);
            itemTable->insert(itemIndex, *namePosition);
            t->positionToId.insert(*namePosition, itemIndex);
            return itemIndex;
        }
        JOV_CHECK_THROW(itemNamesRev->contains(itemName) == false, jov::kUnknownException);
        ++mRenameGeneration;
        // The old name must leave the reverse map, or it would still lead to this position and so
        // to this id. The position itself stays, so the id needs no new mapping.
        itemNamesRev->remove(itemNames->at(position));
        (*itemNames)[position] = itemName;
        itemNamesRev->insert(itemName, position);
        return itemIndex;
    }

    if (nameKnown) {
        if (type != Checklist && type != Layer)
            JOV_CHECK_THROW(itemNamesRev->contains(itemName) == false, jov::kUnknownException);
        // The known name keeps its position and only its id changes: a layer registered as 3 and
        // now given as 7 is found under 7, and 3 no longer resolves.
        const int otherId = t->positionToId.value(*namePosition);
        ++mRenameGeneration;
        itemTable->remove(otherId);
        itemTable->insert(itemIndex, *namePosition);
        t->positionToId.insert(*namePosition, itemIndex);
        return itemIndex;
    }
    JOV_CHECK_THROW(itemNamesRev->contains(itemName) == false, jov::kUnknownException);
    return append(*t, itemIndex, itemName);
}

CategoryFlagsInfo* DiMan::categoryFlagsInfo(int innerNameId) const {
    return mCategoryFlags.value(innerNameId, nullptr);
}

CategoryFlagsInfo* DiMan::categoryFlagsInfoByName(const QString& innerName) const {
    if (innerName.isEmpty()) return nullptr;
    const NameTable& t = mTables[CategoryInnerName];
    const auto position = t.nameToPosition.constFind(innerName);
    if (position == t.nameToPosition.constEnd() || !t.positionToId.contains(*position)) return nullptr;
    return categoryFlagsInfo(t.positionToId.value(*position));
}

// Both checks come before operator[], so a refused call creates no empty category that
// categoryIds() would then list.
void DiMan::addCategoryFlag(int innerNameId, int level, int itemKey, bool viewed) {
    if (innerNameId < 0 || !checkLevel(level)) return;
    CategoryFlagsInfo*& info = mCategoryFlags[innerNameId];
    if (!info) info = new CategoryFlagsInfo;
    info->add(itemKey, level, viewed);
}

// Never creates counters: a category without loaded results is ignored.
void DiMan::toggleCategoryFlag(int innerNameId, int level, int itemKey, bool viewed) {
    const auto it = mCategoryFlags.constFind(innerNameId);
    if (it == mCategoryFlags.constEnd()) return;
    CategoryFlagsInfo* categoryFlagsInfo = *it;
    JOV_CHECK_THROW(categoryFlagsInfo != NULL, jov::kMissingArgument);
    categoryFlagsInfo->toggle(level, itemKey, viewed);
}

// Deletes every counter, so pointers obtained from categoryFlagsInfo() are invalid afterwards.
// Names and ids stay registered.
void DiMan::resetCategoryFlags() {
    qDeleteAll(mCategoryFlags);
    mCategoryFlags.clear();
}

void DiMan::removeCategoryFlags(const QString& innerName) {
    const NameTable& t = mTables[CategoryInnerName];
    const auto position = t.nameToPosition.constFind(innerName);
    if (innerName.isEmpty() || position == t.nameToPosition.constEnd()) return;
    const auto id = t.positionToId.constFind(*position);
    // take() removes the entry and hands over its pointer, or null for a category without
    // counters, which delete accepts.
    if (id != t.positionToId.constEnd()) delete mCategoryFlags.take(*id);
}

void DiMan::categoryFlagSummary(int innerNameId, QString& innerName, FlagCounts& totals) const {
    const auto it = mCategoryFlags.constFind(innerNameId);
    if (it == mCategoryFlags.constEnd()) {
        // An unknown category is signalled by the cleared name alone; totals keeps whatever the
        // caller passed in.
        innerName.clear();
        return;
    }
    const CategoryFlagsInfo* categoryFlagsInfo = *it;
    JOV_CHECK_THROW(categoryFlagsInfo != NULL, jov::kMissingArgument);
    innerName = itemName(CategoryInnerName, innerNameId);
    for (int level = 0; level < FlagCounts::kLevels; ++level) {
        totals.setCount(level, categoryFlagsInfo->totalCount(level));
        totals.setFlaggedCount(level, categoryFlagsInfo->totalFlagged(level));
    }
}

void DiMan::categoryIds(QList<int>& ids) const { ids = mCategoryFlags.keys(); }
