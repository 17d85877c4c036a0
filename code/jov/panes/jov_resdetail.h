// The detail pane of an assessment-area page: for a category its title, description, picture and
// histogram; for one result its measurement line, a severity strip and a tab-aligned details text;
// on the netlist page the net list pane in place of the details text.
#pragma once

#include "gen_units.h"
#include "kos_bview_records.h"
#include "meas_index.h"
#include "tav_net_layers.h"
#include "ui_jov_resdetail.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class Histogram;
class IDetailServices;
class JovDataManager;
class Netlist;
class QGraphicsScene;

class ResultDetails : public QFrame {
    Q_OBJECT
public:
    explicit ResultDetails(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

    // Once per page. The caller connects the window's units and tag changes to the two slots.
    void setResview(IDetailServices* resview, JovDataManager* dataManager, gen_units_enum units, bool netlistMode);
    Histogram* histogram() const;
    Netlist* netlist() const;
    void setBottomFrameVisible(bool visible);
    void setHistogramEnabled(bool enabled) {
        mHistogramEnabled = enabled;
        updateGeometry();
    }
    void setHistogramView(bool on, bool force);
    bool isHistogramView() const { return mHistogramView; }
    void clear();
    void showCategory(const QString& name, const QString& note, const QString& description, const QString& imagePath,
                      const QList<meas_index_struc*>& measurements, bool fillHistogram);
    void showResult(const QString& pathText, const MeasResultRecord& record, int resultNumber,
                    const QString& issueMessage, bool yellowAllowed, bool rangeVisible);
    void setHorizontalLayout(bool horizontal);

    // --- Netlist page only; elsewhere they do nothing ---
    void showNet(const QString& netName);
    QString netlistText() const;
    void netNames(QStringList& out) const;
    void clearNetHighlight();
    void setNetLayer(const LayerViewState* states, int count);

    // The range row's legend: "= All Red" and the like, or the threshold rule of types 6 and 7.
    static QString rangeLegendText(const QString& rangeText, erf_range_type_enum rangeType);
    // The threshold word of the reduced mode: the third word for range type 1, else the fifth;
    // empty when the text has fewer words.
    static QString thresholdWord(const QString& rangeText, int rangeType);
    // The category name with its lead-type suffix spelled out.
    static QString normalisedCategoryName(const QString& name);
    // The measurement line's lead-type suffix of a path, e.g. " (Leaded to Leaded)".
    static QString leadTypeSuffix(const QString& pathText);
    void drawSeverityStrip(int severity, bool yellowAllowed);

    // For tests.
    QGraphicsScene* stripScene() const { return mStripScene; }
    QString detailsText() const { return ui.detailsInfoPlainTextEdit->toPlainText(); }
    QString titleText() const { return ui.categoryNameLineEdit->text(); }
    QString measurementText() const { return ui.measurementLineEdit->text(); }
    void setSeverityColours(const QList<QColor>& colours, erf_range_type_enum rangeType) {
        mSeverityColors = colours;
        mRangeType = rangeType;
    }
    int measurementCount() const { return mMeasurementCount; }
    Ui::ResultDetailsClass& form() { return ui; }

public slots:
    void resview_unitsChanged(gen_units_enum units);
    void resview_measurementChanged();

private:
    void updateMeasFrame();
    void refreshSelection();
    void showImage(const QString& imagePath);

    Ui::ResultDetailsClass ui;
    QGraphicsScene* mStripScene = nullptr;
    QGraphicsScene* mImageScene = nullptr;
    IDetailServices* mResview = nullptr;
    int mMeasurementCount = 0;
    bool mHistogramView = true;
    bool mNetlistMode = false;
    QList<QColor> mSeverityColors;
    erf_range_type_enum mRangeType = ERF_RANGE_TYPE_ALL_RED;
    bool mHistogramEnabled = true;
    bool mHorizontalLayout = false;
};
