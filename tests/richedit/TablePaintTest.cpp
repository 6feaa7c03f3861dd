// Painting a table, checked by pixels: the five border styles of the table and of its cells, the
// colours cells fall back to, the border hook, cell backgrounds and content, and a tall cell that
// starts above the rows being painted.
#include "TableItemFixture.h"

namespace richedit {
namespace {

using platform::TColor;


// Each test builds a small table, paints it into the document's bitmap and reads pixels at places
// taken from the formatted layout. Changes to a table or its cells are followed by Changed() and
// then a format, since the boxes and row starts used for the samples come from formatting. One
// test paints through PaintTable itself to choose the clip rectangle. Named system colours go
// through Rgb where they are compared, as a pixel holds a plain colour value.
TColor Rgb(TColor c) { return platform::ColorToRGB(c); }

TEST_F(TableItemTest, FiveTableBorderStylesPaintTheirTwoEdgeColours) {
  for (const auto& c : TableBorderStyleCases()) {
    // A new document for each style, so that no earlier table is in the picture.
    MakeDoc(200, 100);
    TDVTableItemInfo& t = AddTable(1, 2);
    t.BorderWidth = 2;
    t.BorderStyle = c.Style;
    t.BorderColor = kRed;
    t.BorderLightColor = kGreen;
    t.Color = kYellow;
    t.Changed();
    FormatAndPaint();
    const int w = t.Layout().Width, h = t.Layout().Height;
    // The border is 2 pixels wide, so k = 0 and 1 read both of its pixels, counted inwards from
    // each edge. The samples lie at the middle of the sides, away from the corners where the two
    // colours meet.
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(Pixel(k, h / 2), c.TopLeft) << int(c.Style) << " left " << k;
      EXPECT_EQ(Pixel(w / 2, k), c.TopLeft) << int(c.Style) << " top " << k;
      EXPECT_EQ(Pixel(w - 1 - k, h / 2), c.BottomRight) << int(c.Style) << " right " << k;
      EXPECT_EQ(Pixel(w / 2, h - 1 - k), c.BottomRight) << int(c.Style) << " bottom " << k;
    }
    // Inside the border: the table's colour.
    EXPECT_EQ(Pixel(2, h / 2), kYellow) << int(c.Style);
  }
}

TEST_F(TableItemTest, RaisedBorderOnAHighlightDocumentUsesTheFaceColourForItsLightEdges) {
  // A light edge in the highlight colour would vanish against a background of the same colour. The
  // border style is not set, so the test also relies on the table's default.
  Doc->Back = platform::clBtnHighlight;
  TDVTableItemInfo& t = AddTable(1, 1);
  t.BorderWidth = 1;
  t.Changed();
  FormatAndPaint();
  EXPECT_EQ(Pixel(0, 5), Rgb(platform::clBtnFace));
  EXPECT_EQ(Pixel(t.Layout().Width - 1, 5), Rgb(platform::clBtnShadow));
}

TEST_F(TableItemTest, CellBordersTakeTheTableColoursWhenTheCellHasNone) {
  TDVTableItemInfo& t = AddTable(1, 2);
  t.CellBorderWidth = 1;
  t.CellBorderStyle = dvtbColor;
  t.CellBorderColor = kBlue;
  // Only the second cell has its own colour; the first must fall back to the table's blue.
  t.GetCell(0, 1)->SetBorderColor(kGreen);
  t.Changed();
  FormatAndPaint();
  for (int c = 0; c < 2; ++c) {
    const TDVTableCellData& cell = *t.GetCell(0, c);
    const TColor expected = c == 0 ? kBlue : kGreen;
    // A cell's border lies just outside its box: at Left - 1 on the left and at Left + Width on
    // the right. The 3 pixels along the side keep the sample off the corners.
    EXPECT_EQ(Pixel(cell.Left - 1, cell.Top + 3), expected) << c;
    EXPECT_EQ(Pixel(cell.Left + cell.Width, cell.Top + 3), expected) << c;
    EXPECT_EQ(Pixel(cell.Left + 3, cell.Top + cell.Height), expected) << c;
  }
}

TEST_F(TableItemTest, BorderHookCanTakeOverACellBorder) {
  TDVTableItemInfo& t = AddTable(1, 2);
  t.CellBorderWidth = 1;
  t.CellBorderStyle = dvtbColor;
  t.CellBorderColor = kBlue;
  t.Color = kYellow;
  std::vector<int> asked;
  t.OnDrawBorder = [&](TDVTableBorderInfo& info, bool& doDefault) {
    asked.push_back(info.Col);
    // Column 1 is refused the default drawing and the hook draws nothing in its place, so the
    // table's yellow must show where that border would be. The table's own border comes with Col
    // -1 and is let through.
    doDefault = info.Col != 1;
  };
  t.Changed();
  FormatAndPaint();
  EXPECT_EQ(asked, (std::vector<int>{-1, 0, 1}));  // the table's own border first
  const TDVTableCellData& drawn = *t.GetCell(0, 0);
  const TDVTableCellData& skipped = *t.GetCell(0, 1);
  EXPECT_EQ(Pixel(drawn.Left - 1, drawn.Top + 3), kBlue);
  EXPECT_EQ(Pixel(skipped.Left + skipped.Width, skipped.Top + 3), kYellow);
}

TEST_F(TableItemTest, CellsPaintTheirColourAndTheirContentInTheirBoxes) {
  TDVTableItemInfo& t = AddTable(1, 2, {"", "xx"});
  t.GetCell(0, 0)->SetColor(kGreen);
  t.Color = kYellow;
  t.Changed();
  FormatAndPaint();
  const TDVTableCellData& green = *t.GetCell(0, 0);
  EXPECT_EQ(Pixel(green.Left, green.Top), kGreen);
  // Width and Height count pixels from Left and Top, so the last one inside is at Width - 1 and
  // Height - 1.
  EXPECT_EQ(Pixel(green.Left + green.Width - 1, green.Top + green.Height - 1), kGreen);
  EXPECT_EQ(Pixel(green.Left + green.Width, green.Top), kYellow);  // the spacing shows the table
  // The text of the second cell is drawn inside its box, none of it outside.
  const TDVTableCellData& text = *t.GetCell(0, 1);
  int inside = 0, outside = 0;
  // The scan goes 10 pixels below the table to catch text that runs out of it.
  for (int y = 0; y < t.Layout().Height + 10; ++y)
    for (int x = 0; x < Doc->ViewWidth; ++x) {
      // Only pure black counts, so softened glyph edges would be ignored.
      if (Pixel(x, y) != Rgb(platform::clBlack)) continue;
      const bool in = x >= text.Left && x < text.Left + text.Width && y >= text.Top && y < text.Top + text.Height;
      ++(in ? inside : outside);
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(TableItemTest, TallCellStartingAboveThePaintedRowsIsStillPainted) {
  TDVTableItemInfo& t = AddTable(4, 2);
  // One column by four rows: the cell fills column 0 and starts in row 0, two rows above the strip
  // painted below.
  t.Rows().MergeCells(0, 0, 1, 4, true, false);
  t.GetCell(0, 0)->SetColor(kGreen);
  t.Changed();
  Doc->Format(true);
  platform::TCanvas& canvas = Doc->Bitmap.Canvas();
  // The bitmap is whitened by hand because PaintTable is called directly, and the last check needs
  // a known colour where nothing was painted.
  canvas.Brush()->SetColor(platform::clWhite);
  canvas.FillRect(platform::TRect(0, 0, Doc->ViewWidth, Doc->ViewHeight));
  // The strip starts 2 pixels into row 2 and is 10 pixels high, so a painter that looked only at
  // cells starting in the visible rows would miss the tall cell.
  const int y = t.Layout().RowStarts[2] + 2;
  t.PaintTable(canvas, 0, 0, platform::TRect(0, y, Doc->ViewWidth, y + 10), false);
  EXPECT_EQ(Pixel(t.GetCell(0, 0)->Left + 2, y + 1), kGreen);
  // Nothing above the clip rectangle was painted.
  EXPECT_EQ(Pixel(t.GetCell(0, 0)->Left + 2, 2), Rgb(platform::clWhite));
}

TEST_F(TableItemTest, PlainViewShowsNoGridLinesForHiddenBorders) {
  TDVTableItemInfo& t = AddTable(1, 1);
  t.Color = kYellow;
  t.Changed();
  FormatAndPaint();
  const TDVTableCellData& cell = *t.GetCell(0, 0);
  // The whole top pixel row of the cell is read, since a dotted line could slip past a single
  // sample.
  for (int x = cell.Left; x < cell.Left + cell.Width; ++x) EXPECT_EQ(Pixel(x, cell.Top), kYellow) << x;
}

}  // namespace
}  // namespace richedit
