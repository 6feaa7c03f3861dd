#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// A 24-bit bitmap filled through its scan lines by channel(x, y, c), c = 0 blue, 1 green, 2 red.
template <typename Channel>
std::unique_ptr<TBitmap> Channels(int w, int h, Channel channel) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(platform::pf24bit);
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) b->ScanLine(y)[x * 3 + c] = static_cast<uint8_t>(channel(x, y, c));
  return b;
}

std::vector<uint8_t> Rows(TBitmap& b) {
  std::vector<uint8_t> all;
  for (int y = 0; y < b.Height(); ++y) all.insert(all.end(), b.ScanLine(y), b.ScanLine(y) + b.Width() * 3);
  return all;
}

// The blend as defined, channel by channel: s2 + round(f x (s1 - s2)), halves to even, within 0 .. 255.
int Blended(int s1, int s2, double f) {
  const double step = std::nearbyint(std::clamp(f * (s1 - s2), -1000.0, 1000.0));
  return std::clamp(s2 + static_cast<int>(step), 0, 255);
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

// Every pair of channel values (s1 = column mod 256, s2 = row, and mirrored in the other channels)
// for factors with halves (0.5, 0.25, 0.75), without (the default strength 0.6 and 0.02 as floats,
// 1/3), ones just off a half, doubles whose products land on halves (0.1), the ends 0 and 1, and
// factors outside 0 .. 1. Rows of 263 pixels end off a 16-byte group.
TEST(SkinEffects, BlendEqualsTheDefinitionForEveryPairOfChannels) {
  auto s1 = Channels(263, 256, [](int x, int, int c) { return c == 1 ? 255 - x % 256 : x % 256; });
  auto s2 = Channels(263, 256, [](int, int y, int c) { return c == 2 ? 255 - y : y; });
  const std::vector<uint8_t> a = Rows(*s1), b = Rows(*s2);
  for (double f : {0.0, 0.5, 0.25, 0.75, double(0.6f), 1.0 / 3, double(0.02f), 0.5 + 1e-9, 0.5 - 1e-9, 0.1, 0.999999, 1.0, 1.5,
                   -0.25, 40.0, -1e300, std::nan("")}) {
    auto t = Channels(263, 256, [](int, int, int) { return 99; });
    BlendBitmaps(*s1, *s2, {0, 0, 263, 256}, *t, {0, 0}, f);
    const std::vector<uint8_t> got = Rows(*t);
    int wrong = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      const int want = std::isnan(f) ? b[i] : Blended(a[i], b[i], f);
      if (got[i] != want && ++wrong <= 3)
        ADD_FAILURE() << "factor " << f << " s1 " << int(a[i]) << " s2 " << int(b[i]) << ": " << int(got[i]) << " not " << want;
    }
    EXPECT_EQ(wrong, 0) << f;
  }
}

// Every effect may write into its own source, at the same place or moved within it (up, down,
// sideways, partly off the bitmap): the result is what a separate destination receives from the
// untouched source. The blend is tried with either source as the target and with each kernel.
TEST(SkinEffects, InPlaceEqualsIntoAnotherBitmap) {
  auto noise = [](int seed) {
    return Channels(37, 23, [seed](int x, int y, int c) {
      return static_cast<uint32_t>(x * 73 + y * 151 + c * 29 + seed * 17) * 2654435761u >> 24;
    });
  };
  using Effect = std::function<void(TBitmap& s1, TBitmap& s2, const platform::TRect&, TBitmap& dest, platform::TPoint)>;
  auto blend = [](double f, int targetSource) {
    return std::pair<Effect, int>{[f](TBitmap& s1, TBitmap& s2, const platform::TRect& r, TBitmap& d, platform::TPoint at) {
                                    BlendBitmaps(s1, s2, r, d, at, f);
                                  },
                                  targetSource};
  };
  auto single = [](void (*effect)(TBitmap&, const platform::TRect&, TBitmap&, platform::TPoint)) {
    return std::pair<Effect, int>{
        [effect](TBitmap& s1, TBitmap&, const platform::TRect& r, TBitmap& d, platform::TPoint at) { effect(s1, r, d, at); },
        1};
  };
  const std::pair<const char*, std::pair<Effect, int>> effects[] = {
      {"blend 0.6 into source 1", blend(0.6f, 1)}, {"blend 0.6 into source 2", blend(0.6f, 2)},
      {"blend 0.5 into source 1", blend(0.5, 1)},  {"blend 1.5 into source 2", blend(1.5, 2)},
      {"mirror left-right", single(MirrorLeftRight)}, {"mirror top-bottom", single(MirrorTopBottom)},
      {"grey", single(GrayScale)}, {"invert", single(InvertColors)}};
  const platform::TRect rect{3, 2, 33, 20};
  for (const auto& [name, effect] : effects) {
    for (platform::TPoint at : {platform::TPoint{3, 2}, {0, 0}, {6, 5}, {1, 2}, {5, 2}, {3, 0}, {3, 4}, {-2, 7}}) {
      SCOPED_TRACE(::testing::Message() << name << " at " << at.X << "," << at.Y);
      auto s1 = noise(1), s2 = noise(2);
      auto separate = noise(effect.second);
      effect.first(*s1, *s2, rect, *separate, at);
      TBitmap& target = effect.second == 1 ? *s1 : *s2;
      effect.first(*s1, *s2, rect, target, at);
      EXPECT_EQ(Rows(target), Rows(*separate));
    }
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
