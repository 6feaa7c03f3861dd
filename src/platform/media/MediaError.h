#pragma once
// Failures of the media layer: a result code beside a message. MediaErrorText is the layer's
// error-text function: the text for a code it produces, empty for others.
#include <string>

#include "platform/base/Exception.h"
#include "platform/media/WaveFormat.h"

namespace platform {

constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT MS_E_NOSTREAM = MakeHResult(0x80040403);       // the file holds no sound
constexpr HRESULT MS_E_INCOMPATIBLE = MakeHResult(0x80040405);   // its sound cannot become PCM
constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = MakeHResult(0x80040240);  // not a media file we read
constexpr HRESULT SPEECH_E_NOENGINE = MakeHResult(0x80040201);  // no speech synthesiser is installed
constexpr HRESULT SPEECH_E_NOVOICE = MakeHResult(0x80040202);   // no such voice, or none selected
constexpr HRESULT SPEECH_E_NOOUTPUT = MakeHResult(0x80040203);  // the sound device takes no speech
// An operating-system error number as a result code.
constexpr HRESULT HResultFromErrno(int error) { return MakeHResult(0x80070000u | (static_cast<uint32_t>(error) & 0xFFFF)); }

std::string MediaErrorText(HRESULT code);

class EMediaError : public Exception {
public:
  explicit EMediaError(HRESULT code) : Exception(MediaErrorText(code)), ErrorCode(code) {}
  HRESULT ErrorCode;
};

}  // namespace platform
