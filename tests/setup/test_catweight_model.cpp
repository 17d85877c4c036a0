// The category-weight model over a customization document: rows, texts, edits, and the moves of
// actions and categories between areas.
#include "host_fixture.h"
#include "setup/jov_catweightdommodel.h"
#include "setup/jov_optionsfilterproxy.h"

#include "DomItem.h"
#include "DomModel.h"
#include "InternalException.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QMimeData>

#include <memory>

namespace {

// Tests address rows by paths of zero-based child positions within this document, so moving or
// adding an element here shifts the paths they use. For example, "0/0/1/0/0" goes from
// AssessmentAreas to Etch, to its second action "part", to its Categories list, to the category
// p1. The gaps are deliberate inputs too: "user" and "bare" have no weight, both Etch and Solder
// have an action "reg", and the third View has no active attribute.
const char* const kDocument = R"(<aaJOVRoot>
 <AssessmentAreas>
  <Etch weight="10">
   <RegularAction name="reg" weight="70">
    <WeightOverwrite weight="90"><Category name="c1" weight="5"/></WeightOverwrite>
   </RegularAction>
   <PartialAction name="part" weight="60">
    <Categories><Category name="p1" weight="20"/></Categories>
   </PartialAction>
   <RegularAction name="user" isUserAction="true"/>
  </Etch>
  <Solder>
   <RegularAction name="reg" weight="30"/>
   <RegularAction name="bare"/>
  </Solder>
  <Basic><RegularAction name="reg"/></Basic>
 </AssessmentAreas>
 <ExcludedChecklists><Checklist name="old"/></ExcludedChecklists>
 <Views>
  <Etch>
   <View name="Default" active="yes" display_name="Checklist" editable="no"/>
   <View name="Net" active="no" display_name="Net"/>
   <View name="Category" display_name="Category"/>
  </Etch>
 </Views>
</aaJOVRoot>)";

// QDomDocument is a handle to shared nodes, so an edit made through the model can be read back
// from doc, and the tests check both sides that way. Each test gets a freshly parsed document, so
// edits do not carry over from one to the next.
class CatWeightModelTest : public HostTest {
protected:
    // The base set-up runs first. A document that does not parse ends SetUp at the assertion,
    // before a model is built over it.
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(doc.setContent(QString::fromUtf8(kDocument)));
        model = std::make_unique<CatWeightDomModel>(doc);
        // The tester listens to the model's signals and repeats its checks as rows change. In
        // Fatal mode a broken model contract stops the run at the edit that caused it, so even
        // tests with few expectations check the begin and end calls around inserts and removes.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Gives the index in the name column; the weight is reached from it with siblingAtColumn(1). A
    // path that leads nowhere gives an invalid index.
    QModelIndex at(const char* path) const { return model->indexOfRowPath(QString::fromLatin1(path)); }
    // A row that does not exist reads as an empty string here, because data() of an invalid index
    // is an invalid QVariant.
    QString name(const char* path) const { return at(path).data().toString(); }
    // The document as text, one line per element, to compare whole trees.
    QString xml() const { return doc.toString(-1); }

    // The drag of the rows, as a view of this model would start it.
    std::unique_ptr<QMimeData> drag(const QModelIndexList& rows) const {
        // The caller owns what mimeData returns. The pointer is null when none of the rows can be
        // dragged.
        return std::unique_ptr<QMimeData>(model->mimeData(rows));
    }
    // Row -1 with column 0 means a drop directly on the target and not between its children. The
    // action is a copy although rows move, because the model takes the source out of the document
    // itself.
    bool drop(const QMimeData* data, const QModelIndex& target) {
        return model->dropMimeData(data, Qt::CopyAction, -1, 0, target);
    }

    // The order of these members matters: they are destroyed in reverse, so the tester goes before
    // the model it watches.
    QDomDocument doc;
    std::unique_ptr<CatWeightDomModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// The text depends on the kind of element: the three groups have spaced labels, a named element
// shows its name, and a list such as WeightOverwrite shows its tag.
TEST_F(CatWeightModelTest, ShowsTheDocumentElementsChildrenAsTopRowsWithTheirTexts) {
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(name("0"), "Assessment Areas");
    EXPECT_EQ(name("1"), "Excluded Checklists");
    EXPECT_EQ(name("2"), "Views");
    EXPECT_EQ(name("0/0"), "Etch");
    EXPECT_EQ(name("0/0/0"), "reg");
    EXPECT_EQ(name("0/0/0/0"), "WeightOverwrite");
    EXPECT_EQ(name("0/0/0/0/0"), "c1");
    EXPECT_EQ(name("1/0"), "old");
    EXPECT_EQ(name("2/0/0"), "Checklist");  // a View shows its display name
    EXPECT_EQ(at("0/0/0/0/0").siblingAtColumn(1).data().toString(), "5");
    EXPECT_EQ(at("0/0/2").siblingAtColumn(1).data().toString(), "");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Assessment Area -> Action -> Category");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Weight");
    EXPECT_FALSE(model->headerData(0, Qt::Vertical).isValid());
    // rowPath is the inverse of indexOfRowPath, which lets later tests state where a new row
    // landed.
    EXPECT_EQ(CatWeightDomModel::rowPath(at("0/0/1/0/0")), "0/0/1/0/0");
    EXPECT_FALSE(at("0/7").isValid());
}

TEST_F(CatWeightModelTest, FlagsFollowTheNodeKind) {
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Qt::ItemFlags dnd = Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // The flags are compared for equality, so a flag too many fails just like one that is absent.
    // A partial action accepts drops but cannot be dragged, and the view marked editable="no"
    // loses ItemIsEnabled while it stays checkable.
    const struct {
        const char* path;
        Qt::ItemFlags flags;
    } cases[] = {
        {"0", base},  // group
        {"0/0", base | Qt::ItemIsDropEnabled},  // area
        {"0/0/0", base | dnd},  // regular action
        {"0/0/0/0", base | Qt::ItemIsDropEnabled},  // list
        {"0/0/0/0/0", base | dnd},  // category
        {"0/0/1", base | Qt::ItemIsDropEnabled},  // partial action
        {"0/0/2", base | dnd | Qt::ItemIsEditable},  // user action
        {"1/0", base | Qt::ItemIsEditable},  // checklist
        {"2/0/0", Qt::ItemIsSelectable | Qt::ItemIsUserCheckable},  // locked view
        {"2/0/1", base | Qt::ItemIsUserCheckable},
    };
    for (const auto& c : cases) EXPECT_EQ(model->flags(at(c.path)), c.flags) << c.path;
    // The weight column is editable even on a group row whose name column is not.
    EXPECT_TRUE(model->flags(at("0").siblingAtColumn(1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);
}

// An accepted text is parsed and written back as a number, so "07" is stored as "7". Empty text
// removes the attribute, while an invalid QVariant is refused; the two must not be treated alike.
TEST_F(CatWeightModelTest, WeightsAreWholeNumbersFrom0To100StoredInPlainDecimal) {
    const struct {
        QVariant typed;
        bool accepted;
        const char* stored;  // null: no attribute
    } cases[] = {
        {QStringLiteral("100"), true, "100"}, {QStringLiteral("07"), true, "7"},
        {QStringLiteral("0"), true, "0"},     {42, true, "42"},
        {QStringLiteral(""), true, nullptr},  {QStringLiteral("101"), false, "5"},
        {QStringLiteral("-1"), false, "5"},   {QStringLiteral("1.5"), false, "5"},
        {QStringLiteral("abc"), false, "5"},  {QVariant(), false, "5"},
    };
    for (const auto& c : cases) {
        const QModelIndex weight = at("0/0/0/0/0").siblingAtColumn(1);
        // Each case starts from 5 again. A refused value is then recognised by the 5 that remains,
        // and a removal by an attribute that was certainly there before.
        ASSERT_TRUE(model->setData(weight, QStringLiteral("5")));
        EXPECT_EQ(model->setData(weight, c.typed), c.accepted) << c.typed.toString().toStdString();
        // The first Category in document order is c1, the same element that the path 0/0/0/0/0
        // names.
        const QDomElement category = doc.elementsByTagName("Category").at(0).toElement();
        if (c.stored)
            EXPECT_EQ(category.attribute("weight"), c.stored) << c.typed.toString().toStdString();
        else
            EXPECT_FALSE(category.hasAttribute("weight"));
    }
    // Lists and areas take a weight of their own; an empty text leaves an element without one alone.
    EXPECT_TRUE(model->setData(at("0/0/1/0").siblingAtColumn(1), QStringLiteral("33")));
    EXPECT_EQ(doc.elementsByTagName("Categories").at(0).toElement().attribute("weight"), "33");
    const QString before = xml();
    // Solder has no weight. Clearing it reports success but must not leave an empty attribute
    // behind, which the comparison of the whole text would show.
    EXPECT_TRUE(model->setData(at("0/1").siblingAtColumn(1), QString()));
    EXPECT_EQ(xml(), before);
}

// The blanks around " my list " are kept, yet a name of three blanks is refused: blanks matter for
// the emptiness test but are not stripped from what is stored.
TEST_F(CatWeightModelTest, NamesAreStoredAsTypedAndEmptyNamesAreRefused) {
    EXPECT_TRUE(model->setData(at("1/0"), QStringLiteral(" my list ")));
    EXPECT_EQ(doc.elementsByTagName("Checklist").at(0).toElement().attribute("name"), " my list ");
    EXPECT_TRUE(model->setData(at("0/0/2"), QStringLiteral("Fab Check")));
    EXPECT_EQ(at("0/0/2").data().toString(), "Fab Check");
    for (const QString& empty : {QString(), QStringLiteral("   ")}) {
        EXPECT_FALSE(model->setData(at("1/0"), empty));
        EXPECT_FALSE(model->setData(at("0/0/2"), empty));
    }
    EXPECT_EQ(doc.elementsByTagName("Checklist").at(0).toElement().attribute("name"), " my list ");
    EXPECT_EQ(at("0/0/2").data().toString(), "Fab Check");
    // A name that is no user action's stays as it is.
    EXPECT_TRUE(model->setData(at("0/0/0"), QStringLiteral("renamed")));
    EXPECT_EQ(name("0/0/0"), "reg");
}

TEST_F(CatWeightModelTest, ViewChecksFollowTheActiveAttributeWhereThereIsOne) {
    EXPECT_EQ(at("2/0/0").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(at("2/0/1").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(at("2/0").data(Qt::CheckStateRole).isValid());
    EXPECT_TRUE(model->setData(at("2/0/1"), Qt::Checked, Qt::CheckStateRole));
    // The list follows document order: Default, Net, Category. Its elements share their nodes with
    // the model, so attributes read through it are current after each setData.
    const QDomNodeList views = doc.elementsByTagName("View");
    EXPECT_EQ(views.at(1).toElement().attribute("active"), "yes");
    // The locked view is disabled in its flags, but setData on the model still changes it. The
    // lock is applied by callers such as the proxy's bulk check.
    EXPECT_TRUE(model->setData(at("2/0/0"), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(views.at(0).toElement().attribute("active"), "no");
    // For a view without an active attribute the check is accepted and reads back as set, but no
    // attribute is added to the document.
    EXPECT_TRUE(model->setData(at("2/0/2"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(at("2/0/2").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(views.at(2).toElement().hasAttribute("active"));
}

TEST_F(CatWeightModelTest, RowsFollowTheDocumentThroughInsertsAndRemoves) {
    // Rows added under an area whose children were never asked for keep the DOM's order.
    QModelIndex created;
    model->addUserAction(at("0/1"), created);
    ASSERT_TRUE(created.isValid());
    EXPECT_EQ(CatWeightDomModel::rowPath(created), "0/1/2");
    EXPECT_EQ(name("0/1/0"), "reg");
    EXPECT_EQ(name("0/1/1"), "bare");
    EXPECT_EQ(name("0/1/2"), "Type User Action Name");
    EXPECT_TRUE(model->isUserAction(created));
    EXPECT_EQ(doc.elementsByTagName("Solder").at(0).lastChild().toElement().attribute("isUserAction"), "true");

    model->addChecklist(at("1"), created);
    EXPECT_EQ(CatWeightDomModel::rowPath(created), "1/1");
    EXPECT_EQ(name("1/1"), "checklist");
    // created still holds the valid index of the previous insert. The refused call has to clear
    // it, or the caller would take the old row for a new one.
    model->addChecklist(at("0"), created);  // only under the excluded checklists
    EXPECT_FALSE(created.isValid());

    // Called on a row that is no checklist, the removal does nothing; otherwise the group would
    // disappear with its contents.
    model->removeChecklist(at("1"));  // the group itself stays
    EXPECT_EQ(model->rowCount(at("1")), 2);
    model->removeChecklist(at("1/0"));
    EXPECT_EQ(model->rowCount(at("1")), 1);
    EXPECT_EQ(name("1/0"), "checklist");

    model->deleteUserAction(at("0/1/0"));  // no user action: kept
    EXPECT_EQ(model->rowCount(at("0/1")), 3);
    model->deleteUserAction(at("0/1/2"));
    EXPECT_EQ(model->rowCount(at("0/1")), 2);
    EXPECT_EQ(doc.elementsByTagName("Solder").at(0).childNodes().count(), 2);

    // The generic row operations append and remove in step with the DOM.
    EXPECT_TRUE(model->insertRows(0, 2, at("0/1")));
    EXPECT_EQ(model->rowCount(at("0/1")), 4);
    EXPECT_EQ(name("0/1/3"), "TemporaryTagName");
    EXPECT_TRUE(model->removeRows(1, 2, at("0/1")));
    EXPECT_EQ(name("0/1/0"), "reg");
    EXPECT_EQ(name("0/1/1"), "TemporaryTagName");
    // Only two rows are left, so row 5 is out of range and the call reports failure.
    EXPECT_FALSE(model->removeRows(5, 1, at("0/1")));
}

// Three filters sit on one source model, so an edit through one of them sends signals to the
// others as well, and their testers check those too.
TEST_F(CatWeightModelTest, AProxyOfEachTabPassesTheTesterThroughEdits) {
    AaSortFilterProxyModel areas;
    ExChkSortFilterProxyModel excluded;
    ViewsSortFilterProxyModel views;
    // Declared after the proxies so that the testers are destroyed before the models they watch.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    // The element type is spelled out because the three addresses have different pointer types,
    // from which no common type would be deduced.
    for (OptionsFilterProxyModel* proxy : std::initializer_list<OptionsFilterProxyModel*>{&areas, &excluded, &views}) {
        proxy->setCatWeightDomModel(model.get());
        testers.push_back(
            std::make_unique<QAbstractItemModelTester>(proxy, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    ASSERT_EQ(areas.rowCount(), 1);
    EXPECT_EQ(areas.rowCount(areas.index(0, 0)), 2);  // Basic is not shown
    EXPECT_EQ(excluded.rowCount(), 1);
    EXPECT_EQ(excluded.columnCount(), 1);
    EXPECT_EQ(excluded.headerData(0, Qt::Horizontal).toString(), "A list of checklists to be ignored by the JOV");
    EXPECT_EQ(views.rowCount(), 1);
    EXPECT_EQ(views.headerData(0, Qt::Horizontal).toString(), "A list of views to be created, per assessment area");
    EXPECT_FALSE(views.headerData(1, Qt::Horizontal).isValid());

    const QModelIndex solder = areas.index(1, 0, areas.index(0, 0));
    QModelIndex created;
    // The index handed back belongs to the proxy and not to the source model, so it can be passed
    // straight to the proxy's other methods.
    areas.addUserAction(solder, created);
    ASSERT_TRUE(created.isValid());
    EXPECT_TRUE(areas.isUserAction(created));
    EXPECT_EQ(created.data().toString(), "Type User Action Name");
    areas.deleteUserAction(created);
    excluded.addChecklist(excluded.index(0, 0), created);
    ASSERT_TRUE(created.isValid());
    EXPECT_TRUE(excluded.isChecklist(created));
    excluded.removeChecklist(created);
    EXPECT_EQ(excluded.rowCount(excluded.index(0, 0)), 1);

    const QModelIndex etchViews = views.index(0, 0, views.index(0, 0));
    views.setChildViewsChecked(etchViews, true);  // the locked view is skipped
    EXPECT_EQ(doc.elementsByTagName("View").at(1).toElement().attribute("active"), "yes");
    views.setChildViewsChecked(views.index(0, 0), false);
    EXPECT_EQ(doc.elementsByTagName("View").at(0).toElement().attribute("active"), "yes");
    EXPECT_FALSE(views.noViewCheckedAmongSiblings(views.index(0, 0, etchViews)));
    // Addressed directly, the locked view does change, unlike in the bulk calls above. With
    // Default off, the question asked from the second row finds no checked view.
    views.setViewChecked(views.index(0, 0, etchViews), false);
    EXPECT_TRUE(views.noViewCheckedAmongSiblings(views.index(1, 0, etchViews)));
    views.setViewChecked(etchViews, true);  // an area row is no view
    EXPECT_FALSE(etchViews.data(Qt::CheckStateRole).isValid());
}

TEST_F(CatWeightModelTest, AnAbsentModelIsRefusedByEveryProxy) {
    AaSortFilterProxyModel proxy;
    // The exception is caught by hand because its error number is checked as well as its type.
    try {
        proxy.setCatWeightDomModel(nullptr);
        FAIL() << "no exception";
    } catch (InternalException& e) {
        EXPECT_EQ(e.getErrNumber(), 824001);
    }
    ASSERT_FALSE(internalLines().empty());
    // rfind with position 0 tests for a prefix: the logged line has to begin with the condition
    // that failed.
    EXPECT_EQ(internalLines().front().rfind("(L_PTR(model)) at ", 0), 0u) << internalLines().front();
}

// ---- Drag and drop ----

TEST_F(CatWeightModelTest, ACategoryMovesIntoANewPartialActionAndItsEmptiedSourceGoes) {
    // Solder has no partial action "part", so the drop has to create one along with its Categories
    // list. The action "bare" under the pointer only tells which area is meant.
    QModelIndex dropped;
    QObject::connect(model.get(), &CatWeightDomModel::itemDropped, [&](const QModelIndex& i) { dropped = i; });
    auto data = drag({at("0/0/1/0/0")});  // p1 of the partial action "part" in Etch
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList{"CatWeightDomModel.Internal.Move"});
    ASSERT_TRUE(drop(data.get(), at("0/1/1")));  // onto an action of Solder
    const QDomElement solder = doc.elementsByTagName("Solder").at(0).toElement();
    const QDomElement action = solder.lastChildElement("PartialAction");
    EXPECT_EQ(action.attribute("name"), "part");
    // The new action does not take over the source's weight of 60, while the category keeps its
    // own 20.
    EXPECT_FALSE(action.hasAttribute("weight"));
    const QDomElement category = action.firstChildElement("Categories").firstChildElement("Category");
    EXPECT_EQ(category.attribute("name"), "p1");
    EXPECT_EQ(category.attribute("weight"), "20");
    EXPECT_EQ(doc.elementsByTagName("PartialAction").count(), 1);  // Etch's emptied one is gone
    EXPECT_EQ(model->rowCount(at("0/0")), 2);
    EXPECT_EQ(dropped.data().toString(), "p1");
    // The new action is Solder's third row, after reg and bare; its list and the category are each
    // the first child below it.
    EXPECT_EQ(CatWeightDomModel::rowPath(dropped), "0/1/2/0/0");
}

TEST_F(CatWeightModelTest, ACategoryDroppedOnARegularActionIsTakenNeverExcludedOrLost) {
    // Solder's "reg" has no list: the category gets a weight list there, and the source regular
    // action keeps its place although its only list went.
    QDomElement excluded = doc.createElement("ExcludedCategories");
    // The excluded entry "C1" differs from the dragged "c1" only in case, and the drop has to
    // remove it all the same. Names are therefore matched without regard to case.
    excluded.appendChild(doc.createElement("Category")).toElement().setAttribute("name", "C1");
    doc.elementsByTagName("Solder").at(0).firstChild().appendChild(excluded);
    // The document was changed behind the model's back, so a new model is built over it. The
    // tester has to go first because it still points to the old one.
    tester.reset();
    model = std::make_unique<CatWeightDomModel>(doc);
    tester =
        std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto data = drag({at("0/0/0/0/0")});  // c1 of the regular action "reg" in Etch
    ASSERT_TRUE(drop(data.get(), at("0/1")));
    const QDomElement target = doc.elementsByTagName("Solder").at(0).firstChildElement("RegularAction");
    // A null element returns null children, so this holds whether the list was removed or merely
    // emptied.
    EXPECT_TRUE(target.firstChildElement("ExcludedCategories").firstChildElement("Category").isNull());
    const QDomElement moved = target.firstChildElement("WeightOverwrite").firstChildElement("Category");
    EXPECT_EQ(moved.attribute("name"), "c1");
    EXPECT_EQ(moved.attribute("weight"), "5");
    EXPECT_EQ(name("0/0/0"), "reg");
    EXPECT_EQ(model->rowCount(at("0/0/0")), 0);
}

TEST_F(CatWeightModelTest, ACategoryDroppedOnAPartialActionWithoutAListGetsOne) {
    // The target has the same name as the source action, so the drop has to reuse it and add only
    // the Categories list it lacks.
    QDomElement bare = doc.createElement("PartialAction");
    bare.setAttribute("name", "part");
    doc.elementsByTagName("Solder").at(0).appendChild(bare);
    tester.reset();
    model = std::make_unique<CatWeightDomModel>(doc);
    tester =
        std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto data = drag({at("0/0/1/0/0")});
    ASSERT_TRUE(drop(data.get(), at("0/1")));
    // bare is still a handle to the node inside the document, so it shows what the model added
    // there.
    EXPECT_EQ(bare.firstChildElement("Categories").firstChildElement("Category").attribute("name"), "p1");
    EXPECT_EQ(doc.elementsByTagName("PartialAction").count(), 1);
}

TEST_F(CatWeightModelTest, ARegularActionMovesOrMergesIntoTheSameNamedAction) {
    // Onto an area without it: a new regular action with the dragged weight.
    auto bare = drag({at("0/1/1")});
    // The target is a list two levels below the area, so the area has to be found by going up from
    // the row under the pointer.
    ASSERT_TRUE(drop(bare.get(), at("0/0/0/0")));  // any drop-enabled row of Etch
    EXPECT_EQ(name("0/0/3"), "bare");
    EXPECT_EQ(model->rowCount(at("0/1")), 1);
    // Onto an area that has one of that name: only the source goes; a user action marks the target.
    doc.elementsByTagName("Solder").at(0).firstChildElement().setAttribute("isUserAction", "true");
    auto reg = drag({at("0/1/0")});
    ASSERT_TRUE(drop(reg.get(), at("0/0")));
    EXPECT_EQ(model->rowCount(at("0/1")), 0);
    const QDomElement etchReg = doc.elementsByTagName("Etch").at(0).firstChildElement("RegularAction");
    // In a merge the target's 70 wins over the source's 30.
    EXPECT_EQ(etchReg.attribute("weight"), "70");
    EXPECT_EQ(etchReg.attribute("isUserAction"), "true");
    EXPECT_FALSE(etchReg.firstChildElement("WeightOverwrite").isNull());
}

TEST_F(CatWeightModelTest, DropsThatCannotMoveAnythingAreRefusedAndChangeNothing) {
    // The text of the document is taken before the first refusal and compared after the last, so a
    // drop that returns false but has already moved something is caught too.
    const QString before = xml();
    auto category = drag({at("0/0/0/0/0")});
    EXPECT_FALSE(drop(category.get(), at("0/0/1")));  // the same area
    EXPECT_FALSE(drop(category.get(), at("0")));  // a group row
    EXPECT_FALSE(drop(category.get(), at("1/0")));  // a checklist
    EXPECT_FALSE(drop(category.get(), at("2/0/1")));  // a view
    EXPECT_FALSE(drop(category.get(), QModelIndex()));
    EXPECT_FALSE(model->dropMimeData(category.get(), Qt::CopyAction, -1, 1, at("0/1")));
    // An ignored action counts as handled: it returns true and still changes nothing.
    EXPECT_TRUE(model->dropMimeData(category.get(), Qt::IgnoreAction, -1, 0, at("0/1")));
    EXPECT_FALSE(model->mimeData({at("0/0"), at("0/0/1"), at("0/2")}));  // no draggable row

    // A payload of another model, even one over an equal document, names nothing here.
    QDomDocument otherDoc;
    otherDoc.setContent(QString::fromUtf8(kDocument));
    // The same path exists in both models, so the path alone cannot tell them apart. The payload
    // has to identify the model it came from.
    CatWeightDomModel other(otherDoc);
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.indexOfRowPath("0/0/0/0/0")}));
    EXPECT_FALSE(drop(foreign.get(), at("0/1")));

    // Payloads that do not parse.
    QMimeData empty;
    empty.setData(CatWeightDomModel::kMimeType, QByteArray("xy"));
    EXPECT_FALSE(drop(&empty, at("0/1")));
    QMimeData plain;
    plain.setText("0/0/0/0/0");
    EXPECT_FALSE(drop(&plain, at("0/1")));
    EXPECT_EQ(xml(), before);

    // A path that no longer leads to the dragged row.
    auto stale = drag({at("0/0/1/0/0")});
    // Removing "reg" moves "part" up to 0/0/0 and puts "user" at 0/0/1. The dragged path 0/0/1/0/0
    // then leads nowhere, as a user action has no children here.
    model->removeRows(0, 1, at("0/0"));
    EXPECT_FALSE(drop(stale.get(), at("0/1")));
}

TEST_F(CatWeightModelTest, OnlyTheFirstDraggedCategoryOrRegularActionMoves) {
    // The first row is a partial action, which cannot be dragged and is skipped. Then c1 is taken
    // and p1 ignored, so the order of the selection decides what moves.
    auto data = drag({at("0/0/1"), at("0/0/0/0/0"), at("0/0/1/0/0")});
    ASSERT_TRUE(drop(data.get(), at("0/1")));
    EXPECT_EQ(model->rowCount(at("0/0/0")), 0);  // c1 went
    EXPECT_EQ(model->rowCount(at("0/0/1/0")), 1);  // p1 stayed
}

TEST_F(CatWeightModelTest, AfterAResetEditsReachTheNewDocument) {
    QDomDocument fresh;
    ASSERT_TRUE(fresh.setContent(QString::fromUtf8(kDocument)));
    // A reset makes earlier indexes useless, so at() looks the path up again afterwards. The old
    // document has to keep its 10, which shows that the model let go of its nodes.
    model->resetDocument(fresh);
    ASSERT_TRUE(model->setData(at("0/0").siblingAtColumn(1), QStringLiteral("44")));
    EXPECT_EQ(fresh.elementsByTagName("Etch").at(0).toElement().attribute("weight"), "44");
    EXPECT_EQ(doc.elementsByTagName("Etch").at(0).toElement().attribute("weight"), "10");
}

}  // namespace
