// A result page's report and canned-message actions: findings filed under the page's area and the
// issue written in the issue pane, their removal, the enabling of the report actions, the issue
// pane's canned messages, the constraint screen, rotation and the share list.
#include "dashboard/jov_res.h"

#include "RepTree.h"
#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "dashboard/jov_ipageservices.h"
#include "dashboard/jov_ireportservices.h"
#include "dashboard/jov_repissue.h"
#include "gen.h"
#include "model/jov_aaman.h"
#include "model/jov_datamodel.h"
#include "model/jov_diman.h"
#include "model/jov_iresultwindow.h"
#include "model/jov_resviewfilterproxy.h"
#include "model/jov_resviewitemdata.h"
#include "panes/jov_panetext.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <memory>

namespace {

// Tags and attribute names in the report tree. The same constants serve when an item is written
// and when it is looked up (kLevel and kName in both fileNode and areaFinding), so changing one
// would leave items already stored under the old spelling unfound.
const QString kLevel = QStringLiteral("Level");
const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");
const QString kIssue = QStringLiteral("Issue");
const QString kIssueSeverity = QStringLiteral("Issue-Severity");
const QString kMsg = QStringLiteral("Msg");

// Role 263 hands out new data: held here, it is freed on every path.
using DataPtr = std::unique_ptr<RepItemData>;

// Each call allocates a fresh RepItemData. The result is null for an invalid index and whenever
// the role yields no pointer, so callers test it before use.
DataPtr reportDataOf(const QModelIndex& index) {
    if (!index.isValid()) return DataPtr();
    return DataPtr(index.data(RepItemDataRole).value<RepItemData*>());
}

// The number is part of the catalogue key, not just a note: resText(1796, "Yes") asks for
// "@$@#jov_res@$@#GENERAL@$@#1796@$@#Yes", while 1800 with the same word is another key. The
// numbers therefore stay as they are when the code around them moves.
QString resText(int line, const char* text) {
    return jov::catalogueText(QStringLiteral("@$@#jov_res@$@#GENERAL@$@#%1@$@#%2")
                                  .arg(line)
                                  .arg(QString::fromLatin1(text))
                                  .toLocal8Bit()
                                  .constData());
}

// For fixed-size character fields that may be filled to the last byte without a terminator.
// strnlen stops at size, so a full 8-byte field gives 8 bytes of text and nothing behind it is
// read. The bytes are decoded as UTF-8.
QString hostText(const char* text, size_t size) {
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, size)));
}

// Turns a tree's updates off for a scope; on every exit they come back with one repaint.
class TreeUpdatesOff {
public:
    // Remembers whether updates were on, so scopes can nest: an inner one finds them off already,
    // leaves them off when it ends, and only the outermost one turns them back on.
    explicit TreeUpdatesOff(QWidget* tree) : mTree(tree), mWasOn(tree->updatesEnabled()) {
        mTree->setUpdatesEnabled(false);
    }
    ~TreeUpdatesOff() {
        if (!mWasOn) return;
        mTree->setUpdatesEnabled(true);
        mTree->update();
    }
    TreeUpdatesOff(const TreeUpdatesOff&) = delete;
    TreeUpdatesOff& operator=(const TreeUpdatesOff&) = delete;

private:
    QWidget* mTree;
    bool mWasOn;
};

}  // namespace

void ResultViewer::setReportIssue(ReportIssue* pane) {
    mReportIssue = pane;
    if (pane) pane->setResultViewer(this);
}

// Callers use the returned pointer without testing it. Methods that may run before the window or
// its services exist, such as currentIssueMessage and updateActionsFor, test mWindow and
// reportServices() themselves before they get here.
IReportServices* ResultViewer::reports() const {
    IReportServices* services = mWindow ? mWindow->reportServices() : nullptr;
    JOV_CHECK_L_PTR(services, jov::kNotCreated);
    return services;
}

QModelIndex ResultViewer::currentTreeIndex() const { return mUi.resultTreeView->currentIndex(); }

// This text is the key of the area's item in the report. fileNode creates the item with it and
// areaFinding searches with it, so both have to keep using this one method.
QString ResultViewer::areaText() const { return assessmentAreaTypeText(mAaType, true); }

void ResultViewer::markLastLoadedReported() {
    if (!mLastLoaded) return;
    const meas_index_struc key = mLastLoaded->index();
    for (int viewType : mViewTypes) {
        // A view that lists the result later counts it then.
        const auto pending = mPendingRows.find(viewType);
        // Only the newest pending entry is compared, by pointer, with the last loaded result. If
        // it matches, the flag is left on that entry and the view's model is skipped, since
        // counting it there as well would count the result twice. Views with no such entry are
        // updated through the rows the model already holds for the key.
        if (pending != mPendingRows.end() && !pending->second.empty() &&
            pending->second.back().measurement == mLastLoaded) {
            pending->second.back().reported = true;
            continue;
        }
        DataModel* dataModel = checkedModel(viewType);
        for (const QModelIndex& row : dataModel->measurementIndexes(key)) dataModel->setReported(row, true);
    }
}

void ResultViewer::clearReportedCounts() {
    // Pending rows go first because they may carry a reported flag of their own, set by
    // markLastLoadedReported. Listed after the clearing, they would bring their counts back.
    listPendingRows();
    for (DataModel* dataModel : qAsConst(mModels)) dataModel->clearReportedCounts();
    mUi.resultTreeView->viewport()->update();
}

// ---- Finding look-ups ----

RepItem* ResultViewer::nodeFinding(const QModelIndex& index) const {
    // The data serves only as a search key and is freed on return. An index without report data
    // counts as having no finding.
    const DataPtr repData = reportDataOf(index);
    return repData ? reports()->findReportItem(repData.get()) : nullptr;
}

// Finds the report item of one result. A null record gives null before the index is checked, so
// currentMeasData() can be passed on untested. The search runs first with the row's full name and
// then, if that fails, with the name lacking its checklist prefix.
RepItem* ResultViewer::measurementFinding(const QModelIndex& index, const meas_index_struc* record) const {
    if (!record) return nullptr;
    JOV_CHECK_THROW(index.isValid() == true, jov::kMissingArgument);
    // The model's row: the report reads its data, the tree need not list the rows around it.
    const QModelIndex measModelIndex = mProxy->findMeasurementRow(index, record);
    if (!measModelIndex.isValid()) return nullptr;
    const DataPtr repData = reportDataOf(measModelIndex);
    RepItemData* repItemData = repData.get();
    JOV_CHECK_L_PTR(repItemData, jov::kMissingArgument);
    RepItem* finding = reports()->findReportItem(repItemData);
    return finding ? finding : findingWithoutChecklistName(*repItemData, record);
}

// Reports filed while the checklist's name was not yet known here named their findings without it
// ("-0-top-0--1-37"); such a stored finding is still the result's own. That name does not tell two
// checklists' results apart, so only a result tagged reported takes it.
RepItem* ResultViewer::findingWithoutChecklistName(const RepItemData& repData, const meas_index_struc* record) const {
    const QString checklist = mNames ? mNames->itemName(Checklist, record->chkid) : QString();
    const QString name = repData.value(kName);
    if (checklist.isEmpty() || !name.startsWith(checklist + QLatin1Char('-'))) return nullptr;
    // isReportedResult takes a non-const record, so it is handed a copy and the caller's const
    // record stays out of reach.
    meas_index_struc key = *record;
    if (!isReportedResult(&key)) return nullptr;
    // Only the checklist's name is cut off, and the dash after it stays. With the checklist
    // "Spacing", 7 characters long, "Spacing-0-top-0--1-37" becomes "-0-top-0--1-37", the form
    // such reports were stored in.
    RepItemData stored(repData.tag(), kName, name.mid(checklist.size()));
    return reports()->findReportItem(&stored);
}

// Only searches and never creates: the result is null as long as the report holds no item for this
// area. fileNode is the method that adds one.
RepItem* ResultViewer::areaFinding() const {
    RepItemData repData(kLevel, kName, areaText());
    return reports()->findReportItem(&repData);
}

// Climbs from the result's finding through its ancestors to the nearest item of type Issue that
// has a name. An issue filed with no text has an empty name and is passed over. issueItem may be
// null; if given, it is cleared first, so it is null whenever the returned message is empty.
QString ResultViewer::issueMessageOf(const QModelIndex& index, const meas_index_struc* record,
                                     RepItem** issueItem) const {
    if (issueItem) *issueItem = nullptr;
    RepItem* finding = measurementFinding(index, record);
    IReportServices* services = reports();
    for (RepItem* up = finding ? services->reportItemParent(finding) : nullptr; up;
         up = services->reportItemParent(up)) {
        if (up->attribute(kType) != kIssue || up->attribute(kName).isEmpty()) continue;
        if (issueItem) *issueItem = up;
        return up->attribute(kName);
    }
    return QString();
}

QString ResultViewer::currentIssueMessage() const {
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid() || !mProxy || !mWindow || !mWindow->reportServices()) return QString();
    return issueMessageOf(current, currentMeasData(), nullptr);
}

int ResultViewer::countReported(const QList<meas_index_struc*>& records) const {
    int count = 0;
    for (meas_index_struc* record : records)
        if (record && isReportedResult(record)) ++count;
    return count;
}

// The result window fills in a whole set of flags, of which only the reported one is used here.
// All of them start as false, so a record for which nothing is filled in counts as not reported.
// mWindow has to be set.
bool ResultViewer::isReportedResult(meas_index_struc* record) const {
    QPoint point;
    bool viewed = false, toBeFixed = false, ignored = false, reported = false, solved = false, previously = false;
    bool shown = false;
    mWindow->resultWindow()->measurementFilterInfo(record, point, &viewed, &toBeFixed, &ignored, &reported, &solved,
                                                   &previously, &shown, 0, nullptr, nullptr, nullptr);
    return reported;
}

// ---- Building findings ----

RepItem* ResultViewer::addIssueReportItem(RepItem* parent, const QString& comment) {
    // Files the issue pane's text as an issue under parent. Without a comment, the item's name is
    // the message alone, "user (date): text", or empty if the pane is absent or blank. With a
    // comment, the item is added under the comment and then renamed to the comment, a line feed
    // and the message, so the older text stays in front.
    IReportServices* services = reports();
    const QString text = mReportIssue ? mReportIssue->currentText() : QString();
    const QString priority = mReportIssue ? mReportIssue->currentPriorityText() : QString();
    const QStringList lower = mReportIssue ? mReportIssue->lowerPriorityTexts() : QStringList();
    QString message;
    if (!text.isEmpty()) {
        QString user;
        QString date;
        services->userNameAndDate(user, date);
        message = QStringLiteral("%1 (%2): %3").arg(user, date, text);
    }
    RepItem* newRepItem = nullptr;
    if (!comment.isEmpty()) {
        newRepItem = services->addToReportSorted(parent, kLevel, kName, comment, kIssueSeverity, lower);
        if (newRepItem) {
            newRepItem->updateAttribute(kName, comment, QStringLiteral("%1\n%2").arg(comment, message));
            reshowCurrentResult();
        }
    } else {
        newRepItem = services->addToReportSorted(parent, kLevel, kName, message, kIssueSeverity, lower);
    }
    JOV_CHECK_L_PTR(newRepItem, jov::kMissingArgument);
    newRepItem->addAttribute(kType, kIssue);
    // lower holds the pane's lower priorities and goes along with both the sorted insertion and
    // this attribute, so the item's place and its stored severity rest on the same list. Without a
    // pane, the priority and the list are both empty.
    newRepItem->addAttributeSorted(kIssueSeverity, priority, lower);
    return newRepItem;
}

void ResultViewer::addMeasurementAttributes(RepItemData* repData, meas_index_struc* record) {
    IReportServices* services = reports();
    meas_text_info_struc info{};
    QString x;
    QString y;
    services->getOneMeasInfo(record, &info, x, y);
    repData->addAttribute(QStringLiteral("Measurement"), hostText(info.value, sizeof info.value));
    repData->addAttribute(QStringLiteral("LocationX"), x);
    repData->addAttribute(QStringLiteral("LocationY"), y);
    repData->addAttribute(QStringLiteral("Model"), hostText(info.mdl_name, sizeof info.mdl_name));
    // Range is written in either case and stays empty when the checklist does not permit showing
    // it, so the attribute itself is there for every measurement.
    repData->addAttribute(QStringLiteral("Range"), services->rangePermitted(record->chkid)
                                                       ? hostText(info.range, sizeof info.range)
                                                       : QString());
    repData->addAttribute(QStringLiteral("Layer"), hostText(info.layer_name, sizeof info.layer_name));
    repData->addAttribute(QStringLiteral("Severity"), QString::number(info.severity));
    // Each flag is a separate bit, and a clear bit leaves its attribute out instead of writing a
    // "No". With flags 10, which is 8 + 2, To-be-fixed and Ignored are written and Viewed is not.
    if (info.flags & 1) repData->addAttribute(QStringLiteral("Viewed"), resText(1796, "Yes"));
    if (info.flags & 2) repData->addAttribute(QStringLiteral("To-be-fixed"), resText(1800, "Yes"));
    if (info.flags & 8) repData->addAttribute(QStringLiteral("Ignored"), resText(1804, "Yes"));
    // The count is held to the range 0 to 2 before it is used as an index: a count of 5 still
    // reads two elements, and -1 reads none.
    const int elements = std::clamp(info.element_count, 0, 2);
    for (int i = 0; i < elements; ++i) {
        const int n = i + 1;
        const meas_element_entry& element = info.elements[i];
        const QString name = hostText(info.element_names[i], sizeof info.element_names[i]);
        QString nameAttr;
        QString valueAttr;
        QString value;
        // The element's kind picks the attribute names, and its position, counted from 1, is their
        // suffix. A first element of kind 1 and a second of kind 2 give Feature1, Net1, Component2
        // and PartNum2, plus vMPN2 if the part has one. An unknown kind gets a name attribute but
        // no value.
        switch (element.kind) {
            case 1:
                nameAttr = QStringLiteral("Feature%1").arg(n);
                valueAttr = QStringLiteral("Net%1").arg(n);
                value = hostText(element.net.name, sizeof element.net.name);
                break;
            case 2: {
                nameAttr = QStringLiteral("Component%1").arg(n);
                valueAttr = QStringLiteral("PartNum%1").arg(n);
                value = hostText(element.part.part_number, sizeof element.part.part_number);
                const QString mpn = hostText(element.part.mfg_mpn, sizeof element.part.mfg_mpn);
                if (!mpn.isEmpty()) repData->addAttribute(QStringLiteral("vMPN%1").arg(n), mpn);
                break;
            }
            case 3:
                break;  // a change list has no attribute name: nothing is written for it
            default:
                nameAttr = QStringLiteral("Element%1").arg(n);
                break;
        }
        if (!nameAttr.isEmpty() && !name.isEmpty()) repData->addAttribute(nameAttr, name);
        if (!valueAttr.isEmpty() && !value.isEmpty()) repData->addAttribute(valueAttr, value);
    }
    // Here the tree's current node decides, not the record: the extra net names are written only
    // while a Net node is current in area type 8. An empty first name is skipped without moving
    // the second, which is still written as Net2.
    if (mAaType == 8 && currentTreeIndex().data(ItemTypeRole).toInt() == Net) {
        QStringList nets;
        services->netNames(nets);
        for (int i = 0; i < std::min(2, static_cast<int>(nets.size())); ++i)
            if (!nets.at(i).isEmpty()) repData->addAttribute(QStringLiteral("Net%1").arg(i + 1), nets.at(i));
    }
}

// Adds the attributes that belong to one level of the tree. The record supplies the checklist,
// model and range; for a group node it is the key of the first measurement below it. Kinds not
// listed get no extra attributes.
void ResultViewer::addKindAttributes(RepItemData* repData, int kind, meas_index_struc* record) {
    IReportServices* services = reports();
    switch (kind) {
        case Action: {
            repData->addAttribute(QStringLiteral("Checklist"),
                                  mNames ? mNames->itemName(Checklist, record->chkid) : QString());
            QString model;
            services->getModelName(record, model);
            repData->addAttribute(QStringLiteral("Model"), model);
            break;
        }
        case Category: {
            QString range;
            if (services->rangePermitted(record->chkid)) services->getCategoryRange(record, range);
            repData->addAttribute(QStringLiteral("Range"), range);
            break;
        }
        case Measurement:
            addMeasurementAttributes(repData, record);
            break;
        default:
            break;
    }
}

// Adds one tree node under parent. With a record, the node is that measurement. Without one, it is
// a group whose kind comes from the index, and the first measurement below it stands in as the
// source of its attributes.
RepItem* ResultViewer::addLevelReportItem(RepItem* parent, const QModelIndex& index, meas_index_struc* record) {
    int kind = Measurement;
    meas_index_struc first{-1, -1, -1, -1, -1, -1};
    meas_index_struc* keyRecord = record;
    if (!record) {
        kind = index.data(ItemTypeRole).toInt();
        mProxy->measurementKeyAt(index, 0, &first);
        // first starts out as all -1, so a negative layer index here means that no measurement was
        // found below the node. It is then filed without the attributes of its kind.
        keyRecord = first.meas_layer_ind < 0 ? nullptr : &first;
    }
    const DataPtr repData = reportDataOf(index);
    // A node without report data gets no item of its own. Returning parent lets the nodes below it
    // attach one level higher, so the path is not broken.
    if (!repData) return parent;
    if (keyRecord) addKindAttributes(repData.get(), kind, keyRecord);
    bool changed = false;
    RepItem* item = reports()->addToReport(parent, repData.get(), record, &changed);
    // The row's reported state is raised only for a measurement, and only when the report says
    // that something changed. Filing a result that is there already must not count it again.
    if (record && changed) mProxy->setReportedIfMatches(index, record, true);
    return item;
}

// Works from the top down by calling itself for the parent first. For a path A > B > C, A is added
// under root, B under A and C under B, and the item for C is returned.
RepItem* ResultViewer::addPathReportItems(RepItem* root, const QModelIndex& index) {
    RepItem* parent = root;
    if (index.parent().isValid()) parent = addPathReportItems(root, index.parent());
    return addLevelReportItem(parent, index, nullptr);
}

// Builds the chain on which every filing rests: the area's item, below it an issue with the pane's
// text, and below that the path to the node. The area is reused if it exists. Since the issue lies
// above the results, issueMessageOf can reach it by climbing from a finding.
RepItem* ResultViewer::fileNode(const QModelIndex& index) {
    RepItem* area = reports()->findOrAddReportItem(nullptr, kLevel, kName, areaText());
    JOV_CHECK_L_PTR(area, jov::kMissingArgument);
    area->addAttribute(kType, QStringLiteral("Assessment-Area"));
    RepItem* issue = addIssueReportItem(area, QString());
    return addPathReportItems(issue, index);
}

// ---- Report operations ----

void ResultViewer::addCurrentToReport() {
    const QModelIndex current = currentTreeIndex();
    meas_index_struc* record = currentMeasData();
    if (!current.isValid() || !mProxy || !record) return;
    {
        TreeUpdatesOff off(mUi.resultTreeView);
        const QModelIndex measModelIndex = mProxy->findMeasurement(current, record);
        if (measModelIndex.isValid()) {
            if (measurementFinding(current, record)) {
                // Re-reported: it moves under the new issue, whose name keeps the old message first.
                if (areaFinding()) {
                    // The old message has to be read before the removal, because it is reached
                    // through the finding that is about to go. After the new filing, the issue is
                    // renamed to the old message, a line feed and the new one, so repeated reports
                    // build up a history with the oldest text first.
                    const QString oldMessage = issueMessageOf(current, record, nullptr);
                    removeCurrentResultFinding(current, record);
                    fileCurrentResult(current, measModelIndex, record);
                    RepItem* issue = nullptr;
                    const QString newMessage = issueMessageOf(current, record, &issue);
                    if (issue) {
                        issue->updateAttribute(kName, newMessage, QStringLiteral("%1\n%2").arg(oldMessage, newMessage));
                        reshowCurrentResult();
                    }
                }
            } else {
                fileCurrentResult(current, measModelIndex, record);
            }
        }
        refreshReportActions();
    }
    // Placed after the inner scope on purpose: while the tree's updates are off, a repaint request
    // has no effect.
    mUi.resultTreeView->update(current);
}

// Files the path, then the result, then a share list snapshot attached to the result's item. The
// netlist details of a Net node become an issue below the result, not above it, so issueMessageOf,
// which only climbs, does not mistake them for the result's message.
void ResultViewer::fileCurrentResult(const QModelIndex& current, const QModelIndex& measModelIndex,
                                     meas_index_struc* record) {
    RepItem* node = fileNode(current);
    RepItem* measurement = addLevelReportItem(node, measModelIndex, record);
    reports()->addSharelistSnapshot(measurement);
    if (mAaType == 8 && current.data(ItemTypeRole).toInt() == Net) {
        const QString details = reports()->netlistDetailsText();
        if (!details.isEmpty()) addIssueReportItem(measurement, details);
    }
}

void ResultViewer::removeCurrentResultFinding(const QModelIndex& current, meas_index_struc* record) {
    RepItem* finding = measurementFinding(current, record);
    // The removal may free the item. From here on, finding is only tested for null, to tell
    // whether there was one, and is never dereferenced.
    if (finding) reports()->removeMeasurementFromReport(finding, record);
    const QModelIndex measModelIndex = mProxy->findMeasurement(current, record);
    JOV_CHECK_THROW(measModelIndex.isValid() == true, jov::kMissingArgument);
    // Only a result that held a finding lowers the counts: never below zero.
    if (finding) mProxy->setReportedIfMatches(measModelIndex, record, false);
}

void ResultViewer::removeCurrentFromReport() {
    const QModelIndex current = currentTreeIndex();
    meas_index_struc* record = currentMeasData();
    if (!current.isValid() || !mProxy || !record) return;
    {
        TreeUpdatesOff off(mUi.resultTreeView);
        removeCurrentResultFinding(current, record);
        refreshReportActions();
    }
    mUi.resultTreeView->update(current);
}

// Copies the part of the tree the proxy lists below index into the report, depth first, leaving
// out measurements that are already reported. Each item returned becomes the parent for the next
// level, which keeps the report's nesting like the tree's.
void ResultViewer::addUnreportedBelow(RepItem* parent, const QModelIndex& index) {
    const int rows = mProxy->rowCount(index);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = mProxy->index(row, 0, index);
        meas_index_struc* record = child.data(ItemTypeRole).toInt() == Measurement ? mProxy->measInfo(child) : nullptr;
        if (record && isReportedResult(record)) continue;
        RepItem* item = addLevelReportItem(parent, child, record);
        addUnreportedBelow(item, child);
    }
}

void ResultViewer::addGroupToReport() {
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid() || !mProxy || mNodeResults.isEmpty()) return;
    {
        TreeUpdatesOff off(mUi.resultTreeView);
        meas_index_struc* first = mNodeResults.first();
        // Both conditions are needed for the shortcut: the counts must cover all results, and the
        // first one must have a finding to take the old message from. With 3 results and 2
        // reported, the other branch runs and files only the missing one.
        if (mProxy->reportedCount(current) >= mNodeResults.size() && measurementFinding(current, first)) {
            // Everything is reported already: the current message joins the first result's issue.
            if (RepItem* area = areaFinding()) addIssueReportItem(area, issueMessageOf(current, first, nullptr));
        } else {
            RepItem* node = fileNode(current);
            reports()->addSharelistSnapshot(node);
            addUnreportedBelow(node, current);
        }
        refreshReportActions();
    }
    mUi.resultTreeView->update(current);
}

// Unlike addGroupToReport, this files the results of mNodeResults directly under the node's item
// instead of walking the tree below it. Whether all are reported is asked result by result, not
// taken from the proxy's count.
void ResultViewer::addNodeResultsToReport() {
    const QModelIndex current = currentTreeIndex();
    // A copy of the list, so the loop does not depend on mNodeResults staying unchanged while
    // results are filed.
    const QList<meas_index_struc*> list = mNodeResults;
    if (list.isEmpty() || !current.isValid() || !mProxy) return;
    TreeUpdatesOff off(mUi.resultTreeView);
    meas_index_struc* first = list.first();
    if (countReported(list) >= list.size() && measurementFinding(current, first)) {
        if (RepItem* area = areaFinding()) addIssueReportItem(area, issueMessageOf(current, first, nullptr));
        refreshReportActions();
        return;
    }
    RepItem* node = fileNode(current);
    reports()->addSharelistSnapshot(node);
    for (meas_index_struc* record : list) {
        if (!record) continue;
        const QModelIndex measModelIndex = mProxy->findMeasurement(current, record);
        if (!measModelIndex.isValid()) break;
        addLevelReportItem(node, measModelIndex, record);
    }
    refreshReportActions();
}

void ResultViewer::removeGroupFromReport() {
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid() || !mProxy) return;
    {
        TreeUpdatesOff off(mUi.resultTreeView);
        QList<meas_index_struc*> records;
        mProxy->collectMeasInfos(current, records);
        QList<meas_index_struc*> removed;
        // One finding of the node per issue: each pass removes one.
        while (RepItem* finding = nodeFinding(current)) {
            const int before = removed.size();
            reports()->removeResultsFromReport(finding, records, &removed);
            // Keeps the loop from running forever. If the same finding comes back and the list has
            // not grown, say from 3 to 3, another pass would do no more. If it grew from 3 to 5,
            // or another finding turned up, the loop goes on. The pointers are only compared, as
            // the old item may be gone.
            if (nodeFinding(current) == finding && removed.size() == before) break;  // nothing went
        }
        // The rows are updated once, for all removed results together, and only for those the
        // report really gave up.
        if (!removed.isEmpty()) mProxy->setReportedForKeys(current, removed, false);
        refreshReportActions();
    }
    mUi.resultTreeView->update(current);
}

void ResultViewer::removeNodeResultsFromReport() {
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid() || !mProxy) return;
    const QList<meas_index_struc*> list = mNodeResults;
    {
        TreeUpdatesOff off(mUi.resultTreeView);
        for (meas_index_struc* record : list) {
            if (!record) continue;
            if (record->meas_layer_ind < 0) return;
            removeCurrentResultFinding(current, record);
        }
    }
    refilter(true);
}

// Chooses how much a comment covers. A current result is filed alone. Otherwise the visible count
// decides: with 5 visible and 5 in mNodeResults the whole group is filed, while with 5 visible and
// 3 in the list only those 3 are. Without a visible result, nothing happens.
void ResultViewer::addComment() {
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid() || !mProxy) return;
    const int visible = mProxy->visibleMeasurementCount(current);
    if (visible < 1) return;
    if (currentMeasData())
        addCurrentToReport();
    else if (visible == mNodeResults.size())
        addGroupToReport();
    else
        addNodeResultsToReport();
}

// ---- Enabling ----

void ResultViewer::refreshReportActions() {
    const QModelIndex current = currentTreeIndex();
    if (!mWindow || !mWindow->reportServices() || !mProxy || !current.isValid()) {
        // Without services, proxy or a current node, the reported state cannot be looked up. Both
        // actions then depend only on whether there is a current result.
        const bool on = currentMeasData() != nullptr;
        mReportCurrent->setEnabled(on);
        mRemoveCurrent->setEnabled(on);
        return;
    }
    updateActionsFor(current);
}

void ResultViewer::updateActionsFor(const QModelIndex& index) {
    if (!mWindow || !mWindow->reportServices() || !mProxy || !index.isValid()) return;
    updateReportActions(index);
    updateRotateAction(index);
    updateKexAction();
}

void ResultViewer::updateReportActions(const QModelIndex& index) {
    JOV_CHECK_THROW(index.isValid() == true, jov::kMissingArgument);
    meas_index_struc* record = currentMeasData();
    // A result counts as reported only if it has a finding and is also tagged. If the two
    // disagree, for instance a tag without a finding, it can be reported again but not removed.
    const bool reported = record && measurementFinding(index, record) && isReportedResult(record);
    mReportCurrent->setEnabled(record && !reported);
    mRemoveCurrent->setEnabled(record && reported);
    // A node also counts as reportable through its direct parent; the search goes no higher than
    // that.
    const bool reportable =
        mProxy->isReportable(index) || (index.parent().isValid() && mProxy->isReportable(index.parent()));
    const int reportedCount = mProxy->reportedCount(index);
    const int visible = mProxy->visibleMeasurementCount(index);
    // With 5 visible results, 0 reported enables only the report action, 2 enables both, and 5
    // only the removal. With no visible and no reported results, both are off.
    mReportGroup->setEnabled(reportedCount < visible && reportable);
    mRemoveGroup->setEnabled(reportedCount > 0 && reportable);
    for (QAction* action : {mReportCurrent, mReportGroup, mRemoveCurrent, mRemoveGroup}) action->setVisible(reportable);
    if (mReportIssue) mReportIssue->setCommentEnabled(visible > 0 && reportable);
}

// Permission is asked before the connection, so the second question is skipped for a checklist
// that is not permitted. The outcome goes to the page's action and to the services' own copy of
// it, which keeps the two in step.
void ResultViewer::updateKexAction() {
    meas_index_struc* record = currentMeasData();
    bool flag = false;
    if (record) {
        bool permitted = false;
        reports()->checkKexAvailability(record->chkid, nullptr, &permitted);
        if (permitted) flag = reports()->measurementConnectsToKex(record);
    }
    gotoKexAction()->setEnabled(flag);
    reports()->setGotoKexConstraintEnabled(flag);
}

void ResultViewer::updateRotateAction(const QModelIndex& index) {
    if (mAaType != 9) return;
    JOV_CHECK_THROW(index.isValid() == true, jov::kMissingArgument);
    meas_index_struc* record = currentMeasData();
    bool enabled = false;
    if (record) {
        bool supported = false;
        // The three values start at -1, which fails the range tests below, so a value left
        // unfilled cannot enable the action. Both service calls report success as 0, and the
        // component is only looked up once rotation is known to be supported.
        int side = -1, first = -1, second = -1;
        enabled = reports()->isCompRotateSupported(record, &supported) == 0 && supported &&
                  reports()->getCompInfo(record, &side, &first, &second) == 0 && (side == 0 || side == 1) &&
                  first >= 0 && second >= 0;
    }
    mUi.actionRotate_Component_90deg_clockwise->setEnabled(enabled);
}

QAction* ResultViewer::gotoKexAction() const { return mGotoKex ? mGotoKex : mUi.actionGoto_KEX_Constraint; }

// ---- Constraint screen, rotation, share list ----

void ResultViewer::gotoKexConstraint() {
    const QModelIndex current = currentTreeIndex();
    meas_index_struc* record = currentMeasData();
    if (!current.isValid() || !record) return;
    IReportServices* services = reports();
    // The permission may have changed since the action was enabled: asked again now.
    bool permitted = false;
    services->checkKexAvailability(record->chkid, nullptr, &permitted);
    if (!permitted || !services->measurementConnectsToKex(record)) return;
    QString supplier;
    if (!services->isSupplierChecklist(record->chkid, supplier)) {
        // Pushes an arrow over whatever cursor is set, so the message box does not show a busy
        // one. Override cursors form a stack, so this needs the matching restoreOverrideCursor
        // after the box closes.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        QeltQMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(resText(1126, "Go to KEX"));
        // The supplier's name is data and is shown literally: plain text keeps Qt from reading
        // markup in it. The three-argument arg() below fills the places in a single pass, so a
        // "%3" inside the name is not replaced either.
        box.setTextFormat(Qt::PlainText);
        box.setText(QStringLiteral("%1 \"%2\" %3")
                        .arg(resText(1126, "The Classification Set"), supplier, resText(1126, "does not exist.")));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        QApplication::restoreOverrideCursor();
        return;
    }
    bool opened = false;
    int windowId = -1;
    services->openKexWindow(&opened, &windowId);
    if (!opened) return;
    meas_text_info_struc info{};
    QString x;
    QString y;
    services->getOneMeasInfo(record, &info, x, y);
    const int layerId = services->getLayerId(hostText(info.layer_name, sizeof info.layer_name));
    const QString range = hostText(info.range, sizeof info.range);
    QString constraint;
    // The constraint comes from the measurement's range if it has one, otherwise from the second
    // line of the category's inner name. For a name of a single line, value(1) gives an empty
    // string instead of reading past the list.
    if (!range.isEmpty()) {
        constraint = AssessmentAreaStore::extractAssignedKeyPart(range);
    } else {
        const QStringList lines = current.data(CategoryInnerNameRole).toString().split(QLatin1Char('\n'));
        constraint = AssessmentAreaStore::extractKeyPart(lines.value(1));
    }
    // Any status other than 0 is a failure: it is logged with its place and leaves this method as
    // an InternalException carrying the status.
    if (const int status =
            services->showConstraint(windowId, record->chkid, record->action_ind, layerId, constraint.toLocal8Bit())) {
        gen__log_status_check(__FILE__, __LINE__);
        throw InternalException(status);
    }
}

void ResultViewer::rotateCurrentComponent() {
    if (meas_index_struc* record = currentMeasData()) reports()->rotateComponentForMeasurement(record);
}

void ResultViewer::shareCurrentResult() {
    if (meas_index_struc* record = currentMeasData()) reports()->openSharelistItem(record);
}

// The slots hand their work to jov::guardSlot because the methods behind them can throw, as
// gotoKexConstraint does, and Qt does not support exceptions passing through its event delivery.
void ResultViewer::on_actionRemove_Measurement_from_Report_triggered() {
    jov::guardSlot(this, [this] { removeCurrentFromReport(); });
}
void ResultViewer::on_actionRemove_from_Report_triggered() {
    jov::guardSlot(this, [this] { removeGroupFromReport(); });
}
void ResultViewer::on_actionGoto_KEX_Constraint_triggered() {
    jov::guardSlot(this, [this] { gotoKexConstraint(); });
}
void ResultViewer::on_actionRotate_Component_90deg_clockwise_triggered() {
    jov::guardSlot(this, [this] { rotateCurrentComponent(); });
}

// ---- Canned messages ----

std::unique_ptr<RepItemData> ResultViewer::cannedNodeData(const QModelIndex& index) const {
    // Builds the key under which a node's canned messages are stored. An invalid index stands for
    // the global list, named "*". A category has a list of its own, named by the key part of its
    // inner name's second line. Other nodes are keyed by the caption of their kind, with the type
    // as the search attribute instead of the name.
    const auto caption = [this](int kind) {
        return mNames ? mNames->typeCaption(static_cast<ItemDataType>(kind)) : QString();
    };
    DataPtr repData;
    if (!index.isValid()) {
        repData = std::make_unique<RepItemData>(kLevel, kName, QStringLiteral("*"));
        repData->addAttribute(kType, caption(Category));
        return repData;
    }
    const int kind = index.data(ItemTypeRole).toInt();
    if (kind == Category) {
        const QStringList lines = index.data(CategoryInnerNameRole).toString().split(QLatin1Char('\n'));
        repData = std::make_unique<RepItemData>(kLevel, kName, AssessmentAreaStore::extractKeyPart(lines.value(1)));
        repData->addAttribute(kType, caption(Category));
        return repData;
    }
    // Every node of one kind shares one list.
    repData = std::make_unique<RepItemData>(kLevel, kType, caption(kind));
    repData->addAttribute(kName, caption(kind));
    return repData;
}

void ResultViewer::addIssueToCurrent(const QString& text) {
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid()) return;
    const DataPtr node = cannedNodeData(current);
    RepItem* item = reports()->addCannedMessageNode(nullptr, node.get());
    reports()->addCannedMessageItem(item, kMsg, kIssue, text, kIssue);
    updateIssueList(current);
}

// Adds to the global list, so no current node is needed. With none, updateIssueList returns at
// once and only the stored list changes.
void ResultViewer::addIssueToGroup(const QString& text) {
    const DataPtr node = cannedNodeData(QModelIndex());
    RepItem* item = reports()->addCannedMessageNode(nullptr, node.get());
    reports()->addCannedMessageItem(item, kMsg, kIssue, text, kIssue);
    updateIssueList(currentTreeIndex());
}

// Changes the message only in the current node's own list; the global list is left alone. The node
// is searched for, not added, so an edit never creates an empty list.
void ResultViewer::editIssue(const QString& oldText, const QString& newText) {
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid()) return;
    const DataPtr node = cannedNodeData(current);
    if (RepItem* item = reports()->findCannedMessageNode(node.get())) {
        reports()->updateCannedMessageItem(item, kMsg, kIssue, oldText, newText, kIssue);
        updateIssueList(current);
    }
}

// The same text may stand in the global list and in the node's own, so it is removed from both.
// The global one comes first because it does not need a current node.
void ResultViewer::removeIssue(const QString& text) {
    IReportServices* services = reports();
    const DataPtr global = cannedNodeData(QModelIndex());
    if (RepItem* item = services->findCannedMessageNode(global.get()))
        services->removeCannedMessage(item, kMsg, kIssue, text);
    const QModelIndex current = currentTreeIndex();
    if (!current.isValid()) return;
    const DataPtr node = cannedNodeData(current);
    if (RepItem* item = services->findCannedMessageNode(node.get()))
        services->removeCannedMessage(item, kMsg, kIssue, text);
}

void ResultViewer::updateIssueList(const QModelIndex& index) {
    if (!mReportIssue || !index.isValid() || !mWindow || !mWindow->reportServices()) return;
    IReportServices* services = reports();
    QStringList global;
    const DataPtr globalNode = cannedNodeData(QModelIndex());
    services->cannedMessageAttributes(globalNode.get(), kMsg, kIssue, global);
    QStringList own;
    const DataPtr node = cannedNodeData(index);
    services->cannedMessageAttributes(node.get(), kMsg, kIssue, own);
    // Each list is sorted by itself and the node's own messages go in front. Own "b", "a" and
    // global "c", "a" give "a", "b", "a", "c": a text in both lists appears twice.
    std::sort(global.begin(), global.end());
    std::sort(own.begin(), own.end());
    mReportIssue->setCannedMessages(own + global);
}

bool ResultViewer::lockCannedMessages() {
    const bool locked = reports()->lockCannedMessages();
    // The list is read again once the lock is held, so the pane starts from the stored messages of
    // that moment. On failure the pane keeps what it shows.
    if (locked) updateIssueList(currentTreeIndex());
    return locked;
}

void ResultViewer::unlockCannedMessages() { reports()->unlockCannedMessages(); }
