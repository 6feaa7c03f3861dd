/*
 * Checks bitmap lists from the bytes of a stored record up to drawing on a canvas. Test pictures
 * are built from a formula, so the same arguments give the same picture and whole bitmaps can be
 * compared as lists of colours. Items are saved as records with a flags byte and an optional data
 * block, and read back from it. A list can also be told to load an empty item's picture from disk
 * when it is first asked for, and out-of-range questions get neutral answers.
 */
#include <gtest/gtest.h>

#include "ListTestUtil.h"
#include "controlkit/lists/SkinBitmapList.h"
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

// A w x h picture of a few colours: stripes, a diagonal and one odd pixel, so a shift shows.
std::unique_ptr<TBitmap> Picture(int w, int h, int seed, platform::TPixelFormat format = platform::pf24bit) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(format);
  b->SetSize(w, h);
  const TColor colours[] = {platform::clRed, platform::clLime, platform::clBlue, platform::clWhite, platform::clBlack};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Stripes are three pixels wide and seed shifts their colours. With seed 0, columns 0 to 2
      // are red and 3 to 5 lime, while the diagonal is lime.
      TColor c = x == y ? colours[(seed + 1) % 5] : colours[(x / 3 + seed) % 5];
      b->Dib()->SetPixelValue(x, y, b->Dib()->ColorToValue(c));
    }
  // Written last so that it overrides stripe and diagonal; this is the odd pixel at the top right.
  // It needs a picture at least one pixel wide and high.
  b->Dib()->SetPixelValue(w - 1, 0, b->Dib()->ColorToValue(platform::clYellow));
  return b;
}

// Lists the colours row by row from the top. As these are colours and not stored values, bitmaps
// of different pixel formats can be compared.
std::vector<TColor> Pixels(TBitmap& b) {
  std::vector<TColor> all;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) all.push_back(b.Dib()->PixelColor(x, y));
  return all;
}

void Fill(TSkinBitmapList& list, int count, bool compressed, TSkinSavePixelFormat format = spfDefault) {
  // The defaults come first because the items take them over when they are added.
  list.SetDefaultCompressed(compressed);
  list.SetDefaultPixelFormat(format);
  for (int i = 0; i < count; ++i) {
    TSkinBitmapListItem* item = static_cast<TSkinBitmapListItem*>(list.Add());
    // Each picture has its own size: 7 x 4, then 12 x 5, then 17 x 6. A mix-up of items therefore
    // shows in size as well as in colour.
    item->SetBitmap(Picture(7 + 5 * i, 4 + i, i).get());
    item->SetIdent(100 + i);
    item->SetDescription("pic" + std::to_string(i));
  }
}

}  // namespace

TEST(SkinBitmapList, SavesAndLoadsBackEqualPictures) {
  TempDir dir;
  for (int count : {0, 1, 3}) {
    for (bool compressed : {false, true}) {
      for (TSkinSavePixelFormat format : {spfDefault, spf8bit}) {
        SCOPED_TRACE(testing::Message() << count << " items, compressed " << compressed << ", format " << format);
        TSkinBitmapList list;
        Fill(list, count, compressed, format);
        list.SaveToFile(dir.File("b.bml"));
        TSkinBitmapList back;
        back.LoadFromFile(dir.File("b.bml"));
        ASSERT_EQ(back.Count(), count);
        for (int i = 0; i < count; ++i) {
          EXPECT_EQ(back.Items(i)->Ident(), 100 + i);
          EXPECT_EQ(back.Items(i)->PixelFormat(), format);
          // Exact equality holds for spf8bit too, as a picture has at most six colours and fits an
          // 8-bit palette.
          EXPECT_EQ(Pixels(*back.Items(i)->Bitmap()), Pixels(*list.Items(i)->Bitmap()));
        }
      }
    }
  }
}

TEST(SkinBitmapList, StoredDibHeader) {
  auto pic = Picture(5, 3, 0);
  const Bytes dib = [&] {
    std::vector<uint8_t> d = BuildStoredDib(*pic, 4);
    return Bytes(d.begin(), d.end());
  }();
  // The file header, the info header and 16 palette entries of 4 bytes come to 118, where the
  // pixels start. With 12 bytes of pixels the whole is 130.
  const int32_t offset = 14 + 40 + 16 * 4;
  const int32_t image = 3 * 4;  // a 5-pixel row of 4 bits is 3 bytes, padded to 4
  EXPECT_EQ(dib[0], 'B');
  EXPECT_EQ(dib[1], 'M');
  EXPECT_EQ(Int32At(dib, 2), offset + image);
  EXPECT_EQ(Int32At(dib, 6), 0);
  EXPECT_EQ(Int32At(dib, 10), offset);
  EXPECT_EQ(Int32At(dib, 14), 40);
  EXPECT_EQ(Int32At(dib, 18), 5);
  EXPECT_EQ(Int32At(dib, 22), 3);
  // Planes and bits per pixel are two-byte values, low byte first, so they are put together by
  // hand.
  EXPECT_EQ(dib[26] | dib[27] << 8, 1);
  EXPECT_EQ(dib[28] | dib[29] << 8, 4);
  EXPECT_EQ(Int32At(dib, 30), 0);
  EXPECT_EQ(Int32At(dib, 34), image);
  for (size_t at : {38u, 42u, 46u, 50u}) EXPECT_EQ(Int32At(dib, at), 0);
  EXPECT_EQ(dib.size(), static_cast<size_t>(offset + image));
  // Asking for 32 bits stores this 24-bit picture with 24.
  EXPECT_EQ(BuildStoredDib(*pic, 32)[28], 24);

  TBitmap empty;
  try {
    BuildStoredDib(empty, 8);
    // FAIL records the failure and returns; it does not throw, so the handler below sees nothing
    // but the exception under test.
    FAIL() << "built a DIB of an empty bitmap";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid");
  }
}

TEST(SkinBitmapList, RecordLayout) {
  TSkinBitmapListItem bare;
  TMemoryStream s;
  bare.SaveToStream(s);
  // An item with nothing set is a single flags byte of zero.
  EXPECT_EQ(StreamBytes(s), Bytes{0x00});

  // Compressed, a monochrome picture is stored with 1 bit whatever the item's format.
  TSkinBitmapListItem mono;
  mono.SetBitmap(Picture(9, 2, 3, platform::pf1bit).get());
  mono.SetPixelFormat(spf8bit);
  mono.SetCompressed(true);
  TMemoryStream m;
  mono.SaveToStream(m);
  Bytes rec = StreamBytes(m);
  // The flags keep the item's own format, 8 bits, although the picture inside is stored with 1.
  // That way the setting survives a round trip.
  EXPECT_EQ(rec[0], lifCompressed | lifData | lif8bit);
  // Skips the flags byte. With neither ident nor description set, the data block follows directly.
  m.SetPosition(1);
  TMemoryStream payload;
  ReadStoredBlock(m, true, payload);
  Bytes bmp = StreamBytes(payload);
  // Byte 28 of the stored bitmap is the low byte of its bits per pixel.
  EXPECT_EQ(bmp[28], 1);
  TSkinBitmapListItem back;
  m.SetPosition(0);
  back.LoadFromStream(m);
  EXPECT_EQ(Pixels(*back.Bitmap()), Pixels(*mono.Bitmap()));

  // A record without a data block leaves the bitmap as it was.
  TMemoryStream noData;
  // A flags byte of 4 followed by the ident 9 in four bytes, low byte first. The length is given
  // by hand because the literal contains zero bytes.
  noData.WriteBuffer("\x04\x09\x00\x00\x00", 5);
  noData.SetPosition(0);
  back.LoadFromStream(noData);
  EXPECT_EQ(back.Ident(), 9);
  EXPECT_EQ(Pixels(*back.Bitmap()), Pixels(*mono.Bitmap()));
}

TEST(SkinBitmapList, ImageListMagicIsRefused) {
  TempDir dir;
  // A length byte of 8, the eight characters it counts, and four zero bytes. The list refuses the
  // file because those characters are not its own.
  Bytes iml = {8, 'S', 'K', 'N', 'I', 'M', 'L', '3', '0', 0, 0, 0, 0};
  dir.Write("i.iml", iml);
  TSkinBitmapList list;
  try {
    list.LoadFromFile(dir.File("i.iml"));
    FAIL() << "a bitmap list loaded an image list file";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + dir.File("i.iml") + ": TSkinBitmapList");
  }
}

TEST(SkinBitmapList, LoadsEmptyItemsFromTheListFileOnFirstUse) {
  TempDir dir;
  TSkinBitmapList full;
  Fill(full, 3, true);
  full.SaveToFile(dir.File("buttons.bml"));

  TSkinBitmapList lazy;
  lazy.SetSource(1);
  lazy.SetPrefix(ppFixed);
  lazy.SetFileName(dir.File("buttons.bml"));
  int changes = 0;
  lazy.OnChange = [&](platform::TObject*) { ++changes; };
  TSkinBitmapListItem* item = static_cast<TSkinBitmapListItem*>(lazy.Add());
  // The ident serves as the index into the list file: 2 picks the third picture, though the items
  // saved there have idents 100 to 102.
  item->SetIdent(2);
  // Cleared so that the notices counted are those of the load alone. Fetching a picture on first
  // use is meant to be silent.
  changes = 0;
  EXPECT_EQ(Pixels(*item->Bitmap()), Pixels(*full.Items(2)->Bitmap()));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(lazy.GetImageSize(0, 0), full.Items(2)->Bitmap()->Width());

  // With source 0 nothing is fetched, and an empty item answers with an empty bitmap instead of
  // null.
  lazy.SetSource(0);
  TSkinBitmapListItem* none = static_cast<TSkinBitmapListItem*>(lazy.Add());
  EXPECT_TRUE(none->Bitmap()->Empty());
}

TEST(SkinBitmapList, LoadsEmptyItemsFromSeparateFiles) {
  TempDir dir;
  // The name follows from the settings below: the first three letters of buttons, the ident 7 and
  // .bmp. The list file itself is not written here.
  Picture(6, 5, 4)->SaveToFile(dir.File("but7.bmp"));
  TSkinBitmapList lazy;
  lazy.SetSource(4);
  lazy.SetPrefix(ppFixed);
  lazy.SetFileName(dir.File("buttons.bml"));
  lazy.Add()->SetIdent(7);
  EXPECT_EQ(Pixels(*lazy.Items(0)->Bitmap()), Pixels(*Picture(6, 5, 4)));
}

TEST(SkinBitmapList, AnswersOutOfRangeWithNeutralValues) {
  TSkinBitmapList list;
  Fill(list, 1, false);
  // One below the range, the first index past the single item, and one well beyond.
  for (int l : {-1, 1, 5}) {
    EXPECT_EQ(list.GetImageSize(l, 0), 0);
    EXPECT_EQ(list.GetImageSize(l, 1), 0);
    EXPECT_EQ(list.GetImageCount(l), 0);
    EXPECT_FALSE(list.IsValidImage(l, 0));
    EXPECT_EQ(list.GetPalette(l), 0u);
    EXPECT_EQ(list.GetTransparentColor(l, 0), platform::clWhite);
    EXPECT_EQ(list.GetPixel({0, 0}, l, 0), platform::clWhite);
    EXPECT_EQ(list.GetCanvas(l), nullptr);
  }
  EXPECT_EQ(list.GetImageSize(0, 0), 7);
  EXPECT_EQ(list.GetImageSize(0, 1), 4);
  // Index 0 asks for the width and 1 for the height; anything else has no meaning and gives 0.
  EXPECT_EQ(list.GetImageSize(0, 2), 0);
  EXPECT_EQ(list.GetImageCount(0), 1);
  EXPECT_EQ(list.GetPixel({6, 0}, 0, 0), platform::clYellow);
  platform::TRect r;
  list.GetImageRect(0, 0, r);
  EXPECT_EQ(r, (platform::TRect{0, 0, 7, 4}));
}

TEST(SkinBitmapList, DrawsAPicture) {
  TSkinBitmapList list;
  Fill(list, 2, false);
  TBitmap target;
  target.SetPixelFormat(platform::pf32bit);
  target.SetSize(30, 20);
  list.Draw(target.Canvas(), 3, 2, 1, 0);
  TBitmap& pic = *list.Items(1)->Bitmap();
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      ASSERT_EQ(target.Dib()->PixelColor(x + 3, y + 2), pic.Dib()->PixelColor(x, y)) << x << "," << y;
  // The pixel just left of the picture is still the black of the new bitmap.
  EXPECT_EQ(target.Dib()->PixelColor(2, 2), platform::clBlack);
}

TEST(SkinBitmapList, DrawsInARectangleWithItsTransparentColour) {
  TSkinBitmapList list;
  Fill(list, 2, false);
  TBitmap target;
  target.SetPixelFormat(platform::pf32bit);
  target.SetSize(30, 20);
  target.Dib()->Fill(platform::clGray);
  TBitmap& pic = *list.Items(1)->Bitmap();
  const TColor key = pic.TransparentColor();
  platform::TRect drawn;
  list.DrawInRect(target.Canvas(), {3, 2, 29, 19}, drawn, 1, 0, dfTransparent);
  // The rectangle is larger than the picture, so the area reported is the picture's own: 12 x 5 at
  // (3, 2).
  EXPECT_EQ(drawn, platform::Bounds(3, 2, pic.Width(), pic.Height()));
  int left = 0;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      const TColor c = pic.Dib()->PixelColor(x, y);
      // Counts the pixels that let the gray through. The check after the loops makes sure that
      // there was at least one, or transparency would not have been tested.
      left += c == key;
      ASSERT_EQ(target.Dib()->PixelColor(x + 3, y + 2), c == key ? platform::clGray : c) << x << "," << y;
    }
  EXPECT_GT(left, 0);
  // There is no item 2, and the area from the previous call must be cleared, not left standing.
  list.DrawInRect(target.Canvas(), {3, 2, 29, 19}, drawn, 2, 0, 0);
  EXPECT_EQ(drawn, platform::TRect());
  // Through a clip one pixel right of the rectangle: what lands is the overlap of the two.
  target.Dib()->Fill(platform::clGray);
  // Column 1 shows column 1 of the picture: the clip moves but the picture stays anchored to the
  // rectangle. Column 0 is cut off by the clip, column 4 and row 4 by the rectangle.
  list.DrawOffset(target.Canvas(), {0, 0, 4, 4}, 1, 0, 1, dfClip | dfTile);
  EXPECT_EQ(target.Dib()->PixelColor(0, 0), platform::clGray);
  EXPECT_EQ(target.Dib()->PixelColor(1, 0), pic.Dib()->PixelColor(1, 0));
  EXPECT_EQ(target.Dib()->PixelColor(3, 3), pic.Dib()->PixelColor(3, 3));
  EXPECT_EQ(target.Dib()->PixelColor(4, 0), platform::clGray);
  EXPECT_EQ(target.Dib()->PixelColor(1, 4), platform::clGray);
}

TEST(SkinBitmapList, AssignCopiesItemsAndDefaults) {
  TSkinBitmapList a;
  Fill(a, 2, true, spf8bit);
  TSkinBitmapList b;
  b.Assign(&a);
  EXPECT_TRUE(b.DefaultCompressed());
  EXPECT_EQ(b.DefaultPixelFormat(), spf8bit);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Items(1)->Description(), "pic1");
  EXPECT_EQ(Pixels(*b.Items(1)->Bitmap()), Pixels(*a.Items(1)->Bitmap()));
}
