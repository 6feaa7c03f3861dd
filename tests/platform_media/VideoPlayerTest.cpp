// The clip player: clips made with our writer open at their size, show each frame from its time on
// the application clock and end after the last one; missing, foreign, garbage and truncated files
// never play, or end at once; oversized frames are scaled down to the limit; a picture of another
// size part-way ends the clip.
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/adler32.h>
#include <libavutil/crc.h>
}

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/base/Clock.h"
#include "platform/base/LittleEndian.h"
#include "platform/media/MediaError.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoWriter.h"
#include "platform/media/WaveFile.h"

namespace platform {
namespace {

// Frame i: the top half grey at 20 + 20 i, the bottom half blue.
TColor Grey(int frame) { return RGB(20 + 20 * frame, 20 + 20 * frame, 20 + 20 * frame); }
constexpr TColor Blue = RGB(20, 40, 220);

// Frame i of the clip is frame `first` + i of the pattern.
void MakeClip(const AnsiString& fileName, int width, int height, int frames, int fps = 25, int first = 0) {
  TVideoWriter writer(fileName, width, height, fps);
  TDib picture(width, height, 32);
  for (int i = 0; i < frames; ++i) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        picture.SetPixelValue(x, y, picture.ColorToValue(y < height / 2 ? Grey(first + i) : Blue));
    writer.AddFrame(picture);
  }
  writer.Finish();
}

// The colour is within a lossy codec's reach of the expected one.
bool Near(TColor got, TColor want, int within = 12) {
  return std::abs(GetRValue(got) - GetRValue(want)) <= within && std::abs(GetGValue(got) - GetGValue(want)) <= within &&
         std::abs(GetBValue(got) - GetBValue(want)) <= within;
}

// The player hands its frame out read-only; the bitmap's pixel access is not const.
TColor PixelAt(const TBitmap* frame, int x, int y) { return const_cast<TBitmap*>(frame)->Dib()->PixelColor(x, y); }
TColor TopColor(const TBitmap* frame) { return PixelAt(frame, frame->Width() / 2, frame->Height() / 4); }

// A clip of one picture packet as it stands, muxed into an AVI under that codec.
std::string MuxOnePacket(const std::string& path, AVCodecID codec, int width, int height, const std::string& packet) {
  AVFormatContext* muxer = nullptr;
  if (avformat_alloc_output_context2(&muxer, nullptr, "avi", path.c_str()) < 0) return "no muxer";
  AVStream* stream = avformat_new_stream(muxer, nullptr);
  stream->time_base = {1, 25};
  stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
  stream->codecpar->codec_id = codec;
  stream->codecpar->width = width;
  stream->codecpar->height = height;
  std::string error;
  AVPacket* pkt = av_packet_alloc();
  if (avio_open(&muxer->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(muxer, nullptr) < 0 ||
      av_new_packet(pkt, static_cast<int>(packet.size())) < 0) {
    error = "cannot write the clip";
  } else {
    std::memcpy(pkt->data, packet.data(), packet.size());
    pkt->flags |= AV_PKT_FLAG_KEY;
    pkt->pts = pkt->dts = 0;
    if (av_write_frame(muxer, pkt) < 0 || av_write_trailer(muxer) < 0) error = "cannot write the packet";
  }
  av_packet_free(&pkt);
  avio_closep(&muxer->pb);
  avformat_free_context(muxer);
  return error;
}

// A PNG of the size in 32-bit RGBA whose rows are all zero: a few hundred bytes of header and a
// deflate stream of fixed codes, every 258 bytes one back-reference.
std::string BlankRgbaPng(uint32_t width, uint32_t height) {
  const auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
  };
  const auto chunk = [&](const std::string& type, const std::string& body) {
    const std::string typed = type + body;
    const uint32_t crc = av_crc(av_crc_get_table(AV_CRC_32_IEEE_LE), 0xFFFFFFFF,
                                reinterpret_cast<const uint8_t*>(typed.data()), typed.size()) ^ 0xFFFFFFFF;
    return be32(static_cast<uint32_t>(body.size())) + typed + be32(crc);
  };
  // The raw image: each row a filter byte and 4 bytes a pixel, all zero. Deflate with fixed
  // codes: a literal 0, then matches of 258 at distance 1 (code 285, then distance code 0).
  const uint64_t total = uint64_t{height} * (1 + uint64_t{width} * 4);
  std::string bits;  // written LSB first
  uint32_t acc = 0;
  int nbits = 0;
  const auto put = [&](uint32_t value, int count) {
    acc |= value << nbits;
    nbits += count;
    while (nbits >= 8) {
      bits += char(acc & 0xFF);
      acc >>= 8;
      nbits -= 8;
    }
  };
  // Fixed-code symbols are sent most significant bit first.
  const auto code = [&](uint32_t c, int length) {
    for (int i = length - 1; i >= 0; --i) put(c >> i & 1, 1);
  };
  put(1, 1);  // final block
  put(1, 2);  // fixed codes
  code(0x30, 8);  // literal 0
  uint64_t done = 1;
  for (; done + 258 <= total; done += 258) {
    code(0xC5, 8);  // 285: length 258
    code(0, 5);     // distance 1
  }
  for (; done < total; ++done) code(0x30, 8);
  code(0, 7);  // end of block
  if (nbits) put(0, 8 - nbits);
  uint32_t adler = 1;
  {
    // The checksum of all those zeros, block by block.
    const std::vector<uint8_t> zeros(1 << 16, 0);
    for (uint64_t left = total; left;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
      adler = av_adler32_update(adler, zeros.data(), n);
      left -= n;
    }
  }
  const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", "\x78\x01" + bits + be32(adler)) +
         chunk("IEND", "");
}

class VideoPlayerTest : public ::testing::Test {
protected:
  TVirtualClockScope FClock;
  TempDir FDir;
};

TEST_F(VideoPlayerTest, OpensAtTheClipsSizeWithItsPictureUpright) {
  MakeClip(FDir.Program("clip.avi"), 64, 48, 10);
  TVideoPlayer player;
  ASSERT_TRUE(player.Open(FDir.Program("clip.avi")));
  EXPECT_TRUE(player.IsOpen());
  EXPECT_EQ(player.Width(), 64);
  EXPECT_EQ(player.Height(), 48);
  EXPECT_NEAR(player.DurationMilliseconds(), 400, 40);
  EXPECT_EQ(player.CurrentFrame(), nullptr);  // not playing yet
  EXPECT_FALSE(player.Ended());
  player.Play();
  const TBitmap* frame = player.CurrentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->PixelFormat(), pf32bit);
  EXPECT_EQ(frame->Width(), 64);
  EXPECT_EQ(frame->Height(), 48);
  EXPECT_TRUE(Near(TopColor(frame), Grey(0))) << std::hex << TopColor(frame);
  EXPECT_TRUE(Near(PixelAt(frame, 32, 40), Blue)) << std::hex << PixelAt(frame, 32, 40);
}

// The scaler writes past the ends of rows whose width is not a multiple of its vector length: none
// of that may reach the picture (or beyond it).
TEST_F(VideoPlayerTest, EveryPixelOfAnOddWidthFrameIsItsOwn) {
  constexpr TColor Bands[] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(220, 220, 60)};
  const int width = 18, height = 64;  // bands a macroblock high, so the codec keeps them apart
  {
    TVideoWriter writer(FDir.Program("bands.avi"), width, height, 25);
    TDib picture(width, height, 32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.SetPixelValue(x, y, picture.ColorToValue(Bands[y / 16]));
    writer.AddFrame(picture);
  }
  TVideoPlayer player;
  ASSERT_TRUE(player.Open(FDir.Program("bands.avi")));
  player.Play();
  const TBitmap* frame = player.CurrentFrame();
  ASSERT_NE(frame, nullptr);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      EXPECT_TRUE(Near(PixelAt(frame, x, y), Bands[y / 16], 40)) << x << "," << y << ": " << std::hex << PixelAt(frame, x, y);
}

TEST_F(VideoPlayerTest, EachFrameIsDueAtItsTimeAndTheClipEndsAfterTheLast) {
  MakeClip(FDir.Program("clip.avi"), 32, 32, 10);
  TVideoPlayer player;
  ASSERT_TRUE(player.Open(FDir.Program("clip.avi")));
  player.Play();
  const TBitmap* first = player.CurrentFrame();
  ASSERT_NE(first, nullptr);
  struct TStep {
    uint64_t At;  // milliseconds since Play
    int Frame;
  };
  uint64_t now = 0;
  for (const TStep step : {TStep{39, 0}, {40, 1}, {79, 1}, {80, 2}, {200, 5}, {399, 9}}) {
    FClock.Clock().Advance(step.At - now);
    now = step.At;
    const TBitmap* frame = player.CurrentFrame();
    ASSERT_EQ(frame, first) << "the one bitmap is reused";
    EXPECT_TRUE(Near(TopColor(frame), Grey(step.Frame))) << step.At << " ms: " << std::hex << TopColor(frame);
    EXPECT_FALSE(player.Ended()) << step.At;
  }
  FClock.Clock().Advance(1);
  player.CurrentFrame();
  EXPECT_TRUE(player.Ended());
  EXPECT_TRUE(Near(TopColor(player.CurrentFrame()), Grey(9)));  // the last frame stays
}

TEST_F(VideoPlayerTest, AClockThatJumpsPastTheEndShowsTheLastFrameAndEnds) {
  MakeClip(FDir.Program("clip.avi"), 32, 32, 10);
  TVideoPlayer player;
  ASSERT_TRUE(player.Open(FDir.Program("clip.avi")));
  player.Play();
  FClock.Clock().Advance(5000);
  const TBitmap* frame = player.CurrentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(Near(TopColor(frame), Grey(9)));
  EXPECT_TRUE(player.Ended());
}

TEST_F(VideoPlayerTest, AMissingFileDoesNotOpen) {
  TVideoPlayer player;
  EXPECT_FALSE(player.Open(FDir.Program("none.avi")));
  EXPECT_FALSE(player.IsOpen());
  EXPECT_TRUE(player.Ended());
  player.Play();
  EXPECT_EQ(player.CurrentFrame(), nullptr);
  EXPECT_EQ(player.Width(), 0);
}

TEST_F(VideoPlayerTest, BrokenFilesNeverPlay) {
  MakeClip(FDir.Program("clip.avi"), 32, 32, 10);
  const std::string clip = FDir.Read("clip.avi");
  const std::vector<int16_t> silence(800, 0);
  SaveWaveFile(FDir.Program("sound.avi"), PcmFormat(8000, 1, 16), silence.data(), silence.size() * 2);
  std::string noise(4096, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + i / 13) & 0xFF);
  std::string scrambled = clip;
  for (size_t i = 400; i < scrambled.size(); i += 3) scrambled[i] = static_cast<char>(~scrambled[i]);
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"empty", ""},
      {"noise", noise},
      {"header only", clip.substr(0, 300)},
      {"sound only", FDir.Read("sound.avi")},
      {"text", "RIFF\x10\0\0\0AVI LIST but nothing else"},
      {"scrambled", scrambled},
  };
  for (const auto& c : cases) {
    FDir.Write("broken.avi", c.Bytes);
    TVideoPlayer player;
    if (!player.Open(FDir.Program("broken.avi"))) {
      EXPECT_FALSE(player.IsOpen()) << c.Name;
      continue;
    }
    // A file that opens plays what it can and ends, at the latest a second a frame later.
    player.Play();
    for (int i = 0; i < 20 && !player.Ended(); ++i) {
      FClock.Clock().Advance(1000);
      player.CurrentFrame();
    }
    EXPECT_TRUE(player.Ended()) << c.Name;
  }
}

TEST_F(VideoPlayerTest, ATruncatedClipPlaysWhatItHasAndEnds) {
  MakeClip(FDir.Program("clip.avi"), 32, 32, 25);
  const std::string clip = FDir.Read("clip.avi");
  // Cut halfway through the frames: the index at the end goes too.
  const size_t frames = clip.find("movi"), index = clip.find("idx1");
  ASSERT_LT(frames, index);
  FDir.Write("cut.avi", clip.substr(0, (frames + index) / 2));
  TVideoPlayer player;
  ASSERT_TRUE(player.Open(FDir.Program("cut.avi")));
  player.Play();
  ASSERT_NE(player.CurrentFrame(), nullptr);
  FClock.Clock().Advance(990);
  player.CurrentFrame();
  EXPECT_TRUE(player.Ended());
}

TEST_F(VideoPlayerTest, OversizedFramesAreScaledDownToTheLimit) {
  MakeClip(FDir.Program("wide.avi"), 4600, 400, 2);
  TVideoPlayer player;
  ASSERT_TRUE(player.Open(FDir.Program("wide.avi")));
  EXPECT_EQ(player.Width(), TVideoPlayer::kMaxFrameSide);
  EXPECT_EQ(player.Height(), 356);  // 400 x 4096 / 4600
  player.Play();
  const TBitmap* frame = player.CurrentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Width(), 4096);
  EXPECT_TRUE(Near(TopColor(frame), Grey(0)));
}

// The frames of two clips of different sizes one after the other, under the first one's headers
// and without an index: the second clip's pictures bring their own size, and the first of them
// ends the clip.
TEST_F(VideoPlayerTest, APictureOfAnotherSizeEndsTheClip) {
  MakeClip(FDir.Program("a.avi"), 64, 48, 3);
  MakeClip(FDir.Program("b.avi"), 32, 32, 3, 25, 3);
  const auto frames = [](const std::string& clip) {
    const size_t movi = clip.find("movi");
    const uint32_t size = platform::Get32(clip.data() + movi - 4);
    return std::pair{movi, clip.substr(movi + 4, size - 4)};
  };
  const std::string a = FDir.Read("a.avi");
  const auto framesOfA = frames(a);
  const size_t movi = framesOfA.first;
  const std::string& first = framesOfA.second;
  const auto le32 = [](size_t n) {
    return std::string{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
  };
  const auto splice = [&](const std::string& more) {
    std::string clip = a.substr(0, movi - 8) + "LIST" + le32(first.size() + more.size() + 4) + "movi" + first + more;
    clip.replace(4, 4, le32(clip.size() - 8));
    return clip;
  };
  const std::string b = FDir.Read("b.avi");
  const struct {
    const char* Name;
    std::string Bytes;
    int Frames;
  } cases[] = {{"a, then b", splice(frames(b).second), 3}, {"a, then a again", splice(first), 6}};
  for (const auto& c : cases) {
    FDir.Write("spliced.avi", c.Bytes);
    TVideoPlayer player;
    ASSERT_TRUE(player.Open(FDir.Program("spliced.avi"))) << c.Name;
    player.Play();
    for (int i = 0; i < c.Frames; ++i) {
      const TBitmap* frame = player.CurrentFrame();
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->Width(), 64);
      EXPECT_TRUE(Near(TopColor(frame), Grey(i % 3))) << c.Name << " " << i << ": " << std::hex << TopColor(frame);
      EXPECT_FALSE(player.Ended()) << c.Name << " " << i;
      FClock.Clock().Advance(40);
    }
    player.CurrentFrame();
    EXPECT_TRUE(player.Ended()) << c.Name;
    EXPECT_TRUE(Near(TopColor(player.CurrentFrame()), Grey(2))) << c.Name << ": the last good frame stays";
  }
}

// A 32-bit picture of 7900 x 7900 is within the pixel count a picture may have but takes four bytes
// a pixel: the clip is refused before its planes are made. The same picture at 2000 x 2000 plays.
TEST_F(VideoPlayerTest, APictureIsBudgetedInBytes) {
  const struct {
    uint32_t Side;
    bool Plays;
  } cases[] = {{2000, true}, {7900, false}};
  for (const auto& c : cases) {
    const std::string error =
        MuxOnePacket(FDir.Native("png.avi"), AV_CODEC_ID_PNG, int(c.Side), int(c.Side), BlankRgbaPng(c.Side, c.Side));
    ASSERT_EQ(error, "");
    TVideoPlayer player;
    EXPECT_EQ(player.Open(FDir.Program("png.avi")), c.Plays) << c.Side;
  }
}

TEST_F(VideoPlayerTest, TheWriterRefusesWhatItCannotEncode) {
  EXPECT_THROW(TVideoWriter(FDir.Program("odd.avi"), 31, 32, 25), EMediaError);
  EXPECT_THROW(TVideoWriter(FDir.Program("none.avi"), 32, 32, 0), EMediaError);
  EXPECT_THROW(TVideoWriter(FDir.Program("no/such/folder/x.avi"), 32, 32, 25), EMediaError);
  TVideoWriter writer(FDir.Program("clip.avi"), 32, 32, 25);
  EXPECT_THROW(writer.AddFrame(TDib(16, 16, 32)), EMediaError);
  EXPECT_THROW(writer.AddFrame(TDib(32, 32, 8)), EMediaError);
}

}  // namespace
}  // namespace platform
