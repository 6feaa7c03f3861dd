#include "platform/media/LazyLibrary.h"

#include <dlfcn.h>
extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

#define LUDRA_SONAME(lib, major) ("lib" #lib ".so." + std::to_string(major))

// The handles of a group of libraries, opened together the first time one of their functions is
// wanted; empty when one of them cannot be opened.
class TLibraryGroup {
public:
  // opened: called once the libraries are open.
  TLibraryGroup(std::vector<std::string> sonames, void (*opened)(TLibraryGroup&))
      : FSonames(std::move(sonames)), FOpened(opened) {}

  void* Symbol(const char* name, HRESULT missing) {
    std::call_once(FOpen, [this] {
      for (const std::string& soname : FSonames) {
        void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
          FHandles.clear();
          return;
        }
        FHandles.push_back(handle);
      }
      if (FOpened) FOpened(*this);
    });
    if (void* symbol = Find(name)) return symbol;
    throw EMediaError(missing);
  }

  void* Find(const char* name) const {
    for (void* handle : FHandles)
      if (void* symbol = ::dlsym(handle, name)) return symbol;
    return nullptr;
  }

private:
  std::vector<std::string> FSonames;
  void (*FOpened)(TLibraryGroup&);
  std::once_flag FOpen;
  std::vector<void*> FHandles;  // kept open for the life of the process
};

}  // namespace

void* MediaSymbol(const char* name) {
  static TLibraryGroup ffmpeg({LUDRA_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
                               LUDRA_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
                               LUDRA_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
                               LUDRA_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
                               LUDRA_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR)},
                              [](TLibraryGroup& group) {
                                // Their log goes quiet: our callers report failures themselves.
                                if (auto* setLevel = reinterpret_cast<decltype(&av_log_set_level)>(
                                        group.Find("av_log_set_level")))
                                  setLevel(AV_LOG_QUIET);
                              });
  return ffmpeg.Symbol(name, E_FAIL);
}

void* SpeechSymbol(const char* name) {
  // espeak-ng has kept its library's major version at 1.
  static TLibraryGroup espeak({"libespeak-ng.so.1"}, nullptr);
  return espeak.Symbol(name, SPEECH_E_NOENGINE);
}

}  // namespace platform
