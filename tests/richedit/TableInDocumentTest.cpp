// The table in its document: an open cell editor and the controls in cells follow the table
// wherever it is laid out; property changes leave the editor at work, its undo flushed into the
// document first; recording of the table's changes suspended and resumed.
#include <gtest/gtest.h>

#include "TableCellEditorFixture.h"
#include "platform/ui/controls/Button.h"
#include "richdoc/items/ControlItemInfo.h"

namespace richedit {
namespace {

// The cell's box in the view's client pixels.
platform::TRect CellOnScreen(richdoc::TCustomDVFormattedData& data, TDVTableItemInfo& table, int row, int col) {
  int left = 0, top = 0;
  // A cell's Left and Top count from the table's corner, so the table's own position in the client
  // area has to be added to both.
  data.GetItemClientPos(data.GetItemNo(&table), left, top);
  const TDVTableCellData& cell = *table.GetCell(row, col);
  return platform::TRect(left + cell.Left, top + cell.Top, left + cell.Left + cell.Width, top + cell.Top + cell.Height);
}

// The table's line laid out again, as the editor does after a change of the table.
void ReformatTable(richdoc::TCustomDVFormattedData& data, TDVTableItemInfo& table) {
  int line = -1, offs = 0;
  // A failed assertion leaves just this helper and not the test that called it; it keeps
  // ReformatLines from being given line -1.
  ASSERT_TRUE(data.ItemPosToDrawLinePos(data.GetItemNo(&table), 0, line, offs));
  data.ReformatLines(line, line, 0);
}

// Cell 1,1 has other cells to its left and above it, so the horizontal and the vertical spacing
// both push it away from its old place.
TEST_F(TableCellEditorTest, AnOpenEditorStaysOverItsCellWhenTheTableIsLaidOutAnew) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  table.EditCell(1, 1);
  Pump();
  ASSERT_NE(Editor(), nullptr);
  const platform::TRect before = Editor()->BoundsRect();
  table.SetTableProperty("CellHSpacing", 20);
  table.SetTableProperty("CellVSpacing", 12);
  ReformatTable(Ed(), table);
  Pump();
  ASSERT_EQ(EditedCell(table), "1,1") << "a change of the table's properties leaves the editor at work";
  // Without this check the next one could pass with neither the cell nor the editor having moved.
  EXPECT_NE(Editor()->BoundsRect(), before);
  EXPECT_EQ(Editor()->BoundsRect(), CellOnScreen(Ed(), table, 1, 1));
}

TEST_F(TableCellEditorTest, AnOpenEditorTakesANewPaddingAtOnceAndTheOldOneBackOnUndo) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  table.EditCell(1, 1);
  Pump();
  ASSERT_NE(Editor(), nullptr);
  const int padding = table.CellPadding;
  // The assertion at the top ends the lambda alone, before the editor is dereferenced. The editor
  // is fetched anew in each call because the undo closes the first one and the second check sees
  // another.
  auto expectPadding = [&](int expected) {
    ASSERT_EQ(EditedCell(table), "1,1");
    TDVTableInplaceEdit& editor = *Editor();
    EXPECT_EQ(std::vector<int>({editor.LeftMargin(), editor.TopMargin(), editor.RightMargin(), editor.BottomMargin()}),
              std::vector<int>(4, expected));
    EXPECT_EQ(editor.BoundsRect(), CellOnScreen(Ed(), table, 1, 1));
    const richdoc::TDVDrawLineInfo& line = *editor.EditData().DrawLines().GetItem(0);
    EXPECT_EQ(std::make_pair(line.Left, line.Top), std::make_pair(expected, expected)) << "the text inside the padding";
    EXPECT_EQ(editor.EditData().DocumentHeight(), table.GetCell(1, 1)->Height) << "the cell fits the editor's text";
  };
  table.SetTableProperty("CellPadding", padding + 6);
  ReformatTable(Ed(), table);
  // The check comes without pumping first: the new padding must be in force as soon as the table
  // is laid out again.
  expectPadding(padding + 6);
  // The undo ends the editing; the cell opened again has the old padding.
  Edit->Undo();
  Pump();
  EXPECT_EQ(table.CellPadding, padding);
  table.EditCell(1, 1);
  expectPadding(padding);
}

TEST_F(TableCellEditorTest, ControlsInCellsMoveWithTheirCells) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  auto button = std::make_unique<platform::TButton>(nullptr);
  button->SetBounds(0, 0, 20, 10);
  button->SetParent(Edit);
  // The button is about to be moved into the item, which leaves the unique_ptr empty, so a
  // reference is kept for reading its position later.
  platform::TButton& shown = *button;
  TDVTableCellData& cell = *table.GetCell(0, 1);
  // The cell is emptied so that the control is its first item and sits in the corner, where its
  // offset is just the padding plus the item's spacing.
  cell.Clear();
  auto item = std::make_unique<richdoc::TDVControlItemInfo>(std::move(button), 0);
  const int spacing = item->Spacing();
  cell.AddItem("", std::move(item));
  table.Changed();
  Edit->FormatDocument();
  Pump();
  // Two spacings are tried so that the button has to move from a place it already held; a position
  // set once at the first layout would fail at 40.
  for (const int cellSpacing : {2, 40}) {
    table.SetTableProperty("CellHSpacing", cellSpacing);
    Edit->FormatDocument();
    Pump();
    const platform::TRect box = CellOnScreen(Ed(), table, 0, 1);
    EXPECT_EQ(shown.Left(), box.Left + table.CellPadding + spacing) << cellSpacing;
    EXPECT_EQ(shown.Top(), box.Top + table.CellPadding + spacing) << cellSpacing;
  }
}

// The typed letter must reach the document's undo before the colour change does. In the other
// order the first undo would take back the letter and leave the table red.
TEST_F(TableCellEditorTest, APropertyChangeWhileEditingIsUndoneBeforeTheTyping) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  table.EditCell(0, 0);
  Pump();
  Driver.TypeText("a");
  table.SetTableProperty("Color", platform::clRed);
  ASSERT_EQ(EditedCell(table), "0,0");
  EXPECT_EQ(UndoGroups(), 2) << "the typing, then the change of colour";
  Edit->Undo();
  Pump();
  EXPECT_EQ(table.Color, platform::clWhite);
  // After one undo the letter is still there, which shows that the colour was a step of its own.
  EXPECT_EQ(CellsDump(table), "ar0c0|r0c1");
  Edit->Undo();
  Pump();
  EXPECT_EQ(CellsDump(table), "r0c0|r0c1");
}

TEST_F(TableCellEditorTest, ChangesWhileRecordingIsSuspendedAreMadeWithoutUndo) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  table.SuspendUndoRecording();
  table.SetTableProperty("BorderWidth", 2);
  // Row 1 is just past the only row, so the new row is added at the end, and -1 means that it
  // copies no template.
  table.InsertRows(1, 1, -1);
  EXPECT_EQ(table.BorderWidth, 2);
  EXPECT_EQ(table.Rows().RowCount(), 2);
  EXPECT_EQ(UndoGroups(), 0);
  table.ResumeUndoRecording();
  table.SetTableProperty("BorderWidth", 3);
  // The count is 1 and not 3: the changes made during the suspension are not recorded afterwards.
  EXPECT_EQ(UndoGroups(), 1);
}

TEST_F(TableCellEditorTest, TheTableOwnsItsOpenEditorOnly) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  // No editor is open yet, so a plain comparison with the current editor would match null with
  // null and wrongly answer yes.
  EXPECT_FALSE(table.OwnsInplaceEditor(nullptr));
  table.EditCell(0, 1);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(table.OwnsInplaceEditor(Editor()));
  EXPECT_FALSE(table.OwnsInplaceEditor(Edit));
}

}  // namespace
}  // namespace richedit
