// The distribution pane inside the detail pane: the measured values of one category as bars,
// grouped by severity and by a value range of adjustable width (the resolution). A click on a
// bar selects it and emits its range and severity; the bar's context menu tags the results
// under it through the result window.
#pragma once

#include "gen_units.h"
#include "kos_bview_records.h"
#include "meas_index.h"
#include "ui_jov_hist.h"

#include <QColor>
#include <QFrame>
#include <QList>

class IDetailServices;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSceneMouseEvent;

namespace jov {

// A part of a pane that keeps its room while hidden: what the pane shows later does not grow it
// and take the room from its neighbours.
inline void keepRoomWhenHidden(QWidget* part) {
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
}

}  // namespace jov

// One bar: the values first..last (inclusive) of the sorted value list.
struct HistogramBin {
    int first = 0;
    int last = 0;
    double count = 0;
    int severity = 0;
};

class Histogram : public QFrame {
    Q_OBJECT
public:
    explicit Histogram(QWidget* parent = nullptr);
    ~Histogram() override;

    void setResview(IDetailServices* window, gen_units_enum units);
    void setTitleVisible(bool visible);
    // The height the pane needs beside a shown result, which hides the title line.
    int minimumHeightWithoutTitle() const;
    // Loads and draws the histogram of a category's measurements; host failures throw.
    void loadValues(const QString& title, const QList<meas_index_struc*>& measurements);
    void clear();
    void updateReportActions(int total, int reported);

    // The resolution spin box and the stored resolution for the units; the bars stay as they are.
    void setUnits(gen_units_enum units);
    // Rebuilds the bars with the stored resolution and redraws them.
    void updateView();
    void rebuild(int resolution);
    void redraw();

    // For tests and the benchmark: the values and bars as they stand.
    const QList<HistogramBin*>& bins() const { return mBins; }
    double maxCount() const { return mMaxCount; }
    QGraphicsScene* scene() const { return mScene; }
    QGraphicsRectItem* selectedBar() const { return mSelectedBar; }
    QDoubleSpinBox* resolutionSpinBox() const { return ui.histResolutionDoubleSpinBox; }
    // Direct value input, for tests and the benchmark; the list is sorted as loadValues sorts it.
    void setValues(const QList<HistMeasValue*>& values, int direction, const QList<QColor>& colours);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The selected bar's range (internal units, low <= high) and severity; (-1, -1, -1): none.
    void histogramFilterChanged(double lowValue, double highValue, int severity);

public slots:
    void resview_unitsChanged(gen_units_enum units);

private slots:
    void on_histResolutionDoubleSpinBox_valueChanged(double resolution);
    void on_actionSet_as_viewed_triggered();
    void on_actionDesignate_Results_to_be_Fixed_triggered();
    void on_actionReport_all_triggered();
    void on_actionSet_as_Unviewed_triggered();
    void on_actionSet_as_ignored_triggered();
    void on_actionSet_as_not_ignored_triggered();
    void on_actionDesignate_Results_not_to_be_Fixed_triggered();
    void on_actionRemove_from_Report_triggered();

private:
    void applyValues(const QList<HistMeasValue*>& values, int direction, const QList<QColor>& colours);
    void sortValues();
    void clearBins();
    void buildBins(int resolution);
    void countBins();
    QColor barColour(int severity) const;
    QString valueText(double value) const;
    void onScenePress(QGraphicsSceneMouseEvent* event);
    void onSceneRelease(QGraphicsSceneMouseEvent* event);
    void markBar(QGraphicsRectItem* bar, bool selected);
    template <class Tag>
    void tagSelected(Tag tag);

    Ui::histogramClass ui;
    QGraphicsScene* mScene = nullptr;
    IDetailServices* mResview = nullptr;
    gen_units_enum mUnits = GEN_UNITS_MIL;
    gen_units_enum mValueUnits = GEN_UNITS_MIL;
    QList<HistMeasValue*> mValues;
    // The results the host answered mValues for (the list itself, kept shared).
    QList<meas_index_struc*> mValuesOf;
    QList<int> mRangeInfo;
    int mErfRangeDirection = 0;
    QList<QColor> mSeverityColors;
    QList<HistogramBin*> mBins;
    double mMaxCount = 0;
    QGraphicsRectItem* mSelectedBar = nullptr;
    bool mRightPress = false;
};
