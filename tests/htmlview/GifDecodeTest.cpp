/*
 * Checks GIF decoding at two levels: the LZW decoder alone, fed with code streams, and the whole
 * decoder, fed with files made by the gif_test writer. Good input must come back pixel for pixel.
 * Bad input is made by writing wrong codes or by altering bytes of a good file at computed
 * offsets, and is judged by error number and message. Those offsets rest on the four-entry global
 * palette of OneFrame, so changing that palette moves them.
 */
#include <gtest/gtest.h>

#include <random>

#include "GifTestWriter.h"
#include "htmlview/images/Gif.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "htmlview/images/GifLzw.h"

using namespace htmlview;

namespace {

// The seed is fixed, so a failure repeats with the same pixels. Values run from 0 to colors - 1.
std::vector<uint8_t> Noise(size_t count, int colors, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(count);
  for (auto& p : v) p = static_cast<uint8_t>(rng() % colors);
  return v;
}

// Long runs make the encoder use the code it is just defining.
std::vector<uint8_t> Runs(size_t count, int colors) {
  // The colour changes after 97 pixels: indexes 0 to 96 are colour 0, index 97 starts colour 1.
  std::vector<uint8_t> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = static_cast<uint8_t>((i / 97) % colors);
  return v;
}

// Splits the codes into the length-prefixed blocks that the decoder expects. The output is filled
// with 0xEE first, so a pixel that was never written shows up in a comparison.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& codes, int minCodeSize, size_t count, bool wrap,
                            TGifLzwResult expected = TGifLzwResult::glOk) {
  std::vector<uint8_t> blocks;
  gif_test::PutSubBlocks(blocks, codes);
  std::vector<uint8_t> out(count, 0xEE);
  EXPECT_EQ(DecodeGifLzw(blocks.data(), blocks.size(), minCodeSize, out.data(), count, wrap), expected);
  return out;
}

// Four colours, so pixel values must stay within 0 to 3. The palette takes 12 bytes in the file.
gif_test::TPicture OneFrame(int w, int h, std::vector<uint8_t> pixels) {
  gif_test::TPicture pic;
  pic.Width = w;
  pic.Height = h;
  pic.GlobalPalette = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00};
  pic.Frames.push_back(gif_test::Frame(0, 0, w, h, std::move(pixels)));
  return pic;
}

// Turns the exception into its number, with 0 for a file that decodes. It also checks that the
// object and the global last error agree.
int DecodeError(const std::vector<uint8_t>& data, std::string* message = nullptr) {
  TGif gif;
  try {
    gif.Decode(data.data(), data.size());
  } catch (const platform::EInvalidGraphicOperation& e) {
    if (message) *message = e.what();
    EXPECT_EQ(gif.ErrorCode(), GifLastError());
    return gif.ErrorCode();
  }
  return 0;
}

}  // namespace

TEST(GifLzw, RoundTripsEveryCodeSize) {
  for (int bits = 1; bits <= 8; ++bits) {
    // GIF's minimum code size is never below 2, so two-colour pictures are coded with 2 as well.
    const int min = std::max(2, bits);
    for (const auto& pixels : {Noise(20000, 1 << bits, bits), Runs(20000, 1 << bits)}) {
      EXPECT_EQ(Decode(gif_test::LzwEncode(pixels, min), min, pixels.size(), false), pixels) << bits;
    }
  }
}

TEST(GifLzw, SurplusPixelsAreDroppedOrWrap) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 1, 2, 3, 1};
  const auto codes = gif_test::LzwEncode(pixels, 2);
  EXPECT_EQ(Decode(codes, 2, 4, false), (std::vector<uint8_t>{1, 2, 3, 1}));
  // With wrapping, 1 2 3 1 fills the four places, then the remaining 2 3 1 start over at the
  // front, leaving 2 3 1 1.
  EXPECT_EQ(Decode(codes, 2, 4, true), (std::vector<uint8_t>{2, 3, 1, 1}));
  Decode(codes, 2, 0, true);  // nothing to write to
}

TEST(GifLzw, MalformedStreams) {
  // With a minimum size of 2 the colours are 0 to 3, 4 clears, 5 ends, 6 is the first table entry,
  // and codes start 3 bits wide. This stream starts with a colour instead of the clear code.
  gif_test::TBitWriter noClear;
  noClear.Put(1, 3);
  Decode(noClear.Finish(), 2, 4, false, TGifLzwResult::glBadData);

  // A stream that ends before any pixel counts as bad data too.
  gif_test::TBitWriter clearThenEnd;
  clearThenEnd.Put(4, 3);
  clearThenEnd.Put(5, 3);
  Decode(clearThenEnd.Finish(), 2, 4, false, TGifLzwResult::glBadData);

  gif_test::TBitWriter aheadOfTable;  // clear, literal, then a code two past the next free one
  aheadOfTable.Put(4, 3);
  aheadOfTable.Put(1, 3);
  // Code 6 could be used while it is being defined, but nothing leads to 7 yet.
  aheadOfTable.Put(7, 3);
  Decode(aheadOfTable.Finish(), 2, 4, false, TGifLzwResult::glBadData);

  // Codes start one bit wider than the minimum size, so 12 would need 13 bits, beyond GIF's limit
  // of 12.
  Decode({0x00}, 12, 4, false, TGifLzwResult::glBadCodeSize);
  // A minimum code size of 9: clear 512, the root 300 (its low byte, 44), end 513.
  gif_test::TBitWriter wideRoots;
  wideRoots.Put(512, 10);
  wideRoots.Put(300, 10);
  wideRoots.Put(513, 10);
  EXPECT_EQ(Decode(wideRoots.Finish(), 9, 16, false)[0], 44);
  // Data that ends without an end code keeps what was decoded.
  auto codes = gif_test::LzwEncode({3, 3, 3, 3, 3, 3}, 2);
  codes.pop_back();
  // Only the first pixel is checked, since the byte taken off can hold the end of the pixel codes
  // as well.
  EXPECT_EQ(Decode(codes, 2, 6, false)[0], 3);
}

TEST(GifDecode, ReadsScreenFramesAndExtensions) {
  gif_test::TPicture pic = OneFrame(3, 2, {0, 1, 2, 3, 2, 1});
  pic.LoopCount = 2;
  pic.Frames[0].GraphicControl = true;
  pic.Frames[0].Delay = 7;
  pic.Frames[0].Disposal = 2;
  pic.Frames[0].TransparentIndex = 3;
  // The second frame has its own palette and no graphic control, which shows that the first
  // frame's control does not carry over.
  pic.Frames.push_back(gif_test::Frame(1, 1, 1, 1, {2}, {0x123456, 0xABCDEF}));
  const auto data = gif_test::Encode(pic);
  TGif gif;
  gif.Decode(data.data(), data.size());
  // The signature is reported in capitals, whatever the case in the file.
  EXPECT_EQ(gif.Signature(), "GIF89A");
  EXPECT_EQ(gif.ScreenWidth(), 3);
  EXPECT_EQ(gif.ScreenHeight(), 2);
  EXPECT_EQ(gif.LoopCount(), 2);
  ASSERT_EQ(gif.ImageCount(), 2);
  const auto& first = gif.Image(0);
  EXPECT_EQ(first.Pixels, (std::vector<uint8_t>{0, 1, 2, 3, 2, 1}));
  ASSERT_NE(first.GraphicControl(), nullptr);
  EXPECT_EQ(first.GraphicControl()->Delay, 7);
  EXPECT_EQ(first.GraphicControl()->Disposal, 2);
  EXPECT_TRUE(first.GraphicControl()->Transparent);
  EXPECT_EQ(first.GraphicControl()->TransparentIndex, 3);
  // A frame holds the index of its colour table, not the colours, so they are looked up through
  // the picture.
  EXPECT_EQ(gif.ColorTable(first.ColorTable).Colors[2], 0x0000FFu);
  const auto& second = gif.Image(1);
  EXPECT_EQ(second.GraphicControl(), nullptr);
  EXPECT_EQ(gif.ColorTable(second.ColorTable).Colors[1], 0xABCDEFu);
  EXPECT_EQ(second.Left, 1);
}

TEST(GifDecode, InterlacedRowsLandInPlace) {
  // Eleven rows give each interlace pass something to do: rows 0 and 8, then 4, then 2, 6 and 10,
  // then the odd ones. The decoder must return them in display order.
  const int w = 2, h = 11;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < h; ++y) pixels.insert(pixels.end(), {uint8_t(y % 4), uint8_t(3 - y % 4)});
  auto pic = OneFrame(w, h, pixels);
  pic.Frames[0].Interlaced = true;
  const auto data = gif_test::Encode(pic);
  TGif gif;
  gif.Decode(data.data(), data.size());
  EXPECT_EQ(gif.Image(0).Pixels, pixels);
}

TEST(GifDecode, ErrorsByNumber) {
  const auto good = gif_test::Encode(OneFrame(2, 2, {0, 1, 2, 3}));
  // Works on a copy of the good file: it first erases bytes at the position and then inserts the
  // new ones there, so equal counts overwrite in place.
  auto with = [&](size_t at, std::vector<uint8_t> insert, size_t erase = 0) {
    auto d = good;
    d.erase(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + erase));
    d.insert(d.begin() + static_cast<long>(at), insert.begin(), insert.end());
    return d;
  };
  const size_t blocks = 13 + 12;  // header, screen and a 4-entry global table
  // Offsets count from blocks, 25, where the image descriptor starts. It is 10 bytes long, so
  // blocks + 10 is the code size byte, and the last byte of the file is the trailer. An error of 0
  // means that the file must decode: damage after a complete image is tolerated, the same damage
  // before one is not.
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    int error;
  } cases[] = {
      {"signature", with(0, {'G', 'I', 'F', '9', '0'}, 5), gifBadSignature},
      {"short signature", {'G', 'I', 'F'}, gifBadSignature},
      {"lower case signature", with(3, {'8', '7', 'A'}, 3), 0},
      {"no colour table", with(10, {0x00, 0, 0}, 15), gifNoColorTable},
      {"unknown block", with(blocks, {'x'}), gifUnknownOperation},
      {"control size", with(blocks, {0x21, 0xF9, 5, 0, 0, 0, 0, 0}), gifBadExtensionSize},
      {"control terminator", with(blocks, {0x21, 0xF9, 4, 0, 0, 0, 0, 9}), gifBadExtensionTerminator},
      {"plain text size", with(blocks, {0x21, 0x01, 11}), gifBadExtensionSize},
      {"application size", with(blocks, {0x21, 0xFF, 12}), gifBadExtensionSize},
      {"unknown extension", with(blocks, {0x21, 0x80}), gifSpecialMessage},
      {"code size", with(blocks + 10, {12}, 1), gifBadCodeSize},
      {"no image", with(blocks, {0x3B}), gifNoImage},
      {"empty after screen", std::vector<uint8_t>(good.begin(), good.begin() + blocks), gifNoImage},
      {"truncated table", std::vector<uint8_t>(good.begin(), good.begin() + 20), gifUnexpectedEnd},
      {"truncated descriptor", std::vector<uint8_t>(good.begin(), good.begin() + blocks + 5), gifUnexpectedEnd},
      {"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 3), gifUnexpectedEnd},
      {"comment cut before any image", with(blocks, {0x21, 0xFE, 9, 'a'}, good.size() - blocks),
       gifUnexpectedEnd},
      {"comment cut after an image", with(good.size() - 1, {0x21, 0xFE, 9, 'a'}, 1), 0},
      {"missing trailer", with(good.size() - 1, {}, 1), 0},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(DecodeError(c.data, &message), c.error) << c.name;
    if (c.error) {
      // The exception carries the text of the last error behind a fixed prefix.
      EXPECT_EQ(message, std::string("TGif: ") + GifLastErrorText()) << c.name;
    }
  }
  std::string message;
  // The message names the extension's code, 0x80, as four hexadecimal digits.
  DecodeError(with(blocks, {0x21, 0x80}), &message);
  EXPECT_EQ(message, "TGif: unknown extension: 0080");
  DecodeError(with(0, {'X'}, 1), &message);
  EXPECT_EQ(message, "TGif: Invalid GIF Signature Code");
}

TEST(GifDecode, BadLzwDataIsError13) {
  auto pic = OneFrame(2, 2, {0, 1, 2, 3});
  auto data = gif_test::Encode(pic);
  // The first code of the image data: 3 bits of a literal 1 instead of the clear code.
  const size_t codes = 13 + 12 + 10 + 1 + 1;
  // The first code is at 37: 25 bytes of header and palette, 10 of descriptor, the code size and
  // the block length. Codes fill a byte from its low bits, so 0x01 begins with code 1.
  data[codes] = 0x01;
  EXPECT_EQ(DecodeError(data), gifBadLzwData);
}

TEST(GifDecode, HugeFramesAreRefusedNotAllocated) {
  auto pic = OneFrame(2, 2, {0, 1, 2, 3});
  auto data = gif_test::Encode(pic);
  // Skips the separator byte, so that offsets 4 to 7 are the frame's width and height, two bytes
  // each.
  const size_t descriptor = 13 + 12 + 1;
  for (int i : {4, 5, 6, 7}) data[descriptor + i] = 0xFF;  // 65535 x 65535
  EXPECT_EQ(DecodeError(data), gifBadBitmapImage);
  // Many frames that are fine alone but too many together.
  gif_test::TPicture many = OneFrame(4000, 4000, {1});  // one pixel of data, the rest zero
  many.Frames.push_back(many.Frames[0]);
  many.Frames.push_back(many.Frames[0]);
  // Each frame has 16,000,000 pixels and the three together 48,000,000, so the limit has to be
  // kept over the sum of the frames.
  EXPECT_EQ(DecodeError(gif_test::Encode(many)), gifBadBitmapImage);
}
