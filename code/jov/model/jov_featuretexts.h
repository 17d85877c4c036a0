// The texts result trees list measurements under, taken from the host's feature records: a
// measurement's feature label ("s1 - s2", one symbol alone, or "None") and the entity names of the
// entity views. Each distinct text is converted once and keeps its id in the item-name manager
// once registered. The views of one page share one set: within one measurement (between
// beginMeasurement() calls) the answer for a record is worked out once for all of them.
#pragma once

#include "kos_meas.h"
#include "model/jov_types.h"

#include <QString>

#include <array>
#include <deque>
#include <vector>

class DiMan;

class FeatureTexts {
public:
    struct Entry {
        QString text;
        int registeredId = -1;  // its id in the item-name manager once registered
        int order = -1;  // entity names: the order they were first asked for in
    };
    // What an entity view lists a measurement under: up to two names and the feature label.
    struct EntityTexts {
        Entry* entities[2];
        Entry* label;
    };

    // The texts' ids are those of names (the item-name manager the sharing models use).
    explicit FeatureTexts(const DiMan* names);
    FeatureTexts(const FeatureTexts&) = delete;
    FeatureTexts& operator=(const FeatureTexts&) = delete;

    const DiMan* names() const { return mNames; }
    // The records given from now on belong to the next measurement (until this is called, answers
    // are not remembered between calls).
    void beginMeasurement() { ++mMeasurement; }

    // The label of a measurement's two feature records; "None" when neither has a symbol name.
    Entry* label(const sres_meas_feature_info_struc* first, const sres_meas_feature_info_struc* second);
    // The name an entity view of type lists a record under; none for a missing record or an empty
    // text.
    Entry* entity(const sres_meas_feature_info_struc* info, ItemDataType type);
    // "None" as the name of an entity of type (a measurement without one).
    Entry* noneEntity(ItemDataType type);
    // The names of entities of type given out so far ("None" among them once given), in the order
    // they were first asked for.
    std::vector<Entry*> entities(ItemDataType type);
    const QString& noneText() const { return mNoneLabel.text; }

private:
    // Texts by their bytes (one text, or two joined for a label). A look-up reads the table and
    // the keys, which lie together apart from the entries: every result of a load asks a few
    // times, and the table and keys stay in the processor's caches where entries would not.
    class Cache {
    public:
        Entry* find(const char* first, size_t firstLength, const char* second, size_t secondLength);
        Entry* insert(const char* first, size_t firstLength, const char* second, size_t secondLength,
                      const QString& text);
        std::deque<Entry>& entries() { return mEntries; }

    private:
        struct Slot {
            uint hash;
            int entry;  // entry index + 1, 0 for free
        };
        static uint hashOf(const char* first, size_t firstLength, const char* second, size_t secondLength);
        bool matches(size_t index, const char* first, size_t firstLength, const char* second,
                     size_t secondLength) const;
        void place(size_t index, uint hash);
        std::deque<Entry> mEntries;
        // The entries' keys one after the other (the second text of a label after a zero byte),
        // and where each entry's key ends.
        std::vector<char> mKeys;
        std::vector<size_t> mKeyEnds;
        std::vector<Slot> mSlots;
    };
    static constexpr int kEntityKinds = 6;
    static int kindOf(ItemDataType type);
    // The answers already given for the current measurement.
    struct Answer {
        const sres_meas_feature_info_struc* first;
        const sres_meas_feature_info_struc* second;
        int kind;  // an entity kind, or kLabel
        Entry* entry;
    };
    static constexpr int kLabel = -1;
    bool remembered(const sres_meas_feature_info_struc* first, const sres_meas_feature_info_struc* second, int kind,
                    Entry** entry);
    void remember(const sres_meas_feature_info_struc* first, const sres_meas_feature_info_struc* second, int kind,
                  Entry* entry);

    const DiMan* mNames;
    Cache mLabels;
    std::array<Cache, kEntityKinds> mEntities;
    Entry mNoneLabel;
    std::array<Entry, kEntityKinds> mNoneEntities;
    int mNextOrder = 0;
    quint64 mMeasurement = 0;  // 0: answers are not remembered
    quint64 mAnswersOf = 0;  // the measurement mAnswers belong to
    std::array<Answer, 16> mAnswers{};
    int mAnswerCount = 0;
};
