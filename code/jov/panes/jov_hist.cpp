/*
 * Groups measured values into bins of one severity and a limited value range, and draws each bin
 * as a bar of logarithmic height. loadValues fetches the values from the window, applyValues sorts
 * them, setUnits settles the resolution, and updateView builds the bins and draws them. Bins hold
 * indices into the sorted mValues, so new values need a rebuild before the next drawing. A click
 * on a bar emits its value range and severity as a filter, and the context menu's tag actions work
 * only while a bar is selected.
 */
#include "panes/jov_hist.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "panes/jov_idetailservices.h"
#include "panes/jov_panetext.h"
#include "tav_units.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Scene geometry: bar i spans x from 50 * i to 50 * (i + 1). Scene y grows downwards, so the
// tallest bar reaches from 120 up to 20.
constexpr double kBarWidth = 50;
constexpr double kBaseline = 120;
constexpr double kTallestBar = 100;  // the bar of the largest count
constexpr int kMaxSeverity = 5;
constexpr char kDirectionCheck[] = "this->mErfRangeDirection == -1";

// Item data keys of a bar rectangle.
enum BarData { BarLow = 0, BarHigh = 1, BarLabel = 2, BarSeverity = 3 };

// Gives 0 for any unit other than mil and micron; a caller has to handle that before it relies on
// the factor.
double unitsPerStep(gen_units_enum units) {
    return units == GEN_UNITS_MIL ? GEN_UNITS_PER_MIL : units == GEN_UNITS_MICRON ? GEN_UNITS_PER_MICRON : 0;
}

}  // namespace

Histogram::Histogram(QWidget* parent) : QFrame(parent) {
    ui.setupUi(this);
    mScene = new QGraphicsScene(this);
    // eventFilter recognises the scene by this name, so the two strings must stay equal.
    mScene->setObjectName(QStringLiteral("HistogramScene"));
    mScene->installEventFilter(this);
    ui.histogramGraphicsView->setScene(mScene);
    ui.histogramLabel->setBackgroundRole(QPalette::Base);
    ui.histogramBottomWidget->setBackgroundRole(QPalette::Base);
    ui.histogramLabel->hide();
    ui.histogramBottomWidget->hide();
    // The heading and the resolution keep their room while no histogram shows, so that the first
    // one shown does not grow the pane.
    for (QWidget* part : {static_cast<QWidget*>(ui.histogramLabel), static_cast<QWidget*>(ui.histogramBottomWidget)})
        jov::keepRoomWhenHidden(part);
    // The view is never shorter than the tallest histogram: its bar with the count above and the
    // two-line range below, and the scroll bar of a histogram wider than the view, so that a
    // squeezed pane gives up room elsewhere, not the bars.
    const QGraphicsSimpleTextItem count(QStringLiteral("0"));
    const QGraphicsSimpleTextItem range(QStringLiteral("0 -\n0"));
    const double tallest = kTallestBar + count.boundingRect().height() + range.boundingRect().height();
    ui.histogramGraphicsView->setMinimumHeight(static_cast<int>(std::ceil(tallest)) +
                                               2 * ui.histogramGraphicsView->frameWidth() +
                                               ui.histogramGraphicsView->horizontalScrollBar()->sizeHint().height());
}

// Bins are created in buildBins and owned here; the HistMeasValue entries are not deleted by this
// class's destructor.
Histogram::~Histogram() { qDeleteAll(mBins); }

void Histogram::setResview(IDetailServices* window, gen_units_enum units) {
    mResview = window;
    // Values fetched through an earlier window must not be reused, so the next loadValues asks
    // again.
    mValuesOf = {};
    if (mResview && !mResview->isDataManagerReady()) {
        ui.actionReport_all->setVisible(false);
        ui.actionRemove_from_Report->setVisible(false);
    }
    // Without these actions the view has no context menu entries, as its menu is made from its own
    // action list.
    if (mResview && !mResview->isDfm4Pads()) {
        auto* separator1 = new QAction(this);
        separator1->setSeparator(true);
        auto* separator2 = new QAction(this);
        separator2->setSeparator(true);
        ui.histogramGraphicsView->addActions({ui.actionSet_as_viewed, ui.actionDesignate_Results_to_be_Fixed,
                                              ui.actionSet_as_ignored, separator1, ui.actionSet_as_Unviewed,
                                              ui.actionDesignate_Results_not_to_be_Fixed, ui.actionSet_as_not_ignored,
                                              separator2, ui.actionReport_all, ui.actionRemove_from_Report});
    }
    // Only stored here; loadValues applies it through setUnits.
    mUnits = units;
}

void Histogram::setTitleVisible(bool visible) { ui.categoryNameLineEdit->setVisible(visible); }

// A hidden title takes no room in the layout, so it is subtracted only while shown. The heading
// and the resolution row keep their room and count either way.
int Histogram::minimumHeightWithoutTitle() const {
    const int title = ui.categoryNameLineEdit->isHidden() ? 0 : ui.categoryNameLineEdit->sizeHint().height();
    return minimumSizeHint().height() - title;
}

void Histogram::loadValues(const QString& title, const QList<meas_index_struc*>& measurements) {
    ui.categoryNameLineEdit->show();
    ui.histogramLabel->show();
    ui.histogramBottomWidget->show();
    ui.categoryNameLineEdit->setText(title);
    ui.categoryNameLineEdit->home(false);
    // The very list whose values the histogram holds (a step into a node of the same results, the
    // results again after a histogram range) is not asked of the host again.
    if (measurements.isEmpty() || !mValuesOf.isSharedWith(measurements) || !mResview) {
        // Forgotten before the host is asked: if the call throws, or there is no window, the next
        // loadValues cannot take the old values for those of its list.
        mValuesOf = {};
        QList<HistMeasValue*> values;
        QList<int> rangeInfo;
        QList<QColor> colours;
        QString text;
        gen_units_enum valueUnits = mValueUnits;
        int direction = 0;
        if (mResview)
            mResview->getMeasurementHistogramInfo(measurements, values, &valueUnits, text, rangeInfo, &direction,
                                                  colours);
        mValueUnits = valueUnits;
        mRangeInfo = rangeInfo;
        applyValues(values, direction, colours);
        // The copy shares its data with the caller's list. Holding it keeps that data alive, so
        // isSharedWith cannot match a different list placed at the same address.
        if (mResview) mValuesOf = measurements;
    }
    // applyValues has already removed the bars for such a direction, so the pane stays empty.
    if (mErfRangeDirection != 1 && mErfRangeDirection != -1) return;
    // Must come before updateView, which reads back the resolution that setUnits stores in the
    // window.
    setUnits(mUnits);
    updateView();
}

// Takes values that belong to no measurement list, so the remembered list is dropped. Nothing is
// drawn here: the bars appear with the next updateView.
void Histogram::setValues(const QList<HistMeasValue*>& values, int direction, const QList<QColor>& colours) {
    mValuesOf = {};
    // buildBins refuses to work with an empty mRangeInfo, so one entry is supplied; its number is
    // not used for the bins.
    mRangeInfo = {static_cast<int>(values.size())};
    applyValues(values, direction, colours);
}

// With a valid direction the old bins stay in place although their indices now refer to new
// values, so the caller must rebuild them next.
void Histogram::applyValues(const QList<HistMeasValue*>& values, int direction, const QList<QColor>& colours) {
    mValues = values;
    mErfRangeDirection = direction;
    mSeverityColors = colours;
    if (direction != 1 && direction != -1) {
        jov::logFailedCheck(kDirectionCheck, __FILE__, __LINE__);
        // The old bars index the old values: they go with them.
        clearBins();
        return;
    }
    sortValues();
}

// By severity, then by value in the range's direction.
void Histogram::sortValues() {
    // Sorted as plain keys beside their entries, so the sort never reaches through the pointers.
    struct Key {
        int severity;
        double value;
        HistMeasValue* entry;
    };
    // Negating the values turns the ascending sort into a descending one: with direction -1 the
    // values 3, 7, 5 get the keys -3, -7, -5 and end up as 7, 5, 3 within their severity.
    const double sign = mErfRangeDirection == 1 ? 1.0 : -1.0;
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(mValues.size()));
    for (HistMeasValue* v : qAsConst(mValues)) keys.push_back({v->severity, sign * v->value, v});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.severity != b.severity ? a.severity < b.severity : a.value < b.value;
    });
    // Writing through the index detaches mValues from a list it still shares, so the caller's list
    // keeps its order.
    for (int i = 0; i < mValues.size(); ++i) mValues[i] = keys[static_cast<size_t>(i)].entry;
}

void Histogram::clear() {
    // The next loadValues has to fetch and sort again, even for the same list.
    mValuesOf = {};
    ui.categoryNameLineEdit->hide();
    ui.histogramLabel->hide();
    ui.histogramBottomWidget->hide();
    clearBins();
}

// A bar without results has nothing to report or to remove.
void Histogram::updateReportActions(int total, int reported) {
    // Of 5 results with 3 reported, only reporting is enabled; with all 5 reported, only removing;
    // with 0 results, neither.
    ui.actionReport_all->setEnabled(reported < total);
    ui.actionRemove_from_Report->setEnabled(total > 0 && !(reported < total));
}

// Converts the window's resolution to the given units, rounds it to the spin box's step, shows it
// and stores the rounded result back, so that the box and the bins agree. It does not rebuild the
// bars; the callers do that afterwards.
void Histogram::setUnits(gen_units_enum units) {
    int r = mResview ? mResview->histogramResolution() : 0;
    double v = 0;
    double minimum = 0, maximum = 0, step = 0, blockedValue = 0;
    if (units == GEN_UNITS_MIL) {
        if (r < 1) r = GEN_UNITS_PER_MIL;
        v = r / double(GEN_UNITS_PER_MIL);
        ui.unitsLabel->setText(jov::catalogueText("@$@#jov_hist@$@#GENERAL@$@#154@$@# mil"));
        // valueText prints with mValueUnits, so that unit has to follow the one chosen for the
        // display; values not listed stay as they are.
        if (mValueUnits == 1) mValueUnits = GEN_UNITS_MIL;
        if (mValueUnits == 11) mValueUnits = static_cast<gen_units_enum>(10);
        minimum = 0.1, maximum = 10.0, step = 0.1, blockedValue = 1.0;
    } else if (units == GEN_UNITS_MICRON) {
        if (r < 1) r = 4000;
        v = r / double(GEN_UNITS_PER_MICRON);
        ui.unitsLabel->setText(jov::catalogueText("@$@#jov_hist@$@#GENERAL@$@#168@$@# micron"));
        if (mValueUnits == 0) mValueUnits = GEN_UNITS_MICRON;
        if (mValueUnits == 10) mValueUnits = static_cast<gen_units_enum>(11);
        minimum = 1.0, maximum = 254.0, step = 1.0, blockedValue = 10.0;
    }
    QDoubleSpinBox* box = ui.histResolutionDoubleSpinBox;
    {
        // Changing the range can clamp the old value and emit valueChanged, which would store a
        // wrong resolution and rebuild the bars midway.
        const QSignalBlocker blocker(box);
        box->setRange(minimum, maximum);
        box->setSingleStep(step);
        box->setValue(blockedValue);
    }
    // For other units the step is still 0, so the division below must not be reached; the
    // resolution goes back as it was read.
    if (units != GEN_UNITS_MIL && units != GEN_UNITS_MICRON) {
        if (mResview) mResview->setHistogramResolution(r);
        return;
    }
    // Rounds to the nearest step: 2.34 mil with step 0.1 gives floor(23.9) = 23 steps, so 2.3. The
    // clamp then raises a result of 0 to one step and limits 300 micron to 254.
    double shown = std::floor(v / step + 0.5) * step;
    shown = std::clamp(shown, step, maximum);
    {
        // Without the resolution slot: the callers build the bars once, with the stored resolution.
        const QSignalBlocker blocker(box);
        box->setValue(shown);
    }
    if (mResview) mResview->setHistogramResolution(static_cast<int>(std::lround(shown * unitsPerStep(units))));
}

// Without a window the resolution is 0, and then no value lies inside an earlier value's limit:
// every value gets a bar of its own.
void Histogram::updateView() {
    rebuild(mResview ? mResview->histogramResolution() : 0);
    redraw();
}

void Histogram::rebuild(int resolution) {
    clearBins();
    // Direction 0 gives an empty histogram quietly, before buildBins would log a failed check.
    if (mErfRangeDirection == 0) return;
    buildBins(resolution);
    countBins();
}

void Histogram::clearBins() {
    qDeleteAll(mBins);
    mBins.clear();
    // The scene owns the bar and deletes it in clear() below, so the pointer must not outlive it.
    mSelectedBar = nullptr;
    mMaxCount = 0;
    mScene->clear();
    // The bars' extent goes with them: left set, an empty histogram would still scroll over it.
    mScene->setSceneRect(QRectF());
}

// Walks the sorted values once. A bin starts at its first value, not on a fixed grid, and its
// limit is exclusive. With direction 1, resolution 10 and one severity, the values 2, 5, 11, 12,
// 30 give the bins 2 to 11, 12 alone and 30 alone. Gaps between values get no bar.
void Histogram::buildBins(int resolution) {
    if (mValues.isEmpty() || mRangeInfo.isEmpty()) return;
    if (mErfRangeDirection != 1 && mErfRangeDirection != -1) {
        jov::logFailedCheck(kDirectionCheck, __FILE__, __LINE__);
        return;
    }
    const int direction = mErfRangeDirection;
    auto* bin = new HistogramBin;
    bin->first = 0;
    bin->severity = mValues.at(0)->severity;
    double limit = mValues.at(0)->value + direction * resolution;
    const int n = static_cast<int>(mValues.size());
    for (int i = 1; i < n; ++i) {
        const HistMeasValue* v = mValues.at(i);
        const bool inside = direction == 1 ? v->value < limit : v->value > limit;
        if (v->severity == bin->severity && inside) continue;
        bin->last = i - 1;
        // Appended before the severity check, so that the early return leaves no bin outside
        // mBins.
        mBins.append(bin);
        // The values are sorted by severity, so those that follow are at least as high; the bins
        // closed so far stay.
        if (v->severity >= kMaxSeverity) {
            jov::logFailedCheck("severity < 5", __FILE__, __LINE__);
            return;
        }
        bin = new HistogramBin;
        bin->first = i;
        bin->severity = v->severity;
        limit = v->value + direction * resolution;
    }
    // The loop closes a bin only when the next one starts, so the last is closed here. A single
    // value gives first = last = 0.
    bin->last = n - 1;
    mBins.append(bin);
}

void Histogram::countBins() {
    mMaxCount = 0;
    for (HistogramBin* bin : mBins) {
        // Both ends are included: first 0 and last 2 make 3 values.
        bin->count = bin->last - bin->first + 1;
        mMaxCount = std::max(mMaxCount, bin->count);
    }
}

QColor Histogram::barColour(int severity) const {
    // A severity without a colour of its own is drawn grey.
    return severity >= 0 && severity < mSeverityColors.size() ? mSeverityColors.at(severity) : QColor(Qt::gray);
}

// A failed conversion gives an empty text. Otherwise the number is cut to six significant digits
// without trailing zeros, so 12.3456789 becomes 12.3457 and 12.50 becomes 12.5.
QString Histogram::valueText(double value) const {
    char text[80] = {};
    if (tav__data_gen_pixels2str_cond(value, mValueUnits, 1, 0, true, text, sizeof text) != 0) return QString();
    return QString::number(QString::fromLatin1(text).toDouble(), 'g', 6);
}

void Histogram::redraw() {
    // A largest count of 1 has the logarithm 0 and would divide by zero, so the scale is 0 and
    // every bar gets the minimum height of 2. With a largest count of 100, a count of 10 is drawn
    // 50 high and a count of 1 is drawn 2 high.
    const double scale = mMaxCount < 0.00001 || mMaxCount <= 1.0 ? 0 : kTallestBar / std::log(mMaxCount);
    mScene->clear();
    mSelectedBar = nullptr;
    const int n = static_cast<int>(mValues.size());
    for (int i = 0; i < mBins.size(); ++i) {
        const HistogramBin* bin = mBins.at(i);
        // A bin that no longer fits the values is skipped; its place stays empty, because x comes
        // from the bin's index.
        if (bin->first < 0 || bin->last >= n) continue;
        const double x = kBarWidth * i;
        const double h = std::max(2.0, std::log(bin->count) * scale);
        QGraphicsRectItem* bar =
            mScene->addRect(x, kBaseline - h, kBarWidth, h, QPen(Qt::black), QBrush(barColour(bin->severity)));
        QGraphicsSimpleTextItem* label = mScene->addSimpleText(QString::number(static_cast<qint64>(bin->count)));
        const QRectF lr = label->boundingRect();
        label->setPos(x + std::trunc((kBarWidth - lr.width()) / 2), kBaseline - h - lr.height());
        // First in sort order, not always the smaller: with direction -1 BarLow holds the larger
        // value, and onSceneRelease puts the two in order.
        bar->setData(BarLow, mValues.at(bin->first)->value);
        bar->setData(BarHigh, mValues.at(bin->last)->value);
        bar->setData(BarLabel, QVariant::fromValue(static_cast<void*>(label)));
        bar->setData(BarSeverity, mValues.at(bin->first)->severity);
        QGraphicsSimpleTextItem* range = mScene->addSimpleText(
            QStringLiteral("%1 -\n%2")
                .arg(valueText(mValues.at(bin->first)->value), valueText(mValues.at(bin->last)->value)));
        range->setPos(x + std::trunc((kBarWidth - range->boundingRect().width()) / 2), kBaseline);
    }
    mScene->setSceneRect(mScene->itemsBoundingRect());
}

// Redraws at once from the values already held; the host is asked only at the next loadValues.
void Histogram::resview_unitsChanged(gen_units_enum units) {
    // The host answers the values in its units.
    mValuesOf = {};
    mUnits = units;
    setUnits(units);
    updateView();
}

// Reached when the box's value changes outside setUnits, which blocks the signal. The bars are
// rebuilt with the value just computed, without reading it back from the window.
void Histogram::on_histResolutionDoubleSpinBox_valueChanged(double resolution) {
    const double per = unitsPerStep(mUnits);
    const int r = per > 0 ? static_cast<int>(std::lround(resolution * per)) : 0;
    if (mResview) mResview->setHistogramResolution(r);
    rebuild(r);
    redraw();
}

// Runs a tag action only while a bar is selected and a window is set. The call carries no bar or
// range, just the window to act on.
template <class Tag>
void Histogram::tagSelected(Tag tag) {
    jov::guardSlot(this, [&] {
        if (mSelectedBar && mResview) tag(*mResview);
    });
}

void Histogram::on_actionSet_as_viewed_triggered() {
    tagSelected([](IDetailServices& w) { w.setViewedTag(true); });
}
void Histogram::on_actionDesignate_Results_to_be_Fixed_triggered() {
    tagSelected([](IDetailServices& w) { w.setToBeFixedTag(true); });
}
void Histogram::on_actionReport_all_triggered() {
    tagSelected([](IDetailServices& w) { w.setReportedTag(true); });
}
void Histogram::on_actionSet_as_Unviewed_triggered() {
    tagSelected([](IDetailServices& w) { w.setViewedTag(false); });
}
void Histogram::on_actionSet_as_ignored_triggered() {
    tagSelected([](IDetailServices& w) { w.setIgnoredTag(true); });
}
void Histogram::on_actionSet_as_not_ignored_triggered() {
    tagSelected([](IDetailServices& w) { w.setIgnoredTag(false); });
}
void Histogram::on_actionDesignate_Results_not_to_be_Fixed_triggered() {
    tagSelected([](IDetailServices& w) { w.setToBeFixedTag(false); });
}
void Histogram::on_actionRemove_from_Report_triggered() {
    tagSelected([](IDetailServices& w) { w.setReportedTag(false); });
}

bool Histogram::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() != QLatin1String("HistogramScene")) return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::GraphicsSceneMousePress) {
        onScenePress(static_cast<QGraphicsSceneMouseEvent*>(event));
        // Not consumed, so the scene still handles the press itself.
        return false;
    }
    if (event->type() == QEvent::GraphicsSceneMouseRelease) {
        onSceneRelease(static_cast<QGraphicsSceneMouseEvent*>(event));
        // Consumed: the scene does not process the release any further.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void Histogram::onScenePress(QGraphicsSceneMouseEvent* event) {
    // Kept for onSceneRelease, because at the release buttons() no longer contains the button that
    // was let go.
    mRightPress = event->buttons() & Qt::RightButton;
    ui.histogramGraphicsView->setContextMenuPolicy(mRightPress ? Qt::ActionsContextMenu : Qt::DefaultContextMenu);
}

// The label comes from the pointer that redraw stored in the bar; it stays valid because the scene
// clears bars and labels together.
void Histogram::markBar(QGraphicsRectItem* bar, bool selected) {
    QPen pen = bar->pen();
    pen.setWidth(selected ? 2 : 1);
    bar->setPen(pen);
    if (auto* label = static_cast<QGraphicsSimpleTextItem*>(bar->data(BarLabel).value<void*>())) {
        QFont font = label->font();
        font.setBold(selected);
        label->setFont(font);
    }
}

void Histogram::onSceneRelease(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem* top = mScene->itemAt(event->scenePos(), QTransform());
    auto* bar = qgraphicsitem_cast<QGraphicsRectItem*>(top);
    // A click on empty space, a count or a range text is no rectangle, so it leaves the selection
    // as it is.
    if (!bar) return;
    if (mSelectedBar) markBar(mSelectedBar, false);
    // A second left click on the selected bar removes the filter, signalled by -1 in all three
    // arguments. A right click keeps the bar selected, so that the context menu has something to
    // act on.
    if (bar == mSelectedBar && !mRightPress) {
        mSelectedBar = nullptr;
        emit histogramFilterChanged(-1.0, -1.0, -1);
        return;
    }
    mSelectedBar = bar;
    markBar(bar, true);
    // Read before the signal, since a receiver that redraws the histogram would delete the bar.
    const double a = bar->data(BarLow).toDouble(), b = bar->data(BarHigh).toDouble();
    emit histogramFilterChanged(std::min(a, b), std::max(a, b), bar->data(BarSeverity).toInt());
}
