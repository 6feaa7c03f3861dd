// A table on a printed page at twice the screen's resolution: the five border styles of the table
// and a cell border come out twice as thick across and down, in their colours, around the table's
// colour, with the cell's text printed inside.
#include <gtest/gtest.h>

#include "platform/gfx/bitmaps/Dib.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "TablePrintFixture.h"

namespace richedit {
namespace {

using platform::TColor;
using platform::TRect;

class TablePrintTest : public TablePrintFixture {
protected:
  TablePrintTest() : TablePrintFixture(300, 200, 10) {}
  TDVTableItemInfo& AddTable() { return TablePrintFixture::AddTable(1, 2); }
  // The last column of row y that is not the page's colour (the document's).
  int RightEdge(int y) {
    int x = PageW - 1;
    while (x > 0 && Pixel(x, y) == richdoc::ViewBack) --x;
    return x;
  }
  int BottomEdge(int x) {
    int y = PageH - 1;
    while (y > 0 && Pixel(x, y) == richdoc::ViewBack) --y;
    return y;
  }
};

TEST_F(TablePrintTest, FiveBorderStylesPrintAtTheDeviceScale) {
  // Half the device's resolution on screen: every screen pixel is two on the paper.
  PrintAtDoubleResolution();
  for (const auto& c : TableBorderStyleCases()) {
    SCOPED_TRACE(int(c.Style));
    Print->Clear();
    TDVTableItemInfo& t = AddTable();
    t.BorderWidth = 2;
    t.BorderStyle = c.Style;
    t.BorderColor = kRed;
    t.BorderLightColor = kGreen;
    t.Color = kYellow;
    t.CellBorderWidth = 1;
    t.CellBorderStyle = dvtbColor;
    t.CellBorderColor = platform::clBlue;
    t.GetCell(0, 0)->Clear();
    t.GetCell(0, 0)->AddText("Wide", 0, 0);
    t.Changed();
    ASSERT_EQ(Print->FormatPages(), 1);
    DrawPage();
    const int right = RightEdge(PageMargin + 10), bottom = BottomEdge(PageMargin + 10);
    ASSERT_GT(right, PageMargin + 40);
    ASSERT_GT(bottom, PageMargin + 20);
    const int midX = (PageMargin + right) / 2, midY = (PageMargin + bottom) / 2;
    // The table's border: 2 screen pixels, 4 on the paper, on every side.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(Pixel(PageMargin + k, midY), c.TopLeft) << "left " << k;
      EXPECT_EQ(Pixel(midX, PageMargin + k), c.TopLeft) << "top " << k;
      EXPECT_EQ(Pixel(right - k, midY), c.BottomRight) << "right " << k;
      EXPECT_EQ(Pixel(midX, bottom - k), c.BottomRight) << "bottom " << k;
    }
    // Then the spacing in the table's colour (2 screen pixels, 4 printed), then the cell's
    // 1-pixel border, 2 printed.
    for (int k = 4; k < 8; ++k) EXPECT_EQ(Pixel(PageMargin + k, midY), kYellow) << k;
    EXPECT_EQ(Pixel(PageMargin + 8, midY), platform::clBlue);
    EXPECT_EQ(Pixel(PageMargin + 9, midY), platform::clBlue);
    EXPECT_NE(Pixel(PageMargin + 10, midY), platform::clBlue);
  }
  // The cell's text prints inside its box.
  int black = 0;
  for (int y = PageMargin; y < PageMargin + 60; ++y)
    for (int x = PageMargin; x < PageMargin + 80; ++x) black += Pixel(x, y) == platform::clBlack;
  EXPECT_GT(black, 0);
}

TEST_F(TablePrintTest, HalftoneBordersPrintAPixelThickerAndFurtherOut) {
  PrintAtDoubleResolution();
  int plainRight = -1;
  for (const bool halftone : {false, true}) {
    SCOPED_TRACE(halftone);
    Print->Clear();
    TDVTableItemInfo& t = AddTable();
    t.BorderWidth = 2;
    t.BorderStyle = dvtbRaisedColor;
    t.BorderColor = kRed;
    t.BorderLightColor = kGreen;
    t.Color = kYellow;
    t.BestWidth = 60;  // clear of the page's edges, which cut what reaches past them
    if (!halftone) t.PrintOptions &= ~DVTablePrintOpt(dvtoHalftoneBorders);
    t.Changed();
    ASSERT_EQ(Print->FormatPages(), 1);
    DrawPage();
    // 2 screen pixels are 4 on the paper, one more with halftone, reaching a pixel further out.
    const int midY = PageMargin + 10, right = RightEdge(midY);
    int red = 0;
    while (Pixel(right - red, midY) == kRed) ++red;
    EXPECT_EQ(red, halftone ? 5 : 4);
    EXPECT_EQ(Pixel(right - red, midY), kYellow);
    EXPECT_EQ(right, plainRight < 0 ? right : plainRight + 1);
    plainRight = right;
  }
}

TEST_F(TablePrintTest, APictureInAColouredCellPrintsOverTheCellsColour) {
  // A transparent picture (its bottom-left colour shows what lies under it) in a cyan cell of a
  // yellow table: the cyan shows through it, as on screen.
  const struct {
    platform::TColor Cell;
    platform::TColor Expected;
  } cases[] = {{platform::clAqua, platform::clAqua}, {platform::clNone, kYellow}};
  for (const auto& c : cases) {
    Print->Clear();
    TDVTableItemInfo& t = AddTable();
    t.Color = kYellow;
    TDVTableCellData& cell = *t.GetCell(0, 0);
    cell.SetColor(c.Cell);
    cell.Clear();
    auto picture = std::make_unique<platform::TBitmap>();
    picture->SetPixelFormat(platform::pf24bit);
    picture->SetSize(20, 20);
    picture->Canvas().Brush()->SetColor(platform::clFuchsia);
    picture->Canvas().FillRect(TRect(0, 0, 20, 20));
    picture->Canvas().Brush()->SetColor(platform::clBlack);
    picture->Canvas().FillRect(TRect(5, 5, 15, 15));
    picture->SetTransparent(true);
    cell.AddItem("", std::make_unique<richdoc::TDVGraphicItemInfo>(std::move(picture), 0));
    t.Changed();
    ASSERT_EQ(Print->FormatPages(), 1);
    DrawPage();
    // The picture's opaque middle, and its transparent rim 1 to 5 pixels round it.
    int left = PageW, top = PageH, black = 0;
    for (int y = PageMargin; y < PageMargin + 40; ++y)
      for (int x = PageMargin; x < PageMargin + 40; ++x)
        if (Pixel(x, y) == platform::clBlack) {
          ++black;
          left = std::min(left, x);
          top = std::min(top, y);
        }
    ASSERT_EQ(black, 100);
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(Pixel(left - k, top + 5), c.Expected) << k;
      EXPECT_EQ(Pixel(left + 5, top - k), c.Expected) << k;
    }
  }
}

}  // namespace
}  // namespace richedit
