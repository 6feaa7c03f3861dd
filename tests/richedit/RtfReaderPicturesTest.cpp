// The RTF reader's pictures (hexadecimal and binary; bitmaps, JPEG, PNG, metafiles), objects, picture
// fields, hyperlink fields and headers/footers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RtfReadEvents.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Png.h"

using namespace richedit;
using rtf_test::ReadRtfWith;

namespace {

// Builds picture bytes in memory, wraps them in RTF as hexadecimal or binary data and checks what
// the reader reports through its events. ReadPictures is the common path of the picture tests: it
// binds the text and picture events, lets the test adjust the reader, runs the read and returns
// what was collected, including the graphics, which each record takes over from the event. The
// object, hyperlink, symbol and header tests bind events of their own. One small palette bitmap
// serves the DIB, metafile and field file cases, so they can share one pixel check.
struct TPictureSeen {
  bool HasPicture = false;
  TDVRTFPicture Picture;
  std::unique_ptr<platform::TGraphic> Graphic;
  TDVRTFPosition Position = rtf_ts_NewPara;
};

// Can be moved but not copied, since each picture in it owns its graphic.
struct TPictureRead {
  TDVRTFResult Result = rtf_ec_OK;
  std::vector<TPictureSeen> Pictures;
  std::vector<std::string> Texts;
  // The reader's own count of pictures that did not load, copied out because the reader ends with
  // ReadPictures.
  int BadPictures = 0;
};

// The setup function runs after the events are bound and before the read, so it can change
// options, add events or replace those bound here. The insert flag is the answer given to each
// picture event; false plays a client that declines the picture.
TPictureRead ReadPictures(const std::string& rtf, const std::function<void(TDVRTFReader&)>& setup = {}, bool insert = true) {
  TPictureRead read;
  TDVRTFReader reader;
  reader.OnNewText = [&read](TDVRTFReader&, const AnsiString& text, TDVRTFPosition) { read.Texts.push_back(text); };
  reader.OnNewPicture = [&read, insert](TDVRTFReader&, const TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic>& graphic,
                                        TDVRTFPosition position, bool& inserted) {
    TPictureSeen seen;
    seen.HasPicture = picture != nullptr;
    // The pointer is null for a picture that a field imported, so it must be tested before the
    // copy. The copy keeps the properties and data for checks after the read.
    if (picture) seen.Picture = *picture;
    // Moving out of the reference takes ownership, so the graphic outlives the reader.
    seen.Graphic = std::move(graphic);
    seen.Position = position;
    read.Pictures.push_back(std::move(seen));
    inserted = insert;
  };
  if (setup) setup(reader);
  read.Result = ReadRtfWith(reader, rtf);
  read.BadPictures = reader.BadPictures();
  return read;
}

// Two digits for each byte, high half first: 0x9C gives 9c.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Appends the low bytes of v, lowest first, so 0x0F43 in two bytes becomes 43 0F. The count must
// not exceed 4, because shifting a 32-bit value by 32 or more is undefined.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 2 x 2, 8-bit DIB with a palette of two: red (index 0) and blue (index 1); the top row is
// blue, red and the bottom row red, blue. Read with pixel offset 0, or without the palette, its
// pixels come out wrong.
std::vector<uint8_t> PaletteDib() {
  std::vector<uint8_t> dib;
  PutLE(dib, 40, 4);
  PutLE(dib, 2, 4);
  // A positive height means that the rows are stored from the bottom up.
  PutLE(dib, 2, 4);
  PutLE(dib, 1, 2);
  PutLE(dib, 8, 2);
  PutLE(dib, 0, 4);
  // The size of the pixel data: two rows of two index bytes, each padded to four.
  PutLE(dib, 8, 4);
  PutLE(dib, 0, 4);
  PutLE(dib, 0, 4);
  PutLE(dib, 2, 4);  // colours used
  PutLE(dib, 0, 4);
  PutLE(dib, 0x00FF0000, 4);  // red (blue, green, red, 0)
  PutLE(dib, 0x000000FF, 4);  // blue
  // Each row is two palette indexes and two bytes of padding: 0, 1 is red, blue and 1, 0 is blue,
  // red.
  for (uint8_t b : {0, 1, 0, 0, 1, 0, 0, 0}) dib.push_back(b);  // bottom row first
  return dib;
}

// The pixel at (x, y) as 0xRRGGBB.
uint32_t PixelAt(platform::TGraphic& graphic, int x, int y) {
  // The cast to a reference throws when the graphic is not a bitmap, which fails the test.
  auto& bitmap = dynamic_cast<platform::TBitmap&>(graphic);
  // Converts the caller's bitmap in place, so that pixels of whatever depth can be read as three
  // bytes. The new format stays after the call.
  bitmap.SetPixelFormat(platform::pf24bit);
  const uint8_t* row = bitmap.ScanLine(y);
  // The three bytes lie in memory as blue, green, red, so the last one goes to the top of the
  // result.
  return (uint32_t{row[x * 3 + 2]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3];
}

// An ASSERT here leaves only this function, and the calling test goes on. The size is checked
// first so that the pixel reads stay inside the bitmap.
void ExpectPaletteDibPixels(platform::TGraphic& graphic) {
  ASSERT_EQ(graphic.Width(), 2);
  ASSERT_EQ(graphic.Height(), 2);
  EXPECT_EQ(PixelAt(graphic, 0, 0), 0x0000FFu);
  EXPECT_EQ(PixelAt(graphic, 1, 0), 0xFF0000u);
  EXPECT_EQ(PixelAt(graphic, 0, 1), 0xFF0000u);
  EXPECT_EQ(PixelAt(graphic, 1, 1), 0x0000FFu);
}

TEST(RtfReaderPictures, DibInHexAndBinaryDecodesWithItsPalette) {
  const std::vector<uint8_t> dib = PaletteDib();
  // \bin is followed by the exact byte count and one space, then the raw bytes. The string is
  // built from iterators because the data holds zero bytes, which would end a C string.
  const std::string bin = "{\\rtf1 a{\\pict\\dibitmap0\\picwgoal1440\\pichgoal720\\bin" + std::to_string(dib.size()) + " " +
                          std::string(dib.begin(), dib.end()) + "}b}";
  for (const std::string& rtf : {"{\\rtf1 a{\\pict\\dibitmap0\\picwgoal1440\\pichgoal720 " + Hex(dib) + "}b}", bin}) {
    const TPictureRead read = ReadPictures(rtf, [](TDVRTFReader& r) { r.PixelsPerInch = 120; });
    ASSERT_EQ(read.Result, rtf_ec_OK);
    ASSERT_EQ(read.Pictures.size(), 1u);
    const TPictureSeen& seen = read.Pictures[0];
    ASSERT_TRUE(seen.HasPicture && seen.Graphic);
    EXPECT_EQ(seen.Picture.Type, 6);
    // 1440 twips are one inch, so 120 pixels at the 120 per inch set above; 720 twips give 60.
    EXPECT_EQ(seen.Picture.PixelWidth, 120);
    EXPECT_EQ(seen.Picture.PixelHeight, 60);
    // The file header written over the 14 reserved bytes: pixels after header and palette.
    ASSERT_EQ(seen.Picture.Data.size(), dib.size() + 14);
    EXPECT_EQ(seen.Picture.Data[0], 'B');
    // The offset of the pixels: 14 bytes of file header, 40 of bitmap header and two palette
    // entries of four bytes, 62 in all.
    EXPECT_EQ(seen.Picture.Data[10], 14 + 40 + 8);
    // The text before the picture has already opened the paragraph, so the picture continues it.
    EXPECT_EQ(seen.Position, rtf_ts_ContinuePara);
    ExpectPaletteDibPixels(*seen.Graphic);
    // The text after the picture arrives whole only if the reader consumed exactly the picture's
    // data.
    EXPECT_EQ(read.Texts, (std::vector<std::string>{"a", "b"}));
  }
}

TEST(RtfReaderPictures, DeviceDependentBitmapIsMadeFromItsRowsAndTheDefaultPalettes) {
  struct TCase {
    const char* Words;
    // Hexadecimal rows, each padded to \wbmwidthbytes. In the first case 40 00 is the top row, and
    // the leading bits 01 of 0x40 give black, white.
    const char* Rows;
    // In the 256-colour case a cube index is 10 + 36 * red + 6 * green + blue, with steps from 0
    // to 5: 190 is 10 + 36 * 5, full red, and 15 is 10 + 5, full blue.
    std::vector<uint32_t> Pixels;  // top row first
  } cases[] = {
      // 2 x 2, one bit: top row black, white; bottom row white, black.
      {"\\picw2\\pich2\\wbmbitspixel1\\wbmwidthbytes2", "40008000", {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}},
      // The 16 colours: 9 red, 12 blue.
      {"\\picw2\\pich1\\wbmbitspixel4\\wbmwidthbytes2", "9c00", {0xFF0000, 0x0000FF}},
      // The 256 colours: the static ones at both ends, a 6 x 6 x 6 cube from 10 (190 red, 15 blue).
      {"\\picw3\\pich1\\wbmbitspixel8\\wbmwidthbytes4", "be0fff00", {0xFF0000, 0x0000FF, 0xFFFFFF}},
      // 5-5-5: 0x03E0 is full green (it would be half green as 5-6-5).
      {"\\picw2\\pich1\\wbmbitspixel16\\wbmwidthbytes4", "e0031f00", {0x00FF00, 0x0000FF}},
  };
  for (const TCase& c : cases) {
    const TPictureRead read = ReadPictures(std::string("{\\rtf1{\\pict\\wbitmap0\\wbmplanes1") + c.Words + " " + c.Rows + "}}");
    ASSERT_EQ(read.Result, rtf_ec_OK) << c.Words;
    ASSERT_EQ(read.Pictures.size(), 1u) << c.Words;
    ASSERT_NE(read.Pictures[0].Graphic, nullptr) << c.Words;
    platform::TGraphic& graphic = *read.Pictures[0].Graphic;
    const int width = graphic.Width();
    // With the pixel count confirmed, the loop below can turn i into column i % width and row i /
    // width without leaving the bitmap.
    ASSERT_EQ(static_cast<size_t>(width * graphic.Height()), c.Pixels.size()) << c.Words;
    for (size_t i = 0; i < c.Pixels.size(); ++i)
      EXPECT_EQ(PixelAt(graphic, static_cast<int>(i) % width, static_cast<int>(i) / width), c.Pixels[i]) << c.Words << " " << i;
  }
}

// A metafile of one stretch-DIB record, drawing the palette DIB.
std::vector<uint8_t> BitmapOnlyMetafile(uint16_t extraRecord) {
  const std::vector<uint8_t> dib = PaletteDib();
  std::vector<uint8_t> wmf;
  // The standard header of nine 16-bit words. The file size and largest record size stay zero, so
  // only the records' own sizes tell where each one ends.
  PutLE(wmf, 1, 2);
  PutLE(wmf, 9, 2);
  PutLE(wmf, 0x300, 2);
  PutLE(wmf, 0, 4);
  PutLE(wmf, 0, 2);
  PutLE(wmf, 0, 4);
  PutLE(wmf, 0, 2);
  if (extraRecord != 0) {
    // Three words are just the size and the function number, so this record has no parameters.
    PutLE(wmf, 3, 4);
    PutLE(wmf, extraRecord, 2);
  }
  // Record sizes count 16-bit words. Six bytes of size and function, 22 of parameters and the
  // 56-byte DIB make 84 bytes, so 42 words.
  PutLE(wmf, static_cast<uint32_t>((28 + dib.size()) / 2), 4);
  PutLE(wmf, 0x0F43, 2);
  // Eleven parameter words stand between the function number and the DIB. They are left zero, so
  // the picture's size can come only from the DIB.
  for (int i = 0; i < 22; ++i) wmf.push_back(0);
  wmf.insert(wmf.end(), dib.begin(), dib.end());
  // The closing record: three words long, with function 0.
  PutLE(wmf, 3, 4);
  PutLE(wmf, 0, 2);
  return wmf;
}

TEST(RtfReaderPictures, MetafilesAreKeptAsBytesUnlessTheyOnlyWrapABitmap) {
  // A metafile that draws something else stays bytes; its size comes from picw/pich in mode 8.
  const std::vector<uint8_t> drawing = BitmapOnlyMetafile(0x0418);  // an ellipse record first
  TPictureRead read = ReadPictures("{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich1270 " + Hex(drawing) + "}}");
  ASSERT_EQ(read.Result, rtf_ec_OK);
  ASSERT_EQ(read.Pictures.size(), 1u);
  auto* raw = dynamic_cast<platform::TRawGraphic*>(read.Pictures[0].Graphic.get());
  ASSERT_NE(raw, nullptr);
  // The bytes must come through unchanged, with no header added or removed.
  EXPECT_EQ(raw->Data(), drawing);
  // In mode 8 the size is in hundredths of a millimetre: 2540 is 25.4 mm, one inch, which gives 96
  // pixels at the reader's default resolution, and 1270 gives 48.
  EXPECT_EQ(read.Pictures[0].Picture.PixelWidth, 96);
  EXPECT_EQ(read.Pictures[0].Picture.PixelHeight, 48);

  const std::string bitmapOnly = "{\\rtf1{\\pict\\wmetafile8 " + Hex(BitmapOnlyMetafile(0)) + "}}";
  read = ReadPictures(bitmapOnly);
  ASSERT_EQ(read.Pictures.size(), 1u);
  ExpectPaletteDibPixels(*read.Pictures[0].Graphic);
  // The same stream with extraction turned off must stay a metafile, which shows that the option
  // and not the data decides here.
  read = ReadPictures(bitmapOnly, [](TDVRTFReader& r) { r.ExtractMetafileBitmaps = false; });
  ASSERT_EQ(read.Pictures.size(), 1u);
  EXPECT_NE(dynamic_cast<platform::TRawGraphic*>(read.Pictures[0].Graphic.get()), nullptr);
}

// An enhanced metafile of one stretch-DIB-bits record drawing the palette DIB (its header and
// colour table, then its bits, apart), after an optional record of the given type.
std::vector<uint8_t> BitmapOnlyEnhancedMetafile(uint32_t extraRecord) {
  const std::vector<uint8_t> dib = PaletteDib();
  const size_t infoSize = 48;  // the header and two colours
  std::vector<uint8_t> emf;
  PutLE(emf, 1, 4);
  // The header record's size: 8 bytes of type and size, 32 for two rectangles, 4 for the signature
  // and 44 for the eleven zero fields.
  PutLE(emf, 88, 4);
  for (int i = 0; i < 8; ++i) PutLE(emf, i == 6 ? 52 : i == 7 ? 52 : 0, 4);  // bounds; frame 0.52 mm square
  // Written low byte first, this is a space followed by the letters EMF.
  PutLE(emf, 0x464D4520, 4);
  for (int i = 0; i < 11; ++i) PutLE(emf, 0, 4);
  if (extraRecord != 0) {
    PutLE(emf, extraRecord, 4);
    // Eight bytes of type and size and the four values below. Unlike the older metafile above,
    // sizes here count bytes.
    PutLE(emf, 24, 4);
    for (int i = 0; i < 4; ++i) PutLE(emf, 1, 4);
  }
  PutLE(emf, 81, 4);
  // 80 bytes of fixed fields, 48 of header and colours, the gap of 4 and 8 of pixels: 140.
  PutLE(emf, static_cast<uint32_t>(80 + infoSize + 4 + 8), 4);
  for (int i = 0; i < 6; ++i) PutLE(emf, 0, 4);        // bounds, destination
  PutLE(emf, 0, 4), PutLE(emf, 0, 4);                  // source
  PutLE(emf, 2, 4), PutLE(emf, 2, 4);                  // source size
  PutLE(emf, 80, 4), PutLE(emf, infoSize, 4);          // the header
  // Offsets count from the start of the record, so the bits are at 80 + 48 + 4 = 132.
  PutLE(emf, 80 + infoSize + 4, 4), PutLE(emf, 8, 4);  // the bits, four bytes after it
  // 0x00CC0020 is SRCCOPY, a plain copy of the source.
  PutLE(emf, 0, 4), PutLE(emf, 0x00CC0020, 4);
  PutLE(emf, 2, 4), PutLE(emf, 2, 4);
  emf.insert(emf.end(), dib.begin(), dib.begin() + infoSize);
  // Fills the gap. A reader that took the bits to follow the colour table directly, without using
  // their offset, would read this as pixels.
  PutLE(emf, 0xDEADBEEF, 4);
  emf.insert(emf.end(), dib.begin() + infoSize, dib.end());
  PutLE(emf, 14, 4);
  PutLE(emf, 20, 4);
  // The end record repeats its size of 20 in its last field.
  PutLE(emf, 0, 4), PutLE(emf, 0, 4), PutLE(emf, 20, 4);
  return emf;
}

TEST(RtfReaderPictures, EnhancedMetafilesThatOnlyWrapABitmapBecomeIt) {
  const std::vector<uint8_t> bitmapOnly = BitmapOnlyEnhancedMetafile(0);
  TPictureRead read = ReadPictures("{\\rtf1{\\pict\\emfblip " + Hex(bitmapOnly) + "}}");
  ASSERT_EQ(read.Result, rtf_ec_OK);
  ASSERT_EQ(read.Pictures.size(), 1u);
  ExpectPaletteDibPixels(*read.Pictures[0].Graphic);

  // Kept as the metafile: when asked to, and when a record draws something else (an ellipse).
  read = ReadPictures("{\\rtf1{\\pict\\emfblip " + Hex(bitmapOnly) + "}}",
                      [](TDVRTFReader& r) { r.ExtractMetafileBitmaps = false; });
  ASSERT_EQ(read.Pictures.size(), 1u);
  EXPECT_STREQ(read.Pictures[0].Graphic->ClassName(), "TMetafile");
  const std::vector<uint8_t> drawing = BitmapOnlyEnhancedMetafile(42);
  read = ReadPictures("{\\rtf1{\\pict\\emfblip " + Hex(drawing) + "}}");
  ASSERT_EQ(read.Pictures.size(), 1u);
  EXPECT_STREQ(read.Pictures[0].Graphic->ClassName(), "TMetafile");
  // The extra record must still be there: the whole metafile is kept, not only its bitmap.
  EXPECT_EQ(dynamic_cast<platform::TRawGraphic&>(*read.Pictures[0].Graphic).Data(), drawing);
}

TEST(RtfReaderPictures, FormatsWithoutAGraphicAndBadDataCostOnlyThePicture) {
  // A picture that does not load is reported without a graphic, counted, and the read goes on.
  struct TCase {
    const char* Pict;
    TDVRTFResult Result;
    // The number of picture events. A picture that fails to load still gives one, while \macpict
    // gives none and does not count as bad.
    size_t Pictures;
    int Bad;
  } cases[] = {
      {"{\\pict\\pngblip 89504e47}", rtf_ec_OK, 1, 1},  // a PNG cut short
      {"{\\pict\\macpict 0102}", rtf_ec_OK, 0, 0},
      {"{\\pict\\jpegblip 0102}", rtf_ec_OK, 1, 1},
      {"{\\pict\\dibitmap0 0102}", rtf_ec_OK, 1, 1},
      {"{\\pict\\dibitmap0 01zz03}", rtf_ec_OK, 1, 1},                                   // not hexadecimal
      {"{\\pict\\wbitmap0\\picw100\\pich100\\wbmwidthbytes2 0000}", rtf_ec_OK, 1, 1},  // rows missing
      {"{\\pict\\wbitmap0\\picw1\\pich1\\wbmbitspixel2 0000}", rtf_ec_OK, 1, 1},       // no such depth
      {"{\\pict{\\pict 00}}", rtf_ec_BadPicture, 0, 0},                                 // a picture inside a picture
  };
  for (const TCase& c : cases) {
    const TPictureRead read = ReadPictures(std::string("{\\rtf1 ") + c.Pict + "after}");
    // In the case with missing rows, 100 rows of two bytes need 200 bytes and only two arrive.
    // That too leaves the result of the read at rtf_ec_OK.
    EXPECT_EQ(read.Result, c.Result) << c.Pict;
    ASSERT_EQ(read.Pictures.size(), c.Pictures) << c.Pict;
    if (c.Pictures > 0) {
      EXPECT_TRUE(read.Pictures[0].HasPicture);
      EXPECT_EQ(read.Pictures[0].Graphic, nullptr);
    }
    EXPECT_EQ(read.BadPictures, c.Bad) << c.Pict;
    // The nested picture makes the whole read end in an error, so the text after it is not
    // compared.
    if (c.Result == rtf_ec_OK) {
      EXPECT_EQ(read.Texts, std::vector<std::string>{"after"}) << c.Pict;
    }
  }
}

// PNG, as word processors store pictures, is read as a bitmap, also as the \\shppict picture (its
// \\nonshppict alternative then skipped).
TEST(RtfReaderPictures, PngIsReadAsABitmapAlsoInShpPict) {
  platform::TBitmap source;
  source.SetPixelFormat(platform::pf24bit);
  source.SetSize(2, 1);
  uint8_t* row = source.ScanLine(0);
  // The bytes of each pixel are in the order blue, green, red.
  const uint8_t pixels[] = {0xFF, 0, 0, 0, 0, 0xFF};  // blue, red
  std::copy(std::begin(pixels), std::end(pixels), row);
  const std::string png = Hex(platform::EncodePng(*source.Dib()));
  const TPictureRead read = ReadPictures("{\\rtf1{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict alt}b{\\pict\\pngblip " +
                                         png + "}}");
  EXPECT_EQ(read.Result, rtf_ec_OK);
  // The word alt would show up here if the alternative had been read although the client accepted
  // the first picture.
  EXPECT_EQ(read.Texts, std::vector<std::string>{"b"});
  ASSERT_EQ(read.Pictures.size(), 2u);
  EXPECT_TRUE(read.Pictures[0].Picture.FromShpPict);
  for (const TPictureSeen& seen : read.Pictures) {
    ASSERT_NE(seen.Graphic, nullptr);
    ASSERT_EQ(seen.Graphic->Width(), 2);
    ASSERT_EQ(seen.Graphic->Height(), 1);
    EXPECT_EQ(PixelAt(*seen.Graphic, 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(*seen.Graphic, 1, 0), 0xFF0000u);
  }
  EXPECT_EQ(read.BadPictures, 0);
}

TEST(RtfReaderPictures, PicturesShareTheReadsPixelBudget) {
  // Each 2 x 2 picture fits alone; the budget holds one of them, not two.
  const std::string pict = "{\\pict\\dibitmap0 " + Hex(PaletteDib()) + "}";
  const TPictureRead read = ReadPictures("{\\rtf1" + pict + pict + "}", [](TDVRTFReader& r) { r.PictureBudget = 12; });
  EXPECT_EQ(read.Result, rtf_ec_OK);
  ASSERT_EQ(read.Pictures.size(), 2u);
  EXPECT_NE(read.Pictures[0].Graphic, nullptr);
  // The picture beyond the budget is still reported, but without a graphic and counted as bad, and
  // the read ends normally.
  EXPECT_EQ(read.Pictures[1].Graphic, nullptr);
  EXPECT_EQ(read.BadPictures, 1);
}

TEST(RtfReaderPictures, NonShpPictIsReadOnlyWhenTheShpPictPictureWasDeclined) {
  const std::string rtf = "{\\rtf1{\\*\\shppict{\\pict\\dibitmap0 " + Hex(PaletteDib()) + "}}{\\nonshppict alt}}";
  // Only the client's answer differs between the two reads: accepting the picture drops the
  // alternative, declining it lets the alternative through as text.
  TPictureRead read = ReadPictures(rtf, {}, true);
  ASSERT_EQ(read.Pictures.size(), 1u);
  EXPECT_TRUE(read.Pictures[0].Picture.FromShpPict);
  EXPECT_TRUE(read.Texts.empty());
  read = ReadPictures(rtf, {}, false);
  EXPECT_EQ(read.Texts, std::vector<std::string>{"alt"});
}

TEST(RtfReaderObjects, ObjectDataAndResult) {
  // The first \objdata belongs to the object. The second stands outside it and must give neither a
  // second object nor the text AB.
  const char* rtf = "{\\rtf1{\\object\\objemb\\objw100\\objh50{\\*\\objdata 0102ff}{\\result shown}}{\\*\\objdata 4142}end}";
  for (bool insert : {true, false}) {
    TDVRTFReader reader;
    std::vector<std::string> texts;
    std::vector<TDVRTFObject> objects;
    reader.OnNewText = [&texts](TDVRTFReader&, const AnsiString& text, TDVRTFPosition) { texts.push_back(text); };
    reader.OnNewObject = [&](TDVRTFReader&, const TDVRTFObject& object, TDVRTFPosition, bool& inserted) {
      objects.push_back(object);
      inserted = insert;
    };
    ASSERT_EQ(ReadRtfWith(reader, rtf), rtf_ec_OK);
    ASSERT_EQ(objects.size(), 1u);  // the data outside the object is skipped
    EXPECT_EQ(objects[0].Data, (std::vector<uint8_t>{1, 2, 0xFF}));
    EXPECT_EQ(objects[0].Width, 100);
    EXPECT_EQ(objects[0].Height, 50);
    // An accepted object replaces its \result text; a declined one leaves that text to be read in
    // its place.
    EXPECT_EQ(texts, (insert ? std::vector<std::string>{"end"} : std::vector<std::string>{"shown", "end"}));
  }
  // Without a client for objects the result is the text, and the data is never text.
  const rtf_test::TRtfRead plain = rtf_test::ReadRtf(rtf);
  EXPECT_EQ(plain.Events, (std::vector<std::string>{"N:shown", "C:end"}));
}

// --- fields -------------------------------------------------------------------------------------

std::string WriteTempBmp(const std::string& name) {
  const std::vector<uint8_t> dib = PaletteDib();
  // A bitmap file is this 14-byte header followed by the DIB. Only the signature and the pixel
  // offset, 62, are filled in; the file size stays zero.
  std::vector<uint8_t> file(14);
  file[0] = 'B';
  file[1] = 'M';
  file[10] = 14 + 40 + 8;
  file.insert(file.end(), dib.begin(), dib.end());
  const std::string path = ::testing::TempDir() + name;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a reader opens the path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

TEST(RtfReaderFields, IncludePictureTakesTheBasePathAndAsksTheClient) {
  struct TCase {
    // Backslashes are escaped at three levels: eight in this source are four in the stream, two in
    // the field's text and one in the location.
    const char* Instruction;
    // A relative name and one with a leading slash both go under the base path, with a single
    // slash between them. A path with a drive letter is left as it is.
    const char* Location;
  } cases[] = {
      {"INCLUDEPICTURE \"pic one.png\" \\\\* MERGEFORMAT", "/base/pic one.png"},
      {"INCLUDEPICTURE /pic.png", "/base/pic.png"},
      {"IMPORT c:\\\\\\\\dir\\\\\\\\pic.png", "c:\\dir\\pic.png"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> asked;
    const TPictureRead read = ReadPictures(
        std::string("{\\rtf1{\\field{\\*\\fldinst ") + c.Instruction + "}{\\fldrslt{\\pict\\pngblip 00}x}}}", [&asked](TDVRTFReader& r) {
          r.FieldPictureBasePath = "/base/";
          r.OnImportPicture = [&asked](TDVRTFReader&, const AnsiString& location, std::unique_ptr<platform::TGraphic>& graphic, bool&) {
            asked.push_back(location);
            // With a graphic supplied here, the reader reports it through OnNewPicture like other
            // pictures.
            graphic = std::make_unique<platform::TBitmap>();
          };
        });
    ASSERT_EQ(read.Result, rtf_ec_OK) << c.Instruction;
    ASSERT_FALSE(asked.empty()) << c.Instruction;
    EXPECT_EQ(asked[0], c.Location);
    // Just one picture: the \pngblip in the field's stored result is not reported beside the
    // imported one.
    ASSERT_EQ(read.Pictures.size(), 1u) << c.Instruction;
    EXPECT_FALSE(read.Pictures[0].HasPicture);
  }
}

TEST(RtfReaderFields, FieldFilesLoadOnlyWhenAllowedAndOnlyRegularFiles) {
  const std::string bmp = WriteTempBmp("rtf59_field.bmp");
  const std::string fifo = ::testing::TempDir() + "rtf59_field_fifo.bmp";
  // A pipe left by an earlier run would make mkfifo fail, since it does not replace an existing
  // name.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto read = [](const std::string& path, bool allow) {
    return ReadPictures("{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"" + path + "\"}{\\fldrslt x}}}",
                        [allow](TDVRTFReader& r) { r.AllowFieldPictures = allow; });
  };
  // The file exists and is a good bitmap, so only the permission can keep it out.
  EXPECT_TRUE(read(bmp, false).Pictures.empty());
  const TPictureRead allowed = read(bmp, true);
  ASSERT_EQ(allowed.Pictures.size(), 1u);
  ExpectPaletteDibPixels(*allowed.Pictures[0].Graphic);
  // Whether the field's stored result is also read is left open; both outcomes pass.
  EXPECT_TRUE(allowed.Texts.empty() || allowed.Texts == std::vector<std::string>{"x"});
  // A pipe with no writer and an endless device are not read: the read goes on.
  for (const std::string& path : {fifo, std::string("/dev/zero"), bmp + ".missing"}) {
    // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so a
    // reader that tried either would hang here and not fail a check.
    const TPictureRead refused = read(path, true);
    EXPECT_EQ(refused.Result, rtf_ec_OK) << path;
    EXPECT_TRUE(refused.Pictures.empty()) << path;
  }
  std::remove(fifo.c_str());
  std::remove(bmp.c_str());
}

TEST(RtfReaderFields, HyperlinkInstructionIsReadableWhileTheResultIsRead) {
  TDVRTFReader reader;
  std::vector<std::string> seen;
  reader.OnNewText = [&seen](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition) {
    // The instruction is read inside the event because it belongs to the state at that moment: it
    // is set for the field's result and empty again for the text after the field.
    seen.push_back(text + "|" + r.State().FieldInstruction);
  };
  ASSERT_EQ(ReadRtfWith(reader, "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"http://x.ru/\"}{\\fldrslt link}} b}"), rtf_ec_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"a|", "link|HYPERLINK \"http://x.ru/\"", " b|"}));
}

TEST(RtfReaderFields, SymbolFieldNeedsCodeFontAndSize) {
  struct TCase {
    const char* Instruction;
    // 183 is 0xB7. An empty string means that no symbol was reported, since the size or the font
    // is missing.
    const char* Seen;  // the text reported by the field: character, font, size
  } cases[] = {
      {"SYMBOL 183 \\\\f \"Symbol\" \\\\s 10", "\xB7 Symbol 10"},
      {"SYMBOL 183 \\\\f \"Symbol\"", ""},  // no size: nothing
      {"SYMBOL 183 \\\\s 10", ""},
  };
  for (const TCase& c : cases) {
    TDVRTFReader reader;
    std::string seen;
    reader.OnNewText = [&seen](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition) {
      // The field's stored result r and the closing e are left out, so whatever remains came from
      // the symbol. Font and size are read here, while the state holds the symbol's own
      // formatting.
      if (text != "r" && text != "e") seen += text + " " + r.State().Chars.FontName + " " + std::to_string(r.State().Chars.Size);
    };
    ASSERT_EQ(ReadRtfWith(reader, std::string("{\\rtf1{\\field{\\*\\fldinst ") + c.Instruction + "}{\\fldrslt r}}e}"), rtf_ec_OK);
    EXPECT_EQ(seen, c.Seen) << c.Instruction;
  }
}

TEST(RtfReaderHeaders, HeaderIsSkippedUnlessTheClientTakesIt) {
  for (bool take : {false, true}) {
    TDVRTFReader reader;
    std::vector<std::string> events;
    reader.OnNewText = [&events](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition) {
      // The suffix shows which part the state names for each text. The body must come without it,
      // so the state has to be restored when the header ends.
      events.push_back(text + (r.State().HeaderFooter == rtf_hf_Header ? "@header" : ""));
    };
    reader.OnHeaderFooter = [&events, take](TDVRTFReader&, TDVRTFHeaderFooterType type, bool starting, bool& supported) {
      events.push_back(std::string(starting ? "start " : "end ") + (type == rtf_hf_Header ? "header" : "footer"));
      // The answer to the start event decides: when it is false, the header's text is skipped and
      // no end event follows.
      supported = take;
    };
    ASSERT_EQ(ReadRtfWith(reader, "{\\rtf1{\\header top\\par}body}"), rtf_ec_OK);
    EXPECT_EQ(events, (take ? std::vector<std::string>{"start header", "top@header", "end header", "body"}
                            : std::vector<std::string>{"start header", "body"}));
  }
}

}  // namespace
