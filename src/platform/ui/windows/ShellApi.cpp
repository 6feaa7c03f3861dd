#include "platform/ui/windows/ShellApi.h"

#include <algorithm>

#include "platform/base/Path.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {
namespace {

// The notification area: one list per process, on the interface thread.
std::vector<NOTIFYICONDATA>& Icons() {
  static std::vector<NOTIFYICONDATA> icons;
  // An icon lives no longer than its window (a fresh window system starts with none).
  std::erase_if(icons, [](const NOTIFYICONDATA& icon) { return !IsWindow(icon.hWnd); });
  return icons;
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data) {
  std::vector<NOTIFYICONDATA>& icons = Icons();
  auto found = std::find_if(icons.begin(), icons.end(), [&](const NOTIFYICONDATA& icon) {
    return icon.hWnd == data.hWnd && icon.uID == data.uID;
  });
  NOTIFYICONDATA icon = data;
  icon.szTip[sizeof icon.szTip - 1] = 0;
  TDisplayBackend& desktop = WindowSystem().Backend();
  switch (message) {
    case NIM_ADD:
      if (found != icons.end() || !IsWindow(data.hWnd) || !desktop.NotifyIcon(NIM_ADD, icon)) return FALSE;
      icons.push_back(icon);
      return TRUE;
    case NIM_MODIFY:
      if (found == icons.end()) return FALSE;
      desktop.NotifyIcon(NIM_MODIFY, icon);
      *found = icon;
      return TRUE;
    case NIM_DELETE:
      if (found == icons.end()) return FALSE;
      desktop.NotifyIcon(NIM_DELETE, icon);
      icons.erase(found);
      return TRUE;
    default:
      return FALSE;
  }
}

std::vector<NOTIFYICONDATA> NotifyIcons() { return Icons(); }

HINSTANCE ShellExecute(HWND, const AnsiString& operation, const AnsiString& file, const AnsiString&,
                       const AnsiString&, int) {
  if (!operation.empty() && operation != "open") return SE_ERR_NOASSOC;
  if (!FileExists(file)) return SE_ERR_FNF;
  return WindowSystem().Backend().OpenDocument(MapPath(file)) ? 42 : SE_ERR_NOASSOC;
}

}  // namespace platform
