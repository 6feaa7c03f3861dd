#include "platform/display/SdlDisplay.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/display/DisplayLibraries.h"
#include "platform/display/XDesktop.h"
#include "platform/display/XExchange.h"
#include "platform/display/XTray.h"
#include "platform/ui/windows/DragDrop.h"
#include "platform/ui/windows/NonClient.h"
#include "platform/ui/windows/SystemMetrics.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {
namespace {

int VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: return VK_LSHIFT;
    case SDLK_RSHIFT: return VK_RSHIFT;
    case SDLK_LCTRL: return VK_LCONTROL;
    case SDLK_RCTRL: return VK_RCONTROL;
    case SDLK_LALT: return VK_LMENU;
    case SDLK_RALT: return VK_RMENU;
    default: return 0;
  }
}

SDL_SystemCursor SystemCursor(HCURSOR cursor) {
  switch (static_cast<int>(cursor)) {
    case IDC_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_APPSTARTING: return SDL_SYSTEM_CURSOR_WAITARROW;
    case IDC_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL: case IDC_SIZE: return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO: return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// The window region as an SDL shape: opaque inside, clear outside.
SDL_Surface* ShapeSurface(const TRegion& shape, int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, 0);
  for (const TRect& r0 : shape.Rects()) {
    const TRect r = r0.Intersect({0, 0, width, height});
    if (r.IsEmpty()) continue;
    SDL_Rect sr{r.Left, r.Top, r.Width(), r.Height()};
    SDL_FillRect(s, &sr, 0xFFFFFFFFu);
  }
  return s;
}

// Hints, menus and drop-down lists: windows that show over the others and never take the keyboard.
bool IsPopup(const TWindow& w) {
  if (w.ExStyle & WS_EX_NOACTIVATE) return true;
  return (w.ExStyle & WS_EX_TOOLWINDOW) && (w.ExStyle & WS_EX_TOPMOST) && (w.Style & WS_POPUP) &&
         (w.Style & WS_CAPTION) != WS_CAPTION;
}

// A sizeable window with a caption is the desktop's to frame: its SDL window shows the client part
// of the window, and the window manager draws the title, the border and the buttons around it.
bool IsFramed(const TWindow& w) { return (w.Style & WS_CAPTION) == WS_CAPTION && (w.Style & WS_THICKFRAME); }

// The widths of the part of a framed window the desktop's frame stands in for (zero for others).
TRect FrameInsets(const TWindow& w) {
  return IsFramed(w) ? NonClientInsets(w.Style & ~(WS_HSCROLL | WS_VSCROLL), w.ExStyle) : TRect{};
}

// Where the window's SDL window lies on the screen.
TRect MirrorRect(const TWindow& w) {
  const TRect in = FrameInsets(w);
  return {w.Rect.Left + in.Left, w.Rect.Top + in.Top, w.Rect.Right - in.Right, w.Rect.Bottom - in.Bottom};
}

TXWindowKind KindOf(const TWindow& w) {
  if (!IsPopup(w)) return TXWindowKind::Normal;
  return w.ClassName.find("Hint") != std::string::npos ? TXWindowKind::Tooltip : TXWindowKind::PopupMenu;
}

}  // namespace

std::unique_ptr<TSdlDisplay> TSdlDisplay::Create() {
  if (!DisplayLibrariesPresent()) return nullptr;
  // Backing stores are copied to a plain window surface; a renderer behind the surface would make
  // SDL remake windows and lose the place of shaped ones.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // An interrupt or termination signal ends the program as it would without SDL, instead of
  // becoming a quit event nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that makes a window active is also a click in it (the window system decides through
  // WM_MOUSEACTIVATE what it does): SDL would drop a press that comes with the window's focus,
  // and the caret would stay where it was instead of going where the click was.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  std::unique_ptr<TSdlDisplay> display(new TSdlDisplay());
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    InstallXErrorHandler();
    UseXDefaultVisual();
    // Drops are taken through our own XDND target, which knows every format and the drop point;
    // SDL's would see only files and text, and would answer the same messages a second time.
    display->FExchange = TXExchange::Connect();
    if (display->FExchange)
      for (Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE}) SDL_EventState(type, SDL_DISABLE);
  }
  SDL_StartTextInput();
  return display;
}

TSdlDisplay::~TSdlDisplay() {
  FTray.reset();
  FExchange.reset();
  for (auto& [hwnd, mirror] : FMirrors)
    if (mirror.Window) SDL_DestroyWindow(mirror.Window);
  for (auto& [id, cursor] : FCursors) SDL_FreeCursor(cursor);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TSdlDisplay::ScreenArea(TSize& size, TRect& workArea) const {
  SDL_Rect bounds, usable;
  if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return false;
  size = {bounds.x + bounds.w, bounds.y + bounds.h};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = bounds;
  workArea = Bounds(usable.x, usable.y, usable.w, usable.h);
  return true;
}

bool TSdlDisplay::ReadScreen(const TRect& area, TDib& target) {
  ShowPending();
  // The screen is read over SDL's connection, found through any window of ours.
  for (const auto& [hwnd, mirror] : FMirrors)
    if (mirror.Window) return ReadXScreen(mirror.Window, area, target);
  return false;
}

SDL_Window* TSdlDisplay::MirrorOf(HWND hwnd) const {
  auto it = FMirrors.find(hwnd);
  return it == FMirrors.end() ? nullptr : it->second.Window;
}

std::vector<SDL_Window*> TSdlDisplay::ShownMirrors() const {
  // In the window system's z-order, topmost first.
  std::vector<SDL_Window*> shown;
  for (const TWindow* t : WindowSystem().Tree().TopLevelWindows()) {
    SDL_Window* window = MirrorOf(t->Handle);
    if (window && t->Visible() && !(t->Style & WS_MINIMIZE) && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN))
      shown.push_back(window);
  }
  return shown;
}

void TSdlDisplay::SyncDesktop() {
  // SDL raises a window when it maps it; the desktop's order follows the window system's again.
  const std::vector<SDL_Window*> shown = ShownMirrors();
  if (shown != FStacked) {
    RestackXWindows(shown);
    FStacked = shown;
  }
  // Without a window manager SDL hands the keyboard to every window it shows, hints included, and
  // the server drops it when that window goes: it returns to the active window.
  std::vector<SDL_Window*> ours;
  for (const auto& [hwnd, mirror] : FMirrors)
    if (mirror.Window) ours.push_back(mirror.Window);
  const HWND active = WindowSystem().Input().ActiveWindow();
  const TWindow* w = WindowSystem().Tree().Find(active);
  if (SDL_Window* target = MirrorOf(active); target && w && w->Visible() && !(w->Style & WS_MINIMIZE))
    KeepXFocus(target, ours);
}

HWND TSdlDisplay::WindowOf(uint32_t sdlWindowId) const {
  for (const auto& [hwnd, mirror] : FMirrors)
    if (mirror.Window && SDL_GetWindowID(mirror.Window) == sdlWindowId) return hwnd;
  return 0;
}

void TSdlDisplay::DestroyMirror(HWND hwnd) {
  auto it = FMirrors.find(hwnd);
  if (it == FMirrors.end()) return;
  SDL_Window* window = it->second.Window;
  // The keyboard moves on before its window goes (while the window still counts as ours), or the
  // server would leave it nowhere.
  if (window && HasXFocus(window)) SyncDesktop();
  FMirrors.erase(hwnd);
  if (!window) return;
  SDL_DestroyWindow(window);
  FStacked.clear();
}

void TSdlDisplay::WindowDestroyed(HWND hwnd) {
  FPending.erase(hwnd);
  if (FTray) FTray->WindowDestroyed(hwnd);
  DestroyMirror(hwnd);
  SyncDesktop();
}

bool TSdlDisplay::NotifyIcon(DWORD message, const NOTIFYICONDATA& data) {
  ShowPending();
  // The tray speaks over SDL's X connection, found through any window of ours.
  if (!FTray)
    for (const auto& [hwnd, mirror] : FMirrors)
      if (mirror.Window && (FTray = TXTray::ForWindow(mirror.Window))) break;
  return FTray && FTray->NotifyIcon(message, data);
}

void TSdlDisplay::WindowChanged(HWND hwnd) {
  const TWindow* shown = WindowSystem().Tree().Find(hwnd);
  if (shown && shown->IsTopLevel() && shown->Visible() && !(shown->Style & WS_MINIMIZE) && !MirrorOf(hwnd)) {
    FPending.insert(hwnd);
    return;
  }
  FPending.erase(hwnd);
  Apply(hwnd);
}

void TSdlDisplay::ShowPending() {
  if (FPending.empty()) return;
  const std::set<HWND> pending = std::move(FPending);
  FPending.clear();
  for (HWND hwnd : pending) Apply(hwnd);
}

void TSdlDisplay::Apply(HWND hwnd) {
  TWindow* w = WindowSystem().Tree().Find(hwnd);
  const bool minimise = w && w->IsTopLevel() && w->Visible() && (w->Style & WS_MINIMIZE);
  if (minimise) {
    // A minimised window stays with the desktop's window list, so the user can bring it back: one
    // that was hidden (the main window behind the full-screen view) is shown first, or the window
    // manager would have nothing to iconify.
    SDL_Window* window = MirrorOf(hwnd);
    // Nothing could bring an iconified window back without a window manager: the window stays.
    if (window && !XWindowManagerRunning(window)) {
      PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      return;
    }
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) {
      if (HasXFocus(window)) SyncDesktop();
      SDL_MinimizeWindow(window);
      return;
    }
  }
  const bool shown = w && w->IsTopLevel() && w->Visible() && w->Rect.Width() > 0 && w->Rect.Height() > 0;
  if (!shown) {
    if (SDL_Window* window = MirrorOf(hwnd)) {
      if (HasXFocus(window)) SyncDesktop();
      const bool wasShown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
      SDL_HideWindow(window);
      SyncDesktop();
      if (wasShown) PresentUnder(FMirrors[hwnd].Bounds);
    }
    return;
  }
  TMirror& m = FMirrors[hwnd];
  const bool wantShape = w->Shape.has_value();
  const bool framed = IsFramed(*w);
  const TRect r = MirrorRect(*w);
  if (m.Window && (m.Shaped != wantShape || m.Framed != framed || (wantShape && (m.Bounds.Width() != r.Width() || m.Bounds.Height() != r.Height())))) {
    SDL_DestroyWindow(m.Window);
    m.Window = nullptr;
    m.Bounds = {};
    FStacked.clear();
  }
  const TXWindowKind kind = KindOf(*w);
  Uint32 flags = SDL_WINDOW_HIDDEN | (framed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS);
  if (w->ExStyle & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_SKIP_TASKBAR;
  // Hints and menus are not the window manager's to frame, place or focus.
  if (kind == TXWindowKind::Tooltip) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
  if (kind == TXWindowKind::PopupMenu) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  const bool created = !m.Window;
  if (created) {
    const std::string title = Cp1251ToUtf8(w->Text);
    m.Window = wantShape ? SDL_CreateShapedWindow(title.c_str(), static_cast<unsigned>(std::max(0, r.Left)),
                                                  static_cast<unsigned>(std::max(0, r.Top)), static_cast<unsigned>(r.Width()),
                                                  static_cast<unsigned>(r.Height()), flags)
                         : SDL_CreateWindow(title.c_str(), r.Left, r.Top, r.Width(), r.Height(), flags);
    if (!m.Window) {
      FMirrors.erase(hwnd);
      return;
    }
    m.Shaped = wantShape;
    m.Framed = framed;
    m.Title = w->Text;
    m.Shape.reset();
    UseXDefaultColormap(m.Window);
    SetXWindowKind(m.Window, kind);
    SetXWindowName(m.Window, title);
  }
  // Each of these SDL calls talks to the server, and some restack the window: only a change is
  // passed on.
  const bool sized = created || m.Bounds.Width() != r.Width() || m.Bounds.Height() != r.Height();
  const bool moved = created || m.Bounds.TopLeft() != r.TopLeft();
  m.Bounds = r;
  if (sized) SDL_SetWindowSize(m.Window, r.Width(), r.Height());
  if (wantShape && (sized || !m.Shape || m.Shape->Rects() != w->Shape->Rects())) {
    m.Shape = *w->Shape;
    // On X the region's rectangles go to the server as they are: SDL would want a window-sized
    // picture of the shape and build a mask from it pixel by pixel.
    if (!SetXWindowShape(m.Window, w->Shape->Rects()))
      if (SDL_Surface* shape = ShapeSurface(*w->Shape, r.Width(), r.Height())) {
        SDL_WindowShapeMode mode;
        mode.mode = ShapeModeBinarizeAlpha;
        mode.parameters.binarizationCutoff = 128;
        SDL_SetWindowShape(m.Window, shape, &mode);
        SDL_FreeSurface(shape);
      }
  }
  if (framed && m.Title != w->Text) {
    m.Title = w->Text;
    SDL_SetWindowTitle(m.Window, Cp1251ToUtf8(m.Title).c_str());
  }
  SDL_SetWindowAlwaysOnTop(m.Window, (w->ExStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
  // Opacity needs a compositing window manager; without one the request is simply not honoured.
  const float opacity = (w->ExStyle & WS_EX_LAYERED) ? w->Alpha / 255.0f : 1.0f;
  if (created || opacity != m.Opacity) SDL_SetWindowOpacity(m.Window, opacity);
  m.Opacity = opacity;
  bool appeared = false;
  if (!(SDL_GetWindowFlags(m.Window) & SDL_WINDOW_SHOWN)) {
    SDL_ShowWindow(m.Window);
    FStacked.clear();
    // SDL may clear a window's drop support after making it (its own drops are off): ours goes
    // on each time the window is shown.
    if (FExchange) FExchange->AcceptDrops(m.Window);
    appeared = true;
  }
  if (SDL_GetWindowFlags(m.Window) & SDL_WINDOW_MINIMIZED) {
    SDL_RestoreWindow(m.Window);
    appeared = true;
  }
  // SDL makes a shaped window off screen and may believe it has moved it already: a new window
  // is nudged so the move really reaches the display.
  if (created) SDL_SetWindowPosition(m.Window, r.Left + 1, r.Top);
  if (moved) SDL_SetWindowPosition(m.Window, r.Left, r.Top);
  if (minimise) {
    Apply(hwnd);
    return;
  }
  SyncDesktop();
  Present(hwnd, {0, 0, w->Rect.Width(), w->Rect.Height()});
  // A window back from the tray or the task list would light the control under the place the
  // pointer had when it went.
  if (appeared) SyncPointer(m.Window);
}

void TSdlDisplay::SyncPointer(SDL_Window* window) {
  TPoint screen;
  TInputState& input = WindowSystem().Input();
  if (XPointerOnScreen(window, screen) && screen != input.CursorPos()) input.InjectMouseMove(screen);
}

void TSdlDisplay::PresentUnder(const TRect& area) {
  for (const TWindow* t : WindowSystem().Tree().TopLevelWindows()) {
    if (!t->Visible() || (t->Style & WS_MINIMIZE) || !MirrorOf(t->Handle)) continue;
    const TRect overlap = area.Intersect(t->Rect);
    if (!overlap.IsEmpty()) Present(t->Handle, overlap.Offset(-t->Rect.Left, -t->Rect.Top));
  }
}

void TSdlDisplay::Present(HWND hwnd, const TRect& rect) {
  ShowPending();
  auto it = FMirrors.find(hwnd);
  TWindow* w = WindowSystem().Tree().Find(hwnd);
  if (it == FMirrors.end() || !it->second.Window || !w || !w->Store) return;
  SDL_Surface* surface = SDL_GetWindowSurface(it->second.Window);
  if (!surface) return;
  const TDib& store = *w->Store;
  // The store holds the whole window; the SDL window of a framed one shows its client part.
  const TRect in = FrameInsets(*w);
  const TRect r = rect.Offset(-in.Left, -in.Top)
                      .Intersect({0, 0, std::min(store.Width() - in.Left, surface->w), std::min(store.Height() - in.Top, surface->h)});
  if (r.IsEmpty()) return;
  SDL_LockSurface(surface);
  const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
                      surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* src = store.ScanLine(y + in.Top) + (r.Left + in.Left) * 4;
    auto* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    if (direct) {
      std::memcpy(dst + r.Left * 4, src, static_cast<size_t>(r.Width()) * 4);
      continue;
    }
    for (int x = 0; x < r.Width(); ++x) {
      const Uint32 px = SDL_MapRGB(surface->format, src[x * 4 + 2], src[x * 4 + 1], src[x * 4]);
      std::memcpy(dst + (r.Left + x) * surface->format->BytesPerPixel, &px, surface->format->BytesPerPixel);
    }
  }
  SDL_UnlockSurface(surface);
  SDL_Rect sr{r.Left, r.Top, r.Width(), r.Height()};
  SDL_UpdateWindowSurfaceRects(it->second.Window, &sr, 1);
}

void TSdlDisplay::Beep() {
  ShowPending();
  const std::vector<SDL_Window*> shown = ShownMirrors();
  RingXBell(shown.empty() ? nullptr : shown.front());
}

void TSdlDisplay::SetTextInputArea(const TRect& area) {
  ShowPending();  // the window just shown may be the one the area is for
  const HWND active = WindowSystem().Input().ActiveWindow();
  const auto it = FMirrors.find(active);
  if (it == FMirrors.end() || !it->second.Window) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(it->second.Window, &x, &y);
  SDL_Rect r{area.Left - x, area.Top - y, area.Width(), area.Height()};
  SDL_SetTextInputRect(&r);
}

void TSdlDisplay::CursorChanged(HCURSOR cursor) {
  SDL_Cursor*& c = FCursors[cursor];
  if (!c) {
    if (const auto* bitmap = WindowSystem().Cursors().Find(cursor); bitmap && bitmap->Color) {
      const TDib& dib = *bitmap->Color;
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, dib.Width(), dib.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        for (int y = 0; y < dib.Height(); ++y)
          for (int x = 0; x < dib.Width(); ++x) {
            const TColor color = dib.PixelColor(x, y);
            const bool clear = bitmap->Mask && bitmap->Mask->PixelColor(x, y) != 0;
            const Uint32 px = clear ? 0 : (0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, &px, 4);
          }
        c = SDL_CreateColorCursor(s, bitmap->HotSpot.X, bitmap->HotSpot.Y);
        SDL_FreeSurface(s);
      }
    }
    if (!c) c = SDL_CreateSystemCursor(SystemCursor(cursor));
  }
  if (cursor == 0) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  if (c) SDL_SetCursor(c);
}

void TSdlDisplay::CaptureChanged(HWND hwnd) { SDL_CaptureMouse(hwnd ? SDL_TRUE : SDL_FALSE); }

void TSdlDisplay::OwnClipboard(const std::vector<std::string>& targets) {
  if (FExchange) FExchange->OwnClipboard(targets);
  else TDisplayBackend::OwnClipboard(targets);
}

std::vector<std::string> TSdlDisplay::ForeignClipboardTargets() {
  return FExchange ? FExchange->ForeignClipboardTargets() : TDisplayBackend::ForeignClipboardTargets();
}

std::optional<std::string> TSdlDisplay::ForeignClipboardData(const std::string& target) {
  return FExchange ? FExchange->ForeignClipboardData(target) : TDisplayBackend::ForeignClipboardData(target);
}

DWORD TSdlDisplay::DesktopDragOver(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState) {
  return FExchange ? FExchange->DragOver(data, screen, okEffects, keyState) : DROPEFFECT_NONE;
}

void TSdlDisplay::DesktopDragLeave() {
  if (FExchange) FExchange->DragLeave();
}

DWORD TSdlDisplay::DesktopDrop(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState) {
  return FExchange ? FExchange->Drop(data, screen, okEffects, keyState) : DROPEFFECT_NONE;
}

bool TSdlDisplay::OpenDocument(const std::string& nativePath) {
  // The opener may keep running as long as the document is open: a shell starts it in the
  // background and ends at once, so nothing is left to wait for. Its failure would go unseen
  // there, so a document type that no application takes is refused first.
  if (std::system("command -v xdg-open > /dev/null 2>&1 && command -v xdg-mime > /dev/null 2>&1") != 0) return false;
  char shell[] = "/bin/sh", dashC[] = "-c", name[] = "sh";
  char script[] =
      "type=$(xdg-mime query filetype \"$1\" 2> /dev/null) && [ -n \"$(xdg-mime query default \"$type\" 2> /dev/null)\" ] "
      "|| exit 1; xdg-open \"$1\" > /dev/null 2>&1 &";
  std::string path = nativePath;
  char* argv[] = {shell, dashC, script, name, path.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TPoint TSdlDisplay::PointerAt(uint32_t sdlWindowId, int x, int y) const {
  const HWND hwnd = WindowOf(sdlWindowId);
  TPoint screen;
  if (XPointerOnScreen(MirrorOf(hwnd), screen)) return screen;
  const TWindow* w = WindowSystem().Tree().Find(hwnd);
  return w ? MirrorRect(*w).TopLeft() + TPoint{x, y} : TPoint{x, y};
}

void TSdlDisplay::Handle(const SDL_Event& e) {
  TWindowSystem& ws = WindowSystem();
  auto screenPoint = [&](uint32_t windowId, int x, int y) {
    TWindow* w = ws.Tree().Find(WindowOf(windowId));
    return w ? MirrorRect(*w).TopLeft() + TPoint{x, y} : TPoint{x, y};
  };
  switch (e.type) {
    case SDL_SYSWMEVENT:
      if (FTray) FTray->Handle(e);
      break;
    case SDL_MOUSEMOTION:
      // A window that follows the pointer (moved by its caption or by its own code) has left the
      // place motion events were measured from: the pointer is read on the screen instead.
      ws.Input().InjectMouseMove(PointerAt(e.motion.windowID, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 :
                         e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button >= 0)
        ws.Input().InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                     screenPoint(e.button.windowID, e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL:
      ws.Input().InjectMouseWheel(e.wheel.y * WHEEL_DELTA, ws.Input().CursorPos());
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (int vk = VirtualKey(e.key.keysym.sym)) ws.Input().InjectKey(vk, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTEDITING:
      // The input method composes: the focused window sees the composition, then its result.
      ws.Input().InjectComposition(Utf8ToUtf16(e.edit.text), false);
      break;
    case SDL_TEXTINPUT:
      if (ws.Input().Composing())
        ws.Input().InjectComposition(Utf8ToUtf16(e.text.text), true);
      else
        for (char16_t c : Utf8ToUtf16(e.text.text)) ws.Input().InjectChar(c);
      break;
    // Desktop drops: files arrive one event each and are handed over together at the end.
    case SDL_DROPBEGIN:
      FDroppedFiles.clear();
      break;
    case SDL_DROPFILE:
      if (e.drop.file) {
        FDroppedFiles.push_back(Utf8ToCp1251(e.drop.file));
        SDL_free(e.drop.file);
      }
      break;
    case SDL_DROPTEXT:
      if (e.drop.file) {
        DropTextFromDesktop(Utf8ToCp1251(e.drop.file), ws.Input().CursorPos());
        SDL_free(e.drop.file);
      }
      break;
    case SDL_DROPCOMPLETE:
      if (!FDroppedFiles.empty()) DropFilesFromDesktop(FDroppedFiles, ws.Input().CursorPos());
      FDroppedFiles.clear();
      break;
    case SDL_WINDOWEVENT: {
      const HWND hwnd = WindowOf(e.window.windowID);
      if (!hwnd) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !IsIconic(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED && IsIconic(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && ws.Input().ActiveWindow() != hwnd) {
        // The desktop hands its focus to a window that appears or is clicked, hints included.
        // Windows that are never activated (hints, tool windows, ones a modal window disabled)
        // must not take it from the active one, and a notice the focus has since moved on from
        // (the window manager's late answer to a click that opened a pop-up) is stale.
        const TWindow* w = ws.Tree().Find(hwnd);
        if (w && !(w->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) && !(w->Style & WS_DISABLED) &&
            HasXFocus(MirrorOf(hwnd)))
          ws.Input().SetActiveWindow(hwnd);
        FStacked.clear();
        SyncDesktop();
      }
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        if (TWindow* w = ws.Tree().Find(hwnd)) Present(hwnd, {0, 0, w->Rect.Width(), w->Rect.Height()});
      }
      else if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        FrameChanged(hwnd);
      break;
    }
    default:
      break;
  }
}

void TSdlDisplay::FrameChanged(HWND hwnd) {
  // The window manager moved or resized a framed window (a drag of its frame, maximising): the
  // window takes the new place and size, and lays itself out again.
  auto it = FMirrors.find(hwnd);
  const TWindow* w = WindowSystem().Tree().Find(hwnd);
  if (it == FMirrors.end() || !it->second.Window || !w || !IsFramed(*w)) return;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(it->second.Window, &x, &y);
  SDL_GetWindowSize(it->second.Window, &width, &height);
  const TRect client = Bounds(x, y, width, height);
  if (client == it->second.Bounds) return;
  // Recorded first, so the change coming back from the window system is not passed on again.
  it->second.Bounds = client;
  const TRect in = FrameInsets(*w);
  SetWindowPos(hwnd, 0, x - in.Left, y - in.Top, width + in.Left + in.Right, height + in.Top + in.Bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSdlDisplay::PollEvents() {
  if (FInHandler) return;
  FInHandler = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  if (FExchange) FExchange->Pump();
  FInHandler = false;
}

bool TSdlDisplay::WaitEvents(uint32_t timeoutMs) {
  if (FInHandler) return false;
  ShowPending();
  PollEvents();
  // Posts from other threads do not wake SDL: wait in short slices. The wait is on the X
  // connection itself: SDL's own wait wakes itself by sending an event to its newest window, which
  // may be a hint destroyed before the server gets to it.
  const int slice = static_cast<int>(std::min<uint32_t>(timeoutMs, 10));
  SDL_Window* any = nullptr;
  for (const auto& [hwnd, mirror] : FMirrors)
    if ((any = mirror.Window)) break;
  if (const int fd = XConnectionFd(any); fd >= 0) {
    pollfd p[2] = {{fd, POLLIN, 0}, {FExchange ? FExchange->Fd() : -1, POLLIN, 0}};
    poll(p, FExchange ? 2 : 1, slice);
  } else if (FExchange) {
    // No window yet: other programs may still ask for the clipboard.
    pollfd p{FExchange->Fd(), POLLIN, 0};
    poll(&p, 1, slice);
  } else {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, slice)) {
      FInHandler = true;
      Handle(e);
      FInHandler = false;
    }
  }
  PollEvents();
  return true;
}

}  // namespace platform
