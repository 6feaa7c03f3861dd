#pragma once
// What the SDL display needs of the X window system that SDL does not offer: an error handler that
// keeps the program alive, window types the window manager honours, the keyboard focus, the
// stacking order and the pointer in screen coordinates. Every call does nothing (or returns false)
// when the window is not on X, so the display also runs on other SDL video drivers.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

struct SDL_Window;

namespace platform {

class TDib;

// The part a window plays, told to the window manager before the window is first shown.
enum class TXWindowKind { Normal, Dialog, PopupMenu, Tooltip };

// Installs, once per process, an X error handler that logs and ignores every protocol error.
// Without it Xlib ends the program on the first one, and a request about a window destroyed a
// moment earlier (a closed hint or menu) is enough to raise one.
void InstallXErrorHandler();
// Protocol errors ignored since the start.
uint64_t IgnoredXErrors();

// Our windows are drawn from a plain picture with no alpha, so they need nothing but the screen's
// own visual and colormap, the root's. SDL would pick a visual of its own and give every window a
// colormap of its own; a screen grab that assembles the screen window by window then takes each of
// them whole, with black where a shaped window's outline cuts.
// Makes SDL create its windows on the default visual of the default screen from now on, when that
// is a true-colour one; nothing when there is no X display.
void UseXDefaultVisual();
// Gives a window on the screen's default visual the screen's default colormap.
void UseXDefaultColormap(SDL_Window* window);

// Sets the window's type and whether the window manager may hand it the keyboard focus.
void SetXWindowKind(SDL_Window* window, TXWindowKind kind);

// Names the window (WM_NAME) as the ICCCM asks: Latin-1 as STRING, anything else as COMPOUND_TEXT,
// never UTF-8 bytes under the STRING type.
void SetXWindowName(SDL_Window* window, const std::string& utf8);

// The window that holds the X keyboard focus is one of `ours`, or none at all, or one the server
// gave up (focus None or PointerRoot): then the focus moves to `target`. The focus of another
// program's window is left alone.
void KeepXFocus(SDL_Window* target, const std::vector<SDL_Window*>& ours);
// Whether `window` holds the X keyboard focus right now.
bool HasXFocus(SDL_Window* window);

// Stacks the given windows (topmost first) in that order, each just below the one before; the
// windows above the first stay where they are.
void RestackXWindows(const std::vector<SDL_Window*>& topFirst);

// Where the pointer is on the screen, read from the server now (event positions are measured from
// where the window stood when the event happened, which a moving window has left).
bool XPointerOnScreen(SDL_Window* window, TPoint& screen);

// Whether a window manager runs on the window's screen (one that could iconify it); true when the
// window is not on X.
bool XWindowManagerRunning(SDL_Window* window);

// Copies what the X screen shows over the area (root coordinates) into the target, a 32-bit
// picture of the area's size; the part of the area off the screen is left as it is. False when
// the window is not on X or the screen's pixels are not 32-bit RGB.
bool ReadXScreen(SDL_Window* window, const TRect& area, TDib& target);

// Cuts the window to the rectangles (window coordinates; none leaves nothing of it) at once,
// without the per-pixel mask SDL builds from a picture. False when the window is not on X or the
// server lacks the shape extension.
bool SetXWindowShape(SDL_Window* window, const std::vector<TRect>& rects);

// Rings the X bell of the window's display; nothing when the window is not on X.
void RingXBell(SDL_Window* window);

// The connection's file descriptor, to wait on; -1 when the window is not on X.
int XConnectionFd(SDL_Window* window);

}  // namespace platform
