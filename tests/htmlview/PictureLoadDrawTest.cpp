/*
 * Checks the drawing helpers for pictures: 3D frames, masked pictures and wrapped text. Each test
 * draws on a small in-memory surface of a known colour and reads single pixels back, on both sides
 * of the edge that matters. Text is set in the test font, whose solid fixed-size cells let the
 * colour of a pixel be worked out from the character position. DrawWrappedText also returns its
 * number of lines, which is compared too.
 */
#include <gtest/gtest.h>

#include <string>

#include "PictureLoadTestUtil.h"
#include "htmlview/images/HtmlImagesDraw.h"
#include "htmlview/images/PictureLoader.h"
#include "platform/gfx/text/TestFont.h"

namespace htmlview {
namespace {

using platform::TBitmap;
using platform::TColor;

// The bitmap is laid over the DIB, so what the canvas draws can be read back through Dib().
std::unique_ptr<TBitmap> Surface(int w, int h, TColor fill) {
  auto dib = platform::TDib::Create(w, h, 24);
  dib->Fill(fill);
  return BitmapOverDib(dib);
}

TColor At(TBitmap& b, int x, int y) { return b.Dib()->PixelColor(x, y); }

TEST(PictureDrawTest, SunkenAndRaisedFrames) {
  const TColor shadow = platform::GetSysColor(platform::COLOR_BTNSHADOW);
  const TColor highlight = platform::GetSysColor(platform::COLOR_BTNHIGHLIGHT);
  auto b = Surface(20, 20, platform::clRed);
  // A sunken frame has shadow at the left and top and the light colour at the right and bottom;
  // raised swaps them. The edges at 10 are exclusive, so the last frame pixels are at 9.
  DrawFrame3D(b->Canvas(), 2, 2, 10, 10, false, platform::clWhite);
  EXPECT_EQ(At(*b, 2, 5), shadow);
  EXPECT_EQ(At(*b, 5, 2), shadow);
  EXPECT_EQ(At(*b, 9, 5), platform::clSilver);  // white background: silver for the highlight
  EXPECT_EQ(At(*b, 5, 9), platform::clSilver);
  EXPECT_EQ(At(*b, 10, 5), platform::clRed);     // right and bottom edges lie inside
  EXPECT_EQ(At(*b, 5, 10), platform::clRed);
  EXPECT_EQ(At(*b, 5, 5), platform::clRed);
  DrawFrame3D(b->Canvas(), 2, 2, 10, 10, true, platform::clBlue);
  EXPECT_EQ(At(*b, 2, 5), highlight);
  EXPECT_EQ(At(*b, 9, 5), shadow);
}

TEST(PictureDrawTest, FrameBottomIsClamped) {
  // The surface reaches past row 3000, so both sides of the limit can be seen: the bottom edge
  // lands on row 2999 instead of near 100000, and the right edge does not go on to row 3005.
  auto b = Surface(12, 3010, platform::clRed);
  DrawFrame3D(b->Canvas(), 2, -100000, 10, 100000, false, platform::clWhite);
  EXPECT_EQ(At(*b, 5, 2999), platform::clSilver);
  EXPECT_EQ(At(*b, 9, 3005), platform::clRed);
}

TEST(PictureDrawTest, MaskedPictureLetsTheBackgroundThrough) {
  auto picture = BitmapOverDib(picture_test::Dib(platform::clBlue));  // lower-left pixel red
  auto mask = LowerLeftMask(*picture);
  auto b = Surface(8, 8, platform::clLime);
  // The 4 x 4 picture is doubled, so its red lower-left pixel covers x 0 to 1 and y 6 to 7. The
  // mask leaves the lime there; without a mask the red appears.
  DrawMaskedPicture(b->Canvas(), {0, 0, 8, 8}, *picture, mask.get());
  EXPECT_EQ(At(*b, 0, 7), platform::clLime);
  EXPECT_EQ(At(*b, 1, 6), platform::clLime);  // the stretched pixel is 2 x 2
  EXPECT_EQ(At(*b, 4, 4), platform::clBlue);
  DrawMaskedPicture(b->Canvas(), {0, 0, 8, 8}, *picture, nullptr);
  EXPECT_EQ(At(*b, 0, 7), platform::clRed);
}

TEST(PictureDrawTest, WrappedTextStopsAtTheBottom) {
  // The test font at 12 points: cells 8 x 16, solid boxes, blank spaces.
  auto b = Surface(60, 60, platform::clWhite);
  platform::TCanvas& c = b->Canvas();
  c.Font()->SetName(platform::AnsiString(platform::TestFontName));
  c.Font()->SetSize(12);
  c.Font()->SetColor(platform::clBlack);
  c.Brush()->SetColor(platform::clWhite);
  // 40 pixels hold five cells, exactly "aa bb". The two blanks at the break are dropped, so "cc"
  // starts at x 0 of the second line.
  EXPECT_EQ(DrawWrappedText(c, {0, 0, 40, 60}, "aa bb  cc"), 2);
  EXPECT_EQ(At(*b, 36, 8), platform::clBlack);   // "aa bb" fills 40 pixels
  EXPECT_EQ(At(*b, 4, 20), platform::clBlack);   // "cc" on the second line
  EXPECT_EQ(At(*b, 20, 20), platform::clWhite);
  auto d = Surface(60, 60, platform::clWhite);
  platform::TCanvas& c2 = d->Canvas();
  c2.Font()->SetName(platform::AnsiString(platform::TestFontName));
  c2.Font()->SetSize(12);
  // A height of 16 has room for one line, so "cc" is neither drawn nor counted.
  EXPECT_EQ(DrawWrappedText(c2, {0, 0, 40, 16}, "aa bb cc"), 1);
  EXPECT_EQ(At(*d, 4, 20), platform::clWhite);
}

// A long text on one line far wider than the surface, cut by the surface's edges and by a clip:
// every column shows the character the whole line puts there. Test font cells are 8 pixels
// wide, solid, spaces blank.
TEST(PictureDrawTest, WrappedTextShowsWhatTheClipLetsThrough) {
  // The left values put a cell across the surface's edge: 10004 / 8 = 1250.5 and 79997 / 8 =
  // 9999.6, so a character cut in half is checked as well.
  struct Case {
    const char* what;
    std::string text;
    int left;
    int clipLeft, clipRight;
  } cases[] = {
      {"words", "", -10004, 0, 60},
      {"words in a clip", "", -10004, 13, 47},
      {"one word", std::string(20000, 'a'), -79997, 0, 60},
      {"one word in a clip", std::string(20000, 'a'), -79997, 21, 30},
  };
  // Gives the first two cases their text: 5000 words of four cells, 160000 pixels in all.
  cases[0].text = cases[1].text = [] {
    std::string words;
    for (int i = 0; i < 5000; ++i) words += "abc ";
    return words;
  }();
  for (const Case& c : cases) {
    auto b = Surface(60, 20, platform::clWhite);
    platform::TCanvas& canvas = b->Canvas();
    canvas.Font()->SetName(platform::AnsiString(platform::TestFontName));
    canvas.Font()->SetSize(12);
    canvas.Font()->SetColor(platform::clBlack);
    platform::IntersectClipRect(canvas.Handle(), c.clipLeft, 0, c.clipRight, 20);
    // The rectangle is as wide as the whole text, so nothing wraps and the result must be one
    // line.
    const int width = 8 * static_cast<int>(c.text.size());
    EXPECT_EQ(DrawWrappedText(canvas, {c.left, 0, c.left + width, 16}, c.text), 1) << c.what;
    for (int x = 0; x < 60; ++x) {
      // Finds the character whose cell covers column x. In the first case x 0 gives 10004 / 8 =
      // 1250, a "c", and x 4 gives 1251, the blank after it.
      const size_t i = static_cast<size_t>((x - c.left) / 8);
      const bool ink = x >= c.clipLeft && x < c.clipRight && c.text[i] != ' ';
      EXPECT_EQ(At(*b, x, 8), ink ? platform::clBlack : platform::clWhite) << c.what << " at " << x;
    }
  }
}

}  // namespace
}  // namespace htmlview
