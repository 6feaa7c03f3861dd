#pragma once
// Sound files made at test time: PCM as a wave file (through the media layer's writer) and the same
// PCM encoded with the media libraries (MP3, Ogg Vorbis, FLAC), so a test knows exactly what a
// decoder should give back.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace platform {

// Interleaved 16-bit frames of a sine, the same on every channel.
inline std::vector<int16_t> SineFrames(int rate, int channels, int frames, double hz, double amplitude) {
  std::vector<int16_t> out(size_t(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[size_t(i) * channels + c] =
          static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / rate)));
  return out;
}

// Encodes interleaved 16-bit PCM into a file with a muxer ("mp3", "ogg", "flac") and an encoder
// ("libmp3lame", "libvorbis", "flac"); answers an empty text or what went wrong.
inline std::string EncodeSoundFile(const std::string& path, const char* muxer, const char* encoder, int rate,
                                   int channels, const std::vector<int16_t>& pcm) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) return std::string("no encoder ") + encoder;
  AVFormatContext* oc = nullptr;
  if (avformat_alloc_output_context2(&oc, nullptr, muxer, path.c_str()) < 0) return "no muxer";
  AVCodecContext* c = avcodec_alloc_context3(codec);
  AVStream* st = avformat_new_stream(oc, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwrContext* swr = nullptr;
  std::string error;
  auto drain = [&]() {
    while (avcodec_receive_packet(c, pkt) == 0) {
      av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      if (av_interleaved_write_frame(oc, pkt) < 0) error = "write failed";
    }
  };
  c->sample_rate = rate;
  av_channel_layout_default(&c->ch_layout, channels);
  c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  c->bit_rate = 128000;
  c->time_base = {1, rate};
  if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVChannelLayout layout{};
  av_channel_layout_default(&layout, channels);
  if (avcodec_open2(c, codec, nullptr) < 0 || avcodec_parameters_from_context(st->codecpar, c) < 0) {
    error = "cannot open the encoder";
  } else {
    st->time_base = {1, rate};
    if (avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(oc, nullptr) < 0 ||
        swr_alloc_set_opts2(&swr, &layout, c->sample_fmt, rate, &layout, AV_SAMPLE_FMT_S16, rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
      error = "cannot start the file";
    } else {
      const int total = int(pcm.size() / channels);
      const int step = c->frame_size > 0 ? c->frame_size : 1024;
      for (int done = 0; done < total && error.empty(); done += step) {
        const int n = std::min(step, total - done);
        av_frame_unref(frame);
        frame->nb_samples = n;
        frame->format = c->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        if (av_frame_get_buffer(frame, 0) < 0) error = "no frame";
        const uint8_t* in = reinterpret_cast<const uint8_t*>(pcm.data() + size_t(done) * channels);
        swr_convert(swr, frame->data, n, &in, n);
        frame->pts = done;
        if (avcodec_send_frame(c, frame) < 0) error = "encode failed";
        drain();
      }
      avcodec_send_frame(c, nullptr);
      drain();
      av_write_trailer(oc);
    }
    avio_closep(&oc->pb);
  }
  av_channel_layout_uninit(&layout);
  swr_free(&swr);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&c);
  avformat_free_context(oc);
  return error;
}

}  // namespace platform
