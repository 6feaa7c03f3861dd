/*
 * Carries a drag from its source to whichever registered target lies under the pointer. Targets
 * sit in one map keyed by window, and a tracker turns successive points into enter, over, leave
 * and drop calls, remembering the effect last offered. DoDragDrop feeds the tracker from its own
 * message loop for drags begun in the program, while TDesktopDrag feeds it points handed in from
 * outside. A drop acts on the target and effect of the last tracked point, so tracking has to come
 * first.
 */
#include "platform/ui/windows/DragDrop.h"

#include <map>
#include <memory>

#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

namespace {

// Each entry owns one reference to its target, so whatever removes an entry must also release it.
std::map<HWND, IDropTarget*>& Targets() {
  static std::map<HWND, IDropTarget*> targets;
  return targets;
}

// Targets of windows that went away are let go the next time anybody looks.
void DropStaleTargets() {
  auto& targets = Targets();
  for (auto it = targets.begin(); it != targets.end();) {
    if (IsWindow(it->first)) {
      ++it;
    } else {
      it->second->Release();
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = targets.erase(it);
    }
  }
}

// The registered target of the window under the point or of its nearest ancestor.
std::pair<HWND, IDropTarget*> TargetAt(TPoint screen) {
  DropStaleTargets();
  // A child without a target of its own falls through to its parent, so one registration on a form
  // covers its controls. The handle returned is the one registered, not the one under the point.
  for (HWND h = WindowSystem().Tree().WindowFromPoint(screen); h; h = GetParent(h)) {
    auto it = Targets().find(h);
    if (it != Targets().end()) return *it;
  }
  return {0, nullptr};
}

DWORD KeyState() { return static_cast<DWORD>(WindowSystem().Input().MouseKeyState()); }

}  // namespace

// Follows the pointer over the targets, keeping the effect the current one offers. A drag of ours
// that leaves the program's windows goes on over the desktop, through the display.
class TDragTracker {
public:
  TDragTracker(IDataObject* data, DWORD okEffects, bool mayLeave) : FData(data), FOk(okEffects), FMayLeave(mayLeave) {}
  // Ending in any way tells the current target or the desktop that the drag has gone. After a drop
  // both are already cleared, so nothing is sent twice.
  ~TDragTracker() { Leave(); }

  DWORD Effect() const { return FEffect; }
  void SetOkEffects(DWORD okEffects) { FOk = okEffects; }
  void Track(TPoint screen, DWORD keyState) {
    auto [hwnd, target] = TargetAt(screen);
    // The desktop takes over only where none of the program's windows lies under the point. A
    // window without a target still counts as the program's own and offers no effect.
    if (FMayLeave && !target && !WindowSystem().Tree().WindowFromPoint(screen)) {
      LeaveTarget();
      FOnDesktop = true;
      FEffect = Backend().DesktopDragOver(FData, screen, FOk, keyState) & FOk;
      return;
    }
    LeaveDesktop();
    // Going from one child to another under the same registered window is no change. With no
    // target the handle is 0, so moving off a target leaves it.
    if (hwnd != FHwnd) {
      LeaveTarget();
      if (target) {
        FHwnd = hwnd;
        FTarget = TComPtr<IDropTarget>::Share(target);
        DWORD effect = FOk;
        // A new target gets only DragEnter for this point; DragOver starts with the next one. A
        // failed call counts as no effect.
        if (FTarget->DragEnter(FData, keyState, screen, &effect) != S_OK) effect = DROPEFFECT_NONE;
        FEffect = effect & FOk;
      }
      return;
    }
    if (!FTarget) return;
    DWORD effect = FOk;
    if (FTarget->DragOver(keyState, screen, &effect) != S_OK) effect = DROPEFFECT_NONE;
    // The mask keeps a target within what the source allows: an answer of MOVE (2) when only COPY
    // (1) is allowed gives 0.
    FEffect = effect & FOk;
  }
  // Drops on the current target when it would take the data; otherwise leaves it.
  DWORD Drop(TPoint screen, DWORD keyState) {
    if (FEffect == DROPEFFECT_NONE || (!FTarget && !FOnDesktop)) {
      Leave();
      return DROPEFFECT_NONE;
    }
    if (FOnDesktop) {
      // Cleared before the call, so the destructor does not report a leave after the drop.
      FOnDesktop = false;
      FEffect = DROPEFFECT_NONE;
      return Backend().DesktopDrop(FData, screen, FOk, keyState) & FOk;
    }
    DWORD effect = FOk;
    if (FTarget->Drop(FData, keyState, screen, &effect) != S_OK) effect = DROPEFFECT_NONE;
    // The target is forgotten without DragLeave, because Drop already ends its part in the drag.
    FTarget = {};
    FHwnd = 0;
    FEffect = DROPEFFECT_NONE;
    return effect & FOk;
  }
  void Leave() {
    LeaveTarget();
    LeaveDesktop();
  }

private:
  static TDisplayBackend& Backend() { return WindowSystem().Screen().Backend(); }
  void LeaveTarget() {
    if (FTarget) FTarget->DragLeave();
    FTarget = {};
    FHwnd = 0;
    FEffect = DROPEFFECT_NONE;
  }
  void LeaveDesktop() {
    if (FOnDesktop) Backend().DesktopDragLeave();
    FOnDesktop = false;
  }

  // A bare pointer: whoever creates the tracker must keep the data alive for as long as it lives.
  IDataObject* FData;
  DWORD FOk;
  bool FMayLeave;
  bool FOnDesktop = false;
  HWND FHwnd = 0;
  TComPtr<IDropTarget> FTarget;
  DWORD FEffect = DROPEFFECT_NONE;
};

namespace {

bool IsDragInput(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST);
}

}  // namespace

HRESULT OleInitialize(void*) { return S_OK; }
void OleUninitialize() {}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  if (!target) return E_INVALIDARG;
  DropStaleTargets();
  // A window has at most one target; a second is refused and does not replace the first.
  if (Targets().count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  Targets()[hwnd] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  auto it = Targets().find(hwnd);
  if (it == Targets().end()) return DRAGDROP_E_NOTREGISTERED;
  IDropTarget* target = it->second;
  // The entry goes before the release, which may destroy the target and run code that uses the map
  // again.
  Targets().erase(it);
  target->Release();
  return S_OK;
}

void RevokeAllDragDrop() {
  // The map is emptied first, so a target that revokes something while being released cannot
  // disturb the loop.
  auto targets = std::move(Targets());
  Targets().clear();
  for (auto& [hwnd, target] : targets) target->Release();
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  TDragTracker tracker(data, okEffects, true);
  // The drag follows the mouse beyond the window it started in, over other programs too.
  const bool captured = GetCapture() == 0;
  // Capture is taken only if no window has it, and the guard below gives back only what was taken
  // here, on every way out.
  if (captured) SetCapture(WindowSystem().Tree().WindowFromPoint(WindowSystem().Input().CursorPos()));
  const TScopeGuard release([captured] {
    if (captured) ReleaseCapture();
  });
  // A drag starts from a press; later input is read from the messages as they are handled, not
  // from the live state, which may already be ahead of them.
  DWORD keyState = MK_LBUTTON | (KeyState() & (MK_SHIFT | MK_CONTROL));
  TPoint pos = WindowSystem().Input().CursorPos();
  bool escape = false;
  for (;;) {
    // The source is asked before each message is fetched, so it judges the state left by the
    // previous one. A button release clears MK_LBUTTON in keyState, and on the next pass the
    // source can answer with a drop at pos.
    const HRESULT go = source->QueryContinueDrag(escape, keyState);
    if (go == DRAGDROP_S_DROP) {
      *effect = tracker.Drop(pos, keyState);
      return *effect == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
    }
    if (go != S_OK) {
      tracker.Leave();
      return DRAGDROP_S_CANCEL;
    }
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      try {
        WaitMessage();
      } catch (const EInvalidOperation&) {
        // Nothing can ever arrive: the drag cannot finish, so it ends as if cancelled.
        tracker.Leave();
        return DRAGDROP_S_CANCEL;
      }
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The quit message was removed from the queue, so it is posted again for the outer message
      // loop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      tracker.Leave();
      return DRAGDROP_S_CANCEL;
    }
    if (!IsDragInput(msg.message)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    // The wheel is left out because its point is already in screen coordinates, unlike the client
    // points converted here. It ends in the last branch and is swallowed.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.message != WM_MOUSEWHEEL) {
      pos = LParamToPoint(msg.lParam);
      ClientToScreen(msg.hwnd, &pos);
      keyState = static_cast<DWORD>(msg.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
      const bool down = msg.message == WM_KEYDOWN;
      if (down && msg.wParam == static_cast<WPARAM>(VK_ESCAPE)) escape = true;
      const DWORD flag = msg.wParam == static_cast<WPARAM>(VK_CONTROL) ? MK_CONTROL
                         : msg.wParam == static_cast<WPARAM>(VK_SHIFT) ? MK_SHIFT : 0;
      // Key messages carry no MK_ flags, so Ctrl and Shift are kept up to date by hand; other keys
      // have flag 0 and change nothing.
      keyState = down ? (keyState | flag) : (keyState & ~flag);
    } else {
      continue;
    }
    // Keys track again without a move, since Ctrl or Shift may change the effect. Button messages
    // only update the state for the source to judge.
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
      tracker.Track(pos, keyState);
      source->GiveFeedback(tracker.Effect());
    }
  }
}

TDesktopDrag::TDesktopDrag(IDataObject* data)
    : FData(TComPtr<IDataObject>::Share(data)), FTracker(std::make_unique<TDragTracker>(data, DROPEFFECT_NONE, false)) {}

// Defined here because destroying the unique_ptr needs the full TDragTracker type, which the
// header only declares.
TDesktopDrag::~TDesktopDrag() = default;

DWORD TDesktopDrag::Over(TPoint screen, DWORD okEffects, DWORD keyState) {
  FTracker->SetOkEffects(okEffects);
  FTracker->Track(screen, keyState);
  return FTracker->Effect();
}

DWORD TDesktopDrag::Drop(TPoint screen, DWORD okEffects, DWORD keyState) {
  // Tracking the drop point first enters the target even if no move came before, and refreshes the
  // effect that decides whether the drop happens.
  Over(screen, okEffects, keyState);
  return FTracker->Drop(screen, keyState);
}

DWORD DropFromDesktop(IDataObject* data, TPoint screen, DWORD okEffects) {
  if (!data) return DROPEFFECT_NONE;
  return TDesktopDrag(data).Drop(screen, okEffects, 0);
}

DWORD DropFilesFromDesktop(const std::vector<AnsiString>& files, TPoint screen) {
  // The local pointer holds the new object until the drop has returned.
  auto data = TComPtr<TDataObject>::Adopt(new TDataObject);
  data->SetFiles(files);
  return DropFromDesktop(data.Get(), screen, DROPEFFECT_COPY);
}

DWORD DropTextFromDesktop(const AnsiString& text, TPoint screen) {
  auto data = TComPtr<TDataObject>::Adopt(new TDataObject);
  data->SetText(text);
  return DropFromDesktop(data.Get(), screen, DROPEFFECT_COPY);
}

}  // namespace platform
