// The net pane of the netlist page's detail pane: the nets of a shorted or broken net result, its
// description, the clicked nets drawn on the board with their features per side and the counts
// drawn, and the layers a highlighted net runs on (a second layer stack-up in net mode).
#pragma once

#include "did.h"
#include "kos_bview_records.h"
#include "tav_net_layers.h"
#include "ui_jov_netlist.h"

#include <QFrame>
#include <QString>
#include <QStringList>

class IDetailServices;
class JovDataManager;
class QListWidgetItem;

// Item-data roles of the net list.
enum NetListRole {
    NetKindRole = Qt::UserRole + 1,  // 0 a CAD net, 3 a net of the current netlist
    NetNumberRole = Qt::UserRole + 2,  // the net's number + 1
};

class Netlist : public QFrame {
    Q_OBJECT
public:
    explicit Netlist(QWidget* parent = nullptr);
    ~Netlist() override;

    void setResview(IDetailServices* window, JovDataManager* dataManager);
    void setLayers(QList<layerInfo*>& layers);
    void clearNetHighlight();
    void setLayer(const LayerViewState* states, int count);
    // Lists the nets of a net result and draws the first; host failures throw.
    void showResult(const MeasResultRecord* record);
    void showNet(const QString& name);
    QString detailsText() const;
    void netNames(QStringList& out) const;

    // Draws a net; false (and an error box) when it could not be drawn.
    bool highlightNet(int kind, int number, const QString& name, bool hideOtherLayers, int zoomMode,
                      int* colourValueOut);
    void toggleItemHighlight(QListWidgetItem* item, bool hideOtherLayers, int zoomMode);
    void updateCountLabels(const QString& name, const int* counts, int n);
    void refresh();
    void selectResultFeatures(const char* description);

    // The words of a result's description that name the shorted or broken features.
    static void parseShortedNets(const char* description, QStringList& out);
    static void parseBrokenNet(const char* description, QStringList& out);

    QListWidget* list() const { return ui.netsListWidget; }
    LayerStackup* involvedLayers() const { return ui.layersInNetLayerStackupWidget; }
    int highlightedMainRow() const { return mHighlightedMain; }
    int highlightedOtherRow() const { return mHighlightedOther; }
    int featureMask() const;

private slots:
    void on_netsListWidget_itemClicked(QListWidgetItem* selectedNet);
    void on_layersInNetLayerStackupWidget_layerToggled(DID lyrid);
    void on_netShapesPointsToolButton_clicked(bool checked);
    void on_topCheckBox_stateChanged(int state);
    void on_bottomCheckBox_stateChanged(int state);
    void on_throughHoleCheckBox_stateChanged(int state);
    void on_innerCheckBox_stateChanged(int state);
    void on_toolCheckBox_stateChanged(int state);

private:
    void addCadNets(const int* ids, int count);
    void addCurrentNets(const int* ids, int count);
    bool listShows(const meas_element_entry& entry) const;
    int stepId() const;
    int zoomMode() const;
    // The CAD netlist's number of a net name, -1 when it holds none; failures throw.
    int cadNetNumber(const QString& name) const;
    static bool itemNet(const QListWidgetItem* item, int* kind, int* number);
    void unmark(QListWidgetItem* item);
    void nameShapesPointsButton();

    Ui::netlistClass ui;
    IDetailServices* mResview = nullptr;
    JovDataManager* mDataManager = nullptr;
    QString mNetName;
    int mHighlightedMain = -1;
    int mHighlightedOther = -1;
    bool mShapesAndPoints = true;
};
