#include "hostbridge/jov_supplier_table.h"

#include "base/jov_check.h"
#include "base/jov_status.h"

#include <cstring>

namespace {
Dfm2Proxy sResviewDfm2Proxy;
}

int resviewSetDfm2Proxy(const Dfm2Proxy* dfm2_proxy) {
    // Order matters: the first missing entry is the one reported.
    if (!L_VALID(dfm2_proxy)) {  // absent: 1000 or less, as every pointer the host passes
        jov::logFailedCheck("dfm2_proxy != 0", __FILE__, __LINE__);
        return jov::kMissingArgument;
    }
    JOV_CHECK(dfm2_proxy->close != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->close_kex_window != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->get_supplier_names != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_kex_window_open_by_another_step != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_ok != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->open_kex_window != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->show_constraint != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->supplier_name_from_chklist != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->open_filtered_kex != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->download_supplier != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_supplier_downloaded != 0, jov::kMissingArgument);
    JOV_CHECK(dfm2_proxy->is_supplier_updated != 0, jov::kMissingArgument);
    std::memcpy(&sResviewDfm2Proxy, dfm2_proxy, sizeof sResviewDfm2Proxy);
    return jov::kOk;
}

const Dfm2Proxy& resviewDfm2Proxy() { return sResviewDfm2Proxy; }
