// The report tree of the report-model library, its item model and its XML file.
#include "RepTree.h"

#include "RepFileFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPair>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace repfile;

namespace {

// The separator keeps the pair unambiguous: without it, tag "ab" with value "c" and tag "a" with
// value "bc" would share a key.
QString indexKey(const QString& tag, const QString& value) { return tag + QChar(0x1f) + value; }

// Tabs and line ends separate the columns and rows of the flat file, so they are written as
// escapes. The backslash is doubled so that a reader can tell an escape from text that looks like
// one.
QString flatValue(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

}  // namespace

QString repImageText(const QImage& image) {
    if (image.isNull()) return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing, and the image can travel as
    // ordinary attribute text.
    return QString::fromLatin1(bytes.toBase64());
}

// Text that does not decode to a JPEG gives a null image.
QImage repImageFromText(const QString& text) {
    QImage image;
    image.loadFromData(QByteArray::fromBase64(text.toLatin1()), "JPG");
    return image;
}

// ---- RepItem ----

// The children with a key attribute, by (tag, value), each list in row order.
struct RepItem::KeyIndex {
    // The pointers are borrowed from mChildren, so an item has to leave the lists before it leaves
    // its parent.
    QHash<QString, std::vector<RepItem*>> byKey;
};

RepItem::RepItem(const QString& tag, RepItem* parent) : mData(tag, QString(), QString()), mParent(parent) {}
RepItem::~RepItem() = default;

// The model pointer is kept on the main item alone, so the search climbs to the top. A tree that
// belongs to no model gives null.
RepModel* RepItem::model() const {
    const RepItem* top = this;
    while (top->mParent) top = top->mParent;
    return top->mModel;
}

// Closes the gaps that takeChild leaves in an unwatched tree. Doing it on demand lets a run of
// removals share one pass over the children.
void RepItem::compact() const {
    if (mHoles == 0) return;
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), nullptr), mChildren.end());
    // After this a slot equals its row again. The order of the children does not change, so the
    // index lists, which are sorted by slot, stay valid.
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->mSlot = static_cast<int>(i);
    mHoles = 0;
}

int RepItem::childCount() const {
    // Counts and rows must not include gaps. Code that goes through childCount and child therefore
    // sees no null children, while loops over mChildren itself have to test for them.
    compact();
    return static_cast<int>(mChildren.size());
}

RepItem* RepItem::child(int i) const {
    compact();
    return i >= 0 && i < static_cast<int>(mChildren.size()) ? mChildren[static_cast<size_t>(i)].get() : nullptr;
}

int RepItem::row() const {
    if (!mParent) return 0;
    // Slots still count the gaps before them: if slot 1 of 0, 1, 2 was taken, the item in slot 2
    // is in row 1 once the gap is closed.
    mParent->compact();
    return mSlot;
}

// The index for an attribute is built by the first search that uses it. From then on indexChild,
// unindexChild and attributeChanged keep it up to date, so a change to children or their
// attributes has to go through them.
const RepItem::KeyIndex& RepItem::indexFor(const QString& keyAttr) const {
    auto it = mIndexes.find(keyAttr);
    if (it != mIndexes.end()) return **it;
    auto index = std::make_shared<KeyIndex>();
    // Children are visited in slot order, so the lists come out sorted without a separate step.
    for (const auto& c : mChildren)
        if (c && c->attributes().attrExists(keyAttr))
            index->byKey[indexKey(c->tag(), c->attribute(keyAttr))].push_back(c.get());
    mIndexes.insert(keyAttr, index);
    return *index;
}

// The child must already have its slot and its attributes, since both decide where it is filed.
void RepItem::indexChild(RepItem* child) {
    for (auto it = mIndexes.begin(); it != mIndexes.end(); ++it) {
        if (!child->attributes().attrExists(it.key())) continue;
        std::vector<RepItem*>& list = (*it)->byKey[indexKey(child->tag(), child->attribute(it.key()))];
        // Inserting by slot keeps the first sibling at the front of the list, which is the one
        // findChild returns.
        const auto at = std::upper_bound(list.begin(), list.end(), child,
                                         [](const RepItem* a, const RepItem* b) { return a->mSlot < b->mSlot; });
        list.insert(at, child);
    }
}

// Finds the list through the child's present attribute value, so it works as long as each change
// of value has been passed to attributeChanged.
void RepItem::unindexChild(RepItem* child) {
    for (auto it = mIndexes.begin(); it != mIndexes.end(); ++it) {
        if (!child->attributes().attrExists(it.key())) continue;
        const QString key = indexKey(child->tag(), child->attribute(it.key()));
        auto found = (*it)->byKey.find(key);
        if (found == (*it)->byKey.end()) continue;
        std::vector<RepItem*>& list = *found;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
        // Drops a list that has become empty, so that keys of past values do not pile up.
        if (list.empty()) (*it)->byKey.erase(found);
    }
}

// Runs after the attribute was set. The child no longer knows its old value, so the caller passes
// it in to find the list the child has to leave.
void RepItem::attributeChanged(RepItem* child, const QString& name, const QString& oldValue, bool hadOld) {
    auto it = mIndexes.find(name);
    // No search has used this attribute yet; if one does later, indexFor reads the values as they
    // are then.
    if (it == mIndexes.end()) return;
    if (hadOld) {
        auto found = (*it)->byKey.find(indexKey(child->tag(), oldValue));
        // The child is taken out even if the value did not change, so filing it again below does
        // not list it twice.
        if (found != (*it)->byKey.end()) {
            found->erase(std::remove(found->begin(), found->end(), child), found->end());
            if (found->empty()) (*it)->byKey.erase(found);
        }
    }
    std::vector<RepItem*>& list = (*it)->byKey[indexKey(child->tag(), child->attribute(name))];
    const auto at = std::upper_bound(list.begin(), list.end(), child,
                                     [](const RepItem* a, const RepItem* b) { return a->mSlot < b->mSlot; });
    list.insert(at, child);
}

void RepItem::addAttribute(const QString& name, const QString& value) {
    if (name.isEmpty()) return;
    // The old value has to be read before set overwrites it.
    const bool hadOld = attributes().attrExists(name);
    const QString oldValue = attribute(name);
    mData.attributes().set(name, value);
    // Indexes cover direct children, so the parent is the one place to inform. An item without a
    // parent is in no index.
    if (mParent) mParent->attributeChanged(this, name, oldValue, hadOld);
}

void RepItem::addAttribute(const QString& name, const QImage& image) {
    if (name.isEmpty()) return;
    const bool hadOld = attributes().attrExists(name);
    const QString oldValue = attribute(name);
    mData.attributes().set(name, repImageText(image), true);
    if (mParent) mParent->attributeChanged(this, name, oldValue, hadOld);
}

void RepItem::updateAttribute(const QString& name, const QString& oldValue, const QString& newValue) {
    // Changes the attribute only while it still holds oldValue; otherwise the call does nothing.
    if (!attributes().attrExists(name) || attribute(name) != oldValue) return;
    addAttribute(name, newValue);
}

void RepItem::addAttributeSorted(const QString& name, const QString& value, const QStringList& order) {
    if (name.isEmpty()) return;
    const bool hadOld = attributes().attrExists(name);
    const QString oldValue = attribute(name);
    // The order here concerns the attributes within the item. Its place among its siblings does
    // not change.
    mData.attributes().setSorted(name, value, order);
    if (mParent) mParent->attributeChanged(this, name, oldValue, hadOld);
}

// Looks at direct children only and returns the first match in row order. It is const but may
// build the index for keyAttr on the way.
RepItem* RepItem::findChild(const QString& tag, const QString& keyAttr, const QString& value) const {
    const KeyIndex& index = indexFor(keyAttr);
    const auto it = index.byKey.constFind(indexKey(tag, value));
    return it == index.byKey.constEnd() || it->empty() ? nullptr : it->front();
}

RepItem* RepItem::findRepItem(const RepItemData* data, const QString& keyAttr) const {
    if (!data) return nullptr;
    // The direct children are tried before any deeper level, so a match here wins over one inside
    // an earlier sibling.
    if (RepItem* found = findChild(data->tag(), keyAttr, data->value(keyAttr))) return found;
    for (const auto& c : mChildren)
        if (c && !c->mChildren.empty())
            if (RepItem* found = c->findRepItem(data, keyAttr)) return found;
    return nullptr;
}

void RepItem::attributeList(const QString& tag, const QString& attr, QStringList& out) const {
    // Replaces what the caller's list held. Equal values are kept, one entry for each matching
    // child.
    out.clear();
    for (const auto& c : mChildren)
        if (c && c->tag() == tag && c->attributes().attrExists(attr)) out.append(c->attribute(attr));
}

// A negative row, or one past the end, appends. The item returned is owned by this parent from
// here on.
RepItem* RepItem::insertChild(std::unique_ptr<RepItem> child, int row) {
    RepModel* m = model();
    const bool watched = m && m->isWatched();
    // A given row, or one told to a view, has to be a real position, so gaps are closed first. A
    // plain append in an unwatched tree can skip this, because a slot behind the gaps still sorts
    // last.
    if (watched || row >= 0) compact();
    const int size = static_cast<int>(mChildren.size());
    const int at = row < 0 || row > size ? size : row;
    // Qt requires the announcement before the children change and afterInsert once they have.
    if (watched) m->beforeInsert(this, at);
    RepItem* item = child.get();
    item->mParent = this;
    // The inserted item finds its model through its parents; a pointer of its own is for a main
    // item.
    item->mModel = nullptr;
    if (at == size) {
        item->mSlot = size;
        mChildren.push_back(std::move(child));
    } else {
        mChildren.insert(mChildren.begin() + at, std::move(child));
        // Everything behind the new item has moved by one. The slots must be right before
        // indexChild compares them.
        for (size_t i = static_cast<size_t>(at); i < mChildren.size(); ++i) mChildren[i]->mSlot = static_cast<int>(i);
    }
    indexChild(item);
    if (watched) m->afterInsert();
    return item;
}

std::unique_ptr<RepItem> RepItem::takeChild(RepItem* child) {
    // A null child is accepted, so callers can pass the result of findChild straight in.
    if (!child || child->mParent != this) return nullptr;
    RepModel* m = model();
    const bool watched = m && m->isWatched();
    if (watched) {
        // Closes the gaps before the slot is read, because the view needs the real row.
        compact();
        m->beforeRemove(this, child->mSlot);
    }
    // The indexes hold plain pointers, and the caller may destroy the item as soon as it has it.
    unindexChild(child);
    const auto slot = static_cast<size_t>(child->mSlot);
    std::unique_ptr<RepItem> owned = std::move(mChildren[slot]);
    if (watched) {
        // The view has been told that this row goes, so the children must really close up before
        // afterRemove.
        mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(slot));
        for (size_t i = slot; i < mChildren.size(); ++i) mChildren[i]->mSlot = static_cast<int>(i);
    } else {
        // Leaves a null entry and counts it. Shifting the rest is put off until compact, which
        // makes removing many children cheap.
        ++mHoles;
    }
    owned->mParent = nullptr;
    if (watched) m->afterRemove();
    // The caller now owns the item; letting the result go destroys it with everything below it.
    return owned;
}

// Takes over the item wherever it comes from: another parent, a model's main item or a free item.
// If it returns false, the ownership has not changed.
bool RepItem::appendItem(RepItem* item) {
    if (!item) return false;
    // An item cannot be put under itself or one of its own descendants, since the tree would then
    // hold a cycle.
    for (const RepItem* up = this; up; up = up->mParent)
        if (up == item) return false;
    std::unique_ptr<RepItem> owned;
    if (item->mParent) {
        owned = item->mParent->takeChild(item);
    } else if (item->mModel) {
        // The item is the main item of a model, since setMain gives the pointer to no other. That
        // model gives up its whole tree and is left empty, so its views get a reset instead of a
        // row removal.
        RepModel* from = item->mModel;
        from->beginResetModel();
        owned = std::move(from->mMain);
        owned->mModel = nullptr;
        from->endResetModel();
    } else {
        owned.reset(item);  // a free item: this tree owns it from now on
    }
    insertChild(std::move(owned), -1);
    return true;
}

void RepItem::removeAllChildren() {
    RepModel* m = model();
    // One reset replaces a notice for each row.
    if (m) m->beginResetModel();
    mChildren.clear();
    // The indexes point to children that have just been destroyed; the next search builds them
    // anew.
    mIndexes.clear();
    mHoles = 0;
    if (m) m->endResetModel();
}

// Tests this item first and then goes depth first, so the result is the first match in document
// order.
RepItem* RepItem::findByTag(const QString& tag) {
    if (this->tag() == tag) return this;
    for (const auto& c : mChildren)
        if (c)
            if (RepItem* found = c->findByTag(tag)) return found;
    return nullptr;
}

int RepItem::countByTag(const QString& tag) const {
    // The item itself counts too, not just those below it.
    int n = this->tag() == tag ? 1 : 0;
    for (const auto& c : mChildren)
        if (c) n += c->countByTag(tag);
    return n;
}

// ---- RepModel ----

RepModel::RepModel() = default;
RepModel::RepModel(const QString& name) { setMain(std::make_unique<RepItem>(name)); }
RepModel::~RepModel() = default;

void RepModel::setMain(std::unique_ptr<RepItem> main) {
    beginResetModel();
    // The old tree is destroyed inside the reset, when views no longer rely on their indexes. A
    // null main is allowed and leaves the model empty.
    mMain = std::move(main);
    if (mMain) {
        mMain->mParent = nullptr;
        mMain->mModel = this;
    }
    endResetModel();
}

// Tells whether anyone listens for row changes. Without listeners insertChild and takeChild skip
// the notices, and takeChild may leave gaps. Receivers of other signals alone do not count.
bool RepModel::isWatched() const {
    return receivers(SIGNAL(rowsAboutToBeInserted(QModelIndex, int, int))) > 0 ||
           receivers(SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int))) > 0;
}

void RepModel::beforeInsert(RepItem* parent, int row) { beginInsertRows(indexOf(parent), row, row); }
void RepModel::afterInsert() { endInsertRows(); }
void RepModel::beforeRemove(RepItem* parent, int row) { beginRemoveRows(indexOf(parent), row, row); }
void RepModel::afterRemove() { endRemoveRows(); }

void RepModel::updateMainItem(const QString& tag) {
    if (!mMain) {
        setMain(std::make_unique<RepItem>(tag));
        return;
    }
    // The tag is part of the keys in a parent's index. The main item has no parent, so it can be
    // changed here without refiling.
    mMain->mData.setTag(tag);
    const QModelIndex main = indexOf(mMain.get());
    emit dataChanged(main, main);
}

RepItem* RepModel::findRepItem(const QString& tag) const { return mMain ? mMain->findByTag(tag) : nullptr; }

RepItem* RepModel::findRepItem(const RepItemData* data, const QString& keyAttr) const {
    if (!data || !mMain) return nullptr;
    // The main item is compared here because RepItem::findRepItem looks below its item and not at
    // the item itself.
    if (mMain->tag() == data->tag() && mMain->attributes().attrExists(keyAttr) &&
        mMain->attribute(keyAttr) == data->value(keyAttr))
        return mMain.get();
    return mMain->findRepItem(data, keyAttr);
}

RepItem* RepModel::addRepItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value) {
    // Without a parent the new item goes under the main item; a report that has none returns null
    // and adds nothing.
    if (!parent) parent = mMain.get();
    if (!parent) return nullptr;
    auto item = std::make_unique<RepItem>(tag);
    // The attribute is set before the insertion, so that indexChild can file the item and a view
    // sees it complete.
    item->mData.attributes().set(attr, value);
    return parent->insertChild(std::move(item), -1);
}

RepItem* RepModel::addRepItem(RepItem* parent, const QString& tag, const QString& attr, const QImage& image) {
    if (!parent) parent = mMain.get();
    if (!parent) return nullptr;
    auto item = std::make_unique<RepItem>(tag);
    item->mData.attributes().set(attr, repImageText(image), true);
    return parent->insertChild(std::move(item), -1);
}

RepItem* RepModel::findOrAddRepItem(RepItem* parent, const RepItemData* data, const QString& keyAttr) {
    if (!parent) parent = mMain.get();
    if (!parent || !data) return nullptr;
    // A found item is returned as it is; the other attributes of data are not copied to it.
    if (RepItem* found = parent->findChild(data->tag(), keyAttr, data->value(keyAttr))) return found;
    auto item = std::make_unique<RepItem>(data->tag());
    // The key pair is kept apart from the attributes in RepItemData, so it has to be written as an
    // attribute of its own. Otherwise a later search by that key would miss the item.
    item->mData.attributes().set(data->keyName(), data->keyValue());
    for (const RepAttributes::Attribute& a : data->attributes().items())
        item->mData.attributes().set(a.name, a.value, a.image);
    return parent->insertChild(std::move(item), -1);
}

RepItem* RepModel::findOrAddRepItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                                    const QString& keyAttr) {
    const RepItemData data(tag, attr, value);
    return findOrAddRepItem(parent, &data, keyAttr);
}

RepItem* RepModel::findOrAddRepItemSorted(RepItem* parent, const QString& tag, const QString& attr,
                                          const QString& value, const QString& keyAttr, const QString& sortAttr,
                                          const QStringList& order) {
    // A new item is placed by its rank in order. An item that already exists is returned where it
    // stands, without being moved.
    if (!parent) parent = mMain.get();
    if (!parent) return nullptr;
    const RepItemData data(tag, attr, value);
    if (RepItem* found = parent->findChild(tag, keyAttr, data.value(keyAttr))) return found;
    const auto rank = [&](const QString& v) {
        const int r = order.indexOf(v);
        return r < 0 ? order.size() : r;
    };
    // A value that order does not list is placed by order as the list of values that rank after
    // it: before the first sibling whose value is listed.
    const int mine = order.contains(data.value(sortAttr)) ? rank(data.value(sortAttr)) : -1;
    int row = -1;
    // childCount closes the gaps first, so i is a real row that insertChild can use.
    for (int i = 0; i < parent->childCount(); ++i) {
        const QString theirs = parent->child(i)->attribute(sortAttr);
        // With order high, medium, low and siblings high and low, a new medium has rank 1: it
        // passes high (0) and stops at low (2), so row becomes 1. Siblings of equal rank are
        // passed, which keeps them in arrival order.
        if ((mine < 0 ? (order.contains(theirs) ? 0 : -1) : rank(theirs)) > mine) {
            row = i;
            break;
        }
    }
    auto item = std::make_unique<RepItem>(tag);
    item->mData.attributes().set(attr, value);
    return parent->insertChild(std::move(item), row);
}

void RepModel::updateRepItem(RepItem* item, const QString& tag, const QString& attr, const QString& oldValue,
                             const QString& newValue, const QString&) {
    if (!item) return;
    // Searches the direct children of item. updateAttribute goes through addAttribute, so the
    // changed child is refiled under its new value.
    if (RepItem* c = item->findChild(tag, attr, oldValue)) c->updateAttribute(attr, oldValue, newValue);
}

void RepModel::removeFromReport(RepItem* parent, RepItem* item, const QString& keyAttr) {
    if (!item) return;
    if (!parent) parent = mMain.get();
    if (!parent) return;
    // An item anywhere below parent leaves its own parent (findings sit deep under the body).
    for (RepItem* up = item->mParent; up; up = up->mParent)
        if (up == parent) {
            // The returned owner is dropped at once, which destroys the item and its subtree;
            // pointers into it are invalid afterwards.
            item->mParent->takeChild(item);
            return;
        }
    // The item is not below parent, so it serves as a pattern: the first direct child with the
    // same tag and key value is removed instead. If there is none, takeChild gets null and does
    // nothing.
    parent->takeChild(parent->findChild(item->tag(), keyAttr, item->attribute(keyAttr)));
}

void RepModel::removeFromReport(RepItem* parent, const QString& tag, const QString& keyAttr, const QString& value) {
    if (!parent) parent = mMain.get();
    if (!parent) return;
    parent->takeChild(parent->findChild(tag, keyAttr, value));
}

void RepModel::removeAllChildren(RepItem* item) {
    if (item) item->removeAllChildren();
}

int RepModel::countItemsByTag(const QString& tag) const { return mMain ? mMain->countByTag(tag) : 0; }

void RepModel::addAttribute(RepItem* item, const QString& name, const QImage& image) {
    if (item) item->addAttribute(name, image);
}

// Destroys the whole tree, so pointers to its items must not be used afterwards.
void RepModel::reset() { setMain(nullptr); }

// ---- The file ----

namespace {

void writeItem(QXmlStreamWriter& xml, const RepItem& item) {
    xml.writeStartElement(kItem);
    xml.writeAttribute(kTag, item.tag());
    // Attributes come before the child items, in their list order, so loading restores the same
    // order.
    for (const RepAttributes::Attribute& a : item.attributes().items()) {
        xml.writeStartElement(kAttr);
        xml.writeAttribute(kName, a.name);
        // Marks the text as a picture in Base64; loadReport sets the image flag from this.
        if (a.image) xml.writeAttribute(kKind, kJpg);
        xml.writeCharacters(a.value);
        xml.writeEndElement();
    }
    for (int i = 0; i < item.childCount(); ++i) writeItem(xml, *item.child(i));
    xml.writeEndElement();
}

}  // namespace

bool RepModel::saveReport(const QString& path) const {
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves the earlier report in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(kVersion, QStringLiteral("1"));
    // An empty report still gets its root element, and loads again as a model without a main item.
    if (mMain) writeItem(xml, *mMain);
    xml.writeEndElement();
    xml.writeEndDocument();
    // After a writer error commit is not called, and the temporary file is discarded.
    return !xml.hasError() && file.commit();
}

// Builds the tree apart from the model and hands it over at the end, so a file that fails to load
// leaves the current report unchanged.
bool RepModel::loadReport(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    QXmlStreamReader xml(&file);
    std::unique_ptr<RepItem> root;
    RepItem* current = nullptr;
    int depth = 0;
    bool inFile = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // saveReport writes no document type, and stopping here also keeps out entities that one
        // could declare.
        if (xml.tokenType() == QXmlStreamReader::DTD || xml.tokenType() == QXmlStreamReader::EntityReference)
            return fail(QStringLiteral("line %1: document type declarations are not accepted").arg(xml.lineNumber()));
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (!inFile) {
                if (name != kRoot) return fail(QStringLiteral("not a report file"));
                inFile = true;
            } else if (name == kItem) {
                // The limit also bounds the recursion of writeItem, the searches and the
                // destruction of the tree, which go one call deeper for each level.
                if (++depth > kMaxDepth)
                    return fail(QStringLiteral("line %1: items nested too deep").arg(xml.lineNumber()));
                const QString tag = xml.attributes().value(kTag).toString();
                if (!current) {
                    // No item is open although a main item exists, so this one stands beside it,
                    // and a report has room for one.
                    if (root) return fail(QStringLiteral("line %1: a second main item").arg(xml.lineNumber()));
                    root = std::make_unique<RepItem>(tag);
                    current = root.get();
                } else {
                    // The tree has no model yet, so this is a plain append without notices. The
                    // new item becomes the open one until its end element.
                    current = current->insertChild(std::make_unique<RepItem>(tag), -1);
                }
            } else if (name == kAttr) {
                if (!current) return fail(QStringLiteral("line %1: an attribute outside items").arg(xml.lineNumber()));
                const QString attrName = xml.attributes().value(kName).toString();
                const bool image = xml.attributes().value(kKind) == kJpg;
                // Reads up to and including the end element, so the loop does not meet the end of
                // an attribute. A nested element is an error here.
                const QString value = xml.readElementText();
                if (xml.hasError()) break;
                // Set directly on the data, without telling the parent. No search runs during
                // loading, so there is no index yet that could go out of date.
                if (!attrName.isEmpty()) current->mData.attributes().set(attrName, value, image);
            } else {
                xml.skipCurrentElement();  // unknown elements of later versions
            }
        } else if (xml.isEndElement() && xml.name() == kItem && current) {
            // Goes back to the enclosing item. After the main item ends, current is null while
            // root stays set, which is how a second main item is noticed.
            current = current->parentItem();
            --depth;
        }
    }
    if (xml.hasError()) return fail(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!inFile) return fail(QStringLiteral("not a report file"));
    setMain(std::move(root));
    return true;
}

namespace {

// The item whose attribute fills a finding's column, and its value: the finding's own, else the
// nearest enclosing level's attribute of that name (a group filed together keeps its pictures on
// its level), else that level's "name" when its "type" is the column ("Assessment-Area", "Issue",
// "Category"), as the report's other readers resolve it.
struct ColumnValue {
    const RepItem* item = nullptr;
    QString value;
    bool image = false;
};

ColumnValue columnValue(const RepItem* finding, const QString& column) {
    // On each level the attribute itself is tried before the type and name pair. With column
    // "Category", a level of type "Category" and name "Spacing" gives "Spacing".
    for (const RepItem* item = finding; item; item = item->parentItem()) {
        const RepAttributes& attrs = item->attributes();
        const QString own = attrs.attrValueByName(column);
        // An empty attribute counts as missing, so the search goes on upwards. The item is
        // returned too, because it identifies a shared picture.
        if (!own.isEmpty()) return {item, own, attrs.isImage(column)};
        // The finding's own type is not looked at, just those of the levels around it.
        if (item != finding && attrs.attrValueByName(QStringLiteral("type")) == column)
            return {item, attrs.attrValueByName(QStringLiteral("name")), false};
    }
    return {};
}

}  // namespace

// Writes one line for each Measurement at or below ReportBody and puts the pictures into folder as
// files. The caller supplies a file already open for writing. A failure stops at once, and lines
// and pictures written before it remain.
bool RepModel::saveReportInFlatText(const QString& folder, QFile& file, const QStringList& columns) const {
    RepItem* body = findRepItem(QStringLiteral("ReportBody"));
    // A report without a body has no findings; that is a success with nothing written.
    if (!body) return true;
    const QString measurement = QStringLiteral("Measurement");
    // A level's picture is written once for all the findings under it.
    QHash<QPair<const RepItem*, QString>, QString> pictures;
    int row = 0;
    std::vector<const RepItem*> stack{body};
    while (!stack.empty()) {
        const RepItem* item = stack.back();
        stack.pop_back();
        // Children are pushed last first, so they are popped in row order and the lines follow the
        // order of the report.
        for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
        // Other items write no line but their children have been pushed, so findings at any depth
        // are reached.
        if (item->tag() != measurement) continue;
        ++row;
        QStringList values;
        for (const QString& column : columns) {
            const ColumnValue found = columnValue(item, column);
            QString value = found.value;
            if (found.image) {
                // The key is the item that holds the picture, not the finding, so findings below
                // one level share an entry. The reference stays valid because nothing is added to
                // the hash while it is in use.
                QString& name = pictures[qMakePair(found.item, column)];
                if (name.isEmpty()) {
                    // values.size() is the zero-based column, so finding_3_2.jpg belongs to the
                    // third finding and the third column. An empty name means that the picture has
                    // not been written yet.
                    name = QStringLiteral("finding_%1_%2.jpg").arg(row).arg(values.size());
                    QSaveFile image(QDir(folder).filePath(name));
                    if (!image.open(QIODevice::WriteOnly) ||
                        image.write(QByteArray::fromBase64(value.toLatin1())) < 0 || !image.commit())
                        return false;
                }
                value = name;
            }
            // Escaped one by one, before joining, so that the tabs between the columns stay real
            // tabs.
            values.append(flatValue(value));
        }
        if (file.write(values.join(QLatin1Char('\t')).toUtf8() + '\n') < 0) return false;
    }
    return true;
}

// ---- The item model ----

RepItem* RepModel::itemOf(const QModelIndex& index) const {
    // The pointer was stored by createIndex in index or indexOf. It is used without a check, so an
    // index must not outlive its item.
    return index.isValid() ? static_cast<RepItem*>(index.internalPointer()) : nullptr;
}

QModelIndex RepModel::indexOf(RepItem* item) const {
    if (!item) return {};
    // The main item is the single row at the top. For others row() may first close gaps in the
    // parent.
    return createIndex(item == mMain.get() ? 0 : item->row(), 0, item);
}

QModelIndex RepModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    // An invalid parent stands for the level above the main item, which has one row at most.
    if (!parent.isValid()) return row == 0 && mMain ? createIndex(0, 0, mMain.get()) : QModelIndex();
    // child returns null for a row past the end, so no separate range check is needed.
    RepItem* child = itemOf(parent)->child(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex RepModel::parent(const QModelIndex& child) const {
    RepItem* item = itemOf(child);
    // The main item has no parent, which gives the invalid index that Qt expects for the top
    // level.
    RepItem* up = item ? item->parentItem() : nullptr;
    return up ? indexOf(up) : QModelIndex();
}

int RepModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention just the first column of a row has children.
    if (parent.column() > 0) return 0;
    if (!parent.isValid()) return mMain ? 1 : 0;
    return itemOf(parent)->childCount();
}

int RepModel::columnCount(const QModelIndex&) const { return 1; }

QVariant RepModel::data(const QModelIndex& index, int role) const {
    RepItem* item = itemOf(index);
    if (!item || role != Qt::DisplayRole) return {};
    const QString name = item->attribute(kName);
    // A named item shows its tag and name, such as "Category Spacing"; one without a name shows
    // the tag alone.
    return name.isEmpty() ? item->tag() : QStringLiteral("%1 %2").arg(item->tag(), name);
}
