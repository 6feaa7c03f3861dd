// Another program on the X desktop, for the tests: a small XDND (version 5) source that drops one
// piece of data at a screen point, a target window that takes one drop and writes what it got to
// a file, and a switch of the keyboard's XKB group.
//   ludra_xpeer source X Y TYPE DATAFILE [move]   exit 0 when the drop was taken (prints the action)
//   ludra_xpeer target X Y W H TYPE OUTFILE [silent|proxy]
//                                                 a window at the place; exit 0 after one drop
//                                                 (silent: accepts the drop, then neither asks
//                                                 for the data nor says it finished; proxy: the
//                                                 messages go to a hidden window the target
//                                                 names, and each answer names the window the
//                                                 message was about)
//   ludra_xpeer group N                           locks the keyboard to group N
//   ludra_xpeer multiple T1 T2 ...                asks for the clipboard's targets in one MULTIPLE
//                                                 request; prints each one's bytes or "(refused)"
//   ludra_xpeer convert T                         asks for one clipboard target; prints the type
//                                                 the owner answered with, a space and the bytes
//   ludra_xpeer mute COUNTFILE                    takes the clipboard and answers no request for it,
//                                                 writing how many came after each; ends when
//                                                 another program takes it or after a minute
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

Display* dpy = nullptr;
Window self = None;

Atom A(const char* name) { return XInternAtom(dpy, name, False); }

void Send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  long l[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = l[i];
  XSendEvent(dpy, to, False, NoEventMask, &e);
  XFlush(dpy);
}

// The next event within the time left; false when it is up.
bool Next(XEvent& e, std::chrono::steady_clock::time_point deadline) {
  while (XPending(dpy) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  XNextEvent(dpy, &e);
  return true;
}

long PropertyLong(Window w, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long value = 0;
  if (XGetWindowProperty(dpy, w, property, 0, 1, False, type, &actual, &format, &count, &after, &data) == Success && data &&
      count == 1)
    value = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  return value;
}

// The deepest window under the root point that says it takes drops.
Window AwareAt(int x, int y) {
  Window from = DefaultRootWindow(dpy), child = None;
  int cx = 0, cy = 0;
  while (XTranslateCoordinates(dpy, DefaultRootWindow(dpy), from, x, y, &cx, &cy, &child) && child != None) {
    if (PropertyLong(child, A("XdndAware"), XA_ATOM) >= 3) return child;
    from = child;
  }
  return None;
}

int Source(int x, int y, const std::string& type, const std::string& data, bool move) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const Window target = AwareAt(x, y);
  if (target == None) {
    std::printf("no target\n");
    return 1;
  }
  const long proxy = PropertyLong(target, A("XdndProxy"), XA_WINDOW);
  const Window to = proxy ? static_cast<Window>(proxy) : target;
  XSetSelectionOwner(dpy, A("XdndSelection"), self, CurrentTime);
  const Atom action = move ? A("XdndActionMove") : A("XdndActionCopy");
  Send(to, A("XdndEnter"), static_cast<long>(self), 5L << 24, static_cast<long>(A(type.c_str())), 0, 0);
  Send(to, A("XdndPosition"), static_cast<long>(self), 0, (long{x} << 16) | y, CurrentTime, static_cast<long>(action));
  bool dropped = false;
  XEvent e;
  while (Next(e, deadline)) {
    if (e.type == ClientMessage && e.xclient.message_type == A("XdndStatus") && !dropped) {
      if (!(e.xclient.data.l[1] & 1)) {
        std::printf("refused\n");
        Send(to, A("XdndLeave"), static_cast<long>(self), 0, 0, 0, 0);
        return 1;
      }
      Send(to, A("XdndDrop"), static_cast<long>(self), 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (e.type == SelectionRequest) {
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.requestor = r.requestor;
      reply.selection = r.selection;
      reply.target = r.target;
      reply.time = r.time;
      if (r.target == A(type.c_str())) {
        XChangeProperty(dpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        reply.property = r.property;
      }
      XSendEvent(dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
      XFlush(dpy);
    } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndFinished")) {
      const bool taken = e.xclient.data.l[1] & 1;
      char* name = taken && e.xclient.data.l[2] ? XGetAtomName(dpy, static_cast<Atom>(e.xclient.data.l[2])) : nullptr;
      std::printf("%s %s\n", taken ? "accepted" : "refused", name ? name : "");
      if (name) XFree(name);
      return taken ? 0 : 1;
    }
  }
  std::printf("timed out\n");
  return 1;
}

int Target(int x, int y, int w, int h, const std::string& type, const std::string& out, bool silent, bool proxied) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = 0x3366CC;
  a.event_mask = PropertyChangeMask;
  const Window win = XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                                   &a);
  const long version = 5;
  XChangeProperty(dpy, win, A("XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&version), 1);
  if (proxied) {
    // The proxy names itself too, as the protocol asks.
    const long proxy = static_cast<long>(self);
    for (Window named : {win, self})
      XChangeProperty(dpy, named, A("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&proxy), 1);
  }
  XMapRaised(dpy, win);
  XSync(dpy, False);
  std::printf("ready\n");
  std::fflush(stdout);
  Window source = None, about = win;
  bool offered = false;
  XEvent e;
  while (Next(e, deadline)) {
    if (e.type != ClientMessage && e.type != SelectionNotify) continue;
    if (e.type == ClientMessage) about = e.xclient.window;
    if (e.type == ClientMessage && e.xclient.message_type == A("XdndEnter")) {
      source = static_cast<Window>(e.xclient.data.l[0]);
      offered = false;
      Atom actual = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* list = nullptr;
      if ((e.xclient.data.l[1] & 1) && XGetWindowProperty(dpy, source, A("XdndTypeList"), 0, 256, False, XA_ATOM, &actual,
                                                          &format, &count, &after, &list) == Success && list) {
        for (unsigned long i = 0; i < count; ++i) offered |= reinterpret_cast<Atom*>(list)[i] == A(type.c_str());
      }
      if (list) XFree(list);
      for (int i = 2; i < 5; ++i) offered |= static_cast<Atom>(e.xclient.data.l[i]) == A(type.c_str());
    } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndPosition")) {
      Send(source, A("XdndStatus"), static_cast<long>(about), offered ? 1 : 0, 0, 0,
           offered ? static_cast<long>(e.xclient.data.l[4]) : 0);
    } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndDrop")) {
      if (silent) {
        std::printf("dropped\n");
        std::fflush(stdout);
        continue;
      }
      XConvertSelection(dpy, A("XdndSelection"), A(type.c_str()), A("PEER_DROP"), win, static_cast<Time>(e.xclient.data.l[2]));
      XFlush(dpy);
    } else if (e.type == SelectionNotify) {
      Atom actual = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* bytes = nullptr;
      std::string got;
      if (e.xselection.property != None &&
          XGetWindowProperty(dpy, win, A("PEER_DROP"), 0, 1 << 24, True, AnyPropertyType, &actual, &format, &count, &after,
                             &bytes) == Success &&
          bytes)
        got.assign(reinterpret_cast<const char*>(bytes), count);
      if (bytes) XFree(bytes);
      std::ofstream(out, std::ios::binary) << got;
      Send(source, A("XdndFinished"), static_cast<long>(about), got.empty() ? 0 : 1, static_cast<long>(A("XdndActionCopy")),
           0, 0);
      return got.empty() ? 1 : 0;
    }
  }
  return 1;
}

// A window's property, read and deleted; the data stays until this goes.
struct Taken {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  Taken() = default;
  Taken(const Taken&) = delete;
  Taken& operator=(const Taken&) = delete;
  ~Taken() {
    if (data) XFree(data);
  }
};

bool Take(Window w, Atom property, long length, Taken& got) {
  unsigned long after = 0;
  return XGetWindowProperty(dpy, w, property, 0, length, True, AnyPropertyType, &got.type, &got.format, &got.count, &after,
                            &got.data) == Success &&
         got.data && got.type != None;
}

std::string ReadProperty(Window w, Atom property) {
  Taken got;
  if (!Take(w, property, 1 << 24, got) || got.format != 8) return {};
  return std::string(reinterpret_cast<const char*>(got.data), got.count);
}

// Asks the clipboard's owner for the target in the property on this window and takes what it
// wrote; false when it refused or did not answer within ten seconds.
bool ConvertClipboard(Atom target, Atom property, long length, Taken& got) {
  XConvertSelection(dpy, A("CLIPBOARD"), target, property, self, CurrentTime);
  XFlush(dpy);
  XEvent e;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Next(e, deadline))
    if (e.type == SelectionNotify) return e.xselection.property != None && Take(self, property, length, got);
  return false;
}

int Convert(const std::string& target) {
  Taken got;
  if (!ConvertClipboard(A(target.c_str()), A("PEER_ONE"), 1 << 24, got)) return 1;
  char* name = XGetAtomName(dpy, got.type);
  std::printf("%s ", name ? name : "");
  if (got.format == 8) std::fwrite(got.data, 1, got.count, stdout);
  if (name) XFree(name);
  return 0;
}

int Multiple(const std::vector<std::string>& targets) {
  std::vector<long> pairs;
  for (size_t i = 0; i < targets.size(); ++i) {
    pairs.push_back(static_cast<long>(A(targets[i].c_str())));
    pairs.push_back(static_cast<long>(A(("PEER_PART" + std::to_string(i)).c_str())));
  }
  XChangeProperty(dpy, self, A("PEER_MULTI"), A("ATOM_PAIR"), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
  Taken items;
  if (!ConvertClipboard(A("MULTIPLE"), A("PEER_MULTI"), 1024, items) || items.format != 32) return 1;
  const auto* got = reinterpret_cast<const long*>(items.data);
  for (unsigned long i = 0; i + 1 < items.count; i += 2)
    std::printf("%s\n", got[i + 1] == None ? "(refused)" : ReadProperty(self, static_cast<Atom>(got[i + 1])).c_str());
  return 0;
}

int Mute(const std::string& out) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  XSetSelectionOwner(dpy, A("CLIPBOARD"), self, CurrentTime);
  XSync(dpy, False);
  if (XGetSelectionOwner(dpy, A("CLIPBOARD")) != self) return 1;
  std::ofstream(out) << 0;
  std::printf("ready\n");
  std::fflush(stdout);
  int requests = 0;
  XEvent e;
  while (Next(e, deadline)) {
    if (e.type == SelectionRequest) std::ofstream(out) << ++requests;
    if (e.type == SelectionClear) return 0;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--help" || (mode != "source" && mode != "target" && mode != "group" && mode != "multiple" &&
                            mode != "convert" && mode != "mute")) {
    std::printf(
        "usage: ludra_xpeer source X Y TYPE DATAFILE [move]\n"
        "       ludra_xpeer target X Y W H TYPE OUTFILE [silent|proxy]\n"
        "       ludra_xpeer group N\n       ludra_xpeer multiple T1 T2 ...\n       ludra_xpeer convert T\n"
        "       ludra_xpeer mute COUNTFILE\n");
    return mode == "--help" ? 0 : 2;
  }
  dpy = XOpenDisplay(nullptr);
  if (!dpy) return 3;
  if (mode == "group" && argc >= 3) {
    const bool locked = XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(std::atoi(argv[2])));
    XSync(dpy, False);
    return locked ? 0 : 1;
  }
  self = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  if (mode == "multiple") return Multiple(std::vector<std::string>(argv + 2, argv + argc));
  if (mode == "convert" && argc >= 3) return Convert(argv[2]);
  if (mode == "mute" && argc >= 3) return Mute(argv[2]);
  if (mode == "source" && argc >= 6) {
    std::ifstream in(argv[5], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Source(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], data, argc > 6 && std::string(argv[6]) == "move");
  }
  if (mode == "target" && argc >= 8) {
    const std::string how = argc > 8 ? argv[8] : "";
    return Target(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6], argv[7],
                  how == "silent", how == "proxy");
  }
  return 2;
}
