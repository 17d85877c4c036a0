// The result window's copy of the host supplier table.
#pragma once

#include "dfm2_proxy.h"

// Checks the table's twelve required entries and, when all are present, copies it for the windows.
int resviewSetDfm2Proxy(const Dfm2Proxy* dfm2_proxy);

// The windows' copy (all null until a complete table arrived).
const Dfm2Proxy& resviewDfm2Proxy();
