/*
 * Wraps a DOM node as a tree item and makes the items of its children on demand. mChildNodes and
 * childItems run in parallel, with null where no item has been made, and one walk on first use
 * fills both. Later changes to the DOM are not noticed, so insertChild and removeChild must mirror
 * them. An item owns its child items.
 */
#include "DomItem.h"

DomItem::DomItem(QDomNode& node, int row, DomItem* parent) : domNode(node), parentItem(parent), rowNumber(row) {}

DomItem::~DomItem() { qDeleteAll(childItems); }

void DomItem::readChildNodes() {
    // A flag, not a test for an empty list, so a childless node is not walked again.
    if (mChildNodesRead) return;
    mChildNodesRead = true;
    for (QDomNode n = domNode.firstChild(); !n.isNull(); n = n.nextSibling()) mChildNodes.append(n);
    childItems.fill(nullptr, mChildNodes.size());
}

int DomItem::childCount() {
    readChildNodes();
    return mChildNodes.size();
}

QDomNode DomItem::childNode(int row) {
    readChildNodes();
    return row >= 0 && row < mChildNodes.size() ? mChildNodes.at(row) : QDomNode();
}

DomItem* DomItem::madeChild(int row) {
    readChildNodes();
    return row >= 0 && row < childItems.size() ? childItems.at(row) : nullptr;
}

void DomItem::recordChild(int row, DomItem* item) {
    readChildNodes();
    if (row < 0 || row >= childItems.size()) return;
    delete childItems.at(row);
    childItems[row] = item;
}

DomItem* DomItem::child(int row) {
    if (DomItem* made = madeChild(row)) return made;
    QDomNode node = childNode(row);
    if (node.isNull()) return nullptr;
    auto* item = new DomItem(node, row, this);
    recordChild(row, item);
    return item;
}

void DomItem::renumberFrom(int row) {
    for (int i = row; i < childItems.size(); ++i)
        if (childItems.at(i)) childItems.at(i)->rowNumber = i;
}

void DomItem::insertChild(int row, DomItem* item) {
    if (!item) return;
    // Must be taken before readChildNodes, which sets the flag. If c was put between a and b in
    // the DOM before the first read, the walk already yields a, c, b, and inserting again would
    // list c twice.
    const bool fresh = !mChildNodesRead;
    readChildNodes();
    item->parentItem = this;
    row = qBound(0, row, mChildNodes.size());
    // Read only now, the child nodes already hold the new node.
    if (fresh && row < mChildNodes.size() && mChildNodes.at(row) == item->domNode) {
        recordChild(row, item);
        item->rowNumber = row;
        return;
    }
    mChildNodes.insert(row, item->domNode);
    childItems.insert(row, item);
    renumberFrom(row);
}

void DomItem::removeChild(int row) {
    readChildNodes();
    if (row < 0 || row >= mChildNodes.size()) return;
    delete childItems.at(row);
    childItems.remove(row);
    mChildNodes.remove(row);
    renumberFrom(row);
}
