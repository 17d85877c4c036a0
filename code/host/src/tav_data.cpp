// Design-data library: entities, look-ups and the report-entity callbacks.
#include "tav.h"

#include "host_call.h"

#include <QString>

using host::world;

int tav__data_set_jvp_free_cb(tav_jvp_free_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    world().callbacks.jvpFree = cb;
    return 0;
}

int tav__data_set_jvp_val_cb(tav_jvp_val_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    world().callbacks.jvpValidate = cb;
    return 0;
}

int tav__data_set_jvp_create_cb(tav_jvp_create_cb cb) {
    HOST_ENTER(reinterpret_cast<void*>(cb));
    world().callbacks.jvpCreate = cb;
    return 0;
}

int tav__data_lib_get_id(int* libid) {
    HOST_ENTER(libid);
    if (!libid) return host::failWith(1);
    *libid = world().libraryJobId;
    return 0;
}

int tav__data_exists(int type, const char* name, int parent, int flags, bool* exists, int* id) {
    HOST_ENTER(type, name, parent, flags);
    if (!exists || !id || !name) return host::failWith(1);
    *exists = false;
    *id = -1;
    const QString wanted = QString::fromLocal8Bit(name);
    const auto& entities = world().entities;
    for (size_t i = 1; i < entities.size(); ++i) {
        const TavEntity& e = entities[i];
        if (e.type != type || e.parent != parent || !e.data) continue;
        QString entityName;
        switch (type) {
            case TAV_ENT_TYPE_JOB:
                entityName = static_cast<host::Job*>(e.data)->name;
                break;
            case TAV_ENT_TYPE_STP:
                entityName = static_cast<host::Step*>(e.data)->name;
                break;
            case TAV_ENT_TYPE_CHK:
                entityName = static_cast<host::Checklist*>(e.data)->name;
                break;
            case TAV_ENT_TYPE_ILC_RLM:
                entityName = QStringLiteral("ilc_rlm");
                break;
            case TAV_ENT_TYPE_LYR:
                entityName = static_cast<host::Layer*>(e.data)->name;
                break;
            default:
                continue;
        }
        if (entityName == wanted) {
            *exists = true;
            *id = static_cast<int>(i);
            return 0;
        }
    }
    return 0;
}
