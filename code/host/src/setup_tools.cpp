// The host's set-up tools shown inside viewer windows: the design-preparation rule set editor,
// the product summary set-up and the drill tool manager. Small real widgets over the step; the host
// keeps and deletes them (later, never at once: a window may be inside their calls).
#include "setup_tools.h"
#include "EBoardView.h"
#include "gen.h"
#include "host_call.h"
#include "kos.h"
#include "vosk.h"
#include "world/BridgeWorld.h"
#include "world/WindowWorld.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace host;

namespace {

// Builds the widgets that viewer windows show and answers the commands and library calls that
// open, find and close them. The widgets sit in maps of the shared window world, keyed by viewer
// number, step id or object name. These maps hold QPointers, so a widget deleted elsewhere reads
// as null and the next open makes a new one. Tools are reused while they live and closed through
// forget, whereas showAnswer replaces its widget each time. performSetupToolCommand takes the line
// commands; the kos__ and vosk__ functions serve the rule set editor and the drill tool manager.
WindowWorld& tools() { return world().windows; }

// Null means either that no viewer has this number or that the viewer's step is not in the world.
const Step* stepOfEditor(int kosNum) {
    EBoardView* viewer = EBoardView::forKosNum(kosNum);
    return viewer ? world().step(viewer->getStepID()) : nullptr;
}

const Step* stepByNames(const QString& jobName, const QString& stepName) {
    const Job* job = world().jobByName(jobName);
    if (!job) return nullptr;
    for (const auto& s : job->steps)
        if (s->name == stepName) return s.get();
    return nullptr;
}

// Makes a tree with checklists at the top and their actions below. It copies the texts, so later
// changes to the step do not show until the editor is closed and opened again. The widget has no
// parent; the caller's map keeps track of it.
QWidget* makeRuleSetEditor(const Step& step) {
    auto* tree = new QTreeWidget;
    tree->setObjectName(QStringLiteral("ruleSetEditor"));
    tree->setHeaderLabels({QStringLiteral("Rule"), QStringLiteral("Title")});
    for (const Checklist& checklist : step.checklists) {
        auto* top = new QTreeWidgetItem(tree, {checklist.name, checklist.title});
        for (const Action& action : checklist.actions) new QTreeWidgetItem(top, {action.name, action.title});
    }
    tree->expandAll();
    return tree;
}

QWidget* makeProductSummary(const Step& step) {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("productSummarySetup"));
    auto* layout = new QFormLayout(form);
    // The job may be missing, in which case its row stays with an empty text.
    const Job* job = world().job(step.jobId);
    layout->addRow(QStringLiteral("Job:"), new QLabel(job ? job->name : QString()));
    layout->addRow(QStringLiteral("Step:"), new QLabel(step.name));
    layout->addRow(QStringLiteral("Layers:"), new QLabel(QString::number(step.layers.size())));
    layout->addRow(QStringLiteral("Nets:"), new QLabel(QString::number(step.nets.size())));
    layout->addRow(QStringLiteral("Components:"), new QLabel(QString::number(step.components.size())));
    return form;
}

void forget(std::map<int, QPointer<QWidget>>& widgets, int key) {
    auto it = widgets.find(key);
    if (it == widgets.end()) return;
    // deleteLater keeps the widget alive until control is back in the event loop, so a close asked
    // for inside one of its own calls does not destroy it under the caller. The map entry goes at
    // once, so an open right afterwards makes a new widget.
    if (it->second) it->second->deleteLater();
    widgets.erase(it);
}

}  // namespace

VoskViewer::VoskViewer(int stpid, QWidget* parent) : QWidget(parent), mStepId(stpid) {
    setObjectName(QStringLiteral("drillToolManager"));
    auto* layout = new QVBoxLayout(this);
    mTable = new QTableWidget(0, 2, this);
    mTable->setHorizontalHeaderLabels({QStringLiteral("Drill layer"), QStringLiteral("Finished size (mm)")});
    mTable->horizontalHeader()->setStretchLastSection(true);
    // For an unknown step the table simply stays empty.
    if (const Step* step = world().step(stpid))
        for (const Layer& layer : step->layers) {
            if (layer.type != QLatin1String("drill")) continue;
            const int row = mTable->rowCount();
            mTable->insertRow(row);
            auto* name = new QTableWidgetItem(layer.name);
            // The layer name is fixed; only the size column can be edited.
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            mTable->setItem(row, 0, name);
            mTable->setItem(row, 1, new QTableWidgetItem(QStringLiteral("0.300")));
        }
    layout->addWidget(mTable);
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    layout->addWidget(saveButton);
    // Connected after the rows are filled, because setItem also emits cellChanged and would mark a
    // fresh widget as changed.
    connect(mTable, &QTableWidget::cellChanged, this, [this] { setChanged(true); });
    connect(saveButton, &QPushButton::clicked, this, &VoskViewer::save);
}

// Clearing the mark is what lets vosk__proxy_can_close answer true again.
void VoskViewer::save() { setChanged(false); }

// The signal goes out on every call, also when the state stays the same: three edits in a row emit
// it three times.
void VoskViewer::setChanged(bool changed) {
    mChanged = changed;
    emit dataChanged(changed);
}

namespace {

// The host's configuration parameters; secrets (hashes of passwords) are not shown.
QWidget* makeConfigParams() {
    auto* table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Value")});
    table->horizontalHeader()->setStretchLastSection(true);
    for (const auto& entry : world().config) {
        const QString key = QString::fromStdString(entry.first);
        // Matches the word anywhere in the key and in any case, so a key like "adminPasswordHash"
        // gets no row and is not in the count either.
        if (key.contains(QLatin1String("password"), Qt::CaseInsensitive)) continue;
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(key));
        table->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(entry.second)));
    }
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

// Zones are the layers named so; the stand-in makes no map areas of its own but says what it found.
QString zoneConversionText(const Step* step) {
    if (!step) return QStringLiteral("No step is open in the editor: no zones converted.");
    QStringList zones;
    // The name must begin with "zone" in any case: "Zone_1" and "ZONES" count, "myzone" does not.
    for (const Layer& layer : step->layers)
        if (layer.name.startsWith(QLatin1String("zone"), Qt::CaseInsensitive)) zones << layer.name;
    if (zones.isEmpty()) return QStringLiteral("Step %1 has no zone layers: no map areas were made.").arg(step->name);
    return QStringLiteral("Zones of step %1 converted to map areas: %2.").arg(step->name, zones.join(", "));
}

}  // namespace

// The return value says whether the name is known here, not whether the command worked; a failure
// is reported through status. pairs is not const because reading a missing key with [] inserts an
// empty text.
bool host::performSetupToolCommand(const QString& name, std::map<QString, QString>& pairs, int kosNum, int* status) {
    *status = 0;
    if (name == QLatin1String("show_config_param_popup")) {
        if (pairs["show"] != QLatin1String("yes")) return true;
        QWidget* table = makeConfigParams();
        showAnswer("hostConfiguration", QStringLiteral("Configuration"), table,
                   QStringLiteral("%1 parameters shown").arg(static_cast<QTableWidget*>(table)->rowCount()));
        return true;
    }
    if (name == QLatin1String("zone2arealyr")) {
        // A command without an editor acts on the editor of the menu's script environment.
        const Step* step = stepOfEditor(kosNum >= 0 ? kosNum : tools().scriptEnv);
        // Falls back to the step editor in use only when there is exactly one; with two or more
        // the choice would be arbitrary. Finding no step is not a failure here, since the answer
        // text says so.
        if (!step && world().bridge.stepEditors.size() == 1)
            step = world().step(world().bridge.stepEditors.begin()->first);
        const QString text = zoneConversionText(step);
        auto* label = new QLabel(text);
        label->setMargin(12);
        showAnswer("hostZoneConversion", QStringLiteral("Convert Zones to Map Areas"), label, text);
        return true;
    }
    if (name == QLatin1String("metadata_setup_dialog_do")) {
        // Cleared first, so that a failure or a close does not leave the address from an earlier
        // command as the answer.
        world().bridge.lineResponse.clear();
        const Step* step = stepOfEditor(kosNum);
        if (!step) {
            *status = failWith(kHostNotFound);
            return true;
        }
        if (pairs["op"] == QLatin1String("close")) {
            forget(tools().productSummaries, kosNum);
            return true;
        }
        // [] makes a null slot for a new viewer, so the one test below covers both a first open
        // and a widget that has since been deleted.
        QPointer<QWidget>& widget = tools().productSummaries[kosNum];
        if (!widget) widget = makeProductSummary(*step);
        // The host answers with the widget's address as a decimal number.
        world().bridge.lineResponse = std::to_string(reinterpret_cast<quintptr>(widget.data()));
        return true;
    }
    if (name == QLatin1String("vosk_open") || name == QLatin1String("vosk_close")) {
        // These commands name the step by job and step, not by editor. The manager is keyed by
        // step id, so one step has one manager however many viewers show it.
        const Step* step = stepByNames(pairs["job"], pairs["step"]);
        if (!step) {
            *status = failWith(kHostNotFound);
            return true;
        }
        if (name == QLatin1String("vosk_close")) {
            forget(tools().drillToolManagers, step->id);
            return true;
        }
        QPointer<QWidget>& widget = tools().drillToolManagers[step->id];
        if (!widget) widget = new VoskViewer(step->id);
        return true;
    }
    return false;
}

// Takes over the widget: it is deleted when its window closes, which empties the slot, or when the
// next answer of the same name arrives. With windows off it is kept hidden and still logged.
QWidget* host::showAnswer(const char* objectName, const QString& title, QWidget* widget, const QString& summary) {
    QPointer<QWidget>& slot = tools().answers[objectName];
    delete slot.data();  // nothing of the host calls into its answers
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setWindowTitle(title);
    widget->setAttribute(Qt::WA_DeleteOnClose);
    slot = widget;
    gen__log_write("NONE", "%s: %s\n", title.toLocal8Bit().constData(), summary.toLocal8Bit().constData());
    if (!world().windowsOff) {
        widget->show();
        widget->raise();
    }
    return widget;
}

int kos__rset_open_editor(int kos_num, int a, int b, QWidget** widget) {
    HOST_ENTER(kos_num, a, b, widget);
    if (!widget) return failWith(kHostBadArgument);
    *widget = nullptr;
    const Step* step = stepOfEditor(kos_num);
    if (!step) return failWith(kHostNotFound);
    // A second open for the same viewer returns the same editor while it lives. The a and b
    // arguments are only recorded.
    QPointer<QWidget>& editor = tools().ruleSetEditors[kos_num];
    if (!editor) editor = makeRuleSetEditor(*step);
    *widget = editor;
    return 0;
}

int kos__rset_close_page(int kos_num, int a, int b) {
    HOST_ENTER(kos_num, a, b);
    // Closing a page that was never opened also succeeds.
    forget(tools().ruleSetEditors, kos_num);
    return 0;
}

int kos__rset_can_close(int kos_num) {
    HOST_RECORD(kos_num);
    return 1;
}

int vosk__proxy_get_vosk(int stpid, QWidget** widget) {
    HOST_ENTER(stpid, widget);
    if (!widget) return failWith(kHostBadArgument);
    // Uses find and not [], so that asking for a manager does not add an empty entry. One that was
    // opened but has since been deleted also ends as kHostNotFound.
    auto it = tools().drillToolManagers.find(stpid);
    *widget = it != tools().drillToolManagers.end() ? it->second.data() : nullptr;
    return *widget ? 0 : failWith(kHostNotFound);
}

int vosk__proxy_set_parent_viewer(QWidget* widget, QWidget* viewer) {
    HOST_ENTER(widget, viewer);
    // The cast gives null for a null pointer and for a widget of another class, and both are
    // refused.
    auto* vosk = qobject_cast<VoskViewer*>(widget);
    if (!vosk) return failWith(kHostBadArgument);
    vosk->setParentViewer(viewer);
    return 0;
}

int vosk__proxy_can_close(int stpid, bool* can) {
    HOST_ENTER(stpid, can);
    if (!can) return failWith(kHostBadArgument);
    auto it = tools().drillToolManagers.find(stpid);
    // With no manager for the step there is nothing to lose, so the answer is that it can close.
    const auto* vosk = it != tools().drillToolManagers.end() ? qobject_cast<VoskViewer*>(it->second.data()) : nullptr;
    *can = !vosk || !vosk->isChanged();
    return 0;
}
