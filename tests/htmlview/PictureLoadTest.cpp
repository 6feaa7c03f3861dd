/*
 * Checks how picture bytes become a bitmap, an animated GIF, a mask or a refusal. The tests build
 * small pictures in memory, hand them to the loader as streams or temporary files, and compare the
 * result with known pixels. Requests through the viewer context also pass its picture cache, so
 * several tests count entries and source requests. The transparency argument goes both ways: the
 * caller puts a wish in and the loader may replace it with what it found, so it is set anew before
 * most calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "PictureLoadTestUtil.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/HtmlImages.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/gfx/bitmaps/Palette.h"
#include "platform/gfx/bitmaps/Png.h"

namespace htmlview {
namespace {

using namespace picture_test;
using platform::TBitmap;
using platform::TMemoryStream;

// Four bytes "GIF8" already count as itGif87; itGif89 needs the version to be there. The empty
// case passes length 0, which must give itUnknown without a byte being read.
TEST(PictureLoadTest, ImageTypeByFirstBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    TImageType type;
  };
  const Case cases[] = {
      {{'G', 'I', 'F', '8', '9', 'a'}, itGif89}, {{'G', 'I', 'F', '8', '7', 'a'}, itGif87},
      {{'G', 'I', 'F', '8'}, itGif87},           {{'B', 'M', 0}, itBmp},
      {{0x89, 0x50, 0x4E, 0x47}, itPng},         {{0xFF, 0xD8, 0xFF}, itJpeg},
      {{'4', '0', '4'}, itUnknown},              {{}, itUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageTypeOf(c.bytes.data(), c.bytes.size()), c.type);
  auto s = Stream(Bmp());
  // Starts away from 0 to show that the type is read from the first bytes wherever the stream
  // stands, and that the caller's position is put back.
  s->SetPosition(5);
  EXPECT_EQ(ImageTypeOfStream(*s), itBmp);
  EXPECT_EQ(s->Position(), 5);
}

// A source answered by the application from a table of streams, counting the requests.
struct TFakeArchive {
  std::map<std::string, std::unique_ptr<TMemoryStream>> Streams;
  // Not owned. The loader has to recognise this very stream object as the answer "later", so it
  // must be the context's own stream and not a copy.
  TMemoryStream* Delayed = nullptr;
  int Requests = 0;
  TGetImageEvent Event() {
    // The callback captures this and hands out pointers that the map still owns, so the archive
    // must outlive both the event and the streams it gave away.
    return [this](platform::TObject*, const platform::AnsiString& src, TMemoryStream*& stream) {
      // Counted before the lookup, so misses and delayed answers count as requests too.
      ++Requests;
      if (src == "later.gif") {
        stream = Delayed;
        return;
      }
      // Names are trimmed and lower-cased before the search, so keys in Streams must be lower case
      // without outer spaces, or they are never found.
      auto it = Streams.find(platform::Trim(platform::LowerCase(src)));
      stream = it == Streams.end() ? nullptr : it->second.get();
    };
  }
};

class PictureRequestTest : public ::testing::Test {
protected:
  // The test framework builds a new fixture for each test, so the cache counts below start from
  // zero.
  TViewerContext Context{32};
  TFakeArchive Archive;
  void SetUp() override { Archive.Delayed = Context.DelayedImageStream(); }
  // transp is read and written: it carries the wanted transparency in and may come back as the
  // kind the picture itself declares.
  TImageRequestResult Request(const std::string& src, int& transp) {
    return GetImageAndMask(Context, src, transp, Archive.Event());
  }
};

TEST_F(PictureRequestTest, LoaderMatrixFromStreams) {
  Archive.Streams["a.bmp"] = Stream(Bmp());
  Archive.Streams["a.jpg"] = Stream(Jpeg());
  Archive.Streams["a.gif"] = Stream(Gif());
  // No transparent index but three frames: more than one frame is what makes the loader return a
  // TGIFImage instead of a plain bitmap.
  Archive.Streams["anim.gif"] = Stream(Gif(-1, 3));
  struct Case {
    const char* src;
    int width;
    bool animated;
  };
  for (const Case& c : {Case{"a.bmp", 4, false}, Case{"a.jpg", 16, false}, Case{"a.gif", 2, false},
                        Case{"anim.gif", 2, true}}) {
    int transp = trNone;
    TImageRequestResult r = Request(c.src, transp);
    ASSERT_NE(r.Image, nullptr) << c.src;
    EXPECT_TRUE(r.Cached);
    EXPECT_FALSE(r.FromCache);
    if (c.animated) {
      auto* gif = dynamic_cast<TGIFImage*>(r.Image);
      ASSERT_NE(gif, nullptr);
      EXPECT_EQ(gif->NumFrames(), 3);
    } else {
      auto* bitmap = dynamic_cast<TBitmap*>(r.Image);
      ASSERT_NE(bitmap, nullptr) << c.src;
      EXPECT_EQ(bitmap->Width(), c.width) << c.src;
    }
  }
  // One entry for each of the four sources; the frames of the animated one do not count
  // separately.
  EXPECT_EQ(Context.BitmapList().Count(), 4);
}

TEST_F(PictureRequestTest, NoPictureCases) {
  Archive.Streams["missing.gif"] = Stream(std::string("404"));
  Archive.Streams["empty.bmp"] = Stream(std::vector<uint8_t>{});
  Archive.Streams["bad.bmp"] = Stream(std::string("BM this is not really a bitmap at all"));
  // In turn: text that is no picture, a stream of no bytes, a right signature followed by junk, a
  // name the archive does not know, and an empty source.
  for (const char* src : {"missing.gif", "empty.bmp", "bad.bmp", "unknown.bmp", ""}) {
    int transp = trNone;
    TImageRequestResult r = Request(src, transp);
    EXPECT_EQ(r.Image, nullptr) << src;
    // A failure must stay distinct from "later", or the caller would wait for a picture that never
    // comes.
    EXPECT_FALSE(r.Delayed) << src;
  }
  EXPECT_EQ(Context.BitmapList().Count(), 0);
}

TEST_F(PictureRequestTest, DelayedStreamMeansLaterAndCachesNothing) {
  int transp = trNone;
  TImageRequestResult r = Request("later.gif", transp);
  EXPECT_TRUE(r.Delayed);
  EXPECT_EQ(r.Image, nullptr);
  EXPECT_EQ(Context.BitmapList().Count(), 0);
}

TEST_F(PictureRequestTest, SameKeyLoadsOnce) {
  Archive.Streams["pic.bmp"] = Stream(Bmp());
  int transp = trNone;
  TImageRequestResult first = Request("pic.bmp", transp);
  // The leading space and the capitals must lead to the same cache key. Requests staying at 1
  // proves that the source was not asked again.
  TImageRequestResult second = Request(" PIC.BMP", transp);
  EXPECT_EQ(Archive.Requests, 1);
  EXPECT_TRUE(second.FromCache);
  EXPECT_EQ(first.Image, second.Image);
  // Both requests count as users of the one entry, although its bytes were loaded once.
  EXPECT_EQ(Context.BitmapList().Find("PIC.BMP")->UserCount, 2);
}

TEST_F(PictureRequestTest, TransparencyKinds) {
  // The first row of the test GIF holds indices 1 and 2, so with index 1 transparent the mask has
  // 1 at (0, 0) and 0 at (1, 0).
  Archive.Streams["t.gif"] = Stream(Gif(1));
  Archive.Streams["p.bmp"] = Stream(Bmp(platform::clBlue));
  int transp = trNone;
  TImageRequestResult gif = Request("t.gif", transp);
  EXPECT_EQ(transp, trGifColor);
  ASSERT_NE(gif.Mask, nullptr);
  EXPECT_EQ(gif.Mask->Dib()->PixelValue(0, 0), 1u);  // index 1 is transparent
  EXPECT_EQ(gif.Mask->Dib()->PixelValue(1, 0), 0u);

  transp = trNone;
  // This request puts the bitmap into the cache without a mask, which sets up the next step.
  EXPECT_EQ(Request("p.bmp", transp).Mask, nullptr);
  transp = trLowerLeft;  // the cached picture gets its lower-left mask on demand
  TImageRequestResult masked = Request("p.bmp", transp);
  ASSERT_NE(masked.Mask, nullptr);
  // Only the lower-left pixel is red and its neighbour is blue, so the mask marks (0, 3) and
  // leaves (1, 3) clear.
  EXPECT_EQ(masked.Mask->Dib()->PixelValue(0, 3), 1u);
  EXPECT_EQ(masked.Mask->Dib()->PixelValue(1, 3), 0u);
}

TEST(PictureFileTest, LoaderMatrixFromFiles) {
  TViewerContext context(32);
  const std::string bmp = WriteTemp("a.bmp", Bmp());
  const std::string jpg = WriteTemp("a.jpg", Jpeg());
  const std::string gif = WriteTemp("a.gif", Gif());
  const std::string anim = WriteTemp("anim.gif", Gif(-1, 2));
  // Bitmap bytes under a .png name still load: the content decides, not the extension.
  const std::string bmpAsPng = WriteTemp("bmp.png", Bmp());
  const std::string png = WriteTemp("real.png", platform::EncodePng(*Dib(platform::clBlue)));
  for (const std::string& path : {bmp, jpg, gif, anim, bmpAsPng}) {
    int transp = trNone;
    // With no event to ask, the source is taken as a file path.
    TImageRequestResult r = GetImageAndMask(context, path, transp, nullptr);
    EXPECT_NE(r.Image, nullptr) << path;
  }
  int transp = trNone;
  EXPECT_EQ(GetImageAndMask(context, png, transp, nullptr).Image, nullptr);  // PNG is never shown
  EXPECT_EQ(GetImageAndMask(context, ::testing::TempDir() + "h8pic_none.bmp", transp, nullptr).Image, nullptr);
}

// A run-length bitmap of a few bytes that claims width x height pixels (all left blank).
std::vector<uint8_t> BlankRleBmp(int32_t width, int32_t height) {
  // File header 14, info header 40, 256 palette entries of 4 bytes and 2 bytes of pixel data: 1080
  // bytes, whatever size the picture claims.
  std::vector<uint8_t> b(14 + 40 + 256 * 4 + 2, 0);
  // Writes the low byte first, as bitmap headers need: 1078 becomes 36 04 00 00 in hexadecimal.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  // Offset of the pixel data, 1078, which is where the two-byte escape at the end starts.
  put32(10, 14 + 40 + 256 * 4);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  b[26] = 1;                        // planes
  b[28] = 8;                        // bits per pixel
  put32(30, 1);                     // run-length, 8 bits
  put32(34, 2);                     // size of the bits
  b[b.size() - 1] = 1;              // the end-of-bitmap escape: 00 01
  return b;
}

// A picture may claim far more pixels than its bytes could hold; past eight million the page
// treats it as broken instead of masking and reducing it for seconds.
TEST(PictureLimitTest, OversizedPagePicturesAreRefused) {
  TViewerContext context(8);
  // 64 x 32 is 2048 pixels and passes. 4096 x 2049 is 8,392,704, a single row more than 4096 x
  // 2048, and 16384 x 1024 is about twice that; both are refused.
  for (auto [w, h, shown] : {std::tuple{64, 32, true}, std::tuple{4096, 2049, false}, std::tuple{16384, 1024, false}}) {
    const std::vector<uint8_t> bytes = BlankRleBmp(w, h);
    auto s = Stream(bytes);
    int transp = trLowerLeft;
    EXPECT_EQ(LoadPictureFromStream(context, s.get(), transp).Picture != nullptr, shown) << w << "x" << h;
    transp = trNone;
    // The size is part of the name, so each case has a path of its own within the shared context.
    const std::string file = WriteTemp("rle" + std::to_string(w) + "x" + std::to_string(h) + ".bmp", bytes);
    EXPECT_EQ(GetImageAndMask(context, file, transp, nullptr).Image != nullptr, shown) << w << "x" << h;
  }
}

// A caller's own budget holds the same way: a picture of just that many pixels loads, one more is
// refused.
TEST(PictureLimitTest, TheCallersBudgetIsHeldExactly) {
  TViewerContext context(8);
  const std::vector<uint8_t> bytes = BlankRleBmp(64, 32);
  // 64 * 32 is 2048: a budget of 2048 lets the picture in and 2047 does not, so the comparison
  // must allow equality.
  for (auto [budget, shown] : {std::pair{int64_t{64 * 32}, true}, std::pair{int64_t{64 * 32 - 1}, false}}) {
    auto s = Stream(bytes);
    int transp = trLowerLeft;
    EXPECT_EQ(LoadPictureFromStream(context, s.get(), transp, budget).Picture != nullptr, shown) << budget;
  }
}

TEST(PictureFileTest, GifFileWithTransparentColourIsMasked) {
  TViewerContext context(32);
  const std::string path = WriteTemp("tr.gif", Gif(2));
  int transp = trNone;
  TLoadedPicture loaded = LoadPictureFromFile(context, path, transp);
  EXPECT_EQ(transp, trGifColor);
  ASSERT_NE(loaded.Picture, nullptr);
  ASSERT_NE(loaded.Mask, nullptr);
  EXPECT_EQ(loaded.Mask->Dib()->PixelValue(1, 0), 1u);  // green, index 2
  EXPECT_EQ(loaded.Mask->Dib()->PixelValue(0, 0), 0u);
}

TEST(PictureSniffTest, GifTransparentColour) {
  // The palette value 0xFF0000 has blue in its high byte, so index 3 comes out as RGB(0, 0, 255).
  auto good = Stream(Gif(3));
  EXPECT_EQ(GifTransparentColor(*good), platform::RGB(0, 0, 255));
  EXPECT_EQ(GifTransparentColor(*Stream(Gif())), std::nullopt);
  // The same picture without a global table (flag cleared, table removed): no colour.
  std::vector<uint8_t> bytes = Gif(3);
  // Byte 10 follows the 6-byte signature and the 4 bytes of width and height; its top bit says
  // that a global colour table is present.
  bytes[10] &= 0x7F;
  // The table starts at 13, after the signature and the 7-byte screen descriptor, and takes 4
  // colours of 3 bytes. It has to go along with the flag, or the blocks behind it would be
  // misread.
  bytes.erase(bytes.begin() + 13, bytes.begin() + 13 + 12);
  EXPECT_EQ(GifTransparentColor(*Stream(bytes)), std::nullopt);
  // An index beyond the table.
  bytes = Gif(3);
  // Behind the table, at 25, stands the graphic control block; its transparent index is 6 bytes
  // in. 200 is far past the 4 colours.
  bytes[13 + 12 + 6] = 200;
  EXPECT_EQ(GifTransparentColor(*Stream(bytes)), std::nullopt);
}

// PNG chunks as the sniffer reads them (CRCs are not checked).
std::vector<uint8_t> Png(int colorType, size_t paletteEntries, size_t trnsLength) {
  std::vector<uint8_t> b = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  // Appends length with the high byte first, four letters of type, the data, and four zero bytes
  // in place of the CRC.
  auto chunk = [&b](const char* type, const std::vector<uint8_t>& data) {
    const auto n = static_cast<uint32_t>(data.size());
    b.insert(b.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), 4, 0);
  };
  std::vector<uint8_t> ihdr(13, 0);
  // The low bytes of width and height, which makes the picture 1 x 1.
  ihdr[3] = ihdr[7] = 1;
  ihdr[8] = 8;
  ihdr[9] = static_cast<uint8_t>(colorType);
  chunk("IHDR", ihdr);
  std::vector<uint8_t> plte;
  // Entry i is (i, 2i, 3i), so the colour returned tells which entry was read.
  for (size_t i = 0; i < paletteEntries; ++i) plte.insert(plte.end(), {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3)});
  if (paletteEntries) chunk("PLTE", plte);
  chunk("tRNS", std::vector<uint8_t>(trnsLength, 0));
  chunk("IDAT", {0});
  return b;
}

TEST(PictureSniffTest, PngTransparentColourIsBounded) {
  // For a paletted picture the last tRNS byte names the entry: length 3 gives index 2, hence
  // RGB(2, 4, 6). Length 9 below gives index 8, past the 4 entries, and length 0 gives no index.
  EXPECT_EQ(PngTransparentColor(*Stream(Png(3, 4, 3))), platform::RGB(2, 4, 6));
  // Colour type 2 has no palette; its six tRNS bytes are the colour itself, and all zero they mean
  // black.
  EXPECT_EQ(PngTransparentColor(*Stream(Png(2, 0, 6))), platform::clBlack);
  EXPECT_EQ(PngTransparentColor(*Stream(Png(3, 300, 3))), std::nullopt);  // palette too long
  EXPECT_EQ(PngTransparentColor(*Stream(Png(3, 4, 9))), std::nullopt);    // index beyond it
  EXPECT_EQ(PngTransparentColor(*Stream(Png(3, 4, 0))), std::nullopt);
  EXPECT_EQ(PngTransparentColor(*Stream(Png(6, 4, 3))), std::nullopt);    // grey/alpha types
  std::vector<uint8_t> cut = Png(3, 4, 3);
  // The signature and IHDR take 33 bytes, so the cut at 40 falls inside the type letters of PLTE.
  // A chunk cut short gives no colour, and the position is restored on this path too.
  cut.resize(40);
  auto s = Stream(cut);
  s->SetPosition(7);
  EXPECT_EQ(PngTransparentColor(*s), std::nullopt);
  EXPECT_EQ(s->Position(), 7);
}

TEST(PictureDepthTest, EightBitsUsesTheProgramPalette) {
  TViewerContext context(8);
  ASSERT_EQ(context.ColorBits(), 8);
  auto palette = platform::GetPaletteObject(context.ThePalette());
  ASSERT_NE(palette, nullptr);
  auto s = Stream(Bmp(platform::RGB(55, 115, 165)));
  int transp = trNone;
  TLoadedPicture loaded = LoadPictureFromStream(context, s.get(), transp);
  ASSERT_NE(loaded.Picture, nullptr);
  const auto& dib = *loaded.Picture->Dib();
  EXPECT_EQ(dib.BitsPerPixel(), 8);
  for (int i = 0; i < 256; ++i) {
    const platform::PALETTEENTRY& e = palette->Entries()[static_cast<size_t>(i)];
    // The bitmap's colour table has to follow the palette entry by entry, so that a pixel value
    // means the same index in both. The initialiser lists blue first, as RGBQUAD does.
    ASSERT_EQ(dib.ColorTable()[static_cast<size_t>(i)], (platform::RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0}));
  }
  EXPECT_EQ(dib.PixelColor(1, 1), platform::RGB(55, 115, 165));  // an exact entry: no dither noise
  EXPECT_EQ(dib.PixelColor(0, 3), platform::clRed);
}

TEST(PictureDepthTest, ProgramPaletteLayout) {
  const std::vector<platform::PALETTEENTRY> p = ProgramPaletteEntries();
  ASSERT_EQ(p.size(), 256u);
  auto rgb = [&p](size_t i) { return platform::RGB(p[i].peRed, p[i].peGreen, p[i].peBlue); };
  // The cube fills 10 to 224, which is 215 entries: 6 x 6 x 6 less the white one. The greys follow
  // from 225 to 245.
  EXPECT_EQ(rgb(10), platform::RGB(55, 55, 55));
  EXPECT_EQ(rgb(11), platform::RGB(115, 55, 55));  // red varies fastest
  EXPECT_EQ(rgb(224), platform::RGB(235, 255, 255));  // white is left out of the cube
  EXPECT_EQ(rgb(225), platform::RGB(135, 135, 135));
  EXPECT_EQ(rgb(230), platform::RGB(160, 160, 160));
  EXPECT_EQ(rgb(231), platform::RGB(170, 170, 170));  // 165 is skipped
  EXPECT_EQ(rgb(245), platform::RGB(250, 250, 250));
  std::vector<platform::PALETTEENTRY> system(256);
  platform::GetSystemPaletteEntries(nullptr, 0, 256, system.data());
  // Samples of the two blocks of ten, 0 to 9 and 246 to 255, which must equal the system's own
  // entries.
  for (size_t i : {0u, 9u, 246u, 255u}) EXPECT_EQ(p[i], system[i]);
}

TEST(PictureDepthTest, DepthPolicy) {
  // A one-bit screen is raised to 4, while depths above 8 all become 24.
  EXPECT_EQ(ColorBitsForScreen(1), 4);
  EXPECT_EQ(ColorBitsForScreen(4), 4);
  EXPECT_EQ(ColorBitsForScreen(8), 8);
  EXPECT_EQ(ColorBitsForScreen(16), 24);
  EXPECT_EQ(ColorBitsForScreen(32), 24);
  // Above 8 bits there is no program palette, which shows as a zero handle.
  EXPECT_EQ(TViewerContext(32).ThePalette(), 0u);
  // Above 8 bits a paletted picture becomes a device picture, a true-colour one stays.
  TViewerContext context(32);
  auto s = Stream(Bmp(platform::clBlue, 8));
  int transp = trNone;
  TLoadedPicture loaded = LoadPictureFromStream(context, s.get(), transp);
  ASSERT_NE(loaded.Picture, nullptr);
  EXPECT_GT(loaded.Picture->Dib()->BitsPerPixel(), 8);
  EXPECT_EQ(loaded.Picture->Dib()->PixelColor(1, 1), platform::clBlue);
}

}  // namespace
}  // namespace htmlview
