/*
 * Shows how the weighted red and yellow results spread over the assessment areas, with a label and
 * a bar for each, and emits aaSelected when a row is chosen. build creates rows and scenes once;
 * refreshSummary then runs computeDistribution, which sums category counters into percentages, and
 * drawBars, which puts them on labels and scenes. The two steps share only mRows, so a resize
 * needs drawing alone. Hiding or showing a row recomputes nothing, so it must precede the refresh
 * that is to take it into account.
 */
#include "dashboard/jov_aasel.h"

#include "model/jov_diman.h"

#include <QBrush>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace {

// The link of a rich-text label: its visible text and its target, as the label's document reads
// them (entities and quotes resolved).
void readLink(const QString& richText, QString* text, QString* target) {
    // A text document parses the label's HTML, so the text comes out without tags. It is the text
    // of the whole label, not just of the anchor.
    QTextDocument document;
    document.setHtml(richText);
    *text = document.toPlainText().trimmed();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                *target = format.anchorHref();
                // The first anchor with a target wins. A label without one leaves *target as the
                // caller had it, which for a new row is an empty description.
                return;
            }
        }
}

const QColor kRed(252, 26, 26, 255);
const QColor kYellow(252, 252, 26, 255);

}  // namespace

// ---- AreaSummaryItem

AreaSummaryItem::AreaSummaryItem(QLabel* label, QGraphicsView* view) : mLabel(label), mView(view) {
    // This must happen before setLinkText first rewrites the label, because later texts carry a
    // percentage that must not become part of the name.
    if (mLabel) readLink(mLabel->text(), &mLinkText, &mDescription);
}

void AreaSummaryItem::clear() {
    std::fill(std::begin(mValue), std::end(mValue), 0.0);
    std::fill(std::begin(mViewedValue), std::end(mViewedValue), 0.0);
}

// Level 0 is drawn red and level 1 yellow. Three results of weight 5 at level 0 add 15 to
// mValue[0]; if one of them is flagged, mViewedValue[0] gains 5.
void AreaSummaryItem::add(const FlagCounts& counts, int weight) {
    if (weight == 0) return;
    for (int i = 0; i < kLevels; ++i) {
        mValue[i] += static_cast<int>(counts.count(i) * weight);
        mViewedValue[i] += static_cast<int>(counts.flaggedCount(i) * weight);
    }
}

void AreaSummaryItem::normalize(double total, int last) {
    // Guards the divisions below: with no weighted results there is nothing to share out, and all
    // five levels become 0, not just those up to last.
    if (total < 0.00001) {
        clear();
        return;
    }
    // Viewed values are divided by the same total as the full ones, so a marker can be measured
    // against its bar. With a total of 50, a value of 20 becomes 40 and a viewed value of 5
    // becomes 10. Levels above last keep their weighted sums.
    for (int i = 0; i <= last && i < kLevels; ++i) {
        mValue[i] = mValue[i] * 100 / total;
        mViewedValue[i] = mViewedValue[i] * 100 / total;
    }
}

void AreaSummaryItem::setLinkText(const QString& text) {
    if (!mLabel) return;
    // Both strings are escaped so that quotes or angle brackets in them cannot break the link.
    // Passing them in a single arg call also keeps a "%2" inside the description from being taken
    // for a placeholder.
    mLabel->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(mDescription.toHtmlEscaped(), text.toHtmlEscaped()));
}

void AreaSummaryItem::hide() {
    // The flag is kept apart from the widgets' own visibility, which is also false while the whole
    // page is not on screen. The totals and summaryText go by this flag.
    mHidden = true;
    if (mLabel) mLabel->hide();
    if (mView) mView->hide();
}

void AreaSummaryItem::show() {
    mHidden = false;
    if (mLabel) mLabel->show();
    if (mView) mView->show();
}

// ---- AASelection

AASelection::AASelection(QWidget* parent) : QWidget(parent) {
    // Registers the signal's argument type by name, which queued connections need in order to copy
    // it.
    qRegisterMetaType<AssessmentArea::AssessmentAreaType>("AssessmentArea::AssessmentAreaType");
    mUi.setupUi(this);
    const QList<QLabel*> labels = {mUi.etchLabel,         mUi.solderLabel,    mUi.mechanicalLabel, mUi.compPlaceLabel,
                                   mUi.qualityLabel,      mUi.procSetupLabel, mUi.handlingLabel,   mUi.netlistLabel,
                                   mUi.layercompareLabel, mUi.otherLabel};
    // A QLabel that opens links itself does not emit linkActivated, and the slots below depend on
    // that signal. The link targets here are descriptions, not addresses to open.
    for (QLabel* label : labels) label->setOpenExternalLinks(false);
    const QList<QGraphicsView*> views = {
        mUi.etchGraphicsView,         mUi.solderGraphicsView,    mUi.mechanicalGraphicsView, mUi.compPlaceGraphicsView,
        mUi.qualityGraphicsView,      mUi.procSetupGraphicsView, mUi.handlingGraphicsView,   mUi.netlistGraphicsView,
        mUi.layercompareGraphicsView, mUi.otherGraphicsView};
    // The cursor is set on the viewport because that is the widget under the mouse inside a
    // graphics view.
    for (QGraphicsView* view : views) view->viewport()->setCursor(Qt::PointingHandCursor);
}

// The rows are plain objects without a Qt parent, so they are deleted here. Their labels and views
// belong to the form, and the scenes are children of this page.
AASelection::~AASelection() { qDeleteAll(mRows); }

void AASelection::build(AssessmentAreaStore* store, DiMan* names) {
    if (!mBuilt) {
        mStore = store;
        mNames = names;
        qDeleteAll(mRows);
        mRows.clear();
        const struct {
            int key;
            QLabel* label;
            QGraphicsView* view;
        } rows[] = {{AssessmentArea::Etch, mUi.etchLabel, mUi.etchGraphicsView},
                    {AssessmentArea::Solder, mUi.solderLabel, mUi.solderGraphicsView},
                    {AssessmentArea::Mechanical, mUi.mechanicalLabel, mUi.mechanicalGraphicsView},
                    {AssessmentArea::ComponentPlacement, mUi.compPlaceLabel, mUi.compPlaceGraphicsView},
                    {AssessmentArea::Quality, mUi.qualityLabel, mUi.qualityGraphicsView},
                    {AssessmentArea::ProcessSetup, mUi.procSetupLabel, mUi.procSetupGraphicsView},
                    {AssessmentArea::Handling, mUi.handlingLabel, mUi.handlingGraphicsView},
                    {AssessmentArea::LayerCompare, mUi.layercompareLabel, mUi.layercompareGraphicsView},
                    {AssessmentArea::Netlist, mUi.netlistLabel, mUi.netlistGraphicsView},
                    {AssessmentArea::Undefined, mUi.otherLabel, mUi.otherGraphicsView}};
        for (const auto& row : rows) {
            mRows.insert(row.key, new AreaSummaryItem(row.label, row.view));
            // setScene does not take ownership, so the page is made the scene's parent.
            auto* scene = new QGraphicsScene(this);
            // The name carries the row's key to the event filter: key 3 gives "AaScene_3", from
            // which sceneAreaType reads 3 again. The prefix must stay the one eventFilter tests
            // for and must not contain an underscore itself.
            scene->setObjectName(QStringLiteral("%1_%2").arg(QStringLiteral("AaScene")).arg(row.key));
            scene->setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
            scene->installEventFilter(this);
            row.view->setScene(scene);
            row.view->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        mBuilt = true;
    }
    // Runs on later calls too, so build also serves to update a page that is already set up.
    refreshSummary();
}

void AASelection::hideArea(int areaType) {
    if (AreaSummaryItem* item = mRows.value(areaType, nullptr)) item->hide();
}

void AASelection::showArea(int areaType) {
    if (AreaSummaryItem* item = mRows.value(areaType, nullptr)) item->show();
}

void AASelection::refreshSummary() {
    if (!mBuilt) return;
    computeDistribution();
    drawBars();
}

void AASelection::computeDistribution() {
    // The rows still hold the percentages of the last run, so they are emptied before new counts
    // are added. Without a store or names they stay at 0.
    for (AreaSummaryItem* item : mRows) item->clear();
    if (!mNames || !mStore) return;
    // The category counters, not the results: the work grows with the categories only.
    QList<int> ids;
    mNames->categoryIds(ids);
    for (int id : ids) {
        QString innerName;
        FlagCounts totals;
        mNames->categoryFlagSummary(id, innerName, totals);
        // The inner name holds the action on its first line and the category on its second: "A\nB"
        // gives action A and category B. A missing second line gives an empty category.
        const QString action = innerName.section(QLatin1Char('\n'), 0, 0);
        const QString category = innerName.section(QLatin1Char('\n'), 1, 1);
        const int area = mStore->areaTypeOf(action, category);
        AreaSummaryItem* item = mRows.value(area, nullptr);
        // A category whose area has no row is left out of the sums and so also out of the total.
        if (item) item->add(totals, mStore->categoryWeight(area, action, category));
    }
    // The shares are of the rows the page shows: together they make the 100% its text promises.
    double total = 0;
    for (const AreaSummaryItem* item : mRows)
        if (!item->isHidden()) total += item->value(1) + item->value(0);
    // Only levels 0 and 1 are converted, the two that make up the total. Hidden rows are converted
    // as well, though their values are not part of that total.
    for (AreaSummaryItem* item : mRows) item->normalize(total, 1);
}

void AASelection::drawBars() {
    const QPen redPen(kRed);
    const QBrush redBrush(kRed, Qt::SolidPattern);
    const QPen yellowPen(kYellow);
    const QBrush yellowBrush(kYellow, Qt::SolidPattern);
    const QPen blackPen(Qt::black);
    for (AreaSummaryItem* item : mRows) {
        const double share = item->value(1) + item->value(0);
        // Starts from the stored name, not from the label's current text, so repeated drawing does
        // not pile up percentages.
        item->setLinkText(QStringLiteral("%1 (%2%)").arg(item->linkText(), QString::number(share, 'f', 1)));
        QGraphicsView* view = item->view();
        // The label above is updated even when the view cannot be drawn, so the text does not
        // depend on the bar.
        if (!view || !view->isVisible() || !view->scene()) continue;
        QGraphicsScene* scene = view->scene();
        // Deletes the bars and markers of the previous drawing, which would otherwise stay under
        // the new ones.
        scene->clear();
        const int width = view->width();
        const int height = view->height();
        // The scene covers the view exactly, so that a width in per cent of it is a share.
        scene->setSceneRect(0, 0, width, height);
        const int barHeight = height - 3;
        const int middle = height / 2;
        // Pixels for one per cent: in a view 200 wide f is 2, so a red share of 40 makes a bar 80
        // wide.
        const double f = width * 0.01;

        double red = std::min(item->value(0) * f, double(width));
        if (red > 0)
            scene->addRect(0, 0, red, barHeight, redPen, redBrush)->setZValue(1);
        else
            red = 0;
        const double viewedRed = std::min(item->viewedValue(0) * f, double(width));
        // A marker is a line at half height with an upright line at its end. One of a single pixel
        // or less is left out.
        if (viewedRed > 1 && viewedRed <= width) {
            scene->addLine(0, middle, viewedRed, middle, blackPen)->setZValue(2);
            scene->addLine(viewedRed, 1, viewedRed, barHeight, blackPen)->setZValue(2);
        }
        const double x = red;
        // Yellow begins where red ends and gets at most the width that is left: after 80 of 200
        // pixels, no more than 120. It has the default z value 0, below red at 1 and the markers
        // at 2.
        const double yellow = std::min(item->value(1) * f, width - x);
        if (yellow > 0 && x + yellow <= width) scene->addRect(x, 0, yellow, barHeight, yellowPen, yellowBrush);
        // The yellow marker is measured from the start of the yellow part, not from the left edge.
        const double viewedYellow = item->viewedValue(1) * f;
        if (viewedYellow > 1 && x + viewedYellow <= width) {
            scene->addLine(x, middle, x + viewedYellow, middle, blackPen)->setZValue(2);
            scene->addLine(x + viewedYellow, 1, x + viewedYellow, barHeight, blackPen)->setZValue(2);
        }
        view->viewport()->update();
    }
}

QString AASelection::summaryText() const {
    QStringList parts;
    // The keys are listed because a QHash has no fixed order. Netlist (8) comes before layer
    // compare (7), and the row for other results (-1) is last.
    for (int key : {0, 1, 2, 3, 4, 5, 6, 8, 7, -1}) {
        const AreaSummaryItem* item = mRows.value(key, nullptr);
        if (!item || item->isHidden()) continue;
        QString text;
        QString unused;
        // The text is read back from the label because linkText holds the name without its
        // percentage.
        readLink(item->label()->text(), &text, &unused);
        parts.append(text);
    }
    return parts.join(QStringLiteral(", "));
}

void AASelection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The shares do not depend on the size, so drawing again is enough. Before build there are no
    // rows or scenes to draw.
    if (mBuilt) drawBars();
}

// Returns the number after the first underscore of the object's name. A null object, a name
// without an underscore or one without a number gives -1, the same number that otherLabel's link
// sends.
int AASelection::sceneAreaType(const QObject* object) {
    if (!object) return -1;
    const QString name = object->objectName();
    const int separator = name.indexOf(QLatin1Char('_'));
    if (separator < 0) return -1;
    bool ok = false;
    const int key = name.mid(separator + 1).toInt(&ok, 10);
    return ok ? key : -1;
}

void AASelection::showDescription(QObject* scene) {
    if (const AreaSummaryItem* item = mRows.value(sceneAreaType(scene), nullptr))
        showDescriptionText(item->description());
}

void AASelection::showDescriptionText(const QString& description) {
    // Plain text format shows any markup characters in a description as they are.
    mUi.descriptionLabel->setTextFormat(Qt::PlainText);
    mUi.descriptionLabel->setText(description);
}

bool AASelection::eventFilter(QObject* watched, QEvent* event) {
    if (watched && watched->objectName().startsWith(QLatin1String("AaScene"))) {
        // Moving over a bar does what hovering over the label's link does, and releasing a button
        // there does what clicking the link does. Returning true keeps the scene from handling the
        // event too.
        if (event->type() == QEvent::GraphicsSceneMouseMove) {
            showDescription(watched);
            return true;
        }
        if (event->type() == QEvent::GraphicsSceneMouseRelease) {
            emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(sceneAreaType(watched)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// setupUi connects these slots by their names, on_<object>_<signal>, so renaming a slot or its
// label in the form loses the connection without a compile error. The numbers sent must agree with
// the keys of mRows.
void AASelection::on_etchLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_etchLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(0));
}
void AASelection::on_solderLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_solderLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(1));
}
void AASelection::on_mechanicalLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_mechanicalLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(2));
}
void AASelection::on_compPlaceLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_compPlaceLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(3));
}
void AASelection::on_qualityLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_qualityLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(4));
}
void AASelection::on_procSetupLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_procSetupLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(5));
}
void AASelection::on_handlingLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_handlingLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(6));
}
void AASelection::on_netlistLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_netlistLabel_linkActivated(const QString& /*link*/) {
    // Netlist sends 8 and layer compare 7, so the numbers do not follow the order of these slots.
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(8));
}
void AASelection::on_layercompareLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_layercompareLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(7));
}
void AASelection::on_otherLabel_linkHovered(const QString& description) { showDescriptionText(description); }
void AASelection::on_otherLabel_linkActivated(const QString& /*link*/) {
    emit aaSelected(static_cast<AssessmentArea::AssessmentAreaType>(-1));
}
