#include "platform/media/MediaLibraries.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/media/MediaError.h"

namespace platform {
namespace {

constexpr int kIoBufferSize = 32 * 1024;

int ReadStream(void* opaque, uint8_t* buffer, int size) {
  try {
    const int64_t n = static_cast<TStream*>(opaque)->Read(buffer, size);
    return n > 0 ? static_cast<int>(n) : AVERROR_EOF;
  } catch (const EStreamError&) {
    return AVERROR(EIO);
  }
}

int64_t SeekStream(void* opaque, int64_t offset, int whence) {
  auto* stream = static_cast<TStream*>(opaque);
  try {
    const int64_t size = stream->Size();
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = stream->Position(); break;
      case SEEK_END: base = size; break;
      default: return AVERROR(EINVAL);
    }
    // Positions come from the file's own numbers: check them before adding.
    if (offset < -base || offset > size - base) return AVERROR(EINVAL);
    return stream->Seek(base + offset, soBeginning);
  } catch (const EStreamError&) {
    return AVERROR(EIO);
  }
}

// A decoder reads only the one stream it is given: a playlist or reference inside it opens nothing
// else.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

void QuietMediaLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

void FailMedia(int averror, HRESULT fallback) {
  if (averror < 0 && averror > -0x10000) throw EMediaError(HResultFromErrno(AVUNERROR(averror)));
  throw EMediaError(fallback);
}

TIoPtr OpenStreamIo(TStream& stream) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
  if (!buffer) throw EMediaError(E_FAIL);
  AVIOContext* io = avio_alloc_context(buffer, kIoBufferSize, 0, &stream, ReadStream, nullptr, SeekStream);
  if (!io) {
    av_free(buffer);
    throw EMediaError(E_FAIL);
  }
  return TIoPtr(io);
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
