// The supplier exports, and the look-ups the host makes around the module.
#include "entry/jov_exports.h"

#include "entry/jov_proxy.h"
#include "hostbridge/jov_supplier_table.h"
#include "window/jov_resview.h"
#include "window/jov_supplier_update.h"

#include "base/jov_boundary.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "kos.h"
#include "model/jov_aaman.h"
#include "tav.h"

#include <QImage>

#include <cstring>

namespace {

// The size of the path buffer in findAreaFile, also passed to the host call as its limit.
constexpr int kPathSize = 512;
// The assessment-area file has been loaded by the group look-up.
bool sGroupStoreLoaded = false;

// The customization file at the first level that has it (user, design centre, system, built-in);
// the built-in level's path is the defaults path in any case.
bool findAreaFile(QString* found, QString* defaults) {
    char path[kPathSize] = {0};
    bool exists = false;
    *found = QString();
    // The first hit wins: if level 16 has no file and level 8 has one, the path of level 8 is
    // taken and levels 2 and 1 are not asked. Resetting exists on each turn keeps an earlier
    // answer from counting for a later level.
    for (const int level : {16, 8, 2, 1}) {
        exists = false;
        if (gen__kardo_get_dir(level, "aaJov.xmlz", path, kPathSize, &exists) == 0 && exists) {
            *found = QString::fromLocal8Bit(path);
            break;
        }
    }
    exists = false;
    // Asks for level 1 in its own right because the loop may have stopped before it. The buffer
    // may still hold the loop's path, so a failed call empties it rather than passing that path
    // off as the defaults. Whether the file exists is not examined here.
    if (gen__kardo_get_dir(1, "aaJov.xmlz", path, kPathSize, &exists) != 0) path[0] = '\0';
    *defaults = QString::fromLocal8Bit(path);
    // The result depends on found alone; defaults may be filled even when this returns false.
    return !found->isEmpty();
}

}  // namespace

// Like the exports below that hold a single call, this adds just the refusal without a successful
// init; the arguments go to the jov_proxy_ function as they came.
int jov__proxy_get_image_for_category(const char* action, const char* category, char* image, char* text) {
    return jov::initialisedExport(__func__,
                                  [&] { return jov_proxy_get_image_for_category(action, category, image, text); });
}

int jov__proxy_is_supplier_downloaded(const char* supplier, bool* downloaded) {
    return jov::initialisedExport(__func__, [&] { return jov_proxy_is_supplier_downloaded(supplier, downloaded); });
}

int jov__proxy_is_supplier_updated(const char* supplier, bool* updated, char* text_a, char* text_b) {
    return jov::initialisedExport(__func__,
                                  [&] { return jov_proxy_is_supplier_updated(supplier, updated, text_a, text_b); });
}

int jov__proxy_download_suppliers_role(const char* role, int gui) {
    return jov::initialisedExport(__func__, [&] { return jov_proxy_download_suppliers_role(role, gui); });
}

int jov__proxy_lumora_set_credentials(const char* user, const char* token) {
    return jov::initialisedExport(__func__, [&] { return jov_proxy_lumora_set_credentials(user, token); });
}

int jov__proxy_download_supplier_guiless(const char* supplier, const char* version, const char* user, const char* token,
                                         const char* folder, uchar force, bool* downloaded) {
    return jov::initialisedExport(__func__, [&] {
        return jov_proxy_download_supplier_guiless(supplier, version, user, token, folder, force, downloaded);
    });
}

int jov__proxy_run_supplier_from_lumora(QWidget* parent, bool* flag, int stpid, const char* supplier, const char* stage,
                                        int run_mode, char** name, char** title, int* chkid) {
    return jov::initialisedExport(__func__, [&] {
        return jov_proxy_run_supplier_from_lumora(parent, flag, stpid, supplier, stage, run_mode, name, title, chkid);
    });
}

int jov__proxy_download_supplier(QWidget* parent, bool* flag, uchar with_login, void* reserved) {
    return jov::initialisedExport(__func__,
                                  [&] { return jov_proxy_download_supplier(parent, flag, with_login, reserved); });
}

int jov__proxy_download_supplier_no_login(QWidget* parent, const char* supplier, const char* version, uchar force,
                                          bool* downloaded) {
    return jov::initialisedExport(
        __func__, [&] { return jov_proxy_download_supplier_no_login(parent, supplier, version, force, downloaded); });
}

int jov__proxy_jov_run_supplier(int jov_num, const char* supplier, char* checklist_name) {
    return jov::initialisedExport(__func__, [&] {
        // -1 stands for no window: the call succeeds and checklist_name is left unwritten.
        if (jov_num == -1) return jov::kOk;
        JovInstance* jov = jov_proxy_get_instance(jov_num);
        JOV_CHECK_PTR(jov, jov::kInvalidState);
        JOV_CHECK_PTR(checklist_name, jov::kInvalidState);
        JOV_HOST(kos__cres_reset_adaptive_zoom_session());
        Resview* rv = jov->rv;
        JOV_CHECK_L_PTR(rv, jov::kInvalidState);
        QString name;
        rv->runSupplier(QString::fromLocal8Bit(supplier ? supplier : ""), name);
        // The supplier name came in as local 8-bit text, but the checklist name goes back as
        // UTF-8.
        const QByteArray text = name.toUtf8();
        // QByteArray keeps a terminating zero behind its data, so size() + 1 bytes carry it along:
        // "abc" copies four bytes.
        std::memcpy(checklist_name, text.constData(), static_cast<size_t>(text.size()) + 1);
        return jov::kOk;
    });
}

int jov__proxy_run_dfm2_chklist(int stpid, int chkid, int action_count, const char* display_name) {
    return jov::initialisedExport(__func__, [&] {
        char* supplier = nullptr;
        char* classification = nullptr;
        JOV_HOST(tav__act_get_kex_data(chkid, &supplier, &classification));
        // The 64 spare bytes take in the "::" and the terminating zero. With names of 5 and 7
        // characters the size is 76, and the text needs 15.
        const size_t size =
            std::strlen(supplier ? supplier : "") + std::strlen(classification ? classification : "") + 64;
        char* chklistDisplayName = static_cast<char*>(gen__mem_calloc(size, 1));
        if (chklistDisplayName)
            std::snprintf(chklistDisplayName, size, "%s::%s", supplier ? supplier : "",
                          classification ? classification : "");
        // Both host strings are released before the check below, so a failed allocation returns
        // without leaking them.
        gen__mem_free(supplier);
        gen__mem_free(classification);
        JOV_CHECK((chklistDisplayName) != 0, jov::kNotCreated);
        const QString title = QString::fromLocal8Bit(chklistDisplayName);
        // title holds its own converted copy, so the buffer can go before the calls that may
        // return early.
        gen__mem_free(chklistDisplayName);
        int jov_num = -1;
        JOV_HOST(jov__proxy_stpid2jov_num(stpid, &jov_num));
        // The step has no window to run the checklist in, which counts as success.
        if (jov_num == -1) return jov::kOk;
        JovInstance* jov = jov_proxy_get_instance(jov_num);
        JOV_CHECK_PTR(jov, jov::kInvalidState);
        Resview* rv = jov->rv;
        JOV_CHECK_PTR(rv, jov::kInvalidState);
        rv->runSupplierChecklist(QString::fromLocal8Bit(display_name ? display_name : ""), title, chkid, action_count,
                                 true);
        return jov::kOk;
    });
}

int jov__proxy_check_for_update(QWidget* parent, const char* supplier_name, bool* run) {
    return jov::initialisedExport(__func__, [&] { return jov_proxy_check_for_update(parent, supplier_name, run); });
}

int jov__proxy_get_group_by_action_and_category(const char* action, const char* category, char* group,
                                                int* category_weight, int* action_weight) {
    return jov::initialisedExport(__func__, [&] {
        AssessmentAreaStore* store = AssessmentAreaStore::instance(true);
        // group is required, while the two weights are optional and skipped when null.
        if (!store || !group) return jov::kInvalidState;
        // The file is loaded on first use. The flag is set after a successful load, so a call that
        // could not find or load the file leaves the next one to try again.
        if (!sGroupStoreLoaded) {
            QString found;
            QString defaults;
            if (!findAreaFile(&found, &defaults)) return jov::kInvalidState;
            if (!store->load(found, defaults, true)) return jov::kInvalidState;
            sGroupStoreLoaded = true;
        }
        const QString actionText = QString::fromLocal8Bit(action ? action : "");
        const QString categoryText = QString::fromLocal8Bit(category ? category : "");
        // The type found here decides all three answers: it is turned into the group's text and it
        // selects the weights of the category and the action.
        const int type = store->areaTypeOf(actionText, categoryText);
        const QByteArray text = assessmentAreaTypeText(type, true).toLocal8Bit();
        std::memcpy(group, text.constData(), static_cast<size_t>(text.size()) + 1);
        if (category_weight) *category_weight = store->categoryWeight(type, actionText, categoryText);
        if (action_weight) *action_weight = store->actionWeight(type, actionText);
        return jov::kOk;
    });
}

// The two answers are handed over differently: the name is written into the caller's buffer, while
// *date receives the very pointer the host returned, with its const cast away.
int jov__proxy_get_user_name_and_date(char* user_name, char** date) {
    return jov::initialisedExport(__func__, [&] {
        JOV_CHECK_PTR(user_name, jov::kInvalidState);
        JOV_CHECK_PTR(date, jov::kInvalidState);
        // The export is given no size: the host's user names fit its 64-byte name buffers.
        constexpr int kUserNameSize = 64;
        JOV_HOST(gen__unix_get_username(user_name, kUserNameSize));
        *date = const_cast<char*>(gen__unix_get_system_date());
        return jov::kOk;
    });
}

int jov__proxy_save_category_image(const char* source, const char* target) {
    return jov::initialisedExport(__func__, [&] {
        QImage image;
        // Null paths and an unreadable image fail here, before anything is written.
        if (!source || !target || !image.load(QString::fromLocal8Bit(source))) return jov::kInvalidState;
        // With no format given, Qt chooses one from the suffix of target, so saving a.bmp as b.png
        // converts the image; -1 asks for the default quality.
        if (!image.save(QString::fromLocal8Bit(target), nullptr, -1)) return jov::kInvalidState;
        return jov::kOk;
    });
}
