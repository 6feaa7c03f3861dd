// Table cells: their defaults, content tests, property copies, alignment, background, measures
// and what they answer as nested documents, in the grid and while parked in an undo record.
#include <memory>

#include "TableGridFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"

namespace richedit {
namespace {

using richdoc::TDVBooleanRect;

TEST_F(TableGridTest, NewCellDefaults) {
  // "_" makes BuildGrid leave the cell as Reset made it, so the values below are the grid's own
  // defaults.
  Build("_");
  TDVTableCellData* cell = Grid->GetCell(0, 0);
  ASSERT_EQ(cell->GetItemCount(), 1);
  EXPECT_EQ(cell->GetItem(0)->StyleNo, 0);
  EXPECT_EQ(cell->GetItem(0)->ParaNo, 0);
  EXPECT_EQ(cell->GetItemTextRaw(0), "");
  EXPECT_EQ(cell->RowSpan(), 1);
  EXPECT_EQ(cell->ColSpan(), 1);
  EXPECT_EQ(cell->Color(), platform::clNone);
  EXPECT_EQ(cell->BorderColor(), platform::clNone);
  EXPECT_EQ(cell->BorderLightColor(), platform::clNone);
  EXPECT_EQ(cell->VAlign(), dvcVDefault);
  EXPECT_TRUE(cell->VisibleBorders().IsEqualToValues(true, true, true, true));
  EXPECT_EQ(cell->Background(), nullptr);
  EXPECT_EQ(cell->Row(), Grid->GetRow(0));
  EXPECT_EQ(cell->GetParentData(), Main.get());
  EXPECT_FALSE(cell->PageBreaksAllowed());
}

// Strict is the answer expected of HasContent(true), Loose that of HasContent(false). They differ
// for a single empty text whose text or paragraph style is not 0: the strict test counts the style
// as content, the loose one does not. A second item, even an empty one, counts in both.
TEST_F(TableGridTest, HasContent) {
  const struct {
    const char* Name;
    std::function<void(TDVTableCellData&)> Fill;
    bool Strict;
    bool Loose;
  } cases[] = {
      {"new cell", [](TDVTableCellData&) {}, false, false},
      {"no item", [](TDVTableCellData& c) { c.Clear(); }, false, false},
      {"empty text of another text style",
       [](TDVTableCellData& c) {
         c.Clear();
         c.AddText("", 1, 0);
       },
       true, false},
      {"empty text of another paragraph style",
       [](TDVTableCellData& c) {
         c.Clear();
         c.AddText("", 0, 1);
       },
       true, false},
      {"text",
       [](TDVTableCellData& c) {
         c.Clear();
         c.AddText("x", 0, 0);
       },
       true, true},
      {"two empty items", [](TDVTableCellData& c) { c.AddText("", 0, 0); }, true, true},
      {"a non-text item",
       [](TDVTableCellData& c) {
         c.Clear();
         c.AddItem("", richdoc::CreateItemByStyleNo(richdoc::dvsBreak));
       },
       true, true},
  };
  // Each case starts from a newly built cell, which already holds one empty text. That is why the
  // case of two empty items adds one text without clearing first.
  for (const auto& c : cases) {
    Build("_");
    TDVTableCellData* cell = Grid->GetCell(0, 0);
    c.Fill(*cell);
    EXPECT_EQ(cell->HasContent(true), c.Strict) << c.Name;
    EXPECT_EQ(cell->HasContent(false), c.Loose) << c.Name;
  }
}

TEST_F(TableGridTest, AssignPropertiesDividesSizesTowardZero) {
  Build("a b");
  TDVTableCellData* source = Grid->GetCell(0, 0);
  TDVTableCellData* target = Grid->GetCell(0, 1);
  source->SetColor(0x123456);
  source->SetBorderColor(0x010203);
  source->SetBorderLightColor(0x040506);
  source->SetVAlign(dvcBottom);
  source->SetVisibleBorders(TDVBooleanRect(false));
  source->SetBestWidth(-50);
  source->SetBestHeight(100);
  source->SetRowSpan(3);  // spans are not copied
  source->SetBackgroundImageFileName("sky.jpg");
  source->Left = 7;
  // With false the best sizes stay behind, so the target's width is still 0, while colours,
  // alignment, visible borders and the picture's file name are copied.
  target->AssignProperties(*source, false, 3, 3);
  EXPECT_EQ(target->BestWidth(), 0);
  EXPECT_EQ(target->Color(), 0x123456u);
  EXPECT_EQ(target->BorderColor(), 0x010203u);
  EXPECT_EQ(target->BorderLightColor(), 0x040506u);
  EXPECT_EQ(target->VAlign(), dvcBottom);
  EXPECT_TRUE(target->VisibleBorders().IsEqualToValues(false, false, false, false));
  EXPECT_EQ(target->BackgroundImageFileName(), "sky.jpg");
  // With true the sizes come too, each divided by 3: -50 / 3 gives -16, not the -17 of rounding
  // down, and 100 / 3 gives 33. The target keeps its own span of 1 and its Left of 0.
  target->AssignProperties(*source, true, 3, 3);
  EXPECT_EQ(target->BestWidth(), -16);
  EXPECT_EQ(target->BestHeight(), 33);
  EXPECT_EQ(target->RowSpan(), 1);
  EXPECT_EQ(target->Left, 0);
  target->AssignPosition(*source);
  EXPECT_EQ(target->Left, 7);
}

// The cell's own alignment comes first, then the row's, and the middle when both are left at the
// default. A default cell in a dvcBottom row gives dvcBottom, but a dvcTop cell in that row stays
// dvcTop.
TEST_F(TableGridTest, RealVAlign) {
  const struct {
    TDVCellVAlign Cell, Row, Expected;
  } cases[] = {{dvcVDefault, dvcVDefault, dvcMiddle},
               {dvcVDefault, dvcBottom, dvcBottom},
               {dvcVDefault, dvcTop, dvcTop},
               {dvcTop, dvcBottom, dvcTop},
               {dvcMiddle, dvcVDefault, dvcMiddle}};
  Build("a");
  EXPECT_EQ(Grid->GetRow(0)->VAlign(), dvcTop);  // a new row's
  for (const auto& c : cases) {
    Grid->GetCell(0, 0)->SetVAlign(c.Cell);
    Grid->GetRow(0)->SetVAlign(c.Row);
    EXPECT_EQ(Grid->GetCell(0, 0)->GetRealVAlign(), c.Expected);
  }
}

TEST_F(TableGridTest, BackgroundExistsOnlyWithPictureOrStyle) {
  Build("a b");
  TDVTableCellData* cell = Grid->GetCell(0, 0);
  cell->SetBackgroundStyle(richdoc::dvbsTiled);
  ASSERT_NE(cell->Background(), nullptr);
  EXPECT_EQ(cell->BackgroundStyle(), richdoc::dvbsTiled);
  // Going back to dvbsColor with no picture set removes the background object, so a pointer taken
  // from Background() before must be fetched again.
  cell->SetBackgroundStyle(richdoc::dvbsColor);
  EXPECT_EQ(cell->Background(), nullptr);

  platform::TBitmap picture;
  picture.SetSize(4, 4);
  cell->SetBackgroundImage(&picture);
  ASSERT_NE(cell->BackgroundImage(), nullptr);
  EXPECT_NE(cell->BackgroundImage(), &picture);  // a copy
  Grid->GetCell(0, 1)->AssignProperties(*cell, false, 1, 1);
  EXPECT_NE(Grid->GetCell(0, 1)->BackgroundImage(), nullptr);
  cell->SetBackgroundImage(nullptr);
  EXPECT_EQ(cell->Background(), nullptr);
  // A bitmap that was given no size counts as no picture: no background object comes of it.
  platform::TBitmap empty;
  cell->SetBackgroundImage(&empty);
  EXPECT_EQ(cell->Background(), nullptr);
}

TEST_F(TableGridTest, CellMinWidthAndHeight) {
  richdoc::TParaInfo* para = Style->ParaStyles().Items(0);
  para->SetFirstIndent(5);
  para->SetLeftIndent(10);
  para->SetRightIndent(15);
  Build("_ b");
  TDVTableCellData* cell = Grid->GetCell(0, 0);
  // One empty text leaves the paragraph's indents as the width: 5 + 10 + 15 = 30. At the device
  // resolution of 192 below, the same indents measure 60.
  EXPECT_EQ(cell->GetCellMinWidth(nullptr, nullptr), 30);
  richdoc::TDVScreenAndDevice printer;
  printer.DeviceX = 192;
  EXPECT_EQ(cell->GetCellMinWidth(&printer, nullptr), 60);
  // Without items there is no paragraph whose indents could count, so the width falls to 0.
  cell->Clear();
  EXPECT_EQ(cell->GetCellMinWidth(nullptr, nullptr), 0);
  cell->SetBestHeight(40);
  EXPECT_EQ(cell->GetCellHeight(true), 40);
  EXPECT_EQ(Grid->GetRow(0)->GetHeight(true), 40);
  cell->SetRowSpan(2);  // merged cells do not count in their rows' measures
  EXPECT_EQ(Grid->GetRow(0)->GetBestHeight(), 0);
}

TEST_F(TableGridTest, ProtectedContent) {
  Build("a");
  TDVTableCellData* cell = Grid->GetCell(0, 0);
  EXPECT_FALSE(cell->HasProtectedContent());
  // Build gives its texts style 0, so protecting that style in the style sheet protects the
  // content without touching the cell.
  Style->TextStyles().Items(0)->SetProtection(richdoc::dvprDeleteProtect);
  EXPECT_TRUE(cell->HasProtectedContent());
  Grid->SetMainDVData(nullptr);  // no style sheet: nothing is protected
  EXPECT_FALSE(cell->HasProtectedContent());
}

TEST_F(TableGridTest, CellStateAndOptions) {
  Build("a");
  TDVTableCellData* cell = Grid->GetCell(0, 0);
  // The cell's state follows the main document's less one bit: 0x0503 without 0x0100 is 0x0403.
  // Options are filtered likewise: dvoClientTextWidth does not reach the cell, dvoTagsArePChars
  // does.
  Main->SetState(0x0503);
  Main->SetOptions(richdoc::dvoClientTextWidth | richdoc::dvoTagsArePChars);
  EXPECT_EQ(cell->GetState(), 0x0403u);  // without the mark of the view's own document
  EXPECT_EQ(cell->GetOptions(), static_cast<richdoc::TDVOptions>(richdoc::dvoTagsArePChars));
  cell->SetState(cell->GetState() | 0x80);
  EXPECT_EQ(cell->GetState(), 0x0483u);
  cell->Clear();  // sets and restores its state on the way
  EXPECT_EQ(cell->GetItemCount(), 0);
  cell->SetCellMark(dvcsSelected, true);
  EXPECT_EQ(cell->CellMarks(), static_cast<uint32_t>(dvcsSelected));
  EXPECT_EQ(cell->GetState() & dvcsSelected, 0u);
}

TEST_F(TableGridTest, ParkedCellAsksItsRecordsDocument) {
  Build("a b");
  // A document other than Main, so that GetParentData() shows which of the two the cell asks. It
  // is declared before the parking, which keeps a bare pointer to it.
  richdoc::TPlainDVData undoDoc(Style.get());
  TTestParking parking(&undoDoc);
  TDVTableCellData* cell = Grid->GetCell(0, 1);
  // Detaching cuts the link to the row and sets ParkedIn(); attaching the same block undoes both.
  // GridIsSound at the end would fail on a cell still marked as parked.
  Grid->DetachCells(0, 1, &parking, 1, 1);
  EXPECT_EQ(cell->ParkedIn(), &parking);
  EXPECT_EQ(cell->Row(), nullptr);
  EXPECT_EQ(cell->GetParentData(), &undoDoc);
  EXPECT_EQ(cell->GetMarkers(true), nullptr);
  Grid->AttachCells(0, 1, 1, 1);
  EXPECT_EQ(cell->ParkedIn(), nullptr);
  EXPECT_EQ(cell->GetParentData(), Main.get());
  EXPECT_TRUE(GridIsSound(*Grid));
}

TEST_F(TableGridTest, ClearCells) {
  Build("a b:1x2,w50 . / c d e");
  Grid->GetCell(0, 1)->Left = 9;
  // The two lists are read in pairs, rows first: {0, 1} with {1, 2} clears (0, 1) and (1, 2), so b
  // and e go while d at (1, 1) stays. The new empty cell takes over the span and best width, which
  // keeps the position after it covered.
  Grid->ClearCells(nullptr, {0, 1}, nullptr, {1, 2});
  EXPECT_EQ(DescribeGrid(*Grid), "a _:1x2,w50 . / c d _");
  EXPECT_TRUE(GridIsSound(*Grid));

  Build("a b:1x2,w50 . / c d e");
  TDVTableCellData* b = Grid->GetCell(0, 1);
  b->Left = 9;
  b->SetCellMark(dvcsSelected, true);
  TTestParking parking(Main.get());
  std::vector<std::unique_ptr<TDVTableCellData>> parked;
  // Given a vector and a parking, the call hands the old cells over in the order of the lists, so
  // parked[0] is b. Its selection mark is dropped on the way.
  Grid->ClearCells(&parked, {0, 1}, &parking, {1, 2});
  EXPECT_EQ(DescribeGrid(*Grid), "a _:1x2,w50 . / c d _");
  EXPECT_EQ(Grid->GetCell(0, 1)->Left, 9);  // the replacement takes the box
  ASSERT_EQ(parked.size(), 2u);
  EXPECT_EQ(parked[0].get(), b);
  EXPECT_EQ(b->ParkedIn(), &parking);
  EXPECT_EQ(b->CellMarks(), 0u);
  EXPECT_TRUE(GridIsSound(*Grid));
  // Restoring takes the same lists in the same order, since the vector holds the cells without
  // their positions. The cells go back to the grid and the vector ends empty.
  Grid->RestoreClearedCells(parked, {0, 1}, {1, 2});
  EXPECT_EQ(DescribeGrid(*Grid), "a b:1x2,w50 . / c d e");
  EXPECT_EQ(b->ParkedIn(), nullptr);
  EXPECT_TRUE(parked.empty());
  EXPECT_TRUE(GridIsSound(*Grid));
}

TEST_F(TableGridTest, CellLocationsCompareInReadingOrder) {
  Build("a b / c d");
  std::unique_ptr<TDVTableStoreSubDVData> d = Grid->GetCell(1, 1)->GetLocation();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Row, 1);
  EXPECT_EQ(d->Col, 1);
  // The row decides before the column: (0, 1) comes before (1, 0), and (1, 1) after it.
  const TDVTableStoreSubDVData b(0, 1), c(1, 0);
  EXPECT_LT(b.Compare(c), 0);
  EXPECT_GT(d->Compare(c), 0);
  EXPECT_EQ(d->Duplicate()->Compare(*d), 0);
  // Starts at 0 so that the -1 expected below must come from the call.
  int parentItemNo = 0;
  richdoc::TCustomDVItemInfo* location = nullptr;
  Grid->GetCell(0, 0)->GetParentInfo(parentItemNo, location);
  EXPECT_EQ(parentItemNo, -1);  // the grid is in no table item
}

}  // namespace
}  // namespace richedit
