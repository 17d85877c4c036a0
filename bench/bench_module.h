// The module initialised over the stand-in host, as a host does before it opens a window.
#pragma once

#include "entry/jov_exports.h"
#include "testing.h"

namespace bench {

// Fills the supplier table, which the module keeps using after init; true when init succeeded.
inline bool initModule(Dfm2Proxy* table) {
    const auto callbacks = host::testing::hostCallbacks();
    *table = host::testing::supplierTable();
    return jov__proxy_init(callbacks.saveJob, callbacks.viewLog, callbacks.isRxlConnected, callbacks.openMatrix,
                           table) == 0;
}

}  // namespace bench
