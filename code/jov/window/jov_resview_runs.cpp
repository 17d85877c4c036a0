// The result window's checklist filter: which checklists' results the pages show.
#include "window/jov_resview.h"

#include "VCheckBoxList.h"
#include "hostbridge/jov_dm.h"

#include <QSet>

namespace {

constexpr const char kNetlistChecklist[] = "kardo_netlist";
constexpr const char kAssemblyMergeChecklist[] = "kardo_assembly_merge";

}  // namespace

void Resview::rebuildChecklistFilter() {
    if (!mChecklistFilter) return;
    // The user's unchecked entries stay unchecked, by their text.
    QSet<QString> unchecked;
    for (int i = 0; i < mChecklistFilter->count(); ++i) {
        bool checked = false;
        QVariant info;
        if (mChecklistFilter->itemInfo(i, checked, info) && !checked) unchecked.insert(mChecklistFilter->itemText(i));
    }
    mChecklistFilter->clearItems();
    const auto addEntry = [&](const QString& text, int id) {
        mChecklistFilter->addCheckItem(text, !unchecked.contains(text), id);
    };

    const ChecklistInfo* assemblyMerge = nullptr;
    int entries = 0;
    for (const ChecklistInfo* record : qAsConst(mStepChecklists)) {
        if (!record || record->name == QLatin1String(kNetlistChecklist)) continue;  // always shown
        if (record->name == QLatin1String(kAssemblyMergeChecklist)) {
            assemblyMerge = record;
            continue;
        }
        addEntry(record->name, record->id);
        ++entries;
    }
    if (entries > 0 && !mSupplierChecklists.isEmpty()) mChecklistFilter->addSeparatorItem();
    for (const ChecklistInfo* record : qAsConst(mSupplierChecklists)) {
        if (!record) continue;
        addEntry(record->title, record->id);
        ++entries;
    }
    // The assembly-merge results are never shown with the others: their entry stands last.
    if (assemblyMerge) {
        if (entries > 0) mChecklistFilter->addSeparatorItem();
        addEntry(assemblyMerge->title, assemblyMerge->id);
    }
    mChecklistFilter->updateDisplayText();
}
