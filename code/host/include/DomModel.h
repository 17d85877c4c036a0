// Host XML item-model library: a tree model over a DOM document, one row per child node.
#pragma once

#include "host_api.h"

#include <QAbstractItemModel>
#include <QDomDocument>

class DomItem;

// The document is shared with the caller, not copied: the model's edits are the caller's. The
// root item stands for the document node; a derived model may replace it (for example by an item
// over the document element) and makes its own items through createItem.
class HOST_API DomModel : public QAbstractItemModel {
    Q_OBJECT
public:
    DomModel(QDomDocument& document, QObject* parent = nullptr);
    ~DomModel() override;

    QDomDocument document() const { return domDocument; }

    // Name, attributes and value of each node.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    // The item factory: a new parentless item over the node at row 0.
    virtual DomItem* createItem(QDomNode& node);
    // The item of an index; the root item for an invalid one.
    DomItem* itemOf(const QModelIndex& index) const;

    QDomDocument domDocument;
    DomItem* rootItem;
};
