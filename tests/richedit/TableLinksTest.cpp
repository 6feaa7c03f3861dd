// Links and controls in the cells of a table shown by a view that is not an editor: links take
// jump numbers after those before the table, light and show the link cursor under the mouse and
// jump when clicked; the keyboard focus walks them and follows a click on a control.
#include <gtest/gtest.h>

#include "richdoc/DocViewFixture.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/styles/FontInfo.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/windows/WinApi.h"
#include "richedit/table/DVTableCellData.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {
namespace {

// The tests load one document, find the cell's link from the table's own layout, and then drive
// the view with mouse and keys. Items are numbered in the document (Home 0, the table 1, "end" 2)
// and jumps by link (Home 0, Cell 1), so a 1 can mean either the table or the link inside it.
class TableLinksTest : public richdoc::DocViewTest {
protected:
  // "Home" (a link, number 0), then a table whose second cell holds the link "Cell".
  TDVTableItemInfo& Load() {
    TDVTableItemInfo::Register();
    View->ClearDocument();
    View->AddTextItem("Home", 1);
    auto table = std::make_unique<TDVTableItemInfo>(1, 2);
    // Taken before the pointer is moved into the document: the table keeps its address, so the
    // reference stays usable for NotifyInserted and for the caller.
    TDVTableItemInfo& added = *table;
    table->GetCell(0, 0)->Clear();
    table->GetCell(0, 0)->AddText("text", 0, 0);
    table->GetCell(0, 1)->Clear();
    table->GetCell(0, 1)->AddText("Cell", 1, 0);
    platform::AnsiString text;
    // The text passed here goes on to AddItem, and NotifyInserted follows once the table has an
    // item number, the last one at that moment. This is why "end" is added only afterwards.
    table->NotifyInserting(View->Data(), text);
    View->Data()->AddItem(text, std::move(table));
    added.NotifyInserted(View->Data(), View->Data()->GetItemCount() - 1);
    View->AddTextParagraph("end", 0);
    View->FormatDocument();
    Driver.RunUntilIdle();
    return added;
  }
  // A point on the link of cell (0, 1), in client pixels.
  platform::TPoint OnCellLink(TDVTableItemInfo& table) {
    int left = 0, top = 0;
    View->Data()->GetItemClientPos(1, left, top);
    const TDVTableCellData& cell = *table.GetCell(0, 1);
    return {left + cell.Left + table.CellPadding + 12, top + cell.Top + table.CellPadding + 8};
  }
};

TEST_F(TableLinksTest, ALinkInACellJumpsWithTheNumberAfterThoseBeforeIt) {
  TDVTableItemInfo& table = Load();
  std::vector<int> jumps;
  View->OnJump = [&](platform::TObject*, int id) { jumps.push_back(id); };
  // Numbering starts at 10, so Home is 10 and the link in the cell 11.
  View->SetFirstJumpNo(10);
  Driver.Click(At(OnCellLink(table).X, OnCellLink(table).Y));
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{11}));
  Driver.Click(At(5 + 12, 5 + 8));
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{11, 10}));
}

TEST_F(TableLinksTest, ALinkInACellShowsTheLinkCursorAndIsReported) {
  TDVTableItemInfo& table = Load();
  std::vector<int> moves;
  View->OnDVMouseMove = [&](platform::TObject*, int id) { moves.push_back(id); };
  const platform::TPoint p = OnCellLink(table);
  Driver.MoveTo(At(p.X, p.Y));
  Driver.RunUntilIdle();
  EXPECT_EQ(View->Cursor(), richdoc::crJump);
  // Exactly one report is expected for the one move, with number 1 because Home before the table
  // has taken 0.
  EXPECT_EQ(moves, (std::vector<int>{1}));
}

TEST_F(TableLinksTest, ALinkInACellLightsUnderTheMouseAndGoesOutWhenLeft) {
  TDVTableItemInfo& table = Load();
  const platform::TPoint p = OnCellLink(table);
  // The link's piece on the screen: "Cell", four characters on one line.
  const platform::TRect link(p.X - 12, p.Y - 8, p.X - 12 + 4 * 8, p.Y - 8 + 16);
  // The hover colour must be absent beforehand, or the counts below would prove nothing.
  EXPECT_EQ(Count(*Shot(), link, richdoc::LinkHover), 0);
  Driver.MoveTo(At(p.X, p.Y));
  EXPECT_GT(Count(*Shot(), link, richdoc::LinkHover), 0) << "lit where it stands";
  // Off the link in its cell, over the other cell, off the table.
  const int cellShift = table.GetCell(0, 1)->Left - table.GetCell(0, 0)->Left;
  // The first point is 12 + 32 = 44 pixels from the link's start, so 12 past its end.
  for (const platform::TPoint off :
       {platform::TPoint{p.X + 4 * 8, p.Y}, platform::TPoint{p.X - cellShift, p.Y}, platform::TPoint{p.X, p.Y + 40}}) {
    // Each round lights the link again first, so that every way of leaving it starts from the lit
    // state.
    Driver.MoveTo(At(p.X, p.Y));
    ASSERT_GT(Count(*Shot(), link, richdoc::LinkHover), 0);
    Driver.MoveTo(At(off.X, off.Y));
    EXPECT_EQ(Count(*Shot(), link, richdoc::LinkHover), 0) << "put out again at " << off.X;
  }
}

TEST_F(TableLinksTest, TabWalksIntoTheCellsLinksAndEnterFollowsOne) {
  Load();
  View->SetFocus();
  std::vector<int> jumps;
  View->OnJump = [&](platform::TObject*, int id) { jumps.push_back(id); };
  Driver.Key(platform::VK_TAB);
  EXPECT_EQ(View->Data()->FocusedItemNo(), 0);
  Driver.Key(platform::VK_TAB);
  // The focused item is counted in the outer document, so a link in a cell shows as its table; the
  // jump number after Enter tells which link it was.
  EXPECT_EQ(View->Data()->FocusedItemNo(), 1) << "the table, for the link in its cell";
  Driver.Key(platform::VK_RETURN);
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{1}));
  Driver.KeyDown(platform::VK_SHIFT);
  Driver.Key(platform::VK_TAB);
  Driver.KeyUp(platform::VK_SHIFT);
  EXPECT_EQ(View->Data()->FocusedItemNo(), 0) << "back out of the table";
}

TEST_F(TableLinksTest, AClickOnAControlInACellFocusesItAndTabGoesOnFromThere) {
  TDVTableItemInfo& table = Load();
  auto button = std::make_unique<platform::TButton>(nullptr);
  button->SetBounds(0, 0, 30, 12);
  // The button becomes a child window of the view, while the item made below takes ownership of
  // it; the reference is kept for clicking.
  button->SetParent(View);
  platform::TButton& shown = *button;
  TDVTableCellData& cell = *table.GetCell(0, 0);
  cell.Clear();
  cell.AddItem("", std::make_unique<richdoc::TDVControlItemInfo>(std::move(button), 0));
  // The table was already laid out by Load, so it has to be told of the new content before the
  // document is formatted again.
  table.Changed();
  View->FormatDocument();
  std::vector<int> jumps;
  View->OnJump = [&](platform::TObject*, int id) { jumps.push_back(id); };
  richdoc::TDocViewDVData& data = *View->Data();
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward);
    View->SetFocus();
    // The forward round ends with item 1 focused. Clearing it makes the 1 expected below the work
    // of this round's click.
    data.SetFocusedItem(nullptr, -1);
    Driver.Click(shown.ClientToScreen({4, 4}));
    Driver.RunUntilIdle();
    EXPECT_EQ(platform::GetFocus(), shown.Handle());
    EXPECT_EQ(data.FocusedItemNo(), 1) << "the table, for the control in its cell";
    // Called directly with the control as the starting point, since the button holds the keyboard
    // focus at this moment.
    data.DoTabNavigation(forward, &shown);
    Driver.RunUntilIdle();
    EXPECT_EQ(platform::GetFocus(), View->Handle());
    // Forward: on to the link in the next cell; back: out of the table to the link before it.
    EXPECT_EQ(data.FocusedItemNo(), forward ? 1 : 0);
  }
  // The last round went backward and left the focus on Home, so Enter gives jump 0; the order of
  // the loop matters here.
  Driver.Key(platform::VK_RETURN);
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{0}));
  Driver.Click(shown.ClientToScreen({4, 4}));
  // Focus returns to the view without naming an item. A walk starting afresh would reach Home and
  // add a second 0 instead of 1.
  View->SetFocus();
  Driver.Key(platform::VK_TAB);
  Driver.Key(platform::VK_RETURN);
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{0, 1})) << "Tab from the view goes on from the control too";
}

TEST_F(TableLinksTest, AClickOnAControlInANestedTableFocusesTheOuterTableAtIt) {
  TDVTableItemInfo& table = Load();
  auto inner = std::make_unique<TDVTableItemInfo>(1, 1);
  TDVTableItemInfo& nested = *inner;
  auto button = std::make_unique<platform::TButton>(nullptr);
  button->SetBounds(0, 0, 30, 12);
  button->SetParent(View);
  platform::TButton& shown = *button;
  nested.GetCell(0, 0)->Clear();
  nested.GetCell(0, 0)->AddItem("", std::make_unique<richdoc::TDVControlItemInfo>(std::move(button), 0));
  TDVTableCellData& cell = *table.GetCell(0, 0);
  cell.Clear();
  platform::AnsiString text;
  // The inner table is inserted into the cell, not the document, so the cell is passed as its data
  // and its item number is 0 in the cleared cell.
  inner->NotifyInserting(&cell, text);
  cell.AddItem(text, std::move(inner));
  nested.NotifyInserted(&cell, 0);
  table.Changed();
  View->FormatDocument();
  Driver.RunUntilIdle();
  Driver.Click(shown.ClientToScreen({4, 4}));
  Driver.RunUntilIdle();
  ASSERT_EQ(platform::GetFocus(), shown.Handle());
  EXPECT_EQ(View->Data()->FocusedItemNo(), 1);
  std::vector<int> jumps;
  View->OnJump = [&](platform::TObject*, int id) { jumps.push_back(id); };
  // The walk has to leave the inner table and go on in the outer one, where cell (0, 1) holds the
  // next link.
  View->Data()->DoTabNavigation(true, &shown);
  Driver.Key(platform::VK_RETURN);
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{1})) << "on from the nested table to the link in the next cell";
}

}  // namespace
}  // namespace richedit
