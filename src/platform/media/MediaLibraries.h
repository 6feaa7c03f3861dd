#pragma once
// What the media layer's decoders and encoders share over the media libraries: owners of their
// objects, reading a TStream through the libraries' I/O callbacks, and keeping them quiet. For use
// inside platform/media only: it brings the libraries' headers.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

#include "platform/base/Stream.h"
#include "platform/media/MediaError.h"

namespace platform {

struct TFormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct TIoFreer {
  void operator()(AVIOContext* io) const;
};
struct TCodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TPacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct TFrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TScalerFreer {
  void operator()(SwsContext* c) const { sws_freeContext(c); }
};

using TIoPtr = std::unique_ptr<AVIOContext, TIoFreer>;
using TDemuxerPtr = std::unique_ptr<AVFormatContext, TFormatCloser>;
using TCodecPtr = std::unique_ptr<AVCodecContext, TCodecFreer>;
using TPacketPtr = std::unique_ptr<AVPacket, TPacketFreer>;
using TFramePtr = std::unique_ptr<AVFrame, TFrameFreer>;
using TScalerPtr = std::unique_ptr<SwsContext, TScalerFreer>;

// Silences the libraries' log, once per process: our callers report failures themselves.
void QuietMediaLibraries();

// Read-only I/O over a stream the caller keeps alive and nobody else moves or resizes meanwhile
// (its size and position are read once, here); raises EMediaError when out of memory.
TIoPtr OpenStreamIo(TStream& stream);

// Opens the demuxer on that I/O (it guesses the format from the bytes, the name only hints), set up
// so that nothing inside the file opens another file. Raises EMediaError (VFW_E_UNKNOWN_FILE_TYPE,
// or the system error the libraries met). `configure` may adjust the context before it opens.
// `format`, when given, is the container the bytes are already known to be in (an earlier open of
// the same bytes found it): they are not probed again.
TDemuxerPtr OpenDemuxer(AVIOContext* io, const std::string& nameHint, void (*configure)(AVFormatContext*) = nullptr,
                        const AVInputFormat* format = nullptr);

// A single-threaded decoder for a stream's parameters; `configure` may adjust it before it opens.
// Raises EMediaError (MS_E_INCOMPATIBLE when there is no decoder or it refuses the stream).
TCodecPtr OpenDecoder(const AVCodecParameters& parameters, void (*configure)(AVCodecContext*) = nullptr);

// A failure of the media libraries as our result code: their system errors keep their number,
// anything else becomes `fallback`.
[[noreturn]] void FailMedia(int averror, HRESULT fallback);

}  // namespace platform
