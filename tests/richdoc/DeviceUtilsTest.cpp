/*
 * Checks the drawing helpers used for screen and print output: unit scaling, hit testing, colour
 * conversion, bitmap drawing and graphic creation. The arithmetic and colour tests compare
 * returned values, while the drawing tests paint onto a small in-memory sheet and read single
 * pixels just inside and outside the expected edges.
 */
#include <gtest/gtest.h>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/util/DeviceUtils.h"

using namespace richdoc;
using namespace platform;

TEST(DeviceUtils, ScalingBetweenScreenAndDevice) {
  const TDVScreenAndDevice sad{96, 96, 300, 600};
  EXPECT_EQ(XToDevice(96, sad), 300);
  EXPECT_EQ(YToDevice(96, sad), 600);
  EXPECT_EQ(XToScreen(300, sad), 96);
  EXPECT_EQ(YToScreen(600, sad), 96);
  EXPECT_EQ(XToDevice(1, sad), 3);  // 3.125 rounds down
  // Each axis uses its own ratio: 600 across becomes 600 * 96 / 300 = 192, and 1200 down becomes
  // 1200 * 96 / 600 = 192.
  TRect r(300, 600, 600, 1200);
  ScaleRectByRatio(r, sad);
  EXPECT_EQ(r, TRect(96, 96, 192, 192));
  TBitmap bmp;
  bmp.SetSize(1, 1);
  // With 96 on both sides the ratio is 1, so scaling for a bitmap canvas leaves sizes unchanged.
  const TDVScreenAndDevice canvas = GetScreenAndDevice(bmp.Canvas());
  EXPECT_EQ((std::vector<int>{canvas.ScreenX, canvas.ScreenY, canvas.DeviceX, canvas.DeviceY}),
            (std::vector<int>{96, 96, 96, 96}));
}

TEST(DeviceUtils, ScreenPixelsPerInchOverride) {
  EXPECT_EQ(GetScreenPixelsPerInch(), 96);
  // This is a global shared with other tests. Zero means no override, so it must be put back to 0
  // before the test ends.
  DVScreenPixelsPerInch = 120;
  EXPECT_EQ(GetScreenPixelsPerInch(), 120);
  DVScreenPixelsPerInch = 0;
  EXPECT_EQ(GetScreenPixelsPerInch(), 96);
}

TEST(DeviceUtils, PointInBox) {
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{10, 20, true}, {14, 27, true}, {15, 20, false}, {10, 28, false}, {9, 20, false}, {10, 19, false}};
  for (const Case& c : cases) EXPECT_EQ(IsPointInBox(c.x, c.y, 10, 20, 5, 8), c.inside) << c.x << "," << c.y;
  // An empty box contains nothing, not even its own corner.
  EXPECT_FALSE(IsPointInBox(0, 0, 0, 0, 0, 0));
}

TEST(DeviceUtils, PrintColours) {
  struct Print {
    TColor color, print;
  } prints[] = {{clScrollBar, clSilver}, {clBtnFace, clSilver}, {clWindow, clWhite},  {clBtnHighlight, clWhite},
                {clWindowText, clBlack}, {clBtnShadow, clGray}, {clHighlight, clHighlight}, {clRed, clRed}};
  for (const Print& p : prints) EXPECT_EQ(GetPrintColor(p.color), p.print) << std::hex << p.color;
  EXPECT_EQ(ColorToGrayLevel(clRed), 76);
  EXPECT_EQ(ColorToGrayLevel(clWhite), 255);
  // A plain average would be 80; 124 shows that the channels are weighted, with green counting
  // most.
  EXPECT_EQ(ColorToGray(RGB(10, 200, 30)), RGB(124, 124, 124));
  EXPECT_EQ(ColorToGray(clNone), clNone);

  struct Mode {
    TColor color;
    int mode;
    TColor text, back;
  } modes[] = {
      {clNone, 3, clNone, clNone},          {clRed, 0, clRed, clRed},
      {clBtnFace, 0, clBtnFace, clBtnFace}, {clBtnFace, 1, clSilver, clSilver},
      {clRed, 2, RGB(76, 76, 76), RGB(76, 76, 76)}, {clBtnShadow, 2, clGray, clGray},
      {clRed, 3, clBlack, clWhite},         {clWindow, 3, clWhite, clWhite},
      {clWhite, 7, clWhite, clWhite},       {clBlack, 3, clBlack, clWhite},
  };
  for (const Mode& m : modes) {
    EXPECT_EQ(ConvertTextColorByMode(m.color, m.mode), m.text) << std::hex << m.color << " mode " << m.mode;
    EXPECT_EQ(ConvertBackColorByMode(m.color, m.mode), m.back) << std::hex << m.color << " mode " << m.mode;
  }
}

namespace {

// A white sheet and a 2 x 2 red picture to draw on it.
struct TPrintSheet {
  TBitmap Sheet, Picture;
  TPrintSheet() {
    Sheet.SetSize(12, 12);
    Sheet.Canvas().Brush()->SetColor(clWhite);
    Sheet.Canvas().FillRect({0, 0, 12, 12});
    Picture.SetSize(2, 2);
    Picture.Canvas().Brush()->SetColor(clRed);
    Picture.Canvas().FillRect({0, 0, 2, 2});
  }
  TColor At(int x, int y) { return Sheet.Canvas().Pixels(x, y); }
};

}  // namespace

TEST(DeviceUtils, BitmapToDeviceTakesSignedCoordinates) {
  TPrintSheet s;
  // Covers -1 to 2 on both axes, so (2, 2) is the last red pixel.
  DrawBitmapToDevice(s.Sheet.Canvas().Handle(), -1, -1, s.Picture, 4, 4);  // partly off the sheet
  EXPECT_EQ(s.At(0, 0), clRed);
  EXPECT_EQ(s.At(2, 2), clRed);
  EXPECT_EQ(s.At(3, 3), clWhite);
  // Far beyond 16 bits, brought back by the origin, as on a tall printed page.
  TPrintSheet far;
  HDC dc = far.Sheet.Canvas().Handle();
  SetWindowOrgEx(dc, 70000, 70000, nullptr);
  DrawBitmapToDevice(dc, 70004, 70004, far.Picture, 2, 2);
  // Pixel reads below use sheet coordinates, so the origin must be reset first; 70004 - 70000 puts
  // the picture at 4.
  SetWindowOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(far.At(4, 4), clRed);
  EXPECT_EQ(far.At(5, 5), clRed);
  EXPECT_EQ(far.At(6, 6), clWhite);
  EXPECT_EQ(far.At(0, 0), clWhite);
}

TEST(DeviceUtils, GraphicScaledToTheDevice) {
  const TDVScreenAndDevice twice{96, 96, 192, 192};
  for (bool stretch : {true, false}) {
    TPrintSheet s;
    // With -1 for both sizes the picture's own 2 x 2 is doubled to 4 x 4. The position is not
    // scaled, so red covers 1 to 4.
    DrawGraphicScaled(s.Sheet.Canvas(), 1, 1, stretch, &s.Picture, twice, -1, -1);
    EXPECT_EQ(s.At(1, 1), clRed) << stretch;
    EXPECT_EQ(s.At(4, 4), clRed) << stretch;
    EXPECT_EQ(s.At(5, 5), clWhite) << stretch;
    EXPECT_EQ(s.At(0, 0), clWhite) << stretch;
  }
  TPrintSheet s;
  // Height comes before width in the last two arguments.
  DrawGraphicScaled(s.Sheet.Canvas(), 0, 0, false, &s.Picture, twice, 1, 3);  // given size: 6 x 2
  EXPECT_EQ(s.At(5, 1), clRed);
  EXPECT_EQ(s.At(6, 1), clWhite);
  EXPECT_EQ(s.At(5, 2), clWhite);
}

TEST(DeviceUtils, GraphicHooks) {
  auto made = GraphicCreateHook("TBitmap");
  // Stops here on an empty result, since the next line dereferences it.
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->ClassName(), "TBitmap");
  EXPECT_FALSE(GraphicCreateHook("TNoSuchGraphic"));
  EXPECT_FALSE(GraphicLoadedHook);
}
