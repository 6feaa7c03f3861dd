/*
 * Docks small X windows into the desktop's tray host and turns the events on them into posted
 * window messages. ForWindow borrows SDL's display connection, NotifyIcon adds, changes or removes
 * entries in FIcons, and Handle has to be given SDL's window-manager events for painting, tips and
 * clicks to happen. An icon is found by its owner window and id together. The icons share one tip
 * window, so showing a tip first takes down the one before it.
 */
#include "platform/display/XTray.h"

#include <algorithm>
#include <string>

#include "platform/display/XLibraries.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/ShellApi.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

namespace {

constexpr long SystemTrayRequestDock = 0;
constexpr long XEmbedMapped = 1;
// The size asked for in pixels; the host may settle on another, so painting reads the window's
// real size.
constexpr unsigned IconSize = 22;

}  // namespace

// The X state behind the class. Display belongs to SDL and is not closed here.
struct TXTray::TX {
  ::Display* Display = nullptr;
  int Screen = 0;
  Atom Selection = None, Opcode = None, XEmbedInfo = None;
  Window Host = None;  // the tray host we watch, once an icon is docked
  Window Tip = None;   // the tip shown, if any
};

// One docked icon. Owner and Id are its key; Message is what gets posted to Owner, with Id as the
// first parameter and the mouse message as the second.
struct TXTray::TIcon {
  HWND Owner = 0;
  UINT Id = 0;
  UINT Message = 0;
  Window XWindow = None;
  std::string Tip;
};

TXTray::TXTray(std::unique_ptr<TX> x) : FX(std::move(x)) {}

std::unique_ptr<TXTray> TXTray::ForWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the structure, so it must be set ahead of the call
  // below.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<TX>();
  x->Display = info.info.x11.display;
  x->Screen = DefaultScreen(x->Display);
  // Each X screen has its own tray selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
  x->Selection = XInternAtom(x->Display, ("_NET_SYSTEM_TRAY_S" + std::to_string(x->Screen)).c_str(), False);
  x->Opcode = XInternAtom(x->Display, "_NET_SYSTEM_TRAY_OPCODE", False);
  x->XEmbedInfo = XInternAtom(x->Display, "_XEMBED_INFO", False);
  // The icons' clicks reach SDL's event queue only as window-manager events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return std::unique_ptr<TXTray>(new TXTray(std::move(x)));
}

// Removes from the back, so erasing moves no other entry. FX is still alive here, since members
// are destroyed after this body.
TXTray::~TXTray() {
  while (!FIcons.empty()) Remove(FIcons.size() - 1);
}

void TXTray::Remove(size_t index) {
  // The tip may belong to the icon that goes, and no LeaveNotify would be handled for it once its
  // entry is erased.
  HideTip();
  XDestroyWindow(FX->Display, FIcons[index].XWindow);
  XFlush(FX->Display);
  FIcons.erase(FIcons.begin() + static_cast<std::ptrdiff_t>(index));
}

bool TXTray::NotifyIcon(DWORD message, const NOTIFYICONDATA& data) {
  // An index equal to the size means "not found": an add needs that, while modify and delete fail
  // on it.
  size_t found = FIcons.size();
  for (size_t i = 0; i < FIcons.size(); ++i)
    if (FIcons[i].Owner == data.hWnd && FIcons[i].Id == data.uID) found = i;
  Display* d = FX->Display;
  switch (message) {
    case NIM_ADD: {
      if (found != FIcons.size()) return false;
      const Window host = XGetSelectionOwner(d, FX->Selection);
      if (host == None) return false;
      // The icon: the program's brown with a light disc, painted on every expose.
      XSetWindowAttributes a{};
      a.background_pixel = 0x5A3A22;
      a.event_mask = ButtonPressMask | ButtonReleaseMask | ExposureMask | StructureNotifyMask | EnterWindowMask |
                     LeaveWindowMask;
      const Window icon = XCreateWindow(d, RootWindow(d, FX->Screen), 0, 0, IconSize, IconSize, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
      // Protocol version 0, then the flags. The mapped flag asks the host to show the window;
      // nothing here maps it. Xlib takes format 32 data as an array of long, even where long has
      // 64 bits.
      const long xembed[2] = {0, XEmbedMapped};
      XChangeProperty(d, icon, FX->XEmbedInfo, FX->XEmbedInfo, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(xembed), 2);
      if (data.uFlags & NIF_TIP) XStoreName(d, icon, data.szTip);
      // Hosts size the icon from its size hints; without them it would get a pixel.
      XSizeHints hints{};
      hints.flags = PMinSize | PBaseSize;
      hints.min_width = hints.base_width = static_cast<int>(IconSize);
      hints.min_height = hints.base_height = static_cast<int>(IconSize);
      XSetWMNormalHints(d, icon, &hints);
      // Watch the host: when it goes, the icons go with it and their windows must come back.
      XSelectInput(d, host, StructureNotifyMask);
      FX->Host = host;
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = host;
      e.xclient.message_type = FX->Opcode;
      e.xclient.format = 32;
      e.xclient.data.l[0] = CurrentTime;
      e.xclient.data.l[1] = SystemTrayRequestDock;
      e.xclient.data.l[2] = static_cast<long>(icon);
      // With an empty event mask the message goes to the client that created the host window,
      // which is the tray itself.
      XSendEvent(d, host, False, NoEventMask, &e);
      XFlush(d);
      FIcons.push_back({data.hWnd, data.uID, data.uCallbackMessage, icon, (data.uFlags & NIF_TIP) ? data.szTip : ""});
      return true;
    }
    case NIM_MODIFY:
      if (found == FIcons.size()) return false;
      if (data.uFlags & NIF_MESSAGE) FIcons[found].Message = data.uCallbackMessage;
      if (data.uFlags & NIF_TIP) {
        XStoreName(d, FIcons[found].XWindow, data.szTip);
        FIcons[found].Tip = data.szTip;
      }
      XFlush(d);
      return true;
    case NIM_DELETE:
      if (found == FIcons.size()) return false;
      Remove(found);
      return true;
    default:
      return false;
  }
}

void TXTray::WindowDestroyed(HWND hwnd) {
  // Counts down because Remove closes the gap: only entries already looked at change their index.
  for (size_t i = FIcons.size(); i-- > 0;)
    if (FIcons[i].Owner == hwnd) Remove(i);
}

// Replaces any tip with this icon's, placed from the pointer's root coordinates. An icon with no
// text still clears the old tip.
void TXTray::ShowTip(const TIcon& icon, int rootX, int rootY) {
  HideTip();
  if (icon.Tip.empty()) return;
  Display* d = FX->Display;
  // The server's default font: the tips are the program's name.
  XFontStruct* font = XQueryFont(d, XGContextFromGC(DefaultGC(d, FX->Screen)));
  if (!font) return;
  const int length = static_cast<int>(icon.Tip.size());
  // Four pixels of margin on each side of the text, matching the x of 4 in DrawTip.
  const int width = XTextWidth(font, icon.Tip.c_str(), length) + 8;
  const int ascent = font->ascent, height = font->ascent + font->descent + 6;
  // Frees only the metrics that XQueryFont allocated, so ascent and height have to be taken before
  // this.
  XFreeFontInfo(nullptr, font, 1);
  // Below the pointer, or above it at the screen's foot; wholly on the screen.
  const int screenWidth = DisplayWidth(d, FX->Screen), screenHeight = DisplayHeight(d, FX->Screen);
  // The 2 covers the one-pixel border on both sides. The inner max keeps the upper bound from
  // going below 0 when the tip is wider than the screen.
  const int x = std::clamp(rootX, 0, std::max(0, screenWidth - width - 2));
  // On a screen 1080 high with a tip 20 high, a pointer at 1000 puts it at 1020; at 1070 it would
  // end at 1110, so it goes to 1070 - 20 - 20 = 1030.
  const int y = rootY + 20 + height <= screenHeight ? rootY + 20 : std::max(0, rootY - 20 - height);
  XSetWindowAttributes a{};
  // Keeps the window manager from framing or placing the tip.
  a.override_redirect = True;
  a.background_pixel = 0xFFFFE1;
  a.border_pixel = 0;
  a.event_mask = ExposureMask;
  FX->Tip = XCreateWindow(d, RootWindow(d, FX->Screen), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 1,
                          CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask,
                          &a);
  XMapRaised(d, FX->Tip);
  FTipText = icon.Tip;
  FTipAscent = ascent;
  DrawTip();
}

// Paints from FTipText and FTipAscent, so an expose needs no icon. The baseline at 3 + ascent
// leaves three pixels above and below the text, the 6 in ShowTip's height.
void TXTray::DrawTip() {
  GC gc = XCreateGC(FX->Display, FX->Tip, 0, nullptr);
  XSetForeground(FX->Display, gc, 0);
  XDrawString(FX->Display, FX->Tip, gc, 4, 3 + FTipAscent, FTipText.c_str(), static_cast<int>(FTipText.size()));
  XFreeGC(FX->Display, gc);
  XFlush(FX->Display);
}

void TXTray::HideTip() {
  if (FX->Tip == None) return;
  XDestroyWindow(FX->Display, FX->Tip);
  XFlush(FX->Display);
  FX->Tip = None;
}

void TXTray::Handle(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& e = event.syswm.msg->msg.x11.event;
  if (e.type == Expose && FX->Tip != None && e.xexpose.window == FX->Tip) {
    // Exposes come in a series, and count is how many still follow; drawing once at the last is
    // enough.
    if (e.xexpose.count == 0) DrawTip();
    return;
  }
  if (e.type == DestroyNotify && FX->Host != None && e.xdestroywindow.window == FX->Host) {
    // The tray host ended and took the icons along: give every window hidden behind one back, as
    // a click on it would.
    FX->Host = None;
    // Works on a copy, so the loop does not depend on FIcons staying unchanged while the owners
    // are told.
    const std::vector<TIcon> lost = FIcons;
    for (const TIcon& icon : lost) PostMessage(icon.Owner, icon.Message, icon.Id, WM_LBUTTONDOWN);
    return;
  }
  for (const TIcon& icon : FIcons) {
    if (e.xany.window != icon.XWindow) continue;
    if (e.type == Expose && e.xexpose.count == 0) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(FX->Display, icon.XWindow, &a)) return;
      GC gc = XCreateGC(FX->Display, icon.XWindow, 0, nullptr);
      XSetForeground(FX->Display, gc, 0xE8C48A);
      // The disc keeps three pixels clear on the shorter side: a 22 by 22 window gives a size of
      // 16 at offset 3. X measures arcs in 64ths of a degree, hence 360 * 64 for the full circle.
      const int size = std::min(a.width, a.height) - 6;
      XFillArc(FX->Display, icon.XWindow, gc, (a.width - size) / 2, (a.height - size) / 2, static_cast<unsigned>(size),
               static_cast<unsigned>(size), 0, 360 * 64);
      XFreeGC(FX->Display, gc);
    } else if (e.type == EnterNotify) {
      ShowTip(icon, e.xcrossing.x_root, e.xcrossing.y_root);
    } else if (e.type == LeaveNotify) {
      HideTip();
    } else if (e.type == ButtonPress || e.type == ButtonRelease) {
      HideTip();
      const bool down = e.type == ButtonPress;
      // Stays 0 for other buttons, such as the wheel's 4 and 5, and then nothing is posted.
      LPARAM mouse = 0;
      if (e.xbutton.button == Button1) mouse = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      else if (e.xbutton.button == Button3) mouse = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      else if (e.xbutton.button == Button2) mouse = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      if (mouse) PostMessage(icon.Owner, icon.Message, icon.Id, mouse);
    }
    return;
  }
}

}  // namespace platform
