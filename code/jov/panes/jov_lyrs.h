// The layer stack-up: one row per layer of the step. The user chooses the layers whose results the
// result tree shows, keeps layers on, marks affected layers, toggles layers on the board, picks the
// work layer and opens a layer's histogram; the rows show board colours, the worst severity, how
// much has been viewed, the work layer and the snap layer.
#pragma once

#include "did.h"
#include "kos_bview_records.h"
#include "tav_net_layers.h"
#include "ui_jov_lyrs.h"

#include <QHash>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <cstddef>
#include <functional>

class IPaneServices;

// Item-data roles of the layer table (and of any cell that ItemWithIcons paints).
enum LayerTableRole {
    LayerIdRole = Qt::UserRole + 1,  // name cell: layer id; reference cell: reference id or -1
    LayerTypeRole = Qt::UserRole + 2,  // layer type
    NetFlaggedRole = Qt::UserRole + 3,  // net mode: the net's entry for the layer is flagged
    LeftIconRole = 356,  // a resource path or a pixmap
    RightIconRole = 357,
    CentreIconRole = 358,
};

// Paints a cell as usual, then the icons of the three icon roles: left, right and centred.
class ItemWithIcons : public QStyledItemDelegate {
public:
    explicit ItemWithIcons(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class LayerStackup : public QWidget {
    Q_OBJECT
public:
    explicit LayerStackup(QWidget* parent = nullptr);
    ~LayerStackup() override;

    void setResview(IPaneServices* window);
    // The main layout has the reference-colour column; false removes it.
    void setColumnLayout(bool mainLayout);
    // Rebuilds the rows; a failing configuration read throws InternalException.
    void fillLayers(QList<layerInfo*>& layers);

    // Severity colours and viewed icons: `colours` indexed by severity, the viewed ratio of each
    // layer from the flags object's cumulativeViewedRatio(layer id, level). A null flags object
    // colours the rows and leaves the viewed icons empty.
    template <class Flags>
    void updateViewedIcons(QHash<int, int>& worstSeverityByLayer, QList<QColor>& colours, Flags* flagsInfo, int level) {
        if (!flagsInfo) {
            applySeverities(worstSeverityByLayer, colours, {});
            return;
        }
        applySeverities(worstSeverityByLayer, colours,
                        [flagsInfo, level](int layerId) { return flagsInfo->cumulativeViewedRatio(layerId, level); });
    }
    void updateViewedIcons(QHash<int, int>& worstSeverityByLayer, QList<QColor>& colours, std::nullptr_t, int) {
        applySeverities(worstSeverityByLayer, colours, {});
    }

    void setAllLayersChecked(bool checked);
    void unlockAllLayers();
    // Colours, markers, affected boxes and the snap icon from the board viewer's report.
    void refreshLayerStates(const LayerViewState* states, int count);
    // The layers that are not kept on (with their reference layers in the main layout).
    QList<int> collectLayers();

    // --- Net mode (the net list pane's instance) ---
    void fillNetLayers(QList<layerInfo*>& layers);
    void showLayersOfNet(const NetLayerEntry* entries, int count, bool hideOthers);
    bool isLayerChecked(int layerId) const;
    void setFrameStyle(int style);

    // --- Rows ---
    void checkedLayers(QList<int>& out) const;
    void setLayerColor(int row, const QColor& colour, bool reference);
    void setLayerColorIndex(int row, int colourValue, bool reference);
    void setLayerMarker(int row, bool on);

    QTableWidget* table() const { return ui.layerStackupTableWidget; }

signals:
    void layerToggled(DID lyrid);
    void affectedLayerToggled(DID lyrid);
    void layerFilterChanged(QList<int>& layerIds);
    void showFeatureHistogram(DID lyrid, bool isCompLayer);

private slots:
    void on_layerStackupTableWidget_cellClicked(int row, int column);
    void on_layerStackupTableWidget_cellPressed(int row, int column);
    void on_actionFeature_Histogram_triggered(bool checked);
    void on_actionComponent_Histogram_triggered(bool checked);
    void on_actionAffected_None_triggered();
    void on_actionAffected_All_triggered();
    void on_actionAffected_Board_triggered();
    void on_actionAffected_Filter_triggered();

private:
    // The viewed ratio of a layer; empty when there are no flag counters.
    using ViewedRatio = std::function<float(int layerId)>;
    void applySeverities(const QHash<int, int>& worstSeverityByLayer, const QList<QColor>& colours,
                         const ViewedRatio& viewedRatio);

    int nameWidthLimit() const;
    // Fills the name cell of `row`; returns the pixel width of its text.
    int fillNameCell(int row, const layerInfo& layer, int widthLimit);
    QTableWidgetItem* newItem(int row, int column, Qt::ItemFlags flags);
    void setHeaderToolTip(int column, const char* key);
    void fitColumns(int widestName, int widthLimit, bool resizeAll);
    // The id in role 257 of a cell; false when the cell is missing, the value does not convert or is -1.
    bool layerIdAt(int row, int column, int* id) const;
    bool isChecked(int row, int column) const;
    QBrush baseBrush() const;

    Ui::layerStackupClass ui;
    IPaneServices* mResview = nullptr;
    QHash<int, int> mRowOfLayer;
    QHash<int, int> mRowOfReference;
    bool mMainLayout = true;
    bool mAffectedColumn = false;
    int mSeeMeasCol = 0;
    int mKeepOnCol = 1;
    int mAffectedCol = 2;
    int mRefColourCol = 3;
    int mLayerColourCol = 4;
    int mNameCol = 5;
    int mViewedCol = 6;
    bool mNetLayersFilled = false;
    bool mRightPressPending = false;
    int mRememberedLayer = -1;
};
