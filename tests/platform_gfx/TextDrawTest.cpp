#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "platform/gfx/text/Text.h"

namespace platform {
namespace {

using testing::TTextSurface;

// Test font at height 16: advance 8, ascent 13, descent 3, glyphs are solid cells.

TEST(TextDrawTest, TextOutFillsOneCellPerCharacter) {
  TTextSurface s;
  s.Select(16);
  ASSERT_TRUE(TextOut(s.DC(), 10, 5, "a b", 3));
  EXPECT_EQ(s.InkBox(), TRect(10, 5, 34, 21));
  EXPECT_EQ(s.At(10, 5), clBlack);
  EXPECT_FALSE(s.Inked(20, 10));  // the space is blank
  EXPECT_TRUE(s.Inked(26, 20));
}

// A word met before is drawn through its tile (its glyphs mixed once over the background): it
// lands exactly as drawn glyph by glyph (the same advances given one by one), over a plain
// background, over rows crossed by rules, in another colour and over another background, with
// a clip rectangle across the words.
TEST(TextDrawTest, WordsDrawnAgainLandAsDrawnGlyphByGlyph) {
  const std::u16string text = u"Река берёт начало, river begins; река";
  struct TCase {
    const char* Name;
    TColor Under;
    TColor Color;
    bool Rules;
    bool Clip;
  };
  const TCase cases[] = {
      {"plain", RGB(255, 255, 240), clNavy, false, false},
      {"rules", RGB(255, 255, 240), clNavy, true, false},
      {"other colour", RGB(255, 255, 240), clMaroon, false, false},
      {"other background", RGB(10, 200, 30), clWhite, true, false},
      {"clipped", RGB(255, 255, 240), clNavy, false, true},
  };
  for (const char* face : {"Times New Roman", "Arial"})
    for (const TCase& c : cases) {
      TTextSurface tiled(400, 60), glyphs(400, 60);
      std::vector<int> dx(text.size());
      for (TTextSurface* s : {&tiled, &glyphs}) {
        s->Dib().Fill(c.Under);
        if (c.Rules)
          for (int y : {9, 31, 45})
            for (int x = 0; x < 400; ++x) s->Dib().SetPixelValue(x, y, s->Dib().ColorToValue(clRed));
        s->Select(-17, face, FW_BOLD);
        SetTextColor(s->DC(), c.Color);
      }
      TSize size;
      ASSERT_TRUE(GetTextExtentExPointW(glyphs.DC(), text.data(), static_cast<int>(text.size()), 0, nullptr, dx.data(), &size));
      for (size_t i = dx.size() - 1; i > 0; --i) dx[i] -= dx[i - 1];
      const TRect clip(40, 0, 200, 60);
      for (int y : {2, 22, 40}) {  // the second and third draws meet every word again
        const TRect* rect = c.Clip ? &clip : nullptr;
        const uint32_t options = c.Clip ? uint32_t{ETO_CLIPPED} : 0u;
        ExtTextOutW(tiled.DC(), 3, y, options, rect, text.data(), static_cast<uint32_t>(text.size()), nullptr);
        ExtTextOutW(glyphs.DC(), 3, y, options, rect, text.data(), static_cast<uint32_t>(text.size()), dx.data());
      }
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
          ASSERT_EQ(tiled.Dib().PixelValue(x, y), glyphs.Dib().PixelValue(x, y)) << face << " " << c.Name << " " << x << "," << y;
      // The words met again went through their tiles.
      TFontFace* tiledFace = DCFontFace(tiled.DC());
      ASSERT_NE(tiledFace, nullptr);
      EXPECT_NE(tiledFace->GatheredWordTile(u"river"), nullptr) << face << " " << c.Name;
    }
}

TEST(TextDrawTest, AlignmentPlacesTheReferencePoint) {
  struct Case {
    uint32_t align;
    int x, y;
    TRect ink;  // "abc" is 24 x 16
  } cases[] = {
      {TA_LEFT | TA_TOP, 50, 30, {50, 30, 74, 46}},
      {TA_RIGHT | TA_BASELINE, 50, 30, {26, 17, 50, 33}},
      {TA_CENTER | TA_BOTTOM, 50, 40, {38, 24, 62, 40}},
      {TA_RIGHT | TA_TOP, 50, 0, {26, 0, 50, 16}},
  };
  for (const Case& c : cases) {
    TTextSurface s;
    s.Select(16);
    SetTextAlign(s.DC(), c.align);
    TextOut(s.DC(), c.x, c.y, "abc", 3);
    EXPECT_EQ(s.InkBox(), c.ink) << c.align;
  }
}

TEST(TextDrawTest, UpdateCurrentPositionChainsOutputs) {
  TTextSurface s;
  s.Select(16);
  SetTextAlign(s.DC(), TA_UPDATECP);
  MoveToEx(s.DC(), 4, 2, nullptr);
  TextOut(s.DC(), 100, 100, "ab", 2);  // the coordinates are ignored
  TextOut(s.DC(), 100, 100, u"c", 1);
  EXPECT_EQ(s.InkBox(), TRect(4, 2, 28, 18));
  TPoint cp;
  GetCurrentPositionEx(s.DC(), &cp);
  EXPECT_EQ(cp, TPoint(28, 2));
  SetTextAlign(s.DC(), TA_UPDATECP | TA_RIGHT);
  s.Clear();
  TextOut(s.DC(), 0, 0, "a", 1);
  EXPECT_EQ(s.InkBox(), TRect(20, 2, 28, 18));
  GetCurrentPositionEx(s.DC(), &cp);
  EXPECT_EQ(cp, TPoint(20, 2));
}

TEST(TextDrawTest, BackgroundOpaqueModeAndRectangle) {
  TTextSurface s;
  s.Select(16);
  SetBkColor(s.DC(), clRed);
  SetBkMode(s.DC(), OPAQUE);
  TextOut(s.DC(), 0, 0, "a ", 2);
  EXPECT_EQ(s.At(3, 3), clBlack);
  EXPECT_EQ(s.At(12, 3), clRed);  // the space's cell is background
  EXPECT_EQ(s.At(17, 3), clWhite);

  s.Clear();
  SetBkMode(s.DC(), TRANSPARENT);
  TRect r(0, 0, 100, 5);
  ExtTextOut(s.DC(), 0, 10, ETO_OPAQUE, &r, "a", 1, nullptr);
  EXPECT_EQ(s.At(50, 2), clRed);  // ETO_OPAQUE fills whatever the mode
  EXPECT_EQ(s.At(50, 7), clWhite);
  EXPECT_EQ(s.At(3, 12), clBlack);
}

TEST(TextDrawTest, ClippedOutputStaysInItsRectangle) {
  TTextSurface s;
  s.Select(16);
  TRect r(2, 3, 12, 10);
  ExtTextOut(s.DC(), 0, 0, ETO_CLIPPED, &r, "abc", 3, nullptr);
  EXPECT_EQ(s.InkBox(), r);
}

TEST(TextDrawTest, AdvanceArrayAndCharacterExtraSpaceTheGlyphs) {
  TTextSurface s;
  s.Select(16);
  int dx[] = {20, 8};
  ExtTextOut(s.DC(), 0, 0, 0, nullptr, "ab", 2, dx);
  EXPECT_TRUE(s.Inked(7, 5));
  EXPECT_FALSE(s.Inked(8, 5));
  EXPECT_FALSE(s.Inked(19, 5));
  EXPECT_TRUE(s.Inked(20, 5));
  EXPECT_EQ(s.InkBox().Right, 28);

  s.Clear();
  SetTextCharacterExtra(s.DC(), 2);
  TextOut(s.DC(), 0, 0, "ab", 2);
  EXPECT_FALSE(s.Inked(9, 5));
  EXPECT_TRUE(s.Inked(10, 5));
  EXPECT_EQ(s.InkBox().Right, 18);
}

TEST(TextDrawTest, UnderlineAndStrikeOutSpanTheText) {
  TTextSurface s;
  s.Select(16, TestFontName, FW_NORMAL, 0, DEFAULT_CHARSET, true, true);
  TextOut(s.DC(), 0, 0, "a  ", 3);
  // Baseline at 13: the underline is the row at 14, the strike-out the row at 13 - 4 = 9.
  EXPECT_TRUE(s.Inked(20, 14));
  EXPECT_FALSE(s.Inked(20, 13));
  EXPECT_FALSE(s.Inked(20, 15));
  EXPECT_TRUE(s.Inked(20, 9));
  EXPECT_FALSE(s.Inked(20, 8));
  EXPECT_FALSE(s.Inked(24, 14));
}

TEST(TextDrawTest, RightToLeftCharactersAreShownInReverse) {
  // Distinct advances reveal the order: the first character gets 8, the second 20.
  int dx[] = {8, 20};
  TTextSurface ltr, rtl;
  ltr.Select(16);
  rtl.Select(16);
  ExtTextOut(ltr.DC(), 0, 0, 0, nullptr, u"ab", 2, dx);
  ExtTextOut(rtl.DC(), 0, 0, ETO_RTLREADING, nullptr, u"\u05D0\u05D1", 2, dx);
  EXPECT_TRUE(ltr.Inked(10, 5));   // b right after a
  EXPECT_FALSE(rtl.Inked(10, 5));  // bet first, taking 20, then alef
  EXPECT_TRUE(rtl.Inked(20, 5));
}

TEST(TextDrawTest, OriginsMoveTheText) {
  TTextSurface s;
  s.Select(16);
  SetViewportOrgEx(s.DC(), 30, 20, nullptr);
  SetWindowOrgEx(s.DC(), 10, 0, nullptr);
  TextOut(s.DC(), 10, 0, "a", 1);
  EXPECT_EQ(s.InkBox(), TRect(30, 20, 38, 36));
}

// --- FreeType faces ---

TEST(TextDrawTest, CyrillicRendersInsideItsCell) {
  TTextSurface s;
  s.Select(-24, "Times New Roman");
  TSize size;
  GetTextExtentPoint32(s.DC(), "\xC6\xE8\xE7\xED\xFC", 5, &size);  // "Жизнь" in cp1251
  TextOut(s.DC(), 10, 10, "\xC6\xE8\xE7\xED\xFC", 5);
  TRect ink = s.InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, 10);
  EXPECT_LE(ink.Right, 10 + size.cx + 1);
  EXPECT_GE(ink.Top, 10);
  EXPECT_LE(ink.Bottom, 10 + size.cy);
  EXPECT_GT(ink.Width(), size.cx * 3 / 4);
  EXPECT_GT(ink.Height(), 12);
}

TEST(TextDrawTest, DrawingAdvancesByTheMeasuredWidth) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "Tahoma"}) {
    TTextSurface pair, singles;
    pair.Select(-19, face);
    singles.Select(-19, face);
    TSize first;
    GetTextExtentPoint32(singles.DC(), u"\u0416", 1, &first);
    TextOut(pair.DC(), 5, 5, u"\u0416\u044F", 2);
    TextOut(singles.DC(), 5, 5, u"\u0416", 1);
    TextOut(singles.DC(), 5 + first.cx, 5, u"\u044F", 1);
    bool same = true;
    for (int y = 0; y < 40 && same; ++y)
      for (int x = 0; x < 80 && same; ++x) same = pair.At(x, y) == singles.At(x, y);
    EXPECT_TRUE(same) << face;
    EXPECT_FALSE(pair.InkBox().IsEmpty());
  }
}

TEST(TextDrawTest, EscapementRotatesTheText) {
  TTextSurface s(100, 200);
  s.Select(-20, "Arial", FW_NORMAL, 900);
  TextOut(s.DC(), 40, 150, u"\u0416\u0416\u0416\u0416", 4);
  TRect ink = s.InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GT(ink.Height(), 2 * ink.Width());
  EXPECT_LE(ink.Bottom, 151);  // it runs upwards from the reference point
}

}  // namespace
}  // namespace platform
