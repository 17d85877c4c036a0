// Host XML item-model library: one item of a DomModel, over one node of a DOM document.
#pragma once

#include "host_api.h"

#include <QDomNode>
#include <QVector>

// Child items are made on demand. The item keeps its node's child nodes in document order, read
// once, so that looking up a row does not walk the DOM's child list again; the owning model keeps
// both in step through insertChild and removeChild when it changes the DOM.
class HOST_API DomItem {
public:
    DomItem(QDomNode& node, int row, DomItem* parent = nullptr);
    virtual ~DomItem();
    DomItem(const DomItem&) = delete;
    DomItem& operator=(const DomItem&) = delete;

    // The item of the row, made when first asked for; null for a row outside the child nodes.
    virtual DomItem* child(int row);
    DomItem* parent() const { return parentItem; }
    QDomNode node() const { return domNode; }
    int row() const { return rowNumber; }
    // The number of child nodes of the node.
    int childCount();
    // The child node of a row; a null node outside them.
    QDomNode childNode(int row);

    // The node of item was just added to this item's node as the child at row: the item takes
    // that row (the items after it move down one) and this item owns it.
    void insertChild(int row, DomItem* item);
    // The child node of row was just taken out of this item's node: its item, when made, is
    // deleted and the items after it move up one.
    void removeChild(int row);

protected:
    // The item already made for a row, or null.
    DomItem* madeChild(int row);
    // Records a new item made for a row; this item owns it.
    void recordChild(int row, DomItem* item);

    QDomNode domNode;
    // One entry per child node: the item made for it so far, or null.
    QVector<DomItem*> childItems;
    DomItem* parentItem;
    int rowNumber;

private:
    void readChildNodes();
    void renumberFrom(int row);

    QVector<QDomNode> mChildNodes;
    bool mChildNodesRead = false;
};
