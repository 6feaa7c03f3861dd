#include "platform/display/XExchange.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>

#include "platform/display/XLibraries.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DataObject.h"
#include "platform/ui/windows/DragDrop.h"
#include "platform/ui/windows/ExchangeFormats.h"
#include "platform/ui/windows/KeyboardLayout.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

namespace {

constexpr long kXdndVersion = 5;
// How long another program may take to answer before we give up on it; a drag's position is
// answered at once or the pointer would stall.
constexpr int kReplyTimeoutMs = 3000;
constexpr int kStatusTimeoutMs = 1000;
// INCR transfers kept at once: a requestor that goes away mid-transfer leaves one behind.
constexpr size_t kMaxTransfers = 8;
// Data above this goes out in INCR pieces of this size.
constexpr size_t kChunkBytes = 256 << 10;

using TClock = std::chrono::steady_clock;

}  // namespace

struct TXExchange::TX {
  // Data going out in INCR pieces.
  struct TIncrSend {
    Window Requestor = None;
    Atom Property = None;
    Atom Type = None;
    std::string Data;
    size_t Sent = 0;
  };

  ::Display* Dpy = nullptr;
  Window Win = None;
  int XkbEventBase = -1;
  std::map<std::string, Atom> Atoms;

  size_t Chunk = kChunkBytes;  // the INCR piece: what one request of this server carries
  unsigned GivenUp = 0;        // requests for another program's data we stopped waiting for
  unsigned TimedOut = 0;       // of them, those its owner let go unanswered
  // The clipboard's owner we last stopped waiting for: not asked again until its targets are.
  Window Unanswering = None;

  // The clipboard we own.
  bool OwnsClipboard = false;
  Time ClipboardTime = CurrentTime;
  std::vector<std::string> Offered;
  std::vector<TIncrSend> Sending;

  // A drag from another program over ours.
  Window DropSource = None;
  Window DropWindow = None;
  std::unique_ptr<TDesktopDrag> Drag;
  TComPtr<TDataObject> DropData;
  std::vector<std::string> DropTargets;
  Time DropTime = CurrentTime;
  TPoint DropPoint;
  DWORD DropOk = 0;      // the effect the source's action asks for
  DWORD DropEffect = 0;  // the one our target would apply

  // A drag of ours over another program.
  TComPtr<IDataObject> DragData;
  Window DragTarget = None;
  long DragVersion = kXdndVersion;
  Time DragTime = CurrentTime;
  DWORD DragEffect = 0;
  bool DragServed = false;  // the target has asked for the data since the drop

  Atom A(const std::string& name) {
    auto it = Atoms.find(name);
    if (it != Atoms.end()) return it->second;
    return Atoms[name] = XInternAtom(Dpy, name.c_str(), False);
  }
  std::string Name(Atom atom) {
    if (atom == None) return {};
    for (const auto& [name, a] : Atoms)
      if (a == atom) return name;
    char* text = XGetAtomName(Dpy, atom);
    std::string name = text ? text : "";
    if (text) XFree(text);
    if (!name.empty()) Atoms[name] = atom;
    return name;
  }

  // A server timestamp now: the time of a property change on our window.
  Time ServerTime() {
    const Atom property = A("LUDRA_TIME");
    XChangeProperty(Dpy, Win, property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    if (WaitFor(
            [&](const XEvent& ev) {
              return ev.type == PropertyNotify && ev.xproperty.window == Win && ev.xproperty.atom == property;
            },
            e))
      return e.xproperty.time;
    return CurrentTime;
  }

  // Waits for an event of ours, serving other programs' requests for our data meanwhile; false on
  // timeout.
  bool WaitFor(const std::function<bool(const XEvent&)>& wanted, XEvent& out, int timeoutMs = kReplyTimeoutMs) {
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    struct TPredicate {
      const std::function<bool(const XEvent&)>* Wanted;
      Window Win;
    } predicate{&wanted, Win};
    auto matches = [](::Display*, XEvent* e, XPointer arg) -> Bool {
      const auto* p = reinterpret_cast<const TPredicate*>(arg);
      return (*p->Wanted)(*e) ? True : False;
    };
    auto serves = [](::Display*, XEvent* e, XPointer arg) -> Bool {
      const auto* p = reinterpret_cast<const TPredicate*>(arg);
      return (e->type == SelectionRequest && e->xselectionrequest.owner == p->Win) ||
                     (e->type == PropertyNotify && e->xproperty.state == PropertyDelete && e->xproperty.window != p->Win)
                 ? True
                 : False;
    };
    for (;;) {
      XFlush(Dpy);
      if (XCheckIfEvent(Dpy, &out, matches, reinterpret_cast<XPointer>(&predicate))) return true;
      XEvent other;
      while (XCheckIfEvent(Dpy, &other, serves, reinterpret_cast<XPointer>(&predicate))) Handle(other);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
      if (left <= 0) return false;
      if (XPending(Dpy) > 0) continue;
      pollfd p{ConnectionNumber(Dpy), POLLIN, 0};
      poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
  }

  // --- fetching another program's data -----------------------------------------------------------

  // One target of a selection through our window: the property read whole, or piece by piece
  // when the owner sends INCR; nullopt when refused, timed out or larger than we take.
  std::optional<std::string> Fetch(Atom selection, const std::string& target, Time time) {
    const Atom property = A("LUDRA_SELECTION" + (GivenUp ? std::to_string(GivenUp) : std::string()));
    const Atom wantedTarget = A(target);
    XDeleteProperty(Dpy, Win, property);
    XConvertSelection(Dpy, selection, wantedTarget, property, Win, time);
    XEvent e;
    if (!WaitFor(
            [&](const XEvent& ev) {
              // A late answer to a request given up names its own property.
              return ev.type == SelectionNotify && ev.xselection.requestor == Win && ev.xselection.selection == selection &&
                     ev.xselection.target == wantedTarget &&
                     (ev.xselection.property == property || ev.xselection.property == None);
            },
            e))
      return GiveUp(true);
    if (e.xselection.property == None) return std::nullopt;
    Atom type = None;
    std::string data;
    if (!ReadProperty(property, type, data)) return GiveUp();
    if (type != A("INCR")) return data;
    // Deleting the INCR property (ReadProperty did) asked for the first piece. Notices from before
    // that are still queued, yet none may be skipped: the owner writes a piece only once, and it
    // may be quick enough for its notice to come among them. A stale notice finds the property
    // gone (no type) or holding the next piece, which is as good.
    std::string whole;
    for (;;) {
      if (!WaitFor(
              [&](const XEvent& ev) {
                return ev.type == PropertyNotify && ev.xproperty.window == Win && ev.xproperty.atom == property &&
                       ev.xproperty.state == PropertyNewValue;
              },
              e))
        return GiveUp(true);
      std::string piece;
      if (!ReadProperty(property, type, piece)) return GiveUp();
      if (type == None) continue;
      if (piece.empty()) return whole;
      if (whole.size() + piece.size() > kMaxExchangeBytes) return GiveUp();
      whole += piece;
    }
  }

  // An owner we stop waiting for may still answer, or write its next piece when the property is
  // deleted again: later requests use another property, so nothing late lands in their data.
  // An owner that did not answer in time counts in TimedOut too.
  std::nullopt_t GiveUp(bool timedOut = false) {
    ++GivenUp;
    if (timedOut) ++TimedOut;
    return std::nullopt;
  }

  // Reads and deletes a property of our window; false when it is larger than we take. The request
  // that reads to the end deletes it too: a deletion of its own could meet a newer value, such as
  // an INCR piece written after a read that found nothing, and lose it unread.
  bool ReadProperty(Atom property, Atom& type, std::string& data) {
    data.clear();
    long offset = 0;
    for (;;) {
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* bytes = nullptr;
      if (XGetWindowProperty(Dpy, Win, property, offset, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                             &after, &bytes) != Success) {
        type = None;
        return false;
      }
      // Xlib hands 32-bit items as longs.
      const size_t itemSize = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
      const size_t wireSize = format == 32 ? 4 : itemSize;
      if (bytes && format == 32) {
        for (unsigned long i = 0; i < count; ++i) {
          const auto v = static_cast<uint32_t>(reinterpret_cast<const long*>(bytes)[i]);
          data.append(reinterpret_cast<const char*>(&v), 4);
        }
      } else if (bytes) {
        data.append(reinterpret_cast<const char*>(bytes), count * itemSize);
      }
      if (bytes) XFree(bytes);
      offset += static_cast<long>(count * wireSize / 4);
      if (data.size() > kMaxExchangeBytes) {
        XDeleteProperty(Dpy, Win, property);
        return false;
      }
      if (after == 0 || count == 0) break;
    }
    return true;
  }

  std::vector<std::string> AtomNames(std::string_view packed) {
    std::vector<std::string> names;
    for (size_t i = 0; i + 4 <= packed.size(); i += 4) {
      uint32_t atom = 0;
      std::memcpy(&atom, packed.data() + i, 4);
      std::string name = Name(atom);
      if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
  }

  // --- serving our data ----------------------------------------------------------------------------

  std::optional<std::string> Render(Atom selection, const std::string& target) {
    if (selection == A("CLIPBOARD")) return OwnsClipboard ? RenderClipboardTarget(target) : std::nullopt;
    if (selection == A("XdndSelection") && DragData) {
      DragServed = true;
      IDataObject* data = DragData.Get();
      return RenderExportTarget(target, DataObjectBlocks(data));
    }
    return std::nullopt;
  }

  const std::vector<std::string>& OfferedFor(Atom selection, std::vector<std::string>& scratch) {
    if (selection == A("CLIPBOARD")) return Offered;
    scratch = DragData ? ExportTargets(DataObjectFormats(DragData.Get()), DataObjectBlocks(DragData.Get())) : std::vector<std::string>();
    return scratch;
  }

  void PutAtoms(Window w, Atom property, Atom type, const std::vector<Atom>& atoms) {
    std::vector<long> items(atoms.begin(), atoms.end());
    XChangeProperty(Dpy, w, property, type, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
  }

  // Answers one target into the requestor's property; false when we cannot.
  bool Convert(Atom selection, Window requestor, Atom target, Atom property) {
    const std::string name = Name(target);
    std::vector<std::string> scratch;
    const std::vector<std::string>& offered = OfferedFor(selection, scratch);
    if (name == "TARGETS") {
      std::vector<Atom> atoms = {A("TARGETS"), A("TIMESTAMP"), A("MULTIPLE")};
      for (const std::string& t : offered) atoms.push_back(A(t));
      PutAtoms(requestor, property, XA_ATOM, atoms);
      return true;
    }
    if (name == "TIMESTAMP") {
      const long time = static_cast<long>(selection == A("CLIPBOARD") ? ClipboardTime : DragTime);
      XChangeProperty(Dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&time), 1);
      return true;
    }
    if (std::find(offered.begin(), offered.end(), name) == offered.end()) return false;
    std::optional<std::string> data = Render(selection, name);
    if (!data) return false;
    const Atom type = name == "STRING" ? XA_STRING : name == "TEXT" ? A("UTF8_STRING") : target;
    if (data->size() > Chunk) {
      // Large data goes in pieces, each when the requestor has taken the one before.
      XSelectInput(Dpy, requestor, PropertyChangeMask);
      const long size = static_cast<long>(data->size());
      XChangeProperty(Dpy, requestor, property, A("INCR"), 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      std::erase_if(Sending, [&](const TIncrSend& t) { return t.Requestor == requestor && t.Property == property; });
      if (Sending.size() >= kMaxTransfers) Sending.erase(Sending.begin());
      Sending.push_back({requestor, property, type, std::move(*data), 0});
      return true;
    }
    XChangeProperty(Dpy, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data->data()), static_cast<int>(data->size()));
    return true;
  }

  void Serve(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = Dpy;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Old clients name no property: the target is the property then.
    const Atom property = request.property == None ? request.target : request.property;
    reply.property = None;
    if (request.target == A("MULTIPLE")) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* items = nullptr;
      if (request.property != None &&
          XGetWindowProperty(Dpy, request.requestor, request.property, 0, 4096, False, AnyPropertyType, &type, &format,
                             &count, &after, &items) == Success &&
          format == 32 && items) {
        auto* pairs = reinterpret_cast<long*>(items);
        // A pair whose conversion fails gets None for its property.
        for (unsigned long i = 0; i + 1 < count; i += 2)
          if (!Convert(request.selection, request.requestor, static_cast<Atom>(pairs[i]), static_cast<Atom>(pairs[i + 1])))
            pairs[i + 1] = None;
        XChangeProperty(Dpy, request.requestor, request.property, type, 32, PropModeReplace, items,
                        static_cast<int>(count));
        reply.property = request.property;
      }
      if (items) XFree(items);
    } else if (Convert(request.selection, request.requestor, request.target, property)) {
      reply.property = property;
    }
    XSendEvent(Dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(Dpy);
  }

  // The requestor took a piece: the next goes, and after the last an empty one.
  void SendNextPiece(const XPropertyEvent& e) {
    auto it = std::find_if(Sending.begin(), Sending.end(),
                           [&](const TIncrSend& s) { return s.Requestor == e.window && s.Property == e.atom; });
    if (it == Sending.end()) return;
    const size_t n = std::min(Chunk, it->Data.size() - it->Sent);
    XChangeProperty(Dpy, it->Requestor, it->Property, it->Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->Data.data() + it->Sent), static_cast<int>(n));
    it->Sent += n;
    if (n == 0) Sending.erase(it);
    XFlush(Dpy);
  }

  // --- drops from other programs -----------------------------------------------------------------

  DWORD EffectOf(Atom action) {
    if (action == A("XdndActionMove")) return DROPEFFECT_MOVE;
    if (action == A("XdndActionLink")) return DROPEFFECT_LINK;
    return DROPEFFECT_COPY;
  }
  Atom ActionOf(DWORD effect) {
    if (effect & DROPEFFECT_MOVE) return A("XdndActionMove");
    if (effect & DROPEFFECT_COPY) return A("XdndActionCopy");
    if (effect & DROPEFFECT_LINK) return A("XdndActionLink");
    return None;
  }

  // A message about `window` (the event's window field) delivered to `to`.
  void SendClient(Window to, Window window, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = Dpy;
    e.xclient.window = window;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(Dpy, to, False, NoEventMask, &e);
    XFlush(Dpy);
  }

  void DropEnter(const XClientMessageEvent& m) {
    DropEnd();
    DropSource = static_cast<Window>(m.data.l[0]);
    DropWindow = m.window;
    DropTargets.clear();
    if (m.data.l[1] & 1) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* items = nullptr;
      if (XGetWindowProperty(Dpy, DropSource, A("XdndTypeList"), 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                             &items) == Success &&
          items && format == 32)
        for (unsigned long i = 0; i < count; ++i) DropTargets.push_back(Name(reinterpret_cast<Atom*>(items)[i]));
      if (items) XFree(items);
    } else {
      for (int i = 2; i < 5; ++i)
        if (m.data.l[i] != None) DropTargets.push_back(Name(static_cast<Atom>(m.data.l[i])));
    }
    // The data is fetched only when the drop happens, with the drop's time.
    std::vector<std::string> targets = DropTargets;
    DropData = TComPtr<TDataObject>::Adopt(new TDataObject(ImportFormats(targets), [this, targets](UINT format) {
      return ImportBlock(format, targets, [this](const std::string& target) {
        return Fetch(A("XdndSelection"), target, DropTime);
      });
    }));
    Drag = std::make_unique<TDesktopDrag>(DropData.Get());
  }

  void DropPosition(const XClientMessageEvent& m) {
    if (!Drag || static_cast<Window>(m.data.l[0]) != DropSource) return;
    DropPoint = {static_cast<int>((m.data.l[2] >> 16) & 0xFFFF), static_cast<int>(m.data.l[2] & 0xFFFF)};
    DropTime = static_cast<Time>(m.data.l[3]);
    DropOk = EffectOf(static_cast<Atom>(m.data.l[4]));
    DropEffect = Drag->Over(DropPoint, DropOk, 0);
    // Bit 1 asks for a position message at every move: the insertion point follows the pointer.
    SendClient(DropSource, DropSource, A("XdndStatus"), static_cast<long>(DropWindow), (DropEffect ? 1 : 0) | 2, 0,
               0, static_cast<long>(ActionOf(DropEffect)));
  }

  void DropDrop(const XClientMessageEvent& m) {
    if (!Drag || static_cast<Window>(m.data.l[0]) != DropSource) return;
    if (m.data.l[2] != 0) DropTime = static_cast<Time>(m.data.l[2]);
    const DWORD effect = DropEffect ? Drag->Drop(DropPoint, DropOk, 0) : DROPEFFECT_NONE;
    Drag.reset();
    SendClient(DropSource, DropSource, A("XdndFinished"), static_cast<long>(DropWindow), effect ? 1 : 0,
               static_cast<long>(ActionOf(effect)), 0, 0);
    DropEnd();
  }

  void DropEnd() {
    Drag.reset();
    DropData = {};
    DropSource = None;
    DropWindow = None;
    DropEffect = 0;
  }

  // --- drags of ours over other programs ---------------------------------------------------------

  // The window under the root point that takes drops (its XdndAware version), or None.
  Window AwareWindowAt(TPoint p, long& version) {
    const Window root = DefaultRootWindow(Dpy);
    Window from = root, child = None;
    int x = 0, y = 0;
    for (int depth = 0; depth < 16; ++depth) {
      if (!XTranslateCoordinates(Dpy, root, from, p.X, p.Y, &x, &y, &child) || child == None) return None;
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* items = nullptr;
      const bool aware = XGetWindowProperty(Dpy, child, A("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count,
                                            &after, &items) == Success &&
                         items && count == 1;
      if (aware) version = reinterpret_cast<long*>(items)[0];
      if (items) XFree(items);
      if (aware) return child;
      from = child;
    }
    return None;
  }

  // Where the messages for a target go: its proxy when it names one.
  Window MessageWindow(Window target) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* items = nullptr;
    Window to = target;
    if (XGetWindowProperty(Dpy, target, A("XdndProxy"), 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &items) ==
            Success &&
        items && count == 1)
      to = static_cast<Window>(reinterpret_cast<long*>(items)[0]);
    if (items) XFree(items);
    return to;
  }

  // A message to the target of our drag. It goes to the target's proxy when it names one, yet
  // names the target itself, as the target's answers name it in turn: a target that answered for
  // its proxy would go unheard.
  void SendToTarget(Atom type, long l1, long l2, long l3, long l4) {
    SendClient(MessageWindow(DragTarget), DragTarget, type, static_cast<long>(Win), l1, l2, l3, l4);
  }

  void DragLeaveTarget() {
    if (DragTarget != None) SendToTarget(A("XdndLeave"), 0, 0, 0, 0);
    DragTarget = None;
    DragEffect = 0;
  }

  DWORD DragTo(IDataObject* data, TPoint p, DWORD ok, DWORD keyState) {
    if (!DragData || DragData.Get() != data) {
      DragLeaveTarget();
      DragData = TComPtr<IDataObject>::Share(data);
      DragTime = ServerTime();
      XSetSelectionOwner(Dpy, A("XdndSelection"), Win, DragTime);
    }
    long version = 0;
    const Window target = AwareWindowAt(p, version);
    if (target != DragTarget || target == None) {
      DragLeaveTarget();
      if (target == None || version < 3) return DROPEFFECT_NONE;
      DragTarget = target;
      DragVersion = std::min(version, kXdndVersion);
      std::vector<Atom> types;
      for (const std::string& t : ExportTargets(DataObjectFormats(data), DataObjectBlocks(data))) types.push_back(A(t));
      PutAtoms(Win, A("XdndTypeList"), XA_ATOM, types);
      auto type = [&](size_t i) { return i < types.size() ? static_cast<long>(types[i]) : 0L; };
      SendToTarget(A("XdndEnter"), (DragVersion << 24) | (types.size() > 3 ? 1 : 0), type(0), type(1), type(2));
    }
    // Shift asks to move, as file managers do; otherwise a copy when the source allows one.
    const DWORD wanted = (keyState & MK_SHIFT) && (ok & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE
                         : (ok & DROPEFFECT_COPY)                      ? DROPEFFECT_COPY
                                                                       : ok;
    SendToTarget(A("XdndPosition"), 0, (static_cast<long>(p.X) << 16) | (p.Y & 0xFFFF), static_cast<long>(DragTime),
                 static_cast<long>(ActionOf(wanted)));
    XEvent e;
    const Atom status = A("XdndStatus");
    const Window answering = DragTarget;
    auto isStatus = [&](const XEvent& ev) {
      return ev.type == ClientMessage && ev.xclient.message_type == status &&
             static_cast<Window>(ev.xclient.data.l[0]) == answering;
    };
    if (!WaitFor(isStatus, e, kStatusTimeoutMs)) {
      DragEffect = DROPEFFECT_NONE;
      return DragEffect;
    }
    DragEffect = (e.xclient.data.l[1] & 1) ? EffectOf(static_cast<Atom>(e.xclient.data.l[4])) & ok : DROPEFFECT_NONE;
    if ((e.xclient.data.l[1] & 1) && DragEffect == DROPEFFECT_NONE) DragEffect = wanted;
    return DragEffect;
  }

  DWORD DropOn(IDataObject* data, TPoint p, DWORD ok, DWORD keyState) {
    if (DragTo(data, p, ok, keyState) == DROPEFFECT_NONE || DragTarget == None) {
      DragLeaveTarget();
      return DROPEFFECT_NONE;
    }
    SendToTarget(A("XdndDrop"), 0, static_cast<long>(DragTime), 0, 0);
    // The target fetches the data (served while we wait) and says when it is done with it.
    XEvent e;
    const Atom finished = A("XdndFinished");
    DWORD effect = DragEffect;
    DragServed = false;
    const Window answering = DragTarget;
    auto isFinished = [&](const XEvent& ev) {
      return ev.type == ClientMessage && ev.xclient.message_type == finished &&
             static_cast<Window>(ev.xclient.data.l[0]) == answering;
    };
    if (WaitFor(isFinished, e, kReplyTimeoutMs * 2)) {
      if (DragVersion >= 5) effect = (e.xclient.data.l[1] & 1) ? (EffectOf(static_cast<Atom>(e.xclient.data.l[2])) & ok) : 0;
    } else if (!DragServed) {
      // A target that says nothing and never asked for the data took nothing.
      effect = DROPEFFECT_NONE;
    }
    DragTarget = None;
    DragEffect = 0;
    DragData = {};
    return effect;
  }

  // --- the keyboard layout -------------------------------------------------------------------------

  // The XKB layout names of the groups, as the rules property on the root window lists them.
  std::vector<std::string> GroupLayouts() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* items = nullptr;
    std::vector<std::string> fields;
    if (XGetWindowProperty(Dpy, DefaultRootWindow(Dpy), A("_XKB_RULES_NAMES"), 0, 1024, False, XA_STRING, &type, &format,
                           &count, &after, &items) == Success &&
        items && format == 8) {
      // Rules, model, layouts, variants, options, each ending in a zero.
      const std::string all(reinterpret_cast<const char*>(items), count);
      size_t i = 0;
      while (i <= all.size() && fields.size() < 5) {
        const size_t end = std::min(all.find('\0', i), all.size());
        fields.push_back(all.substr(i, end - i));
        i = end + 1;
      }
    }
    if (items) XFree(items);
    std::vector<std::string> layouts;
    if (fields.size() < 3) return layouts;
    const std::string& list = fields[2];
    size_t i = 0;
    while (i <= list.size()) {
      const size_t end = std::min(list.find(',', i), list.size());
      layouts.push_back(list.substr(i, end - i));
      i = end + 1;
    }
    return layouts;
  }

  void GroupChanged(int group) {
    const std::vector<std::string> layouts = GroupLayouts();
    if (group < 0 || static_cast<size_t>(group) >= layouts.size()) return;
    SwitchKeyboardLayout(KeyboardLayoutOfXkbName(layouts[static_cast<size_t>(group)]));
  }

  // ---------------------------------------------------------------------------------------------

  void Handle(XEvent& e) {
    if (XkbEventBase >= 0 && e.type == XkbEventBase) {
      const auto& xkb = reinterpret_cast<const XkbEvent&>(e);
      if (xkb.any.xkb_type == XkbStateNotify && (xkb.state.changed & XkbGroupStateMask)) GroupChanged(xkb.state.group);
      return;
    }
    switch (e.type) {
      case SelectionRequest:
        Serve(e.xselectionrequest);
        break;
      case SelectionClear:
        if (e.xselectionclear.selection == A("CLIPBOARD")) OwnsClipboard = false;
        break;
      case PropertyNotify:
        if (e.xproperty.state == PropertyDelete && e.xproperty.window != Win) SendNextPiece(e.xproperty);
        break;
      case ClientMessage: {
        const Atom type = e.xclient.message_type;
        if (type == A("XdndEnter")) DropEnter(e.xclient);
        else if (type == A("XdndPosition")) DropPosition(e.xclient);
        else if (type == A("XdndLeave")) DropEnd();
        else if (type == A("XdndDrop")) DropDrop(e.xclient);
        break;
      }
      default:
        break;
    }
  }
};

TXExchange::TXExchange(std::unique_ptr<TX> x) : FX(std::move(x)) {}

std::unique_ptr<TXExchange> TXExchange::Connect() {
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  auto x = std::make_unique<TX>();
  x->Dpy = dpy;
  // Request sizes count 4-byte units; a property change needs some room besides its data.
  const long maxRequest = XExtendedMaxRequestSize(dpy) ? XExtendedMaxRequestSize(dpy) : XMaxRequestSize(dpy);
  x->Chunk = std::min(kChunkBytes, static_cast<size_t>(std::max(maxRequest * 4 - 1024, 4096L)));
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  x->Win = XCreateWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         CWEventMask, &a);
  // The window takes drops proxied to it from ours.
  const long version = kXdndVersion;
  XChangeProperty(dpy, x->Win, x->A("XdndAware"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
  const long self = static_cast<long>(x->Win);
  XChangeProperty(dpy, x->Win, x->A("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&self), 1);
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (XkbQueryExtension(dpy, &opcode, &event, &error, &major, &minor)) {
    x->XkbEventBase = event;
    XkbSelectEventDetails(dpy, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    // The layout in use at start is the current one, told to nobody.
    XkbStateRec state{};
    if (XkbGetState(dpy, XkbUseCoreKbd, &state) == Success) x->GroupChanged(state.group);
  }
  XFlush(dpy);
  return std::unique_ptr<TXExchange>(new TXExchange(std::move(x)));
}

TXExchange::~TXExchange() {
  XDestroyWindow(FX->Dpy, FX->Win);
  XCloseDisplay(FX->Dpy);
}

int TXExchange::Fd() const { return ConnectionNumber(FX->Dpy); }

void TXExchange::Pump() {
  while (XPending(FX->Dpy) > 0) {
    XEvent e;
    XNextEvent(FX->Dpy, &e);
    FX->Handle(e);
  }
}

void TXExchange::OwnClipboard(const std::vector<std::string>& targets) {
  FX->Offered = targets;
  FX->ClipboardTime = FX->ServerTime();
  XSetSelectionOwner(FX->Dpy, FX->A("CLIPBOARD"), FX->Win, FX->ClipboardTime);
  FX->OwnsClipboard = XGetSelectionOwner(FX->Dpy, FX->A("CLIPBOARD")) == FX->Win;
}

std::vector<std::string> TXExchange::ForeignClipboardTargets() {
  const Window owner = XGetSelectionOwner(FX->Dpy, FX->A("CLIPBOARD"));
  if (owner == None || owner == FX->Win) return {};
  // A look at the clipboard (a paste's start) asks the owner afresh.
  FX->Unanswering = None;
  const unsigned timedOut = FX->TimedOut;
  const std::optional<std::string> list = FX->Fetch(FX->A("CLIPBOARD"), "TARGETS", CurrentTime);
  if (FX->TimedOut != timedOut) FX->Unanswering = owner;
  std::vector<std::string> targets = list ? FX->AtomNames(*list) : std::vector<std::string>();
  // An owner that names no targets still counts as holding the clipboard (its text is asked for).
  if (targets.empty()) targets.push_back("UTF8_STRING");
  return targets;
}

std::optional<std::string> TXExchange::ForeignClipboardData(const std::string& target) {
  // An owner that let one request of this look go unanswered is not waited for again: its other
  // targets would each cost the same wait.
  const Window owner = XGetSelectionOwner(FX->Dpy, FX->A("CLIPBOARD"));
  if (owner == None || owner == FX->Unanswering) return std::nullopt;
  const unsigned timedOut = FX->TimedOut;
  std::optional<std::string> data = FX->Fetch(FX->A("CLIPBOARD"), target, CurrentTime);
  if (FX->TimedOut != timedOut) FX->Unanswering = owner;
  return data;
}

void TXExchange::AcceptDrops(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Over SDL's own connection: SDL clears the window's XdndAware when it makes it (its own drops
  // are off), and that request may still wait in its buffer; ours must come after it.
  ::Display* sdl = info.info.x11.display;
  const Window w = info.info.x11.window;
  const long version = kXdndVersion;
  XChangeProperty(sdl, w, FX->A("XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&version),
                  1);
  const long proxy = static_cast<long>(FX->Win);
  XChangeProperty(sdl, w, FX->A("XdndProxy"), XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&proxy),
                  1);
  XFlush(sdl);
}

DWORD TXExchange::DragOver(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState) {
  return FX->DragTo(data, screen, okEffects, keyState);
}

void TXExchange::DragLeave() {
  FX->DragLeaveTarget();
  // The data object is the dragging view's: nobody may render from it after the drag.
  FX->DragData = {};
}

DWORD TXExchange::Drop(IDataObject* data, TPoint screen, DWORD okEffects, DWORD keyState) {
  return FX->DropOn(data, screen, okEffects, keyState);
}

}  // namespace platform
