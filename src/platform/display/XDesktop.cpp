/*
 * Works directly on the X server for things done beneath SDL: window type, name, shape, stacking,
 * keyboard focus, pointer position and screen pixels. Functions given an SDL window first turn it
 * into its X connection and window id through XOf, and do no X work when there is none, so callers
 * need not know which video driver runs. They share SDL's own connection, and those that change
 * something flush it at the end, since Xlib otherwise holds requests in its buffer. Two pieces
 * affect the whole process: the error handler with its counter, and the visual hint, which has to
 * be set before the windows it should apply to are created.
 */
#include "platform/display/XDesktop.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/display/XLibraries.h"
#include "platform/gfx/bitmaps/Dib.h"

namespace platform {
namespace {

std::atomic<uint64_t> gIgnoredErrors{0};

// Replaces Xlib's default handler, which ends the process on a protocol error such as a request
// naming a window that has just gone. Xlib ignores the returned value. Errors arrive
// asynchronously, so the request logged may have been issued well before the call now running.
int LogXError(Display* display, XErrorEvent* error) {
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "ludra: X error ignored: %s (request %u.%u, resource 0x%lx)\n", text,
               static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
               static_cast<unsigned long>(error->resourceid));
  ++gIgnoredErrors;
  return 0;
}

struct TXWindow {
  Display* Dpy = nullptr;
  Window Win = 0;
  explicit operator bool() const { return Dpy && Win; }
};

// An empty result stands for a null window, a failed query or a driver other than X11. SDL
// requires the version field to be filled in before the query, as it checks it against its own
// structure layout.
TXWindow XOf(SDL_Window* window) {
  if (!window) return {};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

Atom Intern(Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

}  // namespace

void RingXBell(SDL_Window* window) {
  const TXWindow x = XOf(window);
  if (!x) return;
  XBell(x.Dpy, 0);
  XFlush(x.Dpy);
}

void SetXWindowName(SDL_Window* window, const std::string& utf8) {
  const TXWindow x = XOf(window);
  if (!x) return;
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty name{};
  // Negative results are failures with nothing to free. A positive result counts characters that
  // could not be converted, and the property is still usable, so only values below Success stop
  // here.
  if (Xutf8TextListToTextProperty(x.Dpy, list, 1, XStdICCTextStyle, &name) < Success) return;
  XSetWMName(x.Dpy, x.Win, &name);
  XSetWMIconName(x.Dpy, x.Win, &name);
  XFree(name.value);
  XFlush(x.Dpy);
}

void InstallXErrorHandler() {
  static std::once_flag once;
  std::call_once(once, [] { XSetErrorHandler(LogXError); });
}

uint64_t IgnoredXErrors() { return gIgnoredErrors.load(); }

void UseXDefaultVisual() {
  // Uses a short-lived connection of its own, because no SDL window is needed at this point.
  // Without a true-colour default visual no hint is set and SDL chooses for itself.
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return;
  Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));
  if (visual->c_class == TrueColor) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(XVisualIDFromVisual(visual)));
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
  }
  XCloseDisplay(dpy);
}

void UseXDefaultColormap(SDL_Window* window) {
  const TXWindow x = XOf(window);
  XWindowAttributes attributes;
  if (!x || !XGetWindowAttributes(x.Dpy, x.Win, &attributes)) return;
  Screen* screen = attributes.screen;
  // A colormap belongs to one visual: setting the default one on a window of another visual would
  // be a BadMatch error. A window that already has it is left alone.
  if (attributes.visual != DefaultVisualOfScreen(screen) || attributes.colormap == DefaultColormapOfScreen(screen)) return;
  XSetWindowColormap(x.Dpy, x.Win, DefaultColormapOfScreen(screen));
  XFlush(x.Dpy);
}

void SetXWindowKind(SDL_Window* window, TXWindowKind kind) {
  const TXWindow x = XOf(window);
  if (!x) return;
  const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
  switch (kind) {
    case TXWindowKind::Normal: break;
    case TXWindowKind::Dialog: type = "_NET_WM_WINDOW_TYPE_DIALOG"; break;
    case TXWindowKind::PopupMenu: type = "_NET_WM_WINDOW_TYPE_POPUP_MENU"; break;
    case TXWindowKind::Tooltip: type = "_NET_WM_WINDOW_TYPE_TOOLTIP"; break;
  }
  const Atom atom = Intern(x.Dpy, type);
  // Format 32 means an array of C longs to Xlib, even where a long has 64 bits, so the address of
  // an Atom can be passed as it is.
  XChangeProperty(x.Dpy, x.Win, Intern(x.Dpy, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atom), 1);
  // Hints and menus never take the keyboard: the window manager is told not to offer it.
  if (kind == TXWindowKind::PopupMenu || kind == TXWindowKind::Tooltip) {
    // Existing hints are read, changed and written back, so that other fields, such as an icon or
    // a group, survive. Only the structure Xlib allocated is freed, not the local one.
    XWMHints* hints = XGetWMHints(x.Dpy, x.Win);
    XWMHints fresh{};
    XWMHints& h = hints ? *hints : fresh;
    h.flags |= InputHint;
    h.input = False;
    XSetWMHints(x.Dpy, x.Win, &h);
    if (hints) XFree(hints);
  }
  XFlush(x.Dpy);
}

// Moves the focus to target only when nobody has it, when it follows the pointer, or when one of
// our own windows holds it. Focus held by another program's window is left there.
void KeepXFocus(SDL_Window* target, const std::vector<SDL_Window*>& ours) {
  const TXWindow x = XOf(target);
  if (!x) return;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x.Dpy, &focus, &revert);
  if (focus == x.Win) return;
  bool mayTake = focus == None || focus == PointerRoot;
  for (SDL_Window* w : ours)
    if (!mayTake && XOf(w).Win == focus) mayTake = true;
  if (!mayTake) return;
  XWindowAttributes attributes;
  // X refuses focus for a window that is not viewable, for example one whose mapping is still
  // under way.
  if (!XGetWindowAttributes(x.Dpy, x.Win, &attributes) || attributes.map_state != IsViewable) return;
  XSetInputFocus(x.Dpy, x.Win, RevertToParent, CurrentTime);
  XFlush(x.Dpy);
}

bool HasXFocus(SDL_Window* window) {
  const TXWindow x = XOf(window);
  if (!x) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x.Dpy, &focus, &revert);
  return focus == x.Win;
}

// Chains each window below the previous usable one: for A, B, C, B goes under A and then C under
// B. A itself is not moved, so the group stays at A's height.
void RestackXWindows(const std::vector<SDL_Window*>& topFirst) {
  Display* dpy = nullptr;
  Window above = 0;
  for (SDL_Window* w : topFirst) {
    const TXWindow x = XOf(w);
    if (!x) continue;
    if (above) {
      // Under a window manager the window sits in a frame: this call asks the manager then.
      XWindowChanges changes{};
      changes.sibling = above;
      changes.stack_mode = Below;
      XReconfigureWMWindow(x.Dpy, x.Win, DefaultScreen(x.Dpy), CWSibling | CWStackMode, &changes);
    }
    above = x.Win;
    dpy = x.Dpy;
  }
  if (dpy) XFlush(dpy);
}

bool XPointerOnScreen(SDL_Window* window, TPoint& screen) {
  const TXWindow x = XOf(window);
  if (!x) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  if (!XQueryPointer(x.Dpy, x.Win, &root, &child, &rootX, &rootY, &winX, &winY, &mask)) return false;
  screen = {rootX, rootY};
  return true;
}

bool XWindowManagerRunning(SDL_Window* window) {
  const TXWindow x = XOf(window);
  if (!x) return true;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property also returns Success, but with type None, so type and count must be checked
  // too.
  const bool found = XGetWindowProperty(x.Dpy, DefaultRootWindow(x.Dpy), Intern(x.Dpy, "_NET_SUPPORTING_WM_CHECK"), 0,
                                        1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

int XConnectionFd(SDL_Window* window) {
  const TXWindow x = XOf(window);
  return x ? ConnectionNumber(x.Dpy) : -1;
}

bool ReadXScreen(SDL_Window* window, const TRect& area, TDib& target) {
  const TXWindow x = XOf(window);
  if (!x || target.BitsPerPixel() != 32) return false;
  const int screen = DefaultScreen(x.Dpy);
  const TRect onScreen = area.Intersect({0, 0, DisplayWidth(x.Dpy, screen), DisplayHeight(x.Dpy, screen)});
  if (onScreen.IsEmpty()) return true;
  // Offset of the visible part within target: an area starting at -10 is read from screen column 0
  // and lands at column 10. Pixels for parts off the screen are not written.
  const int left = onScreen.Left - area.Left, top = onScreen.Top - area.Top;
  const int width = std::min(onScreen.Width(), target.Width() - left);
  const int height = std::min(onScreen.Height(), target.Height() - top);
  if (width <= 0 || height <= 0) return true;
  // Read in bands of a few rows: a window-sized reply crawls through the connection in many small
  // reads into a fresh buffer the size of the window, while a small one arrives whole into memory
  // the previous band used.
  constexpr int kBandBytes = 48 << 10;
  // A 1920-pixel row takes 7680 bytes, giving 6 rows a band; rows over 48 KB still go one at a
  // time.
  const int bandRows = std::max(1, kBandBytes / (onScreen.Width() * 4));
  for (int y0 = 0; y0 < height; y0 += bandRows) {
    const int rows = std::min(bandRows, height - y0);
    XImage* image = XGetImage(x.Dpy, RootWindow(x.Dpy, screen), onScreen.Left, onScreen.Top + y0,
                              static_cast<unsigned>(onScreen.Width()), static_cast<unsigned>(rows), AllPlanes, ZPixmap);
    // Bands copied before a failure remain in target.
    if (!image) return false;
    // The picture's own layout (blue, green, red, unused from the low byte up) is the common one
    // of a true-colour X screen; any other is not taken.
    const bool same = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0x00FF00 && image->blue_mask == 0x0000FF;
    if (same)
      for (int y = 0; y < rows; ++y)
        std::memcpy(target.ScanLine(top + y0 + y) + static_cast<ptrdiff_t>(left) * 4,
                    image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line, static_cast<size_t>(width) * 4);
    XDestroyImage(image);
    if (!same) return false;
  }
  return true;
}

bool SetXWindowShape(SDL_Window* window, const std::vector<TRect>& rects) {
  const TXWindow x = XOf(window);
  int eventBase = 0, errorBase = 0;
  if (!x || !XShapeQueryExtension(x.Dpy, &eventBase, &errorBase)) return false;
  std::vector<XRectangle> xRects;
  xRects.reserve(rects.size());
  constexpr int kLimit = 0x7FFF;  // X rectangles hold 16-bit positions and sizes
  for (const TRect& r0 : rects) {
    // Also drops negative parts: a span from -5 to 40000 becomes 0 to 32767.
    const TRect r = r0.Intersect({0, 0, kLimit, kLimit});
    if (r.IsEmpty()) continue;
    xRects.push_back({static_cast<short>(r.Left), static_cast<short>(r.Top), static_cast<unsigned short>(r.Width()),
                      static_cast<unsigned short>(r.Height())});
  }
  // ShapeSet replaces the former shape, so an empty list leaves the window with no visible area.
  XShapeCombineRectangles(x.Dpy, x.Win, ShapeBounding, 0, 0, xRects.data(), static_cast<int>(xRects.size()), ShapeSet,
                          Unsorted);
  XFlush(x.Dpy);
  return true;
}

}  // namespace platform
