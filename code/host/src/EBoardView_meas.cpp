// The board viewer's measurement questions and tags, answered from the world's results.
#include "EBoardView.h"

#include "gen.h"
#include "host_call.h"
#include "world/BoardViewWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

using host::MeasRef;
using host::world;

// Answers questions about measurements by resolving index records to the stored results, and
// changes the results' tags with undo. An ordered collection is a cursor: it is set up once, read
// one result per call until nothing is found, and then deleted. Converted names, the last category
// range and the histogram values are held in members of the view, so repeated queries avoid work
// and the pointers handed out refer to storage the view owns. Tag changes go through one routine
// that checks the whole list first and records the earlier tags for undo.
struct ordered_meas_collection_struc {
    // The step that was current at setup. Reading resolves against it, even if the view has moved
    // to another step since.
    int stpid;
    int chkid;
    int actionIndex;
    // The entry to read next; it moves on only after that entry has been resolved.
    size_t next = 0;
    std::vector<std::pair<int, int>> order;  // (category index, position in the category)
};

namespace {

std::string indexArgs(const meas_index_struc* i) {
    if (!i) return "null";
    // Six ints of at most 11 characters, five spaces and two braces make 73 characters, so the
    // text fits with its terminator.
    char text[96];
    std::snprintf(text, sizeof text, "{%d %d %d %d %d %d}", i->chkid, i->action_ind, i->category_ind, i->meas_ind,
                  i->layer_ind, i->meas_layer_ind);
    return text;
}

std::string listArgs(const QList<meas_index_struc*>& list) {
    std::string parts;
    for (const meas_index_struc* i : list) {
        if (!parts.empty()) parts += ' ';
        parts += indexArgs(i);
    }
    return parts;
}

void copyText(char* dst, size_t size, const QByteArray& text) { gen__str_ncpy(dst, text.constData(), size); }

// A name in the host's local 8-bit encoding, as a C string reads it (up to a first null).
std::string hostName(const QString& name) { return name.toLocal8Bit().constData(); }

// Copies a name into a record's buffer as gen__str_ncpy does (cut to fit, always terminated), its
// length known beforehand: a filter pass copies two or three names per result.
void copyName(char* dst, size_t size, std::string_view name) {
    // The size must be at least 1, since 0 would wrap around here. A 7-byte name going into a
    // 4-byte buffer is cut to 3 bytes plus the terminator.
    const size_t n = std::min(name.size(), size - 1);
    std::memcpy(dst, name.data(), n);
    dst[n] = '\0';
}

// Tells which end of the value range is worse by comparing the severities of the smallest and the
// largest value. If the smallest has severity 0 and the largest 3, the result is
// ERF_RANGE_TYPE_RED_BELOW. An empty category has no range type.
erf_range_type_enum rangeTypeOf(const host::Category& cat) {
    if (cat.measurements.empty()) return ERF_RANGE_TYPE_NONE;
    const host::Measurement* low = &cat.measurements.front();
    const host::Measurement* high = low;
    bool mixed = false;
    for (const host::Measurement& m : cat.measurements) {
        // low may move during the loop, but until a severity differs all results seen share the
        // same one, so the first difference is still noticed.
        if (m.severity != low->severity) mixed = true;
        if (m.value < low->value) low = &m;
        if (m.value > high->value) high = &m;
    }
    // Adds the severity to the first of the uniform types, so the four enum values must stay
    // consecutive and in severity order. The clamp keeps an unusual severity within them.
    if (!mixed) return static_cast<erf_range_type_enum>(ERF_RANGE_TYPE_ALL_RED + std::clamp(low->severity, 0, 3));
    return low->severity < high->severity ? ERF_RANGE_TYPE_RED_BELOW : ERF_RANGE_TYPE_RED_ABOVE;
}

// A mil is 0.0254 mm, so 0.254 mm gives 10 mil, or 254 um. Any unit other than mil is treated as
// um, here and in unitsLabel.
double inUnits(double mm, gen_units_enum units) { return units == GEN_UNITS_MIL ? mm / 0.0254 : mm * 1000.0; }
const char* unitsLabel(gen_units_enum units) { return units == GEN_UNITS_MIL ? "mil" : "um"; }

// Compares just the fields that select a category; the step is not part of an index and must be
// the same for both.
bool sameCategory(const meas_index_struc& a, const meas_index_struc& b) {
    return a.chkid == b.chkid && a.action_ind == b.action_ind && a.category_ind == b.category_ind;
}

// Refuses negative positions too, so the cast to size_t that follows in walkMeasurements cannot
// wrap.
bool inCategory(const host::Category& category, const meas_index_struc& i) {
    return i.meas_layer_ind >= 0 && i.meas_layer_ind < static_cast<int>(category.measurements.size());
}

// Walks the list's measurements in order, visit(index, ref) for each; false at the first index
// that names no measurement (those before it visited). The measurements of a node come category
// by category: a category is looked up once for a run of its measurements.
template <class Visit>
bool walkMeasurements(int stepId, const QList<meas_index_struc*>& measurements, Visit&& visit) {
    const meas_index_struc* last = nullptr;
    MeasRef ref;
    for (const meas_index_struc* i : measurements) {
        if (!i) return false;
        // ref still holds the step, checklist, action and category of the previous index, so only
        // its measurement pointer has to change. This relies on ref being left untouched between
        // rounds.
        if (last && sameCategory(*last, *i)) {
            if (!inCategory(*ref.category, *i)) return false;
            ref.measurement = &ref.category->measurements[static_cast<size_t>(i->meas_layer_ind)];
        } else if (!host::resolveMeas(stepId, i, &ref)) {
            return false;
        }
        // The same ref is reused for the next index, so a visitor that wants to keep it must copy
        // it, as resolveAll does.
        visit(*i, ref);
        last = i;
    }
    return true;
}

// Every index of the list, or false (and *refs partial) at the first that names no measurement.
bool resolveAll(int stepId, const QList<meas_index_struc*>& measurements, std::vector<MeasRef>* refs) {
    refs->clear();
    refs->reserve(static_cast<size_t>(measurements.size()));
    return walkMeasurements(stepId, measurements,
                            [&](const meas_index_struc&, const MeasRef& ref) { refs->push_back(ref); });
}

// Whether every index of the list names a measurement, as resolveAll tells without keeping them.
bool allResolve(int stepId, const QList<meas_index_struc*>& measurements) {
    return walkMeasurements(stepId, measurements, [](const meas_index_struc&, const MeasRef&) {});
}

// Scrambles the bits of a number (a bijection), so that consecutive numbers pick unrelated entries.
quint32 spreadBits(quint32 x) {
    // Each xor-shift, and each multiplication by an odd constant modulo 2^32, can be reversed,
    // which is why two different inputs never give the same output. An even multiplier would break
    // that.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The number of one of a result's two features (which 0 or 1), -1 for a result without a
// measurement: results of different categories at the same position get different features.
int featureNumber(const meas_index_struc& key, int which) {
    if (key.meas_layer_ind < 0) return -1;
    // Packs action and category into one number: action 1 with category 2 gives 258. Categories
    // stay distinct as long as an action has at most 256 of them.
    const quint32 category = quint32(key.action_ind) * 256U + quint32(key.category_ind);
    // The mask keeps 30 bits, so doubling and adding 1 reaches at most 0x7fffffff and the result
    // never turns negative. The lowest bit tells the two features of a result apart.
    return int(spreadBits(category * 0x9e3779b9U + quint32(key.meas_layer_ind)) & 0x3fffffffU) * 2 + which;
}

// The padstack of a package's pads: one per package, its shape and size read off the name.
QString padstackOf(const QString& package) {
    // The hash depends on the characters alone, so a package name gives the same padstack on every
    // call.
    quint32 h = 2166136261U;
    for (const QChar c : package) h = (h ^ c.unicode()) * 16777619U;
    h = spreadBits(h);
    // Sizes run from 20 to 315 in steps of 5. A final hash of 0x00010203 gives a = 275, b = 110
    // and shape 1, hence "s275"; the round and square shapes ignore b.
    const int a = 20 + int(h % 60) * 5;
    const int b = 20 + int((h >> 8) % 60) * 5;
    switch ((h >> 16) % 4) {
        case 0:
            return QStringLiteral("r%1").arg(a);
        case 1:
            return QStringLiteral("s%1").arg(a);
        case 2:
            return QStringLiteral("rect%1x%2").arg(a).arg(b);
        default:
            return QStringLiteral("oval%1x%2").arg(a).arg(b);
    }
}

// Translates the host's tag bits one by one into the flags of the text record; a tag not listed
// here is dropped.
unsigned textFlags(unsigned tags) {
    unsigned flags = 0;
    if (tags & host::TagViewed) flags |= MEAS_TEXT_VIEWED;
    if (tags & host::TagToBeFixed) flags |= MEAS_TEXT_TO_BE_FIXED;
    if (tags & host::TagReported) flags |= MEAS_TEXT_REPORTED;
    if (tags & host::TagIgnored) flags |= MEAS_TEXT_IGNORED;
    return flags;
}

}  // namespace

// Kept in the host's local 8-bit encoding, as every name the host hands out.
const char* EBoardView::keepText(const QString& text) {
    // If an equal text is already kept, insert returns that entry, so repeated requests do not add
    // copies. The pointer belongs to the view and must not be freed by the caller.
    return mTexts.insert(text.toLocal8Bit().toStdString()).first->c_str();
}

// The kept name of a category, converted and looked up once per category rather than once per
// result of a filter pass; a category renamed since is kept again under its new name.
const char* EBoardView::keptCategoryName(const host::Category& category) {
    KeptName& kept = mCategoryNames[&category];
    // A new entry has no text yet. Comparing the name also catches another category that has come
    // to live at the same address.
    if (!kept.text || kept.name != category.name) {
        kept.name = category.name;
        kept.text = keepText(category.name);
    }
    return kept.text;
}

// The n-th feature of a layer's results: mostly a pad of one of the step's components (its
// padstack follows the component's package), otherwise a via or trace; each on one of the step's
// nets. Neighbouring results get unrelated features, and a board with more components and nets
// gives more distinct ones, as a real board's results do.
void EBoardView::fillFeature(sres_meas_feature_info_struc* f, const host::Step& step, bool onLayer, int n) {
    static constexpr std::string_view kViaSymbols[] = {"r100",       "r150", "s200", "rect120x60",
                                                       "oval80x160", "r50",  "s80"};
    // Every member set, none of the large buffers cleared: a filter pass asks this per result.
    f->valid = 0;
    // Emptying a buffer sets its first byte only, so whatever follows the terminator is leftover
    // data and must not be read.
    f->symbol_name[0] = '\0';
    f->refdes = nullptr;
    f->package_name = nullptr;
    f->part_number = nullptr;
    f->net_name[0] = '\0';
    f->comp_type = nullptr;
    // A result without a layer, or one numbered -1 by featureNumber, stops here with valid at 0
    // and empty fields.
    if (!onLayer || n < 0) return;
    f->valid = 1;
    const quint32 pick = spreadBits(quint32(n));
    if (!step.nets.empty()) {
        // The names are converted to the local encoding in one go and then reused, instead of
        // being converted again for each result.
        if (mNetNames.size() != step.nets.size()) {
            mNetNames.clear();
            for (const host::Net& net : step.nets) mNetNames.push_back(hostName(net.name));
        }
        // Scrambling pick once more keeps the choice of net from running in step with the choice
        // of component or symbol below.
        copyName(f->net_name, sizeof(f->net_name), mNetNames[spreadBits(pick) % mNetNames.size()]);
    }
    // The last decimal digit of pick decides the kind and the remaining digits decide which one. A
    // pick of 123 is a pad of component 12 modulo the component count; 128 is no pad and takes
    // symbol 12 % 7 = 5, "r50". A step without components gets no pads.
    const bool pad = !step.components.empty() && pick % 10 < 7;
    if (!pad) {
        copyName(f->symbol_name, sizeof(f->symbol_name), kViaSymbols[(pick / 10) % std::size(kViaSymbols)]);
        return;
    }
    if (mComponentTexts.size() != step.components.size()) {
        mComponentTexts.clear();
        for (const host::Component& c : step.components)
            mComponentTexts.push_back(
                {{keepText(c.refdes), keepText(c.package), keepText(c.partNumber), keepText(c.type)},
                 hostName(padstackOf(c.package))});
    }
    const ComponentTexts& texts = mComponentTexts[(pick / 10) % mComponentTexts.size()];
    // The casts only satisfy the record's char* fields. These four point into text kept by the
    // view, unlike the net and symbol names, which are copied, so the reader must neither change
    // nor free them.
    f->refdes = const_cast<char*>(texts.kept[0]);
    f->package_name = const_cast<char*>(texts.kept[1]);
    f->part_number = const_cast<char*>(texts.kept[2]);
    f->comp_type = const_cast<char*>(texts.kept[3]);
    copyName(f->symbol_name, sizeof(f->symbol_name), texts.padstack);
}

// Looks the checklist up by exact name in the current step, the first match winning. It returns
// one record per category and the total number of measurements over all of them.
int EBoardView::getActionCategories(const QString& checklistName, int actionIndex, QString& actionText,
                                    QList<categoryInfo*>& categories, int* numMeas) {
    HOST_ENTER(checklistName, actionIndex, numMeas);
    actionText.clear();
    // numMeas can still be null here, as the argument check follows the reset of the outputs.
    if (numMeas) *numMeas = 0;
    host::Step* step = world().step(mStepId);
    if (!step || !numMeas) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    auto chk = std::find_if(step->checklists.begin(), step->checklists.end(),
                            [&](const host::Checklist& c) { return c.name == checklistName; });
    if (chk == step->checklists.end() || actionIndex < 0 || actionIndex >= static_cast<int>(chk->actions.size()))
        return host::failWith(KOS_BVIEW_NO_CHECKLIST);
    const host::Action& action = chk->actions[static_cast<size_t>(actionIndex)];
    actionText = action.title;
    for (const host::Category& cat : action.categories) {
        // The caller receives these records through the list and has to delete them.
        categories.append(new categoryInfo{cat.name, cat.title, static_cast<int>(cat.measurements.size())});
        *numMeas += static_cast<int>(cat.measurements.size());
    }
    return 0;
}

int EBoardView::setupOrderedMeasCollection(int chkid, int actionIndex, ordered_meas_collection_struc** out) {
    HOST_ENTER(chkid, actionIndex, out);
    if (!out) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *out = nullptr;
    host::Action* action = host::actionOf(mStepId, chkid, actionIndex);
    if (!action) return host::failWith(KOS_BVIEW_NO_CHECKLIST);
    // The caller owns the collection and gives it back through deleteOrderedMeasCollection. It
    // stores positions and not pointers, so results replaced in the meantime are noticed when an
    // entry is read.
    auto* c = new ordered_meas_collection_struc{mStepId, chkid, actionIndex, 0, {}};
    // Grouped by category; within one, the worst severity first, then in stored order: counted out
    // by severity (the severities are few), each in one pass.
    for (size_t ci = 0; ci < action->categories.size(); ++ci) {
        const auto& ms = action->categories[ci].measurements;
        // An ordered map is needed here, because the loop over slot must meet the severities in
        // ascending order, the lowest number being the worst.
        std::map<int, size_t> slot;  // by severity: where its next result goes
        for (const host::Measurement& m : ms) ++slot[m.severity];
        size_t next = c->order.size();
        // Turns each count into the start of its group. Severities 2, 0, 2 are counted as one 0
        // and two 2s; with next at 0 the starts become 0 and 1, and next ends at 3.
        for (auto& [severity, count] : slot) next += std::exchange(count, next);
        c->order.resize(next);
        // Each slot moves on as it is filled, which keeps stored order within a severity. In the
        // example above, the positions come out as 1, 0, 2.
        for (size_t p = 0; p < ms.size(); ++p)
            c->order[slot[ms[p].severity]++] = {static_cast<int>(ci), static_cast<int>(p)};
    }
    *out = c;
    return 0;
}

// Returns the next result of the collection and moves the cursor on. The end is reported as
// success with found at 0, so a reading loop must test both the status and found. The two feature
// records are optional; the other outputs are required.
int EBoardView::getMeasInfo(ordered_meas_collection_struc* c, int chkid, int* index, int* categoryInd, int* layerId,
                            QString* layerName, int* layerInd, int* measLayerInd, int* severity, bool* viewed,
                            bool* reported, sres_meas_feature_info_struc* feature1,
                            sres_meas_feature_info_struc* feature2, uchar* found) {
    HOST_ENTER(c, chkid);
    if (!c || !found || !index || !categoryInd || !layerId || !layerName || !layerInd || !measLayerInd || !severity ||
        !viewed || !reported)
        return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    *found = 0;
    // The checklist id must be the one the collection was set up for, since the stored positions
    // mean nothing in another checklist.
    if (chkid != c->chkid) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    if (c->next >= c->order.size()) return 0;
    const auto [ci, pos] = c->order[c->next];
    // The position in the category goes into the last field, meas_layer_ind, which is the one the
    // helpers above read.
    const meas_index_struc key{chkid, c->actionIndex, ci, -1, 0, pos};
    MeasRef ref;
    // The cursor has not moved yet, so after this failure a further call tries the same entry
    // again.
    if (!host::resolveMeas(c->stpid, &key, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);  // results changed
    const host::Measurement& m = *ref.measurement;
    *index = static_cast<int>(c->next++);
    *categoryInd = ci;
    *layerId = host::measLayerId(*ref.step, m);
    *layerName = host::measLayerName(*ref.step, m);
    *layerInd = m.layer;
    *measLayerInd = pos;
    *severity = m.severity;
    *viewed = (m.tags & host::TagViewed) != 0;
    *reported = (m.tags & host::TagReported) != 0;
    if (feature1) fillFeature(feature1, *ref.step, m.layer >= 0, featureNumber(key, 0));
    if (feature2) fillFeature(feature2, *ref.step, m.layer >= 0, featureNumber(key, 1));
    *found = 1;
    return 0;
}

// The collection is released even when a failure is injected, so a failing call leaks nothing.
int EBoardView::deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) {
    const int status = host::enterCall(__func__, host::formatArgs(collection));
    // Deleting a null pointer does nothing, so a null collection needs no check.
    delete collection;
    return status;
}

// The elements of a measurement: a netlist result's nets, else its features.
void EBoardView::fillElements(meas_text_info_struc* info, const host::Step& step, const host::Category& category,
                              const meas_index_struc& index) {
    // Netlist results are stored by the position of their measurement in the category, so a hit
    // here decides which kind of element is filled in.
    const auto net = category.netResults.find(index.meas_layer_ind);
    if (net != category.netResults.end()) {
        const host::NetResult& r = net->second;
        meas_element_entry& e = info->elements[0];
        e.kind = MEAS_ELEMENT_NET_RESULT;
        e.net_result.result_kind = r.kind;
        // These pointers, and the description below, refer to the stored net result itself. They
        // hold only while the category's results stay in place, and the casts do not allow writing
        // through them.
        e.net_result.first_ids = const_cast<int*>(r.cadNets.data());
        e.net_result.first_count = static_cast<int>(r.cadNets.size());
        e.net_result.second_ids = const_cast<int*>(r.currentNets.data());
        e.net_result.second_count = static_cast<int>(r.currentNets.size());
        e.net_result.description = const_cast<char*>(r.text.constData());
        info->element_count = 1;
        // The element is named after its first CAD net. With no such net, or a number outside the
        // step's nets, the name stays empty as getOneMeasInfo cleared it.
        const int first = r.cadNets.empty() ? -1 : r.cadNets.front();
        if (first >= 0 && first < static_cast<int>(step.nets.size()))
            copyText(info->element_names[0], sizeof(info->element_names[0]),
                     step.nets[static_cast<size_t>(first)].name.toUtf8());
        return;
    }
    // One element per feature of the result, in the features' order: a component's pad is its
    // part, any other feature its net.
    const bool onLayer = category.measurements[static_cast<size_t>(index.meas_layer_ind)].layer >= 0;
    int k = 0;
    for (int which = 0; which < 2; ++which) {
        sres_meas_feature_info_struc feature{};
        fillFeature(&feature, step, onLayer, featureNumber(index, which));
        if (!feature.valid) continue;
        meas_element_entry& e = info->elements[k];
        // fillFeature sets these two pointers only for a component's pad, so they tell a part from
        // a via or trace.
        if (feature.part_number && feature.refdes) {
            copyText(info->element_names[k], sizeof(info->element_names[k]), QByteArray(feature.refdes));
            e.kind = MEAS_ELEMENT_PART;
            copyText(e.part.part_number, sizeof(e.part.part_number), QByteArray(feature.part_number));
            copyText(e.part.package, sizeof(e.part.package),
                     QByteArray(feature.package_name ? feature.package_name : ""));
        } else if (feature.net_name[0]) {
            // The element is named after its symbol, while the net's own name goes into the net
            // record, converted from the local encoding to UTF-8.
            copyText(info->element_names[k], sizeof(info->element_names[k]), QByteArray(feature.symbol_name));
            e.kind = MEAS_ELEMENT_NET;
            copyText(e.net.name, sizeof(e.net.name), QString::fromLocal8Bit(feature.net_name).toUtf8());
        } else {
            // k is not advanced for a skipped feature, so the elements stay contiguous from 0 and
            // element_count matches them.
            continue;
        }
        ++k;
    }
    info->element_count = k;
}

int EBoardView::getOneMeasInfo(const meas_index_struc* index, meas_text_info_struc* info, QString& x, QString& y) {
    HOST_ENTER(indexArgs(index), info);
    MeasRef ref;
    if (!info) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    if (!host::resolveMeas(mStepId, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    // Clears the whole record first; fillElements relies on this for the names and fields it
    // leaves alone.
    std::memset(info, 0, sizeof(*info));
    const host::Measurement& m = *ref.measurement;
    info->id = index->chkid;
    copyText(info->layer_name, sizeof(info->layer_name), host::measLayerName(*ref.step, m).toUtf8());
    // The stored value is in mm and is shown in the view's units with two decimals: 0.1 mm reads
    // "3.94 mil" or "100.00 um".
    copyText(info->value, sizeof(info->value),
             QStringLiteral("%1 %2").arg(inUnits(m.value, mUnits), 0, 'f', 2).arg(unitsLabel(mUnits)).toUtf8());
    copyText(info->chk_name, sizeof(info->chk_name), ref.checklist->name.toUtf8());
    copyText(info->action, sizeof(info->action), ref.action->title.toUtf8());
    copyText(info->mdl_name, sizeof(info->mdl_name), ref.action->erfModel.toUtf8());
    info->severity = m.severity;
    QString range;
    // The status is not needed: on failure the range is an empty string, and the record then shows
    // an empty range.
    getCategoryRange(index->chkid, index->action_ind, index->category_ind, mUnits, range);
    copyText(info->range, sizeof(info->range), range.toUtf8());
    info->flags = static_cast<int>(textFlags(m.tags));
    fillElements(info, *ref.step, *ref.category, *index);
    x = QString::number(m.location.x(), 'f', 3);
    y = QString::number(m.location.y(), 'f', 3);
    return 0;
}

// Returns the value scaled from mm by kUnitsPerMm. With no status to return, an index that names
// no measurement gives 0.0, which a caller cannot tell from a measured zero.
double EBoardView::getMeasValue(const meas_index_struc* index) {
    HOST_RECORD(indexArgs(index));
    MeasRef ref;
    return host::resolveMeas(mStepId, index, &ref) ? ref.measurement->value * host::kUnitsPerMm : 0.0;
}

int EBoardView::getMeasFilterInfo(const meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed,
                                  bool* ignored, bool* reported, bool* solved, bool* previouslyFound,
                                  sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2,
                                  char** name) {
    HOST_ENTER(indexArgs(index));
    MeasRef ref;
    if (!host::resolveMeas(mStepId, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    const host::Measurement& m = *ref.measurement;
    // Scales the location from mm and rounds to the nearest integer, where a plain cast would cut
    // toward zero.
    point = QPoint(qRound(m.location.x() * host::kUnitsPerMm), qRound(m.location.y() * host::kUnitsPerMm));
    // Lets a caller pass null for any flag it does not want.
    const auto set = [](bool* p, bool v) {
        if (p) *p = v;
    };
    set(viewed, m.tags & host::TagViewed);
    set(toBeFixed, m.tags & host::TagToBeFixed);
    set(ignored, m.tags & host::TagIgnored);
    set(reported, m.tags & host::TagReported);
    set(solved, false);  // the stand-in keeps no revision comparison
    set(previouslyFound, false);
    if (feature1) fillFeature(feature1, *ref.step, m.layer >= 0, featureNumber(*index, 0));
    if (feature2) fillFeature(feature2, *ref.step, m.layer >= 0, featureNumber(*index, 1));
    // Points to the text kept for the category, so the caller must not free it.
    if (name) *name = const_cast<char*>(keptCategoryName(*ref.category));
    return 0;
}

int EBoardView::getCategoryRange(int chkid, int actionIndex, int categoryIndex, gen_units_enum units, QString& out) {
    HOST_ENTER(chkid, actionIndex, categoryIndex, static_cast<int>(units));
    out.clear();
    const host::Category* cat = host::categoryOf(mStepId, chkid, actionIndex, categoryIndex);
    if (!cat) return host::failWith(KOS_BVIEW_NO_CHECKLIST);
    // An empty category is no error: the text stays empty. The return also protects the
    // dereference of lo and hi below, which would have nothing to point to.
    if (cat->measurements.empty()) return 0;
    CategoryRange& range = mCategoryRange;
    // The range of the last category asked for is reused while its address, its result array and
    // the number of results are unchanged. Code that alters a value in place would have to reset
    // this cache.
    if (range.category != cat || range.results != cat->measurements.data() || range.count != cat->measurements.size()) {
        const auto [lo, hi] = std::minmax_element(cat->measurements.begin(), cat->measurements.end(),
                                                  [](const auto& a, const auto& b) { return a.value < b.value; });
        // Stored in mm, so a change of units needs no new scan. Values from 0.1 to 0.2 mm read
        // "100.00 - 200.00 um".
        range = {cat, cat->measurements.data(), cat->measurements.size(), lo->value, hi->value};
    }
    out = QStringLiteral("%1 - %2 %3")
              .arg(inUnits(range.lo, units), 0, 'f', 2)
              .arg(inUnits(range.hi, units), 0, 'f', 2)
              .arg(unitsLabel(units));
    return 0;
}

// The text is empty after a failure, because it is cleared before the action is looked up.
int EBoardView::getModelName(int chkid, int actionIndex, QString& out) {
    HOST_ENTER(chkid, actionIndex);
    out.clear();
    const host::Action* action = host::actionOf(mStepId, chkid, actionIndex);
    if (!action) return host::failWith(KOS_BVIEW_NO_CHECKLIST);
    out = action->erfModel;
    return 0;
}

int EBoardView::getRangeType(int chkid, int actionIndex, int categoryIndex, erf_range_type_enum* out) {
    HOST_ENTER(chkid, actionIndex, categoryIndex, out);
    if (!out) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    const host::Category* cat = host::categoryOf(mStepId, chkid, actionIndex, categoryIndex);
    if (!cat) return host::failWith(KOS_BVIEW_NO_CHECKLIST);
    *out = rangeTypeOf(*cat);
    return 0;
}

int EBoardView::getSeverityColors(int chkid, int actionIndex, QList<QColor>* out) {
    HOST_ENTER(chkid, actionIndex, out);
    if (!out) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    out->clear();
    if (!host::actionOf(mStepId, chkid, actionIndex)) return host::failWith(KOS_BVIEW_NO_CHECKLIST);
    // The position in the list is the severity, from 0 to 3, so the order of this loop matters to
    // the caller.
    for (int s = 0; s <= 3; ++s) out->append(host::severityColor(s));
    return 0;
}

// A category's block of values with room for size of them; an outgrown block stays alive for the
// histograms that hold its values.
EBoardView::HistValues& EBoardView::histValuesOf(const std::array<int, 3>& category, size_t size) {
    // The first request for a category creates an empty block here, with size 0, which the test
    // below then enlarges.
    HistValues& block = mHistValues[category];
    if (block.size < size) {
        // The old block is set aside and not freed, since earlier histograms may still point into
        // it. Its values are not copied over; the new block starts zeroed and the caller fills the
        // slots it uses.
        if (block.values) mOutgrownHistValues.push_back(std::move(block.values));
        block.values = std::make_unique<HistMeasValue[]>(size);
        block.size = size;
    }
    return block;
}

int EBoardView::getMeasurementHistogramInfo(const QList<meas_index_struc*>& measurements, QList<HistMeasValue*>& values,
                                            gen_units_enum* units, QString& text, QList<int>& counts, int* direction,
                                            QList<QColor>& colors) {
    HOST_ENTER(listArgs(measurements), units, direction);
    if (!units || !direction) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    // Every index checked before any output changes; then one pass, a category looked up once for
    // a run of its measurements.
    if (!allResolve(mStepId, measurements)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    values.clear();
    counts = {0, 0, 0, 0};
    colors.clear();
    for (int s = 0; s <= 3; ++s) colors.append(host::severityColor(s));
    *units = mUnits;
    *direction = 1;
    text.clear();
    values.reserve(measurements.size());
    const host::Category* first = nullptr;
    const host::Category* category = nullptr;
    HistValues* block = nullptr;
    // The result can be ignored, as allResolve has just accepted the same list and nothing in
    // between changes the results.
    walkMeasurements(mStepId, measurements, [&](const meas_index_struc& i, const MeasRef& ref) {
        if (ref.category != category) {
            category = ref.category;
            // The title and direction come from the category of the first measurement, even if the
            // list goes on to others.
            if (!first) first = category;
            // Sized for the whole category and not just for the listed results, so any valid
            // position has its slot and later lists of this category can reuse the block.
            block = &histValuesOf({i.chkid, i.action_ind, i.category_ind}, category->measurements.size());
        }
        // The slot follows the position in the category, so a measurement listed twice gives the
        // same pointer twice and is counted twice.
        HistMeasValue& slot = block->values[static_cast<size_t>(i.meas_layer_ind)];
        slot.value = ref.measurement->value * host::kUnitsPerMm;
        slot.severity = ref.measurement->severity;
        // The list points into blocks owned by the view, so the caller must not delete the values.
        // A later histogram that includes the same measurement writes to the same slot while the
        // block is still large enough.
        values.append(&slot);
        // A severity outside 0 to 3 still has its value in the list but is left out of the counts,
        // which have four entries.
        if (slot.severity >= 0 && slot.severity <= 3) ++counts[slot.severity];
    });
    if (first) {
        text = first->title;
        if (rangeTypeOf(*first) == ERF_RANGE_TYPE_RED_ABOVE) *direction = -1;
    }
    return 0;
}

int EBoardView::getMeasSeverityAndLayerId(const meas_index_struc* index, int* severity, int* layerId) {
    HOST_ENTER(indexArgs(index), severity, layerId);
    if (!severity || !layerId) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    MeasRef ref;
    if (!host::resolveMeas(mStepId, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    *severity = ref.measurement->severity;
    *layerId = host::measLayerId(*ref.step, *ref.measurement);
    return 0;
}

int EBoardView::isValidCADNet(int a, int b, uchar* valid) {
    HOST_ENTER(a, b, valid);
    if (!valid) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    const host::Step* step = world().step(mStepId);
    // Without a current step there are no nets, so every number is reported as invalid while the
    // call itself succeeds.
    const int nets = step ? static_cast<int>(step->nets.size()) : 0;
    *valid = (a >= 0 && a < nets && b >= 0) ? 1 : 0;
    return 0;
}

int EBoardView::getMeasTags(const meas_index_struc* index, uchar* viewed, uchar* toBeFixed, uchar* ignored) {
    HOST_ENTER(indexArgs(index), viewed, toBeFixed, ignored);
    // All three outputs are required here, whereas getMeasFilterInfo accepts null for its flags.
    if (!viewed || !toBeFixed || !ignored) return host::failWith(KOS_BVIEW_BAD_ARGUMENT);
    MeasRef ref;
    if (!host::resolveMeas(mStepId, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    const unsigned tags = ref.measurement->tags;
    *viewed = (tags & host::TagViewed) ? 1 : 0;
    *toBeFixed = (tags & host::TagToBeFixed) ? 1 : 0;
    *ignored = (tags & host::TagIgnored) ? 1 : 0;
    return 0;
}

// Every index is checked before any tag changes, so a bad list changes nothing.
int EBoardView::setTag(const QList<meas_index_struc*>& measurements, unsigned tag, bool on) {
    std::vector<MeasRef> refs;
    if (!resolveAll(mStepId, measurements, &refs)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    TagUndo undo;
    bool changed = false;
    for (size_t k = 0; k < refs.size(); ++k) {
        unsigned& tags = refs[k].measurement->tags;
        // Must be saved before the assignment below. The index is copied by value, so the undo
        // entry does not depend on the caller's list staying alive.
        undo.before.emplace_back(*measurements[static_cast<int>(k)], tags);
        const unsigned before = tags;
        // Touches just the given bit: with tag 4, tags 5 become 1 when switched off, and tags 1
        // become 5 when switched on.
        tags = on ? (tags | tag) : (tags & ~tag);
        changed = changed || tags != before;
    }
    // changed can be true only if the list had an entry, so front() exists. All entries were
    // resolved in the same step, so marking one step is enough.
    if (changed) refs.front().step->tagsChanged = true;
    // An empty list adds no undo entry, so it does not cost the user an undo call without effect.
    if (!undo.before.empty()) mUndo.push_back(std::move(undo));
    repaintIfActive();
    return 0;
}

int EBoardView::setViewedTag(const QList<meas_index_struc*>& measurements, bool on) {
    HOST_ENTER(listArgs(measurements), on);
    return setTag(measurements, host::TagViewed, on);
}
int EBoardView::setToBeFixedTag(const QList<meas_index_struc*>& measurements, bool on) {
    HOST_ENTER(listArgs(measurements), on);
    return setTag(measurements, host::TagToBeFixed, on);
}
int EBoardView::setIgnoredTag(const QList<meas_index_struc*>& measurements, bool on) {
    HOST_ENTER(listArgs(measurements), on);
    return setTag(measurements, host::TagIgnored, on);
}
int EBoardView::setViewedTag(const meas_index_struc* index, bool on) {
    HOST_ENTER(indexArgs(index), on);
    // Wraps the index in a list of one so that the single and list forms share the same checks and
    // undo. The cast only fits the list's element type, as setTag does not write to the index. A
    // null index is refused there as naming no measurement.
    return setTag({const_cast<meas_index_struc*>(index)}, host::TagViewed, on);
}
int EBoardView::setToBeFixedTag(const meas_index_struc* index, bool on) {
    HOST_ENTER(indexArgs(index), on);
    return setTag({const_cast<meas_index_struc*>(index)}, host::TagToBeFixed, on);
}
int EBoardView::setIgnoredTag(const meas_index_struc* index, bool on) {
    HOST_ENTER(indexArgs(index), on);
    return setTag({const_cast<meas_index_struc*>(index)}, host::TagIgnored, on);
}

int EBoardView::setReportedTag(const meas_index_struc* index, bool on, bool* changed) {
    HOST_ENTER(indexArgs(index), on);
    if (changed) *changed = false;
    MeasRef ref;
    if (!host::resolveMeas(mStepId, index, &ref)) return host::failWith(KOS_BVIEW_NO_MEASUREMENT);
    const bool was = (ref.measurement->tags & host::TagReported) != 0;
    // Returning here leaves changed at false and keeps a request without effect from adding an
    // undo entry.
    if (was == on) return 0;
    const int status = setTag({const_cast<meas_index_struc*>(index)}, host::TagReported, on);
    // Reported only once setTag has succeeded, so changed never announces a tag that was not set.
    if (status == 0 && changed) *changed = true;
    return status;
}

// Puts back the tags saved by the latest setTag call, then asks the user object to reload each
// checklist concerned. With nothing to undo it succeeds without repainting.
int EBoardView::undo() {
    HOST_ENTER();
    if (mUndo.empty()) return 0;
    // Taken off the stack before anything is restored, so an entry is used once, even when some of
    // its results can no longer be found.
    TagUndo last = std::move(mUndo.back());
    mUndo.pop_back();
    QList<int> checklists;
    for (const auto& [index, tags] : last.before) {
        MeasRef ref;
        if (!host::resolveMeas(mStepId, &index, &ref)) continue;  // results were replaced meanwhile
        ref.measurement->tags = tags;
        ref.step->tagsChanged = true;
        // Collects each checklist once, so many restored tags in one checklist lead to a single
        // reload.
        if (!checklists.contains(index.chkid)) checklists.append(index.chkid);
    }
    repaintIfActive();
    // Runs after all tags are back, so a reload never reads a half-restored state.
    for (int chkid : checklists) {
        const host::Checklist* chk = host::checklistOf(mStepId, chkid);
        if (chk && mUser) mUser->reloadActionResults(chkid, chk->name, static_cast<int>(chk->actions.size()));
    }
    return 0;
}
