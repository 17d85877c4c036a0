/*
 * Fills the detail pane for the chosen category or result: title, image, histogram, severity strip
 * and text. showCategory has to run before showResult, because it sets the measurement count, the
 * severity colours and the range type that showResult prints and draws with. In netlist mode a
 * result goes to the net list frame instead of the text. setHistogramView and clear switch the
 * parts on and off and then call updateMeasFrame, which keeps their common frame visible while at
 * least one of them is. The changed units or measurement signals lead to refreshSelection, which
 * has the services show the current measurement again unless the histogram view is on.
 */
#include "panes/jov_resdetail.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "gen.h"
#include "panes/jov_hist.h"
#include "panes/jov_idetailservices.h"
#include "panes/jov_netlist.h"
#include "panes/jov_panetext.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPixmap>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// One lead type: the pattern recognises it in a name or path, categoryText replaces the suffix in
// a category name, and resultText is appended to the measured value.
struct LeadType {
    const char* pattern;
    const char* suffix;
    const char* categoryText;
    const char* resultText;
};

// Tried in this order; the first that matches wins.
const LeadType kLeadTypes[] = {
    {"(^.*;.*)(_ww)", "_ww", "_lead_to_lead", " (Leaded to Leaded)"},
    {"(^.*;.*)(_nn)", "_nn", "_no_lead_to_no_lead", " (Unleaded to Unleaded)"},
    {"(^.*;.*)(_wn)", "_wn", "_lead_to_no_lead", " (Leaded to Unleaded)"},
    {"(^.*;.*)(_nw)", "_nw", "_no_lead_to_lead", " (Unleaded to Leaded)"},
    {"(^.*;.*)(_w)", "_w", "_lead", " (Leaded)"},
    {"(^.*;.*)(_n)", "_n", "_no_lead", " (Unleaded)"},
};

const LeadType* matchLeadType(const QString& text) {
    // The order of the table matters: the patterns are not tied to the end of the text, so "_w"
    // would also match inside "_ww" and "_wn". The two-letter entries therefore stand first. A
    // text without a semicolon matches none of them.
    for (const LeadType& lead : kLeadTypes) {
        static_cast<void>(lead);
        const QRegularExpression re(QString::fromLatin1(lead.pattern));
        if (re.match(text).hasMatch()) return &lead;
    }
    return nullptr;
}

// A zero-terminated text of a fixed host field, never read past the field.
template <size_t N>
QString utf8Field(const char (&field)[N]) {
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, N)));
}
// The same for labels in the local 8-bit encoding, which showResult uses for the check and model
// labels.
template <size_t N>
QString local8BitField(const char (&field)[N]) {
    return QString::fromLocal8Bit(field, static_cast<int>(strnlen(field, N)));
}

QString text(const char* key) { return jov::catalogueText(key); }

QStringList words(const QString& s) { return s.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The text of a change-list element: added, modified and deleted names.
QString changesText(const meas_element_entry& e) {
    const auto& c = e.changes;
    // The leading newline puts the list below the label that showResult writes in front of it.
    QString out = QStringLiteral("\n");
    const auto name = [](const char* const* list, int i) {
        // A null list or a null name gives an empty text, so a gap in the host's array leaves an
        // empty column and is not read through.
        return list && list[i] ? QString::fromUtf8(list[i]) : QString();
    };
    if (c.added_count > 0 && c.added) {
        out = out + text("@$@#jov_resdetail@$@#GENERAL@$@#455@$@#Added");
        for (int i = 0; i < c.added_count; ++i) out += QStringLiteral("\t%1\n").arg(name(c.added, i));
    }
    if (c.modified_count > 0 && c.modified) {
        out = out + text("@$@#jov_resdetail@$@#GENERAL@$@#463@$@#Modified");
        // Each modified entry takes three consecutive names, so modified_count counts triples: two
        // entries use the indexes 0 to 5.
        for (int i = 0; i < c.modified_count; ++i)
            out += QLatin1Char('\t') + name(c.modified, 3 * i) + QLatin1Char('\t') + name(c.modified, 3 * i + 1) +
                   QLatin1Char('\t') + name(c.modified, 3 * i + 2) + QLatin1Char('\n');
    }
    if (c.deleted_count > 0 && c.deleted) {
        out = out + text("@$@#jov_resdetail@$@#GENERAL@$@#473@$@#Deleted");
        for (int i = 0; i < c.deleted_count; ++i) out += QStringLiteral("\t%1\n").arg(name(c.deleted, i));
    }
    return out;
}

}  // namespace

ResultDetails::ResultDetails(QWidget* parent) : QFrame(parent) {
    ui.setupUi(this);
    // The pane is the parent of both scenes and deletes them with itself.
    mStripScene = new QGraphicsScene(this);
    ui.measurementGraphicsView->setScene(mStripScene);
    ui.measurementGraphicsView->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    mImageScene = new QGraphicsScene(this);
    ui.detailsCategoryGraphicsView->setScene(mImageScene);
    ui.detailsCategoryGraphicsView->setAlignment(Qt::AlignCenter);
    ui.measurementFrame->hide();
    ui.detailsInfoPlainTextEdit->hide();
    ui.netlistDetailsFrame->hide();
    ui.histogramFrame->setTitleVisible(false);
    // What a shown result adds keeps its room while hidden: showing the first result does not
    // make the pane larger, which would take the room from the tree above it.
    for (QWidget* part : {static_cast<QWidget*>(ui.categoryNameLineEdit), static_cast<QWidget*>(ui.measurementFrame)})
        jov::keepRoomWhenHidden(part);
    updateMeasFrame();
}

QSize ResultDetails::minimumSizeHint() const {
    QSize size = QFrame::minimumSizeHint();
    // In the side-by-side layout, or once a result is shown, the ordinary hint is right and
    // nothing is added.
    if (mHorizontalLayout || !ui.measFrame->isHidden()) return size;
    // While the pane shows no result it asks for the room one takes (the histogram fills it
    // meanwhile), so that the first result shown takes nothing from the tree above.
    const bool histogramBeside = mHistogramEnabled && !mNetlistMode;
    const int withResult = ui.measFrame->minimumSizeHint().height() +
                           (histogramBeside ? ui.histogramFrame->minimumHeightWithoutTitle() : 0);
    const int now = ui.histogramFrame->isHidden() ? 0 : ui.histogramFrame->minimumSizeHint().height();
    // Adds what a result would need beyond the histogram shown now: with 300 for a result and 120
    // for the histogram the hint grows by 180. A histogram that is already taller adds nothing.
    size.rheight() += std::max(0, withResult - now);
    return size;
}

// The frame of a result's parts shows while one of them does; a blank frame would stand above the
// histogram otherwise.
void ResultDetails::updateMeasFrame() {
    // isHidden asks about the part itself. isVisible would be false for each part while this frame
    // is hidden, and the frame could then not come back.
    const bool filled = !ui.categoryNameLineEdit->isHidden() || !ui.measurementFrame->isHidden() ||
                        !ui.detailsInfoPlainTextEdit->isHidden() || !ui.netlistDetailsFrame->isHidden();
    ui.measFrame->setVisible(filled);
}

Histogram* ResultDetails::histogram() const { return ui.histogramFrame; }
Netlist* ResultDetails::netlist() const { return ui.netlistDetailsFrame; }

// Outside netlist mode, or with a null services pointer, the net list frame is left unset and no
// layers are read.
void ResultDetails::setResview(IDetailServices* resview, JovDataManager* dataManager, gen_units_enum units,
                               bool netlistMode) {
    ui.histogramFrame->setResview(resview, units);
    mResview = resview;
    mNetlistMode = netlistMode;
    // A result shows its net list on the Netlist page and its text elsewhere.
    jov::keepRoomWhenHidden(netlistMode ? static_cast<QWidget*>(ui.netlistDetailsFrame)
                                        : static_cast<QWidget*>(ui.detailsInfoPlainTextEdit));
    if (!mNetlistMode || !mResview) return;
    ui.netlistDetailsFrame->setResview(resview, dataManager);
    // The records are the caller's, also when the listing throws after making some.
    QList<layerInfo*> layers;
    // Holds the address of the list and not the records, so it also frees those added later. The
    // list is declared first and so outlives this guard. The records are gone when the method
    // ends, and the stack-up must not keep pointers to them.
    const std::unique_ptr<void, void (*)(void*)> drop(&layers,
                                                      [](void* p) { qDeleteAll(*static_cast<QList<layerInfo*>*>(p)); });
    mResview->getLayers(layers);
    ui.netlistDetailsFrame->setLayers(layers);
}

void ResultDetails::setBottomFrameVisible(bool visible) { ui.bottomFrame->setVisible(visible); }

// "a;b_ww" becomes "a;b_lead_to_lead". A name that matches no lead type is returned unchanged.
QString ResultDetails::normalisedCategoryName(const QString& name) {
    const LeadType* lead = matchLeadType(name);
    if (!lead) return name;
    QString out = name;
    return out.replace(QString::fromLatin1(lead->suffix), QString::fromLatin1(lead->categoryText));
}

// Uses the same table for a result: a path such as "a;b_ww" yields " (Leaded to Leaded)", a path
// without a lead type yields an empty text.
QString ResultDetails::leadTypeSuffix(const QString& pathText) {
    const LeadType* lead = matchLeadType(pathText);
    return lead ? QString::fromLatin1(lead->resultText) : QString();
}

void ResultDetails::showCategory(const QString& name, const QString& note, const QString& description,
                                 const QString& imagePath, const QList<meas_index_struc*>& measurements,
                                 bool fillHistogram) {
    try {
        const QString shownName = normalisedCategoryName(name);
        // Kept for showResult, which prints it as the total in "#2 of 15".
        mMeasurementCount = static_cast<int>(measurements.size());
        // The path of an action row already names the action in parentheses.
        const bool noteShown = note.isEmpty() || shownName.contains(QStringLiteral("(%1)").arg(note));
        const QString title =
            noteShown ? QStringLiteral("%1\t%2").arg(text("@$@#jov_resdetail@$@#GENERAL@$@#224@$@#Category"), shownName)
                      : QStringLiteral("%1\t%2  (%3)")
                            .arg(text("@$@#jov_resdetail@$@#GENERAL@$@#230@$@#Category"), shownName, note);
        // Without fillHistogram the histogram keeps the values it has; the rest of the pane
        // changes to the new category.
        if (fillHistogram) ui.histogramFrame->loadValues(title, measurements);
        // A category alone has no result to show, so the name field is hidden while its text is
        // set below. setHistogramView shows it again when a result appears.
        ui.categoryNameLineEdit->hide();
        updateMeasFrame();
        ui.categoryNameLineEdit->setText(title);
        // Moves the cursor to the start, so that a long title shows its beginning instead of its
        // end.
        ui.categoryNameLineEdit->home(false);
        ui.categoryNameLineEdit->setToolTip(title);
        ui.detailsCategoryDescriptionPlainTextEdit->setPlainText(description);
        showImage(imagePath);
        // A category without measurements has no colours and no range of its own.
        mSeverityColors.clear();
        mRangeType = ERF_RANGE_TYPE_ALL_RED;
        // The colours and the range type are taken from the first measurement and used for each
        // result of the category. A null first entry or missing services leaves the defaults set
        // above.
        if (!measurements.isEmpty() && measurements.first() && mResview) {
            mResview->getSeverityColors(measurements.first(), &mSeverityColors);
            mResview->getRangeType(measurements.first(), &mRangeType);
        }
    } catch (InternalException& e) {
        showInternalException(this, e);
        // Qt stacks override cursors and this takes one off; with none set it does nothing.
        QApplication::restoreOverrideCursor();
    } catch (...) {
        showUnknownException(this);
        QApplication::restoreOverrideCursor();
    }
}

void ResultDetails::showImage(const QString& imagePath) {
    QPixmap image;
    const bool loaded = !imagePath.isEmpty() && image.load(imagePath);
    // The scene is cleared before the test, so a category without a readable image shows an empty
    // view and not the image of the one before.
    mImageScene->clear();
    if (!loaded) return;
    QGraphicsView* view = ui.detailsCategoryGraphicsView;
    // An image smaller than the view in both directions keeps its size. Otherwise it is scaled
    // into the view less 3 pixels each way: 400 by 100 in a view of 203 by 103 becomes 200 by 50.
    if (view->width() > image.width() && view->height() > image.height())
        mImageScene->addPixmap(image);
    else
        mImageScene->addPixmap(
            image.scaled(view->width() - 3, view->height() - 3, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    view->show();
}

QString ResultDetails::thresholdWord(const QString& rangeText, int rangeType) {
    // Range type 1 takes the third word and the others take the fifth: "a b 5 c 7" gives 5 or 7. A
    // shorter text gives an empty result.
    const QStringList w = words(rangeText);
    const int at = rangeType == 1 ? 2 : 4;
    return at < w.size() ? w.at(at) : QString();
}

QString ResultDetails::rangeLegendText(const QString& rangeText, erf_range_type_enum rangeType) {
    // Matches from the first "= " to the end. A range text without it is returned unchanged,
    // because there is nothing to replace.
    static const QRegularExpression tail(QStringLiteral("= .*$"));
    QString out = rangeText;
    switch (rangeType) {
        case ERF_RANGE_TYPE_ALL_RED:
            return out.replace(tail, text("@$@#jov_resdetail@$@#GENERAL@$@#637@$@#= All Red"));
        case ERF_RANGE_TYPE_ALL_YELLOW:
            return out.replace(tail, text("@$@#jov_resdetail@$@#GENERAL@$@#641@$@#= All Yellow"));
        case ERF_RANGE_TYPE_ALL_GREEN:
            return out.replace(tail, text("@$@#jov_resdetail@$@#GENERAL@$@#645@$@#= All Green"));
        case ERF_RANGE_TYPE_ALL_BLUE:
            return out.replace(tail, text("@$@#jov_resdetail@$@#GENERAL@$@#649@$@#= All Blue"));
        case ERF_RANGE_TYPE_RED_BELOW:
        case ERF_RANGE_TYPE_RED_ABOVE: {
            const QStringList w = words(rangeText);
            // A text without a threshold word is shown as it stands.
            if (w.size() < 3) return out;
            // The threshold is the third word from the end. "Limit 0.20 = x" with a range that is
            // red below becomes "Limit 0.20 = Red when < 0.2". A word that is not a number counts
            // as 0.
            const double threshold = w.at(w.size() - 3).toDouble();
            int lowSeverity = 1;
            bool exists = false;
            // A failed read or a missing entry counts as 1, which gives the strict signs: a value
            // equal to the threshold is then not described as red. With 0 the signs become "<="
            // and ">=".
            if (gen__cfg_get("chk_thresh_as_low_severity", &lowSeverity, &exists) != 0 || !exists) lowSeverity = 1;
            const bool strict = lowSeverity != 0;
            const QString op = rangeType == ERF_RANGE_TYPE_RED_BELOW ? (strict ? "<" : "<=") : (strict ? ">" : ">=");
            return out.replace(tail, QStringLiteral("= Red when %1 %2").arg(op, QString::number(threshold, 'g')));
        }
        default:
            return out;
    }
}

// Draws a row of equally wide colour boxes, with a black dot in the box of the result's severity.
// When a check fails, the strip drawn before stays and the failure is logged.
void ResultDetails::drawSeverityStrip(int severity, bool yellowAllowed) {
    const int colours = static_cast<int>(mSeverityColors.size());
    // The severity serves as an index into the colours. An empty table, as after a category
    // without measurements, fails here for severity 0 too.
    if (!(severity < colours)) {
        jov::logFailedCheck("severity < this->mSeverityColors.count()", __FILE__, __LINE__);
        return;
    }
    if (!mStripScene) {
        jov::logFailedCheck("((ullong)(severityGraphicsScene) > 1000)", __FILE__, __LINE__);
        return;
    }
    int first = 0, n = 0;
    switch (mRangeType) {
        case ERF_RANGE_TYPE_ALL_RED:
        case ERF_RANGE_TYPE_ALL_YELLOW:
        case ERF_RANGE_TYPE_ALL_GREEN:
        case ERF_RANGE_TYPE_ALL_BLUE:
            // The difference is the colour index of the single box. This relies on the four
            // one-colour range types being consecutive, in the order of the colour table.
            first = mRangeType - ERF_RANGE_TYPE_ALL_RED;
            n = 1;
            break;
        default:
            // At least three boxes, more for a higher severity, and no more than there are
            // colours: severity 0 gives 3, and severity 4 with six colours gives 5.
            n = qMin(qMax(severity + 1, 3), colours);
            // Without yellow the strip shrinks to two boxes. A result of severity 1 is exempt,
            // because its own box is the one that would be dropped.
            if (!yellowAllowed && severity != 1) n = qMin(n, 2);
            break;
    }
    // Every box needs a colour of the action's table.
    const int lastIndex = first + n - 1 + ((!yellowAllowed && n < 3 && first + n - 1 >= 1) ? 1 : 0);
    // Two boxes without yellow use the colours 0 and 2, so the last index is 2 and the table must
    // hold three colours. The test comes before the clearing, so nothing is half drawn.
    if (lastIndex >= colours) {
        jov::logFailedCheck("colour < this->mSeverityColors.count()", __FILE__, __LINE__);
        return;
    }
    const QGraphicsView* view = ui.measurementGraphicsView;
    mStripScene->clear();
    if (n < 1) return;
    // Whole pixels: a view 200 wide with three boxes gives boxes of 66 and a strip of 198. The
    // return above keeps n from being zero in this division.
    const int w = view->width() / n;
    const int h = view->height();
    // The strip's own area, not the items' bounds that the scene grows only at its next update:
    // the view is aligned to the bottom left of this rectangle and paints the boxes at once.
    mStripScene->setSceneRect(0, 0, w * n, h);
    int x = 0;
    for (int i = 0; i < n; ++i) {
        int c = first + i;
        // Colour 1 is passed over and colour 2 takes its place. The dot is placed by the colour
        // index after this change.
        if (!yellowAllowed && n < 3 && c == 1) c = 2;
        const QColor colour = mSeverityColors.at(c);
        mStripScene->addRect(x, 0, w, h, QPen(colour), QBrush(colour));
        if (c == severity) {
            // Integer positions, as the strip's boxes.
            const int d = h / 3;
            // Centres the dot, whose diameter is a third of the strip's height. A box of 66 by 30
            // has a dot of 10 that starts 28 from its left edge and 10 from the top.
            const int dx = x + (w - d) / 2;
            const int dy = (h - d) / 2;
            QGraphicsEllipseItem* dot = mStripScene->addEllipse(dx, dy, d, d, QPen(Qt::black), QBrush(Qt::black));
            // Keeps the dot in front of the boxes that are added after it.
            dot->setZValue(10);
        }
        x += w;
    }
}

void ResultDetails::showResult(const QString& pathText, const MeasResultRecord& record, int resultNumber,
                               const QString& issueMessage, bool yellowAllowed, bool rangeVisible) {
    // The number in the category's total comes from the last showCategory call, so a result must
    // belong to the category shown.
    ui.measurementLineEdit->setText(text("@$@#jov_resdetail@$@#GENERAL@$@#374@$@#Measured\t%1%2 #%3 of %4")
                                        .arg(utf8Field(record.value), leadTypeSuffix(pathText),
                                             QString::number(resultNumber), QString::number(mMeasurementCount)));

    QString rangeLabel, rangeValue;
    if (rangeVisible) {
        rangeLabel = text("@$@#jov_resdetail@$@#GENERAL@$@#383@$@#Range");
        const QString range = utf8Field(record.range);
        // With isDfm4Pads true the strip is not drawn: the first row shows the threshold word
        // alone, or nothing when the range is all red. Otherwise the strip and the legend text are
        // used.
        if (!mResview || !mResview->isDfm4Pads()) {
            drawSeverityStrip(record.severity, yellowAllowed);
            rangeValue = rangeLegendText(range, mRangeType);
        } else if (mRangeType == ERF_RANGE_TYPE_ALL_RED) {
            rangeLabel.clear();
        } else {
            rangeLabel = text("@$@#jov_resdetail@$@#GENERAL@$@#405@$@#Threshold");
            rangeValue = thresholdWord(range, mRangeType);
        }
    }

    QString elementsLabel;
    QString names[2], values[2], mfg[2], packages[2];
    bool hasNet = false, hasPart = false;
    bool firstIsNet = false;
    // The local arrays hold two columns, so a larger count is limited to 2 and a negative one to
    // 0.
    const int elementCount = qBound(0, record.element_count, 2);
    for (int k = 0; k < elementCount; ++k) {
        names[k] = utf8Field(record.element_names[k]);
        if (!names[k].isEmpty() && elementsLabel.isEmpty())
            elementsLabel = text("@$@#jov_resdetail@$@#GENERAL@$@#432@$@#Elements");
        const meas_element_entry& e = record.elements[k];
        if (e.kind == MEAS_ELEMENT_NET) {
            values[k] = utf8Field(e.net.name);
            if (!values[k].isEmpty()) hasNet = true;
            if (k == 0) firstIsNet = true;
        } else if (e.kind == MEAS_ELEMENT_PART) {
            values[k] = utf8Field(e.part.part_number);
            if (!values[k].isEmpty()) hasPart = true;
            mfg[k] = utf8Field(e.part.mfg_mpn);
            packages[k] = utf8Field(e.part.package);
        } else if (e.kind == MEAS_ELEMENT_CHANGES) {
            values[k] = changesText(e);
        }
    }
    QString valueLabel;
    // The label names the kinds in the order of the two columns, so a net in the first column
    // gives "Net/Part no.".
    if (hasNet && hasPart)
        valueLabel = firstIsNet ? text("@$@#jov_resdetail@$@#GENERAL@$@#493@$@#Net/Part no.")
                                : text("@$@#jov_resdetail@$@#GENERAL@$@#497@$@#Part no./Net");
    else if (hasPart)
        valueLabel = text("@$@#jov_resdetail@$@#GENERAL@$@#511@$@#Part number");
    else if (hasNet)
        valueLabel = text("@$@#jov_resdetail@$@#GENERAL@$@#507@$@#Net name");
    const QString mfgLabel =
        mfg[0].isEmpty() && mfg[1].isEmpty() ? QString() : text("@$@#jov_resdetail@$@#GENERAL@$@#516@$@#Mfg/MPN");

    QString flags = text("@$@#jov_resdetail@$@#GENERAL@$@#350@$@#None");
    if (record.flags & MEAS_TEXT_VIEWED) flags = text("@$@#jov_resdetail@$@#GENERAL@$@#523@$@#Viewed");
    if (record.flags & MEAS_TEXT_TO_BE_FIXED)
        flags = QStringLiteral("%1; %2").arg(flags, text("@$@#jov_resdetail@$@#GENERAL@$@#527@$@#To be fixed"));
    if (record.flags & MEAS_TEXT_IGNORED)
        flags = QStringLiteral("%1; %2").arg(flags, text("@$@#jov_resdetail@$@#GENERAL@$@#531@$@#Ignored"));
    if (record.flags & MEAS_TEXT_REPORTED)
        flags = QStringLiteral("%1; %2").arg(flags, text("@$@#jov_resdetail@$@#GENERAL@$@#535@$@#Reported"));

    // The measured line and the strip are already set at this point and serve both modes. The net
    // list frame shows the description itself, so the text below is not built.
    if (mNetlistMode) {
        ui.netlistDetailsFrame->showResult(&record);
        return;
    }

    // Tabs after the first column's values, so that the second column lines up.
    QString tabs[4];
    const bool secondColumn =
        !names[1].isEmpty() || !values[1].isEmpty() || !mfg[1].isEmpty() || !packages[1].isEmpty();
    if (secondColumn) {
        // A tab stop narrower than one pixel counts as 1, since the widths are divided by it.
        const int t = qMax(1, static_cast<int>(ui.detailsInfoPlainTextEdit->tabStopDistance()));
        const QFontMetrics metrics(ui.detailsInfoPlainTextEdit->font());
        const QString* firsts[4] = {&names[0], &values[0], &mfg[0], &packages[0]};
        int widths[4];
        int m = t;
        for (int i = 0; i < 4; ++i) {
            widths[i] = metrics.horizontalAdvance(*firsts[i]);
            m = qMax(m, widths[i]);
        }
        // The column ends at the widest first value, rounded up to a tab stop. With stops of 80
        // and widths of 200, 90 and 0, c is 3 and the rows get one, two and three tabs, so that
        // each second value starts at 240.
        const int c = (m + t - 1) / t;
        for (int i = 0; i < 4; ++i) {
            const int count = c - widths[i] / t;
            if (count > 0) tabs[i] = QString(count, QLatin1Char('\t'));
        }
    }

    const QString commentsLabel =
        issueMessage.isEmpty() ? QString() : text("@$@#jov_resdetail@$@#GENERAL@$@#592@$@#Comments");
    QString comments = issueMessage;
    // Further lines of a comment start with a tab and so stand under the first one in the value
    // column.
    comments.replace(QLatin1String("\n"), QLatin1String("\n\t"));
    const QString modelLabel = local8BitField(record.mdl_label);
    const auto row = [](const QString& label, const QString& value) {
        return label + QLatin1Char('\t') + value + QLatin1Char('\n');
    };
    QString details = row(rangeLabel, rangeValue) +
                      row(text("@$@#jov_resdetail@$@#GENERAL@$@#604@$@#Layer"), utf8Field(record.layer_name)) +
                      row(local8BitField(record.chk_label), utf8Field(record.chk_name)) +
                      row(text("@$@#jov_resdetail@$@#GENERAL@$@#606@$@#Action"), utf8Field(record.action)) +
                      row(modelLabel, modelLabel.isEmpty() ? QString() : utf8Field(record.mdl_name)) +
                      row(text("@$@#jov_resdetail@$@#GENERAL@$@#608@$@#Flags"), flags) + row(commentsLabel, comments) +
                      QLatin1Char('\n') + row(elementsLabel, names[0] + tabs[0] + names[1]) +
                      row(valueLabel, values[0] + tabs[1] + values[1]) + row(mfgLabel, mfg[0] + tabs[2] + mfg[1]) +
                      QLatin1Char('\t') + tabs[3];
    // Rows without label and value are just a tab. Trimming removes them at both ends, such as the
    // range row when no range is shown, while those in between remain as blank lines.
    ui.detailsInfoPlainTextEdit->setPlainText(details.trimmed());
}

void ResultDetails::setHistogramView(bool on, bool force) {
    if (on) {
        // A repeated request does nothing unless forced. Force also hides the parts of a result,
        // while an ordinary request leaves them beside the histogram.
        if (mHistogramView && !force) return;
        if (force) {
            ui.categoryNameLineEdit->hide();
            ui.measurementFrame->hide();
            ui.detailsInfoPlainTextEdit->hide();
            ui.netlistDetailsFrame->hide();
        }
        // The empty name takes the net's highlight off the board, which would otherwise outlast
        // the result it belongs to.
        if (mNetlistMode) ui.netlistDetailsFrame->showNet(QString());
        ui.histogramFrame->show();
        mHistogramView = true;
        updateMeasFrame();
        return;
    }
    if (mNetlistMode) {
        ui.detailsInfoPlainTextEdit->hide();
        ui.netlistDetailsFrame->show();
        ui.histogramFrame->hide();
    } else {
        ui.netlistDetailsFrame->hide();
        ui.detailsInfoPlainTextEdit->show();
    }
    ui.categoryNameLineEdit->show();
    ui.measurementFrame->show();
    // Outside netlist mode the histogram stays below the result when it is enabled. Its title is
    // switched off there, because the name field shows the same title.
    if (mHistogramEnabled && !mNetlistMode) {
        ui.histogramFrame->show();
        ui.histogramFrame->setTitleVisible(false);
    } else {
        ui.histogramFrame->hide();
    }
    mHistogramView = false;
    // Has to follow the changes above, because it reads which parts are hidden.
    updateMeasFrame();
}

// Returns the pane to its state without a category: an empty histogram and no result.
void ResultDetails::clear() {
    if (!mHistogramView) ui.histogramFrame->show();
    ui.histogramFrame->clear();
    ui.categoryNameLineEdit->hide();
    ui.measurementFrame->hide();
    ui.detailsInfoPlainTextEdit->hide();
    ui.netlistDetailsFrame->hide();
    ui.detailsCategoryDescriptionPlainTextEdit->clear();
    mImageScene->clear();
    // Off although the histogram is visible, so that the next setHistogramView(true) is not taken
    // for a repeated request and skipped.
    mHistogramView = false;
    updateMeasFrame();
}

void ResultDetails::setHorizontalLayout(bool horizontal) {
    // Qt does not accept a second layout on a widget that has one, so the old one goes first.
    // Deleting a layout leaves its widgets alive, and the two frames are added to the new one.
    delete ui.topWidget->layout();
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    layout->setObjectName(horizontal ? QStringLiteral("horizontalLayoutForTopWidget")
                                     : QStringLiteral("verticalLayoutForTopWidget"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui.measFrame);
    layout->addWidget(ui.histogramFrame);
    ui.topWidget->setLayout(layout);
    mHorizontalLayout = horizontal;
    // minimumSizeHint depends on the field just set, so the surrounding layout has to be told to
    // ask again.
    updateGeometry();
}

// Shows a net chosen by name without a result, so the measured line, the strip and the text of the
// last result are emptied.
void ResultDetails::showNet(const QString& netName) {
    if (!mNetlistMode) return;
    ui.categoryNameLineEdit->setText(netName);
    ui.categoryNameLineEdit->home(false);
    ui.categoryNameLineEdit->setToolTip(netName);
    ui.measurementLineEdit->clear();
    mStripScene->clear();
    ui.detailsInfoPlainTextEdit->clear();
    ui.netlistDetailsFrame->showNet(netName);
    // Comes last and shows the net list frame. Leaving the histogram view does not clear the
    // board, so the net just drawn stays.
    setHistogramView(false, false);
}

QString ResultDetails::netlistText() const { return mNetlistMode ? ui.netlistDetailsFrame->detailsText() : QString(); }

// Outside netlist mode the caller's list is left as it was, not emptied.
void ResultDetails::netNames(QStringList& out) const {
    if (mNetlistMode) ui.netlistDetailsFrame->netNames(out);
}

void ResultDetails::clearNetHighlight() {
    if (mNetlistMode) ui.netlistDetailsFrame->clearNetHighlight();
}

void ResultDetails::setNetLayer(const LayerViewState* states, int count) {
    if (mNetlistMode) ui.netlistDetailsFrame->setLayer(states, count);
}

// The new unit is not used here: showing the measurement again brings in its texts anew. A hidden
// pane is skipped.
void ResultDetails::resview_unitsChanged(gen_units_enum) {
    if (isVisible()) refreshSelection();
}

void ResultDetails::resview_measurementChanged() {
    if (isVisible()) refreshSelection();
}

// Asks the services for the measurement instead of keeping a copy of the last record. In the
// histogram view no result is shown, so there is nothing to renew.
void ResultDetails::refreshSelection() {
    if (isVisible() && !mHistogramView && mResview) mResview->showCurrentMeasurement();
}
