#pragma once
// Minimising a screen, and with "Сворачивать в трей" on hiding it behind a notification-area icon
// that brings it back on a click. The main window and the full screen view each keep one, with
// themselves as the icon's receiver.
#include "platform/ui/windows/ShellApi.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {
class TForm;
struct TMessage;
}  // namespace platform

namespace app {

// The message the notification-area icon sends (its lParam carries the mouse message).
constexpr unsigned TrayCallbackMessage = 1138;

class TTrayIcon {
public:
  TTrayIcon() = default;
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;
  // An icon still shown goes with its screen.
  ~TTrayIcon();

  // Minimises the program, or hides the window and the application's taskbar window behind the
  // icon when Trey is set and the desktop shows a notification area (else it is minimised, so
  // the reader can always get it back).
  void MinimizeApp(platform::TForm* window);
  // The icon's callback: a left click or double click shows the window again and removes the
  // icon; other mouse messages are ignored. False for any other message.
  bool Handle(platform::TForm* window, const platform::TMessage& message);
  // The notification-area record (filled when the window hides to it).
  const platform::NOTIFYICONDATA& Icon() const { return FIcon; }

private:
  platform::NOTIFYICONDATA FIcon;
};

}  // namespace app
