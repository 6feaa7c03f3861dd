#include "platform/media/MediaLibraries.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/media/MediaError.h"

namespace platform {
namespace {

constexpr int kIoBufferSize = 32 * 1024;

// The stream under an I/O context, with its size and position kept here: the libraries ask for
// the size and seek at every chunk of a container, and asking a file each time (a stat, and a
// seek that drops the read buffer) made a file of many small chunks slow to open.
struct TStreamSource {
  TStream& Stream;
  int64_t Size = 0;
  int64_t Position = 0;
};

int ReadStream(void* opaque, uint8_t* buffer, int size) {
  auto& source = *static_cast<TStreamSource*>(opaque);
  try {
    const int64_t n = source.Stream.Read(buffer, size);
    if (n <= 0) return AVERROR_EOF;
    source.Position += n;
    return static_cast<int>(n);
  } catch (const EStreamError&) {
    return AVERROR(EIO);
  }
}

int64_t SeekStream(void* opaque, int64_t offset, int whence) {
  auto& source = *static_cast<TStreamSource*>(opaque);
  const int64_t size = source.Size;
  if (whence & AVSEEK_SIZE) return size;
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = source.Position; break;
    case SEEK_END: base = size; break;
    default: return AVERROR(EINVAL);
  }
  // Positions come from the file's own numbers: check them before adding.
  if (offset < -base || offset > size - base) return AVERROR(EINVAL);
  const int64_t target = base + offset;
  if (target == source.Position) return target;
  try {
    if (source.Stream.Seek(target, soBeginning) != target) return AVERROR(EIO);
  } catch (const EStreamError&) {
    return AVERROR(EIO);
  }
  source.Position = target;
  return target;
}

// A decoder reads only the one stream it is given: a playlist or reference inside it opens nothing
// else.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

void FailMedia(int averror, HRESULT fallback) {
  if (averror < 0 && averror > -0x10000) throw EMediaError(HResultFromErrno(AVUNERROR(averror)));
  throw EMediaError(fallback);
}

TIoPtr OpenStreamIo(TStream& stream) {
  auto source = std::make_unique<TStreamSource>(TStreamSource{stream});
  try {
    source->Position = stream.Position();
    source->Size = stream.Size();
  } catch (const EStreamError&) {
    throw EMediaError(HResultFromErrno(EIO));
  }
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
  if (!buffer) throw EMediaError(E_FAIL);
  AVIOContext* io = avio_alloc_context(buffer, kIoBufferSize, 0, source.get(), ReadStream, nullptr, SeekStream);
  if (!io) {
    av_free(buffer);
    throw EMediaError(E_FAIL);
  }
  source.release();
  return TIoPtr(io);
}

void TIoFreer::operator()(AVIOContext* io) const {
  delete static_cast<TStreamSource*>(io->opaque);
  av_freep(&io->buffer);
  avio_context_free(&io);
}

TDemuxerPtr OpenDemuxer(AVIOContext* io, const std::string& nameHint, void (*configure)(AVFormatContext*),
                        const AVInputFormat* format) {
  AVFormatContext* demuxer = avformat_alloc_context();
  if (!demuxer) throw EMediaError(E_FAIL);
  demuxer->pb = io;
  demuxer->flags |= AVFMT_FLAG_CUSTOM_IO;
  demuxer->io_open = RefuseNestedOpen;
  if (configure) configure(demuxer);
  // On failure the library frees the context itself.
  if (const int rc = avformat_open_input(&demuxer, nameHint.c_str(), format, nullptr); rc < 0)
    FailMedia(rc, VFW_E_UNKNOWN_FILE_TYPE);
  return TDemuxerPtr(demuxer);
}

TCodecPtr OpenDecoder(const AVCodecParameters& parameters, void (*configure)(AVCodecContext*)) {
  const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
  if (!codec) throw EMediaError(MS_E_INCOMPATIBLE);
  TCodecPtr context(avcodec_alloc_context3(codec));
  if (!context) throw EMediaError(E_FAIL);
  if (avcodec_parameters_to_context(context.get(), &parameters) < 0) throw EMediaError(MS_E_INCOMPATIBLE);
  context->thread_count = 1;
  if (configure) configure(context.get());
  if (avcodec_open2(context.get(), codec, nullptr) < 0) throw EMediaError(MS_E_INCOMPATIBLE);
  return context;
}

}  // namespace platform
