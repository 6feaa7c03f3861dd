// The table grid: merging, inserting, deleting and cutting cells, which cell covers a position,
// and the measures formatting reads. Every structural case runs twice: once recording nothing
// (what it removes is freed) and once recording, after which its recorded steps are undone and
// the grid must be as before.
#include <functional>
#include <string>

#include "TableGridFixture.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richdoc/base/DocViewError.h"

namespace richedit {
namespace {

using richdoc::EDocViewError;

// Cuts a cell the way the grid's operations do: the step is recorded first.
void SplitRecorded(TDVTableRows& g, int row, int col, bool adjust, int at, bool vert) {
  // Row and col must name the slot where the cell starts, since the pointer is used below to read
  // its best size. The size is read before the cut because a cut with adjust changes it: a height
  // of 90 over three rows, cut after the first, becomes 30 and 60, and the record needs the 90.
  const TDVTableCellData* cell = g.GetCell(row, col);
  // An item number of -1 means that no undo is being recorded, and then the cut is made without a
  // record.
  if (const int itemNo = g.Recorder().UndoItemNo(); itemNo != -1) {
    if (vert)
      g.Recorder().RecordSplitCellVert(itemNo, row, col, at, cell->BestWidth(), adjust);
    else
      g.Recorder().RecordSplitCellHorz(itemNo, row, col, at, cell->BestHeight(), adjust);
  }
  if (vert)
    g.SplitCellVert(row, col, adjust, at);
  else
    g.SplitCellHorz(row, col, adjust, at);
}

// Merges the first cols cells of row 0 as the table item does (their widths summed) and cuts the
// merged cell apart again.
std::function<void(TDVTableRows&)> MergeAndSplitFirstRow(int cols) {
  // The count is captured by value because the returned function is kept in the case table and
  // runs long after this call has ended. The last argument of MergeCells asks for the widths to be
  // merged, which the cases with unequal columns depend on.
  return [cols](TDVTableRows& g) {
    g.MergeCells(0, 0, cols, 1, false, true);
    g.SplitCell(0, 0);
  };
}

// Layouts are written row by row with " / " between rows and one word per slot. A "." is a slot
// covered by a merged cell, "_" a cell without text, "a+b" a cell holding two items. A span is
// rows by columns, so "a:2x1" is two rows tall. ",w" and ",h" give the best width and height, and
// a negative width is a percentage.
struct TGridCase {
  const char* Name;
  const char* Before;
  std::function<void(TDVTableRows&)> Op;
  const char* After;
};

// GoogleTest finds this function by argument lookup and prints the case's name in its messages;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const TGridCase& c, std::ostream* os) { *os << c.Name; }

// Before must be spelt exactly as DescribeGrid writes it, because the undo test compares the
// restored grid with that text. Names must still differ once their punctuation has become
// underscores. Sizes follow the share of lines kept: a height of 90 over three rows becomes 60
// when one row is deleted, and a width of -60 over three columns, cut after the second without
// adjusting, leaves -60 on the old cell and gives the new one -20.
const TGridCase kGridCases[] = {
    // Merging.
    {"merge 2x2", "a b c / d e f / g h i", [](TDVTableRows& g) { g.MergeCells(0, 0, 2, 2, false, false); },
     "a+b+d+e:2x2 . c / . . f / g h i"},
    {"merge skips empty cells' text", "a _ c / d e f", [](TDVTableRows& g) { g.MergeCells(0, 0, 3, 1, false, false); },
     "a+c:1x3 . . / d e f"},
    {"merge clips spans to the grid", "a b c / d e f", [](TDVTableRows& g) { g.MergeCells(0, 1, 5, 1, false, false); },
     "a b+c:1x2 . / d e f"},
    {"merge of exactly one merged cell does nothing", "a:2x2 . c / . . f / g h i",
     [](TDVTableRows& g) { g.MergeCells(0, 0, 2, 2, false, false); }, "a:2x2 . c / . . f / g h i"},
    {"merge crossed by a merged cell is refused", "a:1x2 . c / d e f",
     [](TDVTableRows& g) { g.MergeCells(0, 1, 2, 2, false, false); }, "a:1x2 . c / d e f"},
    {"merge leaving an empty row is refused", "a b / c d", [](TDVTableRows& g) { g.MergeCells(0, 0, 2, 2, false, false); },
     "a b / c d"},
    {"merge leaving an empty row when allowed", "a b / c d",
     [](TDVTableRows& g) { g.MergeCells(0, 0, 2, 2, true, false); }, "a+b+c+d:2x2 . / . ."},
    {"merge adjusts BestWidth", "a,w100 b,w50 x / c,w-30 d y / e f z",
     [](TDVTableRows& g) { g.MergeCells(0, 0, 2, 2, false, true); }, "a+b+c+d:2x2,w-30 . x / . . y / e f z"},
    {"merge of merged cells", "a:2x1 b x / . c y / d e z",
     [](TDVTableRows& g) { g.MergeCells(0, 0, 2, 2, false, false); }, "a+b+c:2x2 . x / . . y / d e z"},

    // Inserting columns.
    {"insert column", "a b / c d", [](TDVTableRows& g) { g.InsertCols(1, 1, -1); }, "a _ b / c _ d"},
    {"insert columns at the end", "a b / c d", [](TDVTableRows& g) { g.InsertCols(2, 2, -1); },
     "a b _ _ / c d _ _"},
    {"insert column inside a wide cell", "a:1x2 . / c d", [](TDVTableRows& g) { g.InsertCols(1, 1, -1); },
     "a:1x3 . . / c _ d"},
    {"insert column copies a template", "a b,w90,h20 / c d", [](TDVTableRows& g) { g.InsertCols(0, 1, 1); },
     "_,w90,h20 a b,w90,h20 / _ c d"},
    {"insert column copies a tall template", "a t:2x1 / c . / e f", [](TDVTableRows& g) { g.InsertCols(2, 1, 1); },
     "a t:2x1 _:2x1 / c . . / e f _"},
    {"insert column divides a wide template's width", "a:1x2,w90 . / c d", [](TDVTableRows& g) { g.InsertCols(0, 1, 0); },
     "_,w45 a:1x2,w90 . / _ c d"},
    // The tall template's copy stops above the row that the widened cell w covers.
    {"insert column clips a template's span", "a b t:2x1 / w:1x2 . . / g h i",
     [](TDVTableRows& g) { g.InsertCols(1, 1, 2); }, "a _ b t:2x1 / w:1x3 . . . / g _ h i"},

    // Inserting rows.
    {"insert row", "a b / c d", [](TDVTableRows& g) { g.InsertRows(1, 1, -1); }, "a b / _ _ / c d"},
    {"insert rows at the end", "a b / c d", [](TDVTableRows& g) { g.InsertRows(2, 2, -1); },
     "a b / c d / _ _ / _ _"},
    {"insert row inside a tall cell", "a:2x1 b / . d", [](TDVTableRows& g) { g.InsertRows(1, 1, -1); },
     "a:3x1 b / . _ / . d"},
    {"insert row copies a wide template", "a b c / w:1x2,h30 . f", [](TDVTableRows& g) { g.InsertRows(0, 1, 1); },
     "_:1x2,h30 . _ / a b c / w:1x2,h30 . f"},
    {"insert row divides a tall template's height", "a:2x1,h60 b / . d", [](TDVTableRows& g) { g.InsertRows(0, 1, 0); },
     "_,h30 _ / a:2x1,h60 b / . d"},
    // The wide template's copy stops left of the column that the grown cell w covers.
    {"insert row clips a template's span", "a b w:2x1 / t:1x2 . . / g s:1x2 .",
     [](TDVTableRows& g) { g.InsertRows(1, 1, 2); }, "a b w:3x1 / _ _ . / t:1x2 . . / g s:1x2 ."},

    // Deleting rows.
    {"delete row", "a b / c d / e f", [](TDVTableRows& g) { g.DeleteRows(1, 1, false); }, "a b / e f"},
    {"delete the middle row of a tall cell", "a:3x1 b / . c / . d", [](TDVTableRows& g) { g.DeleteRows(1, 1, false); },
     "a:2x1 b / . d"},
    {"delete the first row of a tall cell", "a:3x1 b / . c / . d", [](TDVTableRows& g) { g.DeleteRows(0, 1, false); },
     "_:2x1 c / . d"},
    {"delete rows adjusts heights", "a:3x1,h90 b / . c / . d", [](TDVTableRows& g) { g.DeleteRows(2, 1, true); },
     "a:2x1,h60 b / . c"},
    {"delete rows cuts with heights", "a:3x1,h90 b / . c / . d", [](TDVTableRows& g) { g.DeleteRows(0, 2, true); },
     "_,h30 d"},
    {"delete rows clips the count", "a b / c d / e f", [](TDVTableRows& g) { g.DeleteRows(1, 8, false); }, "a b"},

    // Deleting columns.
    {"delete column", "a b c / d e f", [](TDVTableRows& g) { g.DeleteCols(1, 1, false); }, "a c / d f"},
    {"delete a column of a wide cell", "a:1x3 . . / d e f", [](TDVTableRows& g) { g.DeleteCols(1, 1, false); },
     "a:1x2 . / d f"},
    {"delete the first column of a wide cell", "a:1x3 . . / d e f", [](TDVTableRows& g) { g.DeleteCols(0, 1, false); },
     "_:1x2 . / e f"},
    {"delete columns adjusts widths", "a:1x3,w90 . . / d e f", [](TDVTableRows& g) { g.DeleteCols(0, 2, true); },
     "_,w30 / f"},
    {"delete columns under a merged block", "a:2x2 . c / . . f", [](TDVTableRows& g) { g.DeleteCols(1, 2, true); },
     "a:2x1 / ."},

    // Cutting merged cells.
    {"split a tall cell", "a:3x1,h90 b / . c / . d", [](TDVTableRows& g) { SplitRecorded(g, 0, 0, true, 1, false); },
     "a,h30 b / _:2x1,h60 c / . d"},
    {"split a wide cell", "a:1x3,w-60 . . / d e f", [](TDVTableRows& g) { SplitRecorded(g, 0, 0, false, 2, true); },
     "a:1x2,w-60 . _,w-20 / d e f"},
    {"split a block", "a:2x2 . / . . / e f", [](TDVTableRows& g) { SplitRecorded(g, 0, 0, false, 1, false); },
     "a:1x2 . / _:1x2 . / e f"},
    // Cut again, a cell merged over columns of unequal widths gives each column its width back.
    {"merge and split keep pixel widths", "a,w65 b,w79 / c,w65 d,w79", MergeAndSplitFirstRow(2),
     "a+b,w65 _,w79 / c,w65 d,w79"},
    {"merge and split keep three widths", "a,w40 b,w60 c,w100 / d,w40 e,w60 f,w100", MergeAndSplitFirstRow(3),
     "a+b+c,w40 _,w60 _,w100 / d,w40 e,w60 f,w100"},
    {"merge and split keep percent widths", "a,w-20 b,w-30 / c,w-20 d,w-30", MergeAndSplitFirstRow(2),
     "a+b,w-20 _,w-30 / c,w-20 d,w-30"},
};

// Joining the grid fixture with the parameter interface lets both tests below run over the same
// table, so a new entry is checked with and without recording.
class TableGridCaseTest : public TableGridTest, public ::testing::WithParamInterface<TGridCase> {};

TEST_P(TableGridCaseTest, WithoutUndo) {
  const TGridCase& c = GetParam();
  Build(c.Before);
  // A layout that is broken before the operation stops the test here, so that a mistake in the
  // table isn't taken for a fault of the operation.
  ASSERT_TRUE(GridIsSound(*Grid));
  c.Op(*Grid);
  EXPECT_EQ(DescribeGrid(*Grid), c.After);
  // The description alone can't prove the grid sound, so its structure is checked separately after
  // the operation.
  EXPECT_TRUE(GridIsSound(*Grid));
}

// The operation must give the same grid as without recording, everything it took out must know the
// parking that holds it, and undoing must bring back the starting layout, sizes and spans
// included.
TEST_P(TableGridCaseTest, RecordedStepsUndo) {
  const TGridCase& c = GetParam();
  Build(c.Before);
  TTestRecorder recorder(Main.get());
  Grid->SetRecorder(&recorder);
  c.Op(*Grid);
  EXPECT_EQ(DescribeGrid(*Grid), c.After);
  EXPECT_TRUE(GridIsSound(*Grid));
  // A parking holds what a step removed in up to three forms: whole rows, single cells, and cells
  // emptied by a merge. Each form is checked on its own, and a step that uses just one leaves the
  // other lists empty.
  for (const auto& parking : recorder.Parkings) {
    for (const auto& row : parking->Rows)
      for (int i = 0; i < row->Count(); ++i) {
        // A parked row still has its covered slots, which hold no cell, so null is expected here
        // and skipped.
        if (const TDVTableCellData* cell = row->GetCell(i)) {
          EXPECT_EQ(cell->ParkedIn(), parking.get());
        }
      }
    for (const auto& cell : parking->Cells) {
      // The list of single cells can have empty entries too. Those that are filled must have left
      // their row as well, since a link to the old row would point at something the cell no longer
      // belongs to.
      if (cell) {
        EXPECT_TRUE(cell->ParkedIn() == parking.get() && !cell->Row());
      }
    }
    for (const auto& merged : parking->Merged) EXPECT_EQ(merged.Cell->ParkedIn(), parking.get());
  }
  // The undo has to run while the recorder and its parkings are alive, because the removed rows
  // and cells come back from there.
  recorder.Undo(*Grid);
  EXPECT_EQ(DescribeGrid(*Grid), c.Before);
  EXPECT_TRUE(GridIsSound(*Grid));
  // The recorder is a local of this test while the grid belongs to the fixture, so the grid must
  // let go of it before the test returns.
  Grid->SetRecorder(nullptr);
}

// The function at the end makes each test's name from its case, so that one case can be picked by
// name when running the tests.
INSTANTIATE_TEST_SUITE_P(Cases, TableGridCaseTest, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<TGridCase>& info) {
                           std::string name;
                           // GoogleTest accepts just letters, digits and underscores here, so
                           // "merge skips empty cells' text" becomes
                           // "merge_skips_empty_cells__text", with one underscore for the
                           // apostrophe and one for the space. The cast matters because isalnum is
                           // undefined for negative char values.
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The numbers stand in the order of the arguments: the column span comes before the row span, the
// reverse of the layout notation and of the failure message.
struct TCanMergeCase {
  const char* Layout;
  int Row, Col, ColSpan, RowSpan;
  bool AllowEmptyLines;
  bool Expected;
};

// Without AllowEmptyLines a merge must leave each row and column a cell that starts in it. Merging
// the top left 2x2 of a 3x3 grid passes, since f still starts in row 1 and h in column 1. In a 2x2
// grid the same merge leaves nothing starting in row 1 or column 1.
TEST_F(TableGridTest, CanMergeCells) {
  const TCanMergeCase cases[] = {
      {"a b / c d", 0, 0, 2, 1, false, true},
      {"a b / c d", 0, 0, 1, 2, false, true},
      {"a b / c d", 0, 0, 2, 2, false, false},  // no cell would start in row 1 or column 1
      {"a b / c d", 0, 0, 2, 2, true, true},
      {"a b / c d", 1, 1, 1, 1, false, false},  // nothing to merge
      {"a:1x2 . / c d", 0, 0, 2, 1, false, false},  // already one cell
      {"a:1x2 . / c d", 0, 1, 1, 2, false, false},  // a starts left of the block
      {"a:2x1 b / . d / e f", 1, 0, 2, 1, false, false},  // a starts above the block
      {"a:2x1 b / . d / e f", 0, 0, 2, 3, false, false},  // would leave empty rows
      {"a:2x1 b / . d / e f", 0, 0, 2, 2, false, false},  // column 1 keeps no other cell
      {"a b c / d e f / g h i", 0, 0, 2, 2, false, true},
      {"a:1x2 . b / c d e", 1, 1, 2, 1, false, true},  // the block's first column needs no cell of its own outside
      {"a:2x2 . c / . . f", 0, 0, 2, 2, true, false},  // one cell only
      {"a b c / d e f", 0, 1, 9, 1, false, true},        // clipped to the grid
  };
  for (const TCanMergeCase& c : cases) {
    Build(c.Layout);
    EXPECT_EQ(Grid->CanMergeCells(c.Row, c.Col, c.ColSpan, c.RowSpan, c.AllowEmptyLines), c.Expected)
        << c.Layout << " at " << c.Row << "," << c.Col << " " << c.RowSpan << "x" << c.ColSpan;
    // Asking must not alter the grid, whatever the answer is.
    EXPECT_TRUE(GridIsSound(*Grid));
  }
}

TEST_F(TableGridTest, BadMergeParametersRaiseAndChangeNothing) {
  Build("a b / c d");
  // The pairs are a column span and a row span. A zero or negative span raises even with empty
  // lines allowed, unlike a merge that is well formed but can't be done, which is merely refused.
  for (auto [colSpan, rowSpan] : {std::pair{0, 2}, std::pair{2, -1}}) {
    EXPECT_THROW(Grid->MergeCells(0, 0, colSpan, rowSpan, true, false), EDocViewError);
    EXPECT_EQ(DescribeGrid(*Grid), "a b / c d");
  }
}

TEST_F(TableGridTest, RefusedMergeBeepsAndRecordsNothing) {
  Build("a b / c d");
  TTestRecorder recorder(Main.get());
  Grid->SetRecorder(&recorder);
  // The beeps are compared with an earlier count because the window system's counter is not reset
  // by this test.
  const int beeps = platform::WindowSystem().BeepCount();
  Grid->MergeCells(0, 0, 2, 2, false, false);
  EXPECT_EQ(platform::WindowSystem().BeepCount(), beeps + 1);
  // The refusal must come before a step group is opened; an "open" left in the log would mean an
  // undo step for a change that did not happen.
  EXPECT_TRUE(recorder.Log.empty());
  Grid->SetRecorder(nullptr);
}

TEST_F(TableGridTest, BadIndexesRaiseAndChangeNothing) {
  const std::function<void(TDVTableRows&)> ops[] = {
      [](TDVTableRows& g) { g.InsertCols(3, 1, -1); },  [](TDVTableRows& g) { g.InsertCols(0, 1, 2); },
      [](TDVTableRows& g) { g.InsertCols(0, 1, -2); },  [](TDVTableRows& g) { g.InsertRows(-1, 1, -1); },
      [](TDVTableRows& g) { g.InsertRows(0, 1, 2); },   [](TDVTableRows& g) { g.InsertRows(0, 0, -1); },
      [](TDVTableRows& g) { g.DeleteRows(0, 3, false); }, [](TDVTableRows& g) { g.DeleteRows(2, 1, false); },
      [](TDVTableRows& g) { g.DeleteRows(1, 0, false); }, [](TDVTableRows& g) { g.DeleteCols(0, 3, false); },
      [](TDVTableRows& g) { g.DeleteCols(-1, 1, false); }, [](TDVTableRows& g) { g.DeleteCols(1, 0, false); },
  };
  for (const auto& op : ops) {
    // Each operation gets a freshly built grid, so one that wrongly changed something can't spoil
    // the check of the next.
    Build("a b / c d");
    EXPECT_THROW(op(*Grid), EDocViewError);
    EXPECT_EQ(DescribeGrid(*Grid), "a b / c d");
  }
}

TEST_F(TableGridTest, StepGroupClosesWhenRecordingFails) {
  Build("a b / c d");
  TTestRecorder recorder(Main.get());
  // The recorder is told to throw in the middle of InsertCols, after the group has been opened and
  // before the operation can finish.
  recorder.ThrowOnInsertCell = true;
  Grid->SetRecorder(&recorder);
  EXPECT_THROW(Grid->InsertCols(1, 1, -1), std::runtime_error);
  // The size is asserted first because front and back on an empty log would be undefined; two
  // entries are the least that an opening and a closing need.
  ASSERT_GE(recorder.Log.size(), 2u);
  EXPECT_EQ(recorder.Log.front(), "open");
  // The group must be closed while the exception passes through, or later steps would be recorded
  // into a group left open.
  EXPECT_EQ(recorder.Log.back(), "close");
  Grid->SetRecorder(nullptr);
}

TEST_F(TableGridTest, MergeAndUndoGiveTheItemsBack) {
  Build("a+x b / c+y+z d / e f");
  TTestRecorder recorder(Main.get());
  Grid->SetRecorder(&recorder);
  // Empty lines are allowed because no cell would start in row 1 after the merge: both of its
  // cells are taken in.
  Grid->MergeCells(0, 0, 2, 2, true, false);
  ASSERT_EQ(DescribeGrid(*Grid), "a+x+b+c+y+z+d:2x2 . / . . / e f");
  ASSERT_EQ(recorder.Parkings.size(), 1u);
  const auto& merged = recorder.Parkings[0]->Merged;
  // Three cells are recorded, not four, since the top left one stays in place and receives the
  // items. The others follow row by row: b with 1 item, c with 3, d with 1. With the 2 items
  // already in the first cell that makes 7, and the counts tell the undo how many go back to each.
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].ItemCount, 1);
  EXPECT_EQ(merged[1].ItemCount, 3);
  EXPECT_EQ(merged[2].ItemCount, 1);
  recorder.Undo(*Grid);
  EXPECT_EQ(DescribeGrid(*Grid), "a+x b / c+y+z d / e f");
  // In the merged cell these items stood among others; back in their own cells, the first item of
  // each must begin a paragraph again.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_TRUE(Grid->GetCell(r, c)->IsParaStart(0));
  EXPECT_TRUE(GridIsSound(*Grid));
  Grid->SetRecorder(nullptr);
}

// Rows are parked whole while deleted columns are parked cell by cell. Row 1 goes first, leaving
// "a b / e f", so deleting column 0 then parks a and e, and e is entry 1.
TEST_F(TableGridTest, DeleteWithRecordingParksRowsAndCells) {
  Build("a b / c d / e f");
  TTestRecorder recorder(Main.get());
  Grid->SetRecorder(&recorder);
  Grid->DeleteRows(1, 1, false);
  Grid->DeleteCols(0, 1, false);
  EXPECT_EQ(DescribeGrid(*Grid), "b / f");
  ASSERT_EQ(recorder.Parkings.size(), 2u);
  ASSERT_EQ(recorder.Parkings[0]->Rows.size(), 1u);
  // The cell is reached through its parked row, which shows that the row kept its cells when it
  // left the grid.
  const TDVTableCellData* parkedCell = recorder.Parkings[0]->Rows[0]->GetCell(0);
  EXPECT_EQ(CellLabel(*parkedCell), "c");
  EXPECT_EQ(parkedCell->GetParentData(), Main.get());  // the record's document answers for it
  ASSERT_EQ(recorder.Parkings[1]->Cells.size(), 2u);
  EXPECT_EQ(CellLabel(*recorder.Parkings[1]->Cells[1]), "e");
  // Each deletion is its own group, with the record written between its opening and its closing.
  EXPECT_EQ(recorder.Log, (std::vector<std::string>{"open", "delrows", "close", "open", "delcols", "close"}));
  recorder.Undo(*Grid);
  EXPECT_EQ(DescribeGrid(*Grid), "a b / c d / e f");
  Grid->SetRecorder(nullptr);
}

TEST_F(TableGridTest, GetMainCellAnswersTheCoveringCell) {
  Build("a:2x2 . c / . . f / g:1x3 . .");
  const struct {
    int Row, Col;
    const char* Label;
    int MRow, MCol;
  } cases[] = {{0, 0, "a", 0, 0}, {0, 1, "a", 0, 0}, {1, 0, "a", 0, 0}, {1, 1, "a", 0, 0},
               {1, 2, "f", 1, 2}, {2, 1, "g", 2, 0}, {2, 2, "g", 2, 0}, {0, 2, "c", 0, 2}};
  for (const auto& c : cases) {
    // GetMainCell returns the column before the row, while the case lists the row first. Both
    // start at -1, which is no valid index, so a value that was not filled in fails the checks.
    int mCol = -1, mRow = -1;
    const TDVTableCellData* cell = Grid->GetMainCell(c.Row, c.Col, mCol, mRow);
    EXPECT_EQ(CellLabel(*cell), c.Label) << c.Row << "," << c.Col;
    EXPECT_EQ(mRow, c.MRow);
    EXPECT_EQ(mCol, c.MCol);
  }
}

// A grid broken by a bad load or a wrong step: asking for a position no single cell covers is an
// error, never a walk past the grid's edge or one that does not end.
TEST_F(TableGridTest, GetMainCellFailsOnACorruptGrid) {
  const struct {
    const char* Layout;
    int Row, Col;
  } cases[] = {
      {"a . / c d", 0, 1},              // covered by no cell
      {". b / c d", 0, 0},              // nothing left or above
      {"c b:2x1 / a:1x2 .", 1, 1},      // covered by two cells
      {"a:1x3 . / c d", 0, 1},          // a span past the grid
      {"a:3x1 b / . d", 1, 0},          // a span past the grid
  };
  for (const auto& c : cases) {
    Build(c.Layout);
    int mCol = 0, mRow = 0;
    // The exception is caught by hand instead of with EXPECT_THROW because its text is checked
    // too: the error must be the one for a corrupt grid.
    try {
      Grid->GetMainCell(c.Row, c.Col, mCol, mRow);
      ADD_FAILURE() << c.Layout;
    } catch (const EDocViewError& e) {
      EXPECT_STREQ(e.what(), errDVCorruptGrid) << c.Layout;
    }
    // GridIsSound must reject the same layouts, which also shows that the other tests' soundness
    // checks can fail.
    EXPECT_FALSE(GridIsSound(*Grid)) << c.Layout;
  }
  // A sound grid is used here, so the error comes from the position alone: row 2 is just past the
  // end and column -1 just before the start.
  Build("a b / c d");
  int mCol = 0, mRow = 0;
  EXPECT_THROW(Grid->GetMainCell(2, 0, mCol, mRow), EDocViewError);
  EXPECT_THROW(Grid->GetMainCell(0, -1, mCol, mRow), EDocViewError);
}

// Widths are first added up within a row and then compared between rows. In the first layout row 0
// gives 100 + 50 = 150 pixels and row 1 gives -30, and the percentage wins although it is the
// smaller number.
TEST_F(TableGridTest, GetMergedBestWidth) {
  const struct {
    const char* Layout;
    int Expected;
  } cases[] = {
      {"a,w100 b,w50 / c,w-30 d", -30},  // a percent row wins over pixels
      {"a,w100 b / c,w80 d", 100},       // the wider pixel row
      {"a,w-20 b / c,w-40 d", -40},      // the larger percent
      {"a,w100 b,w50 / c d", 150},       // pixels add up in a row
      {"a,w100 b,w-20 / c d", -20},      // a percent discards the pixels before it
      {"a,w-20 b,w-30 / c d", -50},      // percents add up
      {"a,w-20 b,w100 / c d", -20},      // pixels after a percent add nothing
      {"a b / c d", 0},
      {"a:1x2,w70 . / c d,w-10", -10},   // empty slots add nothing
  };
  for (const auto& c : cases) {
    Build(c.Layout);
    EXPECT_EQ(Grid->GetMergedBestWidth(0, 0, 2, 2), c.Expected) << c.Layout;
  }
}

TEST_F(TableGridTest, ColumnAndRowMeasures) {
  // Column 0 has pixel widths 40 and 60, and the larger counts. In column 1 just d is one column
  // wide, so 30 percent of 200 gives 60; b and i start there with 50 and 25 percent but cover two
  // columns and are left out. Row 1 takes the larger of the heights 20 and 15.
  Build("a,w40 b:1x2,w-50 . / c,w60,h20 d,w-30 e,h15 / f:2x1,h99 g h,w-10 / . i:1x2,w-25 .");
  EXPECT_EQ(Grid->GetColumnPixelWidth(0), 60);
  EXPECT_EQ(Grid->GetColumnPixelWidth(1), 0);  // a percent cell
  EXPECT_EQ(Grid->GetColumnPercentWidth(1, 200), 60);
  EXPECT_EQ(Grid->GetColumnPercentWidth(0, 200), 0);
  EXPECT_FALSE(Grid->IsPercentColumn(0));
  EXPECT_TRUE(Grid->IsPercentColumn(1));
  EXPECT_TRUE(Grid->IsPercentColumn(2));  // h, and the ends of b and i
  EXPECT_EQ(Grid->GetRow(1)->GetBestHeight(), 20);
  EXPECT_EQ(Grid->GetRow(2)->GetBestHeight(), 0);  // f spans two rows
  EXPECT_TRUE(Grid->GetRow(2)->HasCellEndingIn(2, 2, 1));
  EXPECT_FALSE(Grid->GetRow(1)->HasCellEndingIn(1, 2, 2));
  // A wide percent cell makes just the column it ends in a percent column: a starts in column 0
  // and ends in column 1.
  Build("a:1x2,w-50 . / c d");
  EXPECT_FALSE(Grid->IsPercentColumn(0));  // b's last column is 1
  EXPECT_TRUE(Grid->IsPercentColumn(1));
}

}  // namespace
}  // namespace richedit
