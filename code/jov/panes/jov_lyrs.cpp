/*
 * Shows a board's layers as a table, one row per layer record, and passes the user's choices on as
 * signals or as calls to the result window. fillLayers, or once only fillNetLayers, builds the
 * rows and the maps from layer id to row; the later updates of severities, view states and nets
 * find their rows through those maps, so a fill must come first. Cells carry layer ids and icons
 * in item roles, which the click handlers read back and the delegate paints. The column numbers
 * are members because the layout can lose columns.
 */
#include "panes/jov_lyrs.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "gen.h"
#include "gui_color.h"
#include "panes/jov_ipaneservices.h"
#include "panes/jov_panetext.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmapCache>

#include <vector>

namespace {

constexpr int kComponentLayerType = 4096;
constexpr int kBoardSideLayerType = 512;
constexpr int kBoardSideClass = 64;
// The width is also the floor for the name column in fitColumns, so an icon that stands for a name
// has room with 4 pixels to spare.
constexpr int kIconWidth = 91;
constexpr int kIconHeight = 16;
// Used for the viewed-ratio icons and for the check icons that showLayersOfNet puts in the first
// column.
constexpr int kViewedIconExtent = 16;
// Characters of a layer name shown when the host names no other length.
constexpr int kDefaultNameLength = 20;

// These two go into the cells as path strings, not as pixmaps; the delegate loads them through
// cachedPixmap when it paints.
const char kSnapIcon[] = ":/resview/Resources/kos_lyr_snap";
const char kMarkerIcon[] = ":/resview/Resources/BallBlack.png";

// The icon that stands for a layer's name, or empty when the name is shown as text.
QString nameIcon(const layerInfo& layer) {
    // Only side 1 gives the top picture; any other value falls to the bottom one.
    const bool top = layer.side == 1;
    if (layer.type == kComponentLayerType)
        return top ? QStringLiteral(":/resview/Resources/CompTop.png")
                   : QStringLiteral(":/resview/Resources/CompBottom.png");
    // Type and class must both match. A layer of this type with another class gets an empty path
    // and is shown by its name.
    if (layer.type == kBoardSideLayerType && layer.cls == kBoardSideClass) {
        if (layer.def_image == 1)
            return top ? QStringLiteral(":/resview/Resources/kos_wb_top_def.png")
                       : QStringLiteral(":/resview/Resources/kos_wb_bot_def.png");
        return top ? QStringLiteral(":/resview/Resources/kos_wb_top_ok.png")
                   : QStringLiteral(":/resview/Resources/kos_wb_bot_ok.png");
    }
    return QString();
}

// Rounds down to the quarter reached: 0.74 gives View50 and 0.99 gives View75, so View100 appears
// only once the ratio is 1 or more.
QString viewedIcon(float ratio) {
    if (ratio >= 1.0f) return QStringLiteral(":/resview/Resources/View100.png");
    if (ratio >= 0.75f) return QStringLiteral(":/resview/Resources/View75.png");
    if (ratio >= 0.5f) return QStringLiteral(":/resview/Resources/View50.png");
    if (ratio >= 0.25f) return QStringLiteral(":/resview/Resources/View25.png");
    return QStringLiteral(":/resview/Resources/View0.png");
}

// A resource image, loaded once per path.
QPixmap cachedPixmap(const QString& path) {
    QPixmap pixmap;
    // An image that fails to load is not cached, so the next call tries it again; the null pixmap
    // returned is skipped by the delegate.
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path)) QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// A viewed-ratio icon at its cell's size, made once per path: the same picture is the same pixmap,
// which a cell that shows it already takes as no change.
QPixmap viewedPixmap(const QString& path) {
    // The suffix keeps this scaled pixmap apart from the full-size one that cachedPixmap may store
    // under the plain path.
    const QString key = path + QStringLiteral("@viewed");
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QIcon(path).pixmap(kViewedIconExtent);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

}  // namespace

// --- ItemWithIcons ---

ItemWithIcons::ItemWithIcons(QObject* parent) : QStyledItemDelegate(parent) {}

// The standard delegate draws background, text and check box first; the icons go on top, in the
// order left, right, centre.
void ItemWithIcons::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QRect cell = option.rect;
    for (int role : {LeftIconRole, RightIconRole, CentreIconRole}) {
        const QVariant value = index.data(role);
        if (value.isNull()) continue;
        // A role may hold a resource path or a ready pixmap. Any other type becomes a null pixmap
        // and draws nothing.
        const QPixmap pixmap = value.type() == QVariant::String ? cachedPixmap(value.toString())
                               : value.canConvert<QPixmap>()    ? value.value<QPixmap>()
                                                                : QPixmap();
        if (pixmap.isNull()) continue;
        QRect place(QPoint(0, 0), pixmap.size());
        // Centring comes first because it also sets the vertical position; the left and right
        // cases then change only the horizontal one.
        place.moveCenter(cell.center());
        if (role == LeftIconRole) {
            place.moveLeft(cell.left() + 3);
            // A left icon wider than the cell is cropped, not scaled, since the source rectangle
            // takes the same size as the target. In a cell 60 wide a 91 pixel icon keeps its first
            // 57 columns.
            place.setWidth(qMin(place.width(), cell.width() - 3));
        } else if (role == RightIconRole) {
            place.moveRight(cell.right() - 3);
        }
        if (place.width() <= 0 || place.height() <= 0) continue;
        painter->drawPixmap(place, pixmap, QRect(QPoint(0, 0), place.size()));
    }
}

// --- LayerStackup ---

LayerStackup::LayerStackup(QWidget* parent) : QWidget(parent) {
    // Must be registered before a queued connection carries this type, or Qt cannot copy the
    // argument into its event.
    qRegisterMetaType<DID>("DID");  // the signals' id type, for queued connections and spies
    ui.setupUi(this);
    setColumnLayout(true);
    mAffectedColumn = true;
    QTableWidget* t = table();
    // A view does not take ownership of its delegate, so the table is made its parent to delete
    // it.
    t->setItemDelegate(new ItemWithIcons(t));
    // With this policy Qt builds the context menu from the table's own actions. cellPressed sets
    // which histogram action is visible before the menu is used.
    t->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    t->addActions({ui.actionFeature_Histogram, ui.actionComponent_Histogram, separator, ui.actionAffected_None,
                   ui.actionAffected_All, ui.actionAffected_Board, ui.actionAffected_Filter});
}

LayerStackup::~LayerStackup() = default;

// The window is not owned and may be null; each use in this class tests it first.
void LayerStackup::setResview(IPaneServices* window) { mResview = window; }

void LayerStackup::setColumnLayout(bool mainLayout) {
    if (mNetLayersFilled) return;  // net mode keeps its three columns
    // The reference column is removed or restored only when the layout changes, so repeated calls
    // never take away another column.
    if (!mainLayout && mMainLayout) {
        table()->removeColumn(3);
    } else if (mainLayout && !mMainLayout) {
        table()->insertColumn(3);
        auto* header = new QTableWidgetItem(QIcon(QStringLiteral(":/resview/Resources/Layers Stackup.png")), QString());
        table()->setHorizontalHeaderItem(3, header);
    }
    mSeeMeasCol = 0;
    mKeepOnCol = 1;
    mAffectedCol = 2;
    // Stays 3 in both layouts. Without the reference column 3 is also the layer colour column, so
    // code must test mMainLayout before it uses this index.
    mRefColourCol = 3;
    mLayerColourCol = mainLayout ? 4 : 3;
    mNameCol = mainLayout ? 5 : 4;
    mViewedCol = mainLayout ? 6 : 5;
    mMainLayout = mainLayout;
}

QBrush LayerStackup::baseBrush() const { return QBrush(table()->palette().color(QPalette::Base)); }

void LayerStackup::setHeaderToolTip(int column, const char* key) {
    QTableWidgetItem* header = table()->horizontalHeaderItem(column);
    // A column without a header item gets one here, owned by the table, so after this call
    // horizontalHeaderItem is not null for an existing column.
    if (!header) {
        header = new QTableWidgetItem;
        table()->setHorizontalHeaderItem(column, header);
    }
    header->setToolTip(jov::catalogueText(key));
}

// Turns the configured number of characters into pixels, with room for four more. With an average
// character width of 7 and a length of 20 the limit is 7 * 24 = 168. A negative length counts as
// 0.
int LayerStackup::nameWidthLimit() const {
    int length = kDefaultNameLength;
    bool exists = false;
    JOV_HOST_THROW(gen__cfg_get("kos_matrix_layer_name_length", &length, &exists));
    return table()->fontMetrics().averageCharWidth() * (qMax(length, 0) + 4);
}

// The flags replace the item's defaults, so a cell is neither editable nor selectable unless they
// say so. The table owns the item and deletes the one it replaces.
QTableWidgetItem* LayerStackup::newItem(int row, int column, Qt::ItemFlags flags) {
    auto* item = new QTableWidgetItem;
    item->setFlags(flags);
    // An item shows a check box only once it has a check state; the flag alone draws none.
    if (flags & Qt::ItemIsUserCheckable) item->setCheckState(Qt::Unchecked);
    table()->setItem(row, column, item);
    return item;
}

// Returns the pixel width of the text shown, or 0 when an icon stands for the name, so that icon
// rows do not widen the column. The id and type stored here are what layerIdAt, checkedLayers and
// cellPressed read later.
int LayerStackup::fillNameCell(int row, const layerInfo& layer, int widthLimit) {
    QTableWidgetItem* name = newItem(row, mNameCol, Qt::ItemIsEnabled);
    const QString icon = nameIcon(layer);
    if (icon.isEmpty())
        name->setText(layer.name);
    else
        name->setData(LeftIconRole, icon);
    name->setData(LayerIdRole, layer.id);
    name->setData(LayerTypeRole, layer.type);
    name->setBackground(QBrush(layer.color));
    const QFontMetrics metrics = table()->fontMetrics();
    if (metrics.horizontalAdvance(layer.name) > widthLimit) name->setToolTip(layer.name);
    return name->text().isEmpty() ? 0 : metrics.horizontalAdvance(name->text());
}

void LayerStackup::fitColumns(int widestName, int widthLimit, bool resizeAll) {
    QTableWidget* t = table();
    t->resizeRowsToContents();
    QHeaderView* header = t->horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // Every column but the name is made as wide as the header is high.
    const int square = header->sizeHint().height();
    for (int column = 0; column < t->columnCount(); ++column) {
        // In a visible table the main fill skips this step, so the name column starts from its
        // present width, which the user may have dragged, and changes only where the bounds below
        // require it.
        if (resizeAll || !t->isVisible()) t->resizeColumnToContents(column);
        if (column != mNameCol) {
            t->setColumnWidth(column, square);
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            continue;
        }
        int width = t->columnWidth(column);
        // The order of the bounds matters: the icon minimum comes last and wins. A widest name of
        // 200 with a limit of 168 gives 168; with a limit of 28 the column still gets 91 + 4 = 95.
        if (width < widestName) width = widestName;
        if (width > widthLimit) width = widthLimit;
        if (width < kIconWidth + 4) width = kIconWidth + 4;
        t->setColumnWidth(column, width);
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    }
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->hide();
}

void LayerStackup::fillLayers(QList<layerInfo*>& layers) {
    QTableWidget* t = table();
    // Dropping to no rows deletes the old cells, and the maps are emptied with them so that no id
    // points to a row of the former list. The new check boxes all start unchecked.
    t->setRowCount(0);
    mRowOfLayer.clear();
    mRowOfReference.clear();

    setHeaderToolTip(mSeeMeasCol, "@$@#jov_lyrs@$@#GENERAL@$@#381@$@#Check layer to see measurements found on it");
    setHeaderToolTip(mKeepOnCol, "@$@#jov_lyrs@$@#GENERAL@$@#384@$@#Check layer to keep it on all the time");
    if (mAffectedColumn)
        setHeaderToolTip(mAffectedCol, "@$@#jov_lyrs@$@#GENERAL@$@#389@$@#Check layer to set it as affected");
    if (mMainLayout)
        setHeaderToolTip(mRefColourCol, "@$@#jov_lyrs@$@#GENERAL@$@#395@$@#Color of features for reference layers");
    setHeaderToolTip(mLayerColourCol, "@$@#jov_lyrs@$@#GENERAL@$@#399@$@#Color of features for each layer");
    setHeaderToolTip(mNameCol, "@$@#jov_lyrs@$@#GENERAL@$@#402@$@#Layer names");
    setHeaderToolTip(mViewedCol,
                     "@$@#jov_lyrs@$@#GENERAL@$@#405@$@#Approximate amount of viewed measurements per layer");
    t->setIconSize(QSize(kIconWidth, kIconHeight));
    const int widthLimit = nameWidthLimit();

    const Qt::ItemFlags checkable = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    int widestName = 0;
    int row = 0;
    t->setRowCount(layers.size());
    for (const layerInfo* layer : layers) {
        if (!layer) {  // an absent record gets an empty row, so the rows keep the list's order
            ++row;
            continue;
        }
        mRowOfLayer.insert(layer->id, row);
        // A ref_id of -1 means the layer has no reference. The reference cell below still stores
        // it, and layerIdAt later rejects it.
        if (layer->ref_id != -1) mRowOfReference.insert(layer->ref_id, row);
        newItem(row, mSeeMeasCol, checkable);
        newItem(row, mKeepOnCol, checkable);
        if (mAffectedColumn) newItem(row, mAffectedCol, checkable);
        if (mMainLayout) {
            QTableWidgetItem* reference = newItem(row, mRefColourCol, Qt::ItemIsEnabled);
            reference->setData(LayerIdRole, layer->ref_id);
            reference->setData(LayerTypeRole, layer->type);
        }
        newItem(row, mLayerColourCol, Qt::ItemIsEnabled);
        widestName = qMax(widestName, fillNameCell(row, *layer, widthLimit));
        newItem(row, mViewedCol, Qt::ItemIsEnabled);
        ++row;
    }
    fitColumns(widestName, widthLimit, false);
}

void LayerStackup::fillNetLayers(QList<layerInfo*>& layers) {
    // The conversion to net mode happens once; after the first success further lists are ignored,
    // because the columns removed below cannot be removed again.
    if (mNetLayersFilled) return;
    QTableWidget* t = table();
    // The configuration is read first, so a failure leaves the table as it was for the next try.
    const int widthLimit = nameWidthLimit();

    setColumnLayout(false);
    // Net mode offers no histogram or affected-layer actions, so the menu built from the table's
    // actions is switched off.
    t->setContextMenuPolicy(Qt::DefaultContextMenu);
    mRowOfLayer.clear();
    mRowOfReference.clear();
    // Columns go from right to left, so each removal leaves the smaller indexes valid. Here they
    // are 5, 2 and 1, and the old columns 0, 3 and 4 remain as 0, 1 and 2, the numbers set below.
    t->removeColumn(mViewedCol);
    t->removeColumn(mAffectedCol);
    t->removeColumn(mKeepOnCol);
    mAffectedColumn = false;
    mSeeMeasCol = 0;
    mLayerColourCol = 1;
    mNameCol = 2;
    if (QTableWidgetItem* header = t->horizontalHeaderItem(mNameCol))
        header->setText(jov::catalogueText("@$@#jov_lyrs@$@#GENERAL@$@#170@$@#Involved Layers"));
    setHeaderToolTip(mSeeMeasCol, "@$@#jov_lyrs@$@#GENERAL@$@#188@$@#Layers participating in the selected Net");
    // The header item exists here because setHeaderToolTip has just created it if it was absent.
    t->horizontalHeaderItem(mSeeMeasCol)->setIcon(QIcon(QStringLiteral(":/resview/Resources/Check.png")));
    setHeaderToolTip(mLayerColourCol, "@$@#jov_lyrs@$@#GENERAL@$@#194@$@#Color of features for each layer");
    setHeaderToolTip(mNameCol, "@$@#jov_lyrs@$@#GENERAL@$@#197@$@#Layer names");
    t->setIconSize(QSize(kIconWidth, kIconHeight));

    // Setting the new count alone would keep the cells of rows already there, and the row of an
    // absent record would then show an old layer.
    t->setRowCount(0);
    t->setRowCount(layers.size());
    int widestName = 0;
    int row = 0;
    for (const layerInfo* layer : layers) {
        if (layer) {
            mRowOfLayer.insert(layer->id, row);
            newItem(row, mSeeMeasCol, Qt::ItemIsEnabled);
            newItem(row, mLayerColourCol, Qt::ItemIsEnabled);
            widestName = qMax(widestName, fillNameCell(row, *layer, widthLimit));
        }
        ++row;
    }
    // With no names to measure, the header text sets the wanted width.
    if (layers.isEmpty()) {
        if (QTableWidgetItem* header = t->horizontalHeaderItem(mNameCol))
            widestName = t->fontMetrics().horizontalAdvance(header->text());
    }
    fitColumns(widestName, widthLimit, true);
    // Set last: from here on setColumnLayout does nothing and the three column numbers stay valid.
    mNetLayersFilled = true;
}

// Works out the final look of each row first and writes it afterwards. A layer that the map does
// not name ends with the base colour and no viewed icon, which clears what an earlier result left
// there.
void LayerStackup::applySeverities(const QHash<int, int>& worstSeverityByLayer, const QList<QColor>& colours,
                                   const ViewedRatio& viewedRatio) {
    QTableWidget* t = table();
    const int rows = t->rowCount();
    // Each cell takes its new value once, and a cell that has it already does not change: a step
    // through the results of one node repaints nothing here.
    std::vector<QBrush> backgrounds(static_cast<size_t>(rows), baseBrush());
    std::vector<QPixmap> icons(static_cast<size_t>(rows));
    for (auto it = worstSeverityByLayer.constBegin(); it != worstSeverityByLayer.constEnd(); ++it) {
        const int severity = it.value();
        const auto rowIt = mRowOfLayer.constFind(it.key());
        // Severities run from 0 to 3. An entry outside that range, or for a layer without a row,
        // is skipped before the row is used as an index into the vectors.
        if (severity < 0 || severity > 3 || rowIt == mRowOfLayer.constEnd() || *rowIt < 0 || *rowIt >= rows) continue;
        const size_t row = static_cast<size_t>(*rowIt);
        // A colour list shorter than the severity leaves the base colour.
        if (severity < colours.size()) backgrounds[row] = QBrush(colours.at(severity));
        // The ratio is asked for only here, so layers without a valid severity cost no call. A
        // severity beyond the colour list still gets its icon.
        if (viewedRatio) icons[row] = viewedPixmap(viewedIcon(viewedRatio(it.key())));
    }
    for (int row = 0; row < rows; ++row) {
        if (QTableWidgetItem* cell = t->item(row, mSeeMeasCol)) cell->setBackground(backgrounds[size_t(row)]);
        if (QTableWidgetItem* cell = t->item(row, mViewedCol)) cell->setData(LeftIconRole, icons[size_t(row)]);
    }
}

// Also wipes the severity colours and viewed icons, which stay away until applySeverities runs
// again. Setting check states in code raises no cellClicked, so the filter signal is sent from
// here, once, with an empty list when the boxes were cleared.
void LayerStackup::setAllLayersChecked(bool checked) {
    QTableWidget* t = table();
    const QBrush base = baseBrush();
    for (int row = 0; row < t->rowCount(); ++row) {
        if (QTableWidgetItem* cell = t->item(row, mSeeMeasCol)) {
            cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            cell->setBackground(base);
        }
        if (QTableWidgetItem* cell = t->item(row, mViewedCol)) cell->setData(LeftIconRole, QPixmap());
    }
    QList<int> ids;
    checkedLayers(ids);
    emit layerFilterChanged(ids);
}

// Once the boxes are clear, collectLayers no longer passes over these rows. No signal is sent.
void LayerStackup::unlockAllLayers() {
    QTableWidget* t = table();
    for (int row = 0; row < t->rowCount(); ++row)
        if (QTableWidgetItem* cell = t->item(row, mKeepOnCol)) cell->setCheckState(Qt::Unchecked);
}

// Resets the colours, markers and snap icons of all rows, then applies the given states. A null
// list or negative count acts as an empty one, so the rows are left in the reset look.
void LayerStackup::refreshLayerStates(const LayerViewState* states, int count) {
    QTableWidget* t = table();
    if (!states || count < 0) count = 0;
    const QBrush grey(Qt::gray);
    const QBrush base = baseBrush();
    const QColor baseColour = base.color();
    for (int row = 0; row < t->rowCount(); ++row) {
        setLayerColor(row, baseColour, false);
        setLayerColor(row, baseColour, true);
        setLayerMarker(row, false);
        if (QTableWidgetItem* name = t->item(row, mNameCol)) name->setData(RightIconRole, QVariant());
    }
    int workLayer = -1;
    int snapLayer = -1;
    if (mResview) {
        mResview->getWorkLayer(&workLayer);
        mResview->getSnapLayer(&snapLayer);
    }

    bool missing = false;
    for (int i = 0; i < count; ++i) {
        const LayerViewState& s = states[i];
        // An id is looked up as a layer of its own first and as a reference second. Only an id
        // found in neither map counts as missing.
        const auto listed = mRowOfLayer.constFind(s.id);
        if (listed == mRowOfLayer.constEnd()) {
            const auto referring = mRowOfReference.constFind(s.id);
            if (referring != mRowOfReference.constEnd())
                setLayerColorIndex(*referring, s.color, true);
            else
                missing = true;
            continue;
        }
        const int row = *listed;
        // The work layer's marker depends on the layer being shown; a hidden work layer gets
        // neither colour nor marker.
        if (s.shown == 1) {
            setLayerColorIndex(row, s.color, false);
            if (s.id == workLayer) setLayerMarker(row, true);
        }
        if (mAffectedColumn) {
            if (QTableWidgetItem* affected = t->item(row, mAffectedCol)) {
                affected->setCheckState(s.affected == 1 ? Qt::Checked : Qt::Unchecked);
                affected->setBackground(s.grey > 0 ? grey : base);
            }
        }
        if (s.id == snapLayer)
            if (QTableWidgetItem* name = t->item(row, mNameCol))
                name->setData(RightIconRole, QString::fromLatin1(kSnapIcon));
    }
    // Asked for once, after the loop, however many ids were missing: the refill replaces the rows
    // and the maps that the loop reads.
    if (missing && mResview) mResview->refreshLayers();
}

// Lists the layers not held by their keep-on box, each followed by its reference layer in the main
// layout. A row with id 7 and reference 12 gives 7, 12; with reference -1 it gives only 7.
QList<int> LayerStackup::collectLayers() {
    QList<int> ids;
    for (int row = 0; row < table()->rowCount(); ++row) {
        if (isChecked(row, mKeepOnCol)) continue;
        int id = -1;
        if (layerIdAt(row, mNameCol, &id)) ids.append(id);
        if (mMainLayout && layerIdAt(row, mRefColourCol, &id)) ids.append(id);
    }
    return ids;
}

// Marks the layers of one net with an icon that tells flagged entries from the others. Rows are
// hidden or shown only when hideOthers is set; otherwise their visibility is left alone. Entries
// for layers without a row are ignored.
void LayerStackup::showLayersOfNet(const NetLayerEntry* entries, int count, bool hideOthers) {
    QTableWidget* t = table();
    if (!entries || count < 0) count = 0;
    if (hideOthers) {
        for (int row = 0; row < t->rowCount(); ++row) t->hideRow(row);
        for (int i = 0; i < count; ++i) {
            const auto listed = mRowOfLayer.constFind(entries[i].lyrid);
            int id = -1;
            // The row is shown only if its name cell still carries the entry's id, so the map
            // alone does not decide.
            if (listed != mRowOfLayer.constEnd() && layerIdAt(*listed, mNameCol, &id) && id == entries[i].lyrid)
                t->showRow(*listed);
        }
    }
    for (int row = 0; row < t->rowCount(); ++row)
        if (QTableWidgetItem* cell = t->item(row, mSeeMeasCol)) cell->setData(LeftIconRole, QPixmap());
    for (int i = 0; i < count; ++i) {
        const auto listed = mRowOfLayer.constFind(entries[i].lyrid);
        if (listed == mRowOfLayer.constEnd()) continue;
        const bool flagged = entries[i].flagged != 0;
        if (QTableWidgetItem* name = t->item(*listed, mNameCol)) name->setData(NetFlaggedRole, flagged);
        if (QTableWidgetItem* cell = t->item(*listed, mSeeMeasCol)) {
            const QString icon = flagged ? QStringLiteral(":/resview/Resources/Check.png")
                                         : QStringLiteral(":/resview/Resources/CheckChanged.png");
            cell->setData(LeftIconRole, QIcon(icon).pixmap(kViewedIconExtent));
        }
    }
}

// Answers from the flag that showLayersOfNet stored in the name cell, not from a check box. A
// layer without a row, or without a stored flag, gives false.
bool LayerStackup::isLayerChecked(int layerId) const {
    const auto listed = mRowOfLayer.constFind(layerId);
    if (listed == mRowOfLayer.constEnd()) return false;
    const QTableWidgetItem* name = table()->item(*listed, mNameCol);
    return name && name->data(NetFlaggedRole).toBool();
}

void LayerStackup::setFrameStyle(int style) { table()->setFrameStyle(style); }

// Appends in row order and does not empty the list first, so callers pass a fresh one. Rows
// without cells, made for absent records, are passed over.
void LayerStackup::checkedLayers(QList<int>& out) const {
    for (int row = 0; row < table()->rowCount(); ++row) {
        if (!isChecked(row, mSeeMeasCol)) continue;
        const QTableWidgetItem* name = table()->item(row, mNameCol);
        if (!name) continue;
        bool ok = false;
        const int id = name->data(LayerIdRole).toInt(&ok);
        if (ok) out.append(id);
    }
}

void LayerStackup::setLayerColor(int row, const QColor& colour, bool reference) {
    // Without the reference column a reference layer has no cell; it never takes the row's own.
    if (reference && !mMainLayout) return;
    const int column = reference ? mRefColourCol : mLayerColourCol;
    if (QTableWidgetItem* cell = table()->item(row, column)) cell->setBackground(QBrush(colour));
}

void LayerStackup::setLayerColorIndex(int row, int colourValue, bool reference) {
    // QColor built from a QRgb ignores the alpha part, so the cell colour is opaque whatever the
    // top byte holds.
    setLayerColor(row, QColor(QRgb(getRgb(colourValue, nullptr, nullptr, nullptr))), reference);
}

// Switching off stores an invalid value, which the delegate skips. The marker sits in the layer
// colour cell and leaves its background as it is.
void LayerStackup::setLayerMarker(int row, bool on) {
    if (QTableWidgetItem* cell = table()->item(row, mLayerColourCol))
        cell->setData(CentreIconRole, on ? QVariant(QString::fromLatin1(kMarkerIcon)) : QVariant());
}

// Fails for a missing cell, a cell without an id and the id -1. *id is written only on success, so
// a caller must test the result before using it.
bool LayerStackup::layerIdAt(int row, int column, int* id) const {
    const QTableWidgetItem* cell = table()->item(row, column);
    if (!cell) return false;
    const QVariant value = cell->data(LayerIdRole);
    if (!value.isValid() || value.isNull()) return false;
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok || v == -1) return false;
    *id = v;
    return true;
}

// A cell without a check box reads as unchecked, and so does a missing cell.
bool LayerStackup::isChecked(int row, int column) const {
    const QTableWidgetItem* cell = table()->item(row, column);
    return cell && cell->checkState() == Qt::Checked;
}

// A check box under the mouse has already taken its new state when the click arrives.
void LayerStackup::on_layerStackupTableWidget_cellClicked(int row, int column) {
    jov::guardSlot(this, [&] {
        // The keep-on box needs no action at the click, as collectLayers reads its state when
        // asked.
        if (mRightPressPending || column == mKeepOnCol) return;
        if (column == mSeeMeasCol) {
            QList<int> ids;
            checkedLayers(ids);
            emit layerFilterChanged(ids);
            return;
        }
        int id = -1;
        // The layout test comes first because column 3 is the layer colour when the reference
        // column is gone; a click there must set the work layer instead. Clicks on the name and
        // viewed columns reach the last branch.
        if (mMainLayout && column == mRefColourCol) {
            if (layerIdAt(row, mRefColourCol, &id)) emit layerToggled(id);
        } else if (mAffectedColumn && column == mAffectedCol) {
            if (layerIdAt(row, mNameCol, &id)) emit affectedLayerToggled(id);
        } else if (column == mLayerColourCol) {
            if (layerIdAt(row, mNameCol, &id) && mResview) mResview->setWorkLayer(id);
        } else if (layerIdAt(row, mNameCol, &id)) {
            emit layerToggled(id);
        }
    });
}

// A right press offers the histogram that fits the row's layer and keeps the next click from acting.
void LayerStackup::on_layerStackupTableWidget_cellPressed(int row, int) {
    if (!(QGuiApplication::mouseButtons() & Qt::RightButton)) {
        mRightPressPending = false;
        return;
    }
    mRightPressPending = true;
    int id = -1;
    if (!layerIdAt(row, mNameCol, &id)) return;
    // The name cell can be used without a null test, since layerIdAt has just read an id from it.
    const bool component = table()->item(row, mNameCol)->data(LayerTypeRole).toInt() == kComponentLayerType;
    ui.actionFeature_Histogram->setVisible(!component);
    ui.actionComponent_Histogram->setVisible(component);
    // The menu's actions carry no row, so the layer is kept here for the two histogram slots.
    mRememberedLayer = id;
}

void LayerStackup::on_actionFeature_Histogram_triggered(bool) {
    jov::guardSlot(this, [&] {
        if (mRememberedLayer != -1) emit showFeatureHistogram(mRememberedLayer, false);
    });
}

void LayerStackup::on_actionComponent_Histogram_triggered(bool) {
    jov::guardSlot(this, [&] {
        if (mRememberedLayer != -1) emit showFeatureHistogram(mRememberedLayer, true);
    });
}

// This slot and the three below only tell the window. The affected boxes in the table change when
// refreshLayerStates is given the new states.
void LayerStackup::on_actionAffected_None_triggered() {
    jov::guardSlot(this, [&] {
        if (mResview) mResview->clearAffectedLayers();
    });
}

void LayerStackup::on_actionAffected_All_triggered() {
    jov::guardSlot(this, [&] {
        if (mResview) mResview->setAffectedLayer(1);
    });
}

void LayerStackup::on_actionAffected_Board_triggered() {
    jov::guardSlot(this, [&] {
        if (mResview) mResview->setAffectedLayer(2);
    });
}

void LayerStackup::on_actionAffected_Filter_triggered() {
    jov::guardSlot(this, [&] {
        if (mResview) mResview->setAffectedLayer(3);
    });
}
