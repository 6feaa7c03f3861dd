#pragma once
// Runs a clean-up when a scope is left, by its end, a return or an exception: the one way to put a
// flag back, end a bracket or drop a half-made state. Dismiss() keeps the clean-up from running, for
// work that is undone only when it fails. A clean-up that raises when the scope ends normally passes
// its exception on; one that raises while an exception is already leaving the scope ends the program.
//
//   FLayingOut = true;
//   TScopeGuard layingOut([&] { FLayingOut = false; });
#include <utility>

namespace platform {

template <class F>
class TScopeGuard {
public:
  explicit TScopeGuard(F cleanUp) : FCleanUp(std::move(cleanUp)) {}
  ~TScopeGuard() noexcept(false) {
    if (FActive) FCleanUp();
  }
  TScopeGuard(const TScopeGuard&) = delete;
  TScopeGuard& operator=(const TScopeGuard&) = delete;

  void Dismiss() { FActive = false; }

private:
  F FCleanUp;
  bool FActive = true;
};

}  // namespace platform
