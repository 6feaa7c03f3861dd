#include "platform/media/LazyLibrary.h"

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

#include <string>

namespace platform {
namespace {

// The largest block the media libraries may allocate at once: above a picture of the player's
// byte budget (about 100 MB) and a decoded sound frame (64 MB).
constexpr size_t kMaxMediaBlockBytes = size_t{192} << 20;

#define LUDRA_SONAME(lib, major) ("lib" #lib ".so." + std::to_string(major))

void* SymbolOrRaise(TLazyLibraries& libraries, const char* name, HRESULT missing) {
  if (void* symbol = libraries.Symbol(name)) return symbol;
  throw EMediaError(missing);
}

}  // namespace

void* MediaSymbol(const char* name) {
  static TLazyLibraries ffmpeg({LUDRA_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
                               LUDRA_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
                               LUDRA_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
                               LUDRA_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
                               LUDRA_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR)},
                              [](TLazyLibraries& group) {
                                // Their log goes quiet: our callers report failures themselves.
                                if (auto* setLevel = reinterpret_cast<decltype(&av_log_set_level)>(
                                        group.Find("av_log_set_level")))
                                  setLevel(AV_LOG_QUIET);
                                // No single block larger than the biggest picture or sound frame
                                // the players allow: a file's sizes (a tag claiming gigabytes in a
                                // header of a few hundred bytes) cannot make them allocate more.
                                if (auto* maxAlloc = reinterpret_cast<decltype(&av_max_alloc)>(
                                        group.Find("av_max_alloc")))
                                  maxAlloc(kMaxMediaBlockBytes);
                              });
  return SymbolOrRaise(ffmpeg, name, E_FAIL);
}

void* SpeechSymbol(const char* name) {
  // espeak-ng has kept its library's major version at 1.
  static TLazyLibraries espeak({"libespeak-ng.so.1"});
  return SymbolOrRaise(espeak, name, SPEECH_E_NOENGINE);
}

}  // namespace platform
