#pragma once
// The media and speech libraries are opened on first use, not at start: the program starts without
// loading them (most sessions show pages long before anything plays or speaks). A library's
// functions are called through LUDRA_LAZY, which looks each one up once, on its first call.
#include <initializer_list>

#include "platform/media/MediaError.h"

namespace platform {

// The address of a function of the media libraries (FFmpeg's), opening them on the first call.
// Raises EMediaError (E_FAIL) when a library or the function is missing.
void* MediaSymbol(const char* name);
// The same for the speech synthesiser (espeak-ng); EMediaError SPEECH_E_NOENGINE.
void* SpeechSymbol(const char* name);

}  // namespace platform

// name as a function pointer of its declared type, looked up by resolve once per process.
#define LUDRA_LAZY(resolve, name)                                                              \
  (*[] {                                                                                       \
    static auto* const function = reinterpret_cast<decltype(&::name)>(::platform::resolve(#name)); \
    return function;                                                                           \
  }())
