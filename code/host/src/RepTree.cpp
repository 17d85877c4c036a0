#include "RepTree.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

RepItem::RepItem(QString tag, RepItem* parent) : mTag(std::move(tag)), mParent(parent) {}
RepItem::~RepItem() = default;

RepItem* RepItem::child(int i) const {
    return i >= 0 && i < childCount() ? mChildren[static_cast<size_t>(i)].get() : nullptr;
}

int RepItem::row() const {
    if (!mParent) return 0;
    for (int i = 0; i < mParent->childCount(); ++i)
        if (mParent->child(i) == this) return i;
    return 0;
}

void RepItem::addAttribute(const QString& name, const QString& value) {
    if (!name.isEmpty()) mAttributes.append({name, value});
}

QString RepItem::attribute(const QString& name) const {
    for (const auto& a : mAttributes)
        if (a.first == name) return a.second;
    return {};
}

RepItem* RepItem::appendChild(const QString& tag) {
    mChildren.push_back(std::make_unique<RepItem>(tag, this));
    return mChildren.back().get();
}

void RepItem::appendItem(std::unique_ptr<RepItem> item) {
    if (!item) return;
    item->mParent = this;
    mChildren.push_back(std::move(item));
}

void RepItem::removeAllChildren() { mChildren.clear(); }

RepItem* RepItem::findByTag(const QString& tag) {
    if (mTag == tag) return this;
    for (const auto& c : mChildren)
        if (RepItem* found = c->findByTag(tag)) return found;
    return nullptr;
}

int RepItem::countByTag(const QString& tag) const {
    int n = mTag == tag ? 1 : 0;
    for (const auto& c : mChildren) n += c->countByTag(tag);
    return n;
}

RepModel::RepModel() = default;
RepModel::RepModel(const QString& name) : mMain(std::make_unique<RepItem>(name, nullptr)) {}
RepModel::~RepModel() = default;

void RepModel::updateMainItem(const QString& tag) {
    beginResetModel();
    if (!mMain) mMain = std::make_unique<RepItem>(tag, nullptr);
    mMain->mTag = tag;
    endResetModel();
}

RepItem* RepModel::findRepItem(const QString& tag) const { return mMain ? mMain->findByTag(tag) : nullptr; }

RepItem* RepModel::addRepItem(RepItem* parent, const QString& tag, const QString& attr, const QString& value) {
    if (!parent) parent = mMain.get();
    if (!parent) return nullptr;
    beginResetModel();
    RepItem* item = parent->appendChild(tag);
    item->addAttribute(attr, value);
    endResetModel();
    return item;
}

void RepModel::removeAllChildren(RepItem* item) {
    if (!item) return;
    beginResetModel();
    item->removeAllChildren();
    endResetModel();
}

int RepModel::countItemsByTag(const QString& tag) const { return mMain ? mMain->countByTag(tag) : 0; }

void RepModel::reset() {
    beginResetModel();
    mMain.reset();
    endResetModel();
}

namespace {

void writeItem(QXmlStreamWriter& xml, const RepItem& item) {
    xml.writeStartElement(item.tag());
    for (const auto& a : item.attributes()) xml.writeAttribute(a.first, a.second);
    for (int i = 0; i < item.childCount(); ++i) writeItem(xml, *item.child(i));
    xml.writeEndElement();
}

}  // namespace

bool RepModel::saveReport(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    if (mMain) writeItem(xml, *mMain);
    xml.writeEndDocument();
    return !xml.hasError() && file.commit();
}

bool RepModel::loadReport(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&file);
    std::unique_ptr<RepItem> root;
    RepItem* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            RepItem* item = nullptr;
            if (!current) {
                if (root) return false;  // a second root element
                root = std::make_unique<RepItem>(xml.name().toString(), nullptr);
                item = root.get();
            } else {
                item = current->appendChild(xml.name().toString());
            }
            for (const QXmlStreamAttribute& a : xml.attributes())
                item->addAttribute(a.name().toString(), a.value().toString());
            current = item;
        } else if (xml.isEndElement() && current) {
            current = current->parentItem();
        }
    }
    if (xml.hasError() || !root) return false;
    beginResetModel();
    mMain = std::move(root);
    endResetModel();
    return true;
}

RepItem* RepModel::itemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<RepItem*>(index.internalPointer()) : nullptr;
}

QModelIndex RepModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row == 0 && mMain ? createIndex(0, 0, mMain.get()) : QModelIndex();
    RepItem* child = itemOf(parent)->child(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex RepModel::parent(const QModelIndex& child) const {
    RepItem* item = itemOf(child);
    RepItem* up = item ? item->parentItem() : nullptr;
    return up ? createIndex(up->row(), 0, up) : QModelIndex();
}

int RepModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    if (!parent.isValid()) return mMain ? 1 : 0;
    return itemOf(parent)->childCount();
}

int RepModel::columnCount(const QModelIndex&) const { return 1; }

QVariant RepModel::data(const QModelIndex& index, int role) const {
    RepItem* item = itemOf(index);
    if (!item || role != Qt::DisplayRole) return {};
    return item->tag();
}
