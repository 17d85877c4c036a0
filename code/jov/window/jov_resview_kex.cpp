// The host's constraint screen as the result pages reach it: whether it may be used, whether a
// result's checklist has constraints there, and showing one.
#include "window/jov_resview.h"

#include "base/jov_check.h"
#include "base/jov_status.h"
#include "dfm2_proxy.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "hostbridge/jov_supplier_table.h"
#include "tav_rep.h"

#include <QMessageBox>

namespace {

// The checklist's name in the window's lists; empty for an unknown id.
QString checklistName(const QList<ChecklistInfo*>& a, const QList<ChecklistInfo*>& b, int chkid) {
    for (const QList<ChecklistInfo*>* list : {&a, &b})
        for (const ChecklistInfo* record : *list)
            if (record && record->id == chkid) return record->name;
    return QString();
}

}  // namespace

void Resview::checkKexAvailability(int chkid, bool* usable, bool* permitted) {
    if (usable) *usable = !mDfm4Pads;
    if (!permitted) return;
    if (mDfm4Pads) {
        *permitted = false;
        return;
    }
    // A query that fails means "not permitted".
    bool answer = chkid == -1;
    if (chkid != -1 && tav__act_check_permission(chkid, 2, &answer) != 0) answer = false;
    const Dfm2Proxy& table = resviewDfm2Proxy();
    bool ok = false;
    if (!table.is_ok || table.is_ok(&ok) != 0 || !ok) answer = false;
    *permitted = answer;
}

bool Resview::measurementConnectsToKex(meas_index_struc* measIndex) {
    JOV_CHECK_L_PTR(measIndex, jov::kNotCreated);
    bool temporary = false;
    if (tav__act_is_temporary_dfm2_chk(measIndex->chkid, &temporary) != 0) return false;
    return temporary;
}

bool Resview::isSupplierChecklist(int chkid, QString& supplierName) {
    const Dfm2Proxy& table = resviewDfm2Proxy();
    char supplier[256] = {};
    const QByteArray name = checklistName(mStepChecklists, mSupplierChecklists, chkid).toLocal8Bit();
    JOV_CHECK_THROW(table.supplier_name_from_chklist != nullptr, jov::kMissingArgument);
    JOV_HOST_THROW(table.supplier_name_from_chklist(name.constData(), supplier, static_cast<int>(sizeof supplier)));
    supplier[sizeof supplier - 1] = '\0';
    supplierName = QString::fromLocal8Bit(supplier);
    char** names = nullptr;
    int count = 0;
    if (!table.get_supplier_names || table.get_supplier_names(&names, &count) != 0) {
        gen__log_status_check(__FILE__, __LINE__);
        return true;
    }
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (QString::fromLocal8Bit(names[i] ? names[i] : "") == supplierName) found = true;
    gen__str_list_text_free(names, count);
    return found;
}

void Resview::openKexWindow(bool* opened, int* windowId) {
    if (opened) *opened = false;
    const Dfm2Proxy& table = resviewDfm2Proxy();
    bool busy = false;
    if (table.is_kex_window_open_by_another_step && table.is_kex_window_open_by_another_step(getStepId(), &busy) == 0 &&
        busy) {
        QMessageBox::information(this, jov::resviewText(1126, "Go to KEX"),
                                 jov::resviewText(1126, "The constraint screen is in use by another step."));
        return;
    }
    JOV_CHECK_THROW(table.open_kex_window != nullptr, jov::kMissingArgument);
    JOV_HOST_THROW(table.open_kex_window(this, getStepId()));
    if (opened) *opened = true;
    if (windowId) *windowId = getStepId();
}

int Resview::showConstraint(int windowId, int chkid, int actionInd, int layerId, const QByteArray& constraint) {
    const Dfm2Proxy& table = resviewDfm2Proxy();
    JOV_CHECK_THROW(table.show_constraint != nullptr, jov::kMissingArgument);
    const QByteArray checklist = checklistName(mStepChecklists, mSupplierChecklists, chkid).toLocal8Bit();
    const QByteArray action = QByteArray::number(actionInd) + ':' + QByteArray::number(layerId);
    return table.show_constraint(this, windowId, checklist.constData(), action.constData(), constraint.constData());
}
