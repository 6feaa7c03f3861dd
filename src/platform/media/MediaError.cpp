#include "platform/media/MediaError.h"

#include <cstring>

namespace platform {

std::string MediaErrorText(HRESULT code) {
  switch (code) {
    case E_FAIL: return "The sound data cannot be decoded.";
    case MS_E_NOSTREAM: return "The file holds no sound.";
    case MS_E_INCOMPATIBLE: return "The file's sound cannot be decoded to PCM.";
    case VFW_E_UNKNOWN_FILE_TYPE: return "The file is not in a media format that can be read.";
    case SPEECH_E_NOENGINE: return "No speech synthesiser is installed.";
    case SPEECH_E_NOVOICE: return "The speech voice is not installed or not selected.";
    case SPEECH_E_NOOUTPUT: return "The sound device cannot play speech.";
    default: break;
  }
  const uint32_t u = static_cast<uint32_t>(code);
  if ((u & 0xFFFF0000u) == 0x80070000u) {
    char text[256] = {};
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    return strerror_r(static_cast<int>(u & 0xFFFF), text, sizeof text);
  }
  return {};
}

}  // namespace platform
