// A table on a printed page at twice the screen's resolution: the five border styles of the table
// and a cell border come out twice as thick across and down, in their colours, around the table's
// colour, with the cell's text printed inside.
#include <gtest/gtest.h>

#include "platform/gfx/bitmaps/Dib.h"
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

}  // namespace
}  // namespace richedit
