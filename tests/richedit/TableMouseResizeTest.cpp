// Dragging a table's column and row borders in an editor: the best widths and heights the drag
// gives the cells, the layout that follows, one undo group taken back and made again exactly, and
// the inverting line shown during the drag.
#include "TableMouseFixture.h"

namespace richedit {
namespace {

std::vector<int32_t> ColWidths(const TDVTableItemInfo& t) { return t.Layout().ColWidths; }
std::vector<int32_t> RowHeights(const TDVTableItemInfo& t) { return t.Layout().RowHeights; }

TEST_F(TableMouseTest, AColumnDragMovesTheBorderAndKeepsTheNextColumnsRightBorder) {
  TDVTableItemInfo& t = LoadTable("a b c");
  const std::vector<int32_t> before = ColWidths(t);
  const int thirdStart = t.Layout().ColStarts[2];
  const int border = ColBorder(1);
  DragIn({border, 5}, {border + 10, 5});
  EXPECT_EQ(DescribeGrid(t.Rows()),
            "a,w" + std::to_string(before[0] + 10) + " b,w" + std::to_string(before[1] - 10) + " c");
  EXPECT_EQ(ColWidths(t)[0], before[0] + 10);
  EXPECT_EQ(ColWidths(t)[1], before[1] - 10);
  EXPECT_EQ(t.Layout().ColStarts[2], thirdStart);
  EXPECT_EQ(Ed().CapturingItem(), nullptr);
  EXPECT_FALSE(Ed().IsXorDrawingRegistered(&t));
}

TEST_F(TableMouseTest, ShiftDuringAColumnDragChangesOnlyThatColumn) {
  TDVTableItemInfo& t = LoadTable("a b c");
  const std::vector<int32_t> before = ColWidths(t);
  const int border = ColBorder(1);
  DragIn({border, 5}, {border - 12, 5}, platform::VK_LSHIFT, 4);
  EXPECT_EQ(DescribeGrid(t.Rows()), "a,w" + std::to_string(before[0] - 12) + " b c");
  EXPECT_EQ(ColWidths(t)[0], before[0] - 12);
}

TEST_F(TableMouseTest, EdgeDragsFollowTheMouse) {
  // The right edge of a one-column table: all columns fixed, the table is as wide as its column.
  TDVTableItemInfo& one = LoadTable("a");
  const int width = one.Layout().Width;
  DragIn({ColBorder(1), 5}, {ColBorder(1) - 30, 5});
  EXPECT_EQ(one.Layout().Width, width - 30);
  // Inner and bottom row borders: the row grows by the drag.
  TDVTableItemInfo& t = LoadTable("a b / c d");
  std::vector<int32_t> heights = RowHeights(t);
  DragIn({20, RowBorder(1)}, {20, RowBorder(1) + 20});
  EXPECT_EQ(RowHeights(t)[0], heights[0] + 20);
  EXPECT_EQ(DescribeGrid(t.Rows()),
            "a,h" + std::to_string(heights[0] + 20) + " b,h" + std::to_string(heights[0] + 20) + " / c d");
  heights = RowHeights(t);
  DragIn({20, RowBorder(2)}, {20, RowBorder(2) + 7});
  EXPECT_EQ(RowHeights(t)[1], heights[1] + 7);
}

TEST_F(TableMouseTest, AMergedCellEndingInTheRowTakesNoHeightWhenASingleRowCellDoes) {
  TDVTableItemInfo& t = LoadTable("a:2x1 b / . d");
  const int heights = RowHeights(t)[1];
  DragIn({40, RowBorder(2)}, {40, RowBorder(2) + 9});
  EXPECT_EQ(DescribeGrid(t.Rows()), "a:2x1 b / . d,h" + std::to_string(heights + 9));
  // Only merged cells end in the row: they take the height from their own top.
  TDVTableItemInfo& m = LoadTable("a:2x1 b:2x1 / . .");
  const int total = m.GetCell(0, 0)->Height;
  DragIn({40, RowBorder(2)}, {40, RowBorder(2) + 9});
  EXPECT_EQ(m.GetCell(0, 0)->Height, total + 9);
}

TEST_F(TableMouseTest, AMergedCellEndingInTheColumnFollowsItsSingleColumnCells) {
  TDVTableItemInfo& t = LoadTable("a:1x2 . / d e");
  const int width = ColWidths(t)[1];
  DragIn({ColBorder(2), 20}, {ColBorder(2) - 10, 20});
  EXPECT_EQ(DescribeGrid(t.Rows()), "a:1x2,w1 . / d e,w" + std::to_string(width - 10));
  // Without a single-column cell the merged one takes the width from its own left.
  TDVTableItemInfo& m = LoadTable("a:1x2 . / d:1x2 .");
  const TDVTableCellData& a = *m.GetCell(0, 0);
  const int aWidth = a.Width;
  DragIn({ColBorder(2), 5}, {ColBorder(2) - 10, 5});
  // Its box less the drag and the padding, plus the 3 pixels between the last column's content
  // and the right edge's centre that the dragged width holds.
  EXPECT_EQ(a.BestWidth(), aWidth - 10 - 2 + 3);
}

TEST_F(TableMouseTest, BordersDraggedPastThePaddingGiveTheSmallestSizes) {
  TDVTableItemInfo& t = LoadTable("a,h30 b / c d");
  DragIn({ColBorder(1), 5}, {1, 5});
  EXPECT_EQ(t.GetCell(0, 0)->BestWidth(), 1);
  EXPECT_EQ(t.GetCell(1, 0)->BestWidth(), 1);
  DragIn({20, RowBorder(1)}, {20, 1});
  EXPECT_EQ(t.GetCell(0, 0)->BestHeight(), 0);
  EXPECT_EQ(t.GetCell(0, 1)->BestHeight(), 0);
}

TEST_F(TableMouseTest, ABorderDragIsOneUndoGroupUndoneAndRedoneExactly) {
  TDVTableItemInfo& t = LoadTable("a b c / d e f");
  const std::string before = DescribeGrid(t.Rows());
  const std::vector<int32_t> widths = ColWidths(t);
  int changes = 0;
  Edit->OnChange = [&](platform::TObject*) { ++changes; };
  DragIn({ColBorder(2), 5}, {ColBorder(2) + 8, 5});
  EXPECT_EQ(changes, 1);
  const std::string after = DescribeGrid(t.Rows());
  const std::vector<int32_t> newWidths = ColWidths(t);
  ASSERT_NE(after, before);
  EXPECT_EQ(UndoGroups(), 1);
  EXPECT_EQ(Ed().UndoKind(), dvukItemProps);
  Ed().Undo();
  Edit->FormatDocument();
  EXPECT_EQ(DescribeGrid(t.Rows()), before);
  EXPECT_EQ(ColWidths(t), widths);
  Ed().Redo();
  Edit->FormatDocument();
  EXPECT_EQ(DescribeGrid(t.Rows()), after);
  EXPECT_EQ(ColWidths(t), newWidths);
}

TEST_F(TableMouseTest, ADragEndingWhereItBeganChangesNothing) {
  TDVTableItemInfo& t = LoadTable("a b / c d");
  const std::string before = DescribeGrid(t.Rows());
  const int border = ColBorder(1);
  Driver.Press(At(border, 5));
  Driver.MoveTo(At(border + 15, 5));
  Driver.MoveTo(At(border, 5));
  Driver.Release(At(border, 5));
  Driver.RunUntilIdle();
  EXPECT_EQ(DescribeGrid(t.Rows()), before);
  EXPECT_EQ(UndoGroups(), 0);
  EXPECT_FALSE(Ed().IsXorDrawingRegistered(&t));
}

TEST_F(TableMouseTest, AReadOnlyEditorRefusesTheDrag) {
  TDVTableItemInfo& t = LoadTable("a b");
  Edit->SetReadOnly(true);
  const std::string before = DescribeGrid(t.Rows());
  DragIn({ColBorder(1), 5}, {ColBorder(1) + 10, 5});
  EXPECT_EQ(DescribeGrid(t.Rows()), before);
  EXPECT_EQ(UndoGroups(), 0);
  EXPECT_EQ(Ed().CapturingItem(), nullptr);
}

TEST_F(TableMouseTest, APercentageColumnKeepsAPercentage) {
  TDVTableItemInfo& t = LoadTable("a,w-30 b");
  const int first = ColWidths(t)[0];
  DragIn({ColBorder(1), 5}, {ColBorder(1) + 20, 5});
  const int percent = t.GetCell(0, 0)->BestWidth();
  EXPECT_LT(percent, -30);
  EXPECT_EQ(t.GetCell(0, 1)->BestWidth(), 0) << "the next column is left to share the rest";
  // A whole percent of the room rounds the width down by less than one percent.
  EXPECT_LE(ColWidths(t)[0], first + 20);
  EXPECT_GE(ColWidths(t)[0], first + 20 - t.Layout().Width / 100 - 1);
  // Dragged to the column's start it becomes the smallest percentage.
  DragIn({ColBorder(1), 5}, {1, 5});
  EXPECT_EQ(t.GetCell(0, 0)->BestWidth(), -1);
}

TEST_F(TableMouseTest, ARowLowerThanItsContentKeepsTheContentHeight) {
  // Three lines of text in the first cell: the row is as high as they are.
  TDVTableItemInfo& t = LoadTable("a+b+c d / e f");
  const int content = RowHeights(t)[0];
  ASSERT_GE(content, 3 * 16);
  DragIn({30, RowBorder(1)}, {30, RowBorder(1) - 20});
  EXPECT_EQ(t.GetCell(0, 0)->BestHeight(), content - 20);
  EXPECT_EQ(RowHeights(t)[0], content);
  EXPECT_EQ(UndoGroups(), 1);
}

TEST_F(TableMouseTest, TheInvertingLineShowsDuringTheDragAndGoesAfterIt) {
  TDVTableItemInfo& t = LoadTable("a b / c d");
  const int border = ColBorder(1);
  const platform::TPoint origin = Edit->ScreenToClient(At(0, 0));
  const auto before = Driver.WindowShot(Edit->Handle());
  Driver.Press(At(border, 5));
  Driver.MoveTo(At(border + 15, 5));
  Driver.RunUntilIdle();
  const auto during = Driver.WindowShot(Edit->Handle());
  // A vertical line across the view at the mouse: every pixel there inverted.
  const int x = origin.X + border + 15;
  int inverted = 0;
  for (int y = 0; y < during->Height(); ++y)
    inverted += during->PixelColor(x, y) == (~before->PixelColor(x, y) & 0xFFFFFF);
  EXPECT_EQ(inverted, during->Height());
  // Never before the start of the column being sized.
  Driver.MoveTo(At(0, 5));
  Driver.RunUntilIdle();
  const auto clamped = Driver.WindowShot(Edit->Handle());
  const int start = origin.X + t.Layout().ColStarts[0];
  EXPECT_EQ(clamped->PixelColor(start, 50), ~before->PixelColor(start, 50) & 0xFFFFFF);
  EXPECT_EQ(clamped->PixelColor(x, 50), before->PixelColor(x, 50));
  Driver.MoveTo(At(border, 5));
  Driver.Release(At(border, 5));
  Driver.RunUntilIdle();
  const auto after = Driver.WindowShot(Edit->Handle());
  int changed = 0;
  for (int y = 0; y < after->Height(); ++y)
    for (int px = 0; px < after->Width(); ++px) changed += after->PixelColor(px, y) != before->PixelColor(px, y);
  EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace richedit
