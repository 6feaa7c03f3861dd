#pragma once
// The SDL2 display: every visible top-level window gets a borderless SDL window at its place,
// cut to its window region, with its opacity and stay-on-top; painted backing stores are copied
// to the screen; SDL input comes back as window-system input. Only this file's implementation
// includes SDL.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/windows/DisplayBackend.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class TXTray;

class TSdlDisplay : public TDisplayBackend {
public:
  // Null when SDL cannot open a video display.
  static std::unique_ptr<TSdlDisplay> Create();
  ~TSdlDisplay() override;
  const char* Name() const override { return "sdl2"; }

  void PollEvents() override;
  bool WaitEvents(uint32_t timeoutMs) override;
  void WindowChanged(HWND hwnd) override;
  void WindowDestroyed(HWND hwnd) override;
  void Present(HWND hwnd, const TRect& rect) override;
  void CursorChanged(HCURSOR cursor) override;
  void CaptureChanged(HWND hwnd) override;
  void SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() override;
  // Through the X desktop's system tray (TXTray), when one runs.
  bool NotifyIcon(DWORD message, const NOTIFYICONDATA& data) override;
  // Through xdg-open, when it is installed.
  bool OpenDocument(const std::string& nativePath) override;

private:
  struct TMirror {
    SDL_Window* Window = nullptr;
    bool Shaped = false;
    TRect Bounds;
  };
  TSdlDisplay() = default;
  void Handle(const SDL_Event& event);
  HWND WindowOf(uint32_t sdlWindowId) const;
  void DestroyMirror(HWND hwnd);

  std::map<HWND, TMirror> FMirrors;
  std::map<HCURSOR, SDL_Cursor*> FCursors;
  bool FInHandler = false;
  std::vector<std::string> FDroppedFiles;  // files of a drop in progress (cp1251)
  std::unique_ptr<TXTray> FTray;  // made with the first icon
};

}  // namespace platform
