/*
 * Encodes pictures as MPEG-4 and muxes them, with optional raw PCM, into an AVI through the FFmpeg
 * libraries. The constructor checks its arguments, sets up the encoder and the streams, and only
 * then opens the file and writes the header. A picture goes by way of the source frame, the scaler
 * and the encoder to the muxer, while sound goes straight to the muxer. Both paths fill the same
 * packet. Finish drains the encoder, writes the trailer and closes the file, after which both
 * paths refuse more.
 */
#include "platform/media/VideoWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/Path.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaLibraries.h"

namespace platform {
namespace {

// Freeing a format context does not close its I/O context, so that goes first. The pointer is null
// when the file was never opened or Finish has already closed it.
struct TOutputCloser {
  void operator()(AVFormatContext* c) const {
    if (c->pb) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};

void Check(int rc) {
  if (rc < 0) FailMedia(rc, E_FAIL);
}

}  // namespace

struct TVideoWriter::TImpl {
  // Owns both streams below, which are freed with it.
  std::unique_ptr<AVFormatContext, TOutputCloser> Muxer;
  TCodecPtr Codec;
  TScalerPtr Scaler;
  TFramePtr Frame{av_frame_alloc()};
  TFramePtr Source{av_frame_alloc()};  // the picture's rows, top-down with the libraries' padding
  TPacketPtr Packet{av_packet_alloc()};
  AVStream* Stream = nullptr;
  AVStream* SoundStream = nullptr;  // null without a sound track
  WAVEFORMATEX SoundFormat;
  // Sample frames written so far, which is also the time of the next sound packet.
  int64_t SoundFrames = 0;
  // Time of the next picture in units of one frame: at 25 frames a second, 50 stands for 2
  // seconds.
  int64_t Count = 0;
  bool Finished = false;
  // Bits per pixel that Scaler and Source were made for; 0 makes the first AddFrame create them.
  int ScalerBits = 0;

  void Send(const AVFrame* frame);
};

// Hands a frame (null: the end) to the encoder and writes every packet it gives back.
void TVideoWriter::TImpl::Send(const AVFrame* frame) {
  Check(avcodec_send_frame(Codec.get(), frame));
  // One frame may yield no packet or several. Taking packets until EAGAIN (more input wanted) or
  // EOF (drained) leaves the encoder ready for the next frame.
  for (;;) {
    const int rc = avcodec_receive_packet(Codec.get(), Packet.get());
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
    Check(rc);
    // Writing the header may change the stream's time base, so it is read here and not taken to
    // equal the encoder's.
    av_packet_rescale_ts(Packet.get(), Codec->time_base, Stream->time_base);
    Packet->stream_index = Stream->index;
    Check(av_interleaved_write_frame(Muxer.get(), Packet.get()));
  }
}

TVideoWriter::TVideoWriter(const AnsiString& fileName, int width, int height, int framesPerSecond,
                           const WAVEFORMATEX* sound)
    : FImpl(std::make_unique<TImpl>()) {
  TImpl& w = *FImpl;
  // YUV 4:2:0 halves the colour planes both ways, hence the even sides.
  if (width < 2 || height < 2 || width > 8190 || height > 8190 || width % 2 || height % 2 || framesPerSecond < 1 ||
      framesPerSecond > 1000)
    throw EMediaError(HResultFromErrno(EINVAL));
  // The comparison refuses a format whose derived fields disagree: 16-bit stereo at 44100 Hz must
  // state a block of 4 bytes, 176400 bytes a second and a cbSize of 0.
  if (sound && (sound->wFormatTag != WAVE_FORMAT_PCM || (sound->wBitsPerSample != 8 && sound->wBitsPerSample != 16) ||
                sound->nChannels < 1 || sound->nChannels > 2 || sound->nSamplesPerSec < 1 ||
                !(*sound == PcmFormat(sound->nSamplesPerSec, sound->nChannels, sound->wBitsPerSample))))
    throw EMediaError(HResultFromErrno(EINVAL));
  if (!w.Frame || !w.Source || !w.Packet) throw EMediaError(E_FAIL);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) throw EMediaError(MS_E_INCOMPATIBLE);
  const std::string path = MapPath(fileName);
  AVFormatContext* muxer = nullptr;
  Check(avformat_alloc_output_context2(&muxer, nullptr, "avi", path.c_str()));
  // Owned from here on, so a throw further down frees it.
  w.Muxer.reset(muxer);
  w.Codec.reset(avcodec_alloc_context3(codec));
  if (!w.Codec) throw EMediaError(E_FAIL);
  AVCodecContext& c = *w.Codec;
  c.width = width;
  c.height = height;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.time_base = {1, framesPerSecond};
  c.framerate = {framesPerSecond, 1};
  c.gop_size = 12;
  c.thread_count = 1;
  // Fixed quality rather than a bit rate: small pictures stay sharp.
  c.flags |= AV_CODEC_FLAG_QSCALE;
  c.global_quality = FF_QP2LAMBDA * 3;
  // Must be set before the encoder is opened, as it decides where the codec's headers go.
  if (muxer->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(&c, codec, nullptr));
  w.Stream = avformat_new_stream(muxer, nullptr);
  if (!w.Stream) throw EMediaError(E_FAIL);
  w.Stream->time_base = c.time_base;
  Check(avcodec_parameters_from_context(w.Stream->codecpar, &c));
  if (sound) {
    // PCM goes into the file as it stands: no encoder, packets of raw frames.
    w.SoundFormat = *sound;
    w.SoundStream = avformat_new_stream(muxer, nullptr);
    if (!w.SoundStream) throw EMediaError(E_FAIL);
    AVCodecParameters& p = *w.SoundStream->codecpar;
    p.codec_type = AVMEDIA_TYPE_AUDIO;
    p.codec_id = sound->wBitsPerSample == 8 ? AV_CODEC_ID_PCM_U8 : AV_CODEC_ID_PCM_S16LE;
    p.sample_rate = static_cast<int>(sound->nSamplesPerSec);
    av_channel_layout_default(&p.ch_layout, sound->nChannels);
    p.bits_per_coded_sample = sound->wBitsPerSample;
    p.block_align = sound->nBlockAlign;
    p.bit_rate = int64_t{sound->nAvgBytesPerSec} * 8;
    w.SoundStream->time_base = {1, p.sample_rate};
  }
  // If a later step throws, the destructor does not run, and TOutputCloser closes the file without
  // a trailer.
  if (avio_open(&muxer->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) throw EMediaError(HResultFromErrno(EACCES));
  Check(avformat_write_header(muxer, nullptr));

  w.Frame->format = c.pix_fmt;
  w.Frame->width = width;
  w.Frame->height = height;
  Check(av_frame_get_buffer(w.Frame.get(), 0));
}

TVideoWriter::~TVideoWriter() {
  try {
    Finish();
  } catch (const EMediaError&) {
    // The file stays as far as it was written.
  }
}

void TVideoWriter::AddFrame(const TDib& frame) {
  TImpl& w = *FImpl;
  const int bits = frame.BitsPerPixel();
  if (w.Finished || frame.Width() != w.Codec->width || frame.Height() != w.Codec->height || (bits != 24 && bits != 32))
    throw EMediaError(HResultFromErrno(EINVAL));
  if (bits != w.ScalerBits) {
    const AVPixelFormat format = bits == 32 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGR24;
    w.Scaler.reset(sws_getContext(frame.Width(), frame.Height(), format, frame.Width(), frame.Height(),
                                  w.Codec->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!w.Scaler) throw EMediaError(E_FAIL);
    // Drops the old buffers and resets the frame's fields, so format and size are set again before
    // new buffers are allocated.
    av_frame_unref(w.Source.get());
    w.Source->format = format;
    w.Source->width = frame.Width();
    w.Source->height = frame.Height();
    Check(av_frame_get_buffer(w.Source.get(), 0));
    w.ScalerBits = bits;
  }
  // The scaler's vector code reads and writes a little past the ends of rows: it works between
  // frames the libraries allocated, with room to spare. Our pictures keep their rows bottom-up.
  const size_t rowBytes = static_cast<size_t>(frame.Width()) * static_cast<size_t>(bits / 8);
  for (int y = 0; y < frame.Height(); ++y)
    std::memcpy(w.Source->data[0] + static_cast<ptrdiff_t>(y) * w.Source->linesize[0], frame.ScanLine(y), rowBytes);
  // The encoder may still hold the last frame's planes.
  Check(av_frame_make_writable(w.Frame.get()));
  sws_scale(w.Scaler.get(), w.Source->data, w.Source->linesize, 0, frame.Height(), w.Frame->data, w.Frame->linesize);
  w.Frame->pts = w.Count++;
  w.Send(w.Frame.get());
}

void TVideoWriter::AddSound(const void* pcm, size_t bytes) {
  TImpl& w = *FImpl;
  // Without a sound track the block is 0; the test below checks the stream before the remainder,
  // so it never divides by zero.
  const size_t block = w.SoundStream ? w.SoundFormat.nBlockAlign : 0;
  if (w.Finished || !w.SoundStream || bytes % block != 0) throw EMediaError(HResultFromErrno(EINVAL));
  // A packet holds at most a tenth of a second, so the track interleaves finely with the frames.
  const size_t most = std::max<size_t>(1, w.SoundFormat.nSamplesPerSec / 10) * block;
  const auto* bytesIn = static_cast<const uint8_t*>(pcm);
  for (size_t done = 0; done < bytes;) {
    const size_t n = std::min(most, bytes - done);
    Check(av_new_packet(w.Packet.get(), static_cast<int>(n)));
    std::memcpy(w.Packet->data, bytesIn + done, n);
    w.Packet->stream_index = w.SoundStream->index;
    w.Packet->pts = w.Packet->dts = w.SoundFrames;
    w.Packet->duration = static_cast<int64_t>(n / block);
    w.Packet->flags |= AV_PKT_FLAG_KEY;
    // Counted before the write, which takes over the packet's data and resets its fields.
    w.SoundFrames += w.Packet->duration;
    Check(av_interleaved_write_frame(w.Muxer.get(), w.Packet.get()));
    done += n;
  }
}

void TVideoWriter::Finish() {
  TImpl& w = *FImpl;
  if (w.Finished) return;
  // Set before the work, so after a failure here the destructor does not try again.
  w.Finished = true;
  // The encoder's last packets must reach the muxer before the trailer.
  w.Send(nullptr);
  Check(av_write_trailer(w.Muxer.get()));
  // Closing here reports a failed last write, and leaves the pointer null for TOutputCloser.
  Check(avio_closep(&w.Muxer->pb));
}

}  // namespace platform
