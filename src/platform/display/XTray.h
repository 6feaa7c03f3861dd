#pragma once
// Notification-area (tray) icons on an X desktop, by the freedesktop system-tray protocol: the
// tray host owns the selection _NET_SYSTEM_TRAY_S<screen>; an icon is a small window of ours that
// the host is asked to embed (SYSTEM_TRAY_REQUEST_DOCK). Clicks on it come back to the icon's
// window as its callback message, as the shell's tray sends them. It speaks over SDL's own X
// connection, whose events SDL passes on as window-manager events; only this file's
// implementation includes Xlib.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/windows/WinTypes.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

struct NOTIFYICONDATA;

class TXTray {
public:
  // Null when the window does not live on an X display.
  static std::unique_ptr<TXTray> ForWindow(SDL_Window* window);
  ~TXTray();
  TXTray(const TXTray&) = delete;
  TXTray& operator=(const TXTray&) = delete;

  // NIM_ADD, NIM_MODIFY or NIM_DELETE; an add is false when no tray host is running.
  bool NotifyIcon(DWORD message, const NOTIFYICONDATA& data);
  // The window is gone: so are its icons.
  void WindowDestroyed(HWND hwnd);
  // An event SDL passed on (SDL_SYSWMEVENT): clicks, paints and the host's end.
  void Handle(const SDL_Event& event);

private:
  struct TIcon;
  struct TX;
  explicit TXTray(std::unique_ptr<TX> x);
  void Remove(size_t index);
  // The icon's tip, shown beside the pointer while it rests on the icon (the tray hosts show none).
  void ShowTip(const TIcon& icon, int rootX, int rootY);
  void HideTip();
  void DrawTip();

  std::unique_ptr<TX> FX;
  std::vector<TIcon> FIcons;
  std::string FTipText;  // what the tip shown says, drawn again when exposed
  int FTipAscent = 0;
};

}  // namespace platform
