/*
 * Checks raster operations and block transfers by drawing tiny pictures and reading them back. The
 * usual path fills a TDib, wraps it in a TDeviceContext, transfers it into a second context and
 * lets Art turn the target's surface into one string per row, with '#' for white and '.' for
 * black. The outcome depends on state kept in the contexts, such as brush, text and background
 * colours, stretch mode and clip, so that state is set before the transfer it should affect.
 */
#include "platform/gfx/bitmaps/Blit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "PixelArt.h"
#include "platform/gfx/bitmaps/Raster.h"

namespace platform {
namespace {

using test::Art;
using test::Filled;

// Here i numbers the combinations of pattern, source and destination as P*4 + S*2 + D, and bit i
// of the operation byte is the result for that combination. In 0xCC bits 2, 3, 6 and 7 are set,
// exactly those with S = 1, so it copies the source.
TEST(BlitTest, EveryRasterOperationFollowsItsTruthTable) {
  for (int rop = 0; rop < 256; ++rop)
    for (int i = 0; i < 8; ++i) {
      const uint32_t p = (i & 4) ? 0xFFFFFFFF : 0, s = (i & 2) ? 0xFFFFFFFF : 0, d = (i & 1) ? 0xFFFFFFFF : 0;
      const uint32_t expected = ((rop >> i) & 1) ? 0xFFFFFFFF : 0;
      ASSERT_EQ(ApplyRop(static_cast<uint8_t>(rop), p, s, d), expected) << "rop " << rop << " minterm " << i;
    }
  EXPECT_TRUE(RopUsesSource(SRCCOPY));
  EXPECT_FALSE(RopUsesPattern(SRCCOPY));
  EXPECT_FALSE(RopUsesSource(PATINVERT));
  EXPECT_TRUE(RopUsesPattern(MERGECOPY));
  EXPECT_FALSE(RopUsesSource(DSTINVERT));
}

// F0, CC and AA are the truth-table columns of P, S and D, so each colour byte of the result
// equals the operation byte itself. For 0x00AC0744, (F0 & AA) | (0F & CC) is A0 | 0C = AC.
TEST(BlitTest, NamedOperationsOnPixels) {
  // One pixel per case: P, S and D hold distinct bit patterns so every term shows.
  const uint32_t P = 0x00F0F0F0, S = 0x00CCCCCC, D = 0x00AAAAAA, M = 0x00FFFFFF;
  struct TCase {
    uint32_t Rop;
    uint32_t Expected;
  } cases[] = {
      {SRCCOPY, S},           {SRCPAINT, S | D},          {SRCAND, S & D},        {SRCINVERT, S ^ D},
      {SRCERASE, S & ~D & M}, {NOTSRCCOPY, ~S & M},       {NOTSRCERASE, ~(S | D) & M},
      {MERGECOPY, P & S},     {MERGEPAINT, (~S & M) | D}, {PATCOPY, P},           {PATPAINT, P | (~S & M) | D},
      {PATINVERT, P ^ D},     {DSTINVERT, ~D & M},        {BLACKNESS, 0},         {WHITENESS, M},
      {0x00AC0744, (P & D) | (~P & S & M)},
  };
  for (const TCase& c : cases) {
    TDeviceContext dest(Filled(1, 1, XrgbToColor(D)));
    TDeviceContext source(Filled(1, 1, XrgbToColor(S)));
    HBRUSH brush = CreateSolidBrush(XrgbToColor(P));
    dest.SelectObject(brush);
    ASSERT_TRUE(BitBlt(&dest, 0, 0, 1, 1, &source, 0, 0, c.Rop));
    EXPECT_EQ(dest.Surface()->PixelValue(0, 0) & M, c.Expected) << std::hex << c.Rop;
    DeleteObject(brush);
  }
}

// In a monochrome source, 0 bits take the target's text colour and 1 bits its background colour,
// so 0 1 0 1 with red text on blue gives rbrb.
TEST(BlitTest, MonochromeSourceTakesTheTargetsTextAndBackgroundColours) {
  auto mono = TDib::Create(4, 1, 1);
  mono->SetPixelValue(1, 0, 1);
  mono->SetPixelValue(3, 0, 1);
  TDeviceContext source(mono);
  for (int bits : {4, 8, 16, 24, 32}) {
    TDeviceContext dest(Filled(4, 1, clWhite, bits));
    dest.SetTextColor(clRed);
    dest.SetBkColor(clBlue);
    BitBlt(&dest, 0, 0, 4, 1, &source, 0, 0, SRCCOPY);
    EXPECT_EQ(Art(*dest.Surface()), std::vector<std::string>{"rbrb"}) << bits;
  }
  // Into a monochrome target, pixels of the source DC's background colour become 1.
  auto colour = Filled(4, 1, clRed);
  colour->SetPixelValue(2, 0, colour->ColorToValue(clLime));
  TDeviceContext from(colour);
  // In this direction the background colour comes from the source context, not the target.
  from.SetBkColor(clLime);
  TDeviceContext to(TDib::Create(4, 1, 1));
  BitBlt(&to, 0, 0, 4, 1, &from, 0, 0, SRCCOPY);
  EXPECT_EQ(Art(*to.Surface()), std::vector<std::string>{"..#."});
}

TEST(BlitTest, MaskedSpriteWithAndThenPaint) {
  // Mask: white where the background shows; sprite: black there.
  auto mask = TDib::Create(3, 1, 1);
  mask->SetPixelValue(0, 0, 1);
  mask->SetPixelValue(2, 0, 1);
  auto sprite = Filled(3, 1, clBlack);
  sprite->SetPixelValue(1, 0, sprite->ColorToValue(clRed));
  TDeviceContext dest(Filled(3, 1, clBlue));
  // The mask is monochrome, so these colours give it its meaning: white under the 1 bits keeps the
  // blue, black under the 0 bit clears the middle pixel. Swapped, the outer pixels would be
  // cleared instead.
  dest.SetTextColor(clBlack);
  dest.SetBkColor(clWhite);
  TDeviceContext maskDc(mask), spriteDc(sprite);
  BitBlt(&dest, 0, 0, 3, 1, &maskDc, 0, 0, SRCAND);
  // The OR needs the middle pixel cleared first; over the old blue, red would come out as fuchsia.
  BitBlt(&dest, 0, 0, 3, 1, &spriteDc, 0, 0, SRCPAINT);
  EXPECT_EQ(Art(*dest.Surface()), std::vector<std::string>{"brb"});
}

TEST(BlitTest, PatternBrushSelectsSourceWhereBlackDestinationWhereWhite) {
  auto pattern = TDib::Create(2, 2, 1);  // checkerboard: 1 (white) on the diagonal
  pattern->SetPixelValue(0, 0, 1);
  pattern->SetPixelValue(1, 1, 1);
  HBITMAP patternBitmap = RegisterGdiObject(pattern);
  HBRUSH brush = CreatePatternBrush(patternBitmap);
  TDeviceContext dest(Filled(4, 2, clBlue));
  TDeviceContext source(Filled(4, 2, clRed));
  dest.SelectObject(brush);
  // Operation byte AC is (P & D) | (~P & S). Row 0 of the pattern is white, black, repeated across
  // four columns, so it shows blue, red, blue, red.
  BitBlt(&dest, 0, 0, 4, 2, &source, 0, 0, 0x00AC0744);
  EXPECT_EQ(Art(*dest.Surface()), (std::vector<std::string>{"brbr", "rbrb"}));
  // Moving the brush origin shifts the pattern.
  dest.SetBrushOrg({1, 0});
  // The earlier transfer left red pixels behind, which the kept-destination half of the operation
  // would show again.
  dest.Surface()->Fill(clBlue);
  BitBlt(&dest, 0, 0, 4, 2, &source, 0, 0, 0x00AC0744);
  EXPECT_EQ(Art(*dest.Surface()), (std::vector<std::string>{"rbrb", "brbr"}));
  DeleteObject(brush);
  DeleteObject(patternBitmap);
}

TEST(BlitTest, StretchModes) {
  auto src = Filled(2, 1, clRed);
  src->SetPixelValue(1, 0, src->ColorToValue(clBlue));
  TDeviceContext source(src);
  TDeviceContext dest(Filled(4, 2, clBlack));
  dest.SetStretchBltMode(COLORONCOLOR);
  StretchBlt(&dest, 0, 0, 4, 2, &source, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(Art(*dest.Surface()), (std::vector<std::string>{"rrbb", "rrbb"}));
  // A negative width mirrors.
  StretchBlt(&dest, 3, 0, -4, 1, &source, 0, 0, 2, 1, SRCCOPY);
  // X = 3 with width -4 covers columns 3 down to 0, X itself included, so the first source pixel
  // lands at column 3. Height 1 leaves row 1 as it was.
  EXPECT_EQ(Art(*dest.Surface()), (std::vector<std::string>{"bbrr", "rrbb"}));
  // Shrinking in colour-on-colour mode picks pixels; halftone averages them.
  auto wide = Filled(4, 1, clWhite);
  wide->SetPixelValue(1, 0, 0);
  wide->SetPixelValue(3, 0, 0);
  TDeviceContext wideDc(wide);
  TDeviceContext small(Filled(2, 1, clRed));
  small.SetStretchBltMode(COLORONCOLOR);
  StretchBlt(&small, 0, 0, 2, 1, &wideDc, 0, 0, 4, 1, SRCCOPY);
  // Pixels 0 and 2 are picked, both white; the black ones drop out.
  EXPECT_EQ(Art(*small.Surface()), std::vector<std::string>{"##"});
  small.SetStretchBltMode(HALFTONE);
  StretchBlt(&small, 0, 0, 2, 1, &wideDc, 0, 0, 4, 1, SRCCOPY);
  // White and black average to 127.5, which must round up.
  EXPECT_EQ(small.Surface()->PixelColor(0, 0), RGB(128, 128, 128));
  // Halftone keeps the order of the boxes, mirrored or not.
  auto halves = Filled(4, 1, clWhite);
  halves->SetPixelValue(2, 0, 0);
  halves->SetPixelValue(3, 0, 0);
  TDeviceContext halvesDc(halves);
  StretchBlt(&small, 0, 0, 2, 1, &halvesDc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(Art(*small.Surface()), std::vector<std::string>{"#."});
  StretchBlt(&small, 1, 0, -2, 1, &halvesDc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(Art(*small.Surface()), std::vector<std::string>{".#"});
}

// A stretch to the ends of the int range shows the right source pixels where the surface is, in
// every mode, and costs only those: the halves of a 2 x 2 picture meet 2^30 pixels into it.
TEST(BlitTest, StretchFarBeyondTheSurfaceShowsTheSourcePixelsThatLandOnIt) {
  struct TCase {
    // Fields are paired by axis, while StretchBlt takes X, Y, Width, Height.
    int X, Width, Y, Height;
    std::vector<std::string> Shown;
  };
  constexpr int Half = 1 << 30;
  const std::vector<std::string> straight = {"rrbb", "rrbb", "ggyy", "ggyy"};
  // Neither -INT_MIN nor 4 + INT_MAX fits an int, so edges need wider arithmetic. In the first
  // case column x lies 2^30 + 1 - x steps into the stretch: columns 0 and 1 have reached 2^30 and
  // show the right half of the source, columns 2 and 3 the left. In the third the right edge is
  // column 4, and height 2 from row 1 fills rows 1 and 2.
  const TCase cases[] = {
      // A width of INT_MIN mirrors 2^31 pixels.
      {Half + 1, INT_MIN, Half + 1, INT_MIN, {"yygg", "yygg", "bbrr", "bbrr"}},
      {2 - Half, INT_MAX, 2 - Half, INT_MAX, straight},
      {4 - INT_MAX, INT_MAX, 1, 2, {"....", "bbbb", "yyyy", "...."}},  // only the right column shows
      {4, INT_MAX, 4, INT_MAX, {"....", "....", "....", "...."}},  // nothing shows
  };
  auto src = Filled(2, 2, clRed);
  src->SetPixelValue(1, 0, src->ColorToValue(clBlue));
  src->SetPixelValue(0, 1, src->ColorToValue(clLime));
  src->SetPixelValue(1, 1, src->ColorToValue(clYellow));
  TDeviceContext source(src);
  for (const int mode : {COLORONCOLOR, HALFTONE})
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.X) + " " + std::to_string(c.Width) + " mode " + std::to_string(mode));
      TDeviceContext dest(Filled(4, 4, clBlack));
      dest.SetStretchBltMode(mode);
      EXPECT_TRUE(StretchBlt(&dest, c.X, c.Y, c.Width, c.Height, &source, 0, 0, 2, 2, SRCCOPY));
      EXPECT_EQ(Art(*dest.Surface()), c.Shown);
    }
}

TEST(BlitTest, ConversionsBetweenDepths) {
  auto src = Filled(3, 1, clRed, 8);
  src->SetPixelValue(1, 0, src->ColorToValue(clLime));
  src->SetPixelValue(2, 0, src->ColorToValue(RGB(250, 250, 250)));
  TDeviceContext source(src);
  for (int bits : {4, 8, 15, 16, 24, 32}) {
    TDeviceContext dest(TDib::Create(3, 1, bits));
    BitBlt(&dest, 0, 0, 3, 1, &source, 0, 0, SRCCOPY);
    // The match is exact, so 5-bit channels must widen to the full range: 255 is stored as 31 and
    // must return as 255, not as 31 << 3 = 248.
    EXPECT_EQ(dest.Surface()->PixelColor(0, 0), clRed) << bits;
    EXPECT_EQ(dest.Surface()->PixelColor(1, 0), clLime) << bits;
  }
}

TEST(BlitTest, ClipOriginsAndSourceBounds) {
  TDeviceContext source(Filled(2, 2, clRed));
  TDeviceContext dest(Filled(5, 3, clBlack));
  dest.SetWindowOrg({-1, 0});  // logical (0, 0) lands on device (1, 0)
  dest.ExcludeClipRect({1, 0, 2, 1});
  BitBlt(&dest, 0, 0, 4, 4, &source, 0, 0, SRCCOPY);  // the source is only 2 x 2
  // The source lands on device columns 1 and 2. The excluded rectangle is logical too, so it
  // removes device pixel (2, 0), and the area beyond the source stays black.
  EXPECT_EQ(Art(*dest.Surface()), (std::vector<std::string>{".r...", ".rr..", "....."}));
}

TEST(BlitTest, CopyWithinOneBitmapReadsTheOriginalPixels) {
  auto dib = Filled(4, 1, clBlack);
  const TColor colours[] = {clRed, clLime, clBlue, clYellow};
  for (int x = 0; x < 4; ++x) dib->SetPixelValue(x, 0, dib->ColorToValue(colours[x]));
  TDeviceContext dc(dib);
  // Source and target overlap by two pixels; a plain left-to-right copy would reread what it had
  // just written and give rrrr.
  BitBlt(&dc, 1, 0, 3, 1, &dc, 0, 0, SRCCOPY);
  EXPECT_EQ(Art(*dib), std::vector<std::string>{"rrgb"});
}

// The code carries two operation bytes: AA in bits 16 to 23, the destination column of the truth
// table, applies where the mask is 1, and CC in the top byte, the source column, where it is 0.
TEST(BlitTest, MaskBltChoosesTheOperationByTheMaskBit) {
  auto mask = TDib::Create(3, 1, 1);
  mask->SetPixelValue(1, 0, 1);
  HBITMAP maskBitmap = RegisterGdiObject(mask);
  TDeviceContext source(Filled(3, 1, clRed));
  TDeviceContext dest(Filled(3, 1, clBlue));
  // Foreground (mask 1) keeps the destination, background (mask 0) copies the source.
  EXPECT_TRUE(MaskBlt(&dest, 0, 0, 3, 1, &source, 0, 0, maskBitmap, 0, 0, 0xCCAA0020));
  EXPECT_EQ(Art(*dest.Surface()), std::vector<std::string>{"rbr"});
  DeleteObject(maskBitmap);
}

TEST(BlitTest, TransparentBltSkipsTheKeyColour) {
  auto src = Filled(3, 1, clFuchsia);
  src->SetPixelValue(1, 0, src->ColorToValue(clRed));
  TDeviceContext source(src);
  TDeviceContext dest(Filled(3, 1, clBlue, 24));
  TransparentBlt(&dest, 0, 0, 3, 1, &source, 0, 0, 3, 1, clFuchsia);
  EXPECT_EQ(Art(*dest.Surface()), std::vector<std::string>{"brb"});
}

TEST(BlitTest, StretchDibitsCountsBottomUpSourceRowsFromTheBottom) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 32;
  const uint32_t bits[2] = {0x000000FF /* bottom: blue */, 0x00FF0000 /* top: red */};
  TDeviceContext dest(Filled(1, 1, clBlack));
  // The result counts the scan lines of the bitmap passed in, not the single row copied. A
  // positive biHeight means bottom-up, so the first row in memory is the bottom one.
  EXPECT_EQ(StretchDIBits(&dest, 0, 0, 1, 1, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(dest.Surface()->PixelColor(0, 0), clBlue);
}

// The colour table and the bit-field masks follow the 40-byte header as callers hand them over.
TEST(BlitTest, StretchDibitsReadsTheColourTableAndMasksItIsGiven) {
  BITMAPINFO paletted;
  paletted.bmiHeader.biWidth = 1;
  paletted.bmiHeader.biHeight = 1;
  paletted.bmiHeader.biBitCount = 8;
  paletted.bmiHeader.biClrUsed = 2;
  paletted.bmiColors[0] = {0, 0, 255, 0};  // red
  paletted.bmiColors[1] = {0, 255, 0, 0};  // green
  // DIB rows are padded to 4 bytes, so one 8-bit pixel still takes four; pixel below has a second
  // word for the same reason.
  const uint8_t index[4] = {1};
  TDeviceContext dest(Filled(1, 1, clBlack));
  EXPECT_EQ(StretchDIBits(&dest, 0, 0, 1, 1, 0, 0, 1, 1, index, &paletted, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(dest.Surface()->PixelColor(0, 0), clLime);

  BITMAPINFO fields;
  fields.bmiHeader.biWidth = 1;
  fields.bmiHeader.biHeight = 1;
  fields.bmiHeader.biBitCount = 16;
  fields.bmiHeader.biCompression = BI_BITFIELDS;
  const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};  // 5-6-5
  // With BI_BITFIELDS the red, green and blue masks stand where the colour table would otherwise
  // begin.
  std::memcpy(fields.bmiColors, masks, sizeof masks);
  const uint16_t pixel[2] = {0xF800};
  EXPECT_EQ(StretchDIBits(&dest, 0, 0, 1, 1, 0, 0, 1, 1, pixel, &fields, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(dest.Surface()->PixelColor(0, 0), clRed);
}

}  // namespace
}  // namespace platform
