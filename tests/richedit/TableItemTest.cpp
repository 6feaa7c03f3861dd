// The table item in its document and its layout: registration, insertion, the walk over its
// cells, column widths (free, pixel, percent, spanning), row heights (tall cells), cell boxes and
// the hit tests.
#include <vector>

#include "TableItemFixture.h"

namespace richedit {
namespace {

std::vector<int32_t> Widths(const TDVTableItemInfo& t) { return t.Layout().ColWidths; }
std::vector<int32_t> Heights(const TDVTableItemInfo& t) { return t.Layout().RowHeights; }

TEST_F(TableItemTest, RegisteredKindMakesAOneCellTable) {
  std::unique_ptr<richdoc::TCustomDVItemInfo> item = richdoc::CreateItemByStyleNo(dvsTable);
  auto* table = dynamic_cast<TDVTableItemInfo*>(item.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->StyleNo, dvsTable);
  EXPECT_EQ(table->Rows().RowCount(), 1);
  EXPECT_EQ(table->Rows().GetColCount(), 1);
  EXPECT_TRUE(table->GetItemFlag(richdoc::dvifFullLine));
  EXPECT_TRUE(table->GetItemFlag(richdoc::dvifTableCell));
  EXPECT_EQ(table->CellPadding, 1);
  EXPECT_EQ(table->CellHSpacing, 2);
  EXPECT_EQ(table->BorderStyle, dvtbRaised);
  EXPECT_EQ(table->CellBorderStyle, dvtbLowered);
}

TEST_F(TableItemTest, InsertingGivesAnEmptyCellAnItemAndLinksTheCells) {
  auto table = std::make_unique<TDVTableItemInfo>(1, 2);
  table->GetCell(0, 1)->Clear();
  TDVTableItemInfo& t = Insert(std::move(table));
  EXPECT_EQ(t.GetCell(0, 1)->GetItemCount(), 1);
  EXPECT_EQ(t.MainDVData(), Doc.get());
  EXPECT_EQ(t.GetItemNo(), 0);
  int parent = -1;
  richdoc::TCustomDVItemInfo* location = nullptr;
  t.GetCell(0, 1)->GetParentInfo(parent, location);
  EXPECT_EQ(parent, 0);
  EXPECT_EQ(location, &t);
}

TEST_F(TableItemTest, SubDocumentWalkSkipsCoveredPositionsBothWays) {
  TDVTableItemInfo& t = AddTable(2, 3);
  t.Rows().MergeCells(0, 0, 2, 2, true, false);
  std::vector<richdoc::TCustomDVData*> forward;
  t.CollectSubDocuments(forward);
  const std::vector<richdoc::TCustomDVData*> expected{t.GetCell(0, 0), t.GetCell(0, 2), t.GetCell(1, 2)};
  EXPECT_EQ(forward, expected);
  std::vector<richdoc::TCustomDVData*> backward;
  std::unique_ptr<richdoc::TDVStoreSubDVData> store;
  for (auto* d = t.GetSubDocuments(store, richdoc::dvsdLast); d; d = t.GetSubDocuments(store, richdoc::dvsdPrev))
    backward.push_back(d);
  EXPECT_EQ(backward, (std::vector<richdoc::TCustomDVData*>{expected.rbegin(), expected.rend()}));
  TDVTableItemInfo empty(0, 0);
  EXPECT_EQ(empty.GetSubDocuments(store, richdoc::dvsdFirst), nullptr);
}

// Fixed part of a 1 x 2 table with the defaults: one cell spacing (2), two border spacings (4);
// padding 2 x 2 x 1.
TEST_F(TableItemTest, FreeColumnsShareTheRoomLeftTheLastTakingTheRemainder) {
  MakeDoc(111, 100);
  TDVTableItemInfo& t = AddTable(1, 2);
  Doc->Format(true);
  EXPECT_EQ(t.Layout().Width, 111);
  EXPECT_EQ(Widths(t), (std::vector<int32_t>{50, 51}));
  EXPECT_EQ(t.Layout().ColStarts, (std::vector<int32_t>{2, 2 + 52 + 2}));
  EXPECT_EQ(t.GetCell(0, 1)->Left, 56);
  EXPECT_EQ(t.GetCell(0, 1)->Width, 53);
}

TEST_F(TableItemTest, PixelColumnsAloneDecideTheWidthWhateverTheDocument) {
  for (int docWidth : {100, 600}) {
    MakeDoc(docWidth, 100);
    TDVTableItemInfo& t = AddTable(2, 2);
    t.GetCell(0, 0)->SetBestWidth(40);
    t.GetCell(1, 1)->SetBestWidth(60);
    Doc->Format(true);
    EXPECT_EQ(Widths(t), (std::vector<int32_t>{40, 60})) << docWidth;
    EXPECT_EQ(t.Layout().Width, 6 + 4 + 100) << docWidth;
  }
}

TEST_F(TableItemTest, PercentWidthOfTheTableAndContentWiderThanIt) {
  MakeDoc(600, 100);
  TDVTableItemInfo& t = AddTable(1, 1);
  t.BestWidth = -50;
  Doc->Format(true);
  EXPECT_EQ(t.Layout().Width, 300);
  // Content 400 wide does not fit in 300 - 4 - 2.
  SetTableCellText(*t.GetCell(0, 0), "#400");
  t.Changed();
  Doc->Format(true);
  EXPECT_EQ(Widths(t), (std::vector<int32_t>{400}));
  EXPECT_EQ(t.Layout().Width, 400 + 4 + 2);
}

TEST_F(TableItemTest, PercentColumnTakesItsShareAndFreeColumnTheRest) {
  MakeDoc(206, 100);
  TDVTableItemInfo& t = AddTable(1, 2);
  t.GetCell(0, 0)->SetBestWidth(-25);
  Doc->Format(true);
  // Base 200 (206 less the fixed 6): 25% is 50, less the padding 2.
  EXPECT_EQ(Widths(t), (std::vector<int32_t>{48, 196 - 48}));
}

TEST_F(TableItemTest, SpanningCellWidensItsColumnsEquallyNotInProportion) {
  MakeDoc(70, 100);
  TDVTableItemInfo& t = AddTable(2, 2, {"#64", "", "#8", "#24"});
  t.Rows().MergeCells(0, 0, 2, 1, true, false);
  // The columns want 8 and 24; the spanning cell 64 + 2 has 8+2+2 + 24+2+2 - 2 = 38. Equal shares
  // of 64 make both 30 (in proportion they would be 15 and 47).
  EXPECT_EQ(t.GetMinWidth(nullptr), 4 + 6 + 60);
  Doc->Format(true);
  EXPECT_EQ(Widths(t), (std::vector<int32_t>{30, 30}));
  EXPECT_EQ(t.GetCell(0, 0)->Width, 30 + 30 + 2 + 2 + 2);
}

TEST_F(TableItemTest, TallCellGrowsTheRowsWithoutOtherCellsEndingInsideItsSpan) {
  TDVTableItemInfo& t = AddTable(3, 2, {"a+b+c+d+e", "x", "", "", "", "y"});
  t.Rows().MergeCells(0, 0, 1, 3, true, false);
  t.Rows().MergeCells(0, 1, 1, 2, true, false);
  Doc->Format(true);
  // Rows without single-row cells are 10 high; the tall cell needs 80 + 2 and has 46.
  EXPECT_EQ(Heights(t), (std::vector<int32_t>{10, 46, 16}));
  // Its box: the three rows, the two gaps between them (spacing and both paddings), its padding.
  EXPECT_EQ(t.GetCell(0, 0)->Height, 10 + 46 + 16 + 2 * (2 + 2) + 2);
}

TEST_F(TableItemTest, TallCellOverRowsThatAllEndCellsGrowsThemByTheirHeights) {
  TDVTableItemInfo& t = AddTable(2, 2, {"a+b+c+d+e", "a+b", "", "c"});
  t.Rows().MergeCells(0, 0, 1, 2, true, false);
  Doc->Format(true);
  // Needs 82, has 32+4 + 16+4 - 2 = 54: 28 shared 32:16.
  EXPECT_EQ(Heights(t), (std::vector<int32_t>{50, 26}));
  EXPECT_EQ(t.Layout().Height, 2 * (1 * 2 + 0 + 2) + 2 + 50 + 26);
}

TEST_F(TableItemTest, RowBoxesFollowTheRowsAndMiddleAlignmentShiftsContent) {
  TDVTableItemInfo& t = AddTable(1, 2, {"a+b+c", "x"});
  t.GetCell(0, 1)->SetVAlign(dvcMiddle);
  Doc->Format(true);
  const TDVTableCellData& small = *t.GetCell(0, 1);
  EXPECT_EQ(small.Top, 2);
  EXPECT_EQ(small.Height, 48 + 2);
  EXPECT_EQ(small.GetVAlignOffset(), (48 - 16) / 2);
  EXPECT_EQ(t.GetCell(0, 0)->GetVAlignOffset(), 0);  // the row's alignment: top
  EXPECT_EQ(small.GetViewWidth(), small.Width - 2);
}

TEST_F(TableItemTest, HitTestsFindBordersColumnsAndRows) {
  MakeDoc(111, 100);
  TDVTableItemInfo& t = AddTable(2, 2);
  Doc->Format(true);
  int prev = 0, at = 0;
  // Outer zone 2 + 0: the left border at 1.
  EXPECT_EQ(t.FindColumnBorder(1, prev, at), 0);
  EXPECT_EQ(prev, -1);
  EXPECT_EQ(t.FindColumnBorder(55, prev, at), 1);
  EXPECT_EQ(prev, 2);
  EXPECT_EQ(at, 56 - 1);
  EXPECT_EQ(t.FindColumnBorder(110, prev, at), 2);
  EXPECT_EQ(t.FindColumnBorder(30, prev, at), -1);
  EXPECT_EQ(t.FindColumnBorder(200, prev, at), -1);
  EXPECT_EQ(t.GetColumnAt(30), 0);
  EXPECT_EQ(t.GetColumnAt(60), 1);
  EXPECT_EQ(t.GetRowAt(5), 0);
  EXPECT_EQ(t.GetRowAt(t.Layout().RowStarts[1] + 1), 1);
  EXPECT_EQ(TDVTableItemInfo::FindStartIndex(0, {5}), 0);
  EXPECT_EQ(TDVTableItemInfo::FindStartIndex(50, {0, 10, 20}), 2);
  EXPECT_EQ(TDVTableItemInfo::FindStartIndex(15, {0, 10, 20}), 1);
  EXPECT_EQ(TDVTableItemInfo::FindStartIndex(10, {0, 10, 20}), 0);
}

TEST_F(TableItemTest, EmptyGridIsItsBorderOnly) {
  auto table = std::make_unique<TDVTableItemInfo>(0, 0);
  table->BorderWidth = 3;
  TDVTableItemInfo& t = Insert(std::move(table));
  Doc->Format(true);
  EXPECT_EQ(t.Layout().Width, 2 * (3 + 2));
  EXPECT_EQ(t.Layout().Height, 2 * (3 + 2));
  EXPECT_EQ(t.GetMinWidth(nullptr), 10);
}

// The cells are laid out on the document's canvas in their own fonts: text after the table is
// measured in its own font again, not in the last cell's.
TEST_F(TableItemTest, TextAfterTheTableIsMeasuredInItsOwnFont) {
  richdoc::TFontInfo& big = *Sheet->TextStyles().Add();
  big.Assign(Sheet->TextStyles().Items(0));
  big.SetSize(24);
  Doc->AddText("abcd", 0, 0);
  TDVTableItemInfo& t = AddTable(1, 1);
  t.GetCell(0, 0)->Clear();
  t.GetCell(0, 0)->AddText("x", Sheet->TextStyles().Count() - 1, 0);
  Doc->AddText("abcd", 0, 0);
  Doc->Format(true);
  const richdoc::TDVDrawLines& lines = Doc->DrawLines();
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.GetItem(2)->ItemNo, 2);
  EXPECT_EQ(lines.GetItem(2)->Width, lines.GetItem(0)->Width);
}

TEST_F(TableItemTest, TableMovedToUndoLeavesItsDocumentAndComesBack) {
  TDVTableItemInfo& t = AddTable(1, 2, {"a", "b"});
  t.NotifyMovedToUndo(0, Doc.get());
  EXPECT_EQ(t.MainDVData(), nullptr);
  EXPECT_EQ(t.GetCell(0, 0)->GetParentData(), nullptr);
  t.NotifyMovedFromUndo(0, Doc.get());
  EXPECT_EQ(t.GetCell(0, 1)->GetParentData(), Doc.get());
}

}  // namespace
}  // namespace richedit
