/*
 * Builds small GIF pictures in memory, runs them through the reader and compares what comes back
 * with frame counts, times and pixels worked out beforehand. A test describes a picture as palette
 * indices, encodes it to bytes and decodes those bytes through a memory stream, or once through a
 * file. Pixels are then looked up in a frame's bitmap and its mask, so see-through and coloured
 * pixels are told apart. Frame numbers start at 1 throughout, and delays go in as hundredths of a
 * second but come back as milliseconds. Animation is driven by a virtual clock, so the timing
 * checks need no waiting.
 */
#include <gtest/gtest.h>

#include "GifTestWriter.h"
#include "htmlview/images/GifImage.h"
#include "platform/base/Clock.h"
#include "platform/gfx/drawing/Canvas.h"

using namespace htmlview;
using platform::RGB;
using platform::TColor;

namespace {

constexpr TColor kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                 kWhite = RGB(255, 255, 255), kBlack = 0;
// The top byte is set, which keeps this apart from the colours above: white is 0x00FFFFFF and
// would otherwise look the same to a comparison.
constexpr TColor kClear = 0xFFFFFFFF;  // expected: transparent in the mask

// Copies the bytes into a stream and decodes them; the result is null when the reader refuses the
// data. The stream is handed over just as it stands after writing, with no rewind here. Pass
// single to learn whether the reader found a picture that does not animate.
std::unique_ptr<TGIFImage> Read(const std::vector<uint8_t>& data, bool* single = nullptr) {
  platform::TMemoryStream stream;
  stream.Write(data.data(), static_cast<int64_t>(data.size()));
  bool nonAnimated = false;
  auto image = CreateAGifFromStream(nonAnimated, stream);
  if (single) *single = nonAnimated;
  return image;
}

// The palette order is what the index lists in the tests refer to: 0 black, 1 white, 2 red, 3
// green. A list such as {2, 1, 3} therefore reads red, white, green.
gif_test::TPicture Picture(int w, int h) {
  gif_test::TPicture pic;
  pic.Width = w;
  pic.Height = h;
  pic.GlobalPalette = {kBlack, kWhite, kRed, kGreen};
  return pic;
}

// Adds a graphic control block to a frame. The delay is in hundredths of a second, and a
// transparent index of -1 writes the block without the transparency flag, whereas 0 makes palette
// entry 0 see-through.
gif_test::TFrame Controlled(gif_test::TFrame f, int delay, int disposal = 0, int transparent = -1) {
  f.GraphicControl = true;
  f.Delay = delay;
  f.Disposal = disposal;
  f.TransparentIndex = transparent;
  return f;
}

struct TPixel {
  int Frame, X, Y;
  TColor Color;
};

// One picture with what its decoding should give. Delays holds a time in milliseconds for each
// frame, indexed from 0, while the frame numbers in Pixels start at 1. With Frames at 0 the two
// lists are not looked at and may stay empty.
struct TFixture {
  const char* Name;
  std::vector<uint8_t> Data;
  int Frames;  // 0: the reader gives nothing
  std::vector<int> Delays;
  std::vector<TPixel> Pixels;
};

std::vector<TFixture> Fixtures() {
  std::vector<TFixture> table;

  auto one = Picture(1, 1);
  one.Frames.push_back(gif_test::Frame(0, 0, 1, 1, {2}));
  // This frame has no graphic control block at all, yet a time of 30 ms is expected for it, the
  // same as for a written delay of 0.
  table.push_back({"1x1", gif_test::Encode(one), 1, {30}, {{1, 0, 0, kRed}}});

  auto transparent = Picture(3, 1);
  transparent.Frames.push_back(Controlled(gif_test::Frame(0, 0, 3, 1, {2, 1, 3}), 0, 0, 1));
  table.push_back({"transparent", gif_test::Encode(transparent), 1, {30},
                   {{1, 0, 0, kRed}, {1, 1, 0, kClear}, {1, 2, 0, kGreen}}});

  auto interlaced = Picture(1, 10);
  std::vector<uint8_t> column;
  // Neighbouring rows differ in colour, so rows put back in the wrong order show up. The file
  // stores row 8 second; a reader that ignored the interlacing would show its index 0, black, in
  // row 1, where white belongs.
  for (int y = 0; y < 10; ++y) column.push_back(static_cast<uint8_t>(y % 4));
  interlaced.Frames.push_back(gif_test::Frame(0, 0, 1, 10, column));
  interlaced.Frames.back().Interlaced = true;
  std::vector<TPixel> rows;
  const TColor colours[4] = {kBlack, kWhite, kRed, kGreen};
  for (int y = 0; y < 10; ++y) rows.push_back({1, 0, y, colours[y % 4]});
  table.push_back({"interlaced", gif_test::Encode(interlaced), 1, {30}, rows});

  auto three = Picture(2, 1);
  three.LoopCount = 2;
  three.Frames.push_back(Controlled(gif_test::Frame(0, 0, 2, 1, {2, 2}), 0));
  three.Frames.push_back(Controlled(gif_test::Frame(1, 0, 1, 1, {3}), 5));
  three.Frames.push_back(Controlled(gif_test::Frame(0, 0, 1, 1, {1}), 12));
  // The written delays 0, 5 and 12 become 30, 50 and 120 ms. Frame 2 covers the right pixel alone
  // and frame 3 the left one, so the other pixel of each must still show what an earlier frame
  // drew there.
  table.push_back({"3 frames", gif_test::Encode(three), 3, {30, 50, 120},
                   {{1, 0, 0, kRed}, {1, 1, 0, kRed}, {2, 0, 0, kRed}, {2, 1, 0, kGreen}, {3, 0, 0, kWhite},
                    {3, 1, 0, kGreen}}});

  auto dispose = Picture(3, 1);
  // Disposal 2 clears the first frame's rectangle, x 0 and 1, before the second frame is shown, so
  // both turn see-through. The second frame then puts green at x 2. Its delay of 1, or 10 ms, is
  // expected to come back as 30 ms.
  dispose.Frames.push_back(Controlled(gif_test::Frame(0, 0, 2, 1, {2, 2}), 1, 2));
  dispose.Frames.push_back(Controlled(gif_test::Frame(2, 0, 1, 1, {3}), 1, 0, 0));
  table.push_back({"disposal 2", gif_test::Encode(dispose), 2, {30, 30},
                   {{1, 0, 0, kRed}, {1, 2, 0, kBlack}, {2, 0, 0, kClear}, {2, 1, 0, kClear}, {2, 2, 0, kGreen}}});

  // Index 3 of a two-colour table: past the table's end, shown black.
  auto shortTable = Picture(2, 1);
  // Two colours still give a minimum code size of 2 in the encoder, so index 3 fits in the
  // compressed data although the table ends at index 1.
  shortTable.GlobalPalette = {kWhite, kRed};
  shortTable.Frames.push_back(gif_test::Frame(0, 0, 2, 1, {3, 1}));
  table.push_back({"index past its table", gif_test::Encode(shortTable), 1, {30}, {{1, 0, 0, kBlack}, {1, 1, 0, kRed}}});

  auto noTable = Picture(1, 1);
  noTable.GlobalPalette.clear();
  noTable.Frames.push_back(gif_test::Frame(0, 0, 1, 1, {0}));
  table.push_back({"no colour table", gif_test::Encode(noTable), 0, {}, {}});

  auto whole = gif_test::Encode(three);
  // The last 8 bytes are the trailer, the block terminator, two data bytes, their length, the code
  // size, the flags and the high byte of the height. The cut thus falls inside the third frame's
  // descriptor, and two whole frames before it do not save the picture.
  table.push_back({"truncated", std::vector<uint8_t>(whole.begin(), whole.end() - 8), 0, {}, {}});

  // A 3 x 3 frame at (1, 1) on a 2 x 2 screen: only its top-left pixel is on the screen.
  auto oversized = Picture(2, 2);
  // The other eight pixels are green, a colour that is expected nowhere on the screen: any green
  // means that the clipping took the wrong part of the frame.
  oversized.Frames.push_back(gif_test::Frame(1, 1, 3, 3, {2, 3, 3, 3, 3, 3, 3, 3, 3}));
  table.push_back({"oversized frame", gif_test::Encode(oversized), 1, {30},
                   {{1, 1, 1, kRed}, {1, 0, 0, kBlack}, {1, 1, 0, kBlack}, {1, 0, 1, kBlack}}});
  return table;
}

// The mask is asked first, since a 1 there means see-through whatever colour lies beneath. The
// image is not const because asking for a frame's bitmap may draw that frame on the shared canvas.
TColor CellPixel(TGIFImage& image, const TPixel& p) {
  ThtBitmap& cell = image.FrameBitmap(p.Frame);
  if (cell.MaskBitmap() && cell.MaskBitmap()->Dib()->PixelValue(p.X, p.Y) == 1) return kClear;
  return cell.Dib()->PixelColor(p.X, p.Y);
}

}  // namespace

TEST(GifImage, FixturesDecodeToTheirPixelsAndTimes) {
  for (const TFixture& f : Fixtures()) {
    bool single = false;
    auto image = Read(f.Data, &single);
    if (f.Frames == 0) {
      EXPECT_EQ(image, nullptr) << f.Name;
      continue;
    }
    // A null image would be dereferenced below, so this leaves the test; the fixtures after the
    // failing one are then not run.
    ASSERT_NE(image, nullptr) << f.Name;
    EXPECT_EQ(image->NumFrames(), f.Frames) << f.Name;
    EXPECT_EQ(single, f.Frames == 1) << f.Name;
    EXPECT_EQ(image->Animated(), f.Frames > 1) << f.Name;
    for (int i = 0; i < f.Frames; ++i) EXPECT_EQ(image->Frame(i + 1).Delay, f.Delays[static_cast<size_t>(i)]) << f.Name;
    for (const TPixel& p : f.Pixels)
      EXPECT_EQ(CellPixel(*image, p), p.Color) << f.Name << " frame " << p.Frame << " at " << p.X << "," << p.Y;
  }
}

// The one canvas shows each frame alike whatever frame it showed before: moving on draws only the
// next frames, going back starts over.
TEST(GifImage, FramesInAnyOrderMatchFramesComposedAfresh) {
  auto pic = Picture(4, 2);
  pic.Frames.push_back(Controlled(gif_test::Frame(0, 0, 4, 2, {2, 1, 2, 1, 3, 3, 2, 2}), 1, 2, 1));
  pic.Frames.push_back(Controlled(gif_test::Frame(1, 0, 2, 2, {0, 1, 3, 1}), 1, 0, 1));
  pic.Frames.push_back(Controlled(gif_test::Frame(2, 1, 2, 1, {1, 0}), 1, 2));
  pic.Frames.push_back(Controlled(gif_test::Frame(0, 0, 1, 1, {3}), 1, 1, 0));
  const auto data = gif_test::Encode(pic);
  auto image = Read(data);
  ASSERT_NE(image, nullptr);
  // Collects the 4 x 2 screen row by row, so pixel (x, y) lands at y * 4 + x. The colour given in
  // the braces is a filler that CellPixel does not read.
  auto pixels = [](TGIFImage& gif, int frame) {
    std::vector<TColor> out;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) out.push_back(CellPixel(gif, {frame, x, y, 0}));
    return out;
  };
  // The order mixes the moves that matter: one step on, a jump over a frame (2 to 4, 1 to 3), a
  // step back (4 to 2, 4 to 1, 3 to 1) and the same frame twice (3, 3).
  for (int frame : {1, 2, 3, 4, 2, 4, 1, 3, 3, 1}) {
    auto fresh = Read(data);
    EXPECT_EQ(pixels(*image, frame), pixels(*fresh, frame)) << frame;
  }
  // Frame 3 as worked out by hand: frame 1 drawn, its rectangle cleared to see-through, frame 2's
  // opaque pixels over it, then frame 3.
  const std::vector<TColor> third = {kClear, kBlack, kClear, kClear, kClear, kGreen, kWhite, kBlack};
  // The loop compares the decoder with itself and would miss a mistake made both times; this fixed
  // picture would not.
  EXPECT_EQ(pixels(*image, 3), third);
}

TEST(GifImage, FrameRecordsAndLoopCount) {
  auto three = Picture(2, 1);
  // A loop count of 0 still writes the loop block, unlike the default of -1, and is expected back
  // as 0 iterations.
  three.LoopCount = 0;
  three.Frames.push_back(Controlled(gif_test::Frame(0, 0, 2, 1, {2, 2}), 0, 2, 0));
  three.Frames.push_back(gif_test::Frame(1, 0, 1, 1, {3}));
  auto image = Read(gif_test::Encode(three));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->NumIterations(), 0);
  EXPECT_TRUE(image->IsTransparent());
  EXPECT_EQ(image->Frame(1).Disposal, 2);
  EXPECT_EQ(image->Frame(2).Disposal, 0);  // no graphic control extension
  EXPECT_EQ(image->Frame(2).Left, 1);
  EXPECT_EQ(image->LastDisposal(), 2);
  EXPECT_EQ(image->Width(), 2);
  EXPECT_EQ(image->Height(), 1);
}

TEST(GifImage, AnimationFollowsTheClockAndStopsAfterTheLoops) {
  // Declared before the image so that it is in place when the image is made and is destroyed after
  // it.
  platform::TVirtualClockScope clock;
  auto three = Picture(2, 1);
  three.LoopCount = 2;
  for (int delay : {0, 5, 12}) three.Frames.push_back(Controlled(gif_test::Frame(0, 0, 1, 1, {1}), delay));
  auto image = Read(gif_test::Encode(three));
  ASSERT_NE(image, nullptr);
  int invalidated = 0;
  auto step = [&] { image->Step([&](const platform::TRect&) { ++invalidated; }); };

  // Stepping before SetAnimate must leave the picture on frame 1.
  step();  // not started
  EXPECT_EQ(image->CurrentFrame(), 1);
  image->SetAnimate(true);
  // The first frame lasts 30 ms: at 29 ms nothing may change, and the one millisecond after it
  // brings frame 2 and a single redraw.
  clock.Clock().Advance(29);
  step();
  EXPECT_EQ(image->CurrentFrame(), 1);
  clock.Clock().Advance(1);
  step();
  EXPECT_EQ(image->CurrentFrame(), 2);
  EXPECT_EQ(invalidated, 1);
  std::vector<int> seen;
  // Steps of 1 ms let no frame change hide another. Counted from frame 2, the changes fall due
  // after 50, 170, 200 and 250 ms, so 1000 ms leaves ample time to see that nothing follows.
  for (int ms = 0; ms < 1000; ++ms) {
    clock.Clock().Advance(1);
    const int before = image->CurrentFrame();
    step();
    if (image->CurrentFrame() != before) seen.push_back(image->CurrentFrame());
  }
  // 2 -> 3 after 50 ms, 3 -> 1 after 120 ms, then the second round, and it stays on the last frame.
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 3}));
  EXPECT_FALSE(image->Animate());
  EXPECT_EQ(image->CurrentFrame(), 3);
  EXPECT_EQ(image->CurrentIteration(), 2);
}

TEST(GifImage, SetCurrentFrameWrapsAndCopiesShareFrames) {
  auto pic = Picture(1, 1);
  // Frame i is filled with palette entry i - 1, black, white and red in turn, so a pixel's colour
  // tells which frame is shown.
  for (int i = 0; i < 3; ++i) pic.Frames.push_back(Controlled(gif_test::Frame(0, 0, 1, 1, {uint8_t(i)}), 1, 1));
  auto image = Read(gif_test::Encode(pic));
  ASSERT_NE(image, nullptr);
  image->SetCurrentFrame(0);
  EXPECT_EQ(image->CurrentFrame(), 3);
  image->SetCurrentFrame(4);
  EXPECT_EQ(image->CurrentFrame(), 1);
  // Every frame here was written with disposal 1, so the 2 expected after wrapping round to frame
  // 1 does not come from a frame's own record.
  EXPECT_EQ(image->LastDisposal(), 2);
  image->SetCurrentFrame(2);
  // Copied while the original stands on frame 2; the copy must start at frame 1 all the same.
  TGIFImage copy(*image);
  EXPECT_TRUE(copy.IsCopy());
  EXPECT_EQ(copy.CurrentFrame(), 1);
  // The copy shares the frames and the first one's picture, and shows the others on a canvas of
  // its own.
  EXPECT_EQ(copy.Strip(), image->Strip());
  EXPECT_EQ(&copy.FrameBitmap(1), &image->FrameBitmap(1));
  EXPECT_NE(&copy.FrameBitmap(3), &image->FrameBitmap(1));
  EXPECT_EQ(copy.FrameBitmap(3).Dib()->PixelColor(0, 0), kRed);
  // The copy has just drawn frame 3 in red. The first picture, which both share, must still be
  // black.
  EXPECT_EQ(image->FrameBitmap(1).Dib()->PixelColor(0, 0), kBlack);
  EXPECT_EQ(copy.FrameBitmap(2).Dib()->PixelColor(0, 0), kWhite);  // back: composed from the start
}

TEST(GifImage, DrawsTheCurrentFrameThroughItsMask) {
  auto pic = Picture(2, 1);
  pic.Frames.push_back(Controlled(gif_test::Frame(0, 0, 2, 1, {2, 1}), 1, 0, 1));
  auto image = Read(gif_test::Encode(pic));
  ASSERT_NE(image, nullptr);
  platform::TBitmap target;
  target.SetPixelFormat(platform::pf24bit);
  target.SetSize(6, 2);
  target.Canvas().Brush()->SetColor(kBlue);
  target.Canvas().FillRect(platform::TRect(0, 0, 6, 2));
  // Pixel 1 is see-through, so the blue backdrop stays there and the top row begins red, blue. The
  // second call doubles both directions: red fills x 2 and 3 on both rows, and x 4 and 5 stay
  // blue.
  image->Draw(target.Canvas(), 0, 0, 2, 1);  // as it is
  image->Draw(target.Canvas(), 2, 0, 4, 2);  // stretched twice
  EXPECT_EQ(image->DrawRect(), platform::TRect(2, 0, 6, 2));
  const auto& dib = *target.Dib();
  const TColor expected[2][6] = {{kRed, kBlue, kRed, kRed, kBlue, kBlue}, {kBlue, kBlue, kRed, kRed, kBlue, kBlue}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dib.PixelColor(x, y), expected[y][x]) << x << "," << y;

  ASSERT_NE(image->MaskedBitmap(), nullptr);
  EXPECT_EQ(image->MaskedBitmap()->Dib()->PixelColor(0, 0), kRed);
  ASSERT_NE(image->Mask(), nullptr);
  EXPECT_EQ(image->Mask()->Dib()->PixelValue(1, 0), 1u);
}

TEST(GifImage, ReaderRefusesPicturesTooLargeToLayOut) {
  // A tiny frame on a 65535 x 65535 screen would need a 12 GB strip.
  auto pic = Picture(65535, 65535);
  pic.Frames.push_back(gif_test::Frame(0, 0, 1, 1, {1}));
  // The frame itself is a single pixel, so the refusal has to come from the screen size. 65535 x
  // 65535 pixels at 3 bytes each make the 12 GB.
  EXPECT_EQ(Read(gif_test::Encode(pic)), nullptr);
  EXPECT_EQ(GifLastError(), gifBadBitmapImage);
}

TEST(GifImage, FileReader) {
  auto pic = Picture(1, 1);
  pic.Frames.push_back(gif_test::Frame(0, 0, 1, 1, {3}));
  const auto data = gif_test::Encode(pic);
  const std::string path = std::string(LUDRA_BINARY_DIR) + "/gif_file_reader_test.gif";
  // The name is fixed, so a later run writes over the file of the one before; the test leaves it
  // in the build directory.
  platform::WriteFileAtomically(path, data.data(), data.size());
  bool single = false;
  auto image = CreateAGif(path, single);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(single);
  EXPECT_EQ(image->FrameBitmap(1).Dib()->PixelColor(0, 0), kGreen);
  EXPECT_EQ(CreateAGif(path + ".missing", single), nullptr);
}
