// The ERF viewer: its three table models, the range filter drop-downs, the parameter editors, and
// the viewer alone (no step) as the export opens it.
#include "setup_fixture.h"

#include "ERFData.h"
#include "entry/jov_exports.h"
#include "setup/jov_erfparam.h"
#include "setup/jov_erfrange.h"
#include "setup/jov_erfview.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

namespace {

// The values are awkward on purpose: p_set is out of item order, p_int exceeds its maximum, and
// p_choice is not among its choices. The range names include a leading blank, a bracket and a star
// to try the filter's matching, and one Area cell is empty while another holds two spaces.
const char kModel[] = R"(erf 1
model m
param p_set|Sides|set|B;A|||A;B;C
param p_int|Results|int|50|1|10
param p_real|Spacing|real|2.5|0|100
param p_text|Comment|text|free
param p_choice|Mode|choice|Odd|||Fast;Full
param p_free|Report|choice_text|x|||x;y
var v1|one
var v2|two
range Cat|1|A|C1||Top|all_red|< 1
range Cat|10|A|C1||Top|all_yellow|1
range Cat|21|a|C1||Top|all_green|2
range Dog| 1||C1||Top|increasing|3
range Dog|a[b|  |||Top|blank|
range Dog|*|B|||Top|decreasing|5
)";

// Writes kModel to the first action's file and offers helpers that work the viewer through its
// filter boxes and cell editors.
class ErfViewerTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        host::Checklist& chk = step().checklists.front();
        chkid = chk.id;
        chk.actions.front().erfFile = mTemp.filePath("model.erf");
        QFile file(chk.actions.front().erfFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kModel);
    }

    // A viewer showing the model; edits are accepted when `accept` says so.
    ERFViewer& showModel(int viewerStep = -1) {
        viewer = std::make_unique<ERFViewer>();
        viewer->setParamCommitHandler([this](const QString& name, const QString& value) {
            commits.append(name + "=" + value);
            return accept;
        });
        viewer->setErfModel(viewerStep, chkid, 0, "m");
        return *viewer;
    }
    // Finds the row in the source model, not in the sorted view. An unknown name gives -1, which
    // leads to an invalid index.
    int paramRow(const QString& name) const {
        for (int r = 0; r < viewer->paramModel()->rowCount(); ++r)
            if (viewer->paramModel()->param(r)->getName() == name) return r;
        return -1;
    }
    // The view index of a parameter's Value cell.
    QModelIndex valueCell(const QString& name) const {
        const auto* proxy = qobject_cast<QSortFilterProxyModel*>(viewer->form().paramsTableView->model());
        // The view shows a proxy, so the source index has to be mapped before the view or its
        // delegate can use it. Column 2 holds the value.
        return proxy->mapFromSource(viewer->paramModel()->index(paramRow(name), 2));
    }
    // Asks the delegate directly for an editor, without opening one in the view. The tests delete
    // what they get before the viewer is destroyed.
    QWidget* editorOf(const QString& name) {
        QTableView* view = viewer->form().paramsTableView;
        return view->itemDelegate()->createEditor(view->viewport(), QStyleOptionViewItem(), valueCell(name));
    }
    // Counts the rows left after filtering; the count of the range model itself does not change
    // with a filter.
    int shownRanges() const { return viewer->rangeProxy()->rowCount(); }
    // Checks the values in a column's drop-down and presses OK.
    void chooseValues(int column, const QStringList& values) {
        CheckBoxList* combo = viewer->rangeHeader()->comboOfColumn(column);
        for (int i = 0; i < combo->count(); ++i)
            if (values.contains(combo->itemText(i)) && combo->itemData(i, jov::kFilterRowRole) == jov::ValueRow)
                combo->setChecked(i, true);
        combo->okClicked();
    }
    void chooseSpecial(int column, int kind) {
        CheckBoxList* combo = viewer->rangeHeader()->comboOfColumn(column);
        // Sends the signal a user's pick would send. Setting the current index in code would not
        // emit activated.
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i, jov::kFilterRowRole).toInt() == kind) emit combo->activated(i);
    }

    int chkid = -1;
    bool accept = true;
    QStringList commits;
    // Declared last, so it is destroyed first, while accept and commits, which its handler refers
    // to, still exist.
    std::unique_ptr<ERFViewer> viewer;
};

TEST_F(ErfViewerTest, ModelsPassTheModelTesterWhileModelsComeAndGo) {
    ERFViewer& v = showModel();
    // In Fatal mode the testers stop the run as soon as a model breaks the rules of Qt's item
    // models. They stay attached through the reload, the edit and the clear, where wrong reset or
    // change signals would show.
    QAbstractItemModelTester params(v.paramModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester vars(v.varModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester ranges(v.rangeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(v.paramModel()->rowCount(), 6);
    EXPECT_EQ(v.varModel()->rowCount(), 2);
    EXPECT_EQ(v.rangeModel()->rowCount(), 6);
    v.setErfModel(-1, chkid, 0, "m");
    EXPECT_TRUE(v.paramModel()->setData(v.paramModel()->index(paramRow("p_text"), 2), "changed", Qt::EditRole));
    v.clear();
    EXPECT_EQ(v.rangeModel()->rowCount(), 0);
    // Clearing resets the checklist to 0 but leaves the window title with the last model's name.
    EXPECT_EQ(v.checklistId(), 0);
    EXPECT_EQ(v.windowTitle(), "ERF Viewer - m");
}

TEST_F(ErfViewerTest, RangeFilterCombosListDistinctValuesAndMatchWholeCells) {
    ERFViewer& v = showModel();
    CheckBoxList* names = v.rangeHeader()->comboOfColumn(ErfRangeTableModel::Name);
    QStringList texts;
    for (int i = 0; i < names->count(); ++i) texts << names->itemText(i);
    // The special rows, the values sorted by character code (the blank-led " 1" first), the OK row.
    EXPECT_EQ(texts, QStringList({"(All)", "(Blanks)", "(Non Blanks)", " 1", "*", "1", "10", "21", "a[b", ""}));
    EXPECT_EQ(names->itemData(names->count() - 1, jov::kFilterRowRole).toInt(), jov::OkCancelRow);

    // Matching ignores blanks around a cell but otherwise needs the whole text. The empty choice
    // comes last, so it also shows that OK without ticks lifts the filter left by "*".
    const struct {
        QStringList values;
        int shown;
    } cases[] = {
        {{"1"}, 2},  // "1" and " 1", not "10" or "21"
        {{"10", "21"}, 2}, {{"a[b"}, 1},  // a bracket is a character, not a pattern
        {{"*"}, 1},        {{}, 6},  // OK with nothing checked shows everything
    };
    for (const auto& c : cases) {
        chooseValues(ErfRangeTableModel::Name, c.values);
        EXPECT_EQ(shownRanges(), c.shown) << c.values.join(',').toStdString();
        EXPECT_TRUE(names->checkedValues().isEmpty());  // the marks are gone after OK
    }
    chooseSpecial(ErfRangeTableModel::Area, jov::BlanksRow);
    // Two rows count as blank: the one with an empty Area and the one with two spaces. The other
    // four, "A", "A", "a" and "B", are the non-blanks.
    EXPECT_EQ(shownRanges(), 2);
    chooseSpecial(ErfRangeTableModel::Area, jov::NonBlanksRow);
    EXPECT_EQ(shownRanges(), 4);
    // A choice in another column replaces the filter of the previous one.
    chooseValues(ErfRangeTableModel::Category, {"Dog"});
    // If the filters were combined, only the "Dog" row with Area "B" would remain. Three rows show
    // that the Area filter is gone.
    EXPECT_EQ(shownRanges(), 3);
    chooseSpecial(ErfRangeTableModel::Category, jov::AllRow);
    EXPECT_EQ(shownRanges(), 6);
    // A column of blanks only offers the special rows and OK.
    EXPECT_EQ(v.rangeHeader()->comboOfColumn(ErfRangeTableModel::Class2)->count(), 4);
}

TEST_F(ErfViewerTest, AClickInTheOpenListTogglesABoxAndOkFilters) {
    ERFViewer& v = showModel();
    // The list needs a real layout before visualRect can give a usable click position, so the
    // viewer is shown and the popup opened first.
    v.show();
    CheckBoxList* names = v.rangeHeader()->comboOfColumn(ErfRangeTableModel::Name);
    names->showPopup();
    QAbstractItemView* list = names->view();
    const int row = names->findText("10");
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    // The click goes to the viewport, because that is the widget of an item view that receives the
    // mouse, and visualRect uses its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(names->checkedValues(), QStringList({"10"}));
    EXPECT_TRUE(list->isVisible());  // the list stays open for more boxes
    // The last row carries a panel with buttons in place of a text, so it is fetched as the index
    // widget of that row.
    auto* panel = qobject_cast<OKCancelPanel*>(list->indexWidget(list->model()->index(names->count() - 1, 0)));
    ASSERT_TRUE(panel);
    panel->okButton()->click();
    EXPECT_EQ(shownRanges(), 1);
    EXPECT_TRUE(names->checkedValues().isEmpty());
}

TEST_F(ErfViewerTest, RefillingTheCombosListsNothingTwice) {
    ERFViewer& v = showModel();
    const int before = v.rangeHeader()->comboOfColumn(ErfRangeTableModel::Name)->count();
    v.setErfModel(-1, chkid, 0, "m");
    EXPECT_EQ(v.rangeHeader()->comboOfColumn(ErfRangeTableModel::Name)->count(), before);
    v.clear();
    // With no ranges left, the three special rows and the OK row remain.
    EXPECT_EQ(v.rangeHeader()->comboOfColumn(ErfRangeTableModel::Name)->count(), 4);
}

TEST_F(ErfViewerTest, EachDataTypeGetsItsEditor) {
    showModel();
    auto* set = qobject_cast<SetList*>(editorOf("p_set"));
    ASSERT_TRUE(set);
    // Item 0 is not a value; A, B and C are items 1 to 3. The stored "B;A" ticks A and B whatever
    // its order.
    EXPECT_TRUE(set->isChecked(1) && set->isChecked(2) && !set->isChecked(3));
    auto* choice = qobject_cast<QComboBox*>(editorOf("p_choice"));
    // SetList is itself a kind of combo box, so the second cast is needed to prove that a plain
    // choice does not get the tick-box editor.
    ASSERT_TRUE(choice && !qobject_cast<SetList*>(choice));
    EXPECT_FALSE(choice->isEditable());
    EXPECT_EQ(choice->currentIndex(), -1);  // "Odd" is none of the choices
    auto* free = qobject_cast<QComboBox*>(editorOf("p_free"));
    ASSERT_TRUE(free);
    EXPECT_TRUE(free->isEditable());
    auto* integer = qobject_cast<QLineEdit*>(editorOf("p_int"));
    ASSERT_TRUE(integer);
    EXPECT_EQ(integer->text(), "50");  // held even outside the validator's range
    auto* intValidator = qobject_cast<const QIntValidator*>(integer->validator());
    ASSERT_TRUE(intValidator);
    EXPECT_EQ(intValidator->top(), 10);
    auto* real = qobject_cast<QLineEdit*>(editorOf("p_real"));
    ASSERT_TRUE(real && qobject_cast<const QDoubleValidator*>(real->validator()));
    EXPECT_EQ(qobject_cast<const QDoubleValidator*>(real->validator())->decimals(), 3);
    auto* text = qobject_cast<QLineEdit*>(editorOf("p_text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->validator(), nullptr);
    QTableView* view = viewer->form().paramsTableView;
    // Column 0 of the same row offers no editor: the delegate serves the Value column.
    EXPECT_EQ(view->itemDelegate()->createEditor(view->viewport(), QStyleOptionViewItem(),
                                                 valueCell("p_text").sibling(valueCell("p_text").row(), 0)),
              nullptr);
    // The delegate was called by hand, so the view does not close these editors; the test deletes
    // them itself.
    for (QWidget* w : {static_cast<QWidget*>(set), static_cast<QWidget*>(choice), static_cast<QWidget*>(free),
                       static_cast<QWidget*>(integer), static_cast<QWidget*>(real), static_cast<QWidget*>(text)})
        delete w;
}

TEST_F(ErfViewerTest, EditorsCommitWhatTheUserChose) {
    showModel();
    QTableView* view = viewer->form().paramsTableView;
    QAbstractItemDelegate* delegate = view->itemDelegate();
    // A choice whose value is none of the choices keeps it when the editor closes untouched.
    std::unique_ptr<QWidget> choice(editorOf("p_choice"));
    // The editor has no current item here. Writing its empty text back would wipe "Odd" just by
    // opening and closing the cell.
    delegate->setModelData(choice.get(), view->model(), valueCell("p_choice"));
    EXPECT_EQ(viewer->paramModel()->param(paramRow("p_choice"))->getCurrentValue(), "Odd");
    EXPECT_TRUE(commits.isEmpty());
    // The set list commits its boxes in item order, the last one toggled included.
    std::unique_ptr<QWidget> set(editorOf("p_set"));
    // Item 3 is C. The result is "A;B;C" although the stored text began with B, because the value
    // is rebuilt from the ticked items.
    static_cast<SetList*>(set.get())->setChecked(3, true);
    delegate->setModelData(set.get(), view->model(), valueCell("p_set"));
    EXPECT_EQ(viewer->paramModel()->param(paramRow("p_set"))->getCurrentValue(), "A;B;C");
    // A free-text choice takes a typed text.
    std::unique_ptr<QWidget> free(editorOf("p_free"));
    static_cast<QComboBox*>(free.get())->setEditText("typed");
    delegate->setModelData(free.get(), view->model(), valueCell("p_free"));
    EXPECT_EQ(commits, QStringList({"p_set=A;B;C", "p_free=typed"}));
    // An equal value reports nothing; a refused one is put back.
    EXPECT_TRUE(view->model()->setData(valueCell("p_free"), "typed", Qt::EditRole));
    accept = false;
    EXPECT_FALSE(view->model()->setData(valueCell("p_free"), "refused", Qt::EditRole));
    EXPECT_EQ(viewer->paramModel()->param(paramRow("p_free"))->getCurrentValue(), "typed");
    // The third entry is the refused edit, recorded before the handler said no; the equal value
    // added none.
    EXPECT_EQ(commits.size(), 3);
}

TEST_F(ErfViewerTest, ValueColumnIsReadOnlyWithoutAReceiver) {
    ERFViewer& v = showModel();
    EXPECT_TRUE(v.paramModel()->flags(v.paramModel()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(v.paramModel()->flags(v.paramModel()->index(0, 0)) & Qt::ItemIsEditable);
    // Without a handler no one would store an edit, so the cell loses its editable flag. A direct
    // setData call is refused as well and leaves the value as it was.
    v.setParamCommitHandler(nullptr);
    EXPECT_FALSE(v.paramModel()->flags(v.paramModel()->index(0, 2)) & Qt::ItemIsEditable);
    const QString before = v.paramModel()->param(0)->getCurrentValue();
    EXPECT_FALSE(v.paramModel()->setData(v.paramModel()->index(0, 2), "lost", Qt::EditRole));
    EXPECT_EQ(v.paramModel()->param(0)->getCurrentValue(), before);
}

TEST_F(ErfViewerTest, AViewerOfNoStepUsesTheDefaultUnits) {
    // Emptied first, so that the counts below cover just this viewer and not the fixture's setup.
    host::testing::clearJournal();
    showModel(-1);
    EXPECT_EQ(host::testing::callCount("kos__data_get_units"), 0);
    // The last 0 is the units argument. With no step to ask, kos__data_get_units is not called and
    // this default is passed on.
    EXPECT_EQ(host::testing::lastArgs("readErfData"), std::to_string(chkid) + ", 0, \"m\", 0");
    EXPECT_EQ(viewer->paramModel()->rowCount(), 6);
    EXPECT_TRUE(internalLines().empty());
}

TEST_F(ErfViewerTest, AModelThatCannotBeReadLeavesTheTablesEmpty) {
    // A good model is shown first, so the empty tables prove that the failed read removes the old
    // rows and does not merely start with none.
    showModel();
    viewer->setErfModel(-1, chkid, 0, "missing");
    EXPECT_FALSE(viewer->hasModel());
    EXPECT_EQ(viewer->paramModel()->rowCount(), 0);
    EXPECT_EQ(viewer->rangeModel()->rowCount(), 0);
    EXPECT_EQ(viewer->windowTitle(), "ERF Viewer - missing");
    // The failed read has said what is missing: no failed check follows it.
    EXPECT_TRUE(internalLines().empty());
}

TEST_F(ErfViewerTest, TheExportOpensADialogThatGoesWhenClosed) {
    const auto cb = host::testing::hostCallbacks();
    const Dfm2Proxy table = host::testing::supplierTable();
    // The export is used through the proxy, which is given its callbacks and function table before
    // the viewer is opened.
    ASSERT_EQ(jov__proxy_init(cb.saveJob, cb.viewLog, cb.isRxlConnected, cb.openMatrix, &table), 0);
    ASSERT_EQ(jov__proxy_open_erf_viewer(chkid, 0, "m"), 0);
    QDialog* dialog = nullptr;
    // The export returns a status and no pointer, so the dialog has to be found by its object name
    // among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ERFViewerDialog") dialog = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->size(), QSize(1200, 600));
    EXPECT_EQ(dialog->windowTitle(), "ERF Viewer - m");
    auto* shown = dialog->findChild<ERFViewer*>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->paramModel()->rowCount(), 6);
    EXPECT_FALSE(shown->paramModel()->isEditable());  // nobody receives its edits
    // QPointer turns null when the dialog is destroyed, so it can be tested afterwards, unlike the
    // raw dialog and shown pointers.
    QPointer<QDialog> guard(dialog);
    dialog->close();
    // Closing only schedules the deletion. No event loop runs in the test, so the deferred delete
    // has to be delivered by hand before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

}  // namespace
