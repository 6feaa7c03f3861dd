#include "platform/media/AudioDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaLibraries.h"
#include "platform/media/RiffMedia.h"

namespace platform {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;
// A single decoded frame larger than this is taken for damage, not sound.
constexpr size_t kMaxFrameBytes = size_t{64} << 20;
constexpr AVRational kHundredNs = {1, 10'000'000};

struct TSwrFreer {
  void operator()(SwrContext* c) const { swr_free(&c); }
};

bool IsEightBitPcm(AVCodecID id) {
  return id == AV_CODEC_ID_PCM_U8 || id == AV_CODEC_ID_PCM_S8 || id == AV_CODEC_ID_PCM_S8_PLANAR;
}

// A channel layout that frees what it holds.
struct TLayout {
  TLayout() = default;
  // A frame's layout; one that names no channels becomes the usual layout of that many.
  explicit TLayout(const AVChannelLayout& layout) {
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&L, &layout) < 0)
      av_channel_layout_default(&L, layout.nb_channels);
  }
  explicit TLayout(int channels) { av_channel_layout_default(&L, channels); }
  ~TLayout() { av_channel_layout_uninit(&L); }
  TLayout(const TLayout&) = delete;
  TLayout& operator=(const TLayout&) = delete;
  void Swap(TLayout& other) { std::swap(L, other.L); }
  AVChannelLayout L{};
};

}  // namespace

struct TAudioDecoder::TImpl {
  std::unique_ptr<TStream> Stream;
  std::string Hint;
  // Declared so that they go in the right order: the format context before the I/O it reads.
  TIoPtr Io;
  TDemuxerPtr Demuxer;
  TCodecPtr Codec;
  std::unique_ptr<SwrContext, TSwrFreer> Converter;
  TPacketPtr Packet{av_packet_alloc()};
  TFramePtr Frame{av_frame_alloc()};
  int StreamIndex = -1;
  // What the bytes were found to be at the first open; a rewind opens them as that again.
  const AVInputFormat* Container = nullptr;

  WAVEFORMATEX Format;
  AVSampleFormat OutputFormat = AV_SAMPLE_FMT_S16;
  int64_t Duration = 0;

  // What the converter made and Read has not handed out yet.
  std::vector<uint8_t> Pending;
  size_t PendingPos = 0;
  uint64_t Skip = 0;  // bytes still to drop after a seek
  uint64_t Delivered = 0;
  bool Draining = false;
  bool Ended = false;
  // The input the converter was set up for.
  int ConverterFormat = -1;
  int ConverterRate = 0;
  TLayout ConverterLayout;

  void Open();
  void Restart();
  bool DecodeMore();
  void Convert(const AVFrame& frame);
  size_t Read(uint8_t* out, size_t size);
};

void TAudioDecoder::TImpl::Open() {
  if (!Packet || !Frame) throw EMediaError(E_FAIL);
  Io = OpenStreamIo(*Stream);
  // Packets a stream of doubtful codec is probed with (a wave file may carry compressed sound): a
  // few suffice, and the usual 2500 run every format's probe over up to ten megabytes of a long
  // wave file at each open and each rewind.
  Demuxer = OpenDemuxer(Io.get(), Hint, [](AVFormatContext* d) { d->max_probe_packets = 4; }, Container);
  AVFormatContext* demuxer = Demuxer.get();
  Container = demuxer->iformat;
  // Reading ahead for what the header did not say costs milliseconds a file: only when needed.
  const auto known = [](AVFormatContext* d) {
    const int i = av_find_best_stream(d, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (i < 0) return false;
    const AVStream* st = d->streams[i];
    return st->codecpar->codec_id != AV_CODEC_ID_NONE && st->codecpar->sample_rate > 0 &&
           st->codecpar->ch_layout.nb_channels > 0 && (st->duration > 0 || d->duration > 0);
  };
  if (!known(demuxer))
    if (const int rc = avformat_find_stream_info(demuxer, nullptr); rc < 0) FailMedia(rc, VFW_E_UNKNOWN_FILE_TYPE);
  StreamIndex = av_find_best_stream(demuxer, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (StreamIndex < 0) throw EMediaError(MS_E_NOSTREAM);
  const AVStream* stream = demuxer->streams[StreamIndex];
  const AVCodecParameters* par = stream->codecpar;
  Codec = OpenDecoder(*par);
  const int channels = Codec->ch_layout.nb_channels;
  const int rate = Codec->sample_rate;
  if (channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxRate) throw EMediaError(MS_E_INCOMPATIBLE);
  const bool eightBit = IsEightBitPcm(par->codec_id);
  OutputFormat = eightBit ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
  Format = PcmFormat(static_cast<uint32_t>(rate), static_cast<uint16_t>(channels), eightBit ? 8 : 16);

  int64_t duration = 0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    duration = av_rescale_q(stream->duration, stream->time_base, kHundredNs);
  else if (demuxer->duration != AV_NOPTS_VALUE && demuxer->duration > 0)
    duration = av_rescale_q(demuxer->duration, AV_TIME_BASE_Q, kHundredNs);
  Duration = std::max<int64_t>(0, duration);
}

// Back to the start of the stream: the simplest seek every container allows.
void TAudioDecoder::TImpl::Restart() {
  Converter.reset();
  Codec.reset();
  Demuxer.reset();
  Io.reset();
  TLayout none;
  ConverterLayout.Swap(none);
  ConverterFormat = -1;
  ConverterRate = 0;
  Pending.clear();
  PendingPos = 0;
  Skip = 0;
  Delivered = 0;
  Draining = Ended = false;
  Stream->Seek(0, soBeginning);
  const WAVEFORMATEX before = Format;
  Open();
  if (!(Format == before)) throw EMediaError(MS_E_INCOMPATIBLE);
}

void TAudioDecoder::TImpl::Convert(const AVFrame& frame) {
  TLayout in(frame.ch_layout);
  // Samples already in the output's form (a wave file's, mostly) are taken as they are, as long as
  // no converter has begun: one that has may still hold samples that come before these.
  if (!Converter && frame.format == OutputFormat && frame.sample_rate == static_cast<int>(Format.nSamplesPerSec)) {
    const TLayout out(Format.nChannels);
    if (av_channel_layout_compare(&in.L, &out.L) == 0) {
      const size_t bytes = static_cast<size_t>(frame.nb_samples) * Format.nBlockAlign;
      if (bytes > kMaxFrameBytes) throw EMediaError(E_FAIL);
      Pending.insert(Pending.end(), frame.extended_data[0], frame.extended_data[0] + bytes);
      return;
    }
  }
  if (!Converter || frame.format != ConverterFormat || frame.sample_rate != ConverterRate ||
      av_channel_layout_compare(&in.L, &ConverterLayout.L) != 0) {
    TLayout out(Format.nChannels);
    SwrContext* swr = nullptr;
    const int rc = swr_alloc_set_opts2(&swr, &out.L, OutputFormat, static_cast<int>(Format.nSamplesPerSec), &in.L,
                                       static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    Converter.reset(swr);
    if (rc < 0 || !swr || swr_init(swr) < 0) {
      Converter.reset();
      throw EMediaError(E_FAIL);
    }
    ConverterFormat = frame.format;
    ConverterRate = frame.sample_rate;
    ConverterLayout.Swap(in);
  }
  const int room = swr_get_out_samples(Converter.get(), frame.nb_samples);
  if (room < 0 || static_cast<size_t>(room) * Format.nBlockAlign > kMaxFrameBytes) throw EMediaError(E_FAIL);
  if (room == 0) return;
  // Read empties Pending before it asks for more.
  const size_t at = Pending.size();
  Pending.resize(at + static_cast<size_t>(room) * Format.nBlockAlign);
  uint8_t* out = Pending.data() + at;
  const int got =
      swr_convert(Converter.get(), &out, room, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
  if (got < 0) throw EMediaError(E_FAIL);
  Pending.resize(at + static_cast<size_t>(got) * Format.nBlockAlign);
}

bool TAudioDecoder::TImpl::DecodeMore() {
  if (!Codec) throw EMediaError(E_FAIL);  // a rewind that failed left nothing to decode with
  for (;;) {
    int rc = avcodec_receive_frame(Codec.get(), Frame.get());
    if (rc == 0) {
      struct TUnref {
        AVFrame* F;
        ~TUnref() { av_frame_unref(F); }
      } unref{Frame.get()};
      if (Frame->nb_samples > 0 && Frame->ch_layout.nb_channels > 0) Convert(*Frame);
      return true;
    }
    if (rc == AVERROR_EOF) {
      // What the converter still holds (a resampler's tail).
      if (Converter) {
        const size_t at = Pending.size();
        const int room = swr_get_out_samples(Converter.get(), 0);
        if (room > 0) {
          Pending.resize(at + static_cast<size_t>(room) * Format.nBlockAlign);
          uint8_t* out = Pending.data() + at;
          const int got = swr_convert(Converter.get(), &out, room, nullptr, 0);
          Pending.resize(at + static_cast<size_t>(std::max(got, 0)) * Format.nBlockAlign);
        }
      }
      Ended = true;
      return false;
    }
    if (rc == AVERROR_INVALIDDATA) continue;  // a damaged frame: skipped
    if (rc != AVERROR(EAGAIN)) FailMedia(rc, E_FAIL);
    if (Draining) {
      Ended = true;
      return false;
    }
    rc = av_read_frame(Demuxer.get(), Packet.get());
    if (rc < 0) {
      // The end of the file, or as much of a truncated one as can be read.
      avcodec_send_packet(Codec.get(), nullptr);
      Draining = true;
      continue;
    }
    const bool ours = Packet->stream_index == StreamIndex;
    rc = ours ? avcodec_send_packet(Codec.get(), Packet.get()) : 0;
    av_packet_unref(Packet.get());
    if (rc < 0 && rc != AVERROR_INVALIDDATA && rc != AVERROR(EAGAIN)) FailMedia(rc, E_FAIL);
  }
}

size_t TAudioDecoder::TImpl::Read(uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (PendingPos == Pending.size()) {
      Pending.clear();
      PendingPos = 0;
      if (Ended || Delivered + Skip >= kMaxOutputBytes) break;
      DecodeMore();
      continue;
    }
    size_t n = Pending.size() - PendingPos;
    if (Skip > 0) {
      n = static_cast<size_t>(std::min<uint64_t>(n, Skip));
      PendingPos += n;
      Skip -= n;
      continue;
    }
    n = static_cast<size_t>(std::min<uint64_t>({n, size - done, kMaxOutputBytes - Delivered}));
    std::memcpy(out + done, Pending.data() + PendingPos, n);
    PendingPos += n;
    done += n;
    Delivered += n;
    if (Delivered >= kMaxOutputBytes) break;
  }
  return done;
}

// PCM that lies in the file as it is played: reading is copying its spans in turn.
struct TAudioDecoder::TPcm {
  std::unique_ptr<TStream> Stream;
  TPcmLayout Layout;
  uint64_t Pos = 0;  // bytes of the sound delivered
  size_t Span = 0;   // the span Pos lies in
  uint64_t SpanStart = 0;

  int64_t Duration() const {
    const uint64_t frames = Layout.Bytes / Layout.Format.nBlockAlign;
    const uint32_t rate = Layout.Format.nSamplesPerSec;  // rounded to the nearest 100 ns
    return static_cast<int64_t>((static_cast<unsigned __int128>(frames) * 10'000'000 + rate / 2) / rate);
  }
  // Reads the layout again, as the media libraries open the file again to rewind it: a file that
  // has changed under us into something else fails here.
  void Rewind() {
    std::optional<TPcmLayout> again;
    try {
      again = FindRiffPcm(*Stream);
    } catch (const EStreamError&) {
    }
    if (!again) throw EMediaError(VFW_E_UNKNOWN_FILE_TYPE);
    if (!(again->Format == Layout.Format)) throw EMediaError(MS_E_INCOMPATIBLE);
    Layout = std::move(*again);
  }
  void MoveTo(uint64_t pos) {
    Pos = std::min({pos, Layout.Bytes, kMaxOutputBytes});
    Span = 0;
    SpanStart = 0;
    while (Span < Layout.Spans.size() && SpanStart + Layout.Spans[Span].Size <= Pos) SpanStart += Layout.Spans[Span++].Size;
  }
  size_t Read(uint8_t* out, size_t size) {
    size_t done = 0;
    const uint64_t end = std::min(Layout.Bytes, kMaxOutputBytes);
    while (done < size && Pos < end && Span < Layout.Spans.size()) {
      const TByteSpan& span = Layout.Spans[Span];
      const uint64_t inSpan = Pos - SpanStart;
      const auto n = static_cast<size_t>(std::min<uint64_t>({span.Size - inSpan, size - done, end - Pos}));
      const int64_t at = span.Offset + static_cast<int64_t>(inSpan);
      const int64_t got = Stream->Seek(at, soBeginning) == at ? Stream->Read(out + done, static_cast<int64_t>(n)) : 0;
      if (got <= 0) break;  // the file shrank under us: the sound ends here
      done += static_cast<size_t>(got);
      Pos += static_cast<uint64_t>(got);
      if (Pos - SpanStart >= span.Size) SpanStart += Layout.Spans[Span++].Size;
    }
    return done;
  }
};

TAudioDecoder::TAudioDecoder(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}
TAudioDecoder::TAudioDecoder(std::unique_ptr<TPcm> pcm) : FPcm(std::move(pcm)) {}
TAudioDecoder::~TAudioDecoder() = default;

std::unique_ptr<TAudioDecoder> TAudioDecoder::Open(const AnsiString& fileName) {
  if (!FileExists(fileName)) throw EMediaError(HResultFromErrno(ENOENT));
  std::unique_ptr<TStream> stream;
  try {
    stream = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyNone);
  } catch (const EFOpenError&) {
    throw EMediaError(HResultFromErrno(EACCES));
  }
  return Open(std::move(stream), MapPath(fileName));
}

std::unique_ptr<TAudioDecoder> TAudioDecoder::Open(std::unique_ptr<TStream> stream, const std::string& nameHint) {
  try {
    // An empty one goes to the media libraries, which take its length from its header's count.
    if (std::optional<TPcmLayout> layout = FindRiffPcm(*stream); layout && layout->Bytes > 0) {
      auto pcm = std::make_unique<TPcm>();
      pcm->Stream = std::move(stream);
      pcm->Layout = std::move(*layout);
      return std::unique_ptr<TAudioDecoder>(new TAudioDecoder(std::move(pcm)));
    }
  } catch (const EStreamError&) {
    throw EMediaError(VFW_E_UNKNOWN_FILE_TYPE);
  }
  auto impl = std::make_unique<TImpl>();
  impl->Stream = std::move(stream);
  impl->Stream->Seek(0, soBeginning);
  impl->Hint = nameHint;
  impl->Open();
  return std::unique_ptr<TAudioDecoder>(new TAudioDecoder(std::move(impl)));
}

const WAVEFORMATEX& TAudioDecoder::Format() const { return FPcm ? FPcm->Layout.Format : FImpl->Format; }
int64_t TAudioDecoder::Duration() const { return FPcm ? FPcm->Duration() : FImpl->Duration; }

size_t TAudioDecoder::Read(void* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  if (FPcm) return FPcm->Read(static_cast<uint8_t*>(buffer), size);
  return FImpl->Read(static_cast<uint8_t*>(buffer), size);
}

void TAudioDecoder::Seek(int64_t time) {
  time = std::clamp<int64_t>(time, 0, Duration());
  const WAVEFORMATEX& format = Format();
  // Whole frames up to the time, in 128-bit so a long file cannot overflow.
  const auto frames = static_cast<unsigned __int128>(time) * format.nSamplesPerSec / 10'000'000;
  const auto bytes = static_cast<uint64_t>(std::min<unsigned __int128>(frames * format.nBlockAlign, kMaxOutputBytes));
  if (FPcm) {
    FPcm->Rewind();
    FPcm->MoveTo(bytes);
    return;
  }
  FImpl->Restart();
  FImpl->Skip = bytes;
}

}  // namespace platform
