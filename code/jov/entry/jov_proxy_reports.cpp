// The report-entity callbacks and the report exports.
#include "entry/jov_proxy.h"

#include "RepTree.h"
#include "base/jov_boundary.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "entry/jov_nireport.h"
#include "entry/jov_proxy_open.h"
#include "gen.h"
#include "tav.h"
#include "window/jov_resview.h"

// The type check comes first because jvpid indexes tav_table directly, so a wrong id returns
// before the table is read. A null model with kOk is a normal answer: callers test the pointer as
// well as the status.
int jov_proxy_get_jvp_model(int jvpid, RepModel** jovReport) {
    JOV_CHECK(TAV_ENT_IS(jvpid, TAV_ENT_TYPE_JVP), jov::kInvalidState);
    JOV_CHECK_PTR(jovReport, jov::kInvalidState);
    // An entity without its data record has no model, as the free callback treats it.
    const auto* data = static_cast<const TavJvpData*>(tav_table[jvpid].data);
    *jovReport = L_VALID(data) ? data->report : nullptr;
    return jov::kOk;
}

int jov_proxy_get_jvp_report(int jvpid, RepModel** report) {
    JOV_HOST(jov_proxy_get_jvp_model(jvpid, report));
    return jov::kOk;
}

// *report is written on success alone. A step without a window also answers kOk and leaves it
// untouched, so a caller has to set it to null beforehand to tell the two apart.
int jov__proxy_jvp_create(int stpid, const char* /*name*/, RepModel** report) {
    return jov::initialisedExport(__func__, [&] {
        JOV_CHECK(stpid != -1, jov::kInvalidState);
        Resview* rv = nullptr;
        if (const int status = jov::windowOfStep(stpid, &rv)) return status;
        if (!rv) return jov::kOk;
        // Checked before the model is made: a model nobody receives would never be freed.
        JOV_CHECK_PTR(report, jov::kInvalidState);
        RepModel* jovReport = rv->createReport();
        JOV_CHECK_PTR(jovReport, jov::kInvalidState);
        *report = jovReport;
        return jov::kOk;
    });
}

int jov__proxy_jvp_read(int jvpid, const char* path, int stpid) {
    return jov::initialisedExport(__func__, [&] {
        Resview* rv = nullptr;
        if (const int status = jov::windowOfStep(stpid, &rv)) return status;
        if (!rv) return jov::kOk;
        rv->readReport(jvpid, QString::fromLocal8Bit(path ? path : ""));
        return jov::kOk;
    });
}

// An entity that has no model writes no file and still answers kOk.
int jov__proxy_jvp_write(int jvpid, const char* path) {
    return jov::initialisedExport(__func__, [&] {
        RepModel* model = nullptr;
        JOV_HOST(jov_proxy_get_jvp_model(jvpid, &model));
        if (!L_VALID(model)) return jov::kOk;
        // A null path stops at the && before saveReport runs, so it ends in the same kInvalidState
        // as a save that failed.
        const bool saved = path && model->saveReport(QString::fromLocal8Bit(path));
        JOV_CHECK(saved, jov::kInvalidState);
        return jov::kOk;
    });
}

// Runs under exportBoundary and not initialisedExport, so the host's callback is not refused while
// jov_proxy_initialised is false.
int jov_proxy_jvp_validate(int jvpid) {
    return jov::exportBoundary([&] {
        RepModel* model = nullptr;
        JOV_HOST(jov_proxy_get_jvp_model(jvpid, &model));
        Resview* rv = nullptr;
        // The entity's parent serves as the step id. jov_proxy_get_jvp_model has already checked
        // the type of jvpid, which this second table access relies on.
        if (const int status = jov::windowOfStep(tav_table[jvpid].parent, &rv)) return status;
        if (!rv) return jov::kOk;
        const bool valid = rv->ownsReport(jvpid, model);
        JOV_CHECK(valid == true, jov::kInvalidState);
        return jov::kOk;
    });
}

// The order is forget, delete, set to null. A window that still held the pointer would use a
// deleted model, and a second call for the same entity finds data->report null and skips the
// delete.
int jov_proxy_jvp_free(int jvpid) {
    return jov::exportBoundary([&] {
        JOV_CHECK(TAV_ENT_IS(jvpid, TAV_ENT_TYPE_JVP), jov::kInvalidState);
        auto* data = static_cast<TavJvpData*>(tav_table[jvpid].data);
        if (L_VALID(data) && L_VALID(data->report)) {
            RepModel* model = data->report;
            // The window that holds the model forgets it before it goes.
            for (JovInstance& slot : jov_instances)
                if (slot.stpid != -1 && slot.rv) slot.rv->forgetReport(model);
            delete model;
            data->report = nullptr;
        }
        // Reached even when there was no model to free, so the host is told of the change in both
        // cases.
        JOV_HOST(tav__data_change_update(jvpid));
        return jov::kOk;
    });
}

int jov__proxy_generate_jov_report(int jov_num, const char* params_ini, const char* output_path) {
    return jov::initialisedExport(__func__, [&] {
        JovInstance* jov = jov_proxy_get_instance(jov_num);
        JOV_CHECK_REPORT(L_VALID(jov), jov::kInvalidState);
        Resview* rv = jov->rv;
        JOV_CHECK_QUIET(L_VALID(rv), jov::kInvalidState);
        rv->generateReport(QString::fromLocal8Bit(params_ini ? params_ini : ""),
                           QString::fromLocal8Bit(output_path ? output_path : ""));
        return jov::kOk;
    });
}

int jov__proxy_generate_noniteractive_report(int stpid, int, const char* output_path, const char* design_name,
                                             const char* user, uint per_category, uint per_layer, uint total) {
    // The unnamed parameter is ignored. The status of the generator is returned as it came, with a
    // failure logged on the way.
    return jov::initialisedExport(__func__, [&] {
        const int status = jov_nireport_generate(stpid, output_path, design_name, user, per_category, per_layer, total);
        if (status != jov::kOk) gen__log_status_check(__FILE__, __LINE__);
        return status;
    });
}
