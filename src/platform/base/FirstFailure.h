#pragma once
// Runs steps that must all run whatever the others do (a clean-up that must not be skipped because an
// earlier step failed) and passes on the first exception one of them raised once they have all run.
// It swallows nothing: Rethrow() raises the first failure, and a later one only loses to an earlier.
// Unlike a scope guard, a failing step here never meets an exception already in flight.
//
//   TFirstFailure failure;
//   failure.Run([&] { PlayFrames(); });
//   failure.Run([&] { RestoreScreen(); });
//   failure.Rethrow();
#include <exception>
#include <utility>

namespace platform {

class TFirstFailure {
public:
  template <class F>
  void Run(F&& step) {
    try {
      std::forward<F>(step)();
    } catch (...) {  // relayed by Rethrow(), never dropped: any type must reach the caller as raised
      if (!FFailure) FFailure = std::current_exception();
    }
  }
  bool Failed() const { return FFailure != nullptr; }
  void Rethrow() {
    if (FFailure) std::rethrow_exception(std::exchange(FFailure, nullptr));
  }

private:
  std::exception_ptr FFailure;
};

}  // namespace platform
