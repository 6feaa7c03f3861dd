/*
 * Checks the geometry and the drawing of document backgrounds, then the misspelling wave and
 * pictures made of controls. PicturePlaces and PrintPlaces return where copies of the picture go,
 * measured from the top-left corner of the rectangle asked for, while Draw and Print put the
 * picture over the colour and are checked by reading pixels. Pictures a few pixels wide keep the
 * numbers easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "StyleSheetFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Palette.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/forms/Form.h"
#include "richdoc/support/ControlImage.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/items/WordPainter.h"

using namespace richdoc;
using platform::TPoint;
using platform::TRect;

namespace {

// A bitmap of one colour. The caller owns it and can move it into SetImage, which takes it over.
std::unique_ptr<platform::TBitmap> Picture(int w, int h, platform::TColor color) {
  auto bmp = std::make_unique<platform::TBitmap>();
  bmp->SetSize(w, h);
  bmp->Canvas().Brush()->SetColor(color);
  bmp->Canvas().FillRect(TRect(0, 0, w, h));
  return bmp;
}

}  // namespace

TEST(Background, TileRangeCountsTilesLeftOfTheOrigin) {
  // Both ends count, and division rounds down, not towards zero: -1 / 4 is tile -1, and -8..-5
  // with size 4 lies wholly in tile -2.
  struct Case {
    int lo, hi, size, first, last;
  } cases[] = {
      {0, 10, 4, 0, 2}, {-1, 3, 4, -1, 0}, {-8, -5, 4, -2, -2}, {-4, 0, 4, -1, 0}, {5, 5, 4, 1, 1},
  };
  for (const Case& c : cases) {
    const TDVTileRange r = TileRange(c.lo, c.hi, c.size);
    EXPECT_EQ(r.First, c.first) << c.lo << ".." << c.hi;
    EXPECT_EQ(r.Last, c.last) << c.lo << ".." << c.hi;
  }
}

TEST(Background, TilesCoverANegativeRectangle) {
  TDVBackground bg;
  bg.Style = bsTiled;
  bg.SetImage(Picture(4, 4, platform::clRed));
  const auto places = bg.PicturePlaces(TRect(-5, -5, 3, 3), 100, 100, 0, 0);
  ASSERT_EQ(places.size(), 9u);  // rows and columns -2..0
  // Tile -2 starts at -8, which is 3 left of the rectangle's corner at -5; tile 0 starts 5 right
  // of it.
  EXPECT_EQ(places.front(), TRect(-3, -3, 1, 1));
  EXPECT_EQ(places.back(), TRect(5, 5, 9, 9));
  bg.Style = bsTiledAndScrolled;
  // The vertical scroll comes before the horizontal one. Scrolled down by 6, the view spans 6..10,
  // so row 1 starts at 4 - 6 = -2; scrolled right by 2, column 0 starts at 0 - 2 = -2.
  const auto scrolled = bg.PicturePlaces(TRect(0, 0, 4, 4), 100, 100, 6, 2);
  ASSERT_EQ(scrolled.size(), 4u);  // rows 1..2, columns 0..1
  EXPECT_EQ(scrolled.front(), TRect(-2, -2, 2, 2));
}

TEST(Background, CentredPictureLargerThanTheAreaStartsAtANegativePosition) {
  TDVBackground bg;
  bg.Style = bsCentered;
  bg.SetImage(Picture(30, 20, platform::clRed));
  const auto places = bg.PicturePlaces(TRect(0, 0, 10, 10), 10, 10, 0, 0);
  ASSERT_EQ(places.size(), 1u);
  // Half the difference goes to each side: (10 - 30) / 2 = -10 and (10 - 20) / 2 = -5.
  EXPECT_EQ(places[0], TRect(-10, -5, 20, 15));
}

TEST(Background, DrawFillsTheColourAndDrawsThePictureOverIt) {
  platform::TBitmap target;
  target.SetSize(20, 20);
  TDVBackground bg;
  bg.Draw(target.Canvas(), TRect(0, 0, 20, 20), false, platform::clBlue, 20, 20, 0, 0, 0, 0);
  EXPECT_EQ(target.Canvas().Pixels(10, 10), platform::clBlue);
  bg.Style = bsCentered;
  bg.SetImage(Picture(4, 4, platform::clRed));
  bg.Draw(target.Canvas(), TRect(0, 0, 20, 20), true, platform::clLime, 20, 20, 0, 0, 0, 0);
  EXPECT_EQ(target.Canvas().Pixels(1, 1), platform::clLime);
  EXPECT_EQ(target.Canvas().Pixels(9, 9), platform::clRed);
}

TEST(Background, PrintTilesInTheScaledSizeAlsoLeftOfTheOrigin) {
  TDVBackground bg;
  bg.Style = bsTiled;
  bg.SetImage(Picture(4, 4, platform::clRed));
  // Screen 96 and device 192 double each length, so the 4-pixel picture prints 8 wide.
  const TDVScreenAndDevice twice{96, 96, 192, 192, 0};
  const auto places = bg.PrintPlaces(TRect(-9, -1, 7, 7), twice, TRect(0, 0, 50, 50));
  ASSERT_EQ(places.size(), 3u * 2u);  // columns -2..0, rows -1..0 of 8-pixel tiles
  // Column -2 starts at -16, 7 left of -9; row -1 starts at -8, 7 above -1.
  EXPECT_EQ(places.front(), TRect(-7, -7, 1, 1));
  EXPECT_EQ(places.back(), TRect(9, 1, 17, 9));
  bg.Style = bsStretched;
  // The page area is given in screen units: 50 x 30 becomes 100 x 60, then moves by the
  // rectangle's corner at (10, 10).
  EXPECT_EQ(bg.PrintPlaces(TRect(10, 10, 20, 20), twice, TRect(0, 0, 50, 30)),
            (std::vector<TRect>{TRect(-10, -10, 90, 50)}));
  bg.Style = bsCentered;
  EXPECT_EQ(bg.PrintPlaces(TRect(0, 0, 20, 20), twice, TRect(0, 0, 10, 10)),
            (std::vector<TRect>{TRect(6, 6, 14, 14)}));
}

TEST(Background, PrintFillsTheColourAndPrintsThePictureInsideTheRectangle) {
  platform::TBitmap target;
  target.SetSize(40, 40);
  target.Canvas().Brush()->SetColor(platform::clWhite);
  target.Canvas().FillRect(TRect(0, 0, 40, 40));
  TDVBackground bg;
  bg.Style = bsCentered;
  bg.SetImage(Picture(4, 4, platform::clRed));
  const TDVScreenAndDevice same;
  // Centred in 20 x 20, the picture covers 8..11 from the rectangle's corner, so 18 is red and 22
  // is blue again.
  bg.Print(target.Canvas(), TRect(10, 10, 30, 30), nullptr, 0, platform::clBlue, same, TRect(10, 10, 30, 30));
  EXPECT_EQ(target.Canvas().Pixels(9, 9), platform::clWhite);  // clipped to the rectangle
  EXPECT_EQ(target.Canvas().Pixels(10, 10), platform::clBlue);
  EXPECT_EQ(target.Canvas().Pixels(10 + 8, 10 + 8), platform::clRed);
  EXPECT_EQ(target.Canvas().Pixels(10 + 12, 10 + 12), platform::clBlue);
  bg.Style = bsTiled;
  // With clNone nothing is filled; the red tiles themselves cover the blue of the first print, up
  // to the last pixel at 29.
  bg.Print(target.Canvas(), TRect(10, 10, 30, 30), nullptr, 0, platform::clNone, same, TRect(0, 0, 20, 20));
  EXPECT_EQ(target.Canvas().Pixels(10, 10), platform::clRed);
  EXPECT_EQ(target.Canvas().Pixels(29, 29), platform::clRed);
  EXPECT_EQ(target.Canvas().Pixels(30, 30), platform::clWhite);
}

TEST(Background, SetImageWithTheCurrentPictureDoesNothingAndPaletteModesMakeCopies) {
  TDVBackground bg;
  bg.Style = bsTiled;
  auto picture = Picture(2, 2, platform::clRed);
  platform::TGraphic* raw = picture.get();
  bg.SetImage(std::move(picture));
  // This overload copies the picture it is given, as the 3 x 3 case below shows; handed the one it
  // already holds, it must keep that object rather than replace it.
  bg.SetImage(*raw, nullptr);
  EXPECT_EQ(bg.Image(), raw);
  const platform::HPALETTE palette = platform::CreatePalette(platform::StaticColors());
  bg.UpdatePalette(dvpaCreateCopies, palette);
  ASSERT_NE(bg.PaletteCopy(), nullptr);
  EXPECT_NE(bg.PaletteCopy(), raw);
  EXPECT_EQ(bg.PaletteCopy()->Width(), 2);
  // Changing the mode drops the copy made before, so PaletteCopy goes back to null.
  bg.UpdatePalette(dvpaDoNothing, palette);
  EXPECT_EQ(bg.PaletteCopy(), nullptr);
  bg.SetImage(*Picture(3, 3, platform::clBlue), nullptr);  // a copy
  EXPECT_NE(bg.Image(), raw);
  EXPECT_EQ(bg.Image()->Width(), 3);
  platform::DeleteObject(palette);
}

TEST(Background, StyleQuestionsAndItemStyles) {
  TDVBackground bg;
  EXPECT_TRUE(bg.IsColorOnly());
  EXPECT_FALSE(bg.HasVisibleImage());
  bg.SetImage(Picture(2, 2, platform::clRed));
  EXPECT_FALSE(bg.IsColorOnly());
  // Scrolling has no counterpart in the item styles: bsTiledAndScrolled maps to dvbsTiled just as
  // bsTiled does, and the way back yields bsTiled.
  struct Case {
    TBackgroundStyle style;
    TDVItemBackgroundStyle item;
    bool fixed;
  } cases[] = {{bsNoBitmap, dvbsColor, false},
               {bsStretched, dvbsStretched, true},
               {bsTiled, dvbsTiled, true},
               {bsTiledAndScrolled, dvbsTiled, false},
               {bsCentered, dvbsCentered, true}};
  for (const Case& c : cases) {
    bg.Style = c.style;
    EXPECT_EQ(bg.GetItemBackgroundStyle(), c.item) << int(c.style);
    EXPECT_EQ(bg.IsPictureFixed(), c.fixed) << int(c.style);
  }
  bg.SetItemBackgroundStyle(dvbsTiled);
  EXPECT_EQ(bg.Style, bsTiled);
}

TEST(MisspellPainter, WavePoints) {
  EXPECT_TRUE(MisspellWavePoints(TRect(10, 0, 11, 20)).empty());
  // Points step 2 to the right, switching between 2 above the bottom and the bottom itself; the
  // last is put on the right edge, here 13 rather than 12.
  EXPECT_EQ(MisspellWavePoints(TRect(10, 0, 13, 20)), (std::vector<TPoint>{{10, 18}, {13, 20}}));
  const auto wide = MisspellWavePoints(TRect(0, 0, 5000, 20));
  // The number of points stops at 1024: index 1022 is at 2 * 1022 = 2044, and the last stroke runs
  // straight to 5000.
  ASSERT_EQ(wide.size(), 1024u);
  EXPECT_EQ(wide[1022], TPoint(2044, 18));
  EXPECT_EQ(wide.back(), TPoint(5000, 20));
}

TEST_F(StyleSheetTest, MisspellPainterDrawsInTheLiveSpellingColourAndRestoresThePen) {
  Sheet->SetLiveSpellingColor(platform::clRed);
  Canvas().Pen()->SetColor(platform::clBlue);
  // The pen belongs to the canvas and outlives the painter's call; blue and a width of 3 would
  // show a pen left changed.
  Canvas().Pen()->SetWidth(3);
  TDVWordMisspellPainter painter(1, 4);
  painter.Paint(Canvas(), TRect(10, 0, 30, 20), *Sheet);
  EXPECT_EQ(Pixel(10, 18), platform::clRed);
  EXPECT_EQ(Canvas().Pen()->Color(), platform::clBlue);
  EXPECT_EQ(Canvas().Pen()->Width(), 3);
}

TEST_F(StyleSheetTest, ControlImagesDrawEditBoxesByTheirBorderStyle) {
  // Ctl3D by itself draws no frame: with bsNone the corner keeps the edit's own colour even when
  // it is set.
  struct Case {
    platform::TBorderStyle border;
    bool ctl3D;
    bool framed;
  } cases[] = {{platform::bsNone, true, false}, {platform::bsSingle, false, true}, {platform::bsSingle, true, true}};
  for (const Case& c : cases) {
    platform::TEdit edit(nullptr);
    edit.SetBounds(0, 0, 20, 12);
    edit.SetColor(platform::clLime);
    edit.SetBorderStyle(c.border);
    edit.SetCtl3D(c.ctl3D);
    const std::unique_ptr<platform::TBitmap> image = ControlToBitmap(edit);
    ASSERT_EQ(image->Width(), 20);
    ASSERT_EQ(image->Height(), 12);
    EXPECT_EQ(image->Canvas().Pixels(0, 0) != platform::clLime, c.framed) << int(c.border) << c.ctl3D;
    EXPECT_EQ(image->Canvas().Pixels(10, 6), platform::clLime);
  }
}

TEST_F(StyleSheetTest, ControlImageOfAPanelDrawsItsChildrenInPlace) {
  // On a form: a panel paints itself through its window.
  platform::TForm form(nullptr);
  platform::TPanel panel(nullptr);
  panel.SetParent(&form);
  panel.SetBounds(0, 0, 40, 30);
  platform::TEdit* edit = new platform::TEdit(&panel);
  edit->SetParent(&panel);
  edit->SetBounds(5, 6, 10, 8);
  edit->SetColor(platform::clRed);
  edit->SetBorderStyle(platform::bsNone);
  const std::unique_ptr<platform::TBitmap> image = ControlToBitmap(panel);
  EXPECT_EQ(image->Canvas().Pixels(5 + 1, 6 + 1), platform::clRed);
  EXPECT_EQ(image->Canvas().Pixels(14, 13), platform::clRed);
  EXPECT_NE(image->Canvas().Pixels(16, 6), platform::clRed);
  panel.SetParent(nullptr);
  // A push button is a raised face.
  platform::TButton button(nullptr);
  button.SetBounds(0, 0, 30, 20);
  const std::unique_ptr<platform::TBitmap> face = ControlToBitmap(button);
  EXPECT_NE(face->Canvas().Pixels(0, 0), face->Canvas().Pixels(15, 10));
  EXPECT_NE(face->Canvas().Pixels(29, 19), face->Canvas().Pixels(15, 10));
}

// Painting part of an area puts the tiles where painting the whole area puts them.
TEST(Background, APartPaintedAloneMatchesTheWholePainted) {
  auto checker = std::make_unique<platform::TBitmap>();
  checker->SetPixelFormat(platform::pf24bit);
  checker->SetSize(4, 4);
  checker->Canvas().Brush()->SetColor(platform::clRed);
  checker->Canvas().FillRect(TRect(0, 0, 4, 4));
  // Blue over the top-left quarter of a red tile: no shift smaller than a tile leaves this pattern
  // unchanged, so misplaced tiles show up as differing pixels.
  checker->Canvas().Brush()->SetColor(platform::clBlue);
  checker->Canvas().FillRect(TRect(0, 0, 2, 2));
  TDVBackground bg;
  bg.Style = bsTiled;
  bg.SetImage(std::move(checker));
  for (const bool clip : {false, true}) {
    SCOPED_TRACE(clip ? "clipped" : "unclipped");
    platform::TBitmap whole, part;
    for (platform::TBitmap* b : {&whole, &part}) {
      b->SetPixelFormat(platform::pf24bit);
      b->SetSize(24, 24);
      b->Canvas().Brush()->SetColor(platform::clWhite);
      b->Canvas().FillRect(TRect(0, 0, 24, 24));
    }
    // The area starts at (3, 2) on the canvas.
    bg.Draw(whole.Canvas(), TRect(3, 2, 24, 24), clip, platform::clNone, 22, 21, 2, 3, 0, 0);
    // Starts 6 right and 5 below the area's corner, that is 2 and 1 pixels into a tile. The area
    // is still passed as height, width, top and left, so tiles that restarted at (9, 7) would
    // differ.
    bg.Draw(part.Canvas(), TRect(9, 7, 20, 18), clip, platform::clNone, 22, 21, 2, 3, 0, 0);
    int differing = 0;
    for (int y = 7; y < 18; ++y)
      for (int x = 9; x < 20; ++x) differing += whole.Canvas().Pixels(x, y) != part.Canvas().Pixels(x, y);
    EXPECT_EQ(differing, 0);
    // Tiles count from the area's corner, not the canvas: blue at (3, 2), red two pixels on.
    EXPECT_EQ(whole.Canvas().Pixels(3, 2), platform::clBlue);
    EXPECT_EQ(whole.Canvas().Pixels(5, 2), platform::clRed);
  }
}
