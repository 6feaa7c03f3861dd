#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaLibraries.h"
#include "platform/media/RiffMedia.h"

namespace platform {
namespace {

// What the decoder may make of one picture, whatever the file claims: the planes of an 8192 x 8192
// picture in the usual 12 bits a pixel, about 100 MB. Counted in bytes, since a picture of four or
// eight bytes a pixel takes that many times the memory and time of its pixel count.
constexpr int64_t kMaxPictureBytes = int64_t{8192} * 8192 * 3 / 2;
// The probe's decoders, whose buffers we cannot see, may make pictures of at most this many pixels,
// which in the widest pixel format (8 bytes) is the same budget.
constexpr int64_t kMaxProbePixels = kMaxPictureBytes / 8;
// Packets read without a picture coming out before the clip is taken for broken.
constexpr int kMaxPacketsWithoutFrame = 512;
constexpr int64_t kMaxFrameGapUs = 1'000'000;
constexpr int64_t kMinDecodedFrameUs = 1'000;
constexpr int64_t kDefaultDecodedFrameUs = 40'000;
constexpr AVRational kMicroseconds = {1, 1'000'000};
// The scaler's vector code writes up to 60 bytes past the end of a row (and so past the end of the
// last one): it writes into a picture with this much room after every row.
constexpr int kScalerOverrun = 128;

// The largest size within kMaxFrameSide x kMaxFrameSide with the frame's shape.
TSize FittedSize(int width, int height) {
  const int side = TVideoPlayer::kMaxFrameSide;
  if (width <= side && height <= side) return {width, height};
  const double scale = std::min(double(side) / width, double(side) / height);
  return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, side),
          std::clamp(static_cast<int>(std::lround(height * scale)), 1, side)};
}

// Decoders the stream probe opens get a picture limit within our budget.
void FindStreamInfo(AVFormatContext* demuxer) {
  std::vector<AVDictionary*> options(demuxer->nb_streams, nullptr);
  for (AVDictionary*& o : options) {
    av_dict_set_int(&o, "max_pixels", kMaxProbePixels, 0);
    av_dict_set(&o, "threads", "1", 0);
  }
  const int rc = avformat_find_stream_info(demuxer, options.data());
  for (AVDictionary*& o : options) av_dict_free(&o);
  if (rc < 0) FailMedia(rc, VFW_E_UNKNOWN_FILE_TYPE);
}

}  // namespace

struct TVideoPlayer::TState {
  std::unique_ptr<TStream> Stream;
  // Declared so that they go in the right order: the format context before the I/O it reads.
  TIoPtr Io;
  TDemuxerPtr Demuxer;
  TCodecPtr Codec;
  TScalerPtr Scaler;  // made for the first picture, which every other one is like
  // The scaler's output, rows top-down with room after each; never read before it is written, so
  // not cleared either (a tall narrow clip's is mostly room).
  std::unique_ptr<uint8_t[]> Scratch;
  int ScratchStride = 0;
  TPacketPtr Packet{av_packet_alloc()};
  TFramePtr Next{av_frame_alloc()};   // decoded, waiting for its time
  TFramePtr Shown{av_frame_alloc()};  // due now, to be converted
  int StreamIndex = -1;
  AVRational TimeBase{0, 1};
  int64_t FrameUs = kDefaultDecodedFrameUs;
  TSize Size;
  uint32_t DurationMs = 0;
  TBitmap Output;
  bool HasOutput = false;

  bool HasNext = false;  // Next holds a frame
  int64_t NextDueUs = 0;
  int64_t LastDueUs = -1;  // the frame before Next; -1 before the first
  int64_t FirstPts = AV_NOPTS_VALUE;
  int64_t EndUs = 0;  // when the frame shown last has had its time
  bool Draining = false;
  bool Playing = false;
  uint64_t StartUs = 0;

  // The size and pixel format of a picture.
  struct TShape {
    int Width = 0;
    int Height = 0;
    int Format = AV_PIX_FMT_NONE;
    bool operator==(const TShape&) const = default;
  };
  TShape FirstPicture;  // of the first frame decoded
  TShape FirstBuffer;   // of the first picture buffer the decoder asked for

  void Open(const std::string& hint);
  static int GetPictureBuffer(AVCodecContext* codec, AVFrame* frame, int flags);
  bool DecodeNext();
  int64_t DueTime(int64_t pts) const;
  bool Present();
  int64_t Elapsed() const { return static_cast<int64_t>(AppClock().NowMicroseconds() - StartUs); }
};

void TVideoPlayer::TState::Open(const std::string& hint) {
  if (!Packet || !Next || !Shown) throw EMediaError(E_FAIL);
  Io = OpenStreamIo(*Stream);
  Demuxer = OpenDemuxer(Io.get(), hint, [](AVFormatContext* d) { d->max_probe_packets = 8; });
  AVFormatContext* demuxer = Demuxer.get();
  const auto known = [](AVFormatContext* d) {
    const int i = av_find_best_stream(d, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (i < 0) return false;
    const AVCodecParameters* par = d->streams[i]->codecpar;
    return par->codec_id != AV_CODEC_ID_NONE && par->width > 0 && par->height > 0;
  };
  // Most files say in their header what the probe would find out by decoding.
  if (!known(demuxer)) FindStreamInfo(demuxer);
  StreamIndex = av_find_best_stream(demuxer, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (StreamIndex < 0) throw EMediaError(MS_E_NOSTREAM);
  const AVStream* stream = demuxer->streams[StreamIndex];
  // Pixels first (a picture holds at least a byte a pixel but in formats of less), bytes when the
  // decoder asks for the picture's memory.
  Codec = OpenDecoder(*stream->codecpar, [](AVCodecContext* c) { c->max_pixels = kMaxPictureBytes; });
  Codec->opaque = this;
  Codec->get_buffer2 = GetPictureBuffer;

  if (stream->time_base.num > 0 && stream->time_base.den > 0) TimeBase = stream->time_base;
  // The guess needs the probe's rate; a header that was enough to skip the probe states its own.
  AVRational rate = av_guess_frame_rate(demuxer, const_cast<AVStream*>(stream), nullptr);
  if (rate.num <= 0 || rate.den <= 0) rate = stream->avg_frame_rate;
  if (rate.num > 0 && rate.den > 0)
    FrameUs = std::clamp<int64_t>(av_rescale(1'000'000, rate.den, rate.num), kMinDecodedFrameUs, kMaxFrameGapUs);
  int64_t duration = 0;
  if (stream->duration > 0 && TimeBase.num > 0) duration = av_rescale_q(stream->duration, TimeBase, {1, 1000});
  else if (demuxer->duration > 0) duration = av_rescale_q(demuxer->duration, AV_TIME_BASE_Q, {1, 1000});
  DurationMs = static_cast<uint32_t>(std::clamp<int64_t>(duration, 0, UINT32_MAX));

  // A clip is playable once its first picture decodes.
  if (!DecodeNext()) throw EMediaError(MS_E_INCOMPATIBLE);
  Size = FittedSize(Next->width, Next->height);
  Output.SetPixelFormat(pf32bit);
  Output.SetSize(Size.cx, Size.cy);
  ScratchStride = (Size.cx * 4 + kScalerOverrun + 63) / 64 * 64;
  Scratch = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(ScratchStride) * Size.cy);
}

// When a frame of that time stamp is due, counted from the first frame: never before the frame
// ahead of it, never more than a gap after it.
int64_t TVideoPlayer::TState::DueTime(int64_t pts) const {
  if (LastDueUs < 0) return 0;
  int64_t us = LastDueUs + FrameUs;
  int64_t delta = 0;
  if (pts != AV_NOPTS_VALUE && FirstPts != AV_NOPTS_VALUE && TimeBase.num > 0 &&
      !__builtin_sub_overflow(pts, FirstPts, &delta))
    us = av_rescale_q(delta, TimeBase, kMicroseconds);
  return std::clamp(us, LastDueUs, LastDueUs + kMaxFrameGapUs);
}

// The decoder asks for the memory of each picture here: one over the byte budget, or of another
// size or format than the first, is refused, so the decoder fails that picture instead of decoding
// into it. Otherwise a few bytes of a clip that changes its picture size part-way could have every
// later frame decoded at the largest size the limit allows, to be scaled down to the clip's size
// again.
int TVideoPlayer::TState::GetPictureBuffer(AVCodecContext* codec, AVFrame* frame, int flags) {
  TShape& first = static_cast<TState*>(codec->opaque)->FirstBuffer;
  const TShape shape{frame->width, frame->height, frame->format};
  const int bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
  if (bytes < 0 || bytes > kMaxPictureBytes) return AVERROR(ENOMEM);
  if (first.Width == 0) first = shape;
  else if (!(shape == first)) return AVERROR_INVALIDDATA;
  return avcodec_default_get_buffer2(codec, frame, flags);
}

// Decodes the next picture into Next; false at the end of the clip or at a failure, which a
// picture of another size or format than the first one is (the output and its scaler are made for
// that one).
bool TVideoPlayer::TState::DecodeNext() {
  HasNext = false;
  for (int packets = 0;;) {
    int rc = avcodec_receive_frame(Codec.get(), Next.get());
    if (rc == 0) {
      const TShape shape{Next->width, Next->height, Next->format};
      if (FirstPicture.Width == 0) FirstPicture = shape;
      if (shape.Width <= 0 || shape.Height <= 0 || !(shape == FirstPicture)) {
        av_frame_unref(Next.get());
        return false;
      }
      const int64_t pts = Next->best_effort_timestamp;
      if (FirstPts == AV_NOPTS_VALUE) FirstPts = pts;
      NextDueUs = DueTime(pts);
      LastDueUs = NextDueUs;
      HasNext = true;
      return true;
    }
    if (rc != AVERROR(EAGAIN) || Draining || ++packets > kMaxPacketsWithoutFrame) return false;
    rc = av_read_frame(Demuxer.get(), Packet.get());
    if (rc < 0) {
      // The end of the file, or as much of a damaged one as can be read: what the decoder holds.
      avcodec_send_packet(Codec.get(), nullptr);
      Draining = true;
      continue;
    }
    rc = Packet->stream_index == StreamIndex ? avcodec_send_packet(Codec.get(), Packet.get()) : 0;
    av_packet_unref(Packet.get());
    if (rc < 0) return false;
  }
}

// Converts the frame due now into the output bitmap, through the scratch picture the scaler may
// overrun; the bitmap keeps its rows bottom-up.
bool TVideoPlayer::TState::Present() {
  const AVFrame& f = *Shown;
  if (!Scaler) {
    Scaler.reset(sws_getContext(f.width, f.height, static_cast<AVPixelFormat>(f.format), Size.cx, Size.cy,
                                AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!Scaler) return false;
  }
  uint8_t* rows[4] = {Scratch.get(), nullptr, nullptr, nullptr};
  const int strides[4] = {ScratchStride, 0, 0, 0};
  if (sws_scale(Scaler.get(), f.data, f.linesize, 0, f.height, rows, strides) <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(Size.cx) * 4;
  TDib& dib = *Output.Dib();
  for (int y = 0; y < Size.cy; ++y)
    std::memcpy(dib.ScanLine(y), Scratch.get() + static_cast<size_t>(y) * ScratchStride, rowBytes);
  HasOutput = true;
  return true;
}

// A Motion-JPEG AVI: every picture a JPEG of its own, due at its index times the frame period.
struct TVideoPlayer::TMjpeg {
  std::unique_ptr<TStream> Stream;
  TMjpegLayout Clip;
  std::vector<uint8_t> Bytes;  // the picture being decoded
  TBitmap Output;
  bool HasOutput = false;
  size_t Shown = 0;       // pictures shown so far
  size_t Playable = 0;    // pictures up to the first that fails (all until one does)
  bool Playing = false;
  uint64_t StartUs = 0;

  int64_t Elapsed() const { return static_cast<int64_t>(AppClock().NowMicroseconds() - StartUs); }
  int64_t EndUs() const { return static_cast<int64_t>(Playable) * Clip.FrameUs; }

  // Decodes picture i into the output; false for one that is damaged or of another size than the
  // clip's, which ends the clip before it.
  bool Decode(size_t i) {
    const TByteSpan& span = Clip.Frames[i];
    Bytes.resize(span.Size);
    if (Stream->Seek(span.Offset, soBeginning) != span.Offset ||
        Stream->Read(Bytes.data(), span.Size) != static_cast<int64_t>(span.Size))
      return false;
    std::shared_ptr<TDib> picture;
    try {
      picture = DecodeJpeg(Bytes.data(), Bytes.size(), int64_t{Clip.Width} * Clip.Height);
    } catch (const EInvalidGraphic&) {
      return false;
    }
    if (picture->Width() != Clip.Width || picture->Height() != Clip.Height || picture->BitsPerPixel() != 24)
      return false;
    TDib& out = *Output.Dib();
    for (int y = 0; y < Clip.Height; ++y) {
      const uint8_t* src = picture->ScanLine(y);
      uint8_t* dst = out.ScanLine(y);
      for (int x = 0; x < Clip.Width; ++x, src += 3, dst += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 0;
      }
    }
    HasOutput = true;
    return true;
  }
};

TVideoPlayer::TVideoPlayer() = default;
TVideoPlayer::~TVideoPlayer() = default;

bool TVideoPlayer::Open(const AnsiString& fileName) {
  Close();
  if (!FileExists(fileName)) return false;
  std::unique_ptr<TStream> stream;
  try {
    stream = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyNone);
  } catch (const EFOpenError&) {
    return false;
  }
  return Open(std::move(stream), MapPath(fileName));
}

bool TVideoPlayer::Open(std::unique_ptr<TStream> stream, const std::string& nameHint) {
  Close();
  try {
    if (std::optional<TMjpegLayout> clip = FindMjpegAvi(*stream)) {
      // Pictures the player would scale down go to the media libraries, which do.
      if (clip->Width > kMaxFrameSide || clip->Height > kMaxFrameSide || clip->Frames.empty()) return false;
      auto mjpeg = std::make_unique<TMjpeg>();
      mjpeg->Stream = std::move(stream);
      mjpeg->Clip = std::move(*clip);
      mjpeg->Output.SetPixelFormat(pf32bit);
      mjpeg->Output.SetSize(mjpeg->Clip.Width, mjpeg->Clip.Height);
      // A clip is playable once its first picture decodes.
      if (!mjpeg->Decode(0)) return false;
      mjpeg->HasOutput = false;
      mjpeg->Playable = mjpeg->Clip.Frames.size();
      FMjpeg = std::move(mjpeg);
      return true;
    }
  } catch (const EStreamError&) {
    return false;
  }
  auto state = std::make_unique<TState>();
  state->Stream = std::move(stream);
  try {
    state->Stream->Seek(0, soBeginning);
    state->Open(nameHint);
  } catch (const EMediaError&) {
    return false;
  } catch (const EStreamError&) {
    return false;
  }
  FState = std::move(state);
  return true;
}

void TVideoPlayer::Close() {
  FState.reset();
  FMjpeg.reset();
}
bool TVideoPlayer::IsOpen() const { return FState || FMjpeg; }
int TVideoPlayer::Width() const { return FMjpeg ? FMjpeg->Clip.Width : FState ? FState->Size.cx : 0; }
int TVideoPlayer::Height() const { return FMjpeg ? FMjpeg->Clip.Height : FState ? FState->Size.cy : 0; }
uint32_t TVideoPlayer::DurationMilliseconds() const {
  if (FMjpeg)
    return static_cast<uint32_t>(std::min<int64_t>(FMjpeg->EndUs() / 1000, UINT32_MAX));
  return FState ? FState->DurationMs : 0;
}

void TVideoPlayer::Play() {
  if (FMjpeg && !FMjpeg->Playing) {
    FMjpeg->Playing = true;
    FMjpeg->StartUs = AppClock().NowMicroseconds();
  }
  if (!FState || FState->Playing) return;
  FState->Playing = true;
  FState->StartUs = AppClock().NowMicroseconds();
}

const TBitmap* TVideoPlayer::CurrentFrame() {
  if (FMjpeg) {
    TMjpeg& m = *FMjpeg;
    if (!m.Playing) return nullptr;
    // Pictures whose time has passed unseen are skipped without being decoded.
    const int64_t now = m.Elapsed();
    const auto due = static_cast<size_t>(std::min<int64_t>(now / m.Clip.FrameUs + 1, static_cast<int64_t>(m.Playable)));
    if (due > m.Shown) {
      m.Shown = due;
      if (!m.Decode(due - 1)) {
        // A damaged picture ends the clip where it is, the last good one still showing.
        m.Playable = m.Shown = due - 1;
      }
    }
    return m.HasOutput ? &m.Output : nullptr;
  }
  if (!FState || !FState->Playing) return nullptr;
  TState& s = *FState;
  const int64_t now = s.Elapsed();
  bool fresh = false;
  // Frames whose time has passed unseen are skipped without being converted.
  while (s.HasNext && s.NextDueUs <= now) {
    std::swap(s.Shown, s.Next);
    av_frame_unref(s.Next.get());
    s.EndUs = s.NextDueUs + s.FrameUs;
    fresh = true;
    s.DecodeNext();
  }
  if (fresh) {
    // A picture the scaler cannot take ends the clip where it is.
    if (!s.Present()) {
      s.HasNext = false;
      s.EndUs = std::min(s.EndUs, now);
    }
    av_frame_unref(s.Shown.get());
  }
  return s.HasOutput ? &s.Output : nullptr;
}

bool TVideoPlayer::Ended() const {
  if (FMjpeg) return FMjpeg->Playing && FMjpeg->Elapsed() >= FMjpeg->EndUs();
  if (!FState) return true;
  if (!FState->Playing) return false;
  return !FState->HasNext && FState->Elapsed() >= FState->EndUs;
}

}  // namespace platform
