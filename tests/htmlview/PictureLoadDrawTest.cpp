#include <gtest/gtest.h>

#include "PictureLoadTestUtil.h"
#include "htmlview/images/HtmlImagesDraw.h"
#include "htmlview/images/PictureLoader.h"
#include "platform/gfx/text/TestFont.h"

namespace htmlview {
namespace {

using platform::TBitmap;
using platform::TColor;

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
  auto b = Surface(12, 3010, platform::clRed);
  DrawFrame3D(b->Canvas(), 2, -100000, 10, 100000, false, platform::clWhite);
  EXPECT_EQ(At(*b, 5, 2999), platform::clSilver);
  EXPECT_EQ(At(*b, 9, 3005), platform::clRed);
}

TEST(PictureDrawTest, MaskedPictureLetsTheBackgroundThrough) {
  auto picture = BitmapOverDib(picture_test::Dib(platform::clBlue));  // lower-left pixel red
  auto mask = LowerLeftMask(*picture);
  auto b = Surface(8, 8, platform::clLime);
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
  EXPECT_EQ(DrawWrappedText(c, {0, 0, 40, 60}, "aa bb  cc"), 2);
  EXPECT_EQ(At(*b, 36, 8), platform::clBlack);   // "aa bb" fills 40 pixels
  EXPECT_EQ(At(*b, 4, 20), platform::clBlack);   // "cc" on the second line
  EXPECT_EQ(At(*b, 20, 20), platform::clWhite);
  auto d = Surface(60, 60, platform::clWhite);
  platform::TCanvas& c2 = d->Canvas();
  c2.Font()->SetName(platform::AnsiString(platform::TestFontName));
  c2.Font()->SetSize(12);
  EXPECT_EQ(DrawWrappedText(c2, {0, 0, 40, 16}, "aa bb cc"), 1);
  EXPECT_EQ(At(*d, 4, 20), platform::clWhite);
}

}  // namespace
}  // namespace htmlview
