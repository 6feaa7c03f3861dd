/*
 * Checks drawing through TCanvas and the picture classes built around it. A TBitmap owns a pixel
 * store that can be reached by its canvas, by ScanLine and by Dib, and the tests change it one way
 * and read it another to show that the views agree. TPicture sits above this and picks a graphic
 * class for a file or stream. Failed loads, change notices and the return of a borrowed device
 * context are covered as well.
 */
#include "platform/gfx/drawing/Canvas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PixelArt.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Picture.h"

namespace platform {
namespace {

using TArt = std::vector<std::string>;

// Filling goes through the canvas, so the returned bitmap already has a canvas in use, and its
// brush still holds the fill colour until a test sets another.
std::unique_ptr<TBitmap> MakeBitmap(int w, int h, TColor fill, TPixelFormat format = pf24bit) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(format);
  b->SetSize(w, h);
  b->Canvas().Brush()->SetColor(fill);
  b->Canvas().FillRect(TRect(0, 0, w, h));
  return b;
}

TEST(BitmapTest, SizeFormatAndScanLines) {
  auto b = MakeBitmap(2, 2, clRed);
  EXPECT_EQ(b->PixelFormat(), pf24bit);
  b->SetSize(3, 2);
  // Growing keeps the old pixels and leaves the new column black.
  EXPECT_EQ(test::Art(*b->Dib()), (TArt{"rr.", "rr."}));
  b->SetPixelFormat(pf8bit);
  EXPECT_EQ(b->Dib()->BitsPerPixel(), 8);
  EXPECT_EQ(b->Canvas().Pixels(1, 1), clRed);  // the canvas follows the converted store
  b->SetPixelFormat(pf32bit);
  // A 32-bit row starts with the blue byte of its first pixel, so red plus full blue reads back as
  // fuchsia. The write bypasses the canvas, which must still see it.
  b->ScanLine(1)[0] = 0xFF;  // blue byte of the bottom-left pixel
  EXPECT_EQ(b->Canvas().Pixels(0, 1), clFuchsia);
  EXPECT_THROW(b->ScanLine(2), EInvalidGraphic);
  EXPECT_THROW(b->ScanLine(-1), EInvalidGraphic);
  b->SetSize(4, 3);  // the canvas's DC already exists: it must draw over the whole new size
  b->Canvas().Brush()->SetColor(clLime);
  b->Canvas().FillRect({0, 0, 4, 3});
  EXPECT_EQ(b->Canvas().Pixels(3, 2), clLime);
  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.PixelFormat(), pfDevice);
}

TEST(BitmapTest, TransparentColourAndTransparentDrawing) {
  auto sprite = MakeBitmap(3, 2, clFuchsia);
  sprite->Canvas().SetPixels(1, 0, clLime);
  EXPECT_EQ(sprite->TransparentColor(), clFuchsia);  // the bottom-left pixel
  sprite->SetTransparentColor(clLime);
  EXPECT_EQ(sprite->TransparentMode(), tmFixed);
  sprite->SetTransparentMode(tmAuto);
  EXPECT_EQ(sprite->TransparentColor(), clFuchsia);
  sprite->SetTransparent(true);
  auto target = MakeBitmap(4, 2, clBlue, pf32bit);
  target->Canvas().Draw(1, 0, sprite.get());
  // The sprite is placed at column 1, so its lime pixel (1, 0) lands at (2, 0); the fuchsia ones
  // leave the blue alone.
  EXPECT_EQ(test::Art(*target->Dib()), (TArt{"bbgb", "bbbb"}));
  // Mask replaces the sprite's own pixels, with 1 (white) where the given colour was and 0
  // elsewhere, so it comes after the drawing.
  sprite->Mask(clFuchsia);
  EXPECT_TRUE(sprite->Monochrome());
  EXPECT_EQ(test::Art(*sprite->Dib()), (TArt{"#.#", "###"}));
}

TEST(BitmapTest, StreamsAsBmpAndAssigns) {
  auto b = MakeBitmap(2, 1, clRed, pf8bit);
  b->Canvas().SetPixels(1, 0, clBlue);
  TMemoryStream stream;
  b->SaveToStream(stream);
  // Saving leaves the position at the end, so loading needs a rewind.
  stream.SetPosition(0);
  TBitmap loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.PixelFormat(), pf8bit);
  EXPECT_EQ(test::Art(*loaded.Dib()), TArt{"rb"});
  TBitmap copy;
  copy.Assign(loaded);
  loaded.Canvas().SetPixels(0, 0, clLime);
  EXPECT_EQ(test::Art(*copy.Dib()), TArt{"rb"});  // a deep copy
  TMemoryStream junk;
  // The signature is right but ten bytes are fewer than the 14-byte file header, so the load fails
  // after the first two bytes have matched.
  junk.WriteString("BMxxxxxxxx");
  junk.SetPosition(0);
  EXPECT_THROW(loaded.LoadFromStream(junk), EInvalidGraphic);
  EXPECT_EQ(test::Art(*loaded.Dib()), TArt{"gb"});  // a failed load keeps the picture
}

// A hollow brush leaves a shape's inside alone in any mix mode: an inverting frame (a drag's)
// inverts its edges only.
TEST(CanvasTest, AHollowBrushFillsNothingWhenThePenInverts) {
  auto b = MakeBitmap(5, 4, clWhite, pf32bit);
  TCanvas& c = b->Canvas();
  c.Brush()->SetColor(clRed);
  c.FillRect(TRect(1, 1, 3, 2));
  c.Pen()->SetMode(pmNot);
  // The mix mode applies to a shape's interior as well as its outline, so a solid brush here would
  // change the red pixels. Right and bottom edges are exclusive: the frame runs over columns 0 to
  // 3 and rows 0 to 2.
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(0, 0, 4, 3);
  EXPECT_EQ(test::Art(*b->Dib()), (TArt{"....#", ".rr.#", "....#", "#####"}));
}

TEST(CanvasTest, PenBrushAndCopyModeReachTheDc) {
  auto b = MakeBitmap(5, 4, clWhite, pf32bit);
  TCanvas& c = b->Canvas();
  int changes = 0;
  c.OnChange = [&](TObject*) { ++changes; };
  c.Pen()->SetColor(clBlue);
  c.Brush()->SetColor(clRed);
  c.Rectangle(0, 0, 4, 3);
  c.Pen()->SetMode(pmNot);
  c.MoveTo(0, 3);
  c.LineTo(5, 3);
  EXPECT_EQ(test::Art(*b->Dib()), (TArt{"bbbb#", "brrb#", "bbbb#", "....."}));
  // The rectangle and the line count as changes; MoveTo and the pen and brush settings do not.
  EXPECT_EQ(changes, 2);
  // The line stops short of its end point, yet the pen position becomes that point, here one past
  // the last column.
  EXPECT_EQ(c.PenPos(), TPoint(5, 3));

  auto other = MakeBitmap(5, 4, clBlack, pf32bit);
  other->Canvas().SetCopyMode(SRCINVERT);
  // The copy mode is taken from the canvas drawn on, and XOR over black yields the source
  // unchanged.
  other->Canvas().CopyRect(TRect(0, 0, 2, 2), &c, TRect(0, 0, 2, 2));
  EXPECT_EQ(test::Art(*other->Dib())[1], "br...");
  // BrushCopy paints the brush where the chosen colour was.
  auto target = MakeBitmap(5, 4, clBlack, pf32bit);
  target->Canvas().Brush()->SetColor(clLime);
  target->Canvas().BrushCopy(TRect(0, 0, 5, 4), b.get(), TRect(0, 0, 5, 4), clRed);
  EXPECT_EQ(test::Art(*target->Dib())[1], "bggb#");
  EXPECT_EQ(c.ClipRect(), TRect(0, 0, 5, 4));
}

TEST(CanvasTest, ACanvasWithoutAHandleCannotDraw) {
  TCanvas c;
  EXPECT_THROW(c.FillRect(TRect(0, 0, 1, 1)), EInvalidOperation);
  TDeviceContext dc(test::Filled(2, 1, clWhite));
  c.SetHandle(&dc);
  c.Brush()->SetColor(clRed);
  c.FillRect(TRect(0, 0, 1, 1));
  EXPECT_EQ(dc.Surface()->PixelColor(0, 0), clRed);
  // The context is declared after the canvas and so is destroyed first; detaching it here ends the
  // canvas's use of it in time.
  c.SetHandle(nullptr);
  // Handing the DC back restores its own objects.
  EXPECT_EQ(dc.CurrentObject(TGdiObjectKind::Brush), GetStockObject(WHITE_BRUSH));
}

TEST(PictureTest, ChoosesTheClassByExtensionOrContent) {
  const auto dir = std::filesystem::path(LUDRA_BINARY_DIR);
  auto b = MakeBitmap(2, 2, clRed);
  b->SaveToFile((dir / "picture_test.bmp").string());
  TJPEGImage jpeg;
  jpeg.Assign(*b);
  jpeg.SaveToFile((dir / "picture_test.jpg").string());

  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.LoadFromFile((dir / "picture_test.bmp").string());
  EXPECT_STREQ(picture.Graphic()->ClassName(), "TBitmap");
  picture.LoadFromFile((dir / "picture_test.jpg").string());
  EXPECT_STREQ(picture.Graphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(changes, 2);
  // No such file was written, so EInvalidGraphic rather than a file-open error shows that the
  // unknown extension alone is refused.
  EXPECT_THROW(picture.LoadFromFile((dir / "picture_test.xyz").string()), EInvalidGraphic);

  TMemoryStream stream;
  b->SaveToStream(stream);
  stream.SetPosition(0);
  // A stream has no name, so the class must come from the content, replacing the JPEG held until
  // now.
  picture.LoadFromStream(stream);
  EXPECT_STREQ(picture.Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(picture.Bitmap()->Canvas().Pixels(1, 1), clRed);
  auto meta = CreateGraphicByExtension("wmf");
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->ClassName(), "TMetafile");
  std::filesystem::remove(dir / "picture_test.bmp");
  std::filesystem::remove(dir / "picture_test.jpg");
}

}  // namespace
}  // namespace platform
