#include <gtest/gtest.h>

#include "controlkit/drawing/SkinEffects.h"
#include "platform/gfx/drawing/Canvas.h"

using namespace controlkit;
using platform::TBitmap;
using platform::TColor;

namespace {

// A 24-bit w x h bitmap whose pixel (x, y) is RGB(10 x, 10 y, 7).
std::unique_ptr<TBitmap> Ramp(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(platform::pf24bit);
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->Canvas().SetPixels(x, y, platform::RGB(10 * x, 10 * y, 7));
  return b;
}

TColor At(TBitmap& b, int x, int y) { return b.Canvas().Pixels(x, y); }

std::unique_ptr<TBitmap> Solid(int w, int h, TColor c) {
  auto b = Ramp(w, h);
  b->Canvas().Brush()->SetColor(c);
  b->Canvas().FillRect({0, 0, w, h});
  return b;
}

}  // namespace

TEST(SkinEffects, MirrorsInPlaceAndIntoAnotherBitmap) {
  auto b = Ramp(5, 3);
  MirrorLeftRight(*b, {0, 0, 5, 3}, *b, {0, 0});
  EXPECT_EQ(At(*b, 0, 1), platform::RGB(40, 10, 7));
  EXPECT_EQ(At(*b, 2, 1), platform::RGB(20, 10, 7));  // the middle column stays
  EXPECT_EQ(At(*b, 4, 2), platform::RGB(0, 20, 7));
  auto c = Ramp(4, 4);
  auto target = Solid(6, 6, platform::clWhite);
  MirrorTopBottom(*c, {1, 0, 3, 4}, *target, {2, 1});
  EXPECT_EQ(At(*target, 2, 1), platform::RGB(10, 30, 7));
  EXPECT_EQ(At(*target, 3, 4), platform::RGB(20, 0, 7));
  EXPECT_EQ(At(*target, 1, 1), platform::clWhite);
  EXPECT_EQ(At(*target, 4, 1), platform::clWhite);
}

TEST(SkinEffects, GreyInvertAndBrightness) {
  auto white = Solid(2, 2, platform::clWhite);
  GrayScale(*white, {0, 0, 2, 2}, *white, {0, 0});
  EXPECT_EQ(At(*white, 1, 1), platform::RGB(254, 254, 254));  // 76 + 150 + 28
  auto c = Solid(1, 1, platform::RGB(200, 100, 40));
  GrayScale(*c, {0, 0, 1, 1}, *c, {0, 0});
  EXPECT_EQ(At(*c, 0, 0), platform::RGB(123, 123, 123));  // 60 + 59 + round(4.4)
  auto inv = Solid(1, 1, platform::RGB(0, 100, 255));
  InvertColors(*inv, {0, 0, 1, 1}, *inv, {0, 0});
  EXPECT_EQ(At(*inv, 0, 0), platform::RGB(255, 155, 0));
  for (auto [amount, expected] : {std::pair{-300, platform::RGB(0, 0, 0)}, {300, platform::RGB(255, 255, 255)},
                                  {20, platform::RGB(120, 70, 220)}}) {
    auto b = Solid(2, 1, platform::RGB(100, 50, 200));
    AdjustBrightness(*b, {0, 0, 2, 1}, *b, {0, 0}, amount);
    EXPECT_EQ(At(*b, 1, 0), expected) << amount;
  }
}

TEST(SkinEffects, BlendWeighsTheTwoSources) {
  for (auto [factor, expected] : {std::pair{1.0, platform::RGB(200, 0, 100)}, {0.0, platform::RGB(0, 200, 50)},
                                  {0.5, platform::RGB(100, 100, 75)}}) {
    auto s1 = Solid(2, 2, platform::RGB(200, 0, 100));
    auto s2 = Solid(2, 2, platform::RGB(0, 200, 50));
    BlendBitmaps(*s1, *s2, {0, 0, 2, 2}, *s1, {0, 0}, factor);
    EXPECT_EQ(At(*s1, 1, 1), expected) << factor;
  }
}

TEST(SkinEffects, BlendRefusesOtherPixelFormats) {
  auto a = Ramp(2, 2), b = Ramp(2, 2);
  TBitmap wrong;
  wrong.SetPixelFormat(platform::pf32bit);
  wrong.SetSize(2, 2);
  const std::pair<TBitmap*, const char*> cases[] = {{&wrong, "Source 1"}, {&wrong, "Source 2"}, {&wrong, "Target"}};
  for (int i = 0; i < 3; ++i) {
    TBitmap* s1 = i == 0 ? &wrong : a.get();
    TBitmap* s2 = i == 1 ? &wrong : b.get();
    TBitmap* t = i == 2 ? &wrong : a.get();
    try {
      BlendBitmaps(*s1, *s2, {0, 0, 2, 2}, *t, {0, 0}, 0.5);
      ADD_FAILURE() << i;
    } catch (const ESkinWrongPixelFormat& e) {
      EXPECT_EQ(std::string(e.Message()), std::string("Wrong PixelFormat in ") + cases[i].second + " bitmap!");
    }
  }
}

TEST(SkinEffects, RectanglesOutsideTheBitmapsAreCut) {
  auto b = Ramp(3, 3);
  auto before = At(*b, 0, 0);
  InvertColors(*b, {-5, -5, 10, 10}, *b, {-5, -5});
  EXPECT_EQ(At(*b, 0, 0), platform::RGB(255, 255, 255 - 7));
  EXPECT_NE(At(*b, 0, 0), before);
  InvertColors(*b, {0, 0, 3, 3}, *b, {50, 50});  // nothing lands
  EXPECT_EQ(At(*b, 2, 2), platform::RGB(255 - 20, 255 - 20, 255 - 7));
}

TEST(SkinEffects, RowsWiderThanAFixedBufferMirror) {
  auto b = Solid(11000, 2, platform::clWhite);
  b->Canvas().SetPixels(10999, 0, platform::clRed);
  MirrorTopBottom(*b, {0, 0, 11000, 2}, *b, {0, 0});
  EXPECT_EQ(At(*b, 10999, 1), platform::clRed);
  EXPECT_EQ(At(*b, 10999, 0), platform::clWhite);
}
