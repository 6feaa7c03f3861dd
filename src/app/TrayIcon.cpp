/*
 * Hides a window behind a notification-area icon and restores it on a click. FIcon.hWnd doubles as
 * the state: it stays nonzero while the icon is up, which tells Restore and the destructor whether
 * there is one to delete. The window has to pass its messages to Handle, or clicks on the icon
 * have no effect.
 */
#include "app/TrayIcon.h"

#include <cstring>

#include "app/Options.h"
#include "app/ProgramState.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinApi.h"

namespace app {

TTrayIcon::~TTrayIcon() {
  if (FIcon.hWnd) platform::Shell_NotifyIcon(platform::NIM_DELETE, FIcon);
}

void TTrayIcon::MinimizeApp(platform::TForm* window) {
  if (!Program().Options.Trey) {
    platform::Application->Minimize();
    return;
  }
  FIcon = platform::NOTIFYICONDATA();
  FIcon.hWnd = window->Handle();
  FIcon.uID = 1;
  FIcon.uFlags = platform::NIF_MESSAGE | platform::NIF_ICON | platform::NIF_TIP;
  FIcon.uCallbackMessage = TrayCallbackMessage;
  // strncpy adds no terminator when the text fills the count, so the last byte is kept out of it.
  std::strncpy(FIcon.szTip, "Ludra", sizeof FIcon.szTip - 1);
  // Hidden only once the icon is there to bring it back.
  if (!platform::Shell_NotifyIcon(platform::NIM_ADD, FIcon)) {
    // Marks that no icon exists, so none is deleted later.
    FIcon.hWnd = 0;
    platform::Application->Minimize();
    return;
  }
  window->Hide();
  platform::ShowWindow(platform::Application->Handle(), platform::SW_HIDE);
}

bool TTrayIcon::Handle(platform::TForm* window, const platform::TMessage& message) {
  if (message.Msg != TrayCallbackMessage) return false;
  const auto mouse = platform::LOWORD(static_cast<uintptr_t>(message.LParam));
  // A double click may restore twice; the second time hWnd is already 0 and nothing is deleted.
  if (mouse == platform::WM_LBUTTONDOWN || mouse == platform::WM_LBUTTONDBLCLK) Restore(window);
  return true;
}

void TTrayIcon::Restore(platform::TForm* window) {
  window->Show();
  platform::ShowWindow(platform::Application->Handle(), platform::SW_SHOW);
  if (FIcon.hWnd) platform::Shell_NotifyIcon(platform::NIM_DELETE, FIcon);
  FIcon.hWnd = 0;
}

}  // namespace app
