// The Summary page of the dashboard: for each assessment area its share of the step's weighted
// red and yellow results, a bar of the red and yellow parts with markers for the viewed share,
// and the area's description on hover. Choosing a row selects the area's page.
#pragma once

#include "model/jov_aaman.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include "ui_jov_aasel.h"

class DiMan;
class FlagCounts;
class QGraphicsView;
class QLabel;

// One row of the Summary: the weighted red and yellow results of an area, and its viewed part.
class AreaSummaryItem {
public:
    // The row's name and description are read from the label's link once, as its document
    // sees them; the label text is rebuilt from them.
    AreaSummaryItem(QLabel* label, QGraphicsView* view);

    double value(int level) const { return inRange(level) ? mValue[level] : 0.0; }
    double viewedValue(int level) const { return inRange(level) ? mViewedValue[level] : 0.0; }
    void clear();
    // Adds the counts of a category of that weight (each product taken as an integer).
    void add(const FlagCounts& counts, int weight);
    // Levels 0 to last of both arrays become percentages of total; all become 0 for a total
    // below 0.00001.
    void normalize(double total, int last);
    // The label shows text as its link; the link target stays the description.
    void setLinkText(const QString& text);

    QLabel* label() const { return mLabel; }
    QGraphicsView* view() const { return mView; }
    const QString& linkText() const { return mLinkText; }
    const QString& description() const { return mDescription; }
    void hide();
    void show();
    bool isHidden() const { return mHidden; }

private:
    static bool inRange(int level) { return level >= 0 && level < kLevels; }
    static constexpr int kLevels = 5;

    double mValue[kLevels] = {};
    double mViewedValue[kLevels] = {};
    QLabel* mLabel;
    QString mLinkText;
    QString mDescription;
    QGraphicsView* mView;
    bool mHidden = false;
};

class AASelection : public QWidget {
    Q_OBJECT
    // The shown rows' link texts ("Etch (40.0%)"), joined by ", ": what a host that reaches the
    // page through the object tree only (the demo host's state line) can read of it.
    Q_PROPERTY(QString summaryText READ summaryText)

public:
    explicit AASelection(QWidget* parent = nullptr);
    ~AASelection() override;

    // The first call sets the page up; every call computes and draws. Later calls keep the store
    // and names of the first.
    void build(AssessmentAreaStore* store, DiMan* names);
    void hideArea(int areaType);
    // A row hidden for an empty area comes back when a later load gives the area results.
    void showArea(int areaType);
    void refreshSummary();
    bool isBuilt() const { return mBuilt; }
    const AreaSummaryItem* row(int areaType) const { return mRows.value(areaType, nullptr); }
    QString summaryText() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void aaSelected(AssessmentArea::AssessmentAreaType aaType);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_etchLabel_linkHovered(const QString& description);
    void on_etchLabel_linkActivated(const QString& link);
    void on_solderLabel_linkHovered(const QString& description);
    void on_solderLabel_linkActivated(const QString& link);
    void on_mechanicalLabel_linkHovered(const QString& description);
    void on_mechanicalLabel_linkActivated(const QString& link);
    void on_compPlaceLabel_linkHovered(const QString& description);
    void on_compPlaceLabel_linkActivated(const QString& link);
    void on_qualityLabel_linkHovered(const QString& description);
    void on_qualityLabel_linkActivated(const QString& link);
    void on_procSetupLabel_linkHovered(const QString& description);
    void on_procSetupLabel_linkActivated(const QString& link);
    void on_handlingLabel_linkHovered(const QString& description);
    void on_handlingLabel_linkActivated(const QString& link);
    void on_netlistLabel_linkHovered(const QString& description);
    void on_netlistLabel_linkActivated(const QString& link);
    void on_layercompareLabel_linkHovered(const QString& description);
    void on_layercompareLabel_linkActivated(const QString& link);
    void on_otherLabel_linkHovered(const QString& description);
    void on_otherLabel_linkActivated(const QString& link);

private:
    void computeDistribution();
    void drawBars();
    void showDescription(QObject* scene);
    void showDescriptionText(const QString& description);
    static int sceneAreaType(const QObject* object);

    Ui::AASelectionClass mUi;
    AssessmentAreaStore* mStore = nullptr;
    DiMan* mNames = nullptr;
    QHash<int, AreaSummaryItem*> mRows;
    bool mBuilt = false;
};
