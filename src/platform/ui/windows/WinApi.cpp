#include "platform/ui/windows/WinApi.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/ui/windows/NonClient.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {
namespace {

TWindowSystem& Ws() { return WindowSystem(); }

std::optional<TRegion> RegionCopy(HRGN region) {
  if (TRegion* r = GetRegion(region)) return *r;
  return std::nullopt;
}

}  // namespace

// --- windows ---------------------------------------------------------------------------------------

bool RegisterClass(const WNDCLASS& cls) { return Ws().Tree().RegisterClass(cls); }

bool GetClassInfo(const std::string& className, WNDCLASS* cls) {
  const WNDCLASS* found = Ws().Tree().FindClass(className);
  if (!found) return false;
  if (cls) *cls = *found;
  return true;
}

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu, void* param) {
  return Ws().Manager().CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, menu, param);
}

bool DestroyWindow(HWND hwnd) { return Ws().Manager().DestroyWindow(hwnd); }
bool IsWindow(HWND hwnd) { return Ws().Tree().Find(hwnd) != nullptr; }
HWND GetDesktopWindow() { return 0; }

LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return nullptr;
  WNDPROC old = std::move(w->Proc);
  w->Proc = std::move(proc);
  return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  return w ? w->Proc : nullptr;
}

HWND AllocateHWnd(WNDPROC proc) {
  static const char* kClass = "TPUtilWindow";
  if (!Ws().Tree().FindClass(kClass)) {
    WNDCLASS cls;
    cls.lpszClassName = kClass;
    RegisterClass(cls);
  }
  const HWND hwnd = CreateWindowEx(WS_EX_TOOLWINDOW, kClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, nullptr);
  SetWindowProc(hwnd, std::move(proc));
  return hwnd;
}

void DeallocateHWnd(HWND hwnd) { DestroyWindow(hwnd); }

std::string GetClassName(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  return w ? w->ClassName : std::string();
}

bool SetWindowText(HWND hwnd, const std::string& text) {
  if (!IsWindow(hwnd)) return false;
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return true;
}

std::string GetWindowText(HWND hwnd) {
  const auto length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const auto copied = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max<LRESULT>(0, copied)));
  return text;
}

intptr_t GetWindowLong(HWND hwnd, int index) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<intptr_t>(w->Style);
    case GWL_EXSTYLE: return static_cast<intptr_t>(w->ExStyle);
    case GWL_ID: return w->Id;
    case GWL_USERDATA: return w->UserData;
    case GWL_HWNDPARENT: return static_cast<intptr_t>(w->IsTopLevel() ? w->Owner : w->Parent->Handle);
    default: return 0;
  }
}

intptr_t SetWindowLong(HWND hwnd, int index, intptr_t value) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return 0;
  intptr_t old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      const bool ex = index == GWL_EXSTYLE;
      SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), 0);
      if (!(w = Ws().Tree().Find(hwnd))) return old;
      DWORD style = ex ? w->Style : static_cast<DWORD>(value);
      // Visibility stays with ShowWindow; the bit itself may be set or cleared here as elsewhere.
      DWORD exStyle = ex ? static_cast<DWORD>(value) : w->ExStyle;
      Ws().Manager().SetStyle(w, style, exStyle);
      SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), 0);
      break;
    }
    case GWL_ID: w->Id = value; break;
    case GWL_USERDATA: w->UserData = value; break;
    case GWL_HWNDPARENT: w->Owner = static_cast<HWND>(value); break;
    default: return 0;
  }
  return old;
}

// --- tree --------------------------------------------------------------------------------------------

HWND GetParent(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return 0;
  if (w->IsTopLevel()) return (w->Style & WS_POPUP) ? w->Owner : 0;
  return w->Parent->Handle;
}

HWND SetParent(HWND hwnd, HWND parent) { return Ws().Manager().SetParent(hwnd, parent); }

HWND GetWindow(HWND hwnd, UINT command) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return 0;
  if (command == GW_OWNER) return w->IsTopLevel() ? w->Owner : 0;
  if (command == GW_CHILD) return w->Children.empty() ? 0 : w->Children.front()->Handle;
  const auto& siblings = w->Parent->Children;
  auto it = std::find(siblings.begin(), siblings.end(), w);
  switch (command) {
    case GW_HWNDFIRST: return siblings.front()->Handle;
    case GW_HWNDLAST: return siblings.back()->Handle;
    case GW_HWNDNEXT: return (it + 1) == siblings.end() ? 0 : (*(it + 1))->Handle;
    case GW_HWNDPREV: return it == siblings.begin() ? 0 : (*(it - 1))->Handle;
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  TWindow* w = hwnd ? Ws().Tree().Find(hwnd) : Ws().Tree().Desktop();
  return (w && !w->Children.empty()) ? w->Children.front()->Handle : 0;
}

bool IsChild(HWND parent, HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w || parent == 0) return false;
  for (TWindow* p = w->Parent; p && !p->IsDesktop(); p = p->Parent)
    if (p->Handle == parent) return true;
  return false;
}

HWND GetAncestorTopLevel(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  return w ? w->TopLevel()->Handle : 0;
}

bool BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// --- position and visibility ---------------------------------------------------------------------------

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return Ws().Manager().SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool ShowWindow(HWND hwnd, int command) { return Ws().Manager().ShowWindow(hwnd, command); }

bool IsWindowVisible(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  return w && w->Visible();
}

bool IsIconic(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  return w && (w->Style & WS_MINIMIZE);
}

bool IsZoomed(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  return w && (w->Style & WS_MAXIMIZE);
}

bool GetWindowRect(HWND hwnd, TRect* r) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) {
    if (hwnd == 0 && r) *r = {0, 0, Ws().Screen().Size().cx, Ws().Screen().Size().cy};
    return hwnd == 0;
  }
  const TPoint o = w->ScreenOrigin();
  *r = Bounds(o.X, o.Y, w->Rect.Width(), w->Rect.Height());
  return true;
}

bool GetClientRect(HWND hwnd, TRect* r) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) {
    if (hwnd == 0 && r) *r = {0, 0, Ws().Screen().Size().cx, Ws().Screen().Size().cy};
    return hwnd == 0;
  }
  *r = w->ClientRect();
  return true;
}

bool ClientToScreen(HWND hwnd, TPoint* p) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return false;
  *p = *p + w->ClientScreenOrigin();
  return true;
}

bool ScreenToClient(HWND hwnd, TPoint* p) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return false;
  *p = *p - w->ClientScreenOrigin();
  return true;
}

int MapWindowPoints(HWND from, HWND to, TPoint* points, int count) {
  TPoint fromOrigin, toOrigin;
  if (from) {
    TWindow* w = Ws().Tree().Find(from);
    if (!w) return 0;
    fromOrigin = w->ClientScreenOrigin();
  }
  if (to) {
    TWindow* w = Ws().Tree().Find(to);
    if (!w) return 0;
    toOrigin = w->ClientScreenOrigin();
  }
  const TPoint d = fromOrigin - toOrigin;
  for (int i = 0; i < count; ++i) points[i] = points[i] + d;
  return static_cast<int>(MAKELONG(static_cast<WORD>(d.X), static_cast<WORD>(d.Y)));
}

HWND WindowFromPoint(TPoint screen) { return Ws().Tree().WindowFromPoint(screen); }
HWND ChildWindowFromPoint(HWND parent, TPoint client) { return Ws().Tree().ChildWindowFromPoint(parent, client); }

int SetWindowRgn(HWND hwnd, HRGN region, bool redraw) {
  if (!Ws().Tree().Find(hwnd)) return 0;
  std::optional<TRegion> shape = region ? RegionCopy(region) : std::nullopt;
  if (region && !shape) return 0;
  Ws().Manager().SetWindowRgn(hwnd, std::move(shape), redraw);
  if (region) DeleteObject(region);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  TWindow* w = Ws().Tree().Find(hwnd);
  TRegion* target = GetRegion(region);
  if (!w || !target || !w->Shape) return RGN_ERROR;
  *target = *w->Shape;
  return target->Kind();
}

bool SetLayeredWindowAttributes(HWND hwnd, TColor key, uint8_t alpha, DWORD flags) {
  return Ws().Manager().SetLayered(hwnd, key, alpha, flags);
}

bool GetLayeredWindowAttributes(HWND hwnd, TColor* key, uint8_t* alpha, DWORD* flags) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return false;
  if (key) *key = w->ColorKey;
  if (alpha) *alpha = w->Alpha;
  if (flags) *flags = w->LayeredFlags;
  return true;
}

// --- messages ------------------------------------------------------------------------------------------

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Ws().Queues().Post(hwnd, msg, wParam, lParam);
}
bool PostThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return Ws().Queues().Post(0, msg, wParam, lParam); }
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Ws().Loop().SendMessage(hwnd, msg, wParam, lParam);
}
bool PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  return Ws().Loop().PeekMessage(msg, hwnd, first, last, remove);
}
bool GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) { return Ws().Loop().GetMessage(msg, hwnd, first, last); }
bool TranslateMessage(const MSG* msg) { return msg && Ws().Loop().TranslateMessage(*msg); }
LRESULT DispatchMessage(const MSG* msg) { return msg ? Ws().Loop().DispatchMessage(*msg) : 0; }
void PostQuitMessage(int exitCode) { Ws().Loop().PostQuitMessage(exitCode); }
bool WaitMessage() {
  Ws().Loop().WaitMessage();
  return true;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return Ws().Timers().Set(hwnd, id, elapse, std::move(proc));
}
bool KillTimer(HWND hwnd, UINT_PTR id) { return Ws().Timers().Kill(hwnd, id); }

// --- input state -------------------------------------------------------------------------------------

HWND SetFocus(HWND hwnd) { return Ws().Input().SetFocus(hwnd); }
HWND GetFocus() { return Ws().Input().Focus(); }
HWND SetActiveWindow(HWND hwnd) { return Ws().Input().SetActiveWindow(hwnd); }
HWND GetActiveWindow() { return Ws().Input().ActiveWindow(); }
bool SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  Ws().Input().SetActiveWindow(GetAncestorTopLevel(hwnd));
  return true;
}
HWND GetForegroundWindow() { return Ws().Input().ActiveWindow(); }
HWND SetCapture(HWND hwnd) { return Ws().Input().SetCapture(hwnd); }
HWND GetCapture() { return Ws().Input().Capture(); }
bool ReleaseCapture() { return Ws().Input().ReleaseCapture(); }
bool EnableWindow(HWND hwnd, bool enable) { return Ws().Input().EnableWindow(hwnd, enable); }
bool IsWindowEnabled(HWND hwnd) {
  TWindow* w = Ws().Tree().Find(hwnd);
  return w && !(w->Style & WS_DISABLED);
}
bool TrackMouseEvent(TRACKMOUSEEVENT* request) { return request && Ws().Input().TrackMouseEvent(*request); }

int16_t GetKeyState(int vk) { return Ws().Input().KeyDownAtMessage(vk) ? static_cast<int16_t>(0x8000) : 0; }
int16_t GetAsyncKeyState(int vk) { return Ws().Input().KeyDown(vk) ? static_cast<int16_t>(0x8000) : 0; }

bool GetCursorPos(TPoint* p) {
  if (!p) return false;
  *p = Ws().Input().CursorPos();
  return true;
}

bool SetCursorPos(int x, int y) {
  Ws().Input().InjectMouseMove({x, y});
  return true;
}

HCURSOR LoadCursor(uintptr_t instance, int id) {
  if (instance != 0) return 0;
  return (id >= IDC_ARROW && id <= IDC_HELP) ? static_cast<HCURSOR>(id) : 0;
}

HCURSOR CreateBitmapCursor(HBITMAP color, HBITMAP mask, TPoint hotSpot) {
  TBitmapCursor cursor;
  cursor.Color = GetDib(color);
  cursor.Mask = GetDib(mask);
  cursor.HotSpot = hotSpot;
  if (!cursor.Color && !cursor.Mask) return 0;
  // The cursor keeps its own copies, so the caller may delete its bitmaps.
  if (cursor.Color) cursor.Color = cursor.Color->Clone();
  if (cursor.Mask) cursor.Mask = cursor.Mask->Clone();
  return Ws().Cursors().Add(std::move(cursor));
}

bool DestroyCursor(HCURSOR cursor) { return Ws().Cursors().Remove(cursor); }
HCURSOR SetCursor(HCURSOR cursor) { return Ws().Cursors().Set(cursor); }
HCURSOR GetCursor() { return Ws().Cursors().Current(); }
bool MessageBeep(UINT type) {
  Ws().Input().MessageBeep(type);
  Ws().Backend().Beep();
  return true;
}

std::u16string ImmGetCompositionString(HWND hwnd, LPARAM index) {
  if (!Ws().Tree().Find(hwnd)) return {};
  if (index == GCS_RESULTSTR) return Ws().Input().CompositionResult();
  if (index == GCS_COMPSTR) return Ws().Input().CompositionText();
  return {};
}

bool ImmSetCompositionWindow(HWND hwnd, const COMPOSITIONFORM& form) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return false;
  const TPoint origin = w->ClientScreenOrigin();
  TRect area = form.rcArea;
  // The area starts at the current position: the candidate window opens there.
  area.Left = std::max(area.Left, form.ptCurrentPos.X);
  area.Top = std::max(area.Top, form.ptCurrentPos.Y);
  area = area.Offset(origin.X, origin.Y);
  Ws().Input().SetCompositionArea(area);
  Ws().Backend().SetTextInputArea(area);
  return true;
}
UINT GetDoubleClickTime() { return Ws().Input().DoubleClickTime(); }

// --- caret -------------------------------------------------------------------------------------------

bool CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (auto dib = GetDib(bitmap)) {
    width = dib->Width();
    height = dib->Height();
  }
  return Ws().Caret().Create(hwnd, width, height);
}
bool DestroyCaret() { return Ws().Caret().Destroy(); }
bool SetCaretPos(int x, int y) { return Ws().Caret().SetPos({x, y}); }
bool GetCaretPos(TPoint* p) {
  if (!p) return false;
  *p = Ws().Caret().Pos();
  return true;
}
bool ShowCaret(HWND hwnd) { return Ws().Caret().Show(hwnd); }
bool HideCaret(HWND hwnd) { return Ws().Caret().Hide(hwnd); }
UINT GetCaretBlinkTime() { return Ws().Caret().BlinkTime(); }

// --- scroll bars ---------------------------------------------------------------------------------------

namespace {

TScrollBarState* ScrollState(HWND hwnd, int bar) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
  return &w->Scroll[bar];
}

int ClampPos(const TScrollBarState& s, int pos) {
  const int top = s.Max - std::max(0, s.Page - 1);
  return std::max(s.Min, std::min(pos, std::max(s.Min, top)));
}

// A bar whose range leaves nothing to scroll is removed, or disabled when the caller asks so; a
// range that needs it brings it back.
void FitScrollBar(HWND hwnd, int bar, TScrollBarState& s, bool disableNoScroll) {
  const bool needed = s.Max > s.Min && s.Page <= s.Max - s.Min;
  if (needed) {
    s.Disabled = false;
    ShowScrollBar(hwnd, bar, true);
  } else if (disableNoScroll) {
    s.Disabled = true;
  } else {
    ShowScrollBar(hwnd, bar, false);
  }
}

void RedrawFrame(HWND hwnd) { RedrawWindow(hwnd, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN); }

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw) {
  if (bar == SB_CTL)  // a scroll bar control keeps its own state
    return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  TScrollBarState* s = ScrollState(hwnd, bar);
  if (!s || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    s->Min = info->nMin;
    s->Max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) s->Page = static_cast<int>(info->nPage);
  if (info->fMask & SIF_POS) s->Pos = info->nPos;
  s->Pos = ClampPos(*s, s->Pos);
  s->TrackPos = s->Pos;
  const int pos = s->Pos;
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) FitScrollBar(hwnd, bar, *s, (info->fMask & SIF_DISABLENOSCROLL) != 0);
  if (redraw) RedrawFrame(hwnd);
  return pos;
}

bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  if (bar == SB_CTL) return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
  TScrollBarState* s = ScrollState(hwnd, bar);
  if (!s || !info) return false;
  if (info->fMask & SIF_RANGE) {
    info->nMin = s->Min;
    info->nMax = s->Max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(s->Page);
  if (info->fMask & SIF_POS) info->nPos = s->Pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->TrackPos;
  return true;
}

int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw) {
  TScrollBarState* s = ScrollState(hwnd, bar);
  if (!s) return 0;
  const int old = s->Pos;
  s->Pos = ClampPos(*s, pos);
  s->TrackPos = s->Pos;
  if (redraw) RedrawFrame(hwnd);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  TScrollBarState* s = ScrollState(hwnd, bar);
  return s ? s->Pos : 0;
}

bool SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, bool redraw) {
  TScrollBarState* s = ScrollState(hwnd, bar);
  if (!s) return false;
  s->Min = minPos;
  s->Max = maxPos;
  s->Pos = ClampPos(*s, s->Pos);
  FitScrollBar(hwnd, bar, *s, false);
  if (redraw) RedrawFrame(hwnd);
  return true;
}

bool GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  TScrollBarState* s = ScrollState(hwnd, bar);
  if (!s) return false;
  if (minPos) *minPos = s->Min;
  if (maxPos) *maxPos = s->Max;
  return true;
}

bool EnableScrollBar(HWND hwnd, UINT bars, UINT arrows) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return false;
  const bool disable = arrows != ESB_ENABLE_BOTH;
  if (bars == SB_HORZ || bars == SB_BOTH) w->Scroll[0].Disabled = disable;
  if (bars == SB_VERT || bars == SB_BOTH) w->Scroll[1].Disabled = disable;
  RedrawFrame(hwnd);
  return true;
}

bool ShowScrollBar(HWND hwnd, int bar, bool show) {
  TWindow* w = Ws().Tree().Find(hwnd);
  if (!w) return false;
  DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : 0;
  const DWORD style = show ? (w->Style | bits) : (w->Style & ~bits);
  if (style == w->Style) return true;
  w->Style = style;
  return SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// --- system settings -----------------------------------------------------------------------------------

int GetSystemMetrics(int index) {
  const TSize screen = Ws().Screen().Size();
  switch (index) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return screen.cx;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return screen.cy;
    case SM_CXFULLSCREEN: return Ws().Screen().WorkArea().Width();
    case SM_CYFULLSCREEN: return Ws().Screen().WorkArea().Height() - kCaptionHeight;
    case SM_CXMAXIMIZED: return Ws().Screen().WorkArea().Width() + 2 * kFrameWidth;
    case SM_CYMAXIMIZED: return Ws().Screen().WorkArea().Height() + 2 * kFrameWidth;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CYSMCAPTION: return kSmallCaptionHeight;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kDialogFrameWidth;
    case SM_CXFRAME: case SM_CYFRAME: return kFrameWidth;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_CMONITORS: return 1;
    default: return 0;
  }
}

bool SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT /*winIni*/) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pvParam) return false;
      *static_cast<TRect*>(pvParam) = Ws().Screen().WorkArea();
      return true;
    case SPI_SETWORKAREA:
      if (!pvParam) return false;
      Ws().Screen().SetWorkArea(*static_cast<const TRect*>(pvParam));
      return true;
    case SPI_GETWHEELSCROLLLINES:
      if (!pvParam) return false;
      *static_cast<UINT*>(pvParam) = Ws().Input().WheelScrollLines();
      return true;
    case SPI_SETWHEELSCROLLLINES:
      Ws().Input().SetWheelScrollLines(uiParam);
      return true;
    case SPI_GETDRAGFULLWINDOWS:
      if (!pvParam) return false;
      *static_cast<BOOL*>(pvParam) = TRUE;
      return true;
    default:
      return false;
  }
}

}  // namespace platform
