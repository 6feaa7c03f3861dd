/*
 * Checks that a canvas measures and paints text with its own font and brush, reading pixels back
 * from the surface its handle points to. The fixture's test font at height 16 gives each character
 * an 8 by 16 cell.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "platform/gfx/drawing/Canvas.h"

namespace platform {
namespace {

using testing::TTextSurface;

struct TCanvasOnSurface {
  TTextSurface Surface;
  TCanvas Canvas;
  TCanvasOnSurface() {
    Canvas.SetHandle(Surface.DC());
    Canvas.Font()->SetName(AnsiString(TestFontName));
    Canvas.Font()->SetHeight(16);
  }
  // Surface is declared before Canvas and so outlives it; the canvas lets go of the DC while that
  // DC still exists.
  ~TCanvasOnSurface() { Canvas.SetHandle(nullptr); }
};

TEST(TextCanvasTest, MeasuresInTheCanvasFont) {
  TCanvasOnSurface c;
  EXPECT_EQ(c.Canvas.TextWidth("abcd"), 32);
  EXPECT_EQ(c.Canvas.TextHeight("abcd"), 16);
  EXPECT_EQ(c.Canvas.TextExtent(""), TSize(0, 16));
  c.Canvas.Font()->SetHeight(-20);  // a change reaches the next measurement
  EXPECT_EQ(c.Canvas.TextExtent("ab"), TSize(20, 20));
}

TEST(TextCanvasTest, TextOutDrawsOverTheBrushAndMovesThePen) {
  TCanvasOnSurface c;
  c.Canvas.Brush()->SetColor(clRed);
  c.Canvas.Font()->SetColor(clBlue);
  // Three 8-pixel cells start at x = 4, so the space covers 12 to 20 and the pen ends at 28.
  c.Canvas.TextOut(4, 2, "a b");
  EXPECT_EQ(c.Surface.At(6, 5), clBlue);
  EXPECT_EQ(c.Surface.At(16, 5), clRed);  // a solid brush fills behind the text
  EXPECT_EQ(c.Canvas.PenPos(), TPoint(28, 2));

  c.Surface.Clear();
  c.Canvas.Brush()->SetStyle(bsClear);
  c.Canvas.TextOut(4, 2, "a b");
  EXPECT_EQ(c.Surface.At(16, 5), clWhite);
}

TEST(TextCanvasTest, TextRectClipsAndFillsTheRectangle) {
  TCanvasOnSurface c;
  c.Canvas.Brush()->SetColor(clYellow);
  // Unclipped, the text would reach x = 66 and y = 16; the rectangle cuts it at 40 and 10.
  c.Canvas.TextRect(TRect(0, 0, 40, 10), 2, 0, "abcdefgh");
  EXPECT_EQ(c.Surface.At(1, 5), clYellow);
  EXPECT_EQ(c.Surface.At(5, 5), clBlack);
  EXPECT_EQ(c.Surface.At(39, 9), clBlack);
  EXPECT_EQ(c.Surface.At(40, 5), clWhite);
  EXPECT_EQ(c.Surface.At(5, 10), clWhite);
}

}  // namespace
}  // namespace platform
