/*
 * Photographs the X screen, lists its windows and sends input to it for desktop scenarios. A
 * scenario starts at StartDesktopSession, which retries TXSession::Open and checks for XTest
 * before it hands over a session owning one display connection. Window searches filter the tree
 * walk in Windows(), and the boxes it returns are in the same root coordinates that Grab's
 * pictures and Move use, so one box serves to measure pixels and to aim clicks. Input goes through
 * XTest and ends in Flush, with fixed pauses where the program under test needs time to react.
 */
#include "XSession.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Png.h"

namespace desktop {
namespace {

// Windows come and go while the tree is walked; a question about one that has just gone is
// answered with an error the walk simply passes over.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Intersects the box with a picture of the given size. {-10, 5, 30, 20} on 100 by 15 has edges 0,
// 5, 20 and 15, giving {0, 5, 20, 10}. A box wholly outside would get a negative size, so that is
// raised to 0, which callers test before dividing.
TBox Clip(const TBox& box, int width, int height) {
  const int left = std::max(box.X, 0), top = std::max(box.Y, 0);
  const int right = std::min(box.Right(), width), bottom = std::min(box.Bottom(), height);
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

std::string Describe(const TBox& box) {
  return std::to_string(box.W) + "x" + std::to_string(box.H) + " at (" + std::to_string(box.X) + ", " +
         std::to_string(box.Y) + ")";
}

// Clips to the smaller width and height of the two pictures, so At stays in range in both. The
// share is of the clipped area, not of the whole box, and 0 also comes back when nothing was left
// to compare.
double TShot::DiffShare(const TShot& other, const TBox& box) const {
  const TBox b = Clip(box, std::min(Width, other.Width), std::min(Height, other.Height));
  if (b.W == 0 || b.H == 0) return 0;
  size_t differ = 0;
  for (int y = b.Y; y < b.Bottom(); ++y)
    for (int x = b.X; x < b.Right(); ++x) differ += At(x, y) != other.At(x, y);
  return static_cast<double>(differ) / (static_cast<double>(b.W) * b.H);
}

// The comparison covers all 32 bits. Grab clears the top byte of each pixel, so a colour passed
// with anything in that byte matches none of them.
double TShot::ColourShare(uint32_t colour, const TBox& box) const {
  const TBox b = Clip(box, Width, Height);
  if (b.W == 0 || b.H == 0) return 0;
  size_t same = 0;
  for (int y = b.Y; y < b.Bottom(); ++y)
    for (int x = b.X; x < b.Right(); ++x) same += At(x, y) == colour;
  return static_cast<double>(same) / (static_cast<double>(b.W) * b.H);
}

void TShot::SavePng(const std::string& path) const {
  platform::TDib dib(Width, Height, 24);
  for (int y = 0; y < Height; ++y) {
    uint8_t* row = dib.ScanLine(y);
    for (int x = 0; x < Width; ++x) {
      const uint32_t p = At(x, y);
      // A 24-bit DIB row holds blue, green, red: pixel 0x112233 is written as 33, 22, 11.
      row[3 * x] = static_cast<uint8_t>(p);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
    }
  }
  platform::SaveBitmapToPng(dib, path);
}

TXSession::TXSession(Display* display) : FDisplay(display), FRoot(DefaultRootWindow(display)) {}

std::optional<TXSession> TXSession::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  // Xlib's default handler ends the process on a protocol error, so without this a window
  // vanishing in the middle of a query would stop the whole test. The handler is process-wide, not
  // tied to this connection.
  XSetErrorHandler(IgnoreErrors);
  // The optional is built by the move constructor, which empties the temporary's FDisplay;
  // otherwise its destructor would close the connection just handed on.
  return TXSession(display);
}

TXSession::~TXSession() {
  if (FDisplay) XCloseDisplay(FDisplay);
}

int TXSession::ScreenWidth() const { return DisplayWidth(FDisplay, DefaultScreen(FDisplay)); }
int TXSession::ScreenHeight() const { return DisplayHeight(FDisplay, DefaultScreen(FDisplay)); }

bool TXSession::HasXTest() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(FDisplay, &event, &error, &major, &minor);
}

bool TXSession::WindowManagerRunning() const {
  const Atom check = XInternAtom(FDisplay, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property is still a Success, only with no items, so the count decides. The length of
  // 1 is in 32-bit units, enough for one window id.
  const bool found = XGetWindowProperty(FDisplay, FRoot, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                        &after, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
}

TShot TXSession::Grab() const {
  TShot shot;
  shot.Width = ScreenWidth();
  shot.Height = ScreenHeight();
  // Filled before the grab, so that a failed one still returns a picture of the screen's size, all
  // black, whose pixels can be read.
  shot.Pixels.assign(static_cast<size_t>(shot.Width) * static_cast<size_t>(shot.Height), 0);
  XImage* image = XGetImage(FDisplay, FRoot, 0, 0, static_cast<unsigned>(shot.Width),
                            static_cast<unsigned>(shot.Height), AllPlanes, ZPixmap);
  if (!image) return shot;
  // The session's server runs at 24 bits a pixel: red, green, blue from the high byte down.
  for (int y = 0; y < shot.Height; ++y) {
    // Rows are stepped by bytes_per_line because the server may pad them. The fourth byte of a
    // pixel carries no colour at this depth and is masked off.
    const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
    for (int x = 0; x < shot.Width; ++x)
      shot.Pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.Width) + static_cast<size_t>(x)] = row[x] & 0xFFFFFFu;
  }
  XDestroyImage(image);
  return shot;
}

// Walks the tree with a stack instead of recursion. A window always comes after its parent: with A
// and B below the root, A1 in A and B1 in B, the result is A, B, B1, A1.
std::vector<TMapped> TXSession::Windows() const {
  std::vector<TMapped> found;
  std::vector<Window> pending{FRoot};
  while (!pending.empty()) {
    const Window parent = pending.back();
    pending.pop_back();
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, parent, &rootReturn, &parentReturn, &children, &count)) continue;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      // Nothing inside an unmapped window is viewable, so skipping it here also leaves out its
      // whole subtree.
      if (!XGetWindowAttributes(FDisplay, children[i], &a) || a.map_state != IsViewable) continue;
      int x = 0, y = 0;
      Window child = 0;
      // The attributes give a position relative to the parent, which may be a frame, so the
      // window's own origin is translated to the root.
      XTranslateCoordinates(FDisplay, children[i], FRoot, 0, 0, &x, &y, &child);
      found.push_back({children[i], {x, y, a.width, a.height}});
      pending.push_back(children[i]);
    }
    if (children) XFree(children);
  }
  return found;
}

// The edge tests are strict: a window 200 wide at X = -200 has Right() 0 and is left out, while at
// -199 one column shows and it counts.
std::vector<TMapped> TXSession::WindowsOfSize(int width, int height) const {
  std::vector<TMapped> found;
  // Windows are made off the screen and moved into place: only one that shows counts.
  for (const TMapped& w : Windows())
    if (w.Box.W == width && w.Box.H == height && w.Box.Right() > 0 && w.Box.Bottom() > 0 && w.Box.X < ScreenWidth() &&
        w.Box.Y < ScreenHeight())
      found.push_back(w);
  return found;
}

std::vector<TMapped> TXSession::WindowsNamed(const std::string& name) const {
  std::vector<TMapped> found;
  for (const TMapped& w : Windows()) {
    char* text = nullptr;
    if (XFetchName(FDisplay, w.Id, &text) && text) {
      if (name == text) found.push_back(w);
      XFree(text);
    }
  }
  return found;
}

std::vector<TMapped> TXSession::WindowsTitled(const std::string& utf8) const {
  std::vector<TMapped> found;
  for (const TMapped& w : Windows()) {
    XTextProperty name{};
    if (!XGetWMName(FDisplay, w.Id, &name) || !name.value) continue;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(FDisplay, &name, &list, &count) == Success && list) {
      if (count >= 1 && utf8 == list[0]) found.push_back(w);
      XFreeStringList(list);
    }
    XFree(name.value);
  }
  return found;
}

bool TXSession::TopLevel(Window window) const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(FDisplay, window, &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  return parent == root;
}

// Finds out by trying to grab the pointer itself. Only AlreadyGrabbed counts as held; other
// failures read as false.
bool TXSession::PointerGrabbed() const {
  const int grab =
      XGrabPointer(FDisplay, FRoot, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (grab == GrabSuccess) XUngrabPointer(FDisplay, CurrentTime);
  // The server must have carried out the release before this returns, or a press sent next could
  // still go to our own grab.
  XSync(FDisplay, False);
  return grab == AlreadyGrabbed;
}

// The result need not be a real window: X also reports None or PointerRoot here.
Window TXSession::Focus() const {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(FDisplay, &focus, &revert);
  return focus;
}

std::vector<TBox> TXSession::Outline(Window window) const {
  std::vector<TBox> found;
  int eventBase = 0, errorBase = 0;
  if (!XShapeQueryExtension(FDisplay, &eventBase, &errorBase)) return found;
  Bool shaped = False, clipShaped = False;
  int x = 0, y = 0, cx = 0, cy = 0;
  unsigned w = 0, h = 0, cw = 0, ch = 0;
  // The extents are asked for only to learn whether the window is shaped, since the rectangle list
  // of an unshaped window is not empty either.
  if (!XShapeQueryExtents(FDisplay, window, &shaped, &x, &y, &w, &h, &clipShaped, &cx, &cy, &cw, &ch) || !shaped)
    return found;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(FDisplay, window, FRoot, 0, 0, &rootX, &rootY, &child);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(FDisplay, window, ShapeBounding, &count, &ordering);
  // Shape rectangles are relative to the window: {4, 0, 192, 1} in a window at (100, 50) becomes
  // {104, 50, 192, 1}.
  for (int i = 0; i < count; ++i) found.push_back({rootX + rects[i].x, rootY + rects[i].y, rects[i].width, rects[i].height});
  if (rects) XFree(rects);
  return found;
}

bool TXSession::OnDefaultColormap(Window window) const {
  XWindowAttributes a;
  return XGetWindowAttributes(FDisplay, window, &a) && a.colormap == DefaultColormapOfScreen(a.screen);
}

// A round trip, not a flush: the server has acted on every fake event when this returns, so input
// that another connection sends next (the chords' keys) cannot overtake it.
void TXSession::Flush() { XSync(FDisplay, False); }

void TXSession::Move(int x, int y) {
  XTestFakeMotionEvent(FDisplay, -1, x, y, CurrentTime);
  Flush();
}

void TXSession::Press(unsigned button, bool down) {
  XTestFakeButtonEvent(FDisplay, button, down, CurrentTime);
  Flush();
}

// A fake button event carries no position, so the pointer has to be moved first.
void TXSession::Click(int x, int y, unsigned button) {
  Move(x, y);
  Wait(60);
  Press(button, true);
  Wait(40);
  Press(button, false);
  Wait(60);
}

// Returns 0 when no key code can produce the symbol; Key then types nothing.
unsigned TXSession::KeyCodeFor(unsigned long keysym) {
  if (const KeyCode code = XKeysymToKeycode(FDisplay, keysym)) {
    // Only a code whose first level is this symbol types it without a shift.
    if (XkbKeycodeToKeysym(FDisplay, code, 0, 0) == keysym) return code;
  }
  // A code with no symbols at all is free to carry this one for a moment.
  int low = 0, high = 0;
  XDisplayKeycodes(FDisplay, &low, &high);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(FDisplay, static_cast<KeyCode>(low), high - low + 1, &perCode);
  int spare = 0;
  for (int code = high; code >= low && map && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
    if (empty) spare = code;
  }
  if (map) XFree(map);
  if (spare == 0) return 0;
  // The symbol fills both levels, so the state of Shift does not change what the code types.
  KeySym symbols[2] = {keysym, keysym};
  XChangeKeyboardMapping(FDisplay, spare, 2, symbols, 1);
  XSync(FDisplay, False);
  // The program reads the new mapping from the notification the change sends.
  Wait(40);
  return static_cast<unsigned>(spare);
}

void TXSession::Key(unsigned long keysym, bool withShift) {
  const unsigned code = KeyCodeFor(keysym);
  if (code == 0) return;
  const unsigned shift = XKeysymToKeycode(FDisplay, XK_Shift_L);
  if (withShift) XTestFakeKeyEvent(FDisplay, shift, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
  if (withShift) XTestFakeKeyEvent(FDisplay, shift, False, CurrentTime);
  Flush();
  Wait(30);
}

void TXSession::Type(const std::u32string& text) {
  for (char32_t c : text) {
    // A capital is sent as its small letter with Shift: 'A' is 0x41, plus 0x20 gives 'a'. Other
    // printable ASCII goes without Shift, so a sign found only on a shifted level gets a spare
    // code in KeyCodeFor. U+044F becomes keysym 0x0100044F.
    if (c >= 'a' && c <= 'z') Key(c);
    else if (c >= 'A' && c <= 'Z') Key(c + ('a' - 'A'), true);
    else if (c >= 0x20 && c < 0x7F) Key(c);
    else Key(0x01000000ul | c);  // the keysym of a Unicode character
  }
}

void Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Looks before the first sleep and once more at the deadline: 100 milliseconds means looks at 0,
// 50 and 100. Time spent inside `holds` is not counted.
bool Eventually(const std::function<bool()>& holds, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (holds()) return true;
    Wait(50);
  }
  return holds();
}

std::optional<TXSession> StartDesktopSession(bool waitWindowManager, int& status) {
  std::optional<TXSession> x = TXSession::Open();
  for (int waited = 0; !x && waited < 5000; waited += 100) {
    Wait(100);
    // TXSession has a move constructor but no assignment, so the optional is filled with emplace.
    if (std::optional<TXSession> again = TXSession::Open()) x.emplace(std::move(*again));
  }
  if (!x || !x->HasXTest()) {
    std::cout << "skipped: no X display with XTest\n";
    status = SkipCode;
    return std::nullopt;
  }
  if (waitWindowManager) {
    for (int waited = 0; waited < 10000 && !x->WindowManagerRunning(); waited += 50) Wait(50);
    // The loop ends on success and on timeout alike, so the question is asked again to tell them
    // apart.
    if (!x->WindowManagerRunning()) {
      std::cerr << "FAILED: the window manager did not start\n";
      status = 1;
      return std::nullopt;
    }
  }
  return x;
}

}  // namespace desktop
