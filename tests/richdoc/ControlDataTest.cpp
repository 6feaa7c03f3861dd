// Keyboard focus over a view's embedded controls and links, the focus frame, the painting
// fallback and documents held by items.
#include <gtest/gtest.h>

#include "DocViewFixture.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/format/DVItemFormattedData.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/items/TextItemInfo.h"

using namespace richdoc;
using namespace platform;

namespace {

// A link item that counts the times it lost the focus.
class TCountingLink : public TDVTextItemInfo {
public:
  // The item is built directly rather than through AddTextItem, so it sets its own style; 1 is the
  // style the links of FillWithControl use.
  explicit TCountingLink(int* lost) : FLost(lost) { StyleNo = 1; }
  // The count goes through a pointer to a variable of the test, so it can still be read after the
  // document has dropped the item.
  void LoseFocus(TCustomDVData*) override { ++*FLost; }

private:
  int* FLost;
};

class ControlDataTest : public DocViewTest {
protected:
  // Items: 0 "1. ", 1 link "Title 1", 2 an embedded button, 3 "2. ", 4 link "Title 2".
  void FillWithControl() {
    // Builds the document most tests here walk through. The focusable items are 1, 2 and 4; items
    // 0 and 3 are plain text the walk has to pass over.
    View->ClearDocument();
    View->AddTextParagraph("1. ", 0);
    View->AddTextItem("Title 1", 1);
    auto button = std::make_unique<TButton>(nullptr);
    button->SetBounds(0, 0, 40, 20);
    // The raw pointer is taken before the button moves into the item. It stays usable only while
    // that item is in the document, so a test must not touch Embedded after clearing.
    Embedded = button.get();
    auto item = std::make_unique<TDVControlItemInfo>(std::move(button), 0);
    View->Data()->AddItem("", std::move(item));
    Embedded->Show();
    View->AddTextParagraph("2. ", 0);
    View->AddTextItem("Title 2", 1);
    View->FormatDocument();
    Driver.RunUntilIdle();
  }
  // Buttons stand in a row at top 200 and are 40 wide, so lefts at least 40 apart, such as 220,
  // 260 and 300, keep them from overlapping. The order of the calls matters to the tests that rely
  // on tab order.
  TButton* OutsideButton(int left) {
    auto* b = new TButton(Form);
    b->SetParent(Form);
    b->SetBounds(left, 200, 40, 20);
    return b;
  }
  // Shift is pressed before Tab and released after it, so one backward step does not turn the next
  // plain Tab into another.
  void Tab(bool shift = false) {
    if (shift) Driver.KeyDown(VK_SHIFT);
    Driver.Key(VK_TAB);
    if (shift) Driver.KeyUp(VK_SHIFT);
  }
  TButton* Embedded = nullptr;
};

TEST_F(ControlDataTest, TabWalksLinksAndControlsThenLeavesTheDocument) {
  FillWithControl();
  TButton* after = OutsideButton(250);
  View->SetFocus();
  Driver.RunUntilIdle();
  TDocViewDVData& data = *View->Data();
  // The window having the focus is not the same as an item having it: -1 means that no item is
  // focused yet.
  EXPECT_EQ(data.FocusedItemNo(), -1);
  EXPECT_EQ(data.ControlDataFlags(), 1u);
  Tab();
  EXPECT_EQ(data.FocusedItemNo(), 1);
  EXPECT_EQ(data.FocusedData(), &data);
  // A link has no window of its own. FocusedItemNo moves to it while the window focus stays with
  // the view, unlike the button below, which takes both.
  EXPECT_EQ(GetFocus(), View->Handle());
  Tab();
  EXPECT_EQ(data.FocusedItemNo(), 2);
  EXPECT_EQ(GetFocus(), Embedded->Handle());
  // From the embedded control the walk goes on after its item.
  data.DoTabNavigation(true, Embedded);
  Driver.RunUntilIdle();
  // Item 3 is plain text, so the step from item 2 lands on 4. The window focus returns from the
  // button to the view because item 4 is a link.
  EXPECT_EQ(data.FocusedItemNo(), 4);
  EXPECT_EQ(GetFocus(), View->Handle());
  // Past the last item: the form's next tab stop outside the document.
  Tab();
  EXPECT_EQ(GetFocus(), after->Handle());
  // Leaving the document also resets the focused item, which is why the next entry can start from
  // either end.
  EXPECT_EQ(data.FocusedItemNo(), -1);
  // Shift+Tab from nothing focused starts at the document's end and walks backwards.
  View->SetFocus();
  Driver.RunUntilIdle();
  Tab(true);
  EXPECT_EQ(data.FocusedItemNo(), 4);
  Tab(true);
  EXPECT_EQ(data.FocusedItemNo(), 2);
  // The walk is called directly with the embedded control as its starting point, in the same way
  // as the forward step above.
  data.DoTabNavigation(false, Embedded);
  EXPECT_EQ(data.FocusedItemNo(), 1);
}

TEST_F(ControlDataTest, OutsideTabStopsWrapAndSkipWhatCannotTakeFocus) {
  // Tab order: View (no tab stop here), target, no tab stop, disabled, the second view.
  View->SetTabStop(false);
  TButton* target = OutsideButton(220);
  // These two buttons each fail one condition: the first is no tab stop, the second is disabled.
  // Both lie between the target and the second view, so the backward walk has to pass them.
  OutsideButton(260)->SetTabStop(false);
  OutsideButton(300)->SetEnabled(false);
  auto* second = new TDocView(Form);
  second->SetParent(Form);
  second->SetStyle(Sheet);
  second->SetBounds(0, 120, 200, 60);
  second->AddTextParagraph("1. ", 0);
  second->AddTextItem("Title 1", 1);
  second->FormatDocument();
  Driver.RunUntilIdle();
  // Forward from the second view wraps past the end of the order to the target; backward passes
  // the two unusable buttons and reaches the same one. One expectation therefore serves both
  // directions.
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward);
    second->SetFocus();
    // Item 1 is the only link of the second view, so a step from it finds nothing more inside that
    // document and must go outside.
    second->Data()->SetFocusedItem(second->Data(), 1);
    second->Data()->DoTabNavigation(forward, second);
    Driver.RunUntilIdle();
    EXPECT_EQ(GetFocus(), target->Handle());
  }
}

// No outside button is made here, so the walk has nowhere else to go. From the last link, 4,
// forward gives the first link, 1, and backward from there gives 4 again.
TEST_F(ControlDataTest, WithNoOtherTabStopTheWalkStartsOverInsideTheDocument) {
  FillWithControl();
  View->SetFocus();
  View->Data()->SetFocusedItem(View->Data(), 4);
  Tab();
  EXPECT_EQ(View->Data()->FocusedItemNo(), 1);
  Tab(true);
  EXPECT_EQ(View->Data()->FocusedItemNo(), 4);
}

// Neither direction finds a link, a control or an outside stop. The view must keep the window
// focus and no item may become focused.
TEST_F(ControlDataTest, NothingFocusableLeavesTheFocusAlone) {
  View->ClearDocument();
  View->AddTextParagraph("plain text", 0);
  View->FormatDocument();
  View->SetFocus();
  Driver.RunUntilIdle();
  Tab();
  Tab(true);
  EXPECT_EQ(GetFocus(), View->Handle());
  EXPECT_EQ(View->Data()->FocusedItemNo(), -1);
}

TEST_F(ControlDataTest, CtrlTabNavigationAndNoNavigation) {
  FillWithControl();
  View->SetFocus();
  View->SetTabNavigation(dvtnCtrlTab);
  Tab();
  // With Ctrl+Tab navigation chosen, a plain Tab is no navigation key, so the focused item is
  // still -1.
  EXPECT_EQ(View->Data()->FocusedItemNo(), -1);
  Driver.KeyDown(VK_CONTROL);
  Driver.Key(VK_TAB);
  Driver.KeyUp(VK_CONTROL);
  EXPECT_EQ(View->Data()->FocusedItemNo(), 1);
  View->SetTabNavigation(dvtnNone);
  Tab();
  // Switching navigation off keeps the item that was focused; Tab just no longer moves it on to 2.
  EXPECT_EQ(View->Data()->FocusedItemNo(), 1);
}

TEST_F(ControlDataTest, FocusedLinkHasAFrameAndEnterFollowsIt) {
  FillWithControl();
  View->SetFocus();
  int jumped = -1;
  View->OnJump = [&](TObject*, int id) { jumped = id; };
  Tab();
  const std::vector<TRect> frame = View->Data()->FocusFrameRects();
  ASSERT_EQ(frame.size(), 1u);
  const TRect expected(TitleLeft(1) - 1, LineTop(1) - 1, TitleLeft(1) + 7 * 8 + 1, LineTop(1) + 16 + 1);
  EXPECT_EQ(frame[0], expected);
  auto shot = Shot();
  // Every other pixel of the frame is inverted; the inside is not.
  const TColor inverted = static_cast<TColor>(~ViewBack & 0xFFFFFF);
  // The inverted pixels are those whose x + y is even. If left + top is odd, the first one in the
  // top row is one pixel further right.
  const int x0 = expected.Left + ((expected.Left + expected.Top) & 1);
  EXPECT_EQ(shot->PixelColor(x0, expected.Top), inverted);
  // Counts along a strip one pixel high, the top edge: half of 58 gives 29 inverted pixels.
  EXPECT_EQ(Count(*shot, TRect(expected.Left, expected.Top, expected.Right, expected.Top + 1), inverted),
            expected.Width() / 2);
  Driver.Key(VK_RETURN);
  // The jump id is 0 although the link is item 1, so it is not an item number.
  EXPECT_EQ(jumped, 0);
  // A focused control has no frame of the view's.
  Tab();
  EXPECT_TRUE(View->Data()->FocusFrameRects().empty());
  // Deselecting forgets the focus.
  View->Deselect();
  EXPECT_EQ(View->Data()->FocusedItemNo(), -1);
}

// Checks when LoseFocus is called. Moving from the link to item 0 counts one loss; over the new
// formatting and the clearing together exactly one more is counted.
TEST_F(ControlDataTest, TheItemFocusedBeforeLosesFocusWhileItExists) {
  int lost = 0;
  View->ClearDocument();
  View->AddTextParagraph("1. ", 0);
  View->Data()->AddItem("Link", std::make_unique<TCountingLink>(&lost));
  View->FormatDocument();
  TDocViewDVData& data = *View->Data();
  data.SetFocusedItem(&data, 1);
  data.SetFocusedItem(&data, 0);
  EXPECT_EQ(lost, 1);
  data.SetFocusedItem(&data, 1);
  // Formatting anew forgets the focused item; clearing the document leaves nothing to tell.
  View->FormatDocument();
  EXPECT_EQ(data.FocusedItemNo(), -1);
  data.SetFocusedItem(&data, 1);
  View->ClearDocument();
  // The link no longer exists at this point, so dropping the focus must work without calling it.
  data.SetFocusedItem(nullptr, -1);
  EXPECT_EQ(lost, 1);
}

// Twenty plain paragraphs take numbers 0 to 19, so the link is item 20 and lies below the visible
// part until Tab scrolls to it.
TEST_F(ControlDataTest, ScrollsTheFocusedItemIntoView) {
  View->ClearDocument();
  for (int i = 0; i < 20; ++i) View->AddTextParagraph("plain", 0);
  View->AddTextItem("far link", 1);
  View->FormatDocument();
  View->SetFocus();
  Tab();
  EXPECT_EQ(View->Data()->FocusedItemNo(), 20);
  EXPECT_GT(View->VPos(), 0);
  const TRect frame = View->Data()->FocusFrameRects().at(0);
  // The frame reaches one pixel beyond the item, so that pixel is taken off at both edges: the
  // item itself must be fully visible, not its frame.
  EXPECT_GE(frame.Top + 1, 0);
  EXPECT_LE(frame.Bottom - 1, View->ClientHeight());
}

// --- documents held by items ----------------------------------------------------------------

class TOffsetSubData : public TDVItemFormattedData {
public:
  using TDVItemFormattedData::TDVItemFormattedData;
  TPoint GetOrigin() const override { return {0, 400}; }
};

TEST_F(ControlDataTest, ItemDocumentsAskTheDocumentAbove) {
  Fill(60);
  TDocViewDVData& parent = *View->Data();
  TOffsetSubData sub(parent.GetItem(0), &parent);
  EXPECT_EQ(sub.Owner(), parent.GetItem(0));
  EXPECT_EQ(sub.GetParentData(), &parent);
  EXPECT_EQ(sub.GetRootData(), &parent);
  EXPECT_EQ(sub.GetDVStyle(), Sheet);
  EXPECT_EQ(sub.GetOptions(), parent.GetOptions());
  // The state comes from the document above, less the bit that marks the view's main document,
  // which a document held by an item is not.
  EXPECT_EQ(sub.GetState(), parent.GetState() & ~dvstMainViewData);
  EXPECT_EQ(sub.GetParentControl(), View);
  EXPECT_EQ(sub.GetCanvas(), parent.GetCanvas());
  for (int v : {sub.GetAreaWidth(), sub.GetLeftMargin(), sub.GetRightMargin(), sub.GetTopMargin(),
                sub.GetBottomMargin(), sub.GetMinTextWidth(), sub.GetMaxTextWidth(), sub.GetViewWidth(),
                sub.GetViewHeight(), sub.GetVSmallStep(), sub.GetHScrollPos(), sub.GetVScrollPos()})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(sub.GetBackground(), nullptr);
  try {
    sub.SetState(0);
    // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
    FAIL() << "setting the state must raise";
  } catch (const EDocViewError& e) {
    EXPECT_STREQ(e.what(), "This method is not supported for TDVItemFormattedData");
  }
  // Showing a rectangle scrolls the view to it, moved by the document's origin.
  sub.ShowRect(10, 20, 10, 16);
  // The bottom edge is 400 + 20 + 16 = 436; 436 + 10 - 100 = 346, and integer division by 10 gives
  // position 34.
  EXPECT_EQ(View->VPos(), (400 + 20 + 16 + 10 - 100) / 10);
  sub.AddItem("x", CreateItemByStyleNo(0));
  EXPECT_EQ(sub.GetLastVisibleItem(), 0);
}

// With neither item nor parent, the queries must answer null or 0 and ShowRect must simply return,
// since there is no view to scroll.
TEST(DataListTest, OwnsItsDocumentsAndHasNoParent) {
  TDVDataList list;
  EXPECT_EQ(list.Flags(), 0x0412);
  EXPECT_EQ(list.GetParentDVData(), nullptr);
  auto sub = std::make_unique<TDVItemFormattedData>(nullptr, nullptr);
  TDVItemFormattedData* raw = sub.get();
  list.Add(std::move(sub));
  EXPECT_EQ(list.Items(0), raw);
  EXPECT_EQ(raw->GetParentData(), nullptr);
  EXPECT_EQ(raw->GetState(), 0u);
  EXPECT_EQ(raw->GetCanvas(), nullptr);
  raw->ShowRect(0, 0, 1, 1);
}

}  // namespace
