// Decoding sound files to PCM: wave files come back byte for byte in their own format, FLAC made
// with the media libraries comes back exactly and MP3 and Ogg Vorbis at their length, reads fill
// the buffer, seeks land on the time, and every failure carries its code.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "SoundFiles.h"
#include "TempDir.h"
#include "platform/base/LittleEndian.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/MediaError.h"
#include "platform/media/WaveFile.h"

namespace platform {
namespace {

// Calls Read until it returns 0, so a decoder that never reported its end would loop here for
// good. With sizes given, the result of each call is recorded, the closing 0 included; the entry
// before that 0 is the one that may be short.
std::vector<uint8_t> ReadAll(TAudioDecoder& decoder, size_t chunk, std::vector<size_t>* sizes = nullptr) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(chunk);
  for (;;) {
    const size_t n = decoder.Read(buffer.data(), chunk);
    if (sizes) sizes->push_back(n);
    if (n == 0) return out;
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
  }
}

// The i / 256 term shifts the pattern by one in each block of 256 bytes. With i * 7 alone bytes 0
// and 256 would both be 0; here byte 256 is 1, so data misplaced by a whole block shows up in a
// comparison.
std::vector<uint8_t> Ramp(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return bytes;
}

// Turns a failed open into its code and checks on the way that the exception's message is the text
// for that code. S_OK means the file opened, and the decoder is dropped at once; an exception of
// another type passes through and fails the test.
HRESULT OpenFailure(const AnsiString& fileName) {
  try {
    TAudioDecoder::Open(fileName);
  } catch (const EMediaError& e) {
    EXPECT_EQ(e.Message(), MediaErrorText(e.ErrorCode));
    return e.ErrorCode;
  }
  return S_OK;
}

TEST(AudioDecoder, WaveFilesComeBackByteForByteInTheirOwnFormat) {
  TempDir dir;
  const WAVEFORMATEX formats[] = {PcmFormat(22050, 1, 8), PcmFormat(44100, 2, 16), PcmFormat(8000, 1, 16),
                                  PcmFormat(11025, 2, 8)};
  for (const WAVEFORMATEX& format : formats) {
    // 5000 frames whatever the format, so 5000 bytes for 8-bit mono and 20000 for 16-bit stereo.
    const std::vector<uint8_t> pcm = Ramp(size_t{format.nBlockAlign} * 5000);
    SaveWaveFile(dir.Program("sound.WAV"), format, pcm.data(), pcm.size());
    // The name is matched whatever its case, as the program writes it.
    auto decoder = TAudioDecoder::Open(dir.Program("SOUND.wav"));
    EXPECT_EQ(decoder->Format(), format) << format.nSamplesPerSec;
    // Durations count units of 100 ns, rounded to the nearest: 5000 frames at 22050 Hz are
    // 2267573.7 units, so 2267574.
    EXPECT_EQ(decoder->Duration(), std::llround(5000 * 1e7 / format.nSamplesPerSec));
    std::vector<size_t> sizes;
    // 999 divides into neither 2-byte nor 4-byte frames, so reads end in the middle of a frame and
    // the next one has to carry on from that very byte.
    EXPECT_EQ(ReadAll(*decoder, 999, &sizes), pcm) << format.nSamplesPerSec;
    // The last two entries are left out: the short remainder and the final 0. For 5000 bytes the
    // sizes are five times 999, then 5, then 0.
    for (size_t i = 0; i + 2 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 999u) << "reads fill the buffer";
    // The vector serves merely as scratch space of at least 16 bytes; no data should arrive.
    EXPECT_EQ(decoder->Read(sizes.data(), 16), 0u) << "past the end";
  }
}

// Sound of 24 or 32 bits (integer or float) comes out as 16-bit PCM, its top bits: the mixer and its
// output carry 16 bits.
TEST(AudioDecoder, WiderSamplesComeOutAs16Bit) {
  TempDir dir;
  WAVEFORMATEX floats = PcmFormat(8000, 1, 32);
  floats.wFormatTag = 3;  // IEEE float
  const float halves[] = {0.5f, -0.25f, 0.0f};
  const struct {
    const char* Name;
    WAVEFORMATEX Format;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"24-bit", PcmFormat(8000, 1, 24), {0x00, 0x34, 0x12, 0x00, 0xCC, 0xED, 0x00, 0x00, 0x00}},
      {"32-bit", PcmFormat(8000, 1, 32), {0, 0, 0x34, 0x12, 0, 0, 0xCC, 0xED, 0, 0, 0, 0}},
      {"float", floats, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(halves),
                                              reinterpret_cast<const uint8_t*>(halves) + sizeof halves)},
  };
  // 24-bit samples are stored low byte first, so 00 34 12 is 0x123400, whose top 16 bits are
  // 0x1234; 00 CC ED gives 0xEDCC, which is -0x1234. The dropped low bytes are zero, so cutting
  // and rounding agree.
  const std::vector<int16_t> integers = {0x1234, -0x1234, 0};
  // Floats are scaled by 32768: 0.5 becomes 16384 and -0.25 becomes -8192.
  const std::vector<int16_t> fractions = {16384, -8192, 0};
  for (const auto& c : cases) {
    SaveWaveFile(dir.Program("wide.wav"), c.Format, c.Bytes.data(), c.Bytes.size());
    auto decoder = TAudioDecoder::Open(dir.Program("wide.wav"));
    EXPECT_EQ(decoder->Format(), PcmFormat(8000, 1, 16)) << c.Name;
    const std::vector<uint8_t> bytes = ReadAll(*decoder, 64);
    // Three mono samples of two bytes. This has to stop the test on a mismatch, since the copy
    // below takes six bytes unconditionally.
    ASSERT_EQ(bytes.size(), 6u) << c.Name;
    std::vector<int16_t> samples(3);
    std::memcpy(samples.data(), bytes.data(), 6);
    EXPECT_EQ(samples, c.Format.wFormatTag == 3 ? fractions : integers) << c.Name;
  }
}

TEST(AudioDecoder, FlacMadeWithTheMediaLibrariesComesBackExactly) {
  TempDir dir;
  const std::vector<int16_t> pcm = SineFrames(44100, 2, 30000, 440, 0.5);
  const std::string error = EncodeSoundFile(dir.Native("tone.flac"), "flac", "flac", 44100, 2, pcm);
  // An empty string means the encoding worked. Without a usable FLAC encoder the test is skipped,
  // unlike the MP3 and Vorbis test, which counts the same situation as a failure.
  if (!error.empty()) GTEST_SKIP() << error;
  auto decoder = TAudioDecoder::Open(dir.Program("tone.flac"));
  EXPECT_EQ(decoder->Format(), PcmFormat(44100, 2, 16));
  const std::vector<uint8_t> bytes = ReadAll(*decoder, 4096);
  // The sizes must agree before memcmp, which reads that many bytes from both buffers.
  ASSERT_EQ(bytes.size(), pcm.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.data(), pcm.data(), bytes.size()), 0);
  // The decoder stands at its end here, so this also checks that a seek revives a stream that has
  // run out.
  decoder->Seek(0);
  EXPECT_EQ(ReadAll(*decoder, 4096), bytes) << "a rewind plays the same again";
}

TEST(AudioDecoder, Mp3AndOggVorbisDecodeToTheirLength) {
  TempDir dir;
  const int frames = 44100;  // one second
  const std::vector<int16_t> pcm = SineFrames(44100, 2, frames, 440, 0.4);
  const struct {
    const char* File;
    const char* Muxer;
    const char* Encoder;
  } cases[] = {{"tone.mp3", "mp3", "libmp3lame"}, {"tone.ogg", "ogg", "libvorbis"}};
  for (const auto& c : cases) {
    const std::string error = EncodeSoundFile(dir.Native(c.File), c.Muxer, c.Encoder, 44100, 2, pcm);
    if (!error.empty()) {
      ADD_FAILURE() << c.File << ": " << error;
      continue;
    }
    auto decoder = TAudioDecoder::Open(dir.Program(c.File));
    EXPECT_EQ(decoder->Format(), PcmFormat(44100, 2, 16)) << c.File;
    // One second is 10,000,000 units; the tolerance of 600,000 is 60 ms.
    EXPECT_NEAR(decoder->Duration(), 10'000'000, 600'000) << c.File << ": the encoder's padding at most";
    const std::vector<uint8_t> bytes = ReadAll(*decoder, 65536);
    // Four bytes make one stereo 16-bit frame. The 1152 frames allowed either way are about 26 ms,
    // tighter than the tolerance on the stated duration.
    EXPECT_NEAR(double(bytes.size() / 4), frames, 1152) << c.File << ": the decoded frames";
    int64_t energy = 0;
    // Puts each sample together from its low and high byte; the cast to int16_t restores the sign
    // before the magnitude is taken.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) energy += std::abs(int16_t(bytes[i] | bytes[i + 1] << 8));
    // Lossy sound can't be compared byte for byte, so the mean magnitude stands in for it: silence
    // would give 0. The + 1 keeps the divisor above zero when nothing was decoded.
    EXPECT_GT(energy / int64_t(bytes.size() / 2 + 1), 5000) << c.File << ": the tone is there";
    decoder->Seek(0);
    EXPECT_EQ(ReadAll(*decoder, 65536), bytes) << c.File << ": a rewind plays the same again";
  }
}

TEST(AudioDecoder, SeekRewindsAndLandsOnTheTime) {
  TempDir dir;
  const WAVEFORMATEX format = PcmFormat(8000, 2, 16);
  const std::vector<uint8_t> pcm = Ramp(4 * 8000);  // one second
  SaveWaveFile(dir.Program("a.wav"), format, pcm.data(), pcm.size());
  auto decoder = TAudioDecoder::Open(dir.Program("a.wav"));
  ASSERT_EQ(ReadAll(*decoder, 3000), pcm);
  decoder->Seek(0);
  EXPECT_EQ(ReadAll(*decoder, 3000), pcm) << "after the end, a rewind starts again";
  // 2,500,000 units are a quarter of a second, and frame 2000 at 4 bytes a frame begins at byte
  // 8000, where the comparison below starts.
  decoder->Seek(2'500'000);  // 250 ms: frame 2000
  std::vector<uint8_t> tail(8);
  ASSERT_EQ(decoder->Read(tail.data(), 8), 8u);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), pcm.begin() + 8000));
  decoder->Seek(-5);
  ASSERT_EQ(decoder->Read(tail.data(), 8), 8u);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), pcm.begin())) << "before the start is the start";
  // 2^60 units times the 8000 Hz rate no longer fits in 64 bits, so the time has to be limited
  // before it is turned into a frame number.
  decoder->Seek(int64_t{1} << 60);
  EXPECT_EQ(decoder->Read(tail.data(), 8), 0u) << "beyond the end is the end";
}

TEST(AudioDecoder, BytesInMemoryDecodeAsTheFileWould) {
  const WAVEFORMATEX format = PcmFormat(22050, 1, 8);
  const std::vector<uint8_t> pcm = Ramp(3000);
  const std::vector<uint8_t> file = MakeWaveFile(format, pcm.data(), pcm.size());
  auto stream = std::make_unique<TMemoryStream>();
  stream->WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
  // The decoder takes over the stream, which has to live as long as it is read from.
  auto decoder = TAudioDecoder::Open(std::move(stream), "");
  EXPECT_EQ(decoder->Format(), format);
  EXPECT_EQ(ReadAll(*decoder, 512), pcm);
}

TEST(AudioDecoder, ATruncatedFileGivesWhatItHas) {
  TempDir dir;
  const std::vector<uint8_t> pcm = Ramp(10000);
  std::vector<uint8_t> file = MakeWaveFile(PcmFormat(22050, 1, 8), pcm.data(), pcm.size());
  // Keeps the 44-byte header, which still announces 10000 bytes of data, and the first 3000 of
  // them. Reading has to stop at the real end without an error.
  file.resize(44 + 3000);
  dir.Write("cut.wav", std::string(file.begin(), file.end()));
  auto decoder = TAudioDecoder::Open(dir.Program("cut.wav"));
  EXPECT_EQ(ReadAll(*decoder, 1024), std::vector<uint8_t>(pcm.begin(), pcm.begin() + 3000));
}

TEST(AudioDecoder, FailuresCarryTheirCodes) {
  TempDir dir;
  std::vector<uint8_t> odd = MakeWaveFile(PcmFormat(22050, 1, 16), Ramp(400).data(), 400);
  // The format tag is the two bytes at offset 20, low byte first, so these make 0x1234. The rest
  // of the header stays valid.
  odd[20] = 0x34;  // a format tag no decoder knows
  odd[21] = 0x12;
  dir.Write("odd.wav", std::string(odd.begin(), odd.end()));
  dir.Write("noise.wav", std::string(3000, '\x5a'));
  dir.Write("captions.vtt", "WEBVTT\n\n00:00.000 --> 00:01.000\nHello\n");
  // Each file fails at a later stage: it isn't there, its kind isn't recognised, it is recognised
  // but holds no sound, or it holds sound in a format that can't be decoded.
  struct Case {
    const char* File;
    HRESULT Expected;
  } cases[] = {
      {"missing.wav", HResultFromErrno(ENOENT)},
      {"noise.wav", VFW_E_UNKNOWN_FILE_TYPE},
      {"captions.vtt", MS_E_NOSTREAM},
      {"odd.wav", MS_E_INCOMPATIBLE},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenFailure(dir.Program(c.File)), c.Expected) << c.File;
  EXPECT_EQ(MediaErrorText(HResultFromErrno(ENOENT)), "No such file or directory");
}

TEST(AudioDecoder, APlaylistOpensNothingElse) {
  TempDir dir;
  const std::vector<uint8_t> pcm = Ramp(4000);
  // This file is sound on its own, so the playlist's failure can't be blamed on a missing or
  // broken entry.
  SaveWaveFile(dir.Program("inner.wav"), PcmFormat(8000, 1, 8), pcm.data(), pcm.size());
  dir.Write("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:0.5,\n" + dir.Native("inner.wav") +
                             "\n#EXT-X-ENDLIST\n");
  // Any failure code will do; what counts is that the file named inside the list isn't opened in
  // its place.
  EXPECT_NE(OpenFailure(dir.Program("list.m3u8")), S_OK);
}

TEST(WaveFile, HeaderDescribesThePcm) {
  const uint8_t data[3] = {1, 2, 3};
  const std::vector<uint8_t> file = MakeWaveFile(PcmFormat(22050, 1, 8), data, 3);
  // 44 bytes of header, 3 of data and 1 of padding.
  ASSERT_EQ(file.size(), 48u) << "an odd data chunk is padded";
  auto u32 = [&](size_t at) { return platform::Get32(file.data() + at); };
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  // The RIFF size leaves out its own 8-byte chunk header: 48 - 8 = 40, padding included.
  EXPECT_EQ(u32(4), 40u);
  EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(28), 22050u);
  EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
  // The data chunk states its real length; the padding byte isn't counted.
  EXPECT_EQ(u32(40), 3u);
}

}  // namespace
}  // namespace platform
