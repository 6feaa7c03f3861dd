#pragma once
// One-time set-up of a fuzz target, outside the inputs it measures. Leak detection is off while it
// runs: what a library allocates once for the whole process is no leak of any input, and the font
// configuration loses a few bytes for good while it reads its files.
#include <utility>

// Present when the target is built with the address or leak sanitizer.
extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

template <class F>
void SetUpOnce(F&& setUp) {
  if (__lsan_disable) __lsan_disable();
  std::forward<F>(setUp)();
  if (__lsan_enable) __lsan_enable();
}
