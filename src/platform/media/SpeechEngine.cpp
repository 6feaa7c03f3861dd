#include "platform/media/SpeechEngine.h"

#include "platform/media/MediaError.h"

namespace platform {

namespace {
TSpeechEngineFactory& Factory() {
  static TSpeechEngineFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<TSpeechEngine> CreateSpeechEngine() {
  if (Factory()) return Factory()();
  throw EMediaError(E_FAIL);
}

void SetSpeechEngineFactory(TSpeechEngineFactory factory) { Factory() = std::move(factory); }

}  // namespace platform
