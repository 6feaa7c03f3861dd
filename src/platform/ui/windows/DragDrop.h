#pragma once
// Drag and drop: drop targets registered on windows, the drop source that steers a drag, and
// DoDragDrop, the loop that follows the mouse from the press to the release; a drag that leaves
// the program's windows goes on over other programs through the display. Drags from other
// programs reach the registered target under the point through TDesktopDrag.
#include <memory>
#include <vector>

#include "platform/ui/windows/DataObject.h"

namespace platform {

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;
constexpr DWORD DROPEFFECT_SCROLL = 0x80000000;

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = MakeHResult(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = MakeHResult(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = MakeHResult(0x80040102);

class IDropSource : public virtual IUnknown {
public:
  // keyState carries the MK_ flags; S_OK goes on, DRAGDROP_S_DROP drops, DRAGDROP_S_CANCEL stops.
  virtual HRESULT QueryContinueDrag(bool escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

// Points are in screen coordinates; effect comes in as the effects the source allows and goes
// out as the one the target would apply.
class IDropTarget : public virtual IUnknown {
public:
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, TPoint pt, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, TPoint pt, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, TPoint pt, DWORD* effect) = 0;
};

HRESULT OleInitialize(void* reserved);
void OleUninitialize();
// The target is held (AddRef) until revoked or the window goes.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
// Runs until the source says drop or cancel. The mouse and keyboard messages of the drag are
// consumed here; everything else is dispatched as usual. When no input can come any more (a
// headless run with nothing queued) the drag is cancelled.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);
class TDragTracker;

// A drag from another program over the program's windows, as the display follows it: each move
// finds the target under the point (entering and leaving targets as it goes) and answers the
// effect it would apply; the drop hands it the data. Ending without a drop leaves the target.
class TDesktopDrag {
public:
  explicit TDesktopDrag(IDataObject* data);
  ~TDesktopDrag();
  TDesktopDrag(const TDesktopDrag&) = delete;
  TDesktopDrag& operator=(const TDesktopDrag&) = delete;
  DWORD Over(TPoint screen, DWORD okEffects, DWORD keyState);
  // The effect the target applied (DROPEFFECT_NONE when nobody took the data).
  DWORD Drop(TPoint screen, DWORD okEffects, DWORD keyState);

private:
  TComPtr<IDataObject> FData;
  std::unique_ptr<TDragTracker> FTracker;
};

// A drop from outside the program at a screen point: enter, over and drop on the target under
// it. Returns the effect the target applied (DROPEFFECT_NONE when nobody took it).
DWORD DropFromDesktop(IDataObject* data, TPoint screen, DWORD okEffects = DROPEFFECT_COPY);
// What the display back end calls for files or text dropped from the desktop: wraps them in a
// TDataObject (CF_HDROP, or CF_TEXT and CF_UNICODETEXT) and drops it at the screen point.
DWORD DropFilesFromDesktop(const std::vector<AnsiString>& files, TPoint screen);
DWORD DropTextFromDesktop(const AnsiString& text, TPoint screen);
// Releases every registered target (for tests and shut-down).
void RevokeAllDragDrop();

}  // namespace platform
