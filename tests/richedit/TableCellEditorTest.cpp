// The cell editor: where it lies, what typing in it does, how keys move it between cells and out
// of the table, and the undo of a cell's edit from the document after the editor closed.
#include <gtest/gtest.h>

#include <functional>

#include "TableCellEditorFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/export/ExportContext.h"
#include "richedit/table/DVTableUndo.h"

namespace richedit {
namespace {

TEST_F(TableCellEditorTest, TheEditorLiesExactlyOverTheCellBox) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  // A taller cell whose content sits at its bottom: the editor starts at the content.
  table.GetCell(1, 1)->SetBestHeight(60);
  table.GetCell(1, 1)->SetVAlign(dvcBottom);
  table.Changed();
  Edit->FormatDocument();
  Pump();
  int left = 0, top = 0;
  ASSERT_TRUE(Ed().GetItemClientPos(1, left, top));
  EXPECT_EQ(table.PaintedAt(), platform::TPoint(left, top));
  for (const auto& [row, col] : {std::pair{0, 0}, std::pair{1, 1}}) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
    table.EditCell(row, col);
    TDVTableInplaceEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    const TDVTableCellData& cell = *editor->Cell();
    EXPECT_EQ(editor->Cell(), table.GetCell(row, col));
    const int shift = table.GetVAlignShift(cell);
    EXPECT_EQ(shift > 0, row == 1);
    EXPECT_EQ(editor->BoundsRect(), platform::TRect(left + cell.Left, top + cell.Top + shift,
                                                    left + cell.Left + cell.Width, top + cell.Top + cell.Height));
    EXPECT_EQ(editor->LeftMargin(), table.CellPadding);
    EXPECT_EQ(editor->Parent(), Edit);
    EXPECT_EQ(Edit->GetInplaceEditor(), editor);
  }
  table.DestroyCellEditor(true);
  EXPECT_EQ(Editor(), nullptr);
}

TEST_F(TableCellEditorTest, AWideCellsEditorIsAsWideAsTheCell) {
  TDVTableItemInfo& table = LoadTable(1, 1);
  table.GetCell(0, 0)->SetBestWidth(1498);  // and a pixel of border on each side
  table.Changed();
  Edit->FormatDocument();
  Pump();
  ASSERT_EQ(table.GetCell(0, 0)->Width, 1500);
  table.EditCell(0, 0);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->Width(), 1500);
  table.DestroyCellEditor(true);
}

TEST_F(TableCellEditorTest, TabFromACellSpanningTwoColumnsGoesPastItsSpan) {
  TDVTableItemInfo& table = LoadTable(2, 3);
  table.Rows().MergeCells(0, 0, 2, 1, true, false);  // 0,0 takes 0,1 in
  table.Changed();
  Edit->FormatDocument();
  Pump();
  table.EditCell(0, 0);
  ASSERT_NE(Editor(), nullptr);
  Pump();
  Press("tab");
  Pump();
  EXPECT_EQ(EditedCell(table), "0,2");
  table.DestroyCellEditor(true);
}

// The cell editor asks its host before every change: a host that says no refuses the typing.
TEST_F(TableCellEditorTest, AHostThatRefusesChangesRefusesTypingInItsCellEditor) {
  const struct {
    const char* Name;
    std::function<void(TDocViewEdit&)> Refuse;
  } cases[] = {
      {"read-only", [](TDocViewEdit& host) { host.SetReadOnly(true); }},
      {"a change handler that says no",
       [](TDocViewEdit& host) { host.OnChanging = [](TCustomDocViewEdit*, bool& canEdit) { canEdit = false; }; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDVTableItemInfo& table = LoadTable(1, 2);
    table.EditCell(0, 1);
    ASSERT_NE(Editor(), nullptr);
    Pump();
    c.Refuse(*Edit);
    Driver.TypeText("k");
    Pump();
    EXPECT_EQ(CellsDump(table), "r0c0|r0c1");
    EXPECT_FALSE(Edit->Modified());
    table.DestroyCellEditor(true);
    Edit->SetReadOnly(false);
    Edit->OnChanging = nullptr;
  }
}

TEST_F(TableCellEditorTest, TheOpenEditorShowsTheCellAsTheTableShowedIt) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  table.GetCell(1, 0)->SetColor(platform::clYellow);
  // The editor covers the box whole (the dotted grid line on its rim too); inside the rim every
  // pixel is as the table painted it, the caret's column aside.
  const TUnderEditor seen = OpenEditorAndCompare(table, 1, 0, platform::clYellow);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(seen.Differing, 0);
  const platform::TRect box = Editor()->BoundsRect();
  EXPECT_EQ(seen.After->PixelColor(seen.Origin.X + box.Width() - 2, seen.Origin.Y + 2),
            platform::ColorToRGB(platform::clYellow));
}

// Pictures behind a cell without a colour of its own show under its editor as the table showed
// them: the part of the table's picture behind the cell, and the cell's own picture.
TEST_F(TableCellEditorTest, PicturesBehindACellShowUnderItsEditor) {
  platform::TBitmap checker;
  checker.SetPixelFormat(platform::pf24bit);
  checker.SetSize(6, 6);
  for (int k = 0; k < 4; ++k) {
    checker.Canvas().Brush()->SetColor(k == 0 || k == 3 ? platform::clBlue : platform::clRed);
    checker.Canvas().FillRect(platform::Bounds(k % 2 * 3, k / 2 * 3, 3, 3));
  }
  for (const bool cellPicture : {false, true}) {
    SCOPED_TRACE(cellPicture ? "the cell's picture" : "the table's picture");
    TDVTableItemInfo& table = LoadTable(2, 2);
    table.Color = platform::clNone;
    if (cellPicture) {
      table.GetCell(1, 0)->SetBackgroundImage(&checker);
      table.GetCell(1, 0)->SetBackgroundStyle(richdoc::dvbsTiled);
    } else {
      table.SetBackgroundImage(&checker);
      table.SetBackgroundStyle(richdoc::dvbsTiled);
    }
    const TUnderEditor seen = OpenEditorAndCompare(table, 1, 0, platform::clRed);
    EXPECT_EQ(seen.Differing, 0);
    EXPECT_GT(seen.OfColour, 0);
    table.DestroyCellEditor(true);
  }
}

TEST_F(TableCellEditorTest, TypingLandsInTheCellAndStaysAfterTheEditorCloses) {
  TDVTableItemInfo& table = LoadTable(1, 2, true);
  int ended = 0;
  table.OnCellEndEdit = [&](TDVTableItemInfo*, int row, int col, bool clearing) {
    ended += 1;
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(clearing);
  };
  table.EditCell(0, 1);
  ASSERT_NE(Editor(), nullptr);
  Pump();
  EXPECT_EQ(platform::GetFocus(), Editor()->Handle());
  EXPECT_TRUE(Editor()->Focused());
  Driver.TypeText("hi");
  Pump();
  EXPECT_EQ(CellsDump(table), "|hi");
  EXPECT_EQ(table.GetCell(0, 1)->GetItemCount(), 0);  // the content lives in the editor
  EXPECT_TRUE(Edit->Modified());
  table.DestroyCellEditor(true);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(table.GetCell(0, 1)->GetItemCount(), 1);
  EXPECT_EQ(CellsDump(table), "|hi");
  EXPECT_EQ(Text(), "before | " + std::string(Ed().GetItemTextRaw(1)) + " | after");
}

// The user's way in: a click on a cell opens its editor over exactly the cell's box with the caret
// where the click fell, typing goes into it, a click on another cell moves the editor there and
// a click outside the table closes it, the typed text staying in the cell.
TEST_F(TableCellEditorTest, AClickOnACellEditsItInPlace) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  int left = 0, top = 0;
  ASSERT_TRUE(Ed().GetItemClientPos(1, left, top));
  auto cellPoint = [&](int row, int col, int dx) {
    const TDVTableCellData& cell = *table.GetCell(row, col);
    return Edit->ClientToScreen({left + cell.Left + dx, top + cell.Top + cell.Height / 2});
  };
  // Past the end of the cell's text: the caret goes to its end.
  Driver.Click(cellPoint(1, 0, table.GetCell(1, 0)->Width - 3));
  Pump();
  TDVTableInplaceEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(EditedCell(table), "1,0");
  const TDVTableCellData& cell = *table.GetCell(1, 0);
  EXPECT_EQ(editor->BoundsRect(), platform::TRect(left + cell.Left, top + cell.Top, left + cell.Left + cell.Width,
                                                  top + cell.Top + cell.Height));
  EXPECT_TRUE(editor->Focused());
  Driver.TypeText("!");
  EXPECT_EQ(CellsDump(table), "r0c0|r0c1/r1c0!|r1c1");
  // Before the first character of another cell.
  Driver.Click(cellPoint(0, 1, table.CellPadding + 1));
  Pump();
  EXPECT_EQ(EditedCell(table), "0,1");
  Driver.TypeText("?");
  EXPECT_EQ(CellsDump(table), "r0c0|?r0c1/r1c0!|r1c1");
  Driver.Click(Edit->ClientToScreen({left + 2, top + table.GetHeight() + 8}));
  Pump();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(CellsDump(table), "r0c0|?r0c1/r1c0!|r1c1");
  EXPECT_EQ(table.GetCell(0, 1)->GetItemCount(), 1);
}

// The first click on a cell opens its editor and passes the press on to it; the release comes
// to the editor straight from the window system. Both must meet the editor at the same point, or
// the caret goes where the press was moved to and the release selects from there: a click then
// selected what lay between (the next paragraph, a nested table) and the next key replaced it.
// Points are taken on a cell's first line a little above its bottom, where a press moved by the
// cell's padding falls on what lies below.
TEST_F(TableCellEditorTest, AClickThatOpensACellsEditorOnlyPlacesTheCaret) {
  Edit->SetBounds(0, 0, 400, 300);
  Pump();
  struct Clicked {
    TDVTableItemInfo* Table;
    int Row, Col;
  };
  const struct {
    const char* Name;
    std::function<Clicked()> Load;
  } cases[] = {
      {"a cell of two paragraphs, on the first",
       [&] {
         TDVTableItemInfo& table = LoadTable(2, 2);
         table.CellPadding = 4;
         TDVTableCellData& cell = *table.GetCell(1, 0);
         cell.Clear();
         cell.AddText("first", 0, 0);
         cell.AddText("second", 0, 0);
         table.Changed();
         Edit->FormatDocument();
         Pump();
         return Clicked{&table, 1, 0};
       }},
      {"the text above a nested table (an RTF document)",
       [&] {
         LoadRTFDocument("rtfimport_lo_merged.rtf");
         auto* table = dynamic_cast<TDVTableItemInfo*>(Ed().GetItem(2));
         return Clicked{table, 3, 1};
       }},
  };
  // The cell's content in UTF-8: paragraphs apart by "|", tables as "<table>".
  const auto content = [](richdoc::TCustomDVData& data) {
    std::string out;
    for (int i = 0; i < data.GetItemCount(); ++i) {
      if (i > 0) out += data.IsParaStart(i) ? "|" : "+";
      out += data.GetItemStyle(i) < 0 ? std::string("<table>") : ItemUtf8(data, i);
    }
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const Clicked clicked = c.Load();
    ASSERT_NE(clicked.Table, nullptr);
    TDVTableItemInfo& table = *clicked.Table;
    TDVTableCellData& cell = *table.GetCell(clicked.Row, clicked.Col);
    const std::string before = content(*cell.GetActiveData());
    // The cell's first line, 2 pixels above its bottom, where a click puts the caret after its
    // second character.
    const richdoc::TDVDrawLineInfo& line = *cell.DrawLines().GetItem(0);
    ASSERT_GE(line.Length, 3);
    const int y = line.Top + line.Height - 2;
    int x = line.Left, hitLine = -1, hitOffs = 0;
    for (; x < line.Left + line.Width; ++x) {
      cell.FindDrawLineAt(x, y, hitLine, hitOffs, false);
      if (hitOffs == 3) break;
    }
    ASSERT_EQ(hitOffs, 3);
    // The cell's lines go while its editor is open.
    const int lineLeft = line.Left;
    const std::string lineStart = std::to_string(line.ItemNo) + ":" + std::to_string(line.Offs);
    const std::string caret = std::to_string(line.ItemNo) + ":" + std::to_string(line.Offs + 2);
    int left = 0, top = 0;
    ASSERT_TRUE(Ed().GetItemClientPos(Ed().GetItemNo(&table), left, top));
    const platform::TPoint at = Edit->ClientToScreen(
        {left + cell.Left + table.CellPadding + x, top + cell.Top + table.GetVAlignShift(cell) + table.CellPadding + y});
    Driver.Click(at);
    Pump();
    TDVTableInplaceEdit* editor = Editor(table);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(EditedCell(table), std::to_string(clicked.Row) + "," + std::to_string(clicked.Col));
    EXPECT_FALSE(editor->EditData().HasSelection());
    EXPECT_EQ(std::to_string(editor->EditData().GetCaretItemNo()) + ":" + std::to_string(editor->EditData().GetCaretOffset()),
              caret);
    for (int i = 0; i < editor->EditData().GetItemCount(); ++i)
      if (auto* nested = dynamic_cast<TDVTableItemInfo*>(editor->EditData().GetItem(i))) {
        EXPECT_FALSE(nested->HasInnerSelection());
        EXPECT_EQ(EditedCell(*nested), "none");
      }
    // The typed letter goes in beside the third character; nothing goes out.
    Driver.TypeText("Z");
    Pump();
    std::string after = content(*cell.GetActiveData());
    const size_t z = after.find('Z');
    ASSERT_NE(z, std::string::npos) << after;
    EXPECT_EQ(after.erase(z, 1), before);
    // A drag from the same point back to the line's start selects what it went over.
    Press("ctrl+z");
    table.DestroyCellEditor(true);
    Driver.Advance(1000);  // no double click with the click
    Driver.Drag(at, {at.X - (x - lineLeft), at.Y});
    Pump();
    ASSERT_NE(Editor(table), nullptr);
    int startItem = 0, startOffs = 0, endItem = 0, endOffs = 0;
    Editor(table)->EditData().GetSelectionItemRange(true, startItem, startOffs, endItem, endOffs);
    EXPECT_EQ(std::to_string(startItem) + ":" + std::to_string(startOffs) + "-" + std::to_string(endItem) + ":" +
                  std::to_string(endOffs),
              lineStart + "-" + caret);
    table.DestroyCellEditor(true);
  }
}

// A border dragged while a cell is edited: the editor steps aside for the resize and comes back
// over the cell's new box.
TEST_F(TableCellEditorTest, ABorderDragWhileEditingResizesAndEditingGoesOn) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  int left = 0, top = 0;
  ASSERT_TRUE(Ed().GetItemClientPos(1, left, top));
  table.EditCell(0, 0);
  ASSERT_NE(Editor(), nullptr);
  const int widthBefore = table.GetCell(0, 0)->Width;
  int border = -1, prev = 0, centre = 0;
  for (int x = 0; x <= table.GetWidth() && border < 0; ++x)
    if (table.FindColumnBorder(x, prev, centre) == 1) border = centre;
  ASSERT_GE(border, 0);
  const int y = table.GetCell(0, 0)->Top + table.GetCell(0, 0)->Height / 2;
  Driver.Drag(Edit->ClientToScreen({left + border, top + y}), Edit->ClientToScreen({left + border + 24, top + y}));
  Pump();
  const TDVTableCellData& cell = *table.GetCell(0, 0);
  EXPECT_EQ(cell.Width, widthBefore + 24);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(EditedCell(table), "0,0");
  EXPECT_EQ(Editor()->BoundsRect(), platform::TRect(left + cell.Left, top + cell.Top, left + cell.Left + cell.Width,
                                                    top + cell.Top + cell.Height));
  // Ctrl+Z in the editor, whose own list is empty, undoes the resize in the document.
  Press("ctrl+z");
  Pump();
  EXPECT_EQ(table.GetCell(0, 0)->Width, widthBefore);
}

// Keys at the edges of a 2 x 2 table: the next cell, nothing, or the caret before or after the
// table in the document.
struct TMoveCase {
  int Row, Col;
  bool CaretAtEnd;
  const char* Keys;
  const char* Expected;  // "r,c" of the editor, "before" / "after" the table, or the "end" of the document
  // In a table of three columns whose cell (0, MergedCol) spans two; -1: two columns, none merged.
  int MergedCol = -1;
};

TEST_F(TableCellEditorTest, KeysMoveBetweenCellsAndOutOfTheTable) {
  const TMoveCase cases[] = {
      {0, 0, false, "tab", "0,1"},       {0, 1, false, "tab", "1,0"},        {1, 1, false, "tab", "1,1"},
      {0, 0, false, "shift+tab", "0,0"}, {1, 0, false, "shift+tab", "0,1"},  {0, 0, false, "left", "before"},
      {0, 1, false, "left", "0,0"},      {1, 0, false, "left", "0,1"},       {0, 0, false, "up", "before"},
      {0, 0, false, "down", "1,0"},      {1, 0, false, "down", "after"},     {0, 1, true, "right", "1,0"},
      {1, 1, true, "right", "after"},    {0, 0, false, "ctrl+tab", "0,0"},   {1, 1, false, "ctrl+end", "end"},
      // Right from a cell spanning two columns goes past its span (to the next row from the last
      // two), Left from the cell after it comes back to it.
      {0, 0, true, "right", "0,2", 0},   {0, 1, true, "right", "1,0", 1},    {0, 2, false, "left", "0,0", 0},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Row) + "," + std::to_string(c.Col) + " " + c.Keys + " merged " +
                 std::to_string(c.MergedCol));
    TDVTableItemInfo& table = LoadTable(2, c.MergedCol < 0 ? 2 : 3);
    if (c.MergedCol >= 0) {
      table.Rows().MergeCells(0, c.MergedCol, 2, 1, true, false);
      table.Changed();
      Edit->FormatDocument();
      Pump();
    }
    table.EditCell(c.Row, c.Col);
    ASSERT_NE(Editor(), nullptr);
    Pump();
    TDVEditDVData& data = Editor()->EditData();
    const int last = data.GetItemCount() - 1;
    if (c.CaretAtEnd) data.SetSelectionBounds(last, data.GetItemEndOffset(last), last, data.GetItemEndOffset(last));
    Press(c.Keys);
    Pump();
    const std::string expected = c.Expected;
    if (expected == "before" || expected == "after" || expected == "end") {
      EXPECT_EQ(EditedCell(table), "none");
      EXPECT_EQ(Caret(), expected == "before" ? "1:0" : expected == "after" ? "1:1" : "2:6");
    } else {
      EXPECT_EQ(EditedCell(table), expected);
    }
    if (std::string(c.Keys) == "ctrl+tab") {
      EXPECT_EQ(Editor()->EditData().GetItemCount(), 2);  // a tab went in
    }
    table.DestroyCellEditor(true);
  }
}

TEST_F(TableCellEditorTest, ACellEditIsUndoneAndRedoneFromTheDocumentAfterTheEditorClosed) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  const std::string before = CellsDump(table);
  table.EditCell(1, 0);
  Pump();
  Edit->InsertTextAtCaret("new ");
  const std::string after = CellsDump(table);
  EXPECT_EQ(after, "r0c0|r0c1/new r1c0|r1c1");
  table.DestroyCellEditor(true);
  EXPECT_EQ(UndoGroups(), 1);
  EXPECT_EQ(Ed().Recorder().UndoList().LastGroupKind(), dvukItemProps);

  Edit->Undo();  // reopens the editor on the cell; the editor undoes once the queue runs
  EXPECT_EQ(EditedCell(table), "1,0");
  Pump();
  EXPECT_EQ(CellsDump(table), before);
  table.DestroyCellEditor(true);
  EXPECT_EQ(CellsDump(table), before);
  EXPECT_EQ(UndoGroups(), 0);
  EXPECT_EQ(RedoGroups(), 1);

  Edit->Redo();
  Pump();
  table.DestroyCellEditor(true);
  EXPECT_EQ(CellsDump(table), after);
  EXPECT_EQ(UndoGroups(), 1);
  EXPECT_EQ(RedoGroups(), 0);
  // Undone again by the keys, the editor still open.
  Press("ctrl+z");
  Pump();
  EXPECT_EQ(CellsDump(table), before);
}

TEST_F(TableCellEditorTest, UndoInAFreshEditorUndoesTheDocumentsLastAction) {
  TDVTableItemInfo& table = LoadTable(1, 1);
  Edit->InsertTextAtCaret("X");
  ASSERT_EQ(Text().substr(0, 7), "Xbefore");
  table.EditCell(0, 0);
  ASSERT_NE(Editor(), nullptr);
  Pump();
  Press("ctrl+z");
  Pump();
  EXPECT_EQ(Text().substr(0, 7), "before ");
  EXPECT_EQ(CellsDump(table), "r0c0");
}

TEST_F(TableCellEditorTest, ATableReadFromRTFIsEditedInPlaceAndSavedWithTheEdit) {
  Edit->ClearDocument();
  ASSERT_TRUE(Edit->InsertRTFFile(LUDRA_TEST_DATA "/rtfimport_tables.rtf"));
  Edit->FormatDocument();
  Pump();
  TDVTableItemInfo* table = nullptr;
  for (int i = 0; i < Ed().GetItemCount() && !table; ++i) table = dynamic_cast<TDVTableItemInfo*>(Ed().GetItem(i));
  ASSERT_NE(table, nullptr);
  table->EditCellByCommand(0, 0);
  ASSERT_EQ(EditedCell(*table), "0,0");
  Pump();
  Driver.TypeText("Q");
  // Closing the editor gives the content back to the cell.
  Edit->DestroyInplaceEditor();
  EXPECT_EQ(Editor(*table), nullptr);
  platform::TMemoryStream stream;
  ASSERT_TRUE(Ed().SaveTextToStream("", stream, false, false, false, false, 80));
  const std::string text(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  EXPECT_NE(text.find('Q'), std::string::npos) << text;
}

TEST_F(TableCellEditorTest, AChangeOfSeveralCellsIsUndoneAndRedoneCellByCell) {
  TDVTableItemInfo& table = LoadTable(3, 1);
  const std::string before = CellsDump(table);
  // Each cell's part of the change is made in its editor; its groups go into the record.
  auto record = std::make_unique<TDVUndoMultiCellsModify>(1, false, std::make_unique<TDVUndoList>(&Ed()));
  for (const int row : {0, 2}) {
    table.EditCell(row, 0);
    Pump();
    Edit->InsertTextAtCaret(row == 0 ? "a" : "b");
    Edit->InsertTextAtCaret("c");
    TDVUndoList& groups = Editor()->EditData().Recorder().UndoList();
    record->RowList.push_back(row);
    record->ColList.push_back(0);
    record->CountList.push_back(groups.Count());
    groups.MoveGroupsTo(*record->Inner);
    table.DestroyCellEditor(true);
  }
  const std::string after = CellsDump(table);
  EXPECT_EQ(after, "acr0c0/r1c0/bcr2c0");
  Ed().Recorder().Clear();
  Ed().BeginUndoSequence(dvukItemProps, false);
  Ed().Recorder().UndoList().AddRecord(std::move(record));

  for (int round = 0; round < 2; ++round) {
    Edit->Undo();
    EXPECT_EQ(CellsDump(table), before);
    EXPECT_EQ(UndoGroups(), 0);
    EXPECT_EQ(RedoGroups(), 1);
    Edit->Redo();
    EXPECT_EQ(CellsDump(table), after);
    EXPECT_EQ(UndoGroups(), 1);
  }
}

TEST_F(TableCellEditorTest, ContentGrowingInTheEditorGrowsTheTableAndTheEditorWithIt) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  const int tableHeight = table.GetHeight();
  int left = 0, afterTop = 0;
  ASSERT_TRUE(Ed().GetItemClientPos(2, left, afterTop));
  table.EditCell(0, 1);
  Pump();
  Press("end");
  Press("enter");
  Press("enter");
  Pump();
  EXPECT_EQ(CellsDump(table), "r0c0|r0c1++");
  EXPECT_EQ(table.GetHeight(), tableHeight + 32);  // two more lines of 16 pixels
  const TDVTableCellData& cell = *table.GetCell(0, 1);
  EXPECT_EQ(Editor()->Height(), cell.Height);
  EXPECT_EQ(Editor()->Top(), table.PaintedAt().Y + cell.Top);
  int afterTopNow = 0;
  ASSERT_TRUE(Ed().GetItemClientPos(2, left, afterTopNow));
  EXPECT_EQ(afterTopNow, afterTop + 32);
  EXPECT_FALSE(Editor()->Overflow);
}

TEST_F(TableCellEditorTest, CommandsOpenTheFirstTheLastAndAColumnsEdgeCells) {
  TDVTableItemInfo& table = LoadTable(2, 3);
  const int col1 = table.Layout().ColStarts[1] + 2;
  const struct {
    int Kind, X;
    bool Result;
    const char* Cell;
  } cases[] = {{0, 0, true, "0,0"}, {1, 0, true, "1,2"}, {2, col1, true, "0,1"},
               {3, col1, true, "1,1"}, {2, -5, false, "none"}, {4, 0, false, "none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    table.DestroyCellEditor(true);
    EXPECT_EQ(table.EditCellByCommand(c.Kind, c.X), c.Result);
    EXPECT_EQ(EditedCell(table), c.Cell);
  }
  // The caret goes to the cell's end for the last row.
  table.EditCellByCommand(1, 0);
  EXPECT_EQ(Editor()->EditData().GetCaretOffset(), 5);
  table.DestroyCellEditor(true);
  table.Options &= ~DVTableOpt(dvtoEditing);
  EXPECT_FALSE(table.EditCellByCommand(0, 0));
  EXPECT_EQ(EditedCell(table), "none");
}

TEST_F(TableCellEditorTest, TheSelectedLookShowsTheSelectionColourAndGoesBack) {
  TDVTableItemInfo& table = LoadTable(1, 1);
  table.EditCell(0, 0);
  const platform::TColor own = Editor()->Color();
  EXPECT_EQ(own, platform::clWhite);  // the table's colour
  table.SetEditorSelectedLook(true);
  EXPECT_EQ(Editor()->Color(), Sheet->SelColor());
  table.SetEditorSelectedLook(false);
  EXPECT_EQ(Editor()->Color(), own);
  table.GetCell(0, 0)->SetColor(platform::clYellow);
  EXPECT_EQ(Editor()->Color(), platform::clYellow);
}

TEST_F(TableCellEditorTest, ADocumentSavedWithACellEditorOpenKeepsTheCellsContent) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  table.EditCell(0, 1);
  Pump();
  Driver.TypeText("Q");
  ASSERT_EQ(table.GetCell(0, 1)->GetItemCount(), 0);  // the content is in the editor
  const auto saved = [&](int format) {
    platform::TMemoryStream stream;
    richdoc::TDVHTMLSaveParams params;
    switch (format) {
      case 0: EXPECT_TRUE(Ed().SaveTextToStream("", stream, false, false, false, false, 80)); break;
      case 1: EXPECT_TRUE(Ed().SaveRTFToStream(stream, "", nullptr, 0, platform::clWhite, false)); break;
      case 2: EXPECT_TRUE(Ed().SaveHTMLToStream(stream, params)); break;
      default: {
        const platform::AnsiString bytes = table.SaveTableStream();
        TDVTableItemInfo copy;
        copy.LoadTableStream(bytes);
        return CellText(*copy.GetCell(0, 1));
      }
    }
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  };
  for (int format = 0; format < 4; ++format) {
    SCOPED_TRACE(format);
    EXPECT_NE(saved(format).find("Qr0c1"), std::string::npos) << saved(format);
  }
  EXPECT_EQ(EditedCell(table), "0,1");
}

}  // namespace
}  // namespace richedit
