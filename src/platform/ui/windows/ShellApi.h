#pragma once
// The two shell services the program uses: an icon in the desktop's notification area (tray) that
// sends a callback message to its window, and opening a document with the desktop's default
// application. Both go through the display: the virtual screen (headless) keeps a virtual tray
// and only records the documents asked for; the SDL2 display docks icons in the X desktop's
// system tray when one runs and opens documents with xdg-open.
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

constexpr DWORD NIM_ADD = 0x0;
constexpr DWORD NIM_MODIFY = 0x1;
constexpr DWORD NIM_DELETE = 0x2;
constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

using HICON = uintptr_t;
using HINSTANCE = intptr_t;

struct NOTIFYICONDATA {
  DWORD cbSize = 88;
  HWND hWnd = 0;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = 0;
  char szTip[64] = {};  // zero-padded
};

// Adds, changes or removes the icon (hWnd, uID). False when the desktop has no notification area,
// or for a change or removal of an icon that is not there.
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data);
// The icons shown now, oldest first (icons of windows that are gone are dropped).
std::vector<NOTIFYICONDATA> NotifyIcons();

// Result codes of ShellExecute at or below 32 are errors.
constexpr HINSTANCE SE_ERR_FNF = 2;
constexpr HINSTANCE SE_ERR_NOASSOC = 31;

// Opens a file with the desktop's default application ("open" is the only operation); answers a
// value above 32 on success, SE_ERR_FNF for a missing file, SE_ERR_NOASSOC when the desktop
// cannot open documents.
HINSTANCE ShellExecute(HWND parent, const AnsiString& operation, const AnsiString& file,
                       const AnsiString& parameters, const AnsiString& directory, int showCommand);

}  // namespace platform
