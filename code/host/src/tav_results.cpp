// Design-data library: an action's results by sub-result, the step's layer list, units and names,
// as the report without a window reads them.
#include "gen.h"
#include "host_call.h"
#include "kos.h"
#include "tav.h"
#include "world/BoardViewWorld.h"
#include "world/BridgeData.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace host;

namespace {

struct SubResult {
    QByteArray layer;
    std::vector<TavMeasRecord> meas;
    TavSubResult record{};
};

// The sub-results of the action asked for last, made once per action.
struct ActionResults {
    const Action* action = nullptr;
    int chkid = -1;
    int actionIndex = -1;
    size_t measCount = 0;
    std::vector<TavCategoryRecord> categories;
    std::vector<QByteArray> ranges;
    std::vector<SubResult> subResults;
};

ActionResults& held() {
    static ActionResults results;
    return results;
}

void copyText(char* out, size_t size, const QByteArray& text) {
    const size_t n = std::min(size - 1, static_cast<size_t>(text.size()));
    std::memcpy(out, text.constData(), n);
    out[n] = '\0';
}

QByteArray rangeOf(const Category& c) {
    if (c.measurements.empty()) return QByteArray();
    const auto [lo, hi] = std::minmax_element(c.measurements.begin(), c.measurements.end(),
                                              [](const auto& a, const auto& b) { return a.value < b.value; });
    return QByteArray::number(lo->value, 'f', 3) + " - " + QByteArray::number(hi->value, 'f', 3) + " mm";
}

// The action's results, or null for an unknown checklist or action.
ActionResults* resultsOf(int chkid, int actionIndex) {
    Step* step = stepOfChecklist(chkid);
    Action* action = step ? actionOf(step->id, chkid, actionIndex) : nullptr;
    if (!action) return nullptr;
    size_t count = 0;
    for (const Category& c : action->categories) count += c.measurements.size();
    ActionResults& r = held();
    if (r.action == action && r.chkid == chkid && r.actionIndex == actionIndex && r.measCount == count) return &r;
    r = ActionResults{action, chkid, actionIndex, count, {}, {}, {}};
    for (size_t ci = 0; ci < action->categories.size(); ++ci) {
        const Category& c = action->categories[ci];
        TavCategoryRecord record{};
        copyText(record.name, sizeof record.name, c.name.toUtf8());
        copyText(record.title, sizeof record.title, (c.title.isEmpty() ? c.name : c.title).toUtf8());
        record.severity_param = static_cast<int>(ci);
        r.categories.push_back(record);
        r.ranges.push_back(rangeOf(c));
        std::vector<int> layerOrder;
        std::map<int, size_t> byLayer;
        for (size_t mi = 0; mi < c.measurements.size(); ++mi) {
            const Measurement& m = c.measurements[mi];
            auto it = byLayer.find(m.layer);
            if (it == byLayer.end()) {
                it = byLayer.emplace(m.layer, r.subResults.size()).first;
                SubResult sub;
                sub.layer = measLayerName(*step, m).toUtf8();
                r.subResults.push_back(std::move(sub));
            }
            const unsigned state = (m.tags & TagIgnored) ? 2u : 0u;
            r.subResults[it->second].meas.push_back(
                {static_cast<int>(ci), m.layer, state << 1, m.severity, static_cast<int>(mi)});
        }
    }
    for (SubResult& sub : r.subResults) {
        copyText(sub.record.layer_name, sizeof sub.record.layer_name, sub.layer);
        sub.record.num_meas = static_cast<int>(sub.meas.size());
        sub.record.meas = sub.meas.data();
        sub.record.value = 0;
    }
    return &r;
}

}  // namespace

int tav__act_get_categories(int chkid, int action, const TavCategoryRecord** table, int* count) {
    HOST_ENTER(chkid, action);
    ActionResults* r = resultsOf(chkid, action);
    if (!r || !table || !count) return failWith(r ? kHostBadArgument : kHostNotFound);
    *table = r->categories.data();
    *count = static_cast<int>(r->categories.size());
    return 0;
}

int tav__act_get_sres_count(int chkid, int action, int* count) {
    HOST_ENTER(chkid, action);
    ActionResults* r = resultsOf(chkid, action);
    if (!r || !count) return failWith(r ? kHostBadArgument : kHostNotFound);
    *count = static_cast<int>(r->subResults.size());
    return 0;
}

int tav__act_get_sres_info(int chkid, int action, int a, int sres, TavSubResult** out, int b) {
    HOST_ENTER(chkid, action, a, sres, b);
    ActionResults* r = resultsOf(chkid, action);
    if (!r || !out || sres < 0 || sres >= static_cast<int>(r->subResults.size()))
        return failWith(r ? kHostBadArgument : kHostNotFound);
    *out = &r->subResults[static_cast<size_t>(sres)].record;
    return 0;
}

int tav__act_get_meas_info(int chkid, int action, int category, int a, int sres, int meas, double value, int b,
                           TavMeasInfo* info) {
    HOST_ENTER(chkid, action, category, a, sres, meas, value, b);
    ActionResults* r = resultsOf(chkid, action);
    if (!r || !info || sres < 0 || sres >= static_cast<int>(r->subResults.size()))
        return failWith(r ? kHostBadArgument : kHostNotFound);
    const SubResult& sub = r->subResults[static_cast<size_t>(sres)];
    if (meas < 0 || meas >= static_cast<int>(sub.meas.size())) return failWith(kHostBadArgument);
    const TavMeasRecord& m = sub.meas[static_cast<size_t>(meas)];
    const Measurement& wm =
        r->action->categories[static_cast<size_t>(m.category)].measurements[static_cast<size_t>(m.position)];
    std::memset(info, 0, sizeof *info);
    copyText(info->layer_name, sizeof info->layer_name, sub.layer);
    copyText(info->text, sizeof info->text, QByteArray::number(wm.value, 'f', 3) + " mm");
    info->severity = wm.severity;
    copyText(info->range, sizeof info->range, r->ranges[static_cast<size_t>(m.category)]);
    return 0;
}

int tav__act_res_get_disp(int chkid, const TavSubResult* sres, int display, int d, int a, int* layer) {
    HOST_ENTER(chkid, display, d, a);
    Step* step = stepOfChecklist(chkid);
    if (!step || !sres || !layer || d < 0 || d > 3) return failWith(kHostBadArgument);
    // The measurement's own layer in slot 0; the other slots stay empty.
    *layer = d == 0 && display >= 0 && display < static_cast<int>(step->layers.size())
                 ? step->layers[static_cast<size_t>(display)].id
                 : -1;
    return 0;
}

int tav__act_severity_of_meas(const TavMeasRecord* meas, const TavCategoryRecord* category, int param,
                              const TavActRecord* action, int* severity, int a) {
    HOST_ENTER(param, a);
    if (!meas || !category || !action || !severity) return failWith(kHostBadArgument);
    *severity = meas->severity;
    return 0;
}

int tav__lst_get_lstid(int stpid, int* lstid) {
    HOST_ENTER(stpid);
    if (!lstid) return failWith(kHostBadArgument);
    *lstid = world().step(stpid) ? stpid : -1;
    return 0;
}

int tav__lst_find_lyr_row(int lstid, const char* layer, int* row) {
    HOST_ENTER(lstid, layer);
    Step* step = world().step(lstid);
    if (!step || !layer || !row) return failWith(kHostBadArgument);
    const QString name = QString::fromLocal8Bit(layer);
    for (size_t i = 0; i < step->layers.size(); ++i)
        if (step->layers[i].name == name) *row = static_cast<int>(i) + 1;
    return 0;
}

int tav__data_gen_pixels2str(double value, int a, int b, int c, char* text) {
    HOST_ENTER(value, a, b, c);
    if (!text) return failWith(kHostBadArgument);
    copyText(text, 64, QByteArray::number(value / kUnitsPerMm, 'f', 3));
    return 0;
}

int tav__data_get_ent_units(int stpid, int* units) {
    HOST_ENTER(stpid);
    if (!units || !world().step(stpid)) return failWith(kHostBadArgument);
    *units = 1;
    return 0;
}

int tav__vwr_get_job_and_step_names(int stpid, char* job, char* step) {
    HOST_ENTER(stpid);
    Step* s = world().step(stpid);
    if (!s || !job || !step) return failWith(kHostBadArgument);
    const Job* j = world().job(s->jobId);
    copyText(job, 256, j ? j->name.toLocal8Bit() : QByteArray());
    copyText(step, 256, s->name.toLocal8Bit());
    return 0;
}

int tav__lst_get_outer_lyr(int stpid, int side, int mask, int* lyrid) {
    HOST_ENTER(stpid, side, mask);
    Step* step = world().step(stpid);
    if (!step || !lyrid || (side != 0 && side != 1)) return failWith(kHostBadArgument);
    *lyrid = -1;
    const QString wanted = side == 0 ? QStringLiteral("top") : QStringLiteral("bottom");
    const auto matches = [&](const Layer& l) {
        return l.context == "board" && l.side == wanted && (mask != 4096 || l.type == "signal");
    };
    // Top: the first such layer; bottom: the last.
    if (side == 0) {
        for (const Layer& l : step->layers)
            if (matches(l)) return *lyrid = l.id, 0;
    } else {
        for (auto it = step->layers.rbegin(); it != step->layers.rend(); ++it)
            if (matches(*it)) return *lyrid = it->id, 0;
    }
    return 0;
}

int tav__f_lyr_limits(int lyrid, area* box) {
    HOST_ENTER(lyrid);
    if (!box) return failWith(kHostBadArgument);
    for (const auto& job : world().jobs)
        for (const auto& step : job->steps)
            for (const Layer& l : step->layers) {
                if (l.id != lyrid) continue;
                QRectF bounds = step->profile.boundingRect();
                for (const QPolygonF& f : l.features) bounds |= f.boundingRect();
                *box = {qRound(bounds.left() * kUnitsPerMm), qRound(bounds.top() * kUnitsPerMm),
                        qRound(bounds.right() * kUnitsPerMm), qRound(bounds.bottom() * kUnitsPerMm)};
                return 0;
            }
    return failWith(kHostNotFound);
}

int kos__gdisp_get_highlight_layer(int kos_num) {
    HOST_RECORD(kos_num);
    return -1;
}
