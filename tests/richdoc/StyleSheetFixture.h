#pragma once
// Style sheet tests: a fresh screen for every test (the sheet registers its cursors there) and a
// white bitmap drawn with the fixed-metric test font (12 points: 16 pixels high, glyphs 8 wide).
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/styles/DVStyle.h"

namespace richdoc {

class StyleSheetTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    Sheet = std::make_unique<TDVStyle>(nullptr);
    Bmp.SetSize(120, 40);
    Clear();
  }
  void TearDown() override {
    Sheet.reset();
    platform::ResetUi();
  }
  void Clear() {
    Canvas().Brush()->SetColor(platform::clWhite);
    Canvas().Brush()->SetStyle(platform::bsSolid);
    Canvas().FillRect(platform::TRect(0, 0, Bmp.Width(), Bmp.Height()));
  }
  platform::TCanvas& Canvas() { return Bmp.Canvas(); }
  platform::TColor Pixel(int x, int y) { return Canvas().Pixels(x, y); }
  // A text style of the test font, black on no background.
  TFontInfo& TestStyle(int styleNo = 0) {
    TFontInfo& style = *Sheet->TextStyles().Items(styleNo);
    style.SetFontName(platform::AnsiString(platform::TestFontName));
    style.SetSize(12);
    style.SetColor(platform::clBlack);
    return style;
  }

  std::unique_ptr<TDVStyle> Sheet;
  platform::TBitmap Bmp;
};

}  // namespace richdoc
