// Design-data library: the layers of a net and length texts.
#include "gen.h"
#include "host_call.h"
#include "tav_net_layers.h"
#include "tav_units.h"
#include "world/BridgeData.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace host;

int tav__net_get_layers_in_net(int stpid, int kind, int net, NetLayerEntry** entries, int* count) {
    HOST_ENTER(stpid, kind, net);
    Step* step = stepOf(stpid);
    if (!step || !entries || !count || (kind != 0 && kind != 3)) return failWith(kHostBadArgument);
    *entries = nullptr;
    *count = 0;
    if (net < 1 || net > static_cast<int>(step->nets.size())) return failWith(kHostNotFound);
    const Net& n = step->nets[static_cast<size_t>(net - 1)];
    std::vector<NetLayerEntry> found;
    for (const QString& name : n.layers) {
        for (const Layer& l : step->layers) {
            if (l.name != name) continue;
            bool shapes = false;
            for (const NetFeature& f : n.features) shapes = shapes || f.layer == name;
            found.push_back({l.id, 0, shapes ? 1 : 0, 0});
        }
    }
    auto* out = static_cast<NetLayerEntry*>(gen__mem_calloc(found.size(), sizeof(NetLayerEntry)));
    if (!out) return failWith(kHostNoRoom);
    if (!found.empty()) std::memcpy(out, found.data(), found.size() * sizeof(NetLayerEntry));
    *entries = out;
    *count = static_cast<int>(found.size());
    return 0;
}

int tav__data_gen_pixels2str_cond(double value, int units, int decimals, int flags, bool trim, char* text, int size) {
    HOST_ENTER(value, units, decimals, flags, trim, size);
    if (!text || size < 1 || decimals < 0 || decimals > 9 || !std::isfinite(value)) return failWith(kHostBadArgument);
    const bool micron = units == 1 || units == 11;
    const double shown = value / (micron ? 400.0 : 10160.0);
    std::snprintf(text, static_cast<size_t>(size), "%.*f", decimals, shown);
    if (trim && std::strchr(text, '.')) {
        size_t end = std::strlen(text);
        while (end > 0 && text[end - 1] == '0') text[--end] = '\0';
        if (end > 0 && text[end - 1] == '.') text[end - 1] = '\0';
    }
    return 0;
}
