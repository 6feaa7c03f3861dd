/*
 * Exercises image lists whose items keep equally sized images side by side in one strip, with an
 * optional one-bit mask strip next to it. Test items are made by writing a stored record by hand
 * and loading it, so the record layout is exercised by nearly all the tests. On top of that come
 * saving and loading, size queries, the limits on strip width and image size, and drawing with
 * mask, blend, stretch and transparent colour. The last tests feed damaged and oversized records,
 * which must end in the expected exception.
 */
#include <gtest/gtest.h>

#include "ListTestUtil.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "controlkit/lists/SkinImageList.h"
#include "controlkit/drawing/SkinDraw.h"
#include "controlkit/lists/SkinListFile.h"
#include "controlkit/lists/StoredBitmap.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

using namespace controlkit;
using namespace cktest;
using platform::TBitmap;
using platform::TColor;
using platform::TMemoryStream;

namespace {

// Image i gets colour i mod 4, so a pixel read back tells which image of the strip it came from.
constexpr TColor Colours[] = {platform::clRed, platform::clLime, platform::clBlue, platform::clYellow};

// An item of `count` w x h images read from a record: image i is colour i with a black top-left
// pixel that the mask marks transparent.
std::unique_ptr<TSkinImageListItem> MakeItem(int w, int h, int count, bool masked) {
  TBitmap strip, mask;
  strip.SetPixelFormat(platform::pf24bit);
  strip.SetSize(w * count, h);
  mask.SetMonochrome(true);
  mask.SetSize(w * count, h);
  for (int i = 0; i < count; ++i)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // One hole per image, at its own top-left corner, lets the tests see both the mask and the
        // image boundaries.
        bool hole = x == 0 && y == 0;
        TColor c = hole ? platform::clBlack : Colours[i % 4];
        // ColorToValue turns the colour into the value the bitmap's own pixel format stores, which
        // is needed because the strip has 24 bits a pixel and the mask one.
        strip.Dib()->SetPixelValue(i * w + x, y, strip.Dib()->ColorToValue(c));
        mask.Dib()->SetPixelValue(i * w + x, y, mask.Dib()->ColorToValue(hole ? platform::clWhite : platform::clBlack));
      }
  TMemoryStream rec;
  // Height comes before width in the record.
  const int32_t fields[] = {h, w, 4};
  // The record is read in this order: compressed flag, three integers, masked flag, image count,
  // then the picture strip and, for a masked item, the mask strip. The flag byte of 0 has to agree
  // with the false passed to WriteStoredBitmap below.
  rec.WriteBuffer("\0", 1);
  rec.WriteBuffer(fields, sizeof fields);
  const uint8_t m = masked ? 1 : 0;
  rec.WriteBuffer(&m, 1);
  rec.WriteBuffer(&count, 4);
  // An item without images ends after its count, with no bitmap block behind it.
  if (count > 0) {
    WriteStoredBitmap(rec, false, spfDefault, strip);
    if (masked) WriteStoredBitmap(rec, false, spfMono, mask);
  }
  // Writing left the position at the end, so loading without this step would find nothing to read.
  rec.SetPosition(0);
  auto item = std::make_unique<TSkinImageListItem>();
  item->LoadFromStream(rec);
  return item;
}

// Item 0 holds three masked images of 4 x 3 and item 1 two unmasked ones of 5 x 2. The tests below
// count on these numbers.
TSkinImageList& Fill(TSkinImageList& list, bool compressed) {
  list.SetDefaultCompressed(compressed);
  static_cast<TSkinImageListItem*>(list.Add())->Assign(MakeItem(4, 3, 3, true).get());
  static_cast<TSkinImageListItem*>(list.Add())->Assign(MakeItem(5, 2, 2, false).get());
  // The assigned items were read from uncompressed records, so the flag is set once more after
  // Assign to be sure of its value.
  list.Items(1)->SetCompressed(compressed);
  list.Items(0)->SetCompressed(compressed);
  return list;
}

// Collects colours instead of stored bytes, row by row from the top, so the comparison does not
// hang on how the bitmaps lay out their memory.
std::vector<TColor> Pixels(TBitmap& b) {
  std::vector<TColor> all;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) all.push_back(b.Dib()->PixelColor(x, y));
  return all;
}

}  // namespace

TEST(SkinImageList, SavesAndLoadsBackEqualStrips) {
  TempDir dir;
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    TSkinImageList list;
    Fill(list, compressed);
    list.SaveToFile(dir.File("i.iml"));
    TSkinImageList back;
    back.LoadFromFile(dir.File("i.iml"));
    ASSERT_EQ(back.Count(), 2);
    for (int l = 0; l < 2; ++l) {
      EXPECT_EQ(back.GetImageCount(l), list.GetImageCount(l));
      EXPECT_EQ(back.IsMasked(l), list.IsMasked(l));
      EXPECT_EQ(Pixels(back.Items(l)->Strip()), Pixels(list.Items(l)->Strip()));
    }
    // Item 0 is the masked one, so its mask strip is the one worth comparing.
    EXPECT_EQ(Pixels(back.Items(0)->MaskStrip()), Pixels(list.Items(0)->MaskStrip()));
    TSkinBitmapList bitmaps;
    // A bitmap list must refuse a file written by an image list, compressed or not.
    EXPECT_THROW(bitmaps.LoadFromFile(dir.File("i.iml")), platform::Exception);
  }
}

TEST(SkinImageList, Queries) {
  TSkinImageList list;
  Fill(list, false);
  EXPECT_EQ(list.GetImageCount(0), 3);
  // The list has items 0 and 1. Asking past them gives -1 for the count, 0 for a size and white
  // for the transparent colour, with no exception.
  EXPECT_EQ(list.GetImageCount(2), -1);
  // The second argument picks the dimension: 0 for the width, 1 for the height.
  EXPECT_EQ(list.GetImageSize(1, 0), 5);
  EXPECT_EQ(list.GetImageSize(1, 1), 2);
  EXPECT_EQ(list.GetImageSize(2, 0), 0);
  EXPECT_TRUE(list.IsValidImage(0, 2));
  EXPECT_FALSE(list.IsValidImage(0, 3));
  platform::TRect r;
  list.GetImageRect(0, 2, r);
  // Images lie side by side, so image 2 of width 4 starts at 2 x 4 = 8 and ends before 12.
  EXPECT_EQ(r, (platform::TRect{8, 0, 12, 3}));
  EXPECT_EQ(list.GetTransparentColor(0, 1), platform::clLime);  // bottom-left pixel of image 1
  EXPECT_EQ(list.GetTransparentColor(5, 0), platform::clWhite);
  // Coordinates are relative to the image, not the strip: (0, 0) of image 2 is strip pixel (8, 0),
  // the black hole.
  EXPECT_EQ(list.GetPixel({0, 0}, 0, 2), platform::clBlack);
  EXPECT_EQ(list.GetPixel({1, 0}, 0, 2), platform::clBlue);
  TBitmap one;
  list.GetBitmap(0, 1, &one);
  EXPECT_EQ(one.Width(), 4);
  EXPECT_EQ(one.Dib()->PixelColor(3, 2), platform::clLime);
}

TEST(SkinImageList, StripLimitAndSizeChecks) {
  // 2047 images of 16 leave room for one more (32768 pixels), not for two.
  auto full = MakeItem(16, 2, 2047, false);
  EXPECT_EQ(full->UsedWidth(), 32752);
  auto one = MakeItem(16, 2, 1, false);
  auto two = MakeItem(16, 2, 2, false);
  try {
    // 32752 + 2 x 16 = 32784 is past the limit of 32768. The append has to fail as a whole: the
    // count checked afterwards must still be 2047, not 2048.
    full->AddImages(*two);
    FAIL() << "grew past the strip limit";
  } catch (const platform::EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Too many images");
  }
  EXPECT_EQ(full->Count(), 2047);
  auto other = MakeItem(8, 2, 1, false);
  try {
    one->AddImages(*other);
    FAIL() << "appended images of another size";
  } catch (const platform::EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Invalid image size");
  }
  EXPECT_EQ(one->Count(), 1);
  // A width of 0 is ignored and the image survives. A real change of width, as to 8 below, drops
  // the images, because the strip was cut for the old size.
  one->SetWidth(0);
  EXPECT_EQ(one->Width(), 16);
  EXPECT_EQ(one->Count(), 1);
  one->SetWidth(8);
  EXPECT_EQ(one->Count(), 0);
}

TEST(SkinImageList, DrawsThroughTheMaskAndBlends) {
  TSkinImageList list;
  Fill(list, false);
  TSkinImageListItem* item = list.Items(0);
  TBitmap target;
  target.SetPixelFormat(platform::pf32bit);
  target.SetSize(10, 6);
  target.Dib()->Fill(platform::clGray);

  item->SetDrawingStyle(dsTransparent);
  // Image 2 is 4 x 3 and placed at (1, 1), so it covers columns 1 to 4 and rows 1 to 3. Pixel (4,
  // 3) is its last and (5, 1) the first one beside it.
  list.Draw(target.Canvas(), 1, 1, 0, 2);
  EXPECT_EQ(target.Dib()->PixelColor(1, 1), platform::clGray);  // masked out
  EXPECT_EQ(target.Dib()->PixelColor(2, 1), platform::clBlue);
  EXPECT_EQ(target.Dib()->PixelColor(4, 3), platform::clBlue);
  EXPECT_EQ(target.Dib()->PixelColor(5, 1), platform::clGray);  // outside the image

  item->SetDrawingStyle(dsSelected);
  item->SetBkColor(platform::clWhite);
  item->SetBlendColor(platform::clFuchsia);
  // The selected style replaces the pixels whose x + y is odd with the blend colour: (1, 0) and
  // (2, 1) turn fuchsia, while (1, 1) with sum 2 keeps the red of image 0. The hole at (0, 0) now
  // shows the background colour instead of the target.
  list.Draw(target.Canvas(), 0, 0, 0, 0);
  EXPECT_EQ(target.Dib()->PixelColor(0, 0), platform::clWhite);    // background, even parity
  EXPECT_EQ(target.Dib()->PixelColor(1, 0), platform::clFuchsia);  // odd parity: blend
  EXPECT_EQ(target.Dib()->PixelColor(1, 1), platform::clRed);
  EXPECT_EQ(target.Dib()->PixelColor(2, 1), platform::clFuchsia);

  // The mask itself is drawn now: white where the image is transparent, black where it is solid.
  item->SetImageType(itMask);
  list.Draw(target.Canvas(), 0, 0, 0, 0);
  EXPECT_EQ(target.Dib()->PixelColor(0, 0), platform::clWhite);
  EXPECT_EQ(target.Dib()->PixelColor(1, 0), platform::clBlack);
}

TEST(SkinImageList, DrawsInARectangleThroughTheMaskOrTheCornerColour) {
  TSkinImageList list;
  Fill(list, false);
  TBitmap target;
  target.SetPixelFormat(platform::pf32bit);
  target.SetSize(10, 8);
  target.Dib()->Fill(platform::clGray);
  platform::TRect drawn;
  // Masked item, stretched twice: the masked-out top-left pixel becomes a 2 x 2 hole.
  list.DrawInRect(target.Canvas(), {0, 0, 8, 6}, drawn, 0, 2, dfStretch);
  // 4 x 3 stretched into 8 x 6 doubles both sides, so the hole covers (0, 0) to (1, 1) and the
  // first blue pixel of the top row is (2, 0).
  EXPECT_EQ(drawn, (platform::TRect{0, 0, 8, 6}));
  EXPECT_EQ(target.Dib()->PixelColor(1, 1), platform::clGray);
  EXPECT_EQ(target.Dib()->PixelColor(2, 0), platform::clBlue);
  EXPECT_EQ(target.Dib()->PixelColor(7, 5), platform::clBlue);
  EXPECT_EQ(target.Dib()->PixelColor(8, 0), platform::clGray);
  // Unmasked item: the bottom-left colour (lime for image 1) is left out, the black corner stays.
  target.Dib()->Fill(platform::clGray);
  list.DrawInRect(target.Canvas(), {1, 1, 9, 7}, drawn, 1, 1, dfTransparent);
  // Without stretching the image keeps its 5 x 2 size at the top left of the rectangle, and the
  // returned rectangle covers just that part.
  EXPECT_EQ(drawn, (platform::TRect{1, 1, 6, 3}));
  EXPECT_EQ(target.Dib()->PixelColor(1, 1), platform::clBlack);
  EXPECT_EQ(target.Dib()->PixelColor(2, 1), platform::clGray);
  list.DrawInRect(target.Canvas(), {1, 1, 9, 7}, drawn, 1, 1, 0);
  // With no flags the corner colour is drawn like any other, so the pixel that stayed gray a
  // moment ago turns lime.
  EXPECT_EQ(target.Dib()->PixelColor(2, 1), platform::clLime);
  // Invalid images draw nothing.
  list.DrawInRect(target.Canvas(), {1, 1, 9, 7}, drawn, 1, 2, 0);
  // Item 1 has images 0 and 1 only. The returned rectangle is emptied, so a caller does not go on
  // with the one from the previous draw.
  EXPECT_EQ(drawn, platform::TRect());
  list.DrawInRect(target.Canvas(), {1, 1, 9, 7}, drawn, 2, 0, 0);
  EXPECT_EQ(drawn, platform::TRect());
  // Clipped one pixel left of the rectangle.
  target.Dib()->Fill(platform::clGray);
  list.DrawOffset(target.Canvas(), {2, 2, 6, 5}, 0, 0, 0xFFFF, dfClip);
  EXPECT_EQ(target.Dib()->PixelColor(3, 3), platform::clRed);
  EXPECT_EQ(target.Dib()->PixelColor(5, 3), platform::clGray);
  EXPECT_EQ(target.Dib()->PixelColor(2, 2), platform::clGray);  // masked out
}

TEST(SkinImageList, MaskedFlagRebuildsTheMask) {
  auto item = MakeItem(4, 3, 2, false);
  item->SetMasked(true);
  // The new mask spans the whole strip, 2 images x 4 pixels = 8. Switching the flag off again
  // empties the mask and leaves the images alone.
  EXPECT_EQ(item->MaskStrip().Width(), 8);
  EXPECT_EQ(item->MaskStrip().Height(), 3);
  EXPECT_TRUE(item->MaskStrip().Monochrome());
  item->SetMasked(false);
  EXPECT_TRUE(item->MaskStrip().Empty());
  EXPECT_EQ(item->Count(), 2);
}

TEST(SkinImageList, CorruptStripFieldsAreRefused) {
  // Height, width and count, one of them bad in each row: no height, a negative width, 16 x 2049 =
  // 32784 pixels against the limit of 32768, and a negative count.
  const int32_t bad[][3] = {{0, 4, 1}, {3, -1, 1}, {3, 16, 2049}, {3, 4, -2}};
  for (const auto& f : bad) {
    TMemoryStream rec;
    rec.WriteBuffer("\0", 1);
    const int32_t head[] = {f[0], f[1], 4};
    rec.WriteBuffer(head, sizeof head);
    rec.WriteBuffer("\0", 1);
    rec.WriteBuffer(&f[2], 4);
    rec.SetPosition(0);
    TSkinImageListItem item;
    EXPECT_THROW(item.LoadFromStream(rec), platform::EReadError);
  }
}

TEST(SkinImageList, ReadsTheOlderBitmapProperty) {
  auto source = MakeItem(4, 3, 2, true);
  TMemoryStream rec;
  source->SaveToStream(rec);
  // The property holds what follows the item fields: flags byte, three ints and the masked byte.
  TMemoryStream property;
  property.WriteBuffer(rec.Memory() + 1 + 12 + 1, rec.Size() - 14);
  property.SetPosition(0);
  TSkinImageListItem item;
  // The property carries no sizes and no masked flag, so these must be set before it is read. They
  // tell how wide an image is and that a mask strip follows the picture.
  item.SetWidth(4);
  item.SetHeight(3);
  item.SetMasked(true);
  item.ReadBitmapProperty(property);
  EXPECT_EQ(item.Count(), 2);
  EXPECT_EQ(Pixels(item.Strip()), Pixels(source->Strip()));
  EXPECT_EQ(Pixels(item.MaskStrip()), Pixels(source->MaskStrip()));
}

// A compressed strip decodes to no more than a bitmap of the size its record declares can take.
TEST(SkinImageList, AStripLargerThanItsRecordIsRefused) {
  // The first round sits exactly on the limit and must get past the size check, the second is one
  // byte over and must be refused by it.
  for (int64_t extra : {0, 1}) {
    // Three images of width 2 make a strip of 6 x 2, the size the limit is worked out for. It has
    // to agree with the head and count written below.
    const std::vector<uint8_t> zeros(static_cast<size_t>(StoredBitmapLimit(2 * 3, 2) + extra), 0);
    TMemoryStream rec;
    rec.WriteBuffer("\x01", 1);  // compressed
    const int32_t head[] = {2, 2, 4};
    rec.WriteBuffer(head, sizeof head);
    rec.WriteBuffer("\0", 1);
    const int32_t count = 3;
    rec.WriteBuffer(&count, 4);
    WriteStoredBlock(rec, true, zeros.data(), static_cast<int64_t>(zeros.size()));
    rec.SetPosition(0);
    TSkinImageListItem item;
    try {
      item.LoadFromStream(rec);
    } catch (const ELZRWError&) {
      // This error is the refusal for size, so it may come up only for the extra byte.
      EXPECT_EQ(extra, 1);
      continue;
    } catch (const platform::EDataError&) {  // zeros are no bitmap
    }
    // Reached when the size check let the block through, whether or not the zeros then failed as a
    // bitmap. That is right for the exact size alone.
    EXPECT_EQ(extra, 0);
  }
}
