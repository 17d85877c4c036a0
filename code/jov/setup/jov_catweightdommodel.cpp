/*
 * Shows a catalogue document as a two-column tree of names and weights and writes edits straight
 * into its DOM. Items are made on demand and tied to their nodes by row, so adding or removing a
 * node needs the same change at the same row of its parent item, inside the begin and end calls of
 * the model. A drag carries a row path and the token of its model; the drop looks the row up
 * again, puts the entry into another assessment area and only then removes the original. Row tests
 * let filters show separate parts of this one tree.
 */
#include "setup/jov_catweightdommodel.h"

#include "model/jov_aafile_tags.h"
#include "panes/jov_panetext.h"

#include <QDataStream>
#include <QMimeData>
#include <QStringList>
#include <QUuid>

using namespace jov::aafile;

namespace {

const QString kUserAction = QStringLiteral("isUserAction");
const QString kTrue = QStringLiteral("true");
const QString kDisplayName = QStringLiteral("display_name");
const QString kEditable = QStringLiteral("editable");
const QString kNo = QStringLiteral("no");
const QString kBasic = QStringLiteral("Basic");
const QString kNewElement = QStringLiteral("TemporaryTagName");
const QString kNewUserAction = QStringLiteral("Type User Action Name");
const QString kNewChecklist = QStringLiteral("checklist");

// Decided by the end of the tag, case-sensitively, so regular, partial and any further kinds of
// action are treated alike wherever this is asked.
bool isActionTag(const QString& tag) { return tag.endsWith(QLatin1String("Action")); }
bool isGroupTag(const QString& tag) { return tag == kAreas || tag == kExcludedChecklists || tag == kViews; }

// A weight as the file stores it: empty (no weight) or a whole number 0 to 100 in plain decimal.
bool normalisedWeight(const QVariant& value, QString& out) {
    if (!value.canConvert<int>() && !value.canConvert<QString>()) return false;
    // Surrounding blanks and leading zeros are dropped: " 07 " is stored as "7". "7.5", "-1" and
    // "101" are refused, and out then keeps its old value.
    const QString typed = value.toString().trimmed();
    if (typed.isEmpty()) {
        out.clear();
        return true;
    }
    bool ok = false;
    const int weight = typed.toInt(&ok);
    if (!ok || weight < 0 || weight > 100) return false;
    out = QString::number(weight);
    return true;
}

// The weight that counts for an element: its own, else its list's, else its action's; an action
// without one weighs 50 and an empty weight counts as 0, as the store reads them.
int countedWeight(const QDomElement& element) {
    // Presence decides, not content: an attribute that is there but empty converts to 0 and stops
    // the search, while a missing one passes the question to the parent.
    if (element.hasAttribute(kWeight)) return element.attribute(kWeight).toInt();
    const QDomElement parent = element.parentNode().toElement();
    // The climb ends at the action, so a weight further up is not consulted. A category without a
    // weight, in a list without one, under an action of 30 counts 30; if the action has none
    // either, it counts 50.
    if (isActionTag(element.tagName()) || parent.isNull()) return 50;
    return countedWeight(parent);
}

// Where the weight of a row comes from, for the rows whose shown weight may not be the one that
// counts: an action's own weight covers only the categories that no WeightOverwrite names.
QVariant weightSource(const QDomElement& element) {
    const QString tag = element.tagName();
    if (tag == kRegularAction) return QStringLiteral("Weight of the action's categories that no WeightOverwrite names");
    const bool overwrite = tag == kWeightOverwrite;
    // Only a WeightOverwrite and the categories directly inside it get a text from here on; other
    // rows give an invalid value and so no tooltip.
    if (!overwrite && !(tag == kCategory && element.parentNode().nodeName() == kWeightOverwrite)) return {};
    const QString weight = QString::number(countedWeight(element));
    if (element.hasAttribute(kWeight)) return QStringLiteral("Weight %1, its own").arg(weight);
    // Left null for the WeightOverwrite row itself, whose parent is the action, so that an
    // inherited weight is not reported as coming from a WeightOverwrite.
    const QDomElement list = overwrite ? QDomElement() : element.parentNode().toElement();
    if (!list.isNull() && list.hasAttribute(kWeight))
        return QStringLiteral("Weight %1, from its WeightOverwrite").arg(weight);
    return QStringLiteral("Weight %1, from the action").arg(weight);
}

}  // namespace

const QString CatWeightDomModel::kMimeType = QStringLiteral("CatWeightDomModel.Internal.Move");

// ---- Items ----

CatWeightDomItem::CatWeightDomItem(QDomNode& node, int row, DomItem* parent, CatWeightDomModel* model)
    : DomItem(node, row, parent), mModel(model) {
    // The tick is read from the document once, when the item is made. Later changes have to update
    // the item and the attribute together, as setColumn0Data does.
    int state = Qt::Unchecked;
    if (mModel && mModel->viewCheckState(node, state)) {
        mCheckable = true;
        mCheckState = state;
    }
}

DomItem* CatWeightDomItem::child(int row) {
    // An item already made is handed out again, since indexes may point to it. Otherwise one is
    // built from the DOM node at that row, and a row without a node gives null.
    if (DomItem* made = madeChild(row)) return made;
    QDomNode node = childNode(row);
    if (node.isNull()) return nullptr;
    auto* item = new CatWeightDomItem(node, row, this, mModel);
    recordChild(row, item);
    return item;
}

// ---- Model ----

CatWeightDomModel::CatWeightDomModel(QDomDocument& document, QObject* parent)
    : DomModel(document, parent), mToken(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // The base class's root is replaced by one on the document element, so the top-level rows are
    // the children of that element. It also has to be a CatWeightDomItem, for the children to be
    // made by this class's child().
    delete rootItem;
    QDomNode root = domDocument.documentElement();
    rootItem = createItem(root);
}

void CatWeightDomModel::resetDocument(QDomDocument& document) {
    // Indexes point at items, and all of those go with the old root; the reset makes views and
    // persistent indexes let go of them.
    beginResetModel();
    delete rootItem;
    // A QDomDocument copy shares its nodes, so edits made through the model also reach the
    // document the caller passed in.
    domDocument = document;
    QDomNode root = domDocument.documentElement();
    rootItem = createItem(root);
    endResetModel();
}

DomItem* CatWeightDomModel::createItem(QDomNode& node) { return new CatWeightDomItem(node, 0, nullptr, this); }

CatWeightDomItem* CatWeightDomModel::itemAt(const QModelIndex& index) const {
    // The cast holds only while each item of the tree is a CatWeightDomItem, which createItem and
    // CatWeightDomItem::child see to.
    return index.isValid() ? static_cast<CatWeightDomItem*>(index.internalPointer()) : nullptr;
}

QDomElement CatWeightDomModel::elementAt(const QModelIndex& index) const {
    const CatWeightDomItem* item = itemAt(index);
    return item ? item->node().toElement() : QDomElement();
}

// An invalid index gives an empty name, so callers can compare tags without testing the index
// first.
QString CatWeightDomModel::nodeName(const QModelIndex& index) const {
    const CatWeightDomItem* item = itemAt(index);
    return item ? item->node().nodeName() : QString();
}

int CatWeightDomModel::columnCount(const QModelIndex&) const { return 2; }

QVariant CatWeightDomModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0)
        return jov::catalogueText("@$@#jov_dommodel@$@#GENERAL@$@#687@$@#Assessment Area -> Action -> Category");
    if (section == 1) return jov::catalogueText("@$@#jov_dommodel@$@#GENERAL@$@#688@$@#Weight");
    return {};
}

// Only a view has a tick. Any value of the active attribute other than yes, or a missing one,
// counts as unchecked; for other nodes state is left untouched.
bool CatWeightDomModel::viewCheckState(const QDomNode& node, int& state) const {
    if (node.nodeName() != kView) return false;
    state = node.toElement().attribute(kActive) == kYes ? Qt::Checked : Qt::Unchecked;
    return true;
}

QVariant CatWeightDomModel::data(const QModelIndex& index, int role) const {
    const CatWeightDomItem* item = itemAt(index);
    if (!item) return {};
    if (role == Qt::ToolTipRole) return index.column() == 1 ? weightSource(item->node().toElement()) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole) return {};
    if (role == Qt::CheckStateRole)
        return item->isCheckable() && index.column() == 0 ? QVariant(item->checkState()) : QVariant();
    const QDomElement element = item->node().toElement();
    // The cell shows only the element's own weight and stays empty for an inherited one; the
    // tooltip from weightSource tells what counts then.
    if (index.column() == 1) return element.attribute(kWeight);
    if (index.column() != 0) return {};
    // The label depends on the tag: views use their display name, categories, checklists and
    // actions their name, and the group headings a catalogue text. Whatever is left, such as a
    // WeightOverwrite, shows its tag.
    const QString tag = item->node().nodeName();
    if (tag == kView) return element.attribute(kDisplayName);
    if (tag == kCategory || tag == kChecklist || isActionTag(tag)) return element.attribute(kName);
    if (tag == kAreas) return jov::catalogueText("@$@#jov_dommodel@$@#GENERAL@$@#77@$@#Assessment Areas");
    if (tag == kExcludedChecklists)
        return jov::catalogueText("@$@#jov_dommodel@$@#GENERAL@$@#78@$@#Excluded Checklists");
    if (tag == kViews) return jov::catalogueText("@$@#jov_dommodel@$@#GENERAL@$@#79@$@#Views");
    return tag;
}

Qt::ItemFlags CatWeightDomModel::flags(const QModelIndex& index) const {
    const CatWeightDomItem* item = itemAt(index);
    if (!item) return Qt::NoItemFlags;
    Qt::ItemFlags flags = DomModel::flags(index);
    if (index.column() == 1) return flags | Qt::ItemIsEditable;
    if (index.column() != 0) return flags;
    const QString tag = item->node().nodeName();
    // Tested before the plain action tags, because a user action may itself be a regular action
    // and would otherwise lose its editable name.
    if (isUserAction(index)) return flags | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (tag == kCategory || tag == kRegularAction) return flags | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (tag == kChecklist) return flags | Qt::ItemIsEditable;
    if (tag == kView) {
        flags |= Qt::ItemIsUserCheckable;
        // A view marked as not editable is greyed out here, which also keeps its tick from being
        // changed by the user.
        if (item->node().toElement().attribute(kEditable) == kNo) flags &= ~Qt::ItemIsEnabled;
        return flags;
    }
    if (isGroupTag(tag)) return flags;
    // Areas and lists end up here: they take drops, which dropMimeData resolves to the surrounding
    // area, but can be neither dragged nor renamed.
    return flags | Qt::ItemIsDropEnabled;
}

bool CatWeightDomModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!itemAt(index)) return false;
    if (index.column() == 0) return setColumn0Data(index, value, role);
    if (index.column() == 1) return setWeight(index, value, role);
    return false;
}

bool CatWeightDomModel::setColumn0Data(const QModelIndex& index, const QVariant& value, int role) {
    // Top-level rows, the direct children of the document element, refuse changes in this column.
    if (!index.parent().isValid()) return false;
    CatWeightDomItem* item = itemAt(index);
    QDomElement element = item->node().toElement();
    const bool checklist = item->node().parentNode().nodeName() == kExcludedChecklists;
    if (role == Qt::EditRole && (checklist || isUserAction(index))) {
        // A name is kept as typed; an empty one would leave an entry that no load accepts.
        const QString name = value.toString();
        if (name.trimmed().isEmpty()) return false;
        element.setAttribute(kName, name);
    } else if (role == Qt::CheckStateRole && item->isCheckable()) {
        const int state = value.toBool() ? Qt::Checked : Qt::Unchecked;
        // data() reads the tick from the item while the document carries it as an attribute, so
        // both are changed here.
        item->setCheckState(state);
        if (element.hasAttribute(kActive)) element.setAttribute(kActive, state == Qt::Checked ? kYes : kNo);
    }
    emit dataChanged(index, index);
    return true;
}

bool CatWeightDomModel::setWeight(const QModelIndex& index, const QVariant& value, int role) {
    QString weight;
    // The value is checked before anything is written, so a refused entry leaves the old weight in
    // place.
    if (!normalisedWeight(value, weight)) return false;
    if (role == Qt::EditRole) {
        QDomElement element = elementAt(index);
        // Clearing the cell removes the attribute instead of storing an empty one, because an
        // empty weight would count as 0. A category cleared from 20 in a list without a weight,
        // under an action of 60, counts 60 again.
        if (weight.isEmpty())
            element.removeAttribute(kWeight);
        else
            element.setAttribute(kWeight, weight);
    }
    emit dataChanged(index, index);
    return true;
}

// ---- Rows ----

bool CatWeightDomModel::insertRows(int row, int count, const QModelIndex& parent) {
    DomItem* parentItem = parent.isValid() ? itemAt(parent) : rootItem;
    if (!parentItem || count < 1) return false;
    // New elements are appended, whatever row was asked for: rows and child nodes stay alike.
    row = parentItem->childCount();
    // The range is inclusive and has to be announced before the nodes change: with four children
    // and a count of 2 it is 4 to 5.
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // Node and item are added in the same pass, so the item at a row keeps matching the child
        // node at that row.
        QDomNode node = parentItem->node().appendChild(domDocument.createElement(kNewElement));
        parentItem->insertChild(row + i, createItem(node));
    }
    endInsertRows();
    return true;
}

bool CatWeightDomModel::removeRows(int row, int count, const QModelIndex& parent) {
    DomItem* parentItem = parent.isValid() ? itemAt(parent) : rootItem;
    // The whole range has to exist; otherwise nothing is removed, not even the part that does.
    if (!parentItem || count < 1 || row < 0 || row + count > parentItem->childCount()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // The same row is used each time because the rows behind it move up: removing two rows
        // from 2 takes row 2 twice. Node and item go together to keep both sides aligned.
        parentItem->node().removeChild(parentItem->childNode(row));
        parentItem->removeChild(row);
    }
    endRemoveRows();
    return true;
}

bool CatWeightDomModel::insertElement(const QModelIndex& parent, const QDomElement& element, QModelIndex& created) {
    // Cleared at once so that a failure leaves an invalid index. For the same reason the caller
    // must not pass one variable as both parent and created: the parent would be wiped before it
    // is used.
    created = QModelIndex();
    DomItem* parentItem = itemAt(parent);
    // Unlike insertRows, an invalid parent is refused here and not taken as the root.
    if (!parentItem) return false;
    const int row = parentItem->childCount();
    beginInsertRows(parent, row, row);
    QDomNode node = parentItem->node().appendChild(element);
    parentItem->insertChild(row, createItem(node));
    endInsertRows();
    // The index can be built only after the insertion has ended, when the row exists for the
    // model.
    created = index(row, 0, parent);
    return created.isValid();
}

bool CatWeightDomModel::appendChildElement(const QModelIndex& parent, const QString& tag, const QString& attribute,
                                           const QString& value, QModelIndex& created) {
    // The element has its tag and attribute before its row appears, so the tabs' filters see it.
    QDomElement element = domDocument.createElement(tag);
    if (!attribute.isEmpty()) element.setAttribute(attribute, value);
    return insertElement(parent, element, created);
}

bool CatWeightDomModel::appendRegularAction(const QModelIndex& area, const QString& name, const QString& weight,
                                            QModelIndex& created) {
    if (!appendChildElement(area, kRegularAction, kName, name, created)) return false;
    // An empty weight sets no attribute, so the new action counts with the default of 50; an empty
    // attribute would make it 0.
    if (!weight.isEmpty()) elementAt(created).setAttribute(kWeight, weight);
    return true;
}

bool CatWeightDomModel::appendPartialAction(const QModelIndex& area, const QString& name, QModelIndex& created) {
    if (!appendChildElement(area, kPartialAction, kName, name, created)) return false;
    // A separate index receives the list, because created serves as the parent in the same call
    // and has to keep pointing at the action.
    QModelIndex list;
    return appendChildElement(created, kCategories, QString(), QString(), list);
}

// Gives the first child with this tag and adds one at the end if there is none, so a caller gets
// an invalid index only when adding failed.
QModelIndex CatWeightDomModel::listOf(const QModelIndex& action, const QString& tag) {
    for (int row = 0; row < rowCount(action); ++row) {
        const QModelIndex child = index(row, 0, action);
        if (nodeName(child) == tag) return child;
    }
    QModelIndex created;
    appendChildElement(action, tag, QString(), QString(), created);
    return created;
}

void CatWeightDomModel::removeExclusions(const QModelIndex& action, const QString& category) {
    for (int row = 0; row < rowCount(action); ++row) {
        const QModelIndex list = index(row, 0, action);
        if (nodeName(list) != kExcludedCategories) continue;
        // Runs backwards so that a removal does not shift the entries still to be looked at. Names
        // are compared without regard to case, and each matching entry goes, duplicates included.
        for (int i = rowCount(list) - 1; i >= 0; --i) {
            const QModelIndex entry = index(i, 0, list);
            if (nodeName(entry) == kCategory &&
                elementAt(entry).attribute(kName).compare(category, Qt::CaseInsensitive) == 0)
                removeRows(i, 1, list);
        }
    }
}

bool CatWeightDomModel::appendCategory(const QModelIndex& action, const QString& name, const QString& weight,
                                       QModelIndex& created) {
    created = QModelIndex();
    // A regular action takes every category it does not exclude: the dropped one goes to its
    // weights and out of its exclusions, never into them. A partial action lists what it takes.
    const bool regular = nodeName(action) == kRegularAction;
    // If a regular action excludes "drill" and "Drill" is dropped on it with weight 30, the
    // exclusion goes and the WeightOverwrite gains Drill with 30. Only rows below the action
    // change, so its index stays usable for the next step.
    if (regular) removeExclusions(action, name);
    const QModelIndex list = listOf(action, regular ? kWeightOverwrite : kCategories);
    if (!list.isValid() || !appendChildElement(list, kCategory, kName, name, created)) return false;
    // As with actions, an empty weight is left out so that the category inherits one from its list
    // or action.
    if (!weight.isEmpty()) elementAt(created).setAttribute(kWeight, weight);
    return true;
}

void CatWeightDomModel::addUserAction(const QModelIndex& index, QModelIndex& created) {
    created = QModelIndex();
    // Any row inside an area will do, since the new action goes to the end of that area. Outside
    // the areas nothing is added and created stays invalid.
    const QModelIndex area = areaIndexOf(index);
    if (!area.isValid() || !appendRegularAction(area, kNewUserAction, QString(), created)) return;
    elementAt(created).setAttribute(kUserAction, kTrue);
}

void CatWeightDomModel::deleteUserAction(const QModelIndex& index) {
    if (!isUserAction(index)) return;
    // Taken before the removal, after which the index no longer stands for the deleted row.
    const QModelIndex parent = index.parent();
    removeRows(index.row(), 1, parent);
    emit dataChanged(parent, parent);
}

void CatWeightDomModel::addChecklist(const QModelIndex& group, QModelIndex& created) {
    created = QModelIndex();
    // Only the heading of the excluded checklists takes new entries; for any other row created
    // stays invalid, which tells the caller that nothing was added.
    if (nodeName(group) != kExcludedChecklists) return;
    appendChildElement(group, kChecklist, kName, kNewChecklist, created);
}

void CatWeightDomModel::removeChecklist(const QModelIndex& index) {
    if (!isChecklistNode(index)) return;
    const QModelIndex parent = index.parent();
    removeRows(index.row(), 1, parent);
    emit dataChanged(parent, parent);
}

// ---- Row tests ----

bool CatWeightDomModel::acceptsAssessmentAreaRow(const QModelIndex& index) const {
    // Comments and text of the file are no rows of the areas.
    if (!itemAt(index) || !itemAt(index)->node().isElement()) return false;
    const QString tag = nodeName(index);
    // Works by exclusion, so elements with an unfamiliar tag are still shown among the areas.
    return tag != kBasic && tag != kChecklist && tag != kExcludedChecklists && tag != kViews;
}

bool CatWeightDomModel::acceptsExcludedChecklistRow(const QModelIndex& index) const {
    if (!itemAt(index)) return false;
    const QString tag = nodeName(index);
    return tag == kChecklist || tag == kExcludedChecklists;
}

bool CatWeightDomModel::acceptsViewRow(const QModelIndex& index) const {
    const CatWeightDomItem* item = itemAt(index);
    if (!item) return false;
    const QString tag = item->node().nodeName();
    // The last test also keeps nodes directly below the views heading that are not views
    // themselves.
    return tag == kViews || tag == kView || item->node().parentNode().nodeName() == kViews;
}

bool CatWeightDomModel::isUserAction(const QModelIndex& index) const {
    const QString tag = nodeName(index);
    return isActionTag(tag) && elementAt(index).attribute(kUserAction) == kTrue;
}

bool CatWeightDomModel::isChecklistNode(const QModelIndex& index) const { return nodeName(index) == kChecklist; }

bool CatWeightDomModel::isViewNode(const QModelIndex& index) const { return nodeName(index) == kView; }

// ---- Drag and drop ----

QString CatWeightDomModel::rowPath(const QModelIndex& index) {
    QStringList rows;
    for (QModelIndex i = index; i.isValid(); i = i.parent()) rows.prepend(QString::number(i.row()));
    return rows.join(QLatin1Char('/'));
}

QModelIndex CatWeightDomModel::indexOfRowPath(const QString& path) const {
    QModelIndex current;
    const QStringList rows = path.split(QLatin1Char('/'));
    for (const QString& part : rows) {
        bool ok = false;
        const int row = part.toInt(&ok);
        // Each number is checked against the rows of its own level, so a path that no longer fits
        // the tree gives an invalid index and not some nearby row.
        if (!ok || row < 0 || row >= rowCount(current)) return {};
        current = index(row, 0, current);
    }
    return current;
}

QStringList CatWeightDomModel::mimeTypes() const { return {kMimeType}; }

QMimeData* CatWeightDomModel::mimeData(const QModelIndexList& indexes) const {
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    bool any = false;
    for (const QModelIndex& index : indexes) {
        const QString tag = nodeName(index);
        if (!index.isValid() || (tag != kCategory && tag != kRegularAction)) continue;
        const QDomElement element = elementAt(index);
        // Each dragged index writes five strings. dropMimeData reads them in this order, so a
        // change here has to be made there as well.
        stream << rowPath(index.sibling(index.row(), 0)) << QString::number(index.column()) << mToken
               << element.attribute(kName) << element.attribute(kWeight);
        any = true;
    }
    // With nothing draggable in the selection there is no data, and Qt's views then start no drag.
    if (!any) return nullptr;
    auto* data = new QMimeData;
    data->setData(kMimeType, payload);
    return data;
}

bool CatWeightDomModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent) {
    // Qt expects an ignored drop to be reported as handled, without any change.
    if (action == Qt::IgnoreAction) return true;
    if (!data || !data->hasFormat(kMimeType) || column > 0) return false;

    QDataStream stream(data->data(kMimeType));
    QString path;
    QString sourceColumn;
    QString token;
    QString name;
    QString weight;
    stream >> path >> sourceColumn >> token >> name >> weight;
    // A payload that is cut short sets the stream status, so the strings are not used unless all
    // five were read.
    if (stream.status() != QDataStream::Ok) return false;
    // Only a drag of this model is resolved, and only when its path still leads to what was
    // dragged.
    bool columnOk = false;
    sourceColumn.toInt(&columnOk);
    if (token != mToken || !columnOk) return false;
    const QModelIndex source = indexOfRowPath(path);
    const QString tag = nodeName(source);
    if (!source.isValid() || (tag != kCategory && tag != kRegularAction)) return false;
    // The tree may have changed since the drag began, and resetDocument keeps the token. Name and
    // weight have to match as well, or the path might by now lead to another row.
    if (elementAt(source).attribute(kName) != name || elementAt(source).attribute(kWeight) != weight) return false;

    // A row of -1 means the drop was on the parent itself; otherwise it was between rows, and the
    // row at that place stands for the target.
    const QModelIndex target = row == -1 ? parent : index(row, 0, parent);
    if (!target.isValid()) return false;
    const QModelIndex sourceArea = areaIndexOf(source);
    const QModelIndex targetArea = areaIndexOf(target);
    // Moves go from one area to another only; a drop within the same area is refused, so dragging
    // does not reorder rows.
    if (!targetArea.isValid() || sourceArea == targetArea) return false;

    QModelIndex created;
    // An action moves as a whole entry, while a category needs an action of the same name in the
    // target area. Both remove the original themselves once the target exists.
    const bool moved = tag == kRegularAction ? moveAction(source, targetArea, name, weight, created)
                                             : moveCategory(source, targetArea, name, weight, created);
    if (!moved) return false;
    const QModelIndex areas = targetArea.parent();
    emit dataChanged(areas, areas);
    emit itemDropped(created);
    return true;
}

// Climbs from the row itself to the first one whose parent node is the areas element, so an area
// finds itself and a deeper row finds its area. Rows outside the areas give an invalid index.
QModelIndex CatWeightDomModel::areaIndexOf(const QModelIndex& index) const {
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        if (itemAt(i)->node().parentNode().nodeName() == kAreas) return i;
    return {};
}

QModelIndex CatWeightDomModel::actionIndexOf(const QModelIndex& index) const {
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        if (isActionTag(nodeName(i))) return i;
    return {};
}

QModelIndex CatWeightDomModel::findActionInArea(const QModelIndex& area, const QString& name) const {
    // Refuses anything that is not an area, so that actions are not looked for at the wrong level.
    // The name has to match exactly, and the first match wins.
    if (!itemAt(area) || itemAt(area)->node().parentNode().nodeName() != kAreas) return {};
    for (int row = 0; row < rowCount(area); ++row) {
        const QModelIndex child = index(row, 0, area);
        if (isActionTag(nodeName(child)) && elementAt(child).attribute(kName) == name) return child;
    }
    return {};
}

bool CatWeightDomModel::moveAction(const QModelIndex& source, const QModelIndex& area, const QString& name,
                                   const QString& weight, QModelIndex& created) {
    // Persistent indexes keep following their rows while others are added and removed; plain ones
    // could point at the wrong row or at none.
    const QPersistentModelIndex dragged(source);
    const bool userAction = isUserAction(source);
    // An action of the same name already in the area becomes the target and keeps its own weight.
    // Only without one is a regular action added with the dragged name and weight.
    created = findActionInArea(area, name);
    if (!created.isValid() && !appendRegularAction(area, name, weight, created)) return false;
    const QPersistentModelIndex target(created);
    // The mark is not part of the drag data, so it is carried over from the source, also to an
    // action that was already there.
    if (userAction) elementAt(target).setAttribute(kUserAction, kTrue);
    removeRows(dragged.row(), 1, dragged.parent());
    created = target;
    return true;
}

bool CatWeightDomModel::moveCategory(const QModelIndex& source, const QModelIndex& area, const QString& name,
                                     const QString& weight, QModelIndex& created) {
    const QPersistentModelIndex dragged(source);
    const QString actionName = elementAt(actionIndexOf(source)).attribute(kName);
    QModelIndex action = findActionInArea(area, actionName);
    // The missing action is added as a partial one, so it takes only what is moved. Dragging Drill
    // from the action Checks to an area without Checks gives that area a partial Checks listing
    // Drill alone, where a regular one would take every category not excluded.
    if (!action.isValid() && !appendPartialAction(area, actionName, action)) return false;
    // The category leaves its place only once the target holds it.
    if (!appendCategory(action, name, weight, created)) return false;
    const QPersistentModelIndex target(created);
    removeCategoryRow(dragged);
    created = target;
    return true;
}

void CatWeightDomModel::removeCategoryRow(const QPersistentModelIndex& category) {
    // List and action are noted before the category goes, since its index can no longer name a
    // parent afterwards.
    const QPersistentModelIndex list = category.parent();
    const QPersistentModelIndex action = list.parent();
    removeRows(category.row(), 1, list);
    // Stops when the category sat directly under its action, or when the list still has rows.
    // Otherwise the emptied list goes too, so moving the last category of a partial action with
    // one list removes three rows in turn: category, list and action.
    if (!list.isValid() || isActionTag(nodeName(list)) || rowCount(list) > 0) return;
    removeRows(list.row(), 1, action);
    // A regular action without lists still takes all its categories: only an emptied partial
    // action goes.
    if (action.isValid() && nodeName(action) == kPartialAction && rowCount(action) == 0)
        removeRows(action.row(), 1, action.parent());
}
