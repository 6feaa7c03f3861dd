#include <gtest/gtest.h>

#include "controlkit/drawing/SkinCaption.h"
#include "controlkit/drawing/SkinCaptionText.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/gfx/text/Text.h"

using namespace controlkit;
using platform::TBitmap;
using platform::TColor;

namespace {

constexpr TColor Paper = platform::clWhite, Main = platform::clBlack, Light = platform::clYellow,
                 Shade = platform::clNavy;

// A 24 x 24 white bitmap with the 16-pixel test font (glyphs are solid 8 x 16 boxes).
struct TSheet {
  TBitmap Bmp;
  TSheet(int w = 24, int h = 24) {
    Bmp.SetSize(w, h);
    auto& c = Bmp.Canvas();
    c.Brush()->SetColor(Paper);
    c.FillRect({0, 0, w, h});
    c.Font()->SetName(platform::AnsiString(platform::TestFontName));
    c.Font()->SetHeight(16);
    c.Font()->SetColor(Main);
  }
  TColor At(int x, int y) { return Bmp.Canvas().Pixels(x, y); }
  void Draw(const TSkin3DCaption* caption, uint32_t state = cfEnabled, platform::TRect r = {0, 0, 24, 24},
            const platform::AnsiString& text = "A") {
    DrawCaptionText(Bmp.Canvas(), text, caption, {}, state, platform::DT_SINGLELINE, r);
  }
};

TSkin3DCaption Caption(TSkinThreeDStyle style, int l, int s) {
  TSkin3DCaption c;
  c.SetStyle(style);
  c.SetLightDepth(static_cast<uint8_t>(l));
  c.SetShadowDepth(static_cast<uint8_t>(s));
  c.SetLightColor(Light);
  c.SetShadowColor(Shade);
  return c;
}

}  // namespace

TEST(SkinCaption, SettersSummaryAndAssign) {
  TSkinFxCaption fx;
  int changes = 0;
  fx.OnChange = [&](platform::TObject*) { ++changes; };
  fx.SetAngle(360);
  EXPECT_EQ(fx.Angle(), 0);
  EXPECT_EQ(changes, 0);
  fx.SetAngle(90);
  EXPECT_EQ(fx.GetSummary(), "{ rot: 90" + platform::Ru("°") + "}");
  fx.SetStyle(tdRaised);
  EXPECT_EQ(fx.GetSummary(), "{raised rot: 90" + platform::Ru("°") + "}");
  EXPECT_EQ(Caption(tdPColorRaised, 1, 1).GetSummary(), "{}");
  EXPECT_EQ(Caption(tdNone, 1, 1).GetSummary(), "{Disabled}");

  TSkinFxCaption copy;
  copy.SetOrientation(toBottomRight);
  fx.SetOrientation(toTopRight);
  changes = 0;
  copy.OnChange = [&](platform::TObject*) { ++changes; };
  copy.Assign(&fx);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Style(), tdRaised);
  EXPECT_EQ(copy.Angle(), 90);
  EXPECT_EQ(copy.Orientation(), toBottomRight);
}

struct StyleCase {
  TSkinThreeDStyle Style;
  int L, S;
  // Expected colours at the glyph's corners: (x, y, colour).
  std::vector<std::tuple<int, int, TColor>> Pixels;
};

TEST(SkinCaption, EveryStyleDrawsItsPasses) {
  const StyleCase cases[] = {
      {tdNone, 1, 1, {{0, 0, Main}, {7, 15, Main}, {8, 16, Paper}}},
      {tdSunken, 1, 1, {{0, 0, Main}, {8, 16, Light}, {7, 15, Main}}},
      {tdRaised, 2, 1, {{0, 0, Light}, {1, 1, Light}, {2, 2, Main}, {9, 17, Main}}},
      {tdSunkenShadow, 1, 1, {{0, 0, Shade}, {1, 1, Main}, {9, 17, Light}, {8, 16, Main}}},
      {tdRaisedShadow, 1, 1, {{0, 0, Light}, {1, 1, Main}, {9, 17, Shade}, {8, 16, Main}}},
      {tdShadow, 1, 2, {{0, 0, Main}, {9, 17, Shade}, {8, 16, Shade}, {10, 18, Paper}}},
      {tdExtrude, 1, 2, {{1, 1, Shade}, {2, 2, Main}, {9, 17, Main}, {8, 16, Main}, {0, 0, Paper}}},
  };
  for (const auto& c : cases) {
    TSheet sheet;
    auto caption = Caption(c.Style, c.L, c.S);
    sheet.Draw(&caption);
    for (auto [x, y, colour] : c.Pixels) EXPECT_EQ(sheet.At(x, y), colour) << c.Style << " at " << x << "," << y;
  }
}

TEST(SkinCaption, PColorStylesUseTheBrushColour) {
  TSheet sheet;
  sheet.Bmp.Canvas().Brush()->SetColor(platform::clRed);
  auto caption = Caption(tdPColorSunken, 1, 1);
  sheet.Draw(&caption);
  EXPECT_EQ(sheet.At(1, 1), platform::clRed);
}

TEST(SkinCaption, ExtrudeFollowsTheOrientationAndBlendsInEnhancedMode) {
  struct Case {
    TSkinThreeDOrientation O;
    int MainX, MainY;
  };
  for (auto [o, mx, my] : {Case{toTopLeft, 2, 2}, Case{toBottomLeft, 2, 1}, Case{toBottomRight, 1, 1},
                           Case{toTopRight, 1, 2}}) {
    TSheet sheet;
    auto caption = Caption(tdExtrude, 1, 2);
    caption.SetOrientation(o);
    sheet.Draw(&caption);
    EXPECT_EQ(sheet.At(mx + 7, my + 15), Main) << o;
    EXPECT_NE(sheet.At(mx + 8, my + 16), Main) << o;
  }
  TSheet sheet;
  auto caption = Caption(tdExtrudeEnh, 1, 2);
  caption.SetShadowColor(platform::RGB(0, 0, 0));
  caption.SetLightColor(platform::RGB(100, 200, 50));
  sheet.Draw(&caption);
  // Copy 0 sits at (1, 1) half-way to the light colour; copy 1 is under the main text.
  EXPECT_EQ(sheet.At(1, 1), platform::RGB(50, 100, 25));
}

TEST(SkinCaption, OutlineStrokesTheEdgeOnly) {
  TSheet sheet;
  auto caption = Caption(tdOutline, 1, 1);
  sheet.Draw(&caption);
  EXPECT_EQ(sheet.At(0, 0), Main);
  EXPECT_EQ(sheet.At(7, 15), Main);
  EXPECT_EQ(sheet.At(3, 8), Paper);  // the inside stays open
  EXPECT_EQ(sheet.At(8, 8), Paper);
  // A wider pen: the glyph box moves to (1, 1) and its edge becomes three pixels wide.
  TSheet wide;
  auto thick = Caption(tdOutline, 1, 3);
  wide.Draw(&thick);
  EXPECT_EQ(wide.At(0, 8), Main);
  EXPECT_EQ(wide.At(2, 8), Main);
  EXPECT_EQ(wide.At(3, 8), Paper);
  EXPECT_EQ(wide.At(9, 8), Main);
  EXPECT_EQ(wide.At(5, 17), Main);
  EXPECT_EQ(wide.At(5, 14), Paper);
}

TEST(SkinCaption, DisabledCaptionsTurnGreyAndSunken) {
  struct Case {
    TSkinDisabledStyle Disabled;
    uint32_t State;
    TColor AtOrigin, AtShift;
  };
  const TColor grey = platform::ColorToRGB(platform::clGrayText);
  for (auto [ds, state, origin, shift] : {Case{dsAuto, cf3DAllowed, grey, Light}, Case{dsAuto, 0u, grey, Paper},
                                          Case{ds3d, 0u, grey, Light}, Case{dsStandard, cf3DAllowed, grey, Paper},
                                          Case{dsNone, 0u, Main, Paper}}) {
    TSheet sheet;
    auto caption = Caption(tdNone, 1, 1);
    caption.SetDisabledStyle(ds);
    sheet.Draw(&caption, state);
    EXPECT_EQ(sheet.At(0, 0), origin) << ds;
    EXPECT_EQ(sheet.At(8, 16), shift) << ds;
  }
}

TEST(SkinCaption, FxCaptionMovesClipsAndTracks) {
  TSheet sheet(40, 24);
  TSkinFxCaption fx;
  fx.SetPosX(3);
  fx.SetPosY(2);
  fx.SetTracing(4);
  sheet.Draw(&fx, cfEnabled | cfClip, {0, 0, 20, 24}, "AA");
  EXPECT_EQ(sheet.At(2, 2), Paper);
  EXPECT_EQ(sheet.At(3, 2), Main);
  EXPECT_EQ(sheet.At(11, 2), Paper);  // the tracing gap
  EXPECT_EQ(sheet.At(15, 2), Main);
  EXPECT_EQ(sheet.At(20, 2), Paper);  // clipped at the rectangle
}

TEST(SkinCaption, RotatedCaptionRunsUpwards) {
  TSheet sheet(24, 40);
  TSkinFxCaption fx;
  fx.SetAngle(90);
  fx.SetPosY(20);
  sheet.Draw(&fx, cfEnabled, {0, 0, 24, 40}, "AA");
  // Turned a quarter counter-clockwise: the glyphs climb from y = 20 instead of running right.
  EXPECT_EQ(sheet.At(16, 21), Main);
  EXPECT_EQ(sheet.At(16, 5), Main);
  EXPECT_EQ(sheet.At(2, 25), Paper);
}

TEST(SkinCaption, MeasureAddsDepthAndMargins) {
  platform::TFont font;
  font.SetName(platform::AnsiString(platform::TestFontName));
  font.SetHeight(16);
  auto caption = Caption(tdRaisedShadow, 2, 1);
  platform::TRect r{0, 0, 100, 0};
  MeasureCaption("AB", &caption, r, 1, false, false, font);
  EXPECT_EQ(r, (platform::TRect{0, 0, 16 + 3 + 4, 16 + 3 + 4}));
  platform::TRect empty{0, 0, 100, 0};
  MeasureCaption("&", nullptr, empty, 0, true, false, font);
  EXPECT_EQ(empty, (platform::TRect{0, 0, 8 + 2, 16 + 2}));
}

TEST(SkinCaption, MeasureCentresARotatedCaption) {
  platform::TFont font;
  font.SetName(platform::AnsiString(platform::TestFontName));
  font.SetHeight(16);
  TSkinFxCaption fx;
  fx.SetAngle(90);
  fx.SetPosX(5);
  platform::TRect r{0, 0, 0, 0};
  MeasureCaption("AAAA", &fx, r, 0, false, false, font);
  EXPECT_EQ(r, (platform::TRect{0, 0, 16 + 2, 32 + 2}));
  EXPECT_EQ(fx.PosX(), 0);
  EXPECT_EQ(fx.PosY(), 32);
  TSkinFxCaption flat;
  flat.SetPosX(5);
  MeasureCaption("A", &flat, r, 0, false, false, font);
  EXPECT_EQ(flat.PosX(), 0);
}

TEST(SkinCaption, PlaceCaptionAlignsTheMeasuredBox) {
  platform::TFont font;
  font.SetName(platform::AnsiString(platform::TestFontName));
  font.SetHeight(16);
  const platform::TRect r{0, 0, 40, 40};
  EXPECT_EQ(PlaceCaption(agCenter, "AB", nullptr, r, 0, false, false, font), (platform::TRect{11, 11, 29, 29}));
  EXPECT_EQ(PlaceCaption(agBottomRight, "AB", nullptr, r, 0, false, false, font), (platform::TRect{22, 22, 40, 40}));
  // Word breaking measures within the rectangle less one pixel: "AB CD" wraps in 40 pixels.
  EXPECT_EQ(PlaceCaption(agTopLeft, "AB CD", nullptr, r, 0, false, true, font), (platform::TRect{0, 0, 18, 34}));
}

TEST(SkinCaption, TestFontIsTrueType) {
  TSheet sheet;
  EXPECT_TRUE(IsTrueTypeFont(sheet.Bmp.Canvas()));
}
