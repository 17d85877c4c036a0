/*
 * Turns the bytes of a feature record into a shared Entry in stages. label() and entity() first
 * scan the few answers kept for the current measurement, keyed by record address; on a miss they
 * look non-empty bytes up in a Cache, and a miss there builds the QString and inserts it. The
 * result is then kept for the next call. Entity kinds and their "None" entries draw order numbers
 * from one counter, which entities() uses to put "None" in its place. Entry pointers handed out
 * stay usable as long as the FeatureTexts object lives.
 */
#include "model/jov_featuretexts.h"

#include "gen.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

bool present(const sres_meas_feature_info_struc* info) { return info && info->valid != 0; }

// The bytes of the record's text that an entity view of type lists it under; none for an empty
// text.
const char* entityBytes(const sres_meas_feature_info_struc* info, ItemDataType type, size_t* length) {
    const char* text = nullptr;
    switch (type) {
        // The sizeof bound covers the whole field only while symbol_name and net_name are arrays
        // in the record; a name that fills its array needs no zero byte. The other four texts go
        // through strlen and must be zero-terminated.
        case Padstack:
            *length = qstrnlen(info->symbol_name, sizeof info->symbol_name);
            return *length ? info->symbol_name : nullptr;
        case Net:
            *length = qstrnlen(info->net_name, sizeof info->net_name);
            return *length ? info->net_name : nullptr;
        case Package:
            text = info->package_name;
            break;
        case RefDes:
            text = info->refdes;
            break;
        case Partnumber:
            text = info->part_number;
            break;
        case CompType:
            text = info->comp_type;
            break;
        default:
            break;
    }
    *length = text ? std::strlen(text) : 0;
    return *length ? text : nullptr;
}

}  // namespace

FeatureTexts::FeatureTexts(const DiMan* names) : mNames(names) {
    // The catalogue text shown for a missing entity name or feature label.
    mNoneLabel.text = QString::fromLocal8Bit(gen__nls_nlst("@$@#jov_datamodel@$@#GENERAL@$@#1938@$@#None"));
    // Each kind has its own "None" entry, because order and registeredId are kept per entry.
    for (Entry& none : mNoneEntities) none.text = mNoneLabel.text;
}

// The result indexes mEntities and mNoneEntities, so a new kind also needs a larger kEntityKinds.
// The -1 for other types equals kLabel, so callers must return on it before they touch the
// remembered answers.
int FeatureTexts::kindOf(ItemDataType type) {
    switch (type) {
        case Package:
            return 0;
        case RefDes:
            return 1;
        case Padstack:
            return 2;
        case Net:
            return 3;
        case CompType:
            return 4;
        case Partnumber:
            return 5;
        default:
            return -1;
    }
}

bool FeatureTexts::remembered(const sres_meas_feature_info_struc* first, const sres_meas_feature_info_struc* second,
                              int kind, Entry** entry) {
    // beginMeasurement() only raises the counter, so answers of the previous measurement may still
    // lie in mAnswers; this test keeps them from matching.
    if (mMeasurement == 0 || mAnswersOf != mMeasurement) return false;
    for (int i = 0; i < mAnswerCount; ++i) {
        const Answer& a = mAnswers[size_t(i)];
        // Records are compared by address, not content: a record refilled in place needs a
        // beginMeasurement() before it is asked about again.
        if (a.first == first && a.second == second && a.kind == kind) {
            *entry = a.entry;
            return true;
        }
    }
    return false;
}

void FeatureTexts::remember(const sres_meas_feature_info_struc* first, const sres_meas_feature_info_struc* second,
                            int kind, Entry* entry) {
    if (mMeasurement == 0) return;
    if (mAnswersOf != mMeasurement) {
        mAnswersOf = mMeasurement;
        mAnswerCount = 0;
    }
    // When the array is full, further answers are dropped; they are still correct, but cost a
    // cache look-up each time.
    if (mAnswerCount < int(mAnswers.size())) mAnswers[size_t(mAnswerCount++)] = Answer{first, second, kind, entry};
}

FeatureTexts::Entry* FeatureTexts::label(const sres_meas_feature_info_struc* first,
                                         const sres_meas_feature_info_struc* second) {
    Entry* entry = nullptr;
    if (remembered(first, second, kLabel, &entry)) return entry;
    const size_t n1 = present(first) ? qstrnlen(first->symbol_name, sizeof first->symbol_name) : 0;
    const size_t n2 = present(second) ? qstrnlen(second->symbol_name, sizeof second->symbol_name) : 0;
    if (n1 == 0 && n2 == 0) {
        entry = &mNoneLabel;
    } else {
        // With one symbol name missing, the other stands alone as a, whichever record it came
        // from, so ("", "s2") and ("s2", "") share the entry "s2".
        const char* a = n1 ? first->symbol_name : second->symbol_name;
        const size_t na = n1 ? n1 : n2;
        const char* b = n1 && n2 ? second->symbol_name : nullptr;
        const size_t nb = b ? n2 : 0;
        entry = mLabels.find(a, na, b, nb);
        if (!entry) {
            // The two-argument arg() replaces both markers in one pass, so a "%2" inside the first
            // name stays as it is.
            const QString text = b ? QStringLiteral("%1 - %2").arg(QString::fromLocal8Bit(a, int(na)),
                                                                   QString::fromLocal8Bit(b, int(nb)))
                                   : QString::fromLocal8Bit(a, int(na));
            entry = mLabels.insert(a, na, b, nb, text);
        }
    }
    remember(first, second, kLabel, entry);
    return entry;
}

FeatureTexts::Entry* FeatureTexts::entity(const sres_meas_feature_info_struc* info, ItemDataType type) {
    const int kind = kindOf(type);
    if (kind < 0 || !present(info)) return nullptr;
    Entry* entry = nullptr;
    if (remembered(info, nullptr, kind, &entry)) return entry;
    size_t length = 0;
    if (const char* bytes = entityBytes(info, type, &length)) {
        Cache& cache = mEntities[size_t(kind)];
        entry = cache.find(bytes, length, nullptr, 0);
        if (!entry) {
            entry = cache.insert(bytes, length, nullptr, 0, QString::fromLocal8Bit(bytes, int(length)));
            // Set only on creation, so the orders within one cache rise from entry to entry, which
            // entities() relies on.
            entry->order = mNextOrder++;
        }
    }
    // An empty text is remembered too, as a null entry; remembered() then returns true with null.
    remember(info, nullptr, kind, entry);
    return entry;
}

FeatureTexts::Entry* FeatureTexts::noneEntity(ItemDataType type) {
    const int kind = kindOf(type);
    if (kind < 0) return nullptr;
    Entry* none = &mNoneEntities[size_t(kind)];
    // The first request fixes the place of "None" and makes entities() list it.
    if (none->order < 0) none->order = mNextOrder++;
    return none;
}

std::vector<FeatureTexts::Entry*> FeatureTexts::entities(ItemDataType type) {
    std::vector<Entry*> list;
    const int kind = kindOf(type);
    if (kind < 0) return list;
    // The cache holds its entries in the order they were made.
    for (Entry& entry : mEntities[size_t(kind)].entries()) list.push_back(&entry);
    Entry* none = &mNoneEntities[size_t(kind)];
    if (none->order >= 0) {
        // Names with orders 0 and 3 and a "None" with order 2 give name, "None", name; with no
        // later name, "None" goes last.
        const auto before =
            std::find_if(list.begin(), list.end(), [&](const Entry* e) { return e->order > none->order; });
        list.insert(before, none);
    }
    return list;
}

// ---- the text cache

namespace {

// Mixes eight bytes into a hash (a multiply and a shift: strong enough for a table of texts).
quint64 mixed(quint64 hash, quint64 bytes) {
    hash = (hash ^ bytes) * 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 29);
}

// Up to seven bytes as one word, read at sizes known when compiling: a copy of a variable size is
// a library call, and a store that the load of the word then waits on.
quint64 shortWord(const char* bytes, size_t length) {
    quint64 word = 0;
    int shift = 0;
    // The bits of length pick the pieces, which works only below eight. For 7, four bytes fill
    // bits 0 to 31, two fill 32 to 47 and one fills 48 to 55.
    if (length & 4) {
        quint32 four;
        std::memcpy(&four, bytes, 4);
        word = four;
        bytes += 4;
        shift = 32;
    }
    if (length & 2) {
        quint16 two;
        std::memcpy(&two, bytes, 2);
        word |= quint64(two) << shift;
        bytes += 2;
        shift += 16;
    }
    if (length & 1) word |= quint64(uchar(*bytes)) << shift;
    return word;
}

// Takes the bytes eight at a time, the length with the last few.
quint64 hashBytes(quint64 hash, const char* bytes, size_t length) {
    const size_t whole = length / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        hash = mixed(hash, word);
    }
    // The last word uses at most 56 bits, so the low byte of the length fits above it.
    return mixed(hash, shortWord(bytes + whole, length - whole) | quint64(length) << 56);
}

}  // namespace

uint FeatureTexts::Cache::hashOf(const char* first, size_t firstLength, const char* second, size_t secondLength) {
    quint64 hash = hashBytes(0x243f6a8885a308d3ull, first, firstLength);
    if (second) hash = hashBytes(mixed(hash, 0xff), second, secondLength);
    // Folds the high half in, since the table picks a slot by the low bits.
    return uint(hash ^ (hash >> 32));
}

bool FeatureTexts::Cache::matches(size_t index, const char* first, size_t firstLength, const char* second,
                                  size_t secondLength) const {
    const size_t begin = index == 0 ? 0 : mKeyEnds[index - 1];
    const size_t length = second ? firstLength + 1 + secondLength : firstLength;
    // Equal lengths must come first: they keep the comparisons below inside this key. "s1" and
    // "s2" need 2 + 1 + 2 = 5 bytes.
    if (mKeyEnds[index] - begin != length) return false;
    const char* key = mKeys.data() + begin;
    if (std::memcmp(key, first, firstLength) != 0) return false;
    if (!second) return true;
    // The zero byte keeps ("ab", "c") apart from ("a", "bc").
    return key[firstLength] == '\0' && std::memcmp(key + firstLength + 1, second, secondLength) == 0;
}

FeatureTexts::Entry* FeatureTexts::Cache::find(const char* first, size_t firstLength, const char* second,
                                               size_t secondLength) {
    if (mSlots.empty()) return nullptr;
    const uint hash = hashOf(first, firstLength, second, secondLength);
    const size_t mask = mSlots.size() - 1;
    // The probe ends at a free slot, which insert() guarantees by filling at most half the table.
    for (size_t slot = hash & mask; mSlots[slot].entry; slot = (slot + 1) & mask) {
        const Slot& s = mSlots[slot];
        if (s.hash == hash && matches(size_t(s.entry - 1), first, firstLength, second, secondLength))
            return &mEntries[size_t(s.entry - 1)];
    }
    return nullptr;
}

void FeatureTexts::Cache::place(size_t index, uint hash) {
    const size_t mask = mSlots.size() - 1;
    size_t slot = hash & mask;
    while (mSlots[slot].entry) slot = (slot + 1) & mask;
    mSlots[slot] = Slot{hash, int(index + 1)};
}

// Does not look for an equal key, so callers must have had a miss from find() first.
FeatureTexts::Entry* FeatureTexts::Cache::insert(const char* first, size_t firstLength, const char* second,
                                                 size_t secondLength, const QString& text) {
    Entry e;
    e.text = text;
    // Appending to a deque leaves its elements where they are, so earlier Entry pointers stay
    // valid.
    mEntries.push_back(std::move(e));
    mKeys.insert(mKeys.end(), first, first + firstLength);
    if (second) {
        mKeys.push_back('\0');
        mKeys.insert(mKeys.end(), second, second + secondLength);
    }
    mKeyEnds.push_back(mKeys.size());
    const uint hash = hashOf(first, firstLength, second, secondLength);
    // The first entry creates 64 slots and the 33rd (66 > 64) doubles them; sizes stay powers of
    // two, as the masks require.
    if (mEntries.size() * 2 > mSlots.size()) {
        // A larger table: the entries again, from the hashes the old one kept.
        std::vector<Slot> old(std::max<size_t>(64, mSlots.size() * 2), Slot{0, 0});
        old.swap(mSlots);
        for (const Slot& s : old)
            if (s.entry) place(size_t(s.entry - 1), s.hash);
    }
    place(mEntries.size() - 1, hash);
    return &mEntries.back();
}
