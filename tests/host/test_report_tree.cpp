// The host's report tree: keyed find-or-add and removal, moving subtrees across models, the XML
// file round trip, refused files, the flat-text rows, and the item model's signals.
#include "RepTree.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kName = QStringLiteral("name");

// Tag, attributes and children, depth first, as one text.
QString dump(const RepItem* item) {
    if (!item) return QStringLiteral("-");
    QString out = QLatin1Char('(') + item->tag();
    for (const RepAttributes::Attribute& a : item->attributes().items())
        out += QStringLiteral(" %1%2=%3").arg(a.name, a.image ? QStringLiteral("[img]") : QString(), a.value);
    for (int i = 0; i < item->childCount(); ++i) out += QLatin1Char(' ') + dump(item->child(i));
    return out + QLatin1Char(')');
}

class ReportTreeTest : public ::testing::Test {
protected:
    ReportTreeTest() : model(QStringLiteral("Report")) {
        body = model.addRepItem(nullptr, QStringLiteral("ReportBody"), QString(), QString());
    }
    QString write(const QString& text) {
        const QString path = dir.filePath(QStringLiteral("in.xml"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    }
    QTemporaryDir dir;
    RepModel model;
    RepItem* body = nullptr;
};

TEST_F(ReportTreeTest, FindOrAddMatchesByTagAndKeyAndCopiesTheData) {
    RepItemData level(QStringLiteral("Level"), kName, QStringLiteral("Top View"));
    level.addAttribute(QStringLiteral("type"), QStringLiteral("Layer"));
    RepItem* added = model.findOrAddRepItem(body, &level, kName);
    ASSERT_NE(added, nullptr);
    level.addAttribute(QStringLiteral("type"), QStringLiteral("changed after"));
    EXPECT_EQ(added->attribute(QStringLiteral("type")), QStringLiteral("Layer"));
    EXPECT_EQ(model.findOrAddRepItem(body, &level, kName), added);

    // Same key under another tag is another finding; a nested finding is found from the top.
    RepItem* measurement =
        model.findOrAddRepItem(added, QStringLiteral("Measurement"), kName, QStringLiteral("Top View"), kName);
    EXPECT_NE(measurement, added);
    const RepItemData probe(QStringLiteral("Measurement"), kName, QStringLiteral("Top View"));
    EXPECT_EQ(model.findRepItem(&probe, kName), measurement);
    EXPECT_EQ(model.repItemParent(measurement), added);
    EXPECT_EQ(model.countItemsByTag(QStringLiteral("Measurement")), 1);
    EXPECT_EQ(model.findOrAddRepItem(nullptr, nullptr, kName), nullptr);
}

TEST_F(ReportTreeTest, RemovalByItemOrKeyKeepsOrderAndTheIndex) {
    for (int i = 0; i < 6; ++i)
        model.findOrAddRepItem(body, QStringLiteral("Measurement"), kName, QString::number(i), kName);
    model.removeFromReport(body, body->child(1), kName);
    model.removeFromReport(body, QStringLiteral("Measurement"), kName, QStringLiteral("3"));
    model.removeFromReport(body, QStringLiteral("Measurement"), kName, QStringLiteral("absent"));
    model.removeFromReport(body, nullptr, kName);
    QStringList names;
    body->attributeList(QStringLiteral("Measurement"), kName, names);
    EXPECT_EQ(names, QStringList({"0", "2", "4", "5"}));
    EXPECT_EQ(body->child(2)->row(), 2);
    // A removed key can be added again and lands last.
    RepItem* again = model.findOrAddRepItem(body, QStringLiteral("Measurement"), kName, QStringLiteral("1"), kName);
    EXPECT_EQ(again->row(), 4);
    // A key changed in place is found under its new value only.
    model.updateRepItem(body, QStringLiteral("Measurement"), kName, QStringLiteral("4"), QStringLiteral("40"), kName);
    const RepItemData old(QStringLiteral("Measurement"), kName, QStringLiteral("4"));
    const RepItemData renamed(QStringLiteral("Measurement"), kName, QStringLiteral("40"));
    EXPECT_EQ(body->findRepItem(&old, kName), nullptr);
    EXPECT_EQ(body->findRepItem(&renamed, kName), body->child(2));
}

TEST_F(ReportTreeTest, SortedAddPlacesByRankAndAttributesSortByName) {
    const QStringList order{"High", "Medium", "Low"};
    for (const char* priority : {"Low", "High", "Medium", "High"})
        model.findOrAddRepItemSorted(body, QStringLiteral("Issue"), QStringLiteral("priority"),
                                     QString::fromLatin1(priority), QStringLiteral("priority"),
                                     QStringLiteral("priority"), order);
    QStringList got;
    body->attributeList(QStringLiteral("Issue"), QStringLiteral("priority"), got);
    EXPECT_EQ(got, QStringList({"High", "Medium", "Low"}));

    RepItem* item = body->child(0);
    item->addAttributeSorted(QStringLiteral("c"), QStringLiteral("3"), {"a", "b", "c"});
    item->addAttributeSorted(QStringLiteral("a"), QStringLiteral("1"), {"a", "b", "c"});
    item->addAttributeSorted(QStringLiteral("b"), QStringLiteral("2"), {"a", "b", "c"});
    // Names not in the order go last.
    EXPECT_EQ(dump(item), QStringLiteral("(Issue a=1 b=2 c=3 priority=High)"));
}

TEST_F(ReportTreeTest, AppendedSubtreeOutlivesTheModelItCameFrom) {
    {
        RepModel other(QStringLiteral("Report"));
        RepItem* level = other.addRepItem(nullptr, QStringLiteral("Level"), kName, QStringLiteral("A"));
        other.addRepItem(level, QStringLiteral("Measurement"), kName, QStringLiteral("m1"));
        EXPECT_TRUE(body->appendItem(level));
        EXPECT_EQ(other.mainItem()->childCount(), 0);
    }
    EXPECT_EQ(dump(body), QStringLiteral("(ReportBody (Level name=A (Measurement name=m1)))"));
    // An item cannot be moved below itself.
    EXPECT_FALSE(body->child(0)->appendItem(body));
    EXPECT_FALSE(body->appendItem(nullptr));
}

TEST_F(ReportTreeTest, FileRoundTripKeepsTagsAttributesOrderAndImages) {
    RepItem* level = model.addRepItem(body, QStringLiteral("Top View"), kName, QStringLiteral("a <b> & \"c\"\n\td"));
    level->addAttribute(QStringLiteral("note"), QStringLiteral("ünïcødé ✓"));
    level->addAttribute(QString(), QStringLiteral("an empty name is skipped"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    model.addAttribute(level, QStringLiteral("Image"), picture);
    model.addRepItem(body, QStringLiteral("Measurement"), QString(), QString());
    const QString path = dir.filePath(QStringLiteral("report.xml"));
    ASSERT_TRUE(model.saveReport(path));

    RepModel read;
    QString error;
    ASSERT_TRUE(read.loadReport(path, &error)) << error.toStdString();
    EXPECT_EQ(dump(read.mainItem()), dump(model.mainItem()));
    const RepItem* image = read.findRepItem(QStringLiteral("Top View"));
    EXPECT_TRUE(image->attributes().isImage(QStringLiteral("Image")));
    EXPECT_EQ(repImageFromText(image->attribute(QStringLiteral("Image"))).size(), QSize(8, 8));
}

TEST_F(ReportTreeTest, RefusedFilesLeaveTheTreeAsItWas) {
    const QString before = dump(model.mainItem());
    QString deep = QStringLiteral("<RepModel>");
    for (int i = 0; i < 300; ++i) deep += QStringLiteral("<item tag=\"x\">");
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"entity expansion",
         QStringLiteral("<!DOCTYPE r [<!ENTITY e \"boom\">]><RepModel><item tag=\"&e;\"/></RepModel>")},
        {"another format", QStringLiteral("<Report><ReportBody/></Report>")},
        {"two main items", QStringLiteral("<RepModel><item tag=\"a\"/><item tag=\"b\"/></RepModel>")},
        {"cut short", QStringLiteral("<RepModel><item tag=\"a\"><attr name=\"n\">v")},
        {"nested too deep", deep},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(model.loadReport(write(c.text), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(dump(model.mainItem()), before) << c.what;
    }
    EXPECT_FALSE(model.loadReport(dir.filePath(QStringLiteral("missing.xml"))));
    // Unknown elements of a later version are skipped.
    ASSERT_TRUE(model.loadReport(
        write(QStringLiteral("<RepModel><item tag=\"Report\"><future/><attr name=\"n\">v</attr></item></RepModel>"))));
    EXPECT_EQ(dump(model.mainItem()), QStringLiteral("(Report n=v)"));
}

TEST_F(ReportTreeTest, FlatTextHasOneEscapedLinePerFindingAndImagesBeside) {
    RepItem* level = model.addRepItem(body, QStringLiteral("Level"), kName, QStringLiteral("L"));
    RepItem* m1 = model.addRepItem(level, QStringLiteral("Measurement"), kName, QStringLiteral("a\tb\nc"));
    m1->addAttribute(QStringLiteral("value"), QStringLiteral("1.5"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    m1->addAttribute(QStringLiteral("Image"), picture);
    model.addRepItem(body, QStringLiteral("Measurement"), kName, QStringLiteral("b"));
    QFile out(dir.filePath(QStringLiteral("rows.txt")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(model.saveReportInFlatText(dir.path(), out, {"name", "value", "Image"}));
    out.close();
    out.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = out.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "a\\tb\\nc\t1.5\tfinding_1_2.jpg");
    EXPECT_EQ(lines[1], "b\t\t");
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("finding_1_2.jpg"))).isNull());
}

// A group filed together keeps its picture on its level: each finding under it without a picture
// of its own shows the level's, written once beside the rows.
TEST_F(ReportTreeTest, FlatTextFillsPictureColumnsFromTheLevels) {
    const auto picture = [](const QColor& colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    RepItem* group = model.addRepItem(body, QStringLiteral("Level"), kName, QStringLiteral("G"));
    group->addAttribute(QStringLiteral("Image"), picture(Qt::red));
    group->addAttribute(QStringLiteral("Overview"), picture(Qt::green));
    model.addRepItem(group, QStringLiteral("Measurement"), kName, QStringLiteral("m1"));
    RepItem* own = model.addRepItem(group, QStringLiteral("Measurement"), kName, QStringLiteral("m2"));
    own->addAttribute(QStringLiteral("Image"), picture(Qt::blue));
    model.addRepItem(group, QStringLiteral("Measurement"), kName, QStringLiteral("m3"));
    model.addRepItem(body, QStringLiteral("Measurement"), kName, QStringLiteral("outside"));
    QFile out(dir.filePath(QStringLiteral("rows.txt")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(model.saveReportInFlatText(dir.path(), out, {"name", "Image", "Overview"}));
    out.close();
    out.open(QIODevice::ReadOnly);
    EXPECT_EQ(out.readAll().split('\n'),
              (QList<QByteArray>{"m1\tfinding_1_1.jpg\tfinding_1_2.jpg", "m2\tfinding_2_1.jpg\tfinding_1_2.jpg",
                                 "m3\tfinding_1_1.jpg\tfinding_1_2.jpg", "outside\t\t", ""}));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.jpg")}).size(), 3);
    EXPECT_GT(QImage(dir.filePath(QStringLiteral("finding_1_1.jpg"))).pixelColor(1, 1).red(), 200) << "the level's own";
}

TEST_F(ReportTreeTest, WatchedModelSignalsStayConsistent) {
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < 20; ++i)
        model.findOrAddRepItem(body, QStringLiteral("Measurement"), kName, QString::number(i), kName);
    for (int i = 0; i < 20; i += 3)
        model.removeFromReport(body, QStringLiteral("Measurement"), kName, QString::number(i));
    model.findOrAddRepItemSorted(body, QStringLiteral("Issue"), kName, QStringLiteral("x"), kName, kName, {"x"});
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 1);
    EXPECT_EQ(body->childCount(), 14);
    model.removeAllChildren(body);
    model.reset();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
