#pragma once
// The display that shows nothing: windows live only in the virtual screen. It counts what the
// window system hands it, which the tests and the benchmark read.
#include <map>
#include <string>

#include "platform/ui/windows/DisplayBackend.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

class THeadlessDisplay : public TDisplayBackend {
public:
  const char* Name() const override { return "headless"; }
  void Present(HWND, const TRect&) override { ++FPresentCount; }
  void WindowChanged(HWND hwnd) override {
    ++FWindowChangeCount;
    if (const TWindow* w = WindowSystem().Tree().Find(hwnd)) FTitles[hwnd] = w->Text;
  }
  // A handle made again later names a new window, with a title of its own.
  void WindowDestroyed(HWND hwnd) override { FTitles.erase(hwnd); }
  int PresentCount() const { return FPresentCount; }
  int WindowChangeCount() const { return FWindowChangeCount; }
  // The title a top-level window had when the display last heard of it: what a window manager
  // would show.
  std::string ShownTitle(HWND hwnd) const {
    const auto it = FTitles.find(hwnd);
    return it == FTitles.end() ? std::string() : it->second;
  }

private:
  int FPresentCount = 0;
  int FWindowChangeCount = 0;
  std::map<HWND, std::string> FTitles;
};

}  // namespace platform
