#pragma once
// The SDL2 display: every visible top-level window gets a borderless SDL window at its place,
// cut to its window region, with its opacity and stay-on-top (a sizeable window with a caption
// gets a resizable one showing its client area in the window manager's frame instead); painted
// backing stores are copied to the screen; SDL input comes back as window-system input. Only this
// file's implementation includes SDL.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/DisplayBackend.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class TXExchange;
class TXTray;

class TSdlDisplay : public TDisplayBackend {
public:
  // Null when SDL cannot open a video display.
  static std::unique_ptr<TSdlDisplay> Create();
  ~TSdlDisplay() override;
  const char* Name() const override { return "sdl2"; }
  // The first display's bounds and usable bounds.
  bool ScreenArea(TSize& size, TRect& workArea) const override;
  bool ReadScreen(const TRect& area, TDib& target) override;

  void PollEvents() override;
  bool WaitEvents(uint32_t timeoutMs) override;
  void WindowChanged(HWND hwnd) override;
  void WindowDestroyed(HWND hwnd) override;
  void Present(HWND hwnd, const TRect& rect) override;
  void CursorChanged(HCURSOR cursor) override;
  void CaptureChanged(HWND hwnd) override;
  // The X bell (nothing on other video drivers).
  void Beep() override;
  void SetTextInputArea(const TRect& area) override;
  // On X the clipboard and drags to other programs go through TXExchange.
  void OwnClipboard(const std::vector<std::string>& targets) override;
  std::vector<std::string> ForeignClipboardTargets() override;
  std::optional<std::string> ForeignClipboardData(const std::string& target) override;
  DWORD DesktopDragOver(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState) override;
  void DesktopDragLeave() override;
  DWORD DesktopDrop(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState) override;
  // Through the X desktop's system tray (TXTray), when one runs.
  bool NotifyIcon(DWORD message, const NOTIFYICONDATA& data) override;
  // Through xdg-open, when it is installed.
  bool OpenDocument(const std::string& nativePath) override;

private:
  struct TMirror {
    SDL_Window* Window = nullptr;
    bool Shaped = false;
    bool Framed = false;
    std::string Title;  // a framed window's, as last handed to SDL
    TRect Bounds;  // on the screen
    std::optional<TRegion> Shape;  // the shape last handed to SDL
    float Opacity = 1.0f;
  };
  TSdlDisplay() = default;
  // Brings the window's SDL window in line with the window system's.
  void Apply(HWND hwnd);
  // Makes the windows shown since the display last needed them.
  void ShowPending();
  void Handle(const SDL_Event& event);
  HWND WindowOf(uint32_t sdlWindowId) const;
  // Follows the window manager's move or resize of a framed window.
  void FrameChanged(HWND hwnd);
  void DestroyMirror(HWND hwnd);
  SDL_Window* MirrorOf(HWND hwnd) const;
  std::vector<SDL_Window*> ShownMirrors() const;
  // Brings the desktop's stacking order and keyboard focus in line with the window system's.
  void SyncDesktop();
  // Shows again, from their stores, the windows under the area a window just left: the desktop
  // would otherwise show what it left there until the program next reads its events.
  void PresentUnder(const TRect& area);
  // Tells the window system where the pointer is now: it may have moved over other programs'
  // windows while none of ours was there to hear of it.
  void SyncPointer(SDL_Window* window);
  // Reads the pointer on the screen for a motion event of an SDL window.
  TPoint PointerAt(uint32_t sdlWindowId, int x, int y) const;

  std::map<HWND, TMirror> FMirrors;
  // Windows shown that have no SDL window yet. One is made when something of the display is next
  // needed (a paint to present, the screen to read, a wait for input), so a window shown and hidden
  // again before then (a start-up clip's window with nothing to play) never costs one.
  std::set<HWND> FPending;
  std::map<HCURSOR, SDL_Cursor*> FCursors;
  bool FInHandler = false;
  std::vector<SDL_Window*> FStacked;  // the order last given to the desktop, topmost first
  std::vector<std::string> FDroppedFiles;  // files of a drop in progress (cp1251)
  std::unique_ptr<TXTray> FTray;  // made with the first icon
  std::unique_ptr<TXExchange> FExchange;  // on X: the clipboard, drag and drop, the keyboard layout
};

}  // namespace platform
