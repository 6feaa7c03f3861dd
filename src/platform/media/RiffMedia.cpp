#include "platform/media/RiffMedia.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/gfx/bitmaps/Bmp.h"

namespace platform {
namespace {

constexpr uint32_t Tag(const char (&s)[5]) {
  return static_cast<uint8_t>(s[0]) | static_cast<uint8_t>(s[1]) << 8 | static_cast<uint8_t>(s[2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

constexpr int64_t kMinFrameUs = 1'000;
constexpr int64_t kMaxFrameUs = 1'000'000;
constexpr int64_t kDefaultFrameUs = 40'000;
constexpr uint32_t kMaxRate = 384'000;
constexpr int kMaxChannels = 8;

// A chunk's header: its id, and where its data lies, cut to the chunk that holds it.
struct TChunk {
  uint32_t Id = 0;
  int64_t Data = 0;
  int64_t Size = 0;
  int64_t Next = 0;  // the next chunk, after the pad byte of an odd size
};

bool ReadAt(TStream& s, int64_t pos, uint8_t* out, int64_t count) {
  return s.Seek(pos, soBeginning) == pos && s.Read(out, count) == count;
}

bool ReadChunk(TStream& s, int64_t pos, int64_t end, TChunk& c) {
  uint8_t h[8];
  if (end - pos < 8 || !ReadAt(s, pos, h, 8)) return false;
  c.Id = Get32(h);
  c.Data = pos + 8;
  c.Size = std::min<int64_t>(Get32(h + 4), end - c.Data);
  c.Next = c.Data + c.Size + (c.Size & 1);
  return true;
}

// A chunk's first bytes (up to the size of out, the rest zero); false when it has fewer than need.
template <size_t N>
bool ReadHead(TStream& s, const TChunk& c, uint8_t (&out)[N], int64_t need) {
  std::fill(std::begin(out), std::end(out), uint8_t{0});
  const int64_t n = std::min<int64_t>(c.Size, N);
  return n >= need && ReadAt(s, c.Data, out, n);
}

// 8- or 16-bit PCM in a shape a sound buffer takes; nothing for anything else.
std::optional<WAVEFORMATEX> PcmOf(const uint8_t* f) {
  const uint16_t tag = Get16(f), channels = Get16(f + 2), blockAlign = Get16(f + 12), bits = Get16(f + 14);
  const uint32_t rate = Get32(f + 4);
  if (tag != WAVE_FORMAT_PCM || channels < 1 || channels > kMaxChannels || (bits != 8 && bits != 16) ||
      rate < 1 || rate > kMaxRate || blockAlign != channels * bits / 8)
    return std::nullopt;
  return PcmFormat(rate, channels, bits);
}

// Cuts the spans to whole sample frames.
void WholeFrames(TPcmLayout& pcm) {
  pcm.Bytes = 0;
  for (const TByteSpan& s : pcm.Spans) pcm.Bytes += s.Size;
  uint64_t extra = pcm.Bytes % pcm.Format.nBlockAlign;
  pcm.Bytes -= extra;
  while (extra > 0) {
    TByteSpan& last = pcm.Spans.back();
    const uint32_t cut = static_cast<uint32_t>(std::min<uint64_t>(extra, last.Size));
    last.Size -= cut;
    extra -= cut;
    if (last.Size == 0) pcm.Spans.pop_back();
  }
}

// What an AVI file's headers and chunk list say about its first video and first sound stream.
struct TAvi {
  int VideoStream = -1, SoundStream = -1;
  uint32_t VideoCodec = 0;
  int Width = 0, Height = 0;
  int64_t FrameUs = 0;       // from the video stream's rate
  int64_t HeaderFrameUs = 0;  // from the main header
  std::optional<WAVEFORMATEX> Sound;
  std::vector<TByteSpan> Frames, SoundSpans;
};

class TAviReader {
public:
  TAviReader(TStream& s, TAvi& avi) : S(s), Avi(avi) {}

  void Headers(int64_t pos, int64_t end) {
    for (TChunk c; ReadChunk(S, pos, end, c); pos = c.Next) {
      if (c.Id == Tag("avih")) {
        uint8_t h[4];
        if (ReadHead(S, c, h, 4)) Avi.HeaderFrameUs = Get32(h);
      } else if (c.Id == Tag("LIST") && ListType(c) == Tag("strl")) {
        Stream(c.Data + 4, c.Data + c.Size);
        ++FStreams;
      }
    }
  }

  void Chunks(int64_t pos, int64_t end, int depth = 0) {
    for (TChunk c; ReadChunk(S, pos, end, c); pos = c.Next) {
      if (Avi.Frames.size() + Avi.SoundSpans.size() >= kMaxRiffChunks) return;
      if (c.Id == Tag("LIST")) {
        if (depth == 0 && ListType(c) == Tag("rec ")) Chunks(c.Data + 4, c.Data + c.Size, 1);
        continue;
      }
      const int stream = StreamNumber(c.Id);
      const TByteSpan span{c.Data, static_cast<uint32_t>(c.Size)};
      const uint32_t kind = c.Id >> 16;
      if (stream == Avi.VideoStream && (kind == (Tag("00dc") >> 16) || kind == (Tag("00db") >> 16)))
        Avi.Frames.push_back(span);
      else if (stream == Avi.SoundStream && kind == Tag("00wb") >> 16 && c.Size > 0)
        Avi.SoundSpans.push_back(span);
    }
  }

  uint32_t ListType(const TChunk& c) {
    uint8_t t[4];
    return ReadHead(S, c, t, 4) ? Get32(t) : 0;
  }

private:
  static int StreamNumber(uint32_t id) {
    const int a = static_cast<int>(id & 0xFF) - '0', b = static_cast<int>((id >> 8) & 0xFF) - '0';
    return a >= 0 && a <= 9 && b >= 0 && b <= 9 ? a * 10 + b : -1;
  }

  void Stream(int64_t pos, int64_t end) {
    uint32_t type = 0;
    int64_t frameUs = 0;
    for (TChunk c; ReadChunk(S, pos, end, c); pos = c.Next) {
      if (c.Id == Tag("strh")) {
        uint8_t h[28];
        if (!ReadHead(S, c, h, 28)) continue;
        type = Get32(h);
        const uint32_t scale = Get32(h + 20), rate = Get32(h + 24);
        if (scale > 0 && rate > 0) frameUs = static_cast<int64_t>(uint64_t{scale} * 1'000'000 / rate);
      } else if (c.Id == Tag("strf")) {
        if (type == Tag("vids") && Avi.VideoStream < 0) {
          uint8_t b[20];
          if (!ReadHead(S, c, b, 20)) continue;
          Avi.VideoStream = FStreams;
          Avi.Width = static_cast<int32_t>(Get32(b + 4));
          Avi.Height = static_cast<int32_t>(Get32(b + 8));
          Avi.VideoCodec = Get32(b + 16);
          Avi.FrameUs = frameUs;
        } else if (type == Tag("auds") && Avi.SoundStream < 0) {
          uint8_t w[16];
          if (!ReadHead(S, c, w, 16)) continue;
          Avi.SoundStream = FStreams;
          Avi.Sound = PcmOf(w);
        }
      }
    }
  }

  TStream& S;
  TAvi& Avi;
  int FStreams = 0;
};

// The file's RIFF form and where its chunks end (cut to the file's end); nothing if not RIFF.
std::optional<uint32_t> RiffForm(TStream& s, int64_t& end) {
  uint8_t h[12];
  const int64_t size = s.Size();
  if (size < 12 || !ReadAt(s, 0, h, 12) || Get32(h) != Tag("RIFF")) return std::nullopt;
  end = std::min<int64_t>(8 + int64_t{Get32(h + 4)}, size);
  return Get32(h + 8);
}

std::optional<TAvi> ReadAvi(TStream& s) {
  int64_t end = 0;
  if (RiffForm(s, end) != Tag("AVI ")) return std::nullopt;
  TAvi avi;
  TAviReader reader(s, avi);
  // The headers come before the pictures; a file that has them the other way round is read as well.
  for (int pass = 0; pass < 2; ++pass) {
    int64_t pos = 12;
    for (TChunk c; ReadChunk(s, pos, end, c); pos = c.Next) {
      if (c.Id != Tag("LIST")) continue;
      const uint32_t type = reader.ListType(c);
      if (pass == 0 && type == Tag("hdrl")) reader.Headers(c.Data + 4, c.Data + c.Size);
      if (pass == 1 && type == Tag("movi")) reader.Chunks(c.Data + 4, c.Data + c.Size);
    }
  }
  return avi;
}

std::optional<TPcmLayout> SoundOf(const TAvi& avi) {
  if (!avi.Sound) return std::nullopt;
  TPcmLayout pcm;
  pcm.Format = *avi.Sound;
  pcm.Spans = avi.SoundSpans;
  WholeFrames(pcm);
  return pcm;
}

std::optional<TPcmLayout> ReadWave(TStream& s, int64_t end) {
  std::optional<WAVEFORMATEX> format;
  std::optional<TByteSpan> data;
  int64_t pos = 12;
  for (TChunk c; ReadChunk(s, pos, end, c) && !data; pos = c.Next) {
    if (c.Id == Tag("fmt ")) {
      uint8_t f[16];
      if (!ReadHead(s, c, f, 16)) return std::nullopt;
      format = PcmOf(f);
      if (!format) return std::nullopt;
    } else if (c.Id == Tag("data")) {
      data = TByteSpan{c.Data, static_cast<uint32_t>(c.Size)};
    }
  }
  if (!format || !data) return std::nullopt;
  TPcmLayout pcm;
  pcm.Format = *format;
  if (data->Size > 0) pcm.Spans.push_back(*data);
  WholeFrames(pcm);
  return pcm;
}

void PutTag(std::vector<uint8_t>& out, uint32_t tag) { Put32(out, tag); }

// Opens a chunk (or a list of the given type) and answers where its size goes.
size_t OpenChunk(std::vector<uint8_t>& out, uint32_t id, uint32_t listType = 0) {
  PutTag(out, id);
  const size_t at = out.size();
  Put32(out, 0);
  if (listType) PutTag(out, listType);
  return at;
}

void CloseChunk(std::vector<uint8_t>& out, size_t at) {
  const size_t size = out.size() - at - 4;
  if (size > 0xFFFFFFFFu - 1) throw ERangeError("AVI file too large");
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
  if (size & 1) out.push_back(0);
}

void PutZeros(std::vector<uint8_t>& out, size_t n) { out.insert(out.end(), n, 0); }

}  // namespace

std::optional<TPcmLayout> FindRiffPcm(TStream& stream) {
  int64_t end = 0;
  const std::optional<uint32_t> form = RiffForm(stream, end);
  if (form == Tag("WAVE")) return ReadWave(stream, end);
  if (form == Tag("AVI ")) {
    const std::optional<TAvi> avi = ReadAvi(stream);
    if (avi) return SoundOf(*avi);
  }
  return std::nullopt;
}

std::optional<TMjpegLayout> FindMjpegAvi(TStream& stream) {
  std::optional<TAvi> avi = ReadAvi(stream);
  if (!avi || avi->VideoStream < 0 || (avi->VideoCodec != Tag("MJPG") && avi->VideoCodec != Tag("mjpg")) ||
      avi->Width <= 0 || avi->Height == 0 || (avi->SoundStream >= 0 && !avi->Sound))
    return std::nullopt;
  TMjpegLayout clip;
  clip.Width = avi->Width;
  // A negative height says the rows run top-down, which a JPEG picture says for itself.
  if (avi->Height == INT32_MIN) return std::nullopt;
  clip.Height = std::abs(avi->Height);
  const int64_t frameUs = avi->FrameUs > 0 ? avi->FrameUs : avi->HeaderFrameUs > 0 ? avi->HeaderFrameUs : kDefaultFrameUs;
  clip.FrameUs = std::clamp(frameUs, kMinFrameUs, kMaxFrameUs);
  clip.Frames = std::move(avi->Frames);
  clip.Sound = SoundOf(*avi);
  return clip;
}

std::vector<uint8_t> MakeMjpegAvi(int width, int height, int framesPerSecond,
                                  const std::vector<std::vector<uint8_t>>& jpegFrames, const WAVEFORMATEX* sound,
                                  const std::vector<uint8_t>& pcm) {
  if (width <= 0 || height <= 0 || framesPerSecond <= 0) throw ERangeError("AVI of no pictures");
  const auto frames = static_cast<uint32_t>(jpegFrames.size());
  const bool withSound = sound && sound->nBlockAlign > 0;
  size_t largest = 0;
  for (const auto& f : jpegFrames) largest = std::max(largest, f.size());
  const uint32_t usPerFrame = 1'000'000u / static_cast<uint32_t>(framesPerSecond);

  std::vector<uint8_t> out;
  const size_t riff = OpenChunk(out, Tag("RIFF"), Tag("AVI "));
  const size_t hdrl = OpenChunk(out, Tag("LIST"), Tag("hdrl"));
  const size_t avih = OpenChunk(out, Tag("avih"));
  Put32(out, usPerFrame);
  Put32(out, 0);      // the most bytes a second
  Put32(out, 0);      // padding granularity
  Put32(out, 0x10);   // has an index
  Put32(out, frames);
  Put32(out, 0);      // initial frames
  Put32(out, withSound ? 2 : 1);
  Put32(out, static_cast<uint32_t>(largest));
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  PutZeros(out, 16);
  CloseChunk(out, avih);

  const auto streamHeader = [&](uint32_t type, uint32_t handler, uint32_t scale, uint32_t rate, uint32_t length,
                                uint32_t sampleSize, bool picture) {
    const size_t strh = OpenChunk(out, Tag("strh"));
    PutTag(out, type);
    PutTag(out, handler);
    Put32(out, 0);  // flags
    Put32(out, 0);  // priority and language
    Put32(out, 0);  // initial frames
    Put32(out, scale);
    Put32(out, rate);
    Put32(out, 0);  // start
    Put32(out, length);
    Put32(out, static_cast<uint32_t>(largest));
    Put32(out, 0xFFFFFFFFu);  // quality: the default
    Put32(out, sampleSize);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, picture ? static_cast<uint32_t>(width) : 0);
    Put16(out, picture ? static_cast<uint32_t>(height) : 0);
    CloseChunk(out, strh);
  };

  const size_t video = OpenChunk(out, Tag("LIST"), Tag("strl"));
  streamHeader(Tag("vids"), Tag("MJPG"), 1, static_cast<uint32_t>(framesPerSecond), frames, 0, true);
  const size_t bih = OpenChunk(out, Tag("strf"));
  PutBmpInfoHeader(out, {.Width = width,
                         .Height = height,
                         .BitCount = 24,
                         .Compression = Tag("MJPG"),
                         .ImageSize = static_cast<uint32_t>(uint64_t(width) * height * 3)});
  CloseChunk(out, bih);
  CloseChunk(out, video);

  const uint64_t samples = withSound ? pcm.size() / sound->nBlockAlign : 0;
  if (withSound) {
    const size_t audio = OpenChunk(out, Tag("LIST"), Tag("strl"));
    streamHeader(Tag("auds"), 0, sound->nBlockAlign, sound->nAvgBytesPerSec, static_cast<uint32_t>(samples),
                 sound->nBlockAlign, false);
    const size_t wfx = OpenChunk(out, Tag("strf"));
    Put16(out, WAVE_FORMAT_PCM);
    Put16(out, sound->nChannels);
    Put32(out, sound->nSamplesPerSec);
    Put32(out, sound->nAvgBytesPerSec);
    Put16(out, sound->nBlockAlign);
    Put16(out, sound->wBitsPerSample);
    Put16(out, 0);
    CloseChunk(out, wfx);
    CloseChunk(out, audio);
  }
  CloseChunk(out, hdrl);

  // The pictures, each followed by its share of the sound; the index points at them from the
  // list's type.
  std::vector<uint8_t> index;
  const size_t movi = OpenChunk(out, Tag("LIST"), Tag("movi"));
  const size_t moviType = movi + 4;
  const auto addChunk = [&](uint32_t id, const uint8_t* data, size_t size, uint32_t flags) {
    PutTag(index, id);
    Put32(index, flags);
    Put32(index, static_cast<uint32_t>(out.size() - moviType));
    Put32(index, static_cast<uint32_t>(size));
    const size_t at = OpenChunk(out, id);
    out.insert(out.end(), data, data + size);
    CloseChunk(out, at);
  };
  for (uint32_t i = 0; i < frames; ++i) {
    addChunk(Tag("00dc"), jpegFrames[i].data(), jpegFrames[i].size(), 0x10);
    if (!withSound) continue;
    const uint64_t from = samples * i / frames, to = samples * (i + 1) / frames;
    if (to > from)
      addChunk(Tag("01wb"), pcm.data() + from * sound->nBlockAlign, (to - from) * sound->nBlockAlign, 0);
  }
  CloseChunk(out, movi);
  const size_t idx1 = OpenChunk(out, Tag("idx1"));
  out.insert(out.end(), index.begin(), index.end());
  CloseChunk(out, idx1);
  CloseChunk(out, riff);
  return out;
}

}  // namespace platform
