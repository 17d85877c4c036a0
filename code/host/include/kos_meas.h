// Host editor library: the records that name one measurement and describe its features.
#pragma once

#include "kos_bview_records.h"
#include "meas_index.h"
