#pragma once
// Exchange with other programs on an X desktop: the CLIPBOARD selection (TARGETS, TIMESTAMP,
// MULTIPLE, INCR for large data, each target rendered when asked), drag and drop by the XDND
// protocol (version 5) both ways, and the keyboard layout (the XKB group). It speaks over a
// connection of its own with a hidden window, so SDL's event queue never sees its traffic; the
// display pumps it beside SDL's. Only this file's implementation includes Xlib.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/ui/windows/WinTypes.h"

struct SDL_Window;

namespace platform {

class IDataObject;

class TXExchange {
public:
  // Null when there is no X display to connect to.
  static std::unique_ptr<TXExchange> Connect();
  ~TXExchange();
  TXExchange(const TXExchange&) = delete;
  TXExchange& operator=(const TXExchange&) = delete;

  // The connection's file descriptor, to wait on beside SDL's.
  int Fd() const;
  // Handles what arrived: other programs' requests for the clipboard, drops, layout changes.
  void Pump();

  // Takes the CLIPBOARD selection, offering these targets (rendered by RenderClipboardTarget).
  void OwnClipboard(const std::vector<std::string>& targets);
  // Another program's targets (none while the clipboard is ours or nobody's), and one's bytes.
  std::vector<std::string> ForeignClipboardTargets();
  std::optional<std::string> ForeignClipboardData(const std::string& target);

  // Lets other programs drop on the window (XdndAware, the messages proxied to our window).
  void AcceptDrops(SDL_Window* window);
  // A drag of ours over the desktop outside our windows: the effect the program under the point
  // would apply; leaving tells it the drag went; dropping waits for it to take the data.
  DWORD DragOver(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState);
  void DragLeave();
  DWORD Drop(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState);

private:
  struct TX;
  explicit TXExchange(std::unique_ptr<TX> x);
  std::unique_ptr<TX> FX;
};

}  // namespace platform
