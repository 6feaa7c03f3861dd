/*
 * Wraps the platform decoder, keeps track of the position in 100-ns units and turns media errors
 * into EAudioReadError. Both constructors open the decoder and finish in Opened, which copies the
 * format and duration that Read and Seek later depend on. Read derives the position from the bytes
 * counted since the last Seek, and Seek restarts that count. Failures caught from the decoder go
 * through CheckResult.
 */
#include "audio/AudioFileReader.h"

#include <algorithm>

#include "platform/media/AudioDecoder.h"
#include "platform/media/MediaError.h"

namespace audio {
namespace {

struct TErrorText {
  uint32_t Code;
  const char* Text;
};

constexpr TErrorText kErrorTexts[] = {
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
};

constexpr HRESULT kInvalidBufferSize = 0x08000001;

}  // namespace

TAudioFileReader::TAudioFileReader(const AnsiString& fileName) {
  try {
    FDecoder = platform::TAudioDecoder::Open(fileName);
  } catch (const platform::EMediaError& e) {
    CheckResult(e.ErrorCode);
  }
  Opened(fileName);
}

TAudioFileReader::TAudioFileReader(std::unique_ptr<platform::TStream> stream, const AnsiString& fileName) {
  try {
    FDecoder = platform::TAudioDecoder::Open(std::move(stream), fileName);
  } catch (const platform::EMediaError& e) {
    CheckResult(e.ErrorCode);
  }
  Opened(fileName);
}

TAudioFileReader::~TAudioFileReader() = default;

void TAudioFileReader::Opened(const AnsiString& fileName) {
  FFormat = FDecoder->Format();
  FDuration = FDecoder->Duration();
  FFileName = fileName;
}

int32_t TAudioFileReader::Read(void* buffer, int32_t size) {
  if (size <= 0) CheckResult(kInvalidBufferSize);
  if (!buffer) CheckResult(platform::MakeHResult(0x80004003));
  size_t got = 0;
  try {
    got = FDecoder->Read(buffer, static_cast<size_t>(size));
  } catch (const platform::EMediaError& e) {
    CheckResult(e.ErrorCode);
  }
  // The position is worked out from the running total, so rounding does not add up over many
  // reads. At 176400 bytes a second, 44100 bytes after a seek to 0 give 2500000, a quarter of a
  // second. The 128-bit product cannot overflow, and a format with no byte rate leaves the
  // position alone instead of dividing by zero.
  if (got > 0 && FFormat.nAvgBytesPerSec > 0) {
    FBytesSinceSeek += got;
    FPosition = FSoughtTo + static_cast<int64_t>(static_cast<unsigned __int128>(FBytesSinceSeek) * 10'000'000 /
                                                 FFormat.nAvgBytesPerSec);
  }
  return static_cast<int32_t>(got);
}

void TAudioFileReader::Seek(int64_t time) {
  // Compared before clamping, so seeking to the present position never reaches the decoder.
  if (time == FPosition) return;
  time = std::clamp<int64_t>(time, 0, FDuration);
  try {
    FDecoder->Seek(time);
  } catch (const platform::EMediaError& e) {
    CheckResult(e.ErrorCode);
  }
  // Later reads count from the clamped time, not from the one asked for.
  FPosition = FSoughtTo = time;
  FBytesSinceSeek = 0;
}

// Looks in the table first, then asks the media layer, and falls back on a fixed text.
// Informational codes raise too: 0x00040003, the end of the stream, throws although its top bit is
// clear.
void TAudioFileReader::CheckResult(HRESULT code) {
  if (code == 0) return;
  std::string text;
  for (const TErrorText& e : kErrorTexts)
    if (static_cast<HRESULT>(e.Code) == code) text = e.Text;
  if (text.empty()) text = platform::MediaErrorText(code);
  if (text.empty()) text = "Unrecognized error value.";
  throw EAudioReadError(text, code);
}

}  // namespace audio
