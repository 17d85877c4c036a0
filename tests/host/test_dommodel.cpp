// The host's XML item model: one row per child node in document order, kept in step with the
// DOM by the items' insertChild and removeChild.
#include "DomItem.h"
#include "DomModel.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

class Model : public DomModel {
public:
    using DomModel::DomModel;
    DomItem* root() const { return rootItem; }
};

TEST(DomModel, ShowsEveryNodeWithItsNameAttributesAndValue) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<r><a x=\"1\" y=\"2\"/><!-- c --><b>t</b></r>")));
    Model model(doc);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex r = model.index(0, 0);
    ASSERT_EQ(model.rowCount(r), 3);
    EXPECT_EQ(model.index(0, 0, r).data().toString(), "a");
    EXPECT_EQ(model.index(0, 1, r).data().toString(), "x=\"1\" y=\"2\"");
    EXPECT_EQ(model.index(1, 0, r).data().toString(), "#comment");
    EXPECT_EQ(model.index(1, 2, r).data().toString(), " c ");
    EXPECT_EQ(model.index(0, 2, model.index(2, 0, r)).data().toString(), "t");
    EXPECT_EQ(model.parent(model.index(0, 0, r)), r);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Attributes");
    EXPECT_FALSE(model.index(3, 0, r).isValid());
}

TEST(DomItem, RowsStayTheChildNodesThroughInsertsAndRemoves) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<r><a/><b/><c/></r>")));
    QDomNode rootNode = doc.documentElement();
    // Children never asked for: the node is in the DOM before the item is inserted.
    DomItem fresh(rootNode, 0);
    QDomNode d = rootNode.appendChild(doc.createElement("d"));
    fresh.insertChild(3, new DomItem(d, 0));
    ASSERT_EQ(fresh.childCount(), 4);
    EXPECT_EQ(fresh.child(3)->node().nodeName(), "d");
    EXPECT_EQ(fresh.child(3)->row(), 3);
    EXPECT_EQ(fresh.child(3)->parent(), &fresh);

    // Children read before the change; the rows after a removed one move up.
    DomItem read(rootNode, 0);
    ASSERT_EQ(read.childCount(), 4);
    DomItem* c = read.child(2);
    QDomNode e = rootNode.appendChild(doc.createElement("e"));
    read.insertChild(4, new DomItem(e, 0));
    rootNode.removeChild(read.childNode(1));
    read.removeChild(1);
    ASSERT_EQ(read.childCount(), 4);
    EXPECT_EQ(c->row(), 1);
    for (int row = 0; row < read.childCount(); ++row)
        EXPECT_EQ(read.child(row)->node(), rootNode.childNodes().at(row)) << row;
    EXPECT_EQ(read.child(4), nullptr);
    EXPECT_TRUE(read.childNode(-1).isNull());
}

}  // namespace
