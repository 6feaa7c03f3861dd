#pragma once
// Text to speech: the installed voices in a stable order, the choice of one, and reading a text
// aloud without waiting, its sound going to the program's sound device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/AnsiString.h"

namespace platform {

class TSpeechEngine {
public:
  virtual ~TSpeechEngine() = default;
  // The installed voices, in a stable order, the Russian voice among the first.
  virtual std::vector<std::string> Voices() = 0;
  // Selects the voice at a 0-based index of Voices; raises EMediaError when there is none.
  virtual void Select(size_t index) = 0;
  // Starts reading a code-page-1251 text with the selected voice and returns at once; raises
  // EMediaError when no voice is selected or the engine fails.
  virtual void Speak(const AnsiString& text) = 0;
};

using TSpeechEngineFactory = std::function<std::unique_ptr<TSpeechEngine>()>;

// The system's engine; raises EMediaError when none is installed or it cannot start.
std::unique_ptr<TSpeechEngine> CreateSpeechEngine();
// Replaces the engine CreateSpeechEngine makes (tests); an empty factory restores the system's.
void SetSpeechEngineFactory(TSpeechEngineFactory factory);

}  // namespace platform
