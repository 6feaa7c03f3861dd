#pragma once
// What the window layer asks of the display it runs on. The headless back end shows nothing; the
// SDL2 back end mirrors every visible top-level window in a real one and feeds real input back
// through the window system's input calls.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class IDataObject;
struct NOTIFYICONDATA;
class TDib;

class TDisplayBackend {
public:
  virtual ~TDisplayBackend() = default;
  virtual const char* Name() const = 0;
  // The size of the screen the windows live on and its work area (the screen less the desktop's
  // panels); false keeps the virtual screen's own.
  virtual bool ScreenArea(TSize& /*size*/, TRect& /*workArea*/) const { return false; }
  // Copies what the real screen shows over the area (screen coordinates) into the target, a
  // 32-bit picture of the area's size, where it can be read; false when it cannot be read at all
  // (the virtual screen then shows its desktop colour there).
  virtual bool ReadScreen(const TRect& /*area*/, TDib& /*target*/) { return false; }
  // Moves pending platform input into the window system without blocking.
  virtual void PollEvents() {}
  // Waits at most timeoutMs (real time) for platform input; false when the back end cannot wait
  // for it (then the window system waits on its queue instead).
  virtual bool WaitEvents(uint32_t /*timeoutMs*/) { return false; }
  // A top-level window appeared, moved, changed size, shape, opacity or stacking, or was hidden.
  virtual void WindowChanged(HWND /*hwnd*/) {}
  virtual void WindowDestroyed(HWND /*hwnd*/) {}
  // Painting changed the rectangle (window coordinates) of a top-level window's backing store.
  virtual void Present(HWND /*hwnd*/, const TRect& /*rect*/) {}
  virtual void CursorChanged(HCURSOR /*cursor*/) {}
  // The system's warning sound (a refused edit); nothing where the back end has none.
  virtual void Beep() {}
  // Where the input method shows the text being composed (screen coordinates).
  virtual void SetTextInputArea(const TRect& /*area*/) {}
  virtual void CaptureChanged(HWND /*hwnd*/) {}
  // The clipboard is ours now, offered under these targets (ExchangeFormats.h); another
  // program's paste asks for a target's bytes through RenderClipboardTarget. A back end without a
  // desktop keeps the list.
  virtual void OwnClipboard(const std::vector<std::string>& targets) {
    FOffered = targets;
    FForeign.clear();
  }
  // What another program holds on the clipboard: its targets (none while the clipboard is ours or
  // nobody's) and one target's bytes (nullopt when it does not give them).
  virtual std::vector<std::string> ForeignClipboardTargets() {
    std::vector<std::string> targets;
    for (const auto& [target, bytes] : FForeign) targets.push_back(target);
    return targets;
  }
  virtual std::optional<std::string> ForeignClipboardData(const std::string& target) {
    for (const auto& [t, bytes] : FForeign)
      if (t == target) return bytes;
    return std::nullopt;
  }
  // Stands in for another program taking the clipboard with these targets and bytes (tests).
  void SetForeignClipboard(std::vector<std::pair<std::string, std::string>> data) {
    FForeign = std::move(data);
    FOffered.clear();
  }
  const std::vector<std::string>& OfferedClipboardTargets() const { return FOffered; }
  // A drag of ours went on over another program at the screen point: the effect that program
  // would apply (none where there is no desktop). Leaving tells it the drag went; dropping hands
  // it the data and answers the effect it applied.
  virtual DWORD DesktopDragOver(IDataObject* /*data*/, TPoint /*screen*/, DWORD /*okEffects*/, DWORD /*keyState*/) {
    return 0;
  }
  virtual void DesktopDragLeave() {}
  virtual DWORD DesktopDrop(IDataObject* /*data*/, TPoint /*screen*/, DWORD /*okEffects*/, DWORD /*keyState*/) {
    return 0;
  }
  // Adds (NIM_ADD), changes (NIM_MODIFY) or removes (NIM_DELETE) a notification-area (tray) icon,
  // whose clicks come back to its window as its callback message; false when the desktop has no
  // notification area. The virtual screen keeps a virtual one, where every icon is accepted.
  virtual bool NotifyIcon(DWORD /*message*/, const NOTIFYICONDATA& /*data*/) { return true; }
  // Opens a document (native path) with the desktop's default application; false when it cannot.
  // A back end without a desktop only records the request.
  virtual bool OpenDocument(const std::string& nativePath) {
    FOpenedDocuments.push_back(nativePath);
    return true;
  }
  const std::vector<std::string>& OpenedDocuments() const { return FOpenedDocuments; }

private:
  std::vector<std::string> FOffered;
  std::vector<std::pair<std::string, std::string>> FForeign;
  std::vector<std::string> FOpenedDocuments;
};

}  // namespace platform
