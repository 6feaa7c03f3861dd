#pragma once
// The RIFF files the program plays without the media libraries: wave files of 8- or 16-bit PCM, and
// AVI clips of Motion-JPEG pictures with an optional PCM sound track (the start-up clip's own
// format, which makevideo writes). Loading the media libraries costs more time and memory than the
// whole rest of start-up, so these, which are all the program plays of its own, never need them;
// anything else goes to the media libraries as before.
//
// Only the layout is read here: where the pictures and the sound lie in the file, so that they are
// read a piece at a time. The file's numbers are not trusted: every chunk is cut to the chunk that
// holds it and to the file's end, and a file lists at most kMaxChunks pieces.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/media/WaveFormat.h"

namespace platform {

// Bytes of a file: where they start and how many there are.
struct TByteSpan {
  int64_t Offset = 0;
  uint32_t Size = 0;
};

// PCM sound spread over spans of a file (a wave file's data chunk, or an AVI's sound chunks), whole
// sample frames in all.
struct TPcmLayout {
  WAVEFORMATEX Format;
  std::vector<TByteSpan> Spans;
  uint64_t Bytes = 0;  // the spans' sizes added up, a whole number of frames
};

// An AVI clip of JPEG pictures, one a chunk, due every FrameUs microseconds.
struct TMjpegLayout {
  int Width = 0;
  int Height = 0;
  int64_t FrameUs = 0;
  std::vector<TByteSpan> Frames;
  std::optional<TPcmLayout> Sound;
};

constexpr size_t kMaxRiffChunks = size_t{1} << 22;

// The sound of a wave file of 8- or 16-bit PCM, or of an AVI's PCM sound track; nothing for any
// other file (compressed sound, wider samples, not RIFF at all), which the media libraries read.
std::optional<TPcmLayout> FindRiffPcm(TStream& stream);
// A Motion-JPEG AVI whose sound, if it has any, is PCM; nothing for any other file.
std::optional<TMjpegLayout> FindMjpegAvi(TStream& stream);

// An AVI file of the given JPEG pictures at a steady rate, with a sound track of PCM in the given
// format when there is one, shared out among the frames; indexed as players expect.
std::vector<uint8_t> MakeMjpegAvi(int width, int height, int framesPerSecond,
                                  const std::vector<std::vector<uint8_t>>& jpegFrames,
                                  const WAVEFORMATEX* sound = nullptr, const std::vector<uint8_t>& pcm = {});

}  // namespace platform
