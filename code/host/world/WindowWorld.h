// Host state behind the editor pages, viewer windows, workflow list and display switches that the
// result windows use.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef int (*kos_selected_component_cb)(int kos_num);

namespace host {

struct PageMessage {
    int page;
    std::string text;
};

struct WindowWorld {
    // Host result viewers open per step (step id -> viewer number).
    std::map<int, int> viewers;
    int nextViewer = 1;
    // The workflow host's main windows, in the order they were added.
    std::vector<QPointer<QWidget>> mainWindows;

    // Editor pages: the next editor number and page number handed out, whether a page is shown.
    int nextKos = 101;
    int nextPage = 11;
    std::map<int, bool> pageShown;
    int scriptEnv = -1;  // editor of the menu's script environment
    // The file that a file dialog answers without windows (empty: none chosen).
    std::string fileDialogChoice;
    std::string drawAreaRefusal;  // non-empty: draw-area access refused with this text
    std::vector<PageMessage> pageMessages;  // gui__page_ok_msg_box
    kos_selected_component_cb selectedComponentCb = nullptr;

    // Editor display state per editor number.
    std::set<int> opaqueEditors;
    std::map<int, int> mouseStates;
    std::map<int, int> ovDisplayModes;
    std::map<int, int> ovDrawAreaFilters;
    std::map<int, int> hiddenModes;
    std::map<int, int> zoomHomes;  // editor -> number of zoom-home calls
    std::map<int, std::pair<bool, bool>> undoRedo;  // editor -> (undo, redo) available

    // Checklist properties beyond the job folder: rout mode, type, editor-temporary marks.
    std::map<int, int> routModes;
    std::map<int, int> checklistTypes;
    std::set<int> temporaryForEditor;
    std::set<int> temporarySupplier;  // besides checklists with supplier data
    std::set<int> temporaryMarks;  // checklists marked as made temporary (tav__data_temporary_get)
    std::set<int> revisionCompareSteps;  // steps that carry iteration-compare data
    std::set<int> invalidReferenceData;  // iteration-compare reference entities not valid
    std::set<int> changedEntities;  // tav__data_change_update
    std::vector<std::pair<int, std::string>> compareDataReads;  // tav__net_read_compare_data

    // The editor whose constraint screen (KEX) is open, -1 for none.
    int kexWindowEditor = -1;
    // The host's set-up tools shown in viewer windows: the rule set editor per editor number, the
    // product summary per editor number and the drill tool manager per step.
    std::map<int, QPointer<QWidget>> ruleSetEditors;
    std::map<int, QPointer<QWidget>> productSummaries;
    std::map<int, QPointer<QWidget>> drillToolManagers;
    // The host's answers to the windows' requests (its log, the layer matrix, its configuration,
    // zone conversion, classification-set downloads), one top-level widget per object name.
    std::map<std::string, QPointer<QWidget>> answers;

    bool runningFromEe = true;  // gen__product_get_running_from_ee
    // Stable storage of texts handed out.
    std::string installPath;
    std::string categoriesDescPath;  // gen__nls_categories_desc_path
    std::string systemPath;
    std::vector<std::string> checklistNames;
    std::vector<char*> checklistNamePtrs;
};

}  // namespace host
