#pragma once
// What the media layer's decoders and encoders share over the media libraries: owners of their
// objects, reading a TStream through the libraries' I/O callbacks, and keeping them quiet. For use
// inside platform/media only: it brings the libraries' headers, every one the media layer uses
// (the names of the libraries' functions are redefined below to be looked up on first use, so no
// header of theirs may come after this one).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

#include "platform/base/Stream.h"
#include "platform/media/LazyLibrary.h"
#include "platform/media/MediaError.h"

// The libraries' functions the media layer calls, each opened on its first call.
#define av_channel_layout_compare LUDRA_LAZY(MediaSymbol, av_channel_layout_compare)
#define av_channel_layout_copy LUDRA_LAZY(MediaSymbol, av_channel_layout_copy)
#define av_channel_layout_default LUDRA_LAZY(MediaSymbol, av_channel_layout_default)
#define av_channel_layout_uninit LUDRA_LAZY(MediaSymbol, av_channel_layout_uninit)
#define av_dict_free LUDRA_LAZY(MediaSymbol, av_dict_free)
#define av_dict_set LUDRA_LAZY(MediaSymbol, av_dict_set)
#define av_dict_set_int LUDRA_LAZY(MediaSymbol, av_dict_set_int)
#define av_find_best_stream LUDRA_LAZY(MediaSymbol, av_find_best_stream)
#define av_frame_alloc LUDRA_LAZY(MediaSymbol, av_frame_alloc)
#define av_frame_free LUDRA_LAZY(MediaSymbol, av_frame_free)
#define av_frame_get_buffer LUDRA_LAZY(MediaSymbol, av_frame_get_buffer)
#define av_frame_make_writable LUDRA_LAZY(MediaSymbol, av_frame_make_writable)
#define av_frame_unref LUDRA_LAZY(MediaSymbol, av_frame_unref)
#define av_free LUDRA_LAZY(MediaSymbol, av_free)
#define av_freep LUDRA_LAZY(MediaSymbol, av_freep)
#define av_guess_frame_rate LUDRA_LAZY(MediaSymbol, av_guess_frame_rate)
#define av_image_get_buffer_size LUDRA_LAZY(MediaSymbol, av_image_get_buffer_size)
#define av_interleaved_write_frame LUDRA_LAZY(MediaSymbol, av_interleaved_write_frame)
#define av_malloc LUDRA_LAZY(MediaSymbol, av_malloc)
#define av_new_packet LUDRA_LAZY(MediaSymbol, av_new_packet)
#define av_packet_alloc LUDRA_LAZY(MediaSymbol, av_packet_alloc)
#define av_packet_free LUDRA_LAZY(MediaSymbol, av_packet_free)
#define av_packet_rescale_ts LUDRA_LAZY(MediaSymbol, av_packet_rescale_ts)
#define av_packet_unref LUDRA_LAZY(MediaSymbol, av_packet_unref)
#define av_read_frame LUDRA_LAZY(MediaSymbol, av_read_frame)
#define av_rescale LUDRA_LAZY(MediaSymbol, av_rescale)
#define av_rescale_q LUDRA_LAZY(MediaSymbol, av_rescale_q)
#define av_write_trailer LUDRA_LAZY(MediaSymbol, av_write_trailer)
#define avcodec_alloc_context3 LUDRA_LAZY(MediaSymbol, avcodec_alloc_context3)
#define avcodec_default_get_buffer2 LUDRA_LAZY(MediaSymbol, avcodec_default_get_buffer2)
#define avcodec_find_decoder LUDRA_LAZY(MediaSymbol, avcodec_find_decoder)
#define avcodec_find_encoder LUDRA_LAZY(MediaSymbol, avcodec_find_encoder)
#define avcodec_free_context LUDRA_LAZY(MediaSymbol, avcodec_free_context)
#define avcodec_open2 LUDRA_LAZY(MediaSymbol, avcodec_open2)
#define avcodec_parameters_from_context LUDRA_LAZY(MediaSymbol, avcodec_parameters_from_context)
#define avcodec_parameters_to_context LUDRA_LAZY(MediaSymbol, avcodec_parameters_to_context)
#define avcodec_receive_frame LUDRA_LAZY(MediaSymbol, avcodec_receive_frame)
#define avcodec_receive_packet LUDRA_LAZY(MediaSymbol, avcodec_receive_packet)
#define avcodec_send_frame LUDRA_LAZY(MediaSymbol, avcodec_send_frame)
#define avcodec_send_packet LUDRA_LAZY(MediaSymbol, avcodec_send_packet)
#define avformat_alloc_context LUDRA_LAZY(MediaSymbol, avformat_alloc_context)
#define avformat_alloc_output_context2 LUDRA_LAZY(MediaSymbol, avformat_alloc_output_context2)
#define avformat_close_input LUDRA_LAZY(MediaSymbol, avformat_close_input)
#define avformat_find_stream_info LUDRA_LAZY(MediaSymbol, avformat_find_stream_info)
#define avformat_free_context LUDRA_LAZY(MediaSymbol, avformat_free_context)
#define avformat_new_stream LUDRA_LAZY(MediaSymbol, avformat_new_stream)
#define avformat_open_input LUDRA_LAZY(MediaSymbol, avformat_open_input)
#define avformat_write_header LUDRA_LAZY(MediaSymbol, avformat_write_header)
#define avio_alloc_context LUDRA_LAZY(MediaSymbol, avio_alloc_context)
#define avio_closep LUDRA_LAZY(MediaSymbol, avio_closep)
#define avio_context_free LUDRA_LAZY(MediaSymbol, avio_context_free)
#define avio_open LUDRA_LAZY(MediaSymbol, avio_open)
#define swr_alloc_set_opts2 LUDRA_LAZY(MediaSymbol, swr_alloc_set_opts2)
#define swr_convert LUDRA_LAZY(MediaSymbol, swr_convert)
#define swr_free LUDRA_LAZY(MediaSymbol, swr_free)
#define swr_get_out_samples LUDRA_LAZY(MediaSymbol, swr_get_out_samples)
#define swr_init LUDRA_LAZY(MediaSymbol, swr_init)
#define sws_freeContext LUDRA_LAZY(MediaSymbol, sws_freeContext)
#define sws_getContext LUDRA_LAZY(MediaSymbol, sws_getContext)
#define sws_scale LUDRA_LAZY(MediaSymbol, sws_scale)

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
