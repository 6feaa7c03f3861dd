#pragma once
// The display that shows nothing: windows live only in the virtual screen. It counts what the
// window system hands it, which the tests and the benchmark read.
#include "platform/ui/windows/DisplayBackend.h"

namespace platform {

class THeadlessDisplay : public TDisplayBackend {
public:
  const char* Name() const override { return "headless"; }
  void Present(HWND, const TRect&) override { ++FPresentCount; }
  void WindowChanged(HWND) override { ++FWindowChangeCount; }
  int PresentCount() const { return FPresentCount; }
  int WindowChangeCount() const { return FWindowChangeCount; }

private:
  int FPresentCount = 0;
  int FWindowChangeCount = 0;
};

}  // namespace platform
