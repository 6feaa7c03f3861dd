// The exchange desktop session: docedit under Xvfb and openbox trading documents with other
// programs. A copy in docedit is read back with xclip (its targets, RTF, text); RTF and a PNG put
// on the clipboard with xclip are pasted; a file dropped from the XDND peer (ludra_xpeer) goes in;
// with two keyboard layouts and the Russian group locked, typing gives Cyrillic text. The document
// saved at the end (as RTF, and converted to text) shows each of them. In a new document, a paste
// while the clipboard's owner never answers asks it once, and RTF with \u characters pasted from
// xclip saves as the same RTF opened does.
// Usage: ludra_desktop_exchange --docedit PATH --peer PATH --work DIR [--wait-wm]
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Png.h"

namespace {

constexpr int SkipCode = 77;

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int Run(const std::string& command) {
  const int status = std::system(command.c_str());
  return status == -1 ? -1 : WEXITSTATUS(status);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr const char* DocViewTarget = "application/x-ludra-docview";

// Waits up to 5 s until the clipboard's targets (left in WORK/owner) hold `type` and, when `absent`
// is given, not that one: a program takes the clipboard in its own time (xclip even leaves for the
// background first).
bool ClipboardOffers(const std::string& work, const std::string& type, const std::string& absent = "") {
  for (int waited = 0; waited < 5000; waited += 100) {
    Run("xclip -o -selection clipboard -t TARGETS > '" + work + "/owner' 2>&1");
    const std::string targets = Slurp(work + "/owner");
    if (Contains(targets, type) && (absent.empty() || !Contains(targets, absent))) return true;
    Wait(100);
  }
  return false;
}

class TDesk {
public:
  explicit TDesk(Display* d) : FDpy(d) {}
  void Key(KeySym sym, bool control = false, bool shift = false) {
    const unsigned ctrl = XKeysymToKeycode(FDpy, XK_Control_L);
    const unsigned shiftCode = XKeysymToKeycode(FDpy, XK_Shift_L);
    const unsigned code = XKeysymToKeycode(FDpy, sym);
    if (control) XTestFakeKeyEvent(FDpy, ctrl, True, CurrentTime);
    if (shift) XTestFakeKeyEvent(FDpy, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(FDpy, code, True, CurrentTime);
    XTestFakeKeyEvent(FDpy, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(FDpy, shiftCode, False, CurrentTime);
    if (control) XTestFakeKeyEvent(FDpy, ctrl, False, CurrentTime);
    XFlush(FDpy);
    Wait(60);
  }
  void Click(int x, int y) {
    XTestFakeMotionEvent(FDpy, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(FDpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(FDpy, 1, False, CurrentTime);
    XFlush(FDpy);
    Wait(200);
  }
  // The mapped top-level client whose name starts with the prefix: its root rectangle.
  bool FindWindow(const std::string& prefix, int& x, int& y, int& w, int& h) {
    return Search(DefaultRootWindow(FDpy), prefix, x, y, w, h, 0);
  }

private:
  bool Search(Window parent, const std::string& prefix, int& x, int& y, int& w, int& h, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (depth > 3 || !XQueryTree(FDpy, parent, &root, &up, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
      // The name's bytes as they stand, whichever encoding the window declares for them (the
      // prefix looked for is ASCII).
      XTextProperty text{};
      std::string name;
      if (XGetWMName(FDpy, children[i], &text) && text.value && text.format == 8)
        name.assign(reinterpret_cast<const char*>(text.value), text.nitems);
      if (text.value) XFree(text.value);
      XWindowAttributes a;
      if (name.rfind(prefix, 0) == 0 && !name.empty() && XGetWindowAttributes(FDpy, children[i], &a) &&
          a.map_state == IsViewable) {
        Window child = 0;
        XTranslateCoordinates(FDpy, children[i], DefaultRootWindow(FDpy), 0, 0, &x, &y, &child);
        w = a.width;
        h = a.height;
        found = true;
      }
      if (!found) found = Search(children[i], prefix, x, y, w, h, depth + 1);
    }
    if (children) XFree(children);
    return found;
  }
  Display* FDpy;
};

}  // namespace

int main(int argc, char** argv) {
  std::string docedit, peer, work;
  bool waitWm = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << "Usage: ludra_desktop_exchange --docedit PATH --peer PATH --work DIR [--wait-wm]\n"
                   "Runs docedit on the X display DISPLAY names and trades with it through xclip and an XDND\n"
                   "peer. Exit 0 passed, 1 failed, 77 skipped (no display, XTest or xclip).\n";
      return 0;
    }
    if (arg == "--wait-wm") waitWm = true;
    else if (i + 1 < argc && arg == "--docedit") docedit = argv[++i];
    else if (i + 1 < argc && arg == "--peer") peer = argv[++i];
    else if (i + 1 < argc && (arg == "--work" || arg == "--program")) (arg == "--work" ? work : docedit) = argv[++i];
  }
  if (docedit.empty() || peer.empty() || work.empty()) {
    std::cerr << "ludra_desktop_exchange: --docedit, --peer and --work are required (see --help)\n";
    return 2;
  }
  // docedit opens its windows on this display, whatever the test run chose for the suites.
  unsetenv("LUDRA_DISPLAY");
  Display* dpy = nullptr;
  for (int waited = 0; !dpy && waited < 5000; waited += 100) {
    if (!(dpy = XOpenDisplay(nullptr))) Wait(100);
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!dpy || !XTestQueryExtension(dpy, &event, &error, &major, &minor) || Run("command -v xclip > /dev/null") != 0) {
    std::cout << "skipped: no X display with XTest, or no xclip\n";
    return SkipCode;
  }
  // A window that goes while the window tree is searched (xclip's, a menu's) is no failure: the
  // search passes over it.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (waitWm) Wait(500);
  TDesk desk(dpy);
  std::vector<std::string> failures;
  auto check = [&](bool ok, const std::string& what) {
    std::cout << (ok ? "ok: " : "FAILED: ") << what << "\n";
    if (!ok) failures.push_back(what);
  };

  const std::string in = work + "/exchange.rtf", out = work + "/exchange-out.rtf";
  Spit(in, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Copied words\\par}");
  std::remove(out.c_str());
  std::remove((work + "/exchange-out.txt").c_str());
  Run("'" + docedit + "' '" + in + "' --save-as '" + out + "' > '" + work + "/docedit.log' 2>&1 & echo $! > '" + work +
      "/docedit.pid'");
  int x = 0, y = 0, w = 0, h = 0;
  bool shown = false;
  for (int waited = 0; !shown && waited < 15000; waited += 100) {
    shown = desk.FindWindow("docedit", x, y, w, h);
    if (!shown) Wait(100);
  }
  check(shown, "docedit shows its window");
  if (shown) {
    Wait(1000);
    desk.Click(x + w / 2, y + h / 2);
    // Copy everything and read it back as another program.
    desk.Key(XK_Home, true);
    desk.Key(XK_End, true, true);
    desk.Key(XK_c, true);
    ClipboardOffers(work, DocViewTarget);
    const std::string xclipOut = "xclip -o -selection clipboard ";
    const std::string targets = Slurp(work + "/owner");
    for (const char* t : {"text/rtf", DocViewTarget, "UTF8_STRING"})
      check(Contains(targets, t), std::string("the copy offers ") + t);
    Run(xclipOut + "-t text/rtf > '" + work + "/copied.rtf' 2>&1");
    check(Contains(Slurp(work + "/copied.rtf"), "{\\rtf") && Contains(Slurp(work + "/copied.rtf"), "Copied words"),
          "the copy reads back as RTF");
    Run(xclipOut + "-t UTF8_STRING > '" + work + "/copied.txt' 2>&1");
    check(Contains(Slurp(work + "/copied.txt"), "Copied words"), "the copy reads back as text");

    // Paste RTF and a picture from another program at the end.
    desk.Key(XK_End, true);
    Spit(work + "/bold.rtf", "{\\rtf1\\ansi {\\b Bold paste}\\par}");
    check(Run("xclip -i -selection clipboard -t text/rtf '" + work + "/bold.rtf'") == 0 && ClipboardOffers(work, "text/rtf", DocViewTarget),
          "xclip holds RTF");
    desk.Key(XK_v, true);
    // The paste must be done before the clipboard changes hands again (CI runs this beside a
    // sanitizer build on two cores).
    Wait(2500);
    // A picture with a pixel of its own in each corner, so that a copy read back shows its rows,
    // columns and colours.
    platform::TDib dot(6, 4, 24);
    const platform::TColor corners[] = {platform::RGB(200, 30, 40), platform::RGB(20, 180, 60), platform::RGB(10, 20, 220),
                                        platform::RGB(240, 230, 10)};
    const int cornerX[] = {0, 5, 0, 5}, cornerY[] = {0, 0, 3, 3};
    for (int i = 0; i < 4; ++i) dot.SetPixelValue(cornerX[i], cornerY[i], dot.ColorToValue(corners[i]));
    const std::vector<uint8_t> png = platform::EncodePng(dot);
    Spit(work + "/dot.png", std::string(png.begin(), png.end()));
    check(Run("xclip -i -selection clipboard -t image/png '" + work + "/dot.png'") == 0 && ClipboardOffers(work, "image/png", DocViewTarget) &&
              !Contains(Slurp(work + "/owner"), "text/rtf"),
          "xclip holds a PNG");
    desk.Key(XK_v, true);
    // The paste must be done before the clipboard changes hands again (CI runs this beside a
    // sanitizer build on two cores).
    Wait(2500);

    // The pasted picture, selected alone and copied, reads back as a picture with its pixels.
    desk.Key(XK_Left, false, true);
    desk.Key(XK_c, true);
    check(ClipboardOffers(work, DocViewTarget), "docedit takes the clipboard for the picture");
    check(Contains(Slurp(work + "/owner"), "image/png") && Contains(Slurp(work + "/owner"), "image/bmp"),
          "the picture's copy offers image/png and image/bmp (" + Slurp(work + "/owner") + ")");
    Run(xclipOut + "-t image/png > '" + work + "/copied.png' 2>&1");
    const std::string copiedPng = Slurp(work + "/copied.png");
    std::shared_ptr<platform::TDib> copied;
    try {
      copied = platform::DecodePng(reinterpret_cast<const uint8_t*>(copiedPng.data()), copiedPng.size());
    } catch (const platform::EPNG&) {
    }
    bool same = copied && copied->Width() == dot.Width() && copied->Height() == dot.Height();
    for (int i = 0; same && i < 4; ++i) same = copied->PixelColor(cornerX[i], cornerY[i]) == corners[i];
    check(same, "the copied picture reads back as image/png with its pixels");
    desk.Key(XK_End, true);

    // A file dropped from another program at the editor's middle.
    Spit(work + "/dropped.txt", "Dropped text");
    Spit(work + "/uris", "file://" + work + "/dropped.txt\r\n");
    desk.Key(XK_End, true);
    const std::string drop = "'" + peer + "' source " + std::to_string(x + w / 2) + " " + std::to_string(y + h - 20) +
                             " text/uri-list '" + work + "/uris' > '" + work + "/peer.out' 2>&1";
    bool taken = Run(drop) == 0;
    // The peer looks for a window that takes drops at the point: one more look if the desktop was
    // not there yet.
    if (!taken && Contains(Slurp(work + "/peer.out"), "no target")) {
      Wait(1000);
      taken = Run(drop) == 0;
    }
    check(taken, "docedit takes a dropped file (" + Slurp(work + "/peer.out") + ")");
    Wait(300);

    // Two layouts, the Russian group locked: the keys type Cyrillic, and Ctrl+S still saves.
    const bool russian = Run("setxkbmap -layout us,ru 2> /dev/null && '" + peer + "' group 1") == 0;
    if (russian) {
      Wait(300);
      desk.Key(XK_End, true);
      for (KeySym k : {XK_g, XK_h, XK_b, XK_d, XK_t, XK_n}) desk.Key(k);
    }
    desk.Key(XK_s, true);
    for (int waited = 0; waited < 30000 && Slurp(out).empty(); waited += 100) Wait(100);
    if (russian) Run("'" + peer + "' group 0");
    const std::string saved = Slurp(out);
    check(Contains(saved, "Bold paste") && Contains(saved, "\\b"), "the pasted RTF keeps its bold");
    check(Contains(saved, "\\pict"), "the pasted PNG is a picture");
    check(Contains(saved, "Dropped text"), "the dropped file's text is in");
    Run("'" + docedit + "' --convert '" + out + "' '" + work + "/exchange-out.txt' > /dev/null 2>&1");
    const std::string text = Slurp(work + "/exchange-out.txt");
    check(Contains(text, "\xEF\xF0\xE8\xE2\xE5\xF2") || Contains(text, "привет") || Contains(saved, "\\'ef\\'f0\\'e8\\'e2\\'e5\\'f2") ||
              Contains(saved, "\\u1087"),
          "typing in the Russian group gives Cyrillic");
  }
  Run("kill $(cat '" + work + "/docedit.pid') 2> /dev/null");

  // A new document.
  const std::string pasted = work + "/pasted.rtf", unicode = work + "/unicode.rtf", opened = work + "/unicode-opened.rtf";
  std::remove(pasted.c_str());
  Spit(unicode, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0 "
                "\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? {\\b bold} {\\i italic} {\\cf1 red}\\par}");
  Run("'" + docedit + "' '" + pasted + "' > '" + work + "/docedit-new.log' 2>&1 & echo $! > '" + work + "/docedit-new.pid'");
  bool fresh = false;
  for (int waited = 0; !fresh && waited < 15000; waited += 100) {
    fresh = desk.FindWindow("docedit - pasted", x, y, w, h);
    if (!fresh) Wait(100);
  }
  check(fresh, "docedit shows a new document");
  if (fresh) {
    Wait(500);
    desk.Click(x + w / 2, y + h / 2);
    // Ctrl+S after Ctrl+V saves once the paste is over: the program takes its keys in turn.
    auto pasteAndSave = [&] {
      std::remove(pasted.c_str());
      desk.Key(XK_v, true);
      desk.Key(XK_s, true);
      for (int waited = 0; waited < 30000 && Slurp(pasted).empty(); waited += 100) Wait(100);
    };
    // An owner that never answers: one request, one wait.
    const std::string asked = work + "/asked", silent = work + "/mute.out";
    std::remove(silent.c_str());
    Run("'" + peer + "' mute '" + asked + "' > '" + silent + "' 2>&1 &");
    for (int waited = 0; waited < 5000 && !Contains(Slurp(silent), "ready"); waited += 100) Wait(100);
    check(Contains(Slurp(silent), "ready"), "the peer holds the clipboard without answering");
    pasteAndSave();
    check(!Slurp(pasted).empty() && Slurp(asked) == "1",
          "a paste asks an owner that never answers once (asked " + Slurp(asked) + " times)");
    // RTF with \u characters, pasted and opened.
    check(Run("xclip -i -selection clipboard -t text/rtf '" + unicode + "'") == 0 && ClipboardOffers(work, "text/rtf"),
          "xclip holds RTF with \\u characters");
    pasteAndSave();
    Run("'" + docedit + "' --convert '" + unicode + "' '" + opened + "' > /dev/null 2>&1");
    const std::string saved = Slurp(pasted);
    check((Contains(saved, "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2") || Contains(saved, "\\u1055")) && saved == Slurp(opened),
          "the RTF pasted saves as the same RTF opened does:\n" + saved + "\n" + Slurp(opened));
  }
  Run("kill $(cat '" + work + "/docedit-new.pid') 2> /dev/null");
  XCloseDisplay(dpy);
  std::cout << (failures.empty() ? "PASSED" : "FAILED") << "\n";
  return failures.empty() ? 0 : 1;
}
