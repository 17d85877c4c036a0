/*
 * Drives a checkable combo box through its own API and through simulated mouse clicks, checking
 * the summary text, per-item data and signals. The lists are built with an All row at index 0, so
 * added items start at 1 and separators take up an index too. State changes are followed by
 * updateDisplayText() before the text is read.
 */
#include "host_fixture.h"

#include "VCheckBoxList.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using CheckBoxListTest = HostTest;

namespace {

void clickItem(VCheckBoxList& list, int index) {
    list.showPopup();
    QAbstractItemView* view = list.view();
    // visualRect() gives viewport coordinates, so the click must go to the viewport, not the view.
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

TEST_F(CheckBoxListTest, ItemsKeepTheirStateAndInfo) {
    VCheckBoxList list(nullptr, true);
    const int a = list.addCheckItem("signal_checks", true, 11);
    list.addSeparatorItem();
    const int b = list.addCheckItem("mask_checks", false, 12);
    list.updateDisplayText();
    EXPECT_EQ(list.displayText(), "signal_checks");

    bool checked = false;
    QVariant info;
    ASSERT_TRUE(list.itemInfo(b, checked, info));
    EXPECT_FALSE(checked);
    EXPECT_EQ(info.toInt(), 12);
    EXPECT_FALSE(list.itemInfo(0, checked, info)) << "the All item carries no info";
    EXPECT_FALSE(list.itemInfo(a + 1, checked, info)) << "separators carry no info";
    EXPECT_FALSE(list.itemInfo(99, checked, info));

    list.setItemChecked(b, true);
    list.updateDisplayText();
    EXPECT_EQ(list.displayText(), "All");
    // Passes a state along with the info: a must end up unchecked here for the text to reach
    // "None".
    list.setItemInfo(a, false, 21);
    list.setItemChecked(b, false);
    list.updateDisplayText();
    EXPECT_EQ(list.displayText(), "None");
}

TEST_F(CheckBoxListTest, ClicksToggleItemsAndTheAllItemSetsEveryItem) {
    VCheckBoxList list(nullptr, true);
    list.addCheckItem("signal_checks", true, 11);
    list.addCheckItem("mask_checks", true, 12);
    // Starts unchecked, so an All click that wrongly reached it would show.
    const int disabled = list.addCheckItem("drill_checks", false, 13);
    list.setItemEnabled(disabled, false);
    list.show();
    QSignalSpy changed(&list, &VCheckBoxList::itemStateChanged);
    QSignalSpy all(&list, &VCheckBoxList::allItemsSet);
    QSignalSpy hidden(&list, &VCheckBoxList::popupHidden);

    // Row 2 is mask_checks, going from checked to unchecked; the signal carries the index, then
    // the new state.
    clickItem(list, 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(changed.at(0).at(1).toBool());
    EXPECT_FALSE(list.itemChecked(2));
    EXPECT_TRUE(list.view()->isVisible()) << "the popup stays open";

    // With row 1 on and row 2 off, All turns both on.
    clickItem(list, 0);
    EXPECT_EQ(all.count(), 1);
    EXPECT_TRUE(list.itemChecked(1));
    EXPECT_TRUE(list.itemChecked(2));
    EXPECT_FALSE(list.itemChecked(disabled)) << "disabled items keep their state";

    list.hidePopup();
    EXPECT_EQ(hidden.count(), 1);
}
