/*
 * Ties a control to a window made on demand and keeps the two in step. Creation runs from
 * HandleNeeded through CreateHandle, CreateWnd and CreateWindowHandle; the window's first message
 * binds it to the control, and later messages arrive at WndProc as a TMessage. Visibility spreads
 * downwards from a showing parent, making windows as it goes, while bounds are asked of the window
 * and then read back from it. Children without a window are painted, hit-tested and sent mouse
 * messages by their parent, whose child list serves as z-order, paint order and tab order.
 */
#include "platform/ui/forms/WinControl.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/NonClient.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"
#include "platform/ui/forms/MouseMessages.h"

namespace platform {
namespace {

// The control whose window is being made: the class procedure ties the new window to it on the
// window's first message, so messages sent during creation already reach the control.
TWinControl*& CreationControl() {
  static TWinControl* control = nullptr;
  return control;
}

LRESULT InitWndProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

// A class is registered once per name, so the WindowClass fields of the first control with that
// name serve the later ones too. The window procedure set in params is replaced by InitWndProc,
// which the binding depends on.
void EnsureClass(const TCreateParams& params) {
  if (WindowSystem().Tree().FindClass(params.WinClassName)) return;
  WNDCLASS cls = params.WindowClass;
  cls.lpszClassName = params.WinClassName;
  cls.lpfnWndProc = InitWndProc;
  RegisterClass(cls);
}

}  // namespace

// Gives the class procedure, a free function, a way to the control's private FHandle through the
// friend declaration.
class TWinControlAccess {
public:
  static LRESULT Attach(TWinControl* control, HWND hwnd, UINT msg, WPARAM w, LPARAM l);
};

namespace {

// Handles a new window's first message: Attach then installs a procedure of the window's own. With
// no control waiting, the window gets default handling.
LRESULT InitWndProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  TWinControl* control = CreationControl();
  if (!control) return DefWindowProc(hwnd, msg, w, l);
  // Cleared before the message is handled, since handling it may create other windows that must
  // not be tied to this control.
  CreationControl() = nullptr;
  return TWinControlAccess::Attach(control, hwnd, msg, w, l);
}

}  // namespace

LRESULT TWinControlAccess::Attach(TWinControl* control, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // Set before the first message is handled, so code running inside CreateWindowEx already sees
  // the handle. CreateWindowHandle counts on this and does not store the handle it gets back.
  control->FHandle = hwnd;
  TWindow* window = WindowSystem().Tree().Find(hwnd);
  window->Control = control;
  // Messages run through the control's WindowProc; the answer travels back in Result.
  window->Proc = [control](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // Result starts at 0, which is the answer the sender gets when no handler sets another.
    TMessage message{m, wp, lp, 0};
    RunGuarded(control, [control, &message] {
      // A copy: a handler may free the control (and with it the method) while it runs.
      if (TWndMethod method = control->WindowProc()) method(message);
      else control->WndProc(message);
    });
    return message.Result;
  };
  // The message that led here goes through the new procedure as well, so the control does not miss
  // it.
  return window->Proc(hwnd, msg, w, l);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Leave the form while this is still a windowed control: by the time ~TControl removes it from
  // its parent it is a plain control, and the form and the screen would keep pointing at it.
  if (FParent)
    if (TForm* form = GetParentForm()) form->ControlRemoved(this);
  if (FHandle) {
    // The derived parts are gone: the window hears its end through the default procedure only.
    for (TControl* c : FControls)
      if (c->IsWindowed()) static_cast<TWinControl*>(c)->FShowing = false;
    // Both links are cut before DestroyWindow, because the messages it sends would otherwise call
    // into a half-destroyed object.
    if (TWindow* w = WindowSystem().Tree().Find(FHandle)) {
      w->Proc = nullptr;
      w->Control = nullptr;
    }
    DestroyWindow(FHandle);
    FHandle = 0;
  }
  // RemoveControl shortens the list, which is what ends this loop, and it needs the child still
  // alive, so it comes before Free.
  while (!FControls.empty()) {
    TControl* c = FControls.back();
    RemoveControl(c);
    c->Free();
  }
}

void TWinControl::BeforeDestruction() {
  TControl::BeforeDestruction();
  // Done here rather than in the destructor because virtual calls still reach the derived class,
  // so its DestroyWnd and message handlers take part in the teardown.
  if (FHandle) DestroyHandle();
}

TWinControl* TWinControl::FindControl(HWND hwnd) {
  TWindow* w = WindowSystem().Tree().Find(hwnd);
  return w ? static_cast<TWinControl*>(w->Control) : nullptr;
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

// Works from the outermost parent inwards: for a button on a panel on a form, the form's window
// comes first, then the panel's, then the button's, as a child window needs its parent's handle.
void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (Parent()) Parent()->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  // A window made after some of its later siblings already have theirs takes its place among them
  // from the order of the parent's controls, not the top.
  if (Parent() && (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD))
    if (const HWND above = Parent()->PrecedingWindow(this); above != HWND_TOP)
      SetWindowPos(FHandle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND TWinControl::PrecedingWindow(const TWinControl* control) const {
  // From the end, where a child that just came (and is making its window) is.
  const auto found = std::find(FControls.rbegin(), FControls.rend(), control);
  if (found == FControls.rend()) return HWND_TOP;
  // The base of the reverse iterator is the element just after the control, so the scan goes up
  // towards the top. With children A, B, C of which only C has a window, asking about A returns
  // C's window.
  for (auto it = found.base(); it != FControls.end(); ++it)
    if ((*it)->IsWindowed() && static_cast<TWinControl*>(*it)->FHandle) return static_cast<TWinControl*>(*it)->FHandle;
  return HWND_TOP;
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = Text();
  // WS_VISIBLE is left out: the window starts hidden and is shown later by CM_SHOWINGCHANGED.
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle & csAcceptsControls) {
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // While designing, a disabled control keeps an enabled window, because a disabled one would get
  // no mouse input.
  if (!(ComponentState() & csDesigning) && !Enabled()) params.Style |= WS_DISABLED;
  if (FTabStop) params.Style |= WS_TABSTOP;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  // Handle() makes the parent's window if it has none, which a call made just to measure must
  // avoid.
  params.WndParent = (Parent() && !FMeasuringOnly) ? Parent()->Handle() : 0;
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WindowClass.hCursor = IDC_ARROW;
  // ClassName is virtual, so a derived class that overrides it gets a window class of its own.
  params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A window without WS_CHILD may stand alone, so an override of CreateParams that clears the
  // style passes this test without a parent.
  if ((params.Style & WS_CHILD) && params.WndParent == 0)
    throw EInvalidOperation(Format("Control '%s' has no parent window", Name()));
  EnsureClass(params);
  CreateWindowHandle(params);
  if (!FHandle) throw EOutOfResources("Error creating window");
  // The window may have been given other bounds than those asked for, so the control takes over
  // the real ones.
  UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  CreationControl() = this;
  const HWND hwnd = CreateWindowEx(params.ExStyle, params.WinClassName, params.Caption, params.Style, params.X,
                                   params.Y, params.Width, params.Height, params.WndParent, 0, params.Param);
  // Cleared again in case creation failed before a first message arrived; otherwise the next
  // window of such a class would be tied to this control.
  CreationControl() = nullptr;
  // Attach may already have stored a handle for a window whose creation failed later, and
  // CreateWnd detects failure by a zero FHandle.
  if (!hwnd) FHandle = 0;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // The last made first, as the destructor frees them: each window leaves the top of its siblings.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if ((*it)->IsWindowed()) static_cast<TWinControl*>(*it)->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  FControlState |= csDestroyingHandle;
  DestroyWindow(FHandle);
  FHandle = 0;
  // Reset so that UpdateShowing sees a difference for the next window, which starts hidden, and
  // shows it.
  FShowing = false;
  FControlState &= ~csDestroyingHandle;
}

// The windows of the children are destroyed along with this one; UpdateShowing makes them again on
// its way down. If a parent is not showing, no window is made now and FHandle stays 0 until
// someone asks for it, hence the test before the focus is set.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // The new window keeps the focus the old one had.
  const bool wasFocused = Focused();
  DestroyHandle();
  UpdateControlState();
  if (wasFocused && FHandle) ::platform::SetFocus(FHandle);
}

void TWinControl::UpdateControlState() {
  // Only a tree that hangs from a form (or a parentless window) and is showing all the way up
  // shows or hides anything.
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (!p->FShowing) return;
  UpdateShowing();
}

// Brings the window in line with Visible, making it first if needed. Children are handled before
// the control itself, so their windows are ready when it appears. Hiding does not go down the
// tree: the children keep their FShowing.
void TWinControl::UpdateShowing() {
  // A control whose state is still being read counts as hidden, so its window is not shown half
  // set up.
  const bool show = Visible() && !(FControlState & csReadingState);
  if (show) {
    if (!FHandle) CreateHandle();
    for (TControl* c : std::vector<TControl*>(FControls))
      if (c->IsWindowed()) static_cast<TWinControl*>(c)->UpdateShowing();
  }
  if (FHandle && FShowing != show) {
    // Changed before the message goes out because the CM_SHOWINGCHANGED handler reads it to choose
    // between showing and hiding. If a handler throws, the guard puts the old value back and a
    // later call tries again.
    FShowing = show;
    TScopeGuard failed([&] { FShowing = !show; });
    Perform(CM_SHOWINGCHANGED, 0, 0);
    failed.Dismiss();
  }
}

void TWinControl::UpdateBounds() {
  if (!FHandle || FInUpdateBounds) return;
  TRect r;
  GetWindowRect(FHandle, &r);
  TWindow* w = WindowSystem().Tree().Find(FHandle);
  // GetWindowRect answers in screen coordinates, but a child's position is kept relative to its
  // parent, as the window tree holds it.
  if (w && !w->IsTopLevel()) r = w->Rect;
  // A minimized window's bounds are not stored, so the control keeps the ones it had before.
  if (w && (w->Style & WS_MINIMIZE)) return;
  StoreBounds(r.Left, r.Top, r.Width(), r.Height());
}

// Expects a control already taken out of an earlier parent, whose list is not touched here.
// Inserting a null control or one that is already a child does nothing.
void TWinControl::InsertControl(TControl* control) {
  if (!control || control->FParent == this) return;
  // Set before the CM_PARENT messages, so their handlers can reach the new parent.
  control->FParent = this;
  FControls.push_back(control);
  // Has to agree with the children's Align values, because AlignControls returns at once when the
  // count is 0.
  if (control->Align() != alNone) ++FAlignedCount;
  if (control->ParentFont()) control->Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (control->ParentColor()) control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  if (control->ParentShowHint()) control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  // If this control has no window yet, the child's can wait: UpdateShowing makes it when this
  // control is shown.
  if (control->IsWindowed() && FHandle) static_cast<TWinControl*>(control)->UpdateControlState();
  control->Invalidate();
  Realign();
}

// The form is told and the child's window destroyed while FParent is still set, so both steps see
// the child in its old place. The link is cleared after the child has left the list, and the
// remaining children are then aligned again.
void TWinControl::RemoveControl(TControl* control) {
  if (!control || control->FParent != this) return;
  if (control->IsWindowed()) {
    auto* wc = static_cast<TWinControl*>(control);
    if (TForm* form = GetParentForm()) form->ControlRemoved(wc);
    wc->DestroyHandle();
  } else {
    control->Invalidate();
  }
  // From the end: children mostly go in the reverse order they came (their parent or owner
  // freeing them), and a parent may hold thousands.
  FControls.erase(std::next(std::find(FControls.rbegin(), FControls.rend(), control)).base());
  if (control->Align() != alNone) --FAlignedCount;
  control->FParent = nullptr;
  Realign();
}

// Follows the parents up from the given control, so a control contains itself; null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) const {
  // From the end of the list, so that the topmost of overlapping children is found first.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!allowWinControls && c->IsWindowed()) continue;
    const bool visible = c->Visible() || (c->ComponentState() & csDesigning);
    if (!visible || !(c->Enabled() || allowDisabled) || !c->BoundsRect().Contains(p)) continue;
    // The child gets the point in its own coordinates: for one at (10, 20), the point (15, 28)
    // becomes (5, 8). An answer of 0 lets the search go on to the children beneath.
    if (c->Perform(CM_HITTEST, 0, PointToLParam(p - TPoint{c->Left(), c->Top()})) != 0) return c;
  }
  return nullptr;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  if (FHandle) {
    SetWindowPos(FHandle, 0, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The window may refuse or adjust; what it reports is what the control keeps.
    UpdateBounds();
    return;
  }
  // With no window there is no WM_SIZE to set off alignment and Resize, so they are done here.
  StoreBounds(left, top, width, height);
  RequestAlign();
  Realign();
  Resize();
}

TRect TWinControl::ClientRect() const {
  if (FHandle) {
    TRect r;
    GetClientRect(FHandle, &r);
    return r;
  }
  // Only the styles are wanted: no window (of the parent or the application) is made for them.
  TCreateParams params;
  auto* self = const_cast<TWinControl*>(this);
  // Tells CreateParams not to ask for the parent's handle, which would make windows from a const
  // query.
  self->FMeasuringOnly = true;
  self->CreateParams(params);
  self->FMeasuringOnly = false;
  const TRect in = NonClientInsets(params.Style, params.ExStyle);
  // A width of 100 with insets of 2 on either side gives 96; a width of 3 gives 0 instead of -1.
  return {0, 0, std::max(0, Width() - in.Left - in.Right), std::max(0, Height() - in.Top - in.Bottom)};
}

void TWinControl::Invalidate() {
  // A csOpaque control asks for no background erase, so its old content stays until it paints over
  // it.
  if (FHandle) InvalidateRect(FHandle, nullptr, !(FControlStyle & csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::EnableAlign() {
  // Calls nest with DisableAlign, and the one that brings the level back to 0 aligns. A surplus
  // call changes nothing.
  if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || (ComponentState() & (csLoading | csDestroying))) return;
  // Raised while children are placed, so that a size change which leads back here returns at once
  // instead of recursing.
  ++FAlignLevel;
  TScopeGuard aligned([&] { --FAlignLevel; });
  TRect r = ClientRect();
  AlignControls(nullptr, r);
}

// Gives out the rectangle in a fixed order: top, bottom, left, right, then client, with the edge
// groups cutting their strips off what is left. In 200 by 100, a top child 20 high takes the full
// width, a left child 50 wide gets the 80 below it, and a client child fills 150 by 80 from (50,
// 20). Client children share the same remainder.
void TWinControl::AlignControls(TControl*, TRect& rect) {
  // Most children are placed by their owners; a parent of thousands of them (a page of form
  // controls) would otherwise scan them all on every show, hide, move and insertion.
  if (FAlignedCount == 0) return;
  auto placed = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Align() == align && (c->Visible() || (c->ComponentState() & csDesigning))) list.push_back(c);
    // Orders children by where they now stand, nearest to their edge first. Bottom and right are
    // negated: bottoms at 100 and 80 give -100 and -80, so the lower child is placed first.
    auto key = [align](const TControl* c) {
      switch (align) {
        case alTop: return c->Top();
        case alBottom: return -(c->Top() + c->Height());
        case alLeft: return c->Left();
        case alRight: return -(c->Left() + c->Width());
        default: return 0;
      }
    };
    // A stable sort leaves children with equal positions in list order, so repeated alignment does
    // not swap them.
    std::stable_sort(list.begin(), list.end(), [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
    return list;
  };
  for (TControl* c : placed(alTop)) {
    c->SetBounds(rect.Left, rect.Top, rect.Width(), c->Height());
    // Reads the height again after SetBounds, since the child may have ended up with another one
    // than was asked for.
    rect.Top += c->Height();
  }
  for (TControl* c : placed(alBottom)) {
    c->SetBounds(rect.Left, rect.Bottom - c->Height(), rect.Width(), c->Height());
    rect.Bottom -= c->Height();
  }
  for (TControl* c : placed(alLeft)) {
    c->SetBounds(rect.Left, rect.Top, c->Width(), rect.Height());
    rect.Left += c->Width();
  }
  for (TControl* c : placed(alRight)) {
    c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), rect.Height());
    rect.Right -= c->Width();
  }
  for (TControl* c : placed(alClient)) c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// Counts the windowed siblings that come before this control: for label, edit, label, button,
// where the labels have no window, the button gets 1. Without a parent the answer is -1.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  int order = 0;
  for (TControl* c : Parent()->FControls) {
    if (c == this) return order;
    if (c->IsWindowed()) ++order;
  }
  return -1;
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

// One hidden or disabled control anywhere up the parent chain is enough to refuse the focus.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  // On a form, the form carries out the change of focus; without one the window takes it directly,
  // and Handle() makes that window if needed.
  if (TForm* form = GetParentForm()) form->FocusControl(this);
  else ::platform::SetFocus(Handle());
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
  const int saved = SaveDC(dc);
  // A negative offset of the window origin moves the drawing right and down, so that the control's
  // (0, 0) lands on (x, y).
  OffsetWindowOrgEx(dc, -x, -y, nullptr);
  IntersectClipRect(dc, 0, 0, Width(), Height());
  const TRect client = ClientRect();
  // Half the difference is the width of the frame, taken as equal on opposite sides: width 100
  // with a client width of 96 gives 2.
  const TPoint offset{(Width() - client.Width()) / 2, (Height() - client.Height()) / 2};
  if (FHandle) {
    TWindow* w = WindowSystem().Tree().Find(FHandle);
    if (w && w->Insets != TRect()) SendMessage(FHandle, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
  }
  OffsetWindowOrgEx(dc, -offset.X, -offset.Y, nullptr);
  IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
  // Sent with the DC in WParam, which makes PaintHandler draw there instead of calling BeginPaint.
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  // Children without a window were already drawn by the WM_PAINT above; the windowed ones are
  // painted here, in list order, so higher ones cover lower ones.
  for (TControl* c : FControls)
    if (c->IsWindowed() && c->Visible()) static_cast<TWinControl*>(c)->PaintTo(dc, c->Left(), c->Top());
  RestoreDC(dc, saved);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintHandler(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  PAINTSTRUCT ps;
  // A DC in WParam belongs to the sender, so BeginPaint and EndPaint are used just when there is
  // none.
  const bool own = dc == nullptr;
  if (own) dc = BeginPaint(FHandle, &ps);
  if (!dc) return;
  TScopeGuard painted([&] {
    if (own) EndPaint(FHandle, &ps);
  });
  // Undoes the changes PaintWindow makes to the DC, such as its origin or clipping, before the
  // children are drawn with it.
  const int saved = SaveDC(dc);
  PaintWindow(dc);
  RestoreDC(dc, saved);
  PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
  auto it = FControls.begin();
  if (first) {
    it = std::find(FControls.begin(), FControls.end(), first);
    // A control that is not in the list is treated like null: painting starts from the bottom
    // child.
    if (it == FControls.end()) it = FControls.begin();
  }
  TRect clip;
  GetClipBox(dc, &clip);
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (c->IsWindowed()) continue;
    const bool visible = c->Visible() || ((c->ComponentState() & csDesigning) && !(c->ControlStyle() & csNoDesignVisible));
    if (!visible || c->BoundsRect().Intersect(clip).IsEmpty()) continue;
    const int saved = SaveDC(dc);
    // Moves the origin to the child's corner and clips to its size, so it paints from (0, 0) and
    // cannot draw over its neighbours.
    OffsetWindowOrgEx(dc, -c->Left(), -c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
}

bool TWinControl::IsControlMouseMsg(TMessage& message) {
  // A captured child gets the message even when the pointer is outside its bounds, as during a
  // drag.
  TControl* control = GetCaptureControl();
  if (control && control->Parent() != this) control = nullptr;
  // This control holds the capture itself, so the child under the pointer is not asked.
  if (!control && GetCapture() == FHandle && GetCaptureControl() == this) return false;
  const TPoint p = LParamToPoint(message.LParam);
  if (!control) control = ControlAtPos(p, false);
  if (!control || control == this) return false;
  const TPoint local = p - TPoint{control->Left(), control->Top()};
  // The child hears the message in its own coordinates, and its answer becomes this window's
  // answer.
  message.Result = control->Perform(message.Msg, message.WParam, PointToLParam(local));
  return true;
}

void TWinControl::WMSetCursor(TMessage& message) {
  // Acts when the pointer is over this window's own client area; frames and messages passed up
  // from child windows get default handling.
  if (static_cast<HWND>(message.WParam) == FHandle && static_cast<int16_t>(message.LParamLo()) == HTCLIENT) {
    // The first cursor other than crDefault wins: the screen's, then that of the child under the
    // pointer, then this control's own. If none is set, default handling picks the cursor.
    TCursor cursor = Screen ? Screen->Cursor() : TCursor{crDefault};
    if (cursor == crDefault) {
      TPoint p;
      GetCursorPos(&p);
      TControl* control = ControlAtPos(ScreenToClient(p), false);
      if (control) cursor = control->Cursor();
      if (cursor == crDefault) cursor = Cursor();
    }
    if (cursor != crDefault && Screen) {
      ::platform::SetCursor(Screen->Cursors(cursor));
      message.Result = 1;
      return;
    }
  }
  DefaultHandler(message);
}

bool TWinControl::DoKeyDown(TMessage& message) {
  TForm* form = GetParentForm();
  // A form with KeyPreview sees the key before the control does and can use it up. The test
  // against this keeps the form from previewing its own keys without end.
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(message)) return true;
  WORD key = static_cast<WORD>(message.WParam);
  KeyDown(key, KeyboardStateToShiftState());
  // The handler may change the key, and default handling then gets the changed one. Setting it to
  // 0 swallows the key, which the return value reports.
  message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& message) {
  TForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview() && form->DoKeyUp(message)) return true;
  WORD key = static_cast<WORD>(message.WParam);
  KeyUp(key, KeyboardStateToShiftState());
  message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& message) {
  TForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(message)) return true;
  char key = static_cast<char>(message.WParam);
  KeyPress(key);
  // Goes through uint8_t so that a negative char is not sign-extended: byte 0xE4 is passed on as
  // 228.
  message.WParam = static_cast<uint8_t>(key);
  return key == 0;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::DefaultHandler(TMessage& message) {
  if (!FHandle) return;
  message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

void TWinControl::WndProc(TMessage& message) {
  if (IsMouseMoveOrButton(message.Msg)) {
    if (!IsControlMouseMsg(message)) TControl::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_PAINT:
      PaintHandler(message);
      return;
    case WM_PRINTCLIENT: {
      // Uses a message of its own, so the print request is drawn like a WM_PAINT with the sender's
      // DC.
      TMessage paint{WM_PAINT, message.WParam, 0, 0};
      PaintHandler(paint);
      return;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      if (dc) {
        TRect box;
        GetClipBox(dc, &box);
        // The clip box is in logical coordinates and the fill works in device ones, hence the
        // conversion.
        dc->FillDeviceRect(dc->LPtoDP(box.Intersect(ClientRect())), ColorToRGB(Color()));
      }
      message.Result = 1;
      return;
    }
    case WM_SETCURSOR:
      WMSetCursor(message);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!DoKeyDown(message)) DefaultHandler(message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(message)) DefaultHandler(message);
      return;
    case WM_CHAR:
      if (!DoKeyPress(message)) DefaultHandler(message);
      return;
    case WM_SETFOCUS:
      // The form learns of the focus however it came about, by a click or by a call.
      if (TForm* form = GetParentForm()) form->SetFocusedControl(this);
      DefaultHandler(message);
      return;
    case WM_MOVE:
      UpdateBounds();
      DefaultHandler(message);
      return;
    case WM_SIZE:
      UpdateBounds();
      DefaultHandler(message);
      // The stored bounds are updated first, so alignment and Resize handlers see the new size.
      Realign();
      if (!(ComponentState() & csLoading)) Resize();
      return;
    case WM_WINDOWPOSCHANGED:
      UpdateBounds();
      DefaultHandler(message);
      return;
    case WM_NCDESTROY:
      // Default handling needs FHandle, so it is cleared afterwards. This also covers a window
      // that goes because its parent's window was destroyed.
      DefaultHandler(message);
      FHandle = 0;
      FShowing = false;
      return;
    case CM_SHOWINGCHANGED:
      // Switches visibility alone; position, size, z-order and activation stay as they are.
      SetWindowPos(FHandle, 0, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (FShowing ? UINT{SWP_SHOWWINDOW} : UINT{SWP_HIDEWINDOW}));
      return;
    case CM_VISIBLECHANGED:
      UpdateControlState();
      return;
    case CM_ENABLEDCHANGED:
      if (FHandle) EnableWindow(FHandle, Enabled());
      Invalidate();
      return;
    case CM_COLORCHANGED:
      Invalidate();
      // Walks a copy, because a handler may add or remove children.
      for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
      return;
    case CM_FONTCHANGED:
      Invalidate();
      for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTFONTCHANGED, 0, 0);
      return;
    case CM_SHOWHINTCHANGED:
      for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
      return;
    case CM_TEXTCHANGED:
      if (FHandle) SetWindowText(FHandle, Text());
      Invalidate();
      return;
    case CM_RECREATEWND:
      RecreateWnd();
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    // Ends here without reaching TControl::WndProc.
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      return;
    default:
      TControl::WndProc(message);
  }
}

}  // namespace platform
