// The table under the mouse: which cell a point hits, the cell selection made by a drag, by the
// edges and by calls (widened to merged cells), and the cursor over the borders.
#include "TableMouseFixture.h"
#include "platform/ui/forms/Screen.h"

namespace richedit {
namespace {

TEST_F(TableMouseTest, HitTestMissesTheRimOfACellAndTheBorderAroundTheCells) {
  // A slash ends a row, and b:2x1 is a cell two rows high and one column wide. The dot is the slot
  // b covers, so a point in b's lower half has to come back as 0,1 and not 1,1.
  TDVTableItemInfo& t = LoadTable("a b:2x1 / c .");
  const TDVTableCellData& a = *t.GetCell(0, 0);
  const TDVTableCellData& b = *t.GetCell(0, 1);
  struct TCase {
    const char* Name;
    int X, Y;
    int Row, Col;  // -1: no cell
  } cases[] = {
      {"inside a", a.Left + 3, a.Top + 3, 0, 0},
      {"a's left rim", a.Left, a.Top + 3, -1, -1},
      {"a's top rim", a.Left + 3, a.Top, -1, -1},
      {"just inside a's top-left", a.Left + 1, a.Top + 1, 0, 0},
      {"a's right rim", a.Left + a.Width - 1, a.Top + 3, -1, -1},
      {"just inside a's right", a.Left + a.Width - 2, a.Top + 3, 0, 0},
      {"a's bottom rim", a.Left + 3, a.Top + a.Height - 1, -1, -1},
      {"left of cell (0,0)", a.Left - 1, a.Top + 3, -1, -1},
      {"above cell (0,0)", a.Left + 3, a.Top - 1, -1, -1},
      {"the gap between a and b", a.Left + a.Width, a.Top + 3, -1, -1},
      {"b's lower half, the slot it covers", b.Left + 3, b.Top + b.Height - 3, 0, 1},
      {"past the table", t.Layout().Width + 5, 3, -1, -1},
  };
  for (const TCase& c : cases) {
    int row = -1, col = -1;
    // A miss is folded to -1,-1, so the comparison does not depend on what the call left in its
    // out parameters. Both lookups take the column before the row.
    if (!t.FindCellAtPoint(c.X, c.Y, col, row)) row = col = -1;
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.Row, c.Col)) << c.Name;
    int cachedRow = -1, cachedCol = -1;
    // The cached lookup has to agree with the plain one on hits and misses alike, also when the
    // point jumps from cell to cell between calls.
    if (!t.CellAtPoint(c.X, c.Y, cachedCol, cachedRow)) cachedRow = cachedCol = -1;
    EXPECT_EQ(std::make_pair(cachedRow, cachedCol), std::make_pair(c.Row, c.Col)) << c.Name << " (cached)";
  }
}

TEST_F(TableMouseTest, ASelectionIsWidenedToTheMergedCellsAtItsCorners) {
  TDVTableItemInfo& t = LoadTable("a b c / d e:2x2 . / g . .");
  t.SelectCellRange(0, 1, 1, 0);
  // The arguments are the start row and column, then how many rows and columns the range extends
  // from there. 0,1 plus one row ends on e, which fills rows 1 to 2 and columns 1 to 2, so the
  // range grows from 2x1 to 3x2 and takes c in too.
  EXPECT_EQ(Range(), "0,1 3x2");
  EXPECT_EQ(Marks(), "-xx/-x./-..");
  EXPECT_TRUE(t.HasInnerSelection());
  EXPECT_TRUE(t.IsCellInSelection(2, 2)) << "a slot of the merged cell";
  EXPECT_FALSE(t.IsCellInSelection(2, 0));
  // Started on the merged cell, the range takes all of it.
  t.SelectCellRange(2, 2, -2, -2);
  // The start is a slot that e covers, and negative extents run up and left: 2-2 and 2-2 put the
  // far end on a. The range is still reported from its top left corner.
  EXPECT_EQ(Range(), "0,0 3x3");
  t.ClearCellSelection();
  EXPECT_EQ(Range(), "none");
  EXPECT_EQ(Marks(), "---/--./-..");
  EXPECT_FALSE(t.HasInnerSelection());
}

TEST_F(TableMouseTest, AStartThatWentWithItsRowsEndsTheSelection) {
  TDVTableItemInfo& t = LoadTable("a b / c d / e f");
  t.SelectCellRange(2, 0, -1, 1);
  // Started in row 2 and extended one row up, the selection covers rows 1 and 2. Deleting both
  // leaves only row 0, so the start has no row to stand on and the whole selection has to go.
  ASSERT_EQ(Range(), "1,0 2x2");
  t.Rows().DeleteRows(1, 2, false);
  EXPECT_EQ(Range(), "none");
  EXPECT_FALSE(t.HasInnerSelection());
}

TEST_F(TableMouseTest, DraggingOverCellsSelectsThemAndReportsIt) {
  TDVTableItemInfo& t = LoadTable("a b c / d e f / g h i");
  int selects = 0, caretMoves = 0;
  Edit->OnSelect = [&](platform::TObject*) { ++selects; };
  Edit->OnCaretMove = [&](platform::TObject*) { ++caretMoves; };
  const TDVTableCellData& a = *t.GetCell(0, 0);
  const TDVTableCellData& e = *t.GetCell(1, 1);
  // Both ends lie 4 pixels inside their cells, because a cell's outermost pixel counts as no hit.
  DragIn({a.Left + 4, a.Top + 4}, {e.Left + 4, e.Top + 4});
  EXPECT_EQ(caretMoves, 1) << "the caret went into the table as the selection started";
  EXPECT_EQ(Range(), "0,0 2x2");
  EXPECT_EQ(Marks(), "xx-/xx-/---");
  EXPECT_TRUE(t.HasInnerSelection());
  EXPECT_FALSE(t.MouseSelecting()) << "the release ends the drag";
  // How many times a drag reports its selection depends on the mouse moves on the way, so only the
  // fact of a report is checked, while the caret move is counted exactly.
  EXPECT_GT(selects, 0);
  EXPECT_EQ(Ed().CapturingItem(), nullptr);
  // A click elsewhere in the document lets the cell selection go.
  Driver.Click(Edit->ClientToScreen({150, t.Layout().Height + 8}));
  Driver.RunUntilIdle();
  EXPECT_EQ(Range(), "none");
  EXPECT_EQ(Marks(), "---/---/---");
}

TEST_F(TableMouseTest, PressingTheLeftOrTopEdgeSelectsTheWholeRowOrColumn) {
  TDVTableItemInfo& t = LoadTable("a b c / d e f / g h i");
  const TDVTableCellData& e = *t.GetCell(1, 1);
  // One pixel in from the table's left side is its edge, and the y coordinate picks the row. The
  // press at the top edge below works the same way, with x picking the column and the new
  // selection replacing the row's.
  Driver.Click(At(1, e.Top + 4));
  Driver.RunUntilIdle();
  EXPECT_EQ(Range(), "1,0 1x3");
  EXPECT_EQ(Marks(), "---/xxx/---");
  Driver.Click(At(e.Left + 4, 1));
  Driver.RunUntilIdle();
  EXPECT_EQ(Range(), "0,1 3x1");
  EXPECT_EQ(Marks(), "-x-/-x-/-x-");
  EXPECT_EQ(Ed().CapturingItem(), nullptr);
  // Without the options the edges select nothing.
  TDVTableItemInfo& plain = LoadTable("a b / c d", DVTableOpt(dvtoColSizing));
  Driver.Click(At(1, plain.GetCell(1, 0)->Top + 4));
  Driver.RunUntilIdle();
  EXPECT_EQ(Range(), "none");
}

TEST_F(TableMouseTest, TheCursorOverTheBordersTellsWhatAPressWouldDo) {
  struct TCase {
    const char* Name;
    // Passed on to LoadTable: the table is shown in a view that is not an editor, where the edges
    // still select but the borders size nothing.
    bool Plain;
    int Where;  // 0 left edge, 1 inner column border, 2 right edge, 3 top edge, 4 inner row border, 5 bottom edge
    platform::TCursor Cursor;
  } cases[] = {
      {"left edge", false, 0, 104},
      {"inner column border", false, 1, platform::crHSplit},
      {"right edge", false, 2, platform::crHSplit},
      {"top edge", false, 3, 105},
      {"inner row border", false, 4, platform::crVSplit},
      {"bottom edge", false, 5, platform::crVSplit},
      {"a plain view selects by the left edge", true, 0, 104},
      {"a plain view sizes no column", true, 1, platform::crArrow},
      {"a plain view sizes no row", true, 4, platform::crArrow},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDVTableItemInfo& t = LoadTable("a b / c d", NoEditing, c.Plain);
    const TDVTableCellData& a = *t.GetCell(0, 0);
    // Taken inside cell a, so that each point on a vertical border is clear of the horizontal ones
    // and the other way round.
    const int midX = a.Left + 4, midY = a.Top + 4;
    // Indexed by Where, so the order here must match the numbers listed at that field. With two
    // columns and two rows, border 1 is the inner one and border 2 the outer edge.
    const platform::TPoint points[] = {{1, midY},
                                       {ColBorder(1), midY},
                                       {ColBorder(2), midY},
                                       {midX, 1},
                                       {midX, RowBorder(1)},
                                       {midX, RowBorder(2)}};
    Driver.MoveTo(At(points[c.Where].X, points[c.Where].Y));
    Driver.RunUntilIdle();
    EXPECT_EQ(Host->Cursor(), c.Cursor);
  }
  // The table's two cursors have their own pictures.
  const platform::HCURSOR arrow = platform::Screen->Cursors(platform::crDefault);
  EXPECT_NE(platform::Screen->Cursors(104), arrow);
  EXPECT_NE(platform::Screen->Cursors(105), arrow);
}

TEST_F(TableMouseTest, ALockedTableIgnoresTheMouse) {
  TDVTableItemInfo& t = LoadTable("a b / c d");
  t.LockMouse();
  Driver.Click(At(1, t.GetCell(1, 0)->Top + 4));
  Driver.RunUntilIdle();
  EXPECT_EQ(Range(), "none");
  t.UnlockMouse();
  // The same press as under the lock now selects row 1, which shows that the earlier one failed
  // because of the lock and not because it missed the edge.
  Driver.Click(At(1, t.GetCell(1, 0)->Top + 4));
  Driver.RunUntilIdle();
  EXPECT_EQ(Range(), "1,0 1x2");
}

TEST_F(TableMouseTest, ErasingACellSelectionEmptiesTheCellsTheHandlerAllows) {
  TDVTableItemInfo& t = LoadTable("a b c / d e f", TableMouseTest::NoEditing | DVTableOpt(dvtoEditing));
  const std::string before = DescribeGrid(t.Rows());
  std::vector<std::string> asked;
  t.OnCellEditing = [&](TDVTableItemInfo*, int row, int col, bool automatic, bool& allow) {
    asked.push_back(std::to_string(row) + "," + std::to_string(col) + (automatic ? "a" : ""));
    // Only e is refused. The trailing "a" in the record stands for the automatic flag, which is
    // expected on every question here.
    allow = !(row == 1 && col == 1);
  };
  t.SelectCellRange(0, 1, 1, 1);
  ASSERT_TRUE(Ed().CanEraseSelection());
  EXPECT_TRUE(Ed().EraseSelection());
  // The cells are asked row by row, and the refusal at 1,1 does not stop the erasing: 1,2 is still
  // asked and emptied.
  EXPECT_EQ(asked, (std::vector<std::string>{"0,1a", "0,2a", "1,1a", "1,2a"}));
  EXPECT_EQ(DescribeGrid(t.Rows()), "a _ _ / d e _");
  // Three cells were emptied, yet they form one undo group, so the single Undo below must bring
  // back b, c and f together.
  EXPECT_EQ(UndoGroups(), 1);
  Ed().Undo();
  EXPECT_EQ(DescribeGrid(t.Rows()), before);
  // The Delete key does the same.
  t.SelectCellRange(0, 1, 1, 1);
  // The handler is still set, so e survives the key as it survived the call.
  Press("delete");
  EXPECT_EQ(DescribeGrid(t.Rows()), "a _ _ / d e _");
  Ed().Undo();
  // Without dvtoEditing the selection may not be erased.
  t.Options = NoEditing;
  t.SelectCellRange(0, 0, 0, 0);
  EXPECT_FALSE(Ed().CanEraseSelection());
}

TEST_F(TableMouseTest, ATableOutsideAnEditorRefusesChanges) {
  // dvtoEditing is on, so what refuses the changes is the view and not the table's own options.
  TDVTableItemInfo& t = LoadTable("a b / c d", NoEditing | DVTableOpt(dvtoEditing), true);
  const std::string before = DescribeGrid(t.Rows());
  DragIn({ColBorder(1), 5}, {ColBorder(1) + 20, 5});
  EXPECT_EQ(DescribeGrid(t.Rows()), before) << "no column resized";
  t.SelectCellRange(0, 0, 1, 1);
  // Selecting still works in such a view. Without this check the unchanged grid below could simply
  // mean that there was nothing to clear.
  ASSERT_EQ(Range(), "0,0 2x2");
  t.ClearSelectedCells();
  EXPECT_EQ(DescribeGrid(t.Rows()), before) << "no cell cleared";
}

TEST_F(TableMouseTest, ATableTakenOutOfItsDocumentLeavesNoCellSelectionBehind) {
  TDVTableItemInfo::Register();
  Load("0 \"text\"", 0, 1);
  auto table = std::make_unique<TDVTableItemInfo>(2, 2);
  table->Options = NoEditing;
  // The insertion takes over ownership, so this pointer is only good until ClearUndo frees the
  // table. After that it must not be followed or passed on.
  TDVTableItemInfo* t = table.get();
  // Opened before the insertion, so that one Undo takes the table out again and leaves the text as
  // the only item.
  Ed().BeginUndoSequence(dvukInsert, true);
  ASSERT_TRUE(Ed().InsertItemAtCaret(std::move(table), "", false, false));
  Edit->FormatDocument();
  Host = Edit;
  t->SelectCellRange(0, 0, 1, 1);
  ASSERT_EQ(Ed().GetInnerSelectionItem(), t);
  Ed().Undo();
  ASSERT_EQ(Ed().GetItemCount(), 1);
  Ed().ClearUndo();  // the table is freed
  // The click makes the editor deal with its old selection and mouse capture. A pointer to the
  // table kept in either would now lead to freed memory.
  Driver.Click(Edit->ClientToScreen({5, 5}));
  Driver.RunUntilIdle();
  EXPECT_EQ(Ed().GetInnerSelectionItem(), nullptr);
  EXPECT_EQ(Ed().CapturingItem(), nullptr);
}

TEST_F(TableMouseTest, ClearingTheDocumentLetsAChosenCellGo) {
  Edit->SetOptions(Edit->Options() | richdoc::dvoRClickDeselects);
  TDVTableItemInfo& t = LoadTable("a b c / d:1x2 . f");
  t.SelectCellRange(0, 1, 1, 1);
  const TDVTableCellData& c = *t.GetCell(1, 0);
  Driver.Click(At(c.Left + 4, c.Top + 4), 1);
  Driver.RunUntilIdle();
  // Makes sure that the right click did choose the cell; otherwise the null checks after clearing
  // would prove nothing.
  ASSERT_NE(Edit->ChosenData(), nullptr);
  // The cell goes with the table; the view must not go on pointing at it.
  Edit->ClearDocument();
  EXPECT_EQ(Edit->ChosenData(), nullptr);
  EXPECT_EQ(Edit->ChosenItem(), nullptr);
}

TEST_F(TableMouseTest, RightClickingASelectedCellKeepsTheCellSelection) {
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "dvtoEditing" : "no dvtoEditing");
    // With this option a right click normally drops the selection, so keeping it on a selected
    // cell is an exception that has to be made for cells too.
    Edit->SetOptions(Edit->Options() | richdoc::dvoRClickDeselects);
    TDVTableItemInfo& t = LoadTable("a b / c d", NoEditing | (editing ? DVTableOpt(dvtoEditing) : 0));
    t.SelectCellRange(0, 0, 1, 0);
    const TDVTableCellData& c = *t.GetCell(1, 0);
    Driver.Click(At(c.Left + 4, c.Top + 4), 1);
    Driver.RunUntilIdle();
    EXPECT_EQ(Range(), "0,0 2x1");
    EXPECT_EQ(Marks(), "x-/x-");
    // A right click on a cell outside it lets it go.
    const TDVTableCellData& d = *t.GetCell(1, 1);
    Driver.Click(At(d.Left + 4, d.Top + 4), 1);
    Driver.RunUntilIdle();
    EXPECT_EQ(Range(), "none");
  }
}

TEST_F(TableMouseTest, RightClickingAMergedCellThatReachesIntoTheSelectionKeepsIt) {
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "dvtoEditing" : "no dvtoEditing");
    Edit->SetOptions(Edit->Options() | richdoc::dvoRClickDeselects);
    // d starts left of the selected columns and spans into them.
    TDVTableItemInfo& t = LoadTable("a b c / d:1x2 . f", NoEditing | (editing ? DVTableOpt(dvtoEditing) : 0));
    t.SelectCellRange(0, 1, 1, 1);
    const std::string range = Range();
    // The range runs from 0,1 to 1,2. The merged d is at neither end, so the range is not widened
    // to column 0 and a stays out, but d covers slot 1,1 and so counts as selected itself.
    ASSERT_EQ(Marks(), "-xx/x.x");
    const TDVTableCellData& d = *t.GetCell(1, 0);
    // The point falls in slot 1,0, left of the selected columns. Judged by the slot it would be
    // outside; judged by the cell it is inside, and that is what must count.
    Driver.Click(At(d.Left + 4, d.Top + 4), 1);
    Driver.RunUntilIdle();
    EXPECT_EQ(Range(), range);
    EXPECT_EQ(Marks(), "-xx/x.x");
    EXPECT_EQ(t.GetInplaceEditor(), nullptr);
  }
}

TEST_F(TableMouseTest, SelectedCellsArePaintedInTheSelectionColour) {
  TDVTableItemInfo& t = LoadTable("a b / c d");
  t.SelectCellRange(0, 1, 1, 0);
  Driver.RunUntilIdle();
  const auto shot = Driver.WindowShot(Edit->Handle());
  // Cell positions are relative to the table, while the shot is read in the editor's client
  // coordinates, so this offset is added to each pixel looked up.
  const platform::TPoint origin = Edit->ScreenToClient(At(0, 0));
  const auto back = [&](int row, int col) {
    const TDVTableCellData& cell = *t.GetCell(row, col);
    // The lower right corner of the cell's box, clear of its text.
    return shot->PixelColor(origin.X + cell.Left + cell.Width - 2, origin.Y + cell.Top + cell.Height - 2);
  };
  EXPECT_EQ(back(0, 1), richdoc::SelBack);
  EXPECT_EQ(back(1, 1), richdoc::SelBack);
  EXPECT_NE(back(0, 0), richdoc::SelBack);
  EXPECT_NE(back(1, 0), richdoc::SelBack);
  // The text of the selected cells is drawn in the selection's text colour, the others' in their own.
  const auto ink = [&](const platform::TDib& in, int row, int col, platform::TColor color) {
    const TDVTableCellData& cell = *t.GetCell(row, col);
    int count = 0;
    // Counts exact matches of the colour over the cell's whole box. The checks only ask for none
    // or some, so they do not depend on the shapes of the letters.
    for (int y = cell.Top; y < cell.Top + cell.Height; ++y)
      for (int x = cell.Left; x < cell.Left + cell.Width; ++x) count += in.PixelColor(origin.X + x, origin.Y + y) == color;
    return count;
  };
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_GT(ink(*shot, row, 1, richdoc::SelText), 0);
    EXPECT_EQ(ink(*shot, row, 1, platform::clBlack), 0);
    EXPECT_GT(ink(*shot, row, 0, platform::clBlack), 0);
    EXPECT_EQ(ink(*shot, row, 0, richdoc::SelText), 0);
  }
  // The whole document selected, the table with it: every cell's text.
  Edit->SelectAll();
  Edit->Invalidate();
  Driver.RunUntilIdle();
  const auto all = Driver.WindowShot(Edit->Handle());
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
      // Column 0 showed no selected text before, so this also proves that selecting the document
      // reaches cells outside the earlier cell selection.
      EXPECT_GT(ink(*all, row, col, richdoc::SelText), 0);
      EXPECT_EQ(ink(*all, row, col, platform::clBlack), 0);
    }
}

// Selected cells merged and the document laid out anew: the merged cell stays selected until a
// click elsewhere in the document ends the selection.
TEST_F(TableMouseTest, ACellSelectionOutlivesARelayoutAndEndsWithAClickElsewhere) {
  TDVTableItemInfo& t = LoadTable("a b / c d", NoEditing | DVTableOpt(dvtoEditing));
  // The reference c serves only the drag: after the merge below, slot 1,0 is covered by a and has
  // no cell of its own.
  const TDVTableCellData &a = *t.GetCell(0, 0), &c = *t.GetCell(1, 0);
  DragIn({a.Left + 4, a.Top + 4}, {c.Left + 4, c.Top + 4});
  ASSERT_EQ(Marks(), "x-/x-");
  t.MergeCells(0, 0, 1, 2, false);
  // As after an edit: the caret's place kept.
  Ed().FormatDrawLines(true, true, true, false, nullptr, 0, false);
  Driver.RunUntilIdle();
  // The merge spans one column and two rows, so a now fills column 0 and the slot under it shows
  // as covered. The selection has to survive both the merge and the new layout.
  EXPECT_EQ(Marks(), "x-/.-");
  EXPECT_EQ(Ed().GetInnerSelectionItem(), &t);
  // The height is read after the new layout, so the click lands just below the table as it now
  // stands.
  Driver.Click(At(4, t.Layout().Height + 4));
  Driver.RunUntilIdle();
  EXPECT_EQ(Marks(), "--/.-");
  EXPECT_EQ(Range(), "none");
}

}  // namespace
}  // namespace richedit
