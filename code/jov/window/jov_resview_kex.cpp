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

int Resview::showConstraint(int windowId, int chkid, int actionInd, int layerId, const QByteArray& constraint) {
    const QByteArray checklist = checklistName(mStepChecklists, mSupplierChecklists, chkid).toLocal8Bit();
    const QByteArray action = QByteArray::number(actionInd) + ':' + QByteArray::number(layerId);
    return jov_proxy_show_constraint(this, windowId, checklist.constData(), action.constData(), constraint.constData());
}
