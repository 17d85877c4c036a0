// The result window's measurement services over its board viewer and data manager, and the
// filter facts that the result models ask of it.
#include "window/jov_resview.h"

#include "EBoardView.h"
#include "VCheckBoxList.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_dm.h"
#include "model/jov_aaman.h"
#include "model/jov_resultfilterstate.h"
#include "tav.h"

#include <QAbstractItemModel>
#include <QAction>

#include <cstring>
#include <utility>

// A static member, so one value serves all result windows. isChecklistShown compares checklist ids
// with it; -1 is the value used in these files for no checklist.
int Resview::sNetlistChecklistId = -1;

namespace {

// The two feature records that the board viewer fills for a filter question, one pair for the
// whole module: the texts they point to stay the viewer's.
sres_meas_feature_info_struc sFirstFeature{};
sres_meas_feature_info_struc sSecondFeature{};

// The text of a feature record for an entity kind (Padstack 5, Package 8 to CompType 12); null for
// other kinds.
const char* featureText(const sres_meas_feature_info_struc& f, int rangeType) {
    // The record field depends on the kind asked for: 9 gives refdes and 10 gives net_name, while
    // 6 and 7 fall to the default. These cases and the test in hasFeatureTexts have to agree,
    // because measurementFilterInfo turns the result into a QString without looking for null
    // first.
    switch (rangeType) {
        case 5:
            return f.symbol_name;
        case 8:
            return f.package_name;
        case 9:
            return f.refdes;
        case 10:
            return f.net_name;
        case 11:
            return f.part_number;
        case 12:
            return f.comp_type;
        default:
            return nullptr;
    }
}

bool hasFeatureTexts(int rangeType) { return rangeType == 5 || (rangeType >= 8 && rangeType <= 12); }

// Copies text into a buffer of maxLength characters; a text that does not fit is logged with the
// condition and cut.
void copyCut(const QByteArray& text, char* buffer, int maxLength, const char* condition, int line) {
    // A missing buffer or one without room is left alone and nothing is logged, so callers can
    // leave out the texts they don't want.
    if (!buffer || maxLength <= 0) return;
    // Counts the bytes of the converted text, not its characters, and keeps one place for the
    // terminating zero. With maxLength 8, a text of 7 bytes fits and one of 8 is logged and cut.
    // The line comes from the caller, so the log points to the text concerned.
    if (text.size() > maxLength - 1) jov::logFailedCheck(condition, __FILE__, line);
    gen__str_ncpy(buffer, text.constData(), static_cast<size_t>(maxLength));
}

}  // namespace

// ---- Result model facts ----

void Resview::measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed,
                                    bool* ignored, bool* reported, bool* solved, bool* previouslyFound,
                                    bool* showChklist, int rangeType, QString* lowText, QString* highText,
                                    int* processDirection) {
    // Answers in one call what a result filter needs to know of a measurement: the checklist's
    // visibility from the window's filter, the tags and features from the board viewer.
    // showChklist and index are required; the two texts and the direction may be null here.
    JOV_CHECK_L_PTR(showChklist, jov::kNotCreated);
    JOV_CHECK_L_PTR(index, jov::kNotCreated);
    isChecklistShown(index->chkid, showChklist);
    char* name = nullptr;
    JOV_HOST_THROW(mBoardViewer->getMeasFilterInfo(index, point, viewed, toBeFixed, ignored, reported, solved,
                                                   previouslyFound, &sFirstFeature, &sSecondFeature, &name));
    // The direction isn't stored with the measurement: it is worked out from the name that the
    // viewer returned. This stands before the early return below, so it is filled for kinds
    // without feature texts as well.
    if (processDirection) *processDirection = processDirectionFromName(name);
    // For other kinds, and for a feature record not marked valid, lowText and highText keep what
    // the caller put there, so the caller should start with empty strings.
    if (!hasFeatureTexts(rangeType)) return;
    // fromLocal8Bit makes a copy, which is needed here: the shared record is filled anew by the
    // next filter question, and its text pointers would then no longer be those of this
    // measurement.
    if (lowText && sFirstFeature.valid) *lowText = QString::fromLocal8Bit(featureText(sFirstFeature, rangeType));
    if (highText && sSecondFeature.valid) *highText = QString::fromLocal8Bit(featureText(sSecondFeature, rangeType));
}

// Returns the host's status, not the severity; the severity comes through the pointer.
int Resview::getMinDisplayedSeverity(int* severity) { return tav__act_get_min_displayed_severity(severity); }

double Resview::getMeasValue(meas_index_struc* index) { return mBoardViewer->getMeasValue(index); }

// Tells whether a checklist is ticked in the filter. Filter passes ask this for one measurement
// after another, so the answer is remembered by id, and the filter's entries are searched just for
// an id not asked before.
void Resview::isChecklistShown(int chkid, bool* shown) {
    JOV_CHECK_L_PTR(shown, jov::kNotCreated);
    // These two cases pass by the filter and the remembered answers, so unticking an entry does
    // not hide their results through this method.
    if (mDfm4Pads || chkid == sNetlistChecklistId) {
        *shown = true;
        return;
    }
    const auto cached = mChecklistShown.constFind(chkid);
    if (cached != mChecklistShown.constEnd()) {
        *shown = cached.value();
        return;
    }
    bool found = false;
    if (mChecklistFilter)
        for (int i = 0; i < mChecklistFilter->count() && !found; ++i) {
            bool checked = false;
            QVariant info;
            // An entry counts when it can be read, is ticked and carries this id. An unticked
            // entry with the id leaves found false and the search goes on, so one ticked entry is
            // enough if the id is listed twice.
            found = mChecklistFilter->itemInfo(i, checked, info) && checked && info.isValid() && info.toInt() == chkid;
        }
    // A negative answer is stored too, including the one given while there is no filter. It stays
    // valid until the filter's model changes, the lists are replaced or a new outermost load
    // begins.
    mChecklistShown.insert(chkid, found);
    *shown = found;
}

// Reads the direction from the ending of a name and returns one of the direction flags, or 0 for a
// null or empty name and for one without a known ending. Two memories shorten the work: the last
// name asked, then a table of the names seen since the caches were last cleared.
int Resview::processDirectionFromName(const char* name) {
    if (!name || !*name) return 0;
    // A filter pass asks for the results of one category after another: the name asked last is
    // compared first, without a copy.
    if (mLastDirectionName == name) return mLastDirection;
    // The key owns its bytes. The name belongs to the caller, so a stored pointer could outlive
    // the text behind it.
    const QByteArray key(name);
    const auto cached = mProcessDirectionByName.constFind(key);
    if (cached != mProcessDirectionByName.constEnd()) {
        mLastDirectionName = key;
        mLastDirection = cached.value();
        return mLastDirection;
    }
    // The endings are tested on the extracted key part, while the table is keyed by the full name;
    // two names with the same key part are therefore worked out separately, with the same result.
    const QString text = AssessmentAreaStore::extractKeyPart(QString::fromLocal8Bit(name));
    // The comparison is case-sensitive: a key part ending in "_l2r" gives LeftToRight, one ending
    // in "_L2R" matches nothing and gives 0.
    const auto endsWith = [&text](const char* a, const char* b) {
        return text.endsWith(QLatin1String(a)) || text.endsWith(QLatin1String(b));
    };
    int direction = 0;
    if (endsWith("_left_right", "_l2r"))
        direction = LeftToRight;
    else if (endsWith("_right_left", "_r2l"))
        direction = RightToLeft;
    else if (endsWith("_top_bottom", "_t2b"))
        direction = TopToBottom;
    else if (endsWith("_bottom_top", "_b2t"))
        direction = BottomToTop;
    // Zero is stored as well, so names without a direction, too, are taken apart once and then
    // found in the table.
    mProcessDirectionByName.insert(key, direction);
    mLastDirectionName = key;
    mLastDirection = direction;
    return direction;
}

// Joins the ticked direction actions with the same flags that processDirectionFromName returns, so
// one can be tested against the other. Left to right and top to bottom ticked together give
// LeftToRight | TopToBottom; with nothing ticked the result is 0, the value that a name without
// direction has too.
int Resview::processDirectionFlags() const {
    int flags = 0;
    if (mUi.actionProcess_Direction_Right2Left->isChecked()) flags |= RightToLeft;
    if (mUi.actionProcess_Direction_Left2Right->isChecked()) flags |= LeftToRight;
    if (mUi.actionProcess_Direction_Bottom2Top->isChecked()) flags |= BottomToTop;
    if (mUi.actionProcess_Direction_Top2Bottom->isChecked()) flags |= TopToBottom;
    return flags;
}

// Ticks, new and removed entries and a reset each drop the remembered answers, without which
// isChecklistShown would go on giving the old ones. The connections go to the model the filter has
// at this moment; a filter given another model needs this call again. They end with the window,
// which is their context object.
void Resview::watchChecklistFilter() {
    QAbstractItemModel* model = mChecklistFilter ? mChecklistFilter->model() : nullptr;
    if (!model) return;
    const auto forget = [this] { mChecklistShown.clear(); };
    connect(model, &QAbstractItemModel::dataChanged, this, forget);
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
}

void Resview::forgetFilterCaches() {
    mChecklistShown.clear();
    mProcessDirectionByName.clear();
    // Clearing the name is enough to retire mLastDirection: that value is read after a name match,
    // and an empty name is turned away before the comparison.
    mLastDirectionName.clear();
}

// ---- Measurement information ----

void Resview::getActions(const QString& checklistName, QList<ActionInfo*>& actions) {
    // Drops the pointers and doesn't delete the ActionInfo objects behind them. A caller that owns
    // the objects in a list it passes in again has to free them first.
    actions.clear();
    mDataManager->getActions(checklistName, actions);
}

void Resview::getActionCategories(const QString& checklistName, int actionIndex, QString& actionText,
                                  QList<categoryInfo*>& categories, int* numMeas) {
    JOV_CHECK_L_PTR(numMeas, jov::kMissingArgument);
    mBoardViewer->getActionCategories(checklistName, actionIndex, actionText, categories, numMeas);
}

// Opens a collection that the caller has to close with deleteOrderedMeasCollection. One opened
// during a result load is also noted in mLoadCollections, so that the end of the outermost load
// can release it if an error or a cancel skipped the close. Outside a load there is no such net.
void Resview::setupOrderedMeasCollection(int chkid, int actionIndex, ordered_meas_collection_struc** collection) {
    JOV_CHECK_L_PTR(collection, jov::kMissingArgument);
    JOV_HOST_THROW(mBoardViewer->setupOrderedMeasCollection(chkid, actionIndex, collection));
    if (isLoadingResults() && *collection) mLoadCollections.insert(*collection);
}

// Keeps two endings apart: false means that the viewer found no measurement, while a host failure
// is thrown. A loop over a collection can therefore take false as its end.
bool Resview::getMeasInfo(ordered_meas_collection_struc* collection, int chkid, int* index, int* categoryInd,
                          int* layerId, QString* layerName, int* layerInd, int* measLayerInd, int* severity,
                          bool* viewed, bool* reported, sres_meas_feature_info_struc* feature1,
                          sres_meas_feature_info_struc* feature2) {
    uchar found = 0;
    JOV_HOST_THROW(mBoardViewer->getMeasInfo(collection, chkid, index, categoryInd, layerId, layerName, layerInd,
                                             measLayerInd, severity, viewed, reported, feature1, feature2, &found));
    return found != 0;
}

void Resview::deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) {
    // Taken from the set before the delete, so that the end of the load doesn't release the same
    // collection again, even when the delete below throws.
    mLoadCollections.remove(collection);
    JOV_HOST_THROW(mBoardViewer->deleteOrderedMeasCollection(collection));
}

// Called by endResultLoading when the outermost load ends. What is still in the set was opened
// during the load and not closed by its opener; each such collection is logged and then released.
void Resview::releaseLoadCollections() {
    // The member is emptied first and the loop works on its own copy, so nothing that happens
    // during the release can change the set being walked.
    const QSet<ordered_meas_collection_struc*> open = std::exchange(mLoadCollections, {});
    for (ordered_meas_collection_struc* collection : open) {
        jov::logFailedCheckQuiet("collection released by its load", __FILE__, __LINE__);
        // A failed status is logged, not thrown: this runs from the destructor of LoadBracket,
        // possibly while another exception is on its way, and an exception leaving a destructor
        // ends the program.
        if (mBoardViewer && mBoardViewer->deleteOrderedMeasCollection(collection) != 0)
            gen__log_status_check(__FILE__, __LINE__);
    }
}

void Resview::getOneMeasInfo(meas_index_struc* measIndex, meas_text_info_struc* measTextInfo, QString& x, QString& y) {
    JOV_CHECK_L_PTR(measIndex, jov::kNotCreated);
    JOV_CHECK_L_PTR(measTextInfo, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getOneMeasInfo(measIndex, measTextInfo, x, y));
}

// The range text is asked for in the window's current units, so a text fetched before toggleUnits
// has to be fetched again after it.
void Resview::getCategoryRange(meas_index_struc* index, QString& out) {
    JOV_CHECK_L_PTR(index, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getCategoryRange(index->chkid, index->action_ind, index->category_ind,
                                                  static_cast<gen_units_enum>(mUnits), out));
}

void Resview::getModelName(meas_index_struc* index, QString& out) {
    JOV_CHECK_L_PTR(index, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getModelName(index->chkid, index->action_ind, out));
}

void Resview::getRangeType(meas_index_struc* index, erf_range_type_enum* out) {
    JOV_CHECK_L_PTR(index, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getRangeType(index->chkid, index->action_ind, index->category_ind, out));
}

void Resview::getSeverityColors(meas_index_struc* index, QList<QColor>* colors) {
    JOV_CHECK_L_PTR(index, jov::kNotCreated);
    JOV_HOST_THROW(mBoardViewer->getSeverityColors(index->chkid, index->action_ind, colors));
}

void Resview::getMeasurementHistogramInfo(const QList<meas_index_struc*>& measurements, QList<HistMeasValue*>& values,
                                          gen_units_enum* units, QString& text, QList<int>& counts, int* mode,
                                          QList<QColor>& colors) {
    JOV_HOST_THROW(mBoardViewer->getMeasurementHistogramInfo(measurements, values, units, text, counts, mode, colors));
}

int Resview::getLayerId(const QString& layerName) {
    JOV_CHECK_L_PTR(this->mDataManager, jov::kNotCreated);
    return mDataManager->getLayerID(layerName);
}

void Resview::isValidCadNet(int a, int b, bool* valid) {
    JOV_CHECK_L_PTR(valid, jov::kNotCreated);
    // The viewer answers in a byte, which is turned into a bool here. When the host call fails,
    // the exception comes first and *valid is left as it was.
    uchar byte = 0;
    JOV_HOST_THROW(mBoardViewer->isValidCADNet(a, b, &byte));
    *valid = byte != 0;
}

int Resview::isCompRotateSupported(meas_index_struc* measurement, bool* supported) {
    JOV_CHECK_L_PTR(measurement, jov::kNotCreated);
    return mDataManager->isCompRotateSupported(*measurement, supported);
}

int Resview::getCompInfo(meas_index_struc* measurement, int* side, int* index1, int* index2) {
    JOV_CHECK_L_PTR(measurement, jov::kNotCreated);
    return mDataManager->getCompInfo(*measurement, side, index1, index2);
}

// Turns the component that a measurement belongs to. The status of getCompInfo isn't looked at;
// the three values decide. They start at -1, so a lookup that fills nothing ends in a quiet
// return, as does a measurement without a component side. An index of 0 is valid.
void Resview::rotateComponentForMeasurement(meas_index_struc* measurement) {
    int side = -1;
    int index1 = -1;
    int index2 = -1;
    getCompInfo(measurement, &side, &index1, &index2);
    if ((side != EDA_SIDE_TOP && side != EDA_SIDE_BOTTOM) || index1 < 0 || index2 < 0) return;
    JOV_HOST_THROW(mBoardViewer->rotateComponentForMeasurement(static_cast<eda_side_enum>(side), index1, index2));
}

// The name is both input and output. If it is a supplier checklist's name, it is replaced by that
// checklist's title, chkLabel gets the classification label and found becomes true. Otherwise name
// stays as it is and the two labels get the plain checklist and model texts.
void Resview::fillMeasurementColumnTexts(char* name, int nameMaxLength, char* chkLabel, int chkLabelMaxLength,
                                         char* mdlLabel, int mdlLabelMaxLength, bool* found) {
    // Taken as a copy before the loop, because the match below writes the title into the same
    // buffer.
    const QString checklist = name ? QString::fromLocal8Bit(name) : QString();
    for (const ChecklistInfo* record : qAsConst(mSupplierChecklists)) {
        if (!record || record->name != checklist) continue;
        const QByteArray ba = record->title.toLocal8Bit();
        copyCut(ba, name, nameMaxLength, "((ba.data())?(int)strlen(ba.data()):0) <= (nameMaxLength - 1)", __LINE__);
        const QByteArray label = jov::resviewText(2939, "Class. Set").toLocal8Bit();
        copyCut(label, chkLabel, chkLabelMaxLength,
                "((label.data())?(int)strlen(label.data()):0) <= (chkLabelMaxLength - 1)", __LINE__);
        // Set to true on a match and not touched otherwise, so the caller has to start with false.
        // On this road mdlLabel isn't written either.
        if (found) *found = true;
        return;
    }
    const QByteArray chk = jov::resviewText(2949, "Checklist").toLocal8Bit();
    copyCut(chk, chkLabel, chkLabelMaxLength, "((chk.data())?(int)strlen(chk.data()):0) <= (chkLabelMaxLength - 1)",
            __LINE__);
    const QByteArray mdl = jov::resviewText(2950, "Model").toLocal8Bit();
    copyCut(mdl, mdlLabel, mdlLabelMaxLength, "((mdl.data())?(int)strlen(mdl.data()):0) <= (mdlLabelMaxLength - 1)",
            __LINE__);
}

// The answer comes from the host by id, not from mSupplierChecklists, so it can be asked for a
// checklist that the window's lists don't hold.
bool Resview::isTemporarySupplierChecklist(int chkid) {
    bool temporary = false;
    JOV_HOST_THROW(tav__act_is_temporary_dfm2_chk(chkid, &temporary));
    return temporary;
}
