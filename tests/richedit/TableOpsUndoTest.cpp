// The table's structural operations in an editor: each is one undo group; undoing it gives back
// the grid, the cells' contents and their properties as they were, redoing gives the state after
// the operation, and the cycle can be repeated.
#include <functional>

#include "TableUndoFixture.h"
#include "richdoc/base/DocViewError.h"

namespace richedit {
namespace {

// Drives table operations through an editor and compares text snapshots of the table taken before
// the operation, after it, after an undo and after a redo. LoadTable builds the table from a
// layout string, DescribeGrid turns a grid back into such a string, and State gives the snapshot
// the tests compare. The first test takes a list of cases through the same two undo and redo
// rounds; those after it cover templates, painting, refused calls, the undo limit and longer
// chains. After an undo or redo the table is fetched again with Table() rather than through the
// earlier reference.
struct TTableOpCase {
  const char* Name;
  // The grid as text: "/" parts the rows, "_" is a cell without content, "." a slot covered by a
  // merged cell, ":2x1" a span of two rows by one column, "+" parts paragraphs, and ",w" and ",h"
  // give the best width and height.
  const char* Layout;
  // Must change the table in exactly one undo group, because the check on UndoGroups ends the
  // whole test, not just this case.
  std::function<void(TDVTableItemInfo&)> Op;
  const char* After;  // DescribeGrid after the operation
};

class TableOpsUndoTest : public TableUndoTest {};

TEST_F(TableOpsUndoTest, EveryOperationIsUndoneAndRedoneToTheStatesBeforeAndAfter) {
  // Sizes follow the span when it shrinks: h30 over three rows becomes h20 when one row goes (30 *
  // 2 / 3) and h10 when two go, and w90 split over three columns gives w30 each. Deleting the row
  // or column that holds a merged cell's first slot loses its content, so "_" takes over the rest
  // of the span. A merge joins the contents row by row and an empty cell adds no paragraph. A
  // percentage width, w-30, wins over the pixel widths 100 and 50.
  const TTableOpCase cases[] = {
      {"row inserted", "a b / c d", [](TDVTableItemInfo& t) { t.InsertRows(1, 1, -1); }, "a b / _ _ / c d"},
      {"rows appended", "a b", [](TDVTableItemInfo& t) { t.InsertRows(1, 2, -1); }, "a b / _ _ / _ _"},
      {"row inserted through a merged cell", "a:2x1 b / . d", [](TDVTableItemInfo& t) { t.InsertRows(1, 1, -1); },
       "a:3x1 b / . _ / . d"},
      {"rows copying a row with a wide cell", "a,w40 b:1x2,w80 . / c d e",
       [](TDVTableItemInfo& t) { t.InsertRows(0, 2, 0); },
       "_,w40 _:1x2,w80 . / _,w40 _:1x2,w80 . / a,w40 b:1x2,w80 . / c d e"},
      {"column copying a tall cell", "a:2x1,h20 b / . d / e f",
       [](TDVTableItemInfo& t) { t.InsertColumns(1, 1, 0); }, "a:2x1,h20 _:2x1,h20 b / . . d / e _ f"},
      {"column inserted through a merged cell", "a:1x2 . / c d",
       [](TDVTableItemInfo& t) { t.InsertColumns(1, 2, -1); }, "a:1x4 . . . / c _ _ d"},
      {"middle row of a tall cell deleted", "a:3x1 b / . c / . d",
       [](TDVTableItemInfo& t) { t.DeleteRows(1, 1, false); }, "a:2x1 b / . d"},
      {"first row of a tall cell deleted", "a:3x1,h30 b / . c / . d",
       [](TDVTableItemInfo& t) { t.DeleteRows(0, 1, true); }, "_:2x1,h20 c / . d"},
      {"last rows deleted, heights adjusted", "a:3x1,h30 b / . c / . d",
       [](TDVTableItemInfo& t) { t.DeleteRows(1, 5, true); }, "a,h10 b"},
      {"all rows deleted", "a b / c+x d", [](TDVTableItemInfo& t) { t.DeleteRows(0, 2, false); }, ""},
      {"first column of a wide cell deleted", "a:1x3,w90 . . / b c d",
       [](TDVTableItemInfo& t) { t.DeleteColumns(0, 1, true); }, "_:1x2,w60 . / c d"},
      {"middle columns deleted", "a:2x3 . . x / . . . y / p q r s",
       [](TDVTableItemInfo& t) { t.DeleteColumns(1, 2, false); }, "a:2x1 x / . y / p s"},
      {"block merged with its contents", "a b c / d e f",
       [](TDVTableItemInfo& t) { t.MergeCells(0, 0, 2, 2, true); }, "a+b+d+e:2x2 . c / . . f"},
      {"empty and two-paragraph cells merged", "a b+x c / _ e f",
       [](TDVTableItemInfo& t) { t.MergeCells(0, 0, 2, 2, true); }, "a+b+x+e:2x2 . c / . . f"},
      {"merged best width", "a,w100 b,w50 / c,w-30 d", [](TDVTableItemInfo& t) { t.MergeCells(0, 0, 2, 2, true); },
       "a+b+c+d:2x2,w-30 . / . ."},
      {"empty rows deleted", "a:3x1 b:2x1 / . . / . c",
       [](TDVTableItemInfo& t) { t.DeleteEmptyRows(); }, "a:2x1 b / . c"},
      {"cells cleared", "a b / c+x d", [](TDVTableItemInfo& t) { t.ClearCells({0, 1, 1}, {1, 0, 1}); },
       "a _ / _ _"},
      {"merged block split", "a+x:2x2 . c / . . f", [](TDVTableItemInfo& t) { t.SplitCell(0, 0); },
       "a+x _ c / _ _ f"},
      {"wide cell split, its width shared", "a:1x3,w90 . . / d e f", [](TDVTableItemInfo& t) { t.SplitCell(0, 0); },
       "a,w30 _,w30 _,w30 / d e f"},
  };
  for (const TTableOpCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one editor, so the count of one group below holds only because each load
    // starts with an empty undo list.
    TDVTableItemInfo& table = LoadTable(c.Layout);
    const std::string before = State(table);
    c.Op(table);
    Ed().Format(false);
    EXPECT_EQ(DescribeGrid(table.Rows()), c.After);
    EXPECT_TRUE(GridIsSound(table.Rows()));
    const std::string after = State(table);
    ASSERT_EQ(UndoGroups(), 1);
    // The first round undoes the operation itself, the second undoes what Redo did, so a redo that
    // recorded too little for another undo fails here.
    for (int round = 0; round < 2; ++round) {
      Ed().Undo();
      EXPECT_EQ(State(Table()), before);
      EXPECT_TRUE(GridIsSound(Table().Rows()));
      ExpectLinesOfFullFormat();
      Ed().Redo();
      EXPECT_EQ(State(Table()), after);
      EXPECT_TRUE(GridIsSound(Table().Rows()));
      ExpectLinesOfFullFormat();
    }
    // Each round ends with a redo, so the group is back on the undo side and nothing is left to
    // redo.
    EXPECT_EQ(UndoGroups(), 1);
    EXPECT_FALSE(Ed().CanRedo());
  }
}

TEST_F(TableOpsUndoTest, NewCellsCopyTheTemplatesBordersAndBackgroundAlsoWhenRedone) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  TDVTableCellData& tmpl = *table.GetCell(0, 0);
  tmpl.SetColor(platform::clRed);
  tmpl.SetVAlign(dvcBottom);
  richdoc::TDVBooleanRect sides(false);
  sides.SetTop(true);
  tmpl.SetVisibleBorders(sides);
  tmpl.SetBackgroundImage(Picture(5).get());
  tmpl.SetBackgroundStyle(richdoc::dvbsTiled);
  // Taken once the template cell has its properties, so that the undo has only the inserted column
  // to take back.
  const std::string before = State(table);
  table.InsertColumns(1, 1, 0);
  const std::string after = State(table);
  // Column 1 is the inserted one, copied from column 0. It is checked before the undo, which takes
  // this cell out of the grid again.
  const TDVTableCellData& made = *table.GetCell(0, 1);
  EXPECT_EQ(made.Color(), platform::clRed);
  EXPECT_EQ(made.VAlign(), dvcBottom);
  // Only the second flag, the top side, is set, as on the template.
  EXPECT_TRUE(made.VisibleBorders().IsEqualToValues(false, true, false, false));
  ASSERT_NE(made.BackgroundImage(), nullptr);
  EXPECT_EQ(made.BackgroundStyle(), richdoc::dvbsTiled);
  Ed().Undo();
  EXPECT_EQ(State(Table()), before);
  Ed().Redo();
  EXPECT_EQ(State(Table()), after);
  // Without a template the new cells have the properties of a new cell.
  Table().InsertColumns(0, 1, -1);
  // A cell made on its own supplies the expected defaults, so the test doesn't repeat their
  // values.
  const TDVTableCellData fresh(nullptr);
  const TDVTableCellData& plain = *Table().GetCell(0, 0);
  EXPECT_EQ(plain.Color(), fresh.Color());
  EXPECT_EQ(plain.VAlign(), fresh.VAlign());
  EXPECT_TRUE(plain.VisibleBorders().IsEqualToValues(true, true, true, true));
  EXPECT_EQ(plain.Background(), nullptr);
}

// An operation repaints the editor; the paint may come before the document is formatted again.
TEST_F(TableOpsUndoTest, APaintBeforeTheReformatReadsNoPlaceTheLayoutLacks) {
  // Each operation gives the grid places the formatted layout has no entry for: rows 2 to 4,
  // columns 2 to 4, or slot (0, 1), which the wide cell covered until it was split.
  const std::function<void(TDVTableItemInfo&)> ops[] = {
      [](TDVTableItemInfo& t) { t.InsertRows(2, 3, -1); }, [](TDVTableItemInfo& t) { t.InsertColumns(2, 3, -1); },
      [](TDVTableItemInfo& t) { t.SplitCell(0, 0); }};
  for (const auto& op : ops) {
    TDVTableItemInfo& table = LoadTable("a:1x2 . / c d");
    op(table);
    Editor->Invalidate();
    Driver.RunUntilIdle();  // paints with the old layout
    Editor->FormatDocument();
    Driver.RunUntilIdle();
    EXPECT_TRUE(GridIsSound(table.Rows()));
    // The reformat brings the layout level with the grid again; after the first operation that
    // means 2 + 3 = 5 row starts.
    EXPECT_EQ(table.Layout().RowStarts.size(), static_cast<size_t>(table.Rows().RowCount()));
  }
}

TEST_F(TableOpsUndoTest, BadArgumentsRaiseAndRecordNothing) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  const std::string before = State(table);
  // On this 2 by 2 table index 2 is a valid place to insert, since it appends, but not a row or
  // column to copy, delete, merge or split. A count of 0 is refused as well.
  const std::function<void()> bad[] = {
      [&] { table.InsertRows(3, 1, -1); },     [&] { table.InsertRows(0, 1, 2); },
      [&] { table.InsertColumns(-1, 1, -1); }, [&] { table.InsertColumns(0, 0, -1); },
      [&] { table.DeleteRows(0, 3, false); },  [&] { table.DeleteRows(2, 1, false); },
      [&] { table.DeleteColumns(0, 3, false); }, [&] { table.DeleteColumns(1, 0, false); },
      [&] { table.MergeCells(2, 0, 2, 2, false); }, [&] { table.SplitCell(2, 0); },
      [&] { table.SplitCell(0, -1); },
  };
  for (const auto& op : bad) EXPECT_THROW(op(), richdoc::EDocViewError);
  EXPECT_EQ(State(table), before);
  EXPECT_EQ(UndoGroups(), 0);
}

// A group opened at the undo limit drops the oldest one: a change that is refused or changes
// nothing must not cost it.
TEST_F(TableOpsUndoTest, ChangesThatChangeNothingKeepTheOldestUndoGroup) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  const std::string first = State(table);
  // The two inserts below fill this limit exactly, so one more group would push out the row
  // insert.
  Ed().SetUndoLimit(2);
  table.InsertRows(2, 1, -1);
  table.InsertColumns(2, 1, -1);
  EXPECT_THROW(table.DeleteRows(5, 1, false), richdoc::EDocViewError);
  table.MergeCells(0, 0, 1, 1, false);
  table.MergeCells(0, 0, 3, 2, false);  // refused: row 1 would keep no cell of its own
  // The inserted row has blank cells of its own and is not empty in this sense; a row is dropped
  // only when all its slots are covered by merged cells.
  table.DeleteEmptyRows();
  // From here on each call sets the value already in place.
  table.SetTableProperty("CellPadding", table.CellPadding);
  table.SetCellBestWidth(0, 0, 0);
  table.SetCellVisibleBorders(0, 0, true, true, true, true);
  table.SetBackgroundImage(nullptr);
  // The count would be 2 even if a group had been lost, because of the limit. Only the two undos
  // that reach the first state prove that the row insert was kept.
  EXPECT_EQ(UndoGroups(), 2);
  Ed().Undo();
  Ed().Undo();
  EXPECT_EQ(State(Table()), first);
}

// Unlike a bad index, a merge that can't be done raises no exception. With true as the last
// argument the same 2 by 2 merge goes through, as in the "merged best width" case.
TEST_F(TableOpsUndoTest, ARefusedMergeBeepsAndRecordsNothing) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  const int beeps = Beeps();
  table.MergeCells(0, 0, 2, 2, false);  // would leave column 1 without a cell of its own
  EXPECT_EQ(DescribeGrid(table.Rows()), "a b / c d");
  EXPECT_EQ(UndoGroups(), 0);
  EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(TableOpsUndoTest, WithoutUndoTheOperationsStillWork) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  Ed().SetUndoLimit(0);
  table.InsertRows(1, 1, -1);
  // Allowed although the last argument is false: rows 1 and 2 still have their own cells in both
  // columns. Deleting column 1 then narrows the merged cell to a single slot.
  table.MergeCells(0, 0, 2, 1, false);
  table.DeleteColumns(1, 1, false);
  EXPECT_EQ(DescribeGrid(table.Rows()), "a+b / _ / c");
  EXPECT_TRUE(GridIsSound(table.Rows()));
  EXPECT_FALSE(Ed().CanUndo());
}

TEST_F(TableOpsUndoTest, ANewOperationDropsTheRedoList) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  table.InsertRows(0, 1, -1);
  Ed().Undo();
  ASSERT_TRUE(Ed().CanRedo());
  // The undone insert left the loaded grid, so the one undo after this deletion must give that
  // grid back.
  Table().DeleteRows(1, 1, false);
  EXPECT_FALSE(Ed().CanRedo());
  Ed().Undo();
  EXPECT_EQ(DescribeGrid(Table().Rows()), "a b / c d");
}

TEST_F(TableOpsUndoTest, OperationsUndoneInTurnGiveBackEachEarlierState) {
  TDVTableItemInfo& table = LoadTable("a b c / d e f / g h i");
  std::vector<std::string> states{State(table)};
  // The merged block covers rows 0 and 1 of columns 1 and 2, so the column inserted next goes in
  // through it and the row deleted after that is its lower half.
  table.MergeCells(0, 1, 2, 2, true);
  states.push_back(State(table));
  table.InsertColumns(2, 1, 1);
  states.push_back(State(table));
  table.DeleteRows(1, 1, true);
  states.push_back(State(table));
  table.InsertRows(1, 2, 0);
  states.push_back(State(table));
  EXPECT_TRUE(GridIsSound(table.Rows()));
  // states[k] is the table after k operations, so undoing operation k must give states[k - 1]; the
  // loop stops before k reaches 0, which has nothing to undo.
  for (size_t k = states.size() - 1; k > 0; --k) {
    Ed().Undo();
    EXPECT_EQ(State(Table()), states[k - 1]) << k;
  }
  for (size_t k = 1; k < states.size(); ++k) {
    Ed().Redo();
    EXPECT_EQ(State(Table()), states[k]) << k;
  }
}

// The parked cells stay parallel to the lists, also where a listed slot is empty, so that each
// comes back to its own slot.
TEST_F(TableGridTest, ClearedCellsComeBackToTheirSlotsWhenAListedSlotIsEmpty) {
  TDVTableRows& grid = Build("a:1x2 . / c d");
  TTestParking parking(Main.get());
  std::vector<std::unique_ptr<TDVTableCellData>> parked;
  // The lists name the slots (0, 1), (0, 0) and (1, 1). The first is covered by the wide cell and
  // has nothing to park; if it were skipped in the parked list, "a" would be paired with (0, 1) on
  // the way back.
  const std::vector<int> rows{0, 0, 1}, cols{1, 0, 1};
  grid.ClearCells(&parked, rows, &parking, cols);
  // The cleared cell keeps its span; only its content is gone.
  EXPECT_EQ(DescribeGrid(grid), "_:1x2 . / c _");
  grid.RestoreClearedCells(parked, rows, cols);
  EXPECT_EQ(DescribeGrid(grid), "a:1x2 . / c d");
  EXPECT_TRUE(GridIsSound(grid));
}

// A document with no editor around it has no one to allow a change: its table's cells stay.
TEST_F(TableOpsUndoTest, ATableInADocumentNoEditorHoldsChangesNothing) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  ASSERT_EQ(Ed().Events(), nullptr);
  table.SelectCellRange(0, 0, 1, 1);
  // Makes sure there are cells to clear, so that an unchanged table can't be put down to an empty
  // selection.
  ASSERT_TRUE(table.HasInnerSelection());
  const std::string before = State(table);
  table.ClearSelectedCells();
  EXPECT_EQ(State(table), before);
  EXPECT_EQ(UndoGroups(), 0);
}

}  // namespace
}  // namespace richedit
