// The audio-file reader: its error texts row by row, reads and seeks, and the failures of opening.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "AudioFixture.h"
#include "audio/AudioFileReader.h"
#include "platform/media/MediaError.h"

namespace audio {
namespace {

using platform::PcmFormat;

// Runs TAudioFileReader on files made in the fixture's scratch folder and compares exact codes,
// texts, byte counts and positions. Calls that must fail go through Failure, which turns the
// thrown EAudioReadError into a pair that a table row can be checked against. Positions and
// durations count units of 100 ns, so 10'000'000 is one second; the sounds that are read hold 8000
// bytes at 8000 bytes a second, which makes one byte 1250 units. Each test makes its own files and
// readers, so the tests can run in any order.
class AudioFileReaderTest : public AudioTest {};

// The code and text a call fails with (0 and "" when it does not).
template <typename F>
std::pair<HRESULT, std::string> Failure(F call) {
  // Only EAudioReadError is turned into a result. An exception of another type leaves Failure and
  // fails the test that called it.
  try {
    call();
  } catch (const EAudioReadError& e) {
    return {e.ErrorCode, e.Message()};
  }
  return {0, ""};
}

TEST_F(AudioFileReaderTest, CheckResultGivesTheTextOfEveryCode) {
  // The codes are kept unsigned because those from 0x80000000 up do not fit a signed 32-bit
  // literal. The first four have the top bit clear, which marks success in an HRESULT, yet they
  // must throw too: a check for negative results alone would let them pass.
  const std::pair<uint32_t, const char*> rows[] = {
      {0x00040001, "The asynchronous update is pending."},
      {0x00040002, "Sample was not updated after forced completion."},
      {0x00040003, "Reached the end of the stream; the sample wasn't updated."},
      {0x08000001, "Invalid buffer size."},
      {0x80004002, "No interface."},
      {0x80004003, "This method tried to access an invalid pointer."},
      {0x80004004, "The update aborted."},
      {0x80040110, "This class cannot be created as part of an aggregate."},
      {0x80040154, "A specified class is not registered in the registration database."},
      {0x80040401, "An IMediaStream object could not be removed from an IMultiMediaStream object because it still "
                   "contains at least one allocated sample."},
      {0x80040402, "The specified purpose ID can't be used for the call."},
      {0x80040403, "No stream can be found with the specified attributes."},
      {0x80040404, "One or more media streams don't support seeking."},
      {0x80040405, "The stream formats are not compatible."},
      {0x80040406, "This sample already has a pending update."},
      {0x80040407, "The object can't accept the call because its initialize function or equivalent has not been "
                   "called."},
      {0x80040408, "Source already defined."},
      {0x80040409, "The stream type is not valid for this operation."},
      {0x8004040A, "The IMultiMediaStream object is not in running state."},
      {0x80070057, "One of the parameters is invalid."},
      // Not in the table: the media layer's own text, else none known.
      {0x80004005, "The sound data cannot be decoded."},
      {0x80070002, "No such file or directory"},
      {0x80001234, "Unrecognized error value."},
  };
  for (const auto& [code, text] : rows) {
    const HRESULT result = static_cast<HRESULT>(code);
    const auto [got, message] = Failure([result] { TAudioFileReader::CheckResult(result); });
    EXPECT_EQ(static_cast<uint32_t>(got), code);
    EXPECT_EQ(message, text) << std::hex << code;
  }
  EXPECT_NO_THROW(TAudioFileReader::CheckResult(0));
}

TEST_F(AudioFileReaderTest, ReadsFillTheBufferAndReturnZeroPastTheEnd) {
  std::vector<uint8_t> pcm(8000);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i);
  TAudioFileReader reader(Wave("a.wav", PcmFormat(8000, 1, 8), pcm));
  EXPECT_EQ(reader.Format(), PcmFormat(8000, 1, 8));
  EXPECT_EQ(reader.Duration(), 10'000'000);
  std::vector<uint8_t> buffer(3000);
  EXPECT_EQ(reader.Read(buffer.data(), 3000), 3000);
  // 3000 of 8000 bytes is 0.375 s, hence 3'750'000 units.
  EXPECT_EQ(reader.Position(), 3'750'000);
  EXPECT_EQ(reader.Read(buffer.data(), 3000), 3000);
  // 6000 bytes are gone, so the third read comes up short with the 2000 that are left. A short
  // count is not an error.
  EXPECT_EQ(reader.Read(buffer.data(), 3000), 2000);
  // The last byte of the short read is byte 7999 of the sound, whose low byte is 63.
  EXPECT_EQ(buffer[1999], static_cast<uint8_t>(7999));
  EXPECT_EQ(reader.Position(), 10'000'000);
  EXPECT_EQ(reader.Read(buffer.data(), 3000), 0);
  // The end is a lasting state: asking again gives 0 again and does not throw.
  EXPECT_EQ(reader.Read(buffer.data(), 3000), 0);
  reader.Seek(0);
  EXPECT_EQ(reader.Position(), 0);
  ASSERT_EQ(reader.Read(buffer.data(), 2), 2);
  EXPECT_EQ(buffer[1], 1);
  // A size of zero is refused with an error. If it returned 0, a caller could not tell it from the
  // end of the sound.
  const auto zero = Failure([&] { reader.Read(buffer.data(), 0); });
  EXPECT_EQ(zero, (std::pair<HRESULT, std::string>{0x08000001, "Invalid buffer size."}));
  EXPECT_EQ(Failure([&] { reader.Read(buffer.data(), -4); }).first, 0x08000001);
}

// A second of 8-bit mono at 8000 bytes a second, byte i being i's low byte: a seek lands on its
// time (clamped to the sound), and the read after it on the bytes and position that follow.
TEST_F(AudioFileReaderTest, SeeksLandOnTheirTimeAndReadsGoOnFromThere) {
  std::vector<uint8_t> pcm(8000);
  // Byte i is the low byte of 7 * i; byte 2000, for one, is 14000 mod 256 = 176.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7);
  TAudioFileReader reader(Wave("a.wav", PcmFormat(8000, 1, 8), pcm));
  // The rows share one reader, so each seek starts where the row before stopped reading, and the
  // seeks go backwards as well as forwards. The row of 2^60 needs its clamp before any conversion
  // to bytes, since 2^60 * 8000 overflows 64 bits. The last row lands on byte 7600 and finds only
  // 400 left.
  const struct {
    int64_t To;
    int64_t Landed;    // Position() after the seek
    int32_t Read;      // bytes a read of 800 gives
    int64_t ReadTo;    // Position() after it
  } cases[] = {
      {2'500'000, 2'500'000, 800, 3'500'000},
      {0, 0, 800, 1'000'000},
      {9'000'000, 9'000'000, 800, 10'000'000},
      {-5, 0, 800, 1'000'000},
      {int64_t{1} << 60, 10'000'000, 0, 10'000'000},
      {9'500'000, 9'500'000, 400, 10'000'000},
  };
  std::vector<uint8_t> buffer(800);
  for (const auto& c : cases) {
    reader.Seek(c.To);
    EXPECT_EQ(reader.Position(), c.Landed) << c.To;
    ASSERT_EQ(reader.Read(buffer.data(), 800), c.Read) << c.To;
    EXPECT_EQ(reader.Position(), c.ReadTo) << c.To;
    // At the very end nothing is read: the buffer still holds older bytes, and the index below
    // would be 8000, one past the end of pcm.
    if (c.Read > 0) {
      EXPECT_EQ(buffer[0], pcm[static_cast<size_t>(c.Landed * 8000 / 10'000'000)]) << c.To;
    }
  }
}

TEST_F(AudioFileReaderTest, OpeningFailuresComeWithTheirCodesAndTexts) {
  FDir.Write("captions.vtt", "WEBVTT\n\n00:00.000 --> 00:01.000\nHello\n");
  FDir.Write("noise.wav", std::string(2000, '\x33'));
  std::vector<uint8_t> odd = platform::MakeWaveFile(PcmFormat(8000, 1, 16), std::vector<uint8_t>(200).data(), 200);
  // Bytes 20 and 21 of a plain wave header are the format tag, low byte first. It becomes 0x1234
  // while the rest of the file stays well formed, so the failure is about the format and not the
  // container.
  odd[20] = 0x34;
  odd[21] = 0x12;
  FDir.Write("odd.wav", std::string(odd.begin(), odd.end()));
  struct Case {
    const char* File;
    uint32_t Code;
    const char* Text;
  } cases[] = {
      {"missing.wav", 0x80070002, "No such file or directory"},
      {"captions.vtt", 0x80040403, "No stream can be found with the specified attributes."},
      {"odd.wav", 0x80040405, "The stream formats are not compatible."},
      {"noise.wav", 0x80040240, "The file is not in a media format that can be read."},
  };
  for (const Case& c : cases) {
    // The constructor does the opening and throws, so no reader exists afterwards and nothing
    // needs closing.
    const auto [code, text] = Failure([&] { TAudioFileReader reader(FDir.Program(c.File)); });
    EXPECT_EQ(static_cast<uint32_t>(code), c.Code) << c.File;
    EXPECT_EQ(text, c.Text) << c.File;
  }
}

}  // namespace
}  // namespace audio
