/*
 * Shows a DOM document to Qt views as a tree with name, attribute and value columns. A valid index
 * carries its DomItem pointer, and the invalid index stands for the document's root item. index()
 * goes down by making child items on demand, and parent() climbs back through them, so an item
 * must outlive the indexes that point to it.
 */
#include "DomModel.h"

#include "DomItem.h"

#include <QDomNamedNodeMap>
#include <QStringList>

DomModel::DomModel(QDomDocument& document, QObject* parent)
    : QAbstractItemModel(parent), domDocument(document), rootItem(new DomItem(domDocument, 0)) {}

DomModel::~DomModel() { delete rootItem; }

// The item has no parent and row 0 until DomItem::insertChild places it.
DomItem* DomModel::createItem(QDomNode& node) { return new DomItem(node, 0); }

DomItem* DomModel::itemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<DomItem*>(index.internalPointer()) : rootItem;
}

int DomModel::columnCount(const QModelIndex&) const { return 3; }

QVariant DomModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const QDomNode node = itemOf(index)->node();
    switch (index.column()) {
        case 0:
            return node.nodeName();
        case 1: {
            QStringList attributes;
            const QDomNamedNodeMap map = node.attributes();
            for (int i = 0; i < map.count(); ++i) {
                const QDomNode a = map.item(i);
                attributes << QStringLiteral("%1=\"%2\"").arg(a.nodeName(), a.nodeValue());
            }
            // The DOM keeps attributes in no particular order: they are shown by name.
            attributes.sort();
            return attributes.join(QLatin1Char(' '));
        }
        case 2:
            // Line breaks become spaces so that the value fits on one line.
            return node.nodeValue().split(QLatin1Char('\n')).join(QLatin1Char(' '));
        default:
            return {};
    }
}

Qt::ItemFlags DomModel::flags(const QModelIndex& index) const {
    return index.isValid() ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

QVariant DomModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case 0:
            return QStringLiteral("Name");
        case 1:
            return QStringLiteral("Attributes");
        case 2:
            return QStringLiteral("Value");
        default:
            return {};
    }
}

QModelIndex DomModel::index(int row, int column, const QModelIndex& parent) const {
    if (!rootItem || row < 0 || column < 0 || column >= columnCount(parent)) return {};
    // Children hang under column 0 alone; rowCount applies the same rule, and the two must agree.
    // A row past the end is caught by child() returning null.
    if (parent.isValid() && parent.column() != 0) return {};
    DomItem* child = itemOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex DomModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    DomItem* parentItem = itemOf(child)->parent();
    // The root item has no index of its own, so its children report an invalid parent.
    if (!parentItem || parentItem == rootItem) return {};
    return createIndex(parentItem->row(), 0, parentItem);
}

int DomModel::rowCount(const QModelIndex& parent) const {
    // An invalid parent has column -1, passes this test and gets the count of top rows.
    if (!rootItem || parent.column() > 0) return 0;
    return itemOf(parent)->childCount();
}
