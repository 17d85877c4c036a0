/*
 * Lists the nets of a netlist result, or one net given by name, and draws chosen nets on the board
 * through the host. showResult fills the list from a record and showNet fills it with one CAD net;
 * both end in highlightNet, which also hands the net's layers to the stack-up, sets the count
 * labels and remembers the name. A row carries its net kind and its number plus one as item data,
 * and clicks, layer toggles and redraws read the net back from there. Row 0 and one further row
 * can be highlighted at a time, held in mHighlightedMain and mHighlightedOther, so code that
 * refills the list must set both to -1. The side boxes and the shapes button change what is asked
 * of the host and then call refresh to draw again.
 */
#include "panes/jov_netlist.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "gen.h"
#include "gui.h"
#include "gui_color.h"
#include "hostbridge/jov_commands.h"
#include "hostbridge/jov_dm.h"
#include "panes/jov_idetailservices.h"
#include "panes/jov_panetext.h"

#include <QFontMetrics>
#include <QListWidgetItem>
#include <QToolButton>

#include <cstring>

namespace {

constexpr int kZoomError = 820001;
constexpr int kLayerNameBytes = 64;

// Net results of the netlist analysis: a short lists the current net first, then the CAD nets.
enum ResultKind { ShortResult = 0, BrokenResult = 1 };
// The values are stored in the rows and passed unchanged to tav__net_get_layers_in_net. The
// display call counts kinds differently, so highlightNet turns 0 into 1 and 3 into 2 for it.
enum ListKind { CadNet = 0, CurrentNet = 3 };

// Suspends the host's graphics flushing and resumes it (and flushes) however the scope ends.
class FlushSuspended {
public:
    FlushSuspended() {
        gui__x_enable_flush_planes(false);
        gui__x_enable_flushing(false);
    }
    // Runs also when a host call throws inside the scope, so an exception does not leave the host
    // with flushing off. Flushing is enabled again before the two flush calls, which then show
    // what was drawn meanwhile.
    ~FlushSuspended() {
        gui__x_enable_flush_planes(true);
        gui__x_enable_flushing(true);
        gui__x_flush_planes();
        gui__x_flush();
    }
    // The destructor of a copy would resume flushing while the scope of the first object still
    // runs.
    FlushSuspended(const FlushSuspended&) = delete;
    FlushSuspended& operator=(const FlushSuspended&) = delete;
};

// A layer name as local 8-bit text in a host buffer of 64 bytes and the terminator; a longer name
// is logged and cut at a character boundary.
void copyLayerName(const QString& name, char (&out)[kLayerNameBytes + 1], const char* check) {
    // The whole buffer is zeroed first and at most 64 bytes are copied, so the last byte stays
    // zero and ends the text even when the name fills the rest.
    std::memset(out, 0, sizeof out);
    QByteArray bytes = name.toLocal8Bit();
    if (bytes.size() > kLayerNameBytes) {
        jov::logFailedCheck(check, __FILE__, __LINE__);
        // The text is shortened and encoded again after each step, because the number of bytes per
        // character depends on the local encoding. Forty characters of two bytes make 80 bytes and
        // are cut to 32 characters, which make 64.
        QString cut = name;
        while (!cut.isEmpty() && cut.toLocal8Bit().size() > kLayerNameBytes) cut.chop(1);
        // chop removes one UTF-16 unit, so it can take the second half of a surrogate pair; the
        // first half left behind is no character and goes too.
        if (!cut.isEmpty() && cut.at(cut.size() - 1).isHighSurrogate()) cut.chop(1);
        bytes = cut.toLocal8Bit();
    }
    std::memcpy(out, bytes.constData(), static_cast<size_t>(qMin(bytes.size(), kLayerNameBytes)));
}

// The whole word must be a decimal number: "12" is read, "12x" gives false and leaves 0 in the
// result. Callers give up on false instead of selecting feature 0.
bool readFeature(const QString& word, int* feature) {
    bool ok = false;
    *feature = word.toInt(&ok, 10);
    return ok;
}

}  // namespace

Netlist::Netlist(QWidget* parent) : QFrame(parent) {
    // setupUi also connects the slots named after a widget and its signal, so renaming such a
    // widget or slot breaks the connection without an error from the compiler.
    ui.setupUi(this);
    ui.layersInNetLayerStackupWidget->setFrameStyle(6);
    nameShapesPointsButton();
}

// The icon-only button is named by what it shows now, the first line of its tool tip.
void Netlist::nameShapesPointsButton() {
    // The name is derived from the tool tip, so this has to run again after the tool tip changes.
    QToolButton* button = ui.netShapesPointsToolButton;
    button->setAccessibleName(button->toolTip().section(QLatin1Char('\n'), 0, 0));
}

Netlist::~Netlist() = default;

// Both pointers are kept but not owned. Until they are set, stepId gives -1, zoomMode gives 0 and
// a lookup by name finds no net.
void Netlist::setResview(IDetailServices* window, JovDataManager* dataManager) {
    mResview = window;
    mDataManager = dataManager;
}

void Netlist::setLayers(QList<layerInfo*>& layers) { ui.layersInNetLayerStackupWidget->fillNetLayers(layers); }

int Netlist::stepId() const { return mResview ? mResview->getStepId() : -1; }

int Netlist::zoomMode() const { return mResview ? mResview->netlistZoomMode() : 0; }

// One bit per side box, read afresh at each draw. With the top and inner boxes checked the mask is
// 1 + 8 = 9.
int Netlist::featureMask() const {
    int mask = 0;
    if (ui.topCheckBox->isChecked()) mask |= 1;
    if (ui.bottomCheckBox->isChecked()) mask |= 2;
    if (ui.throughHoleCheckBox->isChecked()) mask |= 4;
    if (ui.innerCheckBox->isChecked()) mask |= 8;
    if (ui.toolCheckBox->isChecked()) mask |= 16;
    return mask;
}

// Resets the rows and the two row indexes but does not call the host, so drawings on the board are
// left as they are. The next click on a row then counts as a first click and draws its net.
void Netlist::clearNetHighlight() {
    const QBrush base = ui.netsListWidget->palette().base();
    for (int row = 0; row < ui.netsListWidget->count(); ++row) ui.netsListWidget->item(row)->setBackground(base);
    mHighlightedMain = -1;
    mHighlightedOther = -1;
}

void Netlist::setLayer(const LayerViewState* states, int count) {
    ui.layersInNetLayerStackupWidget->refreshLayerStates(states, count);
}

QString Netlist::detailsText() const { return ui.netlistPlainTextEdit->toPlainText(); }

// Leaves out rows of the current netlist, so for a short the leading row is not among the names.
void Netlist::netNames(QStringList& out) const {
    out.clear();
    for (int row = 0; row < ui.netsListWidget->count(); ++row) {
        const QListWidgetItem* item = ui.netsListWidget->item(row);
        int kind = -1, number = -1;
        if (itemNet(item, &kind, &number) && kind == CadNet) out << item->text();
    }
}

// A null item or a row without both numbers gives false. The outputs are meaningful after true
// alone: a failed conversion has already written 0 into them.
bool Netlist::itemNet(const QListWidgetItem* item, int* kind, int* number) {
    if (!item) return false;
    bool kindOk = false, numberOk = false;
    *kind = item->data(NetKindRole).toInt(&kindOk);
    *number = item->data(NetNumberRole).toInt(&numberOk);
    return kindOk && numberOk;
}

// The result stays -1 without a data manager. Callers add 1 before they store or compare it, so a
// net that is not found becomes 0.
int Netlist::cadNetNumber(const QString& name) const {
    int number = -1;
    if (mDataManager) JOV_HOST_THROW(mDataManager->getNetNumByName(name, &number));
    return number;
}

// Goes from id to EDA name and from the name to the number in the CAD netlist, since the row
// stores the number and not the id. Negative ids, failed name reads and empty names are skipped,
// so the list can be shorter than count; a null id array adds nothing.
void Netlist::addCadNets(const int* ids, int count) {
    for (int i = 0; ids && i < count; ++i) {
        if (ids[i] < 0 || !mDataManager) continue;
        QString name;
        if (mDataManager->getEdaNetName(ids[i], name) != 0) name.clear();
        if (name.isEmpty()) continue;
        auto* item = new QListWidgetItem(name);
        item->setData(NetKindRole, int(CadNet));
        item->setData(NetNumberRole, cadNetNumber(name) + 1);
        ui.netsListWidget->addItem(item);
    }
}

// Here the id is itself the net's number, so no lookup by name is needed: id 7 is stored as 8. Ids
// are skipped on the same grounds as in addCadNets.
void Netlist::addCurrentNets(const int* ids, int count) {
    for (int i = 0; ids && i < count; ++i) {
        if (ids[i] < 0 || !mDataManager) continue;
        QString name;
        if (mDataManager->getNetName(ids[i], name) != 0) name.clear();
        if (name.isEmpty()) continue;
        auto* item = new QListWidgetItem(name);
        item->setData(NetKindRole, int(CurrentNet));
        item->setData(NetNumberRole, ids[i] + 1);
        ui.netsListWidget->addItem(item);
    }
}

// Whether the rows hold exactly the nets of the result, in its order.
bool Netlist::listShows(const meas_element_entry& entry) const {
    // For a short the second ids lead as current nets and the first ids follow as CAD nets;
    // otherwise the roles are swapped. This has to match the order in which showResult adds the
    // rows.
    const auto& r = entry.net_result;
    const bool isShort = r.result_kind == ShortResult;
    const int* leadIds = isShort ? r.second_ids : r.first_ids;
    const int leadCount = isShort ? r.second_count : r.first_count;
    const int* restIds = isShort ? r.first_ids : r.second_ids;
    const int restCount = isShort ? r.first_count : r.second_count;
    const int leadKind = isShort ? CurrentNet : CadNet;
    const int restKind = isShort ? CadNet : CurrentNet;
    QListWidget* list = ui.netsListWidget;
    int kind = -1, number = -1;
    if (!itemNet(list->item(0), &kind, &number)) return false;
    if (leadCount < 1 || !leadIds || kind != leadKind || number != leadIds[0] + 1) return false;
    // One leading net is expected. With two leading nets and one other the list holds three rows
    // where this wants two, so the result counts as not shown and is listed anew.
    if (list->count() != restCount + 1) return false;
    for (int j = 0; j < restCount; ++j) {
        if (!itemNet(list->item(j + 1), &kind, &number)) return false;
        if (!restIds || kind != restKind || number != restIds[j] + 1) return false;
    }
    return true;
}

// A record whose first element is not a net result leaves the pane untouched.
void Netlist::showResult(const MeasResultRecord* record) {
    if (!record || record->element_count < 1 || record->elements[0].kind != MEAS_ELEMENT_NET_RESULT) return;
    const meas_element_entry& entry = record->elements[0];
    const auto& r = entry.net_result;
    const QString newText = r.description ? QString::fromUtf8(r.description) : QString();
    QListWidget* list = ui.netsListWidget;
    if (list->count() > 0) {
        int kind = -1, number = -1;
        // A row whose net data cannot be read makes the method stop here and keep the list as it
        // is.
        if (!itemNet(list->item(0), &kind, &number)) return;
        for (int row = 1; row < list->count(); ++row)
            if (!itemNet(list->item(row), &kind, &number)) return;
        // Showing the same result again keeps the rows, the current row and the highlights the
        // user has made; just the features are selected once more.
        if (listShows(entry) && detailsText() == newText) {
            selectResultFeatures(r.description);
            return;
        }
    }

    list->setUpdatesEnabled(false);
    // The host calls below can throw. The destructor turns repainting back on in that case as
    // well, otherwise the list would stay frozen.
    struct UpdatesOn {
        QListWidget* list;
        ~UpdatesOn() { list->setUpdatesEnabled(true); }
    } updatesOn{list};
    list->clear();
    setLayer(nullptr, 0);
    // These indexes belong to the old rows. Were row 0 still noted as highlighted, the toggle
    // further down would take the new first net for a drawn one and remove it instead of drawing
    // it.
    mHighlightedMain = -1;
    mHighlightedOther = -1;
    const int zoom = zoomMode();
    bool hideOthers = true;
    if (r.result_kind == ShortResult) {
        addCurrentNets(r.second_ids, r.second_count);
        addCadNets(r.first_ids, r.first_count);
    } else if (r.result_kind == BrokenResult) {
        addCadNets(r.first_ids, r.first_count);
        addCurrentNets(r.second_ids, r.second_count);
    } else {
        addCadNets(r.first_ids, r.first_count);
        hideOthers = false;
    }
    ui.netlistPlainTextEdit->setPlainText(newText);
    if (list->count() > 0) {
        QListWidgetItem* first = list->item(0);
        list->setCurrentRow(0);
        QFont font = first->font();
        font.setBold(true);
        first->setFont(font);
        toggleItemHighlight(first, hideOthers, zoom);
    }
    ui.layersInNetLayerStackupWidget->showLayersOfNet(nullptr, 0, false);
    // No row means that no net was drawn, so the labels would go on showing the name and counts of
    // the net before.
    if (list->count() == 0) updateCountLabels(QString(), nullptr, 0);
    selectResultFeatures(r.description);
}

void Netlist::showNet(const QString& name) {
    // Holds the host's screen updates until the method is left, so that clearing the old net and
    // drawing the new one appear together.
    const FlushSuspended flushing;
    const int step = stepId();
    JOV_HOST_THROW(jov_proxy_clear_highlight(step));
    JOV_HOST_THROW(jov_proxy_clear_all_net_layers(step));
    ui.layersInNetLayerStackupWidget->showLayersOfNet(nullptr, 0, false);
    // The clearing above comes before this test on purpose of use: an empty name takes the
    // highlight off the board and leaves the list and the text alone. ResultDetails calls it that
    // way when it switches to the histogram.
    const int number = name.isEmpty() ? -1 : cadNetNumber(name);
    if (number < 0) return;
    QListWidget* list = ui.netsListWidget;
    ui.netlistPlainTextEdit->clear();
    list->clear();
    mHighlightedMain = -1;
    mHighlightedOther = -1;
    list->setUpdatesEnabled(false);
    list->clear();
    auto* item = new QListWidgetItem(name);
    item->setData(NetKindRole, int(CadNet));
    item->setData(NetNumberRole, number + 1);
    list->addItem(item);
    list->setCurrentRow(0);  // so that the side boxes redraw it
    list->setUpdatesEnabled(true);
    list->repaint();
    // Draws directly and not through toggleItemHighlight, so both row indexes stay -1 and the row
    // is not coloured. A click on it therefore draws the net rather than removing it.
    highlightNet(CadNet, number + 1, name, false, zoomMode(), nullptr);
}

bool Netlist::highlightNet(int kind, int number, const QString& name, bool hideOtherLayers, int zoomMode,
                           int* colourValueOut) {
    // Stays false when a step inside the guard throws, and callers then leave their rows and
    // indexes unchanged.
    bool drawn = false;
    jov::guardSlot(this, [&] {
        const int step = stepId();
        NetLayerEntry* entries = nullptr;
        int count = 0;
        JOV_HOST_THROW(tav__net_get_layers_in_net(step, kind, number, &entries, &count));
        // The host allocates the entries and they are freed right after this call, so the stack-up
        // must be done with them when it returns.
        ui.layersInNetLayerStackupWidget->showLayersOfNet(entries, count, hideOtherLayers);
        gen__mem_free(entries);
        int zoomCode = 0;
        // Zoom modes 0, 1 and 3 are passed on as they are; another value ends the drawing with an
        // exception.
        switch (zoomMode) {
            case 0:
            case 1:
            case 3:
                zoomCode = zoomMode;
                break;
            default:
                jov::throwFailedCheck("zoomMode != zoomMode", kZoomError, __FILE__, __LINE__);
        }
        const int hostKind = kind == CadNet ? 1 : kind == CurrentNet ? 2 : kind;
        int counts[5] = {0, 0, 0, 0, 0};
        char colour[16] = {};
        JOV_HOST_THROW(jov_proxy_display_net_shapes(step, hostKind, number, 0, mShapesAndPoints, featureMask(), counts,
                                                    zoomCode, colour, sizeof colour));
        // The host answers the colour as hexadecimal text: "ff0000" becomes 16711680. Text that is
        // not hexadecimal gives 0.
        if (colourValueOut) *colourValueOut = QByteArray(colour).toInt(nullptr, 16);
        updateCountLabels(name, counts, 4);
        // Set after the display call has succeeded, so refresh falls back on a net that was really
        // drawn.
        mNetName = name;
        drawn = true;
    });
    return drawn;
}

// Undoes the background, text colour and bold font that toggleItemHighlight sets. The row indexes
// are left to the caller.
void Netlist::unmark(QListWidgetItem* item) {
    item->setBackground(ui.netsListWidget->palette().base());
    item->setForeground(ui.netsListWidget->palette().text());
    QFont font = item->font();
    font.setBold(false);
    item->setFont(font);
}

// A first click draws the net and marks its row; a click on a marked row removes both. A null
// item, or a row without net data, does nothing.
void Netlist::toggleItemHighlight(QListWidgetItem* item, bool hideOtherLayers, int zoomMode) {
    int kind = -1, number = -1;
    if (!itemNet(item, &kind, &number)) return;
    QListWidget* list = ui.netsListWidget;
    const int row = list->row(item);
    if (row < 0) return;
    JOV_HOST_THROW(jov_proxy_clear_all_net_layers(stepId()));
    const bool highlighted = row == mHighlightedMain || row == mHighlightedOther;
    if (!highlighted) {
        int colourValue = 0;
        // A net that could not be drawn keeps its row as it was.
        if (!highlightNet(kind, number, item->text(), hideOtherLayers, zoomMode, &colourValue)) return;
        // Row 0 has an index of its own, so the leading net can stay highlighted beside one other.
        // The loop starts at row 1 for that reason: choosing row 3 after row 2 unmarks row 2 and
        // leaves row 0 marked.
        if (row == 0) {
            mHighlightedMain = 0;
        } else {
            for (int other = 1; other < list->count(); ++other) unmark(list->item(other));
            mHighlightedOther = row;
        }
        const QColor colour(QRgb(getRgb(colourValue, nullptr, nullptr, nullptr)));
        item->setBackground(colour);
        // value is the largest of the red, green and blue parts. A colour of 200, 10, 10 gets
        // black text, one of 100, 100, 100 gets white.
        item->setForeground(colour.value() >= 128 ? Qt::black : Qt::white);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        return;
    }
    JOV_HOST_THROW(jov_proxy_clear_feature_highlight(stepId(), kind));
    unmark(item);
    if (row == mHighlightedMain) mHighlightedMain = -1;
    if (row == mHighlightedOther) mHighlightedOther = -1;
    // When one of two highlighted nets is removed, the other becomes the current row and is drawn
    // again, so that the layers, the labels and the remembered name describe it. With rows 0 and 3
    // marked, a click on row 3 leaves row 0.
    const int remaining = mHighlightedMain != -1 ? mHighlightedMain : mHighlightedOther;
    if (remaining != -1) {
        QListWidgetItem* other = list->item(remaining);
        list->setCurrentRow(remaining);
        int otherKind = -1, otherNumber = -1;
        int colourValue = 0;
        if (itemNet(other, &otherKind, &otherNumber))
            highlightNet(otherKind, otherNumber, other->text(), hideOtherLayers, zoomMode, &colourValue);
        return;
    }
    ui.layersInNetLayerStackupWidget->showLayersOfNet(nullptr, 0, false);
    updateCountLabels(QString(), nullptr, 0);
}

void Netlist::updateCountLabels(const QString& name, const int* counts, int n) {
    QLabel* labels[] = {ui.topCountLabel, ui.bottomCountLabel, ui.thCountLabel, ui.innerCountLabel, ui.toolCountLabel};
    // Null counts or n below 1 reset the labels. Otherwise counts must point to five values, one
    // for each label, in the order of the array above.
    if (!counts || n < 1) {
        ui.netNameLabel->clear();
        ui.netNameLabel->setToolTip(QString());
        for (QLabel* label : labels) label->setText(QStringLiteral("0"));
        return;
    }
    // A name wider than the label is shortened with an ellipsis at its right end; the tool tip
    // keeps the full name.
    const QFontMetrics metrics(ui.netNameLabel->font());
    const int width = ui.netNameLabel->width();
    ui.netNameLabel->setText(metrics.horizontalAdvance(name) > width ? metrics.elidedText(name, Qt::ElideRight, width)
                                                                     : name);
    ui.netNameLabel->setToolTip(name);
    for (int i = 0; i < 5; ++i) labels[i]->setText(QString::number(counts[i]));
}

void Netlist::refresh() {
    // With rows in the list the current row decides, whether or not it is highlighted; with an
    // empty list the last drawn name does. The row marks are not changed, because highlightNet
    // does not touch them.
    jov::guardSlot(this, [&] {
        QListWidget* list = ui.netsListWidget;
        QString name;
        int kind = -1, number = -1;
        if (list->count() > 0) {
            QListWidgetItem* item = list->currentItem();
            if (!item || !itemNet(item, &kind, &number)) return;
            name = item->text();
        } else {
            // The net shown by name: its number in the CAD netlist, which must still hold it.
            name = mNetName;
            if (name.isEmpty()) return;
            kind = CadNet;
            number = cadNetNumber(name) + 1;
            if (number < 1) return;
        }
        if (number < 0 || kind < 0) return;
        highlightNet(kind, number, name, true, zoomMode(), nullptr);
    });
}

void Netlist::on_netsListWidget_itemClicked(QListWidgetItem* selectedNet) {
    jov::guardSlot(this, [&] { toggleItemHighlight(selectedNet, false, zoomMode()); });
}

void Netlist::on_layersInNetLayerStackupWidget_layerToggled(DID lyrid) {
    jov::guardSlot(this, [&] {
        QListWidget* list = ui.netsListWidget;
        // Kind 0 is a CAD net, which fits the empty list, where the net is known by its remembered
        // name.
        int kind = 0, number = -1;
        if (list->count() > 0) {
            const int row = list->currentRow();
            // A layer toggle applies to a highlighted net; when the current row is not highlighted
            // there is nothing on the board to add to.
            if (row < 0 || row >= list->count() || (row != mHighlightedMain && row != mHighlightedOther)) return;
            if (!itemNet(list->item(row), &kind, &number)) return;
        } else {
            number = cadNetNumber(mNetName) + 1;
        }
        if (number < 0 || kind < 0) return;
        if (ui.layersInNetLayerStackupWidget->isLayerChecked(lyrid))
            JOV_HOST_THROW(jov_proxy_add_net_layer(stepId(), lyrid, kind, number));
        else
            JOV_HOST_THROW(jov_proxy_add_profile_net_layer(stepId(), lyrid));
    });
}

void Netlist::on_netShapesPointsToolButton_clicked(bool checked) {
    // The pressed button stands for points only, hence the negation. The field must be set before
    // refresh, which draws with it.
    mShapesAndPoints = !checked;
    ui.netShapesPointsToolButton->setToolTip(
        checked ? jov::catalogueText("@$@#jov_netlist@$@#GENERAL@$@#840@$@#Display net points only.\nPress to display "
                                     "both net shapes and net points.")
                : jov::catalogueText("@$@#jov_netlist@$@#GENERAL@$@#847@$@#Display both net shapes and net "
                                     "points.\nPress to display net points only."));
    nameShapesPointsButton();
    refresh();
}

// The five box slots ignore their argument, because featureMask reads the boxes themselves during
// the redraw.
void Netlist::on_topCheckBox_stateChanged(int) { refresh(); }
void Netlist::on_bottomCheckBox_stateChanged(int) { refresh(); }
void Netlist::on_throughHoleCheckBox_stateChanged(int) { refresh(); }
void Netlist::on_innerCheckBox_stateChanged(int) { refresh(); }
void Netlist::on_toolCheckBox_stateChanged(int) { refresh(); }

// Takes layer names and feature numbers out of the description and selects them on the board. A
// text with neither prefix still reaches the host, with empty names and both features at -1.
void Netlist::selectResultFeatures(const char* description) {
    if (!description || !*description) return;
    const QString text = QString::fromUtf8(description);
    QString layer1, layer2;
    int feature1 = -1, feature2 = -1;
    QStringList words;
    if (text.startsWith(QLatin1String("Shorted Nets: "))) {
        parseShortedNets(description, words);
        bool ok = true;
        // Two words are a layer and a feature, three are a layer and two features on it, four are
        // two layers followed by one feature for each.
        if (words.size() == 2) {
            layer1 = words[0];
            ok = readFeature(words[1], &feature1);
        } else if (words.size() == 3) {
            layer1 = words[0];
            ok = readFeature(words[1], &feature1) && readFeature(words[2], &feature2);
        } else if (words.size() == 4) {
            layer1 = words[0];
            layer2 = words[1];
            ok = readFeature(words[2], &feature1) && readFeature(words[3], &feature2);
        }
        if (!ok) return;
    } else if (text.startsWith(QLatin1String("Broken Net "))) {
        parseBrokenNet(description, words);
        if (words.size() != 2) return;
        layer1 = words[0];
        if (!readFeature(words[1], &feature1)) return;
    }
    char name1[kLayerNameBytes + 1];
    char name2[kLayerNameBytes + 1];
    copyLayerName(layer1, name1, "((ba.data())?(int)strlen(ba.data()):0) <= (sizeof(layer1)-1)");
    copyLayerName(layer2, name2, "((ba.data())?(int)strlen(ba.data()):0) <= (sizeof(layer2)-1)");
    // A failed selection is logged and does not throw, so the result stays shown. Logging to
    // standard output is off while the entry is written.
    if (jov_proxy_select_layer_pair(stepId(), name1, feature1, name2, feature2) != 0) {
        gen__log_disable_stdout();
        jov::logFailedCheckQuiet("status == 0", __FILE__, __LINE__);
        gen__log_enable_stdout();
    }
}

// Reads the second line of the description. "Shorted Features in Layer top: 12, 15." gives top, 12
// and 15; "Shorted Features in Layers top(f)and drill(d): 12(f), 3(d)." gives top, drill, 12 and
// 3.
void Netlist::parseShortedNets(const char* description, QStringList& out) {
    out.clear();
    if (!description) return;
    const QStringList lines = QString::fromUtf8(description).split(QLatin1Char('\n'));
    if (lines.size() < 2) return;
    const QString line = lines[1].simplified();
    if (!line.startsWith(QLatin1String("Shorted Features in Layer ")) &&
        !line.startsWith(QLatin1String("Shorted Features in Layers ")) &&
        !line.startsWith(QLatin1String("Shorted Drills in Layer ")))
        return;
    // simplified has reduced each run of blanks to one, so the split yields no empty words and the
    // positions hold: four fixed words, then the layer.
    const QStringList w = line.split(QLatin1Char(' '));
    QStringList separators;
    if (w.size() > 4 && w[4].endsWith(QLatin1String("(f)and")))
        separators = QStringList{QStringLiteral("(f)and"), QStringLiteral("(d):"), QStringLiteral("(f),"),
                                 QStringLiteral("(d).")};
    else if (w.size() == 6)
        separators = QStringList{QStringLiteral(":"), QStringLiteral("(f).")};
    else
        separators = QStringList{QStringLiteral(":"), QStringLiteral(","), QStringLiteral(".")};
    // One word is needed for each separator. This also keeps the index in the loop within the
    // list.
    if (w.size() != 4 + separators.size()) return;
    for (int i = 0; i < separators.size(); ++i) {
        const QString& word = w[4 + i];
        const int at = word.indexOf(separators[i]);
        if (at < 0) {  // not the form this line has: no features
            out.clear();
            return;
        }
        out << word.left(at);
    }
}

// "Broken Net N1 in Layer top has Feature 12." gives top and 12. When no number follows, just the
// layer is returned, and selectResultFeatures gives up because it needs two words.
void Netlist::parseBrokenNet(const char* description, QStringList& out) {
    out.clear();
    if (!description) return;
    const QStringList w = QString::fromUtf8(description).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.size() < 8 || w.size() > 12 || w[0] != QLatin1String("Broken") || w[1] != QLatin1String("Net") ||
        w[3] != QLatin1String("in") || w[4] != QLatin1String("Layer"))
        return;
    out << w[5];
    QString number;
    for (int i = 6; i < w.size(); ++i) {
        if (w[i] != QLatin1String("Feature")) continue;
        int at = i + 1;
        // The number can be preceded by "divided", which is stepped over.
        if (at < w.size() && w[at] == QLatin1String("divided")) ++at;
        if (at < w.size()) number = w[at];
        break;
    }
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    if (!number.isEmpty()) out << number;
}
