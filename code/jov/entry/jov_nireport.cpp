/*
 * Builds the report of one step as a RepModel tree, saves it and writes the red and yellow counts
 * beside it. jov_nireport_generate sets up a NiReportBuilder, which owns the tree, the row limits
 * and the counts, and runs a fixed list of sections in order. Own sections add the header with its
 * board pictures and the body; host sections are pulled row by row from a callback. The body
 * gathers the measurements of a checklist as NiReportRow values, counts and sorts them, then nests
 * them by layer and category. Picture helpers hand back status codes, while the sections throw,
 * and the entry point turns exceptions into its return value.
 */
#include "entry/jov_nireport.h"

#include "RepTree.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "entry/jov_proxy_open.h"
#include "gen.h"
#include "gui.h"
#include "hostbridge/jov_dm.h"
#include "kos.h"
#include "pim.h"
#include "reports/jov_reporthtml.h"
#include "ruv.h"
#include "tav.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// An inside-out box stands for "no box": x1 > x2 holds for it, which addBoardView tests, and x1 is
// INT_MAX, which addLocationAndImage tests. Both tests depend on these values.
constexpr area kEmptyBox{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};

// Every picture this module renders gets the next number, for as long as the module is loaded.
int sImageCounter = 0;

// Host strings are in the local 8-bit encoding; a null one becomes an empty string, so callers can
// pass host results on unchecked.
QString text(const char* s) { return QString::fromLocal8Bit(s ? s : ""); }

// Frees the records of a checklist list on every path.
struct ChecklistRecords {
    QList<ChecklistInfo*> list;
    ~ChecklistRecords() { qDeleteAll(list); }
};
struct ActionRecords {
    QList<ActionInfo*> list;
    ~ActionRecords() { qDeleteAll(list); }
};

}  // namespace

// ---- Builder ----

NiReportBuilder::NiReportBuilder(int stepId, const QString& mainItemName, int maxRowsPerCategory, int maxRowsPerLayer,
                                 int maxRows)
    : mStepId(stepId), mModel(std::make_unique<RepModel>()), mMainItemName(mainItemName),
      mMaxRowsPerCategory(maxRowsPerCategory), mMaxRowsPerLayer(maxRowsPerLayer), mMaxRows(maxRows),
      mBoardLimits(kEmptyBox) {
    // addItem and the destructor look the main item up by this same name, so it has to be set
    // before either runs.
    mModel->updateMainItem(mainItemName);
}

NiReportBuilder::~NiReportBuilder() {
    if (RepItem* main = mModel->findRepItem(mMainItemName)) mModel->removeAllChildren(main);
}

// Only a null name gets the placeholder; an empty string stays an empty design name.
void NiReportBuilder::setDesignName(const char* name) {
    mDesignName = name ? text(name) : QStringLiteral("Anonymous Design");
}

// A null name falls back to the login account, and text() turns a null account into an empty name.
void NiReportBuilder::setUserName(const char* name) { mUserName = text(name ? name : pim__login_get_account(7)); }

RepItem* NiReportBuilder::addItem(RepItem* parent, const QString& name) {
    RepItem* root = parent ? parent : mModel->findRepItem(mMainItemName);
    JOV_CHECK_THROW(root != NULL, jov::kNotCreated);
    return mModel->addRepItem(root, name, QString(), QString());
}

// An own section gets the result of the parent lookup as it is, null included, and an exception
// from it ends the whole run. A host section creates its parent when it is absent and keeps its
// exceptions to itself.
void NiReportBuilder::runSections() {
    for (const ReportSection& section : mSections) {
        if (section.own)
            section.own(*this, mStepId, *mModel, mModel->findRepItem(section.parentItem));
        else
            addHostSection(section);
    }
}

void NiReportBuilder::addHostSection(const ReportSection& section) {
    try {
        RepItem* parent = mModel->findRepItem(section.parentItem);
        // With no such parent in the tree yet, one is added with a null parent of its own.
        if (!parent) parent = mModel->addRepItem(nullptr, section.parentItem, QString(), QString());
        RepItem* sectionHead = mModel->addRepItem(parent, section.sectionItem, QString(), QString());
        JOV_CHECK_L_PTR(sectionHead, jov::kNotCreated);
        int units = 0;
        // Without the units no row can be asked for, so the section stays in the report as a head
        // with no rows.
        if (tav__data_get_ent_units(mStepId, &units) != 0) {
            gen__log_status_check(__FILE__, __LINE__);
            return;
        }
        // The callback moves index itself: it starts at -1 and a negative value after a call ends
        // the list. The test comes after the call, so the first -1 does not stop the loop.
        int index = -1;
        for (;;) {
            // Both pointers are cleared on each turn, so a callback that sets neither yields a
            // skipped row and not a repeat of the one before.
            const char* name = nullptr;
            const char* value = nullptr;
            JOV_HOST_THROW(section.host(mStepId, units, &index, &name, &value));
            if (index < 0) return;
            // A nameless entry is passed over, but the list goes on, since only index tells its
            // end.
            if (!name || !name[0]) continue;
            RepItem* row = mModel->addRepItem(sectionHead, section.rowElement, QStringLiteral("Name"), text(name));
            if (row) row->addAttribute(QStringLiteral("value"), text(value));
        }
    } catch (...) {
        // The section keeps its rows so far; the next one runs.
    }
}

// Three steps, each needing the one before: remove an old report, write the new one, write the
// counts. When only the counts fail, the result is false although the new report is already in
// place.
bool NiReportBuilder::save(const QString& path) const {
    if (QFileInfo::exists(path) && !QFile::remove(path)) return false;
    if (!mModel->saveReport(path)) return false;
    QSaveFile sum(path + QStringLiteral(".sum"));
    if (!sum.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    const QByteArray counts =
        "Red Count :" + QByteArray::number(mRedCount) + "\nYellow Count :" + QByteArray::number(mYellowCount) + "\n";
    // commit() runs only after a full write; otherwise QSaveFile drops its temporary file and an
    // older ".sum" file stays as it was. Three red and five yellow give "Red Count :3" and "Yellow
    // Count :5" on two lines.
    return sum.write(counts) == counts.size() && sum.commit();
}

// ---- Pictures ----

int addRenderedImage(RepModel& model, RepItem* parent, const QString& name, RuvImageRequest& request, bool asItem) {
    try {
        // The number is taken before rendering, so a failed picture uses one up, and so does an
        // asItem picture, which does not show it. In the first report after loading, the two board
        // views take 0 and 1, and the first measurement picture gets "2_".
        const QString sequence = QStringLiteral("%1_").arg(sImageCounter++);
        // Callers use one request for many pictures, so this field is reset before every
        // rendering.
        request.busy = 0;
        JOV_HOST(ruv__common_create_image(&request));
        char* data = nullptr;
        int size = 0;
        JOV_HOST(gui__x_retrieve_image(&data, &size, nullptr));
        // fromData decodes into memory owned by the QImage, which is why the host's buffer can be
        // freed right after it and before the image is stored.
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(data), size, request.format);
        gen__mem_free(data);
        if (asItem) {
            model.addRepItem(parent, name, QStringLiteral("image"), image);
        } else {
            parent->addAttribute(QStringLiteral("image"), image);
            parent->addAttribute(QStringLiteral("count"), sequence);
        }
        return jov::kOk;
    } catch (const InternalException& e) {
        // No exception leaves this function: callers see a status and decide themselves whether a
        // missing picture ends their work.
        return e.getErrNumber();
    } catch (...) {
        return jov::kUnknownException;
    }
}

namespace {

int addBoardView(int side, RuvImageRequest& request, const QString& name, RepModel& model, RepItem* parent,
                 const area& limits) {
    // -1 means no layer found. The second lookup, with another type value, runs only when the
    // first succeeds but leaves the layer at -1.
    int layer = -1;
    JOV_HOST(tav__lst_get_outer_lyr(request.stpid, side, 4096, &layer));
    if (layer == -1) JOV_HOST(tav__lst_get_outer_lyr(request.stpid, side, 1, &layer));
    JOV_HOST(ruv__common_image_build_request_set_layers(&request, layer, -1, -1, -1, -1));
    area box = limits;
    // An inside-out box is replaced by the limits of the layer itself. The builder sets its board
    // limits to kEmptyBox and has no setter for them, so the header's views take this way.
    if (box.x1 > box.x2) JOV_HOST(tav__f_lyr_limits(layer, &box));
    JOV_HOST(ruv__common_image_build_request_set_limits(&request, &box, 0));
    const int status = addRenderedImage(model, parent, name, request, true);
    if (status != 0) gen__log_status_check(__FILE__, __LINE__);
    return status;
}

}  // namespace

// Fills the header from host queries. Names that cannot be read become empty texts, whereas a
// failed board view throws and so ends the report.
void addReportHeader(NiReportBuilder& builder, int stepId, RepModel& model, RepItem* parent) {
    RepItem* header = model.addRepItem(parent, QStringLiteral("ReportHeader"), QString(), QString());
    JOV_CHECK_L_PTR(header, jov::kNotCreated);
    char customer[512] = {0};
    // A failed query may have left part of a name in the buffer, so it is emptied again before
    // use.
    if (tav__data_get_customer(stepId, customer, sizeof customer) != 0) customer[0] = '\0';
    char job[256] = {0};
    char step[256] = {0};
    if (tav__vwr_get_job_and_step_names(stepId, job, step) != 0) job[0] = step[0] = '\0';
    model.addRepItem(header, QStringLiteral("Title"), QStringLiteral("text"), builder.designName());
    model.addRepItem(header, QStringLiteral("Customer"), QStringLiteral("name"), text(customer));
    model.addRepItem(header, QStringLiteral("User"), QStringLiteral("name"), builder.userName());
    model.addRepItem(header, QStringLiteral("Description"), QStringLiteral("text"), builder.designName());
    model.addRepItem(header, QStringLiteral("Date"), QStringLiteral("date"), jov::reportDateText());
    model.addRepItem(header, QStringLiteral("Software"), QStringLiteral("version"), text(pim__ver_get_product(3)));
    RepItem* jobItem = model.addRepItem(header, QStringLiteral("Job"), QStringLiteral("jobName"), text(job));
    JOV_CHECK_L_PTR(jobItem, jov::kNotCreated);
    jobItem->addAttribute(QStringLiteral("stepName"), text(step));
    jobItem->addAttribute(QStringLiteral("description"), QStringLiteral("Demo"));
    ChecklistRecords records;
    // When the checklists cannot be collected the header ends here, without classification, board
    // views or logo items, and the sections after it still run.
    if (collectReportChecklistActions(stepId, -1, records.list) != 0) return;
    // The classification is the title of the first checklist; the empty list is tested first
    // because first() needs an element.
    jobItem->addAttribute(QStringLiteral("Classification"),
                          records.list.isEmpty() ? QString() : records.list.first()->title);
    RuvImageRequest request{};
    // One request serves both views: addBoardView sets layers and limits anew for each, while the
    // format and step set here stay.
    JOV_HOST_THROW(ruv__common_image_build_request_init(&request, 0, "JPG", 0, 1));
    JOV_HOST_THROW(ruv__common_image_build_request_set_step(&request, stepId));
    JOV_HOST_THROW(addBoardView(0, request, QStringLiteral("Top View"), model, header, builder.boardLimits()));
    JOV_HOST_THROW(addBoardView(1, request, QStringLiteral("Bottom View"), model, header, builder.boardLimits()));
    model.addRepItem(header, QStringLiteral("PellamLogo"), QString(), QString());
    model.addRepItem(header, QStringLiteral("CustomerLogo"), QString(), QString());
}

// ---- Body ----

namespace {

// Everything needed to write one measurement after the host's records have moved on: texts are
// copies, and no host pointer is kept. addReportBody fills a single instance step by step and
// stores a copy for each accepted measurement.
struct NiReportRow {
    int stepId = -1;
    int checklistId = -1;
    int actionNumber = -1;
    int subResultNumber = -1;
    int measurementNumber = -1;
    int position = -1;  // the measurement's position in its category, as the viewer names it
    int categoryIndex = -1;
    QString layerName;
    QString categoryName;
    QString checklistLabel;
    QString actionTitle;
    QString rangeText;
    QString severityText;
    QString measurementText;
    area box = kEmptyBox;
    // The layers to show in the picture, handed to the image request in this order; -1 is the
    // unset value.
    int displayLayers[4] = {-1, -1, -1, -1};
    bool centred = true;
    double value = 0;
    // The layer's row in the step's layer list and the first sort key; 0 when it could not be
    // looked up.
    int layerRow = 0;
};

// The leading number of a measurement text: the text before the first of "xim ", or all of it.
double leadingValue(const QString& measurement) {
    int cut = -1;
    for (int i = 0; i < measurement.size(); ++i) {
        const QChar c = measurement[i];
        if (c == QLatin1Char('x') || c == QLatin1Char('i') || c == QLatin1Char('m') || c == QLatin1Char(' ')) {
            cut = i;
            break;
        }
    }
    bool ok = false;
    // "12.5 mil" is cut at the blank and gives 12.5; "3x4" gives 3. A cut at position 0 would
    // leave nothing to read, so the whole text is tried then. Text that is no number counts as 0.
    const double v = (cut > 0 ? measurement.left(cut) : measurement).toDouble(&ok);
    return ok ? v : 0;
}

// A strict weak order: NaN values rank after every number and equal to each other.
bool valueLess(double a, double b) {
    // NaN against 1 is false, 1 against NaN is true and NaN against NaN is false. A plain a < b
    // would make NaN equal to every number, which breaks the ordering std::stable_sort requires.
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

// Layer row and category come first because writeRows opens a new level whenever a neighbour
// differs. The later keys order the rows inside a category.
bool rowLess(const NiReportRow& a, const NiReportRow& b) {
    if (a.layerRow != b.layerRow) return a.layerRow < b.layerRow;
    if (a.categoryName != b.categoryName) return a.categoryName < b.categoryName;
    if (a.severityText != b.severityText) return a.severityText < b.severityText;
    // Equal texts have equal values, so the comparison is skipped for them. Different texts with
    // one value, such as "5" and "5.0", fall through to the numbers below.
    if (a.measurementText != b.measurementText) {
        if (valueLess(a.value, b.value)) return true;
        if (valueLess(b.value, a.value)) return false;
    }
    if (a.measurementNumber != b.measurementNumber) return a.measurementNumber < b.measurementNumber;
    // The one descending key: of rows equal so far, the one with the higher action number comes
    // first.
    if (a.actionNumber != b.actionNumber) return a.actionNumber > b.actionNumber;
    return a.subResultNumber < b.subResultNumber;
}

// The row's measurement and location data; false when any of it cannot be read.
bool readMeasurement(NiReportRow& row, const TavMeasRecord& m) {
    TavSubResult* sres = nullptr;
    if (tav__act_get_sres_info(row.checklistId, row.actionNumber, 0, row.subResultNumber, &sres, 0) != 0) return false;
    // Bits 1 and 2 of flags form the state, and bit 0 alone rules a measurement out. Flags 2 give
    // state 1 and pass; flags 4 give state 2 and are refused; flags 1 are refused by bit 0.
    const unsigned state = (m.flags >> 1) & 3u;
    if ((m.flags & 1u) || state == 2 || state == 3) return false;
    TavMeasInfo info{};
    if (tav__act_get_meas_info(row.checklistId, row.actionNumber, m.category, 0, row.subResultNumber,
                               row.measurementNumber, sres->value, 0, &info) != 0)
        return false;
    // From here the caller's row is overwritten piece by piece, so after a false result it holds a
    // mix of old and new data and must not be stored.
    row.rangeText = text(info.range);
    row.measurementText = text(info.text);
    row.layerName = text(info.layer_name);
    row.severityText = QString::number(info.severity);
    row.value = leadingValue(row.measurementText);
    const meas_index_struc index{row.checklistId, row.actionNumber, m.category, 0, row.subResultNumber, m.position};
    int centred = 1;
    if (kos__bviewi_get_measurement_area(-1, &index, &row.box, &centred) != 0) return false;
    row.centred = centred != 0;
    for (int d = 0; d < 4; ++d)
        if (tav__act_res_get_disp(row.checklistId, sres, m.display, d, 0, &row.displayLayers[d]) != 0) return false;
    return true;
}

int addLocationAndImage(RepModel& model, RepItem* item, const QString& layer, RuvImageRequest& request, bool centred) {
    const area& box = request.limits;
    // An unset box has no centre: the item gets neither location nor picture, and that counts as
    // success.
    if (box.x1 == INT_MAX) return 0;
    // In 64 bits: the sum of two far coordinates does not fit an int.
    // Truncated toward zero, as the host's own centre of a box.
    const qint64 cx = (qint64{box.x1} + box.x2) / 2;
    // For 2000000000 and 2100000000 the sum is 4100000000, beyond the int maximum of 2147483647,
    // and the centre is 2050000000. For -3 and 0 the centre is -1, not -2.
    const qint64 cy = (qint64{box.y1} + box.y2) / 2;
    // A measurement that is not centred is reported at 0, 0 in place of its box's centre.
    const double x = centred ? static_cast<double>(cx) : 0.0;
    const double y = centred ? static_cast<double>(cy) : 0.0;
    char xText[64] = {0};
    char yText[64] = {0};
    JOV_HOST(tav__data_gen_pixels2str(x, 0, 0, 1, xText));
    JOV_HOST(tav__data_gen_pixels2str(y, 0, 0, 1, yText));
    item->addAttribute(QStringLiteral("LocationX"), text(xText));
    item->addAttribute(QStringLiteral("LocationY"), text(yText));
    bool exists = false;
    int id = -1;
    // The picture needs a layer of this name in the step; without one the item keeps its location
    // only.
    JOV_HOST(tav__data_exists(3, layer.toLocal8Bit().constData(), request.stpid, 0, &exists, &id));
    if (exists && id != -1) JOV_HOST(addRenderedImage(model, item, QStringLiteral("Image"), request, false));
    return 0;
}

// Writes the texts first and then tries for a picture. Each failed host step just returns, so a
// picture problem costs the picture and not the row.
void addMeasurementItem(RepModel& model, RepItem* category, const NiReportRow& row, RuvImageRequest& request) {
    RepItem* item =
        model.addRepItem(category, QStringLiteral("Measurement"), QStringLiteral("Severity"), row.severityText);
    JOV_CHECK_L_PTR(item, jov::kNotCreated);
    item->addAttribute(QStringLiteral("Measurement"), row.measurementText);
    // The picture is taken of the measurement shown in the step's editor: without an editor
    // there is nothing to picture, and the item keeps its texts alone.
    int editor = -1;
    if (kos__data_stpid2kos_num(row.stepId, &editor) != 0 || editor == -1) return;
    if (kos__cres_disp_measurement(editor, row.checklistId, row.actionNumber, row.categoryIndex, row.position) != 0)
        return;
    // Read after the measurement has been displayed, because the highlight layer is asked of the
    // editor that now shows it.
    const int highlight = kos__gdisp_get_highlight_layer(editor);
    if (ruv__common_image_build_request_set_layers(&request, row.displayLayers[0], row.displayLayers[1],
                                                   row.displayLayers[2], row.displayLayers[3], highlight) != 0 ||
        ruv__common_image_build_request_set_limits(&request, &row.box, 1) != 0)
        return;
    // The location is computed from request.limits, so the limits must be set before this call.
    // Its status is dropped on purpose of the rule above: the row stays without a picture.
    addLocationAndImage(model, item, row.layerName, request, row.centred);
}

// The numbers are the builder's running totals. With 2 red in the first checklist and 3 in the
// second, the first summary says 2 and the second 5.
void addSummaryLevel(RepModel& model, RepItem* body, const NiReportBuilder& builder) {
    RepItem* summary =
        model.addRepItem(body, QStringLiteral("Level"), QStringLiteral("type"), QStringLiteral("Summary"));
    JOV_CHECK_L_PTR(summary, jov::kNotCreated);
    model.addRepItem(summary, QStringLiteral("numberOfErrors"), QStringLiteral("value"),
                     QString::number(builder.redCount()));
    model.addRepItem(summary, QStringLiteral("numberOfWarnings"), QStringLiteral("value"),
                     QString::number(builder.yellowCount()));
}

// Turns the sorted rows into nested levels by comparing each row with the one before it. Rows of
// one group must therefore be neighbours, or the group is opened more than once.
void writeRows(int stepId, RepModel& model, RepItem* body, const std::vector<NiReportRow>& rows) {
    if (rows.empty()) return;
    RuvImageRequest request{};
    JOV_HOST_THROW(ruv__common_image_build_request_init(&request, 0, "JPG", 0, 1));
    JOV_HOST_THROW(ruv__common_image_build_request_set_step(&request, stepId));
    RepItem* layer = nullptr;
    RepItem* category = nullptr;
    const NiReportRow* previous = nullptr;
    for (const NiReportRow& row : rows) {
        // A Layer level names its checklist and action: rows of another one open a level of their own.
        const bool newLayer = !previous || row.layerName != previous->layerName ||
                              row.checklistLabel != previous->checklistLabel ||
                              row.actionTitle != previous->actionTitle;
        if (newLayer) {
            layer = model.addRepItem(body, QStringLiteral("Level"), QStringLiteral("type"), QStringLiteral("Layer"));
            JOV_CHECK_L_PTR(layer, jov::kNotCreated);
            layer->addAttribute(QStringLiteral("Checklist"), row.checklistLabel);
            layer->addAttribute(QStringLiteral("Action"), row.actionTitle);
            layer->addAttribute(QStringLiteral("name"), row.layerName);
        }
        // A new layer always opens a new category, even one of the same name. The test of newLayer
        // also guards previous, which is null on the first row.
        if (newLayer || row.categoryName != previous->categoryName) {
            category =
                model.addRepItem(layer, QStringLiteral("Level"), QStringLiteral("type"), QStringLiteral("Category"));
            JOV_CHECK_L_PTR(category, jov::kNotCreated);
            // The range is that of the first row in the category; later rows do not change it.
            category->addAttribute(QStringLiteral("range"), row.rangeText);
            category->addAttribute(QStringLiteral("name"), row.categoryName);
        }
        addMeasurementItem(model, category, row, request);
        // Points into the caller's vector, which does not change during the loop, so the address
        // stays valid for the next turn.
        previous = &row;
    }
}

}  // namespace

// Walks checklists, actions, sub-results and measurements, and writes one summary and one sorted
// block of rows per checklist. Counting and row limits are separate: a measurement can be counted
// without getting a row.
void addReportBody(NiReportBuilder& builder, int stepId, RepModel& model, RepItem* parent) {
    RepItem* body = model.addRepItem(parent, QStringLiteral("ReportBody"), QString(), QString());
    JOV_CHECK_L_PTR(body, jov::kNotCreated);
    JovDataManager manager(stepId);
    ChecklistRecords records;
    if (collectReportChecklistActions(stepId, -1, records.list) != 0) return;
    int rowsAdded = 0;
    // Both tallies live outside the checklist loop, so the limits hold for the whole report and
    // not per checklist.
    std::map<QString, int> perCategory;
    std::map<QString, int> perLayer;
    NiReportRow row;
    row.stepId = stepId;
    for (const ChecklistInfo* record : records.list) {
        // rowsAdded stops at a limit of 0 or more, so with 10 this never fires and later
        // checklists are still counted. A limit of -1 ends the loop before the first checklist.
        if (rowsAdded > builder.maxRows()) break;
        std::vector<NiReportRow> rows;
        row.checklistId = record->id;
        ActionRecords actionRecords;
        QList<ActionInfo*>& actions = actionRecords.list;
        // exchange empties the list before its records are deleted, so ActionRecords does not
        // delete them a second time. The checklist then has no rows but still gets its summary.
        if (manager.getActions(record->name, actions) != 0) qDeleteAll(std::exchange(actions, {}));
        for (int i = 0; i < actions.size(); ++i) {
            // The position in the list is used as the host's action number, so the order of
            // getActions has to match the host's.
            row.actionNumber = i;
            row.actionTitle = actions[i]->title;
            row.checklistLabel = record->title;
            TavActRecord* action = nullptr;
            const TavCategoryRecord* categories = nullptr;
            int categoryCount = 0;
            int subResults = 0;
            if (tav__act_get_one(row.checklistId, i, &action) != 0 || !action ||
                tav__act_get_categories(row.checklistId, i, &categories, &categoryCount) != 0 ||
                tav__act_get_sres_count(row.checklistId, i, &subResults) != 0)
                continue;
            for (int j = 0; j < subResults; ++j) {
                row.subResultNumber = j;
                TavSubResult* sres = nullptr;
                if (tav__act_get_sres_info(row.checklistId, i, 0, j, &sres, 0) != 0 || !sres) continue;
                // The layer is the sub-result's: its row is looked up once for all its measurements.
                const QString layer = text(sres->layer_name);
                // Cleared for each sub-result, so a failed lookup does not inherit the row of the
                // previous layer.
                row.layerRow = 0;
                int list = -1;
                if (tav__lst_get_lstid(stepId, &list) == 0 && list != -1)
                    tav__lst_find_lyr_row(list, sres->layer_name, &row.layerRow);
                const int measCount = sres->num_meas;
                for (int k = 0; k < measCount; ++k) {
                    row.measurementNumber = k;
                    const TavMeasRecord& m = sres->meas[k];
                    // The category indexes the host's array below, so a value outside it is
                    // skipped before the access.
                    if (m.category < 0 || m.category >= categoryCount) continue;
                    const TavCategoryRecord& cat = categories[m.category];
                    const QString key = text(cat.name);
                    if (key.isEmpty()) continue;
                    int severity = -1;
                    // A failed query is an error of the report, never a red measurement.
                    JOV_HOST_THROW(tav__act_severity_of_meas(&m, &cat, cat.severity_param, action, &severity, 0));
                    // 0 is red, 1 is yellow, and anything else is neither counted nor written. The
                    // count comes before the limits: 15 red measurements with maxRows 10 give a
                    // red count of 15 and at most 10 rows.
                    if (severity == 0)
                        builder.countRed();
                    else if (severity == 1)
                        builder.countYellow();
                    else
                        continue;
                    // A key seen for the first time starts at 0. The references are raised below
                    // only once a row is stored, so an unreadable measurement uses up none of the
                    // limits.
                    int& c = perCategory[key];
                    int& l = perLayer[layer];
                    if (rowsAdded >= builder.maxRows() || l >= builder.maxRowsPerLayer() ||
                        c >= builder.maxRowsPerCategory())
                        continue;
                    row.categoryName = text(cat.title);
                    row.categoryIndex = m.category;
                    row.position = m.position;
                    if (!readMeasurement(row, m)) continue;
                    rows.push_back(row);
                    ++c;
                    ++l;
                    ++rowsAdded;
                    // The sub-result record is the host's until the next query: take it again.
                    if (tav__act_get_sres_info(row.checklistId, i, 0, j, &sres, 0) != 0 || !sres) break;
                }
            }
        }
        // Added after the loops above have counted this checklist, and even when it yielded no
        // rows.
        addSummaryLevel(model, body, builder);
        // Each checklist's rows are written once, after its own summary.
        std::stable_sort(rows.begin(), rows.end(), rowLess);
        writeRows(stepId, model, body, rows);
    }
}

// ---- The whole report ----

int jov_nireport_generate(int stepId, const char* outPath, const char* designName, const char* userName,
                          unsigned maxRowsPerCategory, unsigned maxRowsPerLayer, unsigned maxRows) {
    try {
        // A report nobody can find is no report: an empty path is the caller's error.
        const QString path = text(outPath);
        JOV_CHECK_THROW(!path.isEmpty(), jov::kMissingArgument);
        // The casts make huge limits negative: 4294967295 becomes -1 on the usual 32-bit int,
        // which lets no row through.
        NiReportBuilder builder(stepId, QStringLiteral("Report"), static_cast<int>(maxRowsPerCategory),
                                static_cast<int>(maxRowsPerLayer), static_cast<int>(maxRows));
        builder.setDesignName(designName);
        builder.setUserName(userName);
        // Created under the main item beforehand, so the host sections find it there and do not
        // add a parent of their own.
        builder.addItem(nullptr, QStringLiteral("ReportExtension"));
        // Sections run in this order. For an own section only the parent name and the function are
        // used, since its function names its items itself.
        builder.setSections({
            {QStringLiteral("Report"), QStringLiteral("Header"), QStringLiteral("BoardView"), addReportHeader, nullptr},
            {QStringLiteral("Report"), QStringLiteral("ReportBody"), QStringLiteral("Checklist"), addReportBody,
             nullptr},
            {QStringLiteral("ReportExtension"), QStringLiteral("BareBoard"), QStringLiteral("BareBoardValue"), nullptr,
             tav__jov_report_bare_board},
            {QStringLiteral("ReportExtension"), QStringLiteral("Component"), QStringLiteral("ComponentValue"), nullptr,
             tav__jov_report_component},
            {QStringLiteral("ReportExtension"), QStringLiteral("Nets"), QStringLiteral("NetValue"), nullptr,
             tav__jov_report_nets},
        });
        builder.runSections();
        // Reached only when no own section threw, so a report that failed earlier leaves an
        // existing file at the path untouched.
        if (!builder.save(path)) {
            gen__log_write(
                "ERROR", "%s\n",
                QStringLiteral("The report '%1' or its counts cannot be written.").arg(path).toLocal8Bit().constData());
            return jov::kReportNotWritten;
        }
        return jov::kOk;
    } catch (const InternalException& e) {
        // The builder is already destroyed here, and the caller gets a number in place of an
        // exception.
        return e.getErrNumber();
    } catch (...) {
        return jov::kUnknownException;
    }
}
