// Host design-data library: entities, jobs, steps and the report-entity callbacks.
#pragma once

#include "host_api.h"

#include <stddef.h>

class RepModel;

enum TavEntType {
    TAV_ENT_TYPE_NONE = -1,
    TAV_ENT_TYPE_JOB = 0,
    TAV_ENT_TYPE_STP = 1,
    TAV_ENT_TYPE_LYR = 3,
    TAV_ENT_TYPE_CHK = 8,
    TAV_ENT_TYPE_ILC_RLM = 32,
    TAV_ENT_TYPE_JVP = 33,
};

// One entry of the host's entity table.
struct TavEntity {
    int type;     // TavEntType
    int parent;   // parent entity id, -1 for none
    void* data;   // type-specific record
};
static_assert(offsetof(TavEntity, type) == 0, "type is the first field");
static_assert(offsetof(TavEntity, parent) == 4, "host record layout");
static_assert(offsetof(TavEntity, data) == 8, "host record layout");

// The data record of a report entity: its first field is the report model.
struct TavJvpData {
    RepModel* report;
    int stpid;
};
static_assert(offsetof(TavJvpData, report) == 0, "the report model is the first field");

HOST_EXTERN_C {

// The entity table; valid ids are 1 <= id < num_tav_table.
HOST_API extern TavEntity* tav_table;
HOST_API extern int num_tav_table;

}

#define TAV_ENT_VALID(id) ((id) >= (1) && (id) < num_tav_table && (tav_table[id].type) != TAV_ENT_TYPE_NONE)
#define TAV_ENT_IS(id, t) (TAV_ENT_VALID(id) && (tav_table[id].type) == t)

typedef int (*tav_jvp_free_cb)(int jvpid);
typedef int (*tav_jvp_val_cb)(int jvpid);
typedef int (*tav_jvp_create_cb)(int stpid, const char* name, RepModel** report);

HOST_EXTERN_C {

HOST_API int tav__data_set_jvp_free_cb(tav_jvp_free_cb cb);
HOST_API int tav__data_set_jvp_val_cb(tav_jvp_val_cb cb);
HOST_API int tav__data_set_jvp_create_cb(tav_jvp_create_cb cb);

// The id of the checklist library job.
HOST_API int tav__data_lib_get_id(int* libid);
// Looks up an entity of a type by name under a parent; *exists tells, *id is -1 when absent.
HOST_API int tav__data_exists(int type, const char* name, int parent, int flags, bool* exists, int* id);

}

// --- Severity shown by the editor ---
HOST_EXTERN_C {

// The least severe level that the host displays (configuration value "min_displayed_severity",
// 1 when unset).
HOST_API int tav__act_get_min_displayed_severity(int* severity);

}
