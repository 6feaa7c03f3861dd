#pragma once
// The media and speech libraries, opened on first use (platform/base/LazyLibrary.h): their
// functions are called through LUDRA_LAZY(MediaSymbol, name) and LUDRA_LAZY(SpeechSymbol, name).
#include "platform/base/LazyLibrary.h"
#include "platform/media/MediaError.h"

namespace platform {

// The address of a function of the media libraries (FFmpeg's), opening them on the first call.
// Raises EMediaError (E_FAIL) when a library or the function is missing.
void* MediaSymbol(const char* name);
// The same for the speech synthesiser (espeak-ng); EMediaError SPEECH_E_NOENGINE.
void* SpeechSymbol(const char* name);

}  // namespace platform
