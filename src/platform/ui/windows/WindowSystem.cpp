#include "platform/ui/windows/WindowSystem.h"

namespace platform {
namespace {

std::unique_ptr<TWindowSystem>& Instance() {
  static auto* instance = new std::unique_ptr<TWindowSystem>();  // never destroyed at exit, as the forms
  return *instance;
}

}  // namespace

TWindowSystem& WindowSystem() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TWindowSystem>();
  return *instance;
}

void ResetWindowSystem(std::unique_ptr<TDisplayBackend> backend) {
  auto& instance = Instance();
  std::unique_ptr<TDisplayBackend> kept;
  if (instance && !backend) kept = instance->SetBackend(nullptr);
  instance.reset();
  instance = std::make_unique<TWindowSystem>();
  if (backend) instance->SetBackend(std::move(backend));
  else if (kept) instance->SetBackend(std::move(kept));
}

TWindowSystem::TWindowSystem() = default;

// Windows go without messages (their owners may already be gone): the DCs first, the records last.
TWindowSystem::~TWindowSystem() = default;

std::unique_ptr<TDisplayBackend> TWindowSystem::SetBackend(std::unique_ptr<TDisplayBackend> backend) {
  return FScreen.SetBackend(std::move(backend));
}

}  // namespace platform
