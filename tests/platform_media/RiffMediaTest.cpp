// Motion-JPEG AVI clips and PCM wave files, played without the media libraries: the clip plays its
// pictures at their times and its sound comes back byte for byte; the media libraries read the
// same file as the same clip; damaged and lying files play what they hold, or nothing.
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/base/Clock.h"
#include "platform/base/LittleEndian.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/RiffMedia.h"
#include "platform/media/VideoPlayer.h"

namespace platform {
namespace {

// 25 pictures a second are 40 ms each, so five last 200 ms. The clock steps and durations below
// rest on these values.
constexpr int W = 64, H = 48, Fps = 25, Frames = 5;

// Picture i is grey at 40 i + 20 all over.
std::vector<std::vector<uint8_t>> Pictures(int frames = Frames, int width = W) {
  std::vector<std::vector<uint8_t>> out;
  for (int i = 0; i < frames; ++i) {
    TDib dib(width, H, 24);
    // Fits in a byte for up to six pictures: the sixth is 220, and a seventh would come to 260 and
    // wrap. Neighbours lie 40 apart, far more than the error JPEG brings to a flat colour.
    const uint8_t grey = static_cast<uint8_t>(40 * i + 20);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < width; ++x) dib.SetPixelValue(x, y, dib.ColorToValue(RGB(grey, grey, grey)));
    out.push_back(EncodeJpeg(dib, 90));
  }
  return out;
}

// Adding i / 256 keeps successive 256-byte blocks from being alike, so a chunk read from the wrong
// place doesn't pass for the right one.
std::vector<uint8_t> SoundBytes(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return v;
}

const WAVEFORMATEX Sound = PcmFormat(8000, 1, 16);

// By default the sound lasts as long as the pictures: 2 * 8000 / 25 = 640 bytes for each, 3200
// bytes in all.
std::vector<uint8_t> Clip(const std::vector<uint8_t>& pcm = SoundBytes(2 * 8000 / Fps * Frames)) {
  return MakeMjpegAvi(W, H, Fps, Pictures(), &Sound, pcm);
}

// Makes a new stream for each call, since the player and the decoder take ownership of theirs; the
// same bytes can be opened again and again.
std::unique_ptr<TStream> InMemory(const std::vector<uint8_t>& bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return stream;
}

// Samples the middle of the picture. Red alone is enough because the pictures are grey.
int Grey(const TBitmap* frame) { return GetRValue(const_cast<TBitmap*>(frame)->Dib()->PixelColor(W / 2, H / 2)); }

TEST(RiffMedia, AMotionJpegClipPlaysEachPictureAtItsTimeAndEnds) {
  // Playback time moves only when the test advances this clock, which is declared before the
  // player so that it outlives it.
  TVirtualClockScope clock;
  TVideoPlayer player;
  ASSERT_TRUE(player.Open(InMemory(Clip()), "clip.avi"));
  EXPECT_EQ(player.Width(), W);
  EXPECT_EQ(player.Height(), H);
  EXPECT_EQ(player.DurationMilliseconds(), 200u);
  EXPECT_EQ(player.CurrentFrame(), nullptr) << "nothing before playing";
  player.Play();
  // Picture i is fetched at 40 * i ms, when the clip must not have ended yet; the last pass leaves
  // the clock at 200 ms.
  for (int i = 0; i < Frames; ++i) {
    const TBitmap* frame = player.CurrentFrame();
    ASSERT_NE(frame, nullptr) << i;
    EXPECT_NEAR(Grey(frame), 40 * i + 20, 3) << "picture " << i;
    EXPECT_FALSE(player.Ended());
    clock.Clock().Advance(40);
  }
  // Asks for a picture once more at 200 ms, as a playback loop would, before checking that the
  // clip is over.
  player.CurrentFrame();
  EXPECT_TRUE(player.Ended());
}

TEST(RiffMedia, TheClipsSoundComesBackByteForByte) {
  // 1234 frames, 2468 bytes, are not a whole number of 640-byte picture lengths, so the sound
  // doesn't end on a picture's boundary.
  const std::vector<uint8_t> pcm = SoundBytes(2 * 1234);
  auto decoder = TAudioDecoder::Open(InMemory(Clip(pcm)), "clip.avi");
  EXPECT_EQ(decoder->Format(), Sound);
  EXPECT_EQ(decoder->Duration(), 1234LL * 10'000'000 / 8000);  // exact at this rate
  // The buffer has 100 bytes to spare: one Read has to gather the sound from across the file's
  // chunks and stop at its true length.
  std::vector<uint8_t> got(pcm.size() + 100);
  ASSERT_EQ(decoder->Read(got.data(), got.size()), pcm.size());
  got.resize(pcm.size());
  EXPECT_EQ(got, pcm);
  // This time is 1,250,000 units; frame 1000 at 2 bytes a frame is byte 2000, the one compared
  // below.
  decoder->Seek(1000 * 10'000'000LL / 8000);  // frame 1000, in the clip's last chunk
  uint16_t sample = 0;
  ASSERT_EQ(decoder->Read(&sample, 2), 2u);
  EXPECT_EQ(sample, Get16(pcm.data() + 2000));
}

// Our reading of the file is the file: the media libraries find the same streams in it.
TEST(RiffMedia, TheMediaLibrariesReadTheSameClip) {
  TempDir dir;
  const std::vector<uint8_t> file = Clip();
  dir.Write("clip.avi", std::string(file.begin(), file.end()));
  AVFormatContext* demuxer = nullptr;
  ASSERT_EQ(avformat_open_input(&demuxer, dir.Native("clip.avi").c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(demuxer, nullptr), 0);
  // Has to hold before streams 0 and 1 are used. The pictures come first, the sound second.
  ASSERT_EQ(demuxer->nb_streams, 2u);
  const AVCodecParameters& video = *demuxer->streams[0]->codecpar;
  const AVCodecParameters& sound = *demuxer->streams[1]->codecpar;
  EXPECT_EQ(video.codec_id, AV_CODEC_ID_MJPEG);
  EXPECT_EQ(video.width, W);
  EXPECT_EQ(video.height, H);
  EXPECT_EQ(demuxer->streams[0]->nb_frames, Frames);
  EXPECT_EQ(sound.codec_id, AV_CODEC_ID_PCM_S16LE);
  EXPECT_EQ(sound.sample_rate, 8000);
  // The references above point into the demuxer, so it is closed only after the last check.
  avformat_close_input(&demuxer);
}

// The index counts each chunk's place from the movie list's type, as readers that seek by it
// expect: its first entry names the first picture's chunk.
TEST(RiffMedia, TheWrittenIndexPointsAtTheChunks) {
  const std::vector<uint8_t> file = Clip();
  const std::string bytes(file.begin(), file.end());
  // The index follows the movie list, so its tag is searched from the end: the same four letters
  // might turn up by chance in picture or sound data.
  const size_t movi = bytes.find("movi"), idx1 = bytes.rfind("idx1");
  ASSERT_NE(movi, std::string::npos);
  ASSERT_NE(idx1, std::string::npos);
  // Skips the tag and size of the index chunk. An entry has four 4-byte fields: chunk name, flags,
  // offset at 8 and size at 12.
  const uint8_t* entry = file.data() + idx1 + 8;
  EXPECT_EQ(bytes.substr(idx1 + 8, 4), "00dc");
  // The offset counts from the letters "movi" themselves, so a chunk that follows them directly
  // has offset 4.
  const size_t chunk = movi + Get32(entry + 8);
  ASSERT_LT(chunk + 8, file.size());
  EXPECT_EQ(bytes.substr(chunk, 4), "00dc");
  EXPECT_EQ(Get32(file.data() + chunk + 4), Get32(entry + 12));
  auto stream = InMemory(file);
  const std::optional<TMjpegLayout> layout = FindMjpegAvi(*stream);
  ASSERT_TRUE(layout);
  // The layout points at the picture's data, 8 bytes past the start of its chunk.
  EXPECT_EQ(static_cast<int64_t>(chunk + 8), layout->Frames[0].Offset);
}

TEST(RiffMedia, DamagedClipsPlayWhatTheyHoldOrNothing) {
  const std::vector<uint8_t> good = Clip();
  // The layout holds offsets, not pointers, so it stays valid after the stream is gone and fits
  // the altered copies of the clip too.
  const std::optional<TMjpegLayout> layout = [&] {
    auto s = InMemory(good);
    return FindMjpegAvi(*s);
  }();
  ASSERT_TRUE(layout);
  const TByteSpan third = layout->Frames[2];
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
    bool Opens;
    int Pictures;  // shown before the end
  };
  // Leaves two whole pictures and half of the third, while the headers still promise five.
  std::vector<uint8_t> cut(good.begin(), good.begin() + third.Offset + third.Size / 2);
  std::vector<uint8_t> spoilt = good;
  // Overwrites the third picture's data but not its chunk header, so the pictures after it can
  // still be found. Two are expected all the same: playback ends at the first picture that can't
  // be decoded.
  for (uint32_t i = 0; i < third.Size; ++i) spoilt[static_cast<size_t>(third.Offset) + i] = 0x5A;
  std::vector<uint8_t> firstSpoilt = good;
  // Wipes the start of the first JPEG, its opening marker included. Such a clip must be refused by
  // Open, not found out during playback.
  for (uint32_t i = 0; i < 64; ++i) firstSpoilt[static_cast<size_t>(layout->Frames[0].Offset) + i] = 0;
  std::vector<uint8_t> lying = good;
  lying[4] = lying[5] = lying[6] = lying[7] = 0xFF;  // a RIFF size past the file's end
  // The pictures are 72 wide while the header says 64.
  std::vector<uint8_t> wider = MakeMjpegAvi(W, H, Fps, Pictures(Frames, W + 8));
  const std::vector<Case> cases = {
      {"cut in the third picture", cut, true, 2},
      {"third picture spoilt", spoilt, true, 2},
      {"first picture spoilt", firstSpoilt, false, 0},
      {"RIFF size past the end", lying, true, Frames},
      {"pictures wider than the header says", wider, false, 0},
      {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + layout->Frames[0].Offset - 8), false, 0},
  };
  for (const Case& c : cases) {
    TVirtualClockScope clock;
    TVideoPlayer player;
    ASSERT_EQ(player.Open(InMemory(c.Bytes), "clip.avi"), c.Opens) << c.Name;
    if (!c.Opens) continue;
    player.Play();
    int shown = 0, last = -1;
    // At most 20 steps of 40 ms, four times the clip's length, so a player that never ends fails
    // the check below instead of hanging the test.
    for (int step = 0; step < 20 && !player.Ended(); ++step, clock.Clock().Advance(40)) {
      const TBitmap* frame = player.CurrentFrame();
      // Counts a picture when the grey changes, so a picture shown over several steps counts once,
      // and it doesn't matter whether a damaged one yields null or the picture before it.
      if (frame && Grey(frame) != last) last = Grey(frame), ++shown;
    }
    EXPECT_TRUE(player.Ended()) << c.Name;
    EXPECT_EQ(shown, c.Pictures) << c.Name;
  }
}

TEST(RiffMedia, OnlyPlainPcmIsReadWithoutTheMediaLibraries) {
  const std::vector<uint8_t> pcm = SoundBytes(40);
  struct Case {
    const char* Name;
    WAVEFORMATEX Format;
    bool Plain;
  } cases[] = {
      {"8-bit mono", PcmFormat(22050, 1, 8), true},
      {"16-bit stereo", PcmFormat(44100, 2, 16), true},
      {"24-bit", PcmFormat(44100, 1, 24), false},
      {"nine channels", PcmFormat(8000, 9, 16), false},
      {"a rate of nothing", PcmFormat(0, 1, 16), false},
      {"a block alignment that contradicts the channels and bits",
       [] {
         // Mono 16-bit frames take 2 bytes; claiming 4 contradicts the other fields.
         WAVEFORMATEX f = PcmFormat(8000, 1, 16);
         f.nBlockAlign = 4;
         return f;
       }(),
       false},
  };
  for (const Case& c : cases) {
    // The header is written field by field, so a contradictory format reaches the reader exactly
    // as the case states it.
    std::vector<uint8_t> wave = {'R', 'I', 'F', 'F'};
    // 36 bytes of header follow the size field, and the 40 bytes of sound bring it to 76.
    Put32(wave, 36 + static_cast<uint32_t>(pcm.size()));
    for (const char* tag : {"WAVEfmt "}) wave.insert(wave.end(), tag, tag + 8);
    Put32(wave, 16);
    Put16(wave, c.Format.wFormatTag);
    Put16(wave, c.Format.nChannels);
    Put32(wave, c.Format.nSamplesPerSec);
    Put32(wave, c.Format.nAvgBytesPerSec);
    Put16(wave, c.Format.nBlockAlign);
    Put16(wave, c.Format.wBitsPerSample);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    Put32(wave, static_cast<uint32_t>(pcm.size()));
    wave.insert(wave.end(), pcm.begin(), pcm.end());
    auto stream = InMemory(wave);
    const std::optional<TPcmLayout> layout = FindRiffPcm(*stream);
    EXPECT_EQ(layout.has_value(), c.Plain) << c.Name;
    if (layout) {
      // Rounds down to whole frames; 40 bytes divide evenly by both plain formats, 1 and 4 bytes a
      // frame.
      EXPECT_EQ(layout->Bytes, pcm.size() / c.Format.nBlockAlign * c.Format.nBlockAlign) << c.Name;
    }
  }
}

}  // namespace
}  // namespace platform
