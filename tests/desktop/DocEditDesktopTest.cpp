// docedit on a real X desktop, driven as a user would drive it: the editor opens an RTF file with a
// list and a table in the window manager's frame, follows a resize of the frame, takes typed text
// (Cyrillic too), undoes and redoes to the exact document, saves, asks before closing with changes
// (the window manager's close), inserts a table through its menu, saves a new document under a
// name asked for, opens again what it saved and shows a load error in a message box; a word dragged
// from one docedit window into another arrives there. The documents are compared as saved files
// and, through `docedit --convert`, as text.
//
// Usage: docedit_desktop --program BUILD/tools/docedit --work DIR [--wait-wm] [--cell-keys]
// --cell-keys adds reaching a table cell by the arrow keys and typing into it, then each command of
// the table menu with a letter typed after it.
// Exit code 0: passed; 1: failed; 77: no X server or no XTest (skipped).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "XSession.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace desktop;

namespace {

// The document opened first: a heading, a bulleted list, a table of two rows and a last line.
constexpr const char* ListAndTable =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\n"
    "\\pard\\plain\\f0\\fs24 Shopping\\par\n"
    "{\\pntext\\f1\\'b7\\tab}\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}\\plain\\fi-360\\li360\\f0\\fs24 "
    "milk\\par\n"
    "{\\pntext\\f1\\'b7\\tab}\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}\\plain\\fi-360\\li360\\f0\\fs24 "
    "eggs\\par\n"
    "\\pard\\plain\\f0\\fs24\n"
    "\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2500"
    "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx5000\\pard\\intbl A1\\cell B1\\cell\\row\n"
    "\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2500"
    "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx5000\\pard\\intbl A2\\cell B2\\cell\\row\n"
    "\\pard\\plain\\f0\\fs24 End\\par\n}\n";

// A paragraph, a numbered list whose items end in a space (as LibreOffice writes them), a last
// paragraph: Меркурий, Венера, Земля.
constexpr const char* Planets =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\n"
    "\\pard\\plain\\f0\\fs24 The four planets closest to the Sun go round it fastest.\\par\n"
    "{\\pntext\\f0 1.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\plain\\fi-360\\li360\\f0\\fs24 "
    "\\'cc\\'e5\\'f0\\'ea\\'f3\\'f0\\'e8\\'e9 \\par\n"
    "{\\pntext\\f0 2.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\plain\\fi-360\\li360\\f0\\fs24 "
    "\\'c2\\'e5\\'ed\\'e5\\'f0\\'e0 \\par\n"
    "{\\pntext\\f0 3.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\plain\\fi-360\\li360\\f0\\fs24 "
    "\\'c7\\'e5\\'ec\\'eb\\'ff \\par\n"
    "\\pard\\plain\\f0\\fs24 The end of the list.\\par\n}\n";

// A line, then a table of one wide cell padded by 200 twips (13 pixels) holding two paragraphs.
constexpr const char* TwoLinesInACell =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n"
    "\\pard\\plain\\f0\\fs24 Cells\\par\n"
    "\\trowd\\trpaddl200\\trpaddt200\\trpaddr200\\trpaddb200\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3"
    "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx6000"
    "\\pard\\intbl\\plain\\f0\\fs24 first line\\par second line\\cell\\row\n"
    "\\pard\\plain\\f0\\fs24 End\\par\n}\n";

struct TOptions {
  std::string Program, Work;
  bool WaitWindowManager = false;
  bool CellKeys = false;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The editor's page in docedit's client window: below the menu bar, left of the scroll bar.
TBox EditorPage(const TBox& client) { return client.At(0, 24, client.W - 20, client.H - 44); }

// Keys held together (Ctrl+S, Alt+F4), pressed through XTest on a connection of its own.
class TChords {
public:
  TChords() : FDisplay(XOpenDisplay(nullptr)) {}
  ~TChords() {
    if (FDisplay) XCloseDisplay(FDisplay);
  }
  TChords(const TChords&) = delete;
  TChords& operator=(const TChords&) = delete;
  void Press(unsigned long modifier, unsigned long keysym) {
    const KeyCode mod = XKeysymToKeycode(FDisplay, modifier), key = XKeysymToKeycode(FDisplay, keysym);
    XTestFakeKeyEvent(FDisplay, mod, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, key, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, key, False, CurrentTime);
    XTestFakeKeyEvent(FDisplay, mod, False, CurrentTime);
    XSync(FDisplay, False);  // acted on before the session's own connection sends more
    Wait(60);
  }
  // Locks the keyboard's XKB group (0 the first layout, 1 the second); false when it cannot.
  bool LockGroup(unsigned group) {
    const bool locked = XkbLockGroup(FDisplay, XkbUseCoreKbd, group);
    XSync(FDisplay, False);
    Wait(200);
    return locked;
  }
  void Hold(unsigned long keysym, bool down) {
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, keysym), down ? True : False, CurrentTime);
    XSync(FDisplay, False);  // acted on before the session's own connection sends more
    Wait(60);
  }

private:
  Display* FDisplay;
};

class TDocEditDesktopTest {
public:
  TDocEditDesktopTest(TXSession& x, TOptions options) : X(x), O(std::move(options)) {}
  int Run();

private:
  // docedit.
  void Start(const std::vector<std::string>& args);
  // Starts docedit on file and waits for its window ("docedit - " and the file's name) to come and
  // settle where the window manager puts it; nothing when it does not come.
  std::optional<TMapped> StartOn(const fs::path& file);
  bool Alive();
  bool WaitExit(int milliseconds);
  // Ends docedit, and the one beside it.
  void Kill();
  std::string Errors() const { return ReadFile(FDir / "stderr.txt"); }
  // The text of a saved document, through docedit's own conversion.
  std::string AsText(const fs::path& file);

  // The screen.
  std::optional<TMapped> WaitNamed(const std::string& name, int milliseconds);
  // The window manager's frame around a client window (the root's child holding it).
  std::optional<TMapped> FrameOf(const TMapped& client);
  std::optional<TMapped> WaitNewWindow(const std::vector<TMapped>& before, int milliseconds);
  void Shot(const std::string& name);
  // Where the menu bar's entries show (screen coordinates), left to right.
  std::vector<TBox> MenuBarEntries(const TShot& shot) const;
  bool WaitSaved(const fs::path& file, const std::string& previous, int milliseconds);
  // The text lines shown in the box (its part on the screen) as bands of rows with ink.
  std::vector<TBox> TextLines(const TShot& shot, const TBox& box) const;
  // A double click selects the word at the point; a press on it then drags it in steps to the
  // target and lets go there. With shift, Shift is held from halfway on (held at the press, it would
  // stretch the selection instead): a drag to another program then asks to move.
  void DragWord(int wordX, int wordY, int targetX, int targetY, bool shift = false);
  // The columns of the box showing a drop caret over the blank page: ink on every other row, four
  // times running.
  int DottedColumns(const TShot& shot, const TBox& box) const;
  // The pixels of the editor's page that differ between a grab of the screen showing docedit's
  // window client and a fresh docedit opening file at the size of client, the caret at the end in
  // both; -1 when the fresh window does not come up so.
  int DifferFromFreshOpen(const TShot& shown, const TMapped& client, const fs::path& file);

  bool Check(bool ok, const std::string& what);

  // The scenario.
  bool OpenListAndTable();
  void ResizeAndMaximise();
  void TypeUndoRedo();
  void MenuInsertsATable();
  void CellByKeys();
  void TableCommandsKeepTheCaret();
  void CloseWithChanges();
  void ReopenSaved();
  void NewDocumentAsksForAName();
  void LoadErrorInABox();
  void ListEnterAndDrag();
  void DragBetweenWindows();
  void MenusFromTheKeyboard();
  void ParagraphStylesLeaveNoBox();
  void TypeAtParagraphEndsAndGreek();
  void TableDrawnAsSaved();
  void ClickInACellPlacesTheCaret();

  TXSession& X;
  TOptions O;
  TChords Keys;
  fs::path FDir;
  pid_t FPid = 0;     // the docedit driven
  pid_t FBeside = 0;  // a second one, for what passes between two
  int FStatus = 0;
  TMapped FClient;
  int FFailed = 0, FShots = 0;
  std::string FTyped;  // the text the saved document must hold after the session's typing
};

bool TDocEditDesktopTest::Check(bool ok, const std::string& what) {
  if (ok) return true;
  std::cerr << "FAILED: " << what << "\n";
  ++FFailed;
  return false;
}

void TDocEditDesktopTest::Start(const std::vector<std::string>& args) {
  const std::string errors = (FDir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  unsetenv("LUDRA_DISPLAY");
  std::vector<std::string> all{O.Program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&FPid, O.Program.c_str(), &actions, nullptr, argv.data(), environ) != 0) FPid = 0;
  posix_spawn_file_actions_destroy(&actions);
}

bool TDocEditDesktopTest::Alive() {
  if (FPid == 0) return false;
  if (waitpid(FPid, &FStatus, WNOHANG) == FPid) {
    FPid = 0;
    return false;
  }
  return true;
}

bool TDocEditDesktopTest::WaitExit(int milliseconds) {
  for (int waited = 0; waited < milliseconds && Alive(); waited += 50) Wait(50);
  return !Alive();
}

void TDocEditDesktopTest::Kill() {
  for (pid_t* pid : {&FPid, &FBeside}) {
    if (!*pid) continue;
    kill(*pid, SIGKILL);
    waitpid(*pid, &FStatus, 0);
    *pid = 0;
  }
}

std::string TDocEditDesktopTest::AsText(const fs::path& file) {
  const fs::path out = FDir / "as-text.txt";
  fs::remove(out);
  const std::string command = "LUDRA_DISPLAY=headless '" + O.Program + "' --convert '" + file.string() + "' '" +
                              out.string() + "' 2>> '" + (FDir / "stderr.txt").string() + "'";
  if (std::system(command.c_str()) != 0) return "(docedit --convert failed)";
  return ReadFile(out);
}

std::optional<TMapped> TDocEditDesktopTest::StartOn(const fs::path& file) {
  Start({file.string()});
  const std::string title = "docedit - " + file.filename().string();
  if (!WaitNamed(title, 15000)) return std::nullopt;
  Wait(500);
  return WaitNamed(title, 0);
}

std::optional<TMapped> TDocEditDesktopTest::WaitNamed(const std::string& name, int milliseconds) {
  for (int waited = 0;; waited += 100) {
    std::vector<TMapped> found = X.WindowsNamed(name);
    if (found.empty()) found = X.WindowsTitled(name);  // a title in Russian, read as UTF-8
    if (!found.empty()) return found.front();
    if (waited >= milliseconds || !Alive()) return std::nullopt;
    Wait(100);
  }
}

std::optional<TMapped> TDocEditDesktopTest::FrameOf(const TMapped& client) {
  for (const TMapped& w : X.Windows())
    if (w.Id != client.Id && X.TopLevel(w.Id) && w.Box.X <= client.Box.X && w.Box.Y <= client.Box.Y &&
        w.Box.Right() >= client.Box.Right() && w.Box.Bottom() >= client.Box.Bottom())
      return w;
  return std::nullopt;
}

std::optional<TMapped> TDocEditDesktopTest::WaitNewWindow(const std::vector<TMapped>& before, int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 100) {
    for (const TMapped& w : X.Windows()) {
      bool old = false;
      for (const TMapped& o : before) old = old || o.Id == w.Id;
      if (!old && X.TopLevel(w.Id) && w.Box.W >= 100 && w.Box.H >= 60) return w;
    }
    Wait(100);
  }
  return std::nullopt;
}

void TDocEditDesktopTest::Shot(const std::string& name) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ++FShots);
  X.Grab().SavePng((fs::path(O.Work) / "shots" / (number + name + ".png")).string());
}

bool TDocEditDesktopTest::WaitSaved(const fs::path& file, const std::string& previous, int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 100) {
    if (fs::exists(file) && ReadFile(file) != previous) return true;
    Wait(100);
  }
  return false;
}

std::vector<TBox> TDocEditDesktopTest::TextLines(const TShot& shot, const TBox& box) const {
  const int top = std::max(box.Y, 0), bottom = std::min(box.Bottom(), shot.Height);
  const int left = std::max(box.X, 0) + 2, right = std::min(box.Right(), shot.Width);
  std::vector<TBox> found;
  bool inside = false;
  for (int y = top; y < bottom; ++y) {
    int first = -1, last = -1;
    for (int x = left; x < right; ++x)
      if (shot.At(x, y) != 0xFFFFFF) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0 && !inside) found.push_back({first, y, last - first + 1, 1});
    if (first >= 0) {
      TBox& b = found.back();
      const int r = std::max(b.Right(), last + 1);
      b.X = std::min(b.X, first);
      b.W = r - b.X;
      b.H = y - b.Y + 1;
    }
    inside = first >= 0;
  }
  return found;
}

void TDocEditDesktopTest::DragWord(int wordX, int wordY, int targetX, int targetY, bool shift) {
  for (int i = 0; i < 2; ++i) {
    X.Move(wordX, wordY);
    X.Press(1, true);
    Wait(30);
    X.Press(1, false);
    Wait(60);
  }
  Wait(600);  // no third click of the double click
  X.Move(wordX, wordY);
  X.Press(1, true);
  for (int step = 1; step <= 8; ++step) {
    if (shift && step == 4) Keys.Hold(XK_Shift_L, true);
    X.Move(wordX + (targetX - wordX) * step / 8, wordY + (targetY - wordY) * step / 8);
    Wait(50);
  }
  X.Press(1, false);
  if (!shift) return;
  // Shift goes up after the release has come in (the two go by different connections).
  Wait(300);
  Keys.Hold(XK_Shift_L, false);
}

int TDocEditDesktopTest::DottedColumns(const TShot& shot, const TBox& box) const {
  int found = 0;
  for (int x = std::max(box.X, 0); x < std::min(box.Right(), shot.Width); ++x) {
    int run = 0, best = 0;
    for (int y = std::max(box.Y, 0); y + 1 < std::min(box.Bottom(), shot.Height); y += 2) {
      const bool dot = shot.At(x, y) != 0xFFFFFF && shot.At(x, y + 1) == 0xFFFFFF;
      run = dot ? run + 1 : 0;
      best = std::max(best, run);
    }
    // The caret's dots may start on an odd row.
    for (int y = std::max(box.Y, 0) + 1, run2 = 0; y + 1 < std::min(box.Bottom(), shot.Height); y += 2) {
      const bool dot = shot.At(x, y) != 0xFFFFFF && shot.At(x, y + 1) == 0xFFFFFF;
      run2 = dot ? run2 + 1 : 0;
      best = std::max(best, run2);
    }
    found += best >= 4;
  }
  return found;
}

int TDocEditDesktopTest::DifferFromFreshOpen(const TShot& shown, const TMapped& client, const fs::path& file) {
  // The docedit windows already open stay as they are.
  const pid_t running = std::exchange(FPid, 0), beside = std::exchange(FBeside, 0);
  const std::optional<TMapped> fresh = StartOn(file);
  int differ = -1;
  if (fresh && fresh->Box.W == client.Box.W && fresh->Box.H == client.Box.H) {
    Keys.Press(XK_Control_L, XK_End);
    const TBox page = EditorPage(client.Box);
    const int dx = fresh->Box.X - client.Box.X, dy = fresh->Box.Y - client.Box.Y;
    // A caret blinks in one of them at most; a fresh window still drawing is waited for.
    Eventually(
        [&] {
          const TShot reopened = X.Grab();
          differ = 0;
          // Of the page, what shows on the screen in both.
          for (int y = std::max(page.Y, 0); y < std::min(page.Bottom(), shown.Height); ++y)
            for (int x = std::max(page.X, 0); x < std::min(page.Right(), shown.Width); ++x)
              if (x + dx >= 0 && y + dy >= 0 && x + dx < reopened.Width && y + dy < reopened.Height &&
                  shown.At(x, y) != reopened.At(x + dx, y + dy))
                ++differ;
          return differ < 60;
        },
        3000);
    Shot("docedit-reopened-" + file.stem().string());
  }
  Keys.Press(XK_Alt_L, XK_F4);
  if (!WaitExit(3000)) Kill();
  FPid = running;
  FBeside = beside;
  return differ;
}

// --- the scenario --------------------------------------------------------------------------------

bool TDocEditDesktopTest::OpenListAndTable() {
  std::ofstream(FDir / "list-and-table.rtf", std::ios::binary) << ListAndTable;
  Start({(FDir / "list-and-table.rtf").string()});
  const std::optional<TMapped> client = WaitNamed("docedit - list-and-table.rtf", 15000);
  if (!Check(client.has_value(), "docedit shows a window named \"docedit - list-and-table.rtf\"; its output:\n" + Errors()))
    return false;
  Wait(500);
  FClient = *WaitNamed("docedit - list-and-table.rtf", 0);
  Shot("docedit-opened");
  const std::optional<TMapped> frame = FrameOf(FClient);
  Check(frame.has_value() && !X.TopLevel(FClient.Id) && frame->Box.H >= FClient.Box.H + 10,
        "the window manager frames docedit's window with a title bar (client " + Describe(FClient.Box) + ", frame " +
            (frame ? Describe(frame->Box) : std::string("none")) + ")");
  // The document is drawn: the editor is not one flat colour.
  const TShot shown = X.Grab();
  const TBox inside = FClient.Box.At(10, 40, std::min(400, FClient.Box.W - 20), std::min(200, FClient.Box.H - 50));
  Check(1 - shown.ColourShare(shown.At(inside.X + inside.W - 2, inside.Y + inside.H - 2), inside) > 0.01,
        "the opened document is drawn");
  Check(MenuBarEntries(shown).size() == 5, "the menu bar shows its five entries above the editor");
  return true;
}

std::vector<TBox> TDocEditDesktopTest::MenuBarEntries(const TShot& shot) const {
  // The bar is the strip at the client's top; its entries are runs of text on its grey, apart from
  // each other by more than a letter's gap.
  const TBox bar = FClient.Box.At(0, 0, FClient.Box.W, 20);
  const uint32_t grey = shot.At(bar.Right() - 3, bar.Y + 3);
  std::vector<TBox> entries;
  int gap = 100;
  for (int x = bar.X; x < bar.Right(); ++x) {
    bool ink = false;
    for (int y = bar.Y + 2; y < bar.Bottom() - 2 && !ink; ++y) ink = shot.At(x, y) != grey;
    if (ink && gap > 6) entries.push_back({x, bar.Y, 1, bar.H});
    if (ink) entries.back().W = x - entries.back().X + 1;
    gap = ink ? 0 : gap + 1;
  }
  return entries;
}

void TDocEditDesktopTest::MenuInsertsATable() {
  const fs::path file = FDir / "list-and-table.rtf";
  const std::string before = ReadFile(file);
  const std::vector<TBox> entries = MenuBarEntries(X.Grab());
  if (!Check(entries.size() == 5, "the menu bar shows five entries")) return;
  // From the keyboard: F10 opens "Файл" and Left goes round to "Вставка"; Escape closes it.
  const TShot closed = X.Grab();
  const TBox under{entries[3].X, FClient.Box.Y + 22, 100, 40};
  X.Key(XK_F10);
  for (int i = 0; i < 2; ++i) X.Key(XK_Left);
  Check(Eventually([&] { return X.Grab().DiffShare(closed, under) > 0.05; }, 3000),
        "F10 and Left twice open \"Вставка\"");
  X.Key(XK_Escape);
  Eventually([&] { return X.Grab().DiffShare(closed, under) < 0.01; }, 3000);
  // "Вставка", then its first item, "Таблица", from the keyboard, once the menu is drawn under it.
  X.Click(entries[3].CenterX(), entries[3].CenterY());
  Check(Eventually([&] { return X.Grab().DiffShare(closed, under) > 0.05; }, 3000), "\"Вставка\" opens its menu");
  Shot("docedit-menu");
  X.Key(XK_Down);
  X.Key(XK_Return);
  Wait(300);
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, before, 3000);
  auto rows = [](const std::string& rtf) {
    int n = 0;
    for (size_t at = rtf.find("\\row"); at != std::string::npos; at = rtf.find("\\row", at + 1)) ++n;
    return n;
  };
  Check(rows(ReadFile(file)) == rows(before) + 3, "\"Вставка\" - \"Таблица\" inserts a table of three rows");
}

void TDocEditDesktopTest::ResizeAndMaximise() {
  std::optional<TMapped> frame = FrameOf(FClient);
  if (!frame) return;
  // A double click on the title maximises the window (openbox's default), another restores it.
  auto doubleClick = [&](const TMapped& client) {
    const std::optional<TMapped> around = FrameOf(client);
    if (!around) return;
    X.Move(around->Box.CenterX(), around->Box.Y + (client.Box.Y - around->Box.Y) / 2);
    Wait(100);
    for (int i = 0; i < 2; ++i) {
      X.Press(1, true);
      Wait(30);
      X.Press(1, false);
      Wait(60);
    }
  };
  // The window named as docedit's once `fits` holds for it (the window manager takes its time),
  // else as it is after milliseconds.
  auto waitSized = [&](const std::function<bool(const TBox&)>& fits, int milliseconds) {
    std::optional<TMapped> named;
    Eventually([&] { return (named = WaitNamed("docedit - list-and-table.rtf", 0)) && fits(named->Box); }, milliseconds);
    return named ? named : WaitNamed("docedit - list-and-table.rtf", 1000);
  };
  doubleClick(FClient);
  const std::optional<TMapped> maximised = waitSized(
      [&](const TBox& b) { return b.W >= X.ScreenWidth() - 20 && b.H >= X.ScreenHeight() - 80; }, 3000);
  if (maximised) Shot("docedit-maximised");
  Check(maximised && maximised->Box.W >= X.ScreenWidth() - 20 && maximised->Box.H >= X.ScreenHeight() - 80,
        "a double click on the title maximises docedit's window (" +
            (maximised ? Describe(maximised->Box) : std::string("gone")) + ")");
  if (maximised) doubleClick(*maximised);
  const std::optional<TMapped> restored =
      waitSized([&](const TBox& b) { return b.W == FClient.Box.W && b.H == FClient.Box.H; }, 3000);
  Check(restored && restored->Box.W == FClient.Box.W && restored->Box.H == FClient.Box.H,
        "a second double click restores its size (" + (restored ? Describe(restored->Box) : std::string("gone")) + ")");
  if (restored) FClient = *restored;
  frame = FrameOf(FClient);
  if (!frame) return;
  // The frame's bottom right corner dragged 120 right and 90 down.
  const int x = frame->Box.Right() - 2, y = frame->Box.Bottom() - 2;
  X.Move(x, y);
  Wait(100);
  X.Press(1, true);
  for (int step = 1; step <= 6; ++step) {
    X.Move(x + 20 * step, y + 15 * step);
    Wait(40);
  }
  X.Press(1, false);
  const std::optional<TMapped> grown = waitSized(
      [&](const TBox& b) { return b.W >= FClient.Box.W + 100 && b.H >= FClient.Box.H + 70; }, 3000);
  if (!Check(grown.has_value(), "docedit's window is there after a resize")) return;
  Check(grown->Box.W >= FClient.Box.W + 100 && grown->Box.H >= FClient.Box.H + 70,
        "a drag of the frame's corner resizes docedit's window (" + Describe(FClient.Box) + " -> " +
            Describe(grown->Box) + ")");
  // The editor is laid out to the new size: its white page reaches the grown corner.
  const TBox corner = grown->Box.At(grown->Box.W - 60, grown->Box.H - 40, 30, 20);
  Check(Eventually([&] { return X.Grab().ColourShare(0xFFFFFF, corner) > 0.9; }, 3000),
        "the editor fills the grown window (white at its lower right)");
  Shot("docedit-resized");
  FClient = *grown;
}

void TDocEditDesktopTest::TypeUndoRedo() {
  const fs::path file = FDir / "list-and-table.rtf";
  // Saved as loaded first: the document every undo must come back to.
  const std::string given = ReadFile(file);
  X.Click(FClient.Box.X + 200, FClient.Box.Y + 60);
  Keys.Press(XK_Control_L, XK_s);
  Check(WaitSaved(file, given, 3000), "Ctrl+S saves the opened document");
  const std::string original = ReadFile(file);
  Keys.Press(XK_Control_L, XK_End);
  X.Type(U" typed Привет");
  Wait(300);
  Shot("docedit-typed");
  Keys.Press(XK_Control_L, XK_s);
  Check(WaitSaved(file, original, 3000), "Ctrl+S saves the typed text");
  const std::string typed = ReadFile(file);
  FTyped = AsText(file);
  Check(FTyped.find("End typed \xcf\xf0\xe8\xe2\xe5\xf2") != std::string::npos,
        "the saved document holds the typed text, Cyrillic too; as text it reads:\n" + FTyped);
  // Undo until nothing is left to undo, save: the document as it was opened; redo all, save: as typed.
  for (int i = 0; i < 15; ++i) Keys.Press(XK_Control_L, XK_z);
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, typed, 3000);
  Check(ReadFile(file) == original, "undoing everything gives back the exact document that was opened");
  for (int i = 0; i < 15; ++i) Keys.Press(XK_Control_L, XK_y);
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, original, 3000);
  Check(ReadFile(file) == typed, "redoing everything gives back the exact typed document");
}

// The caret goes from the document's start down into the table's first cell by the arrow keys;
// what is typed there lands in that cell.
void TDocEditDesktopTest::CellByKeys() {
  const fs::path file = FDir / "list-and-table.rtf";
  const std::string before = ReadFile(file);
  Keys.Press(XK_Control_L, XK_Home);
  for (int i = 0; i < 3; ++i) X.Key(XK_Down);
  X.Key(XK_Home);
  X.Type(U"Z");
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, before, 3000);
  const std::string text = AsText(file);
  Check(text.find("ZA1") != std::string::npos, "the arrow keys reach the table's first cell; as text:\n" + text);
  FTyped = text;
}

// With the caret in the first table's cell (from the arrow keys), each command of "Таблица" is
// chosen from its menu by the keyboard and a letter typed after it: the letter lands in the table
// (before "End", and no paragraph is added under the table), and the next command, given without
// a click, reaches the table again (the rows it adds or deletes are saved).
void TDocEditDesktopTest::TableCommandsKeepTheCaret() {
  const fs::path file = FDir / "list-and-table.rtf";
  const std::vector<TBox> entries = MenuBarEntries(X.Grab());
  if (!Check(entries.size() == 5, "the menu bar shows five entries")) return;
  auto count = [](const std::string& rtf, const std::string& word) {
    int n = 0;
    for (size_t at = rtf.find(word); at != std::string::npos; at = rtf.find(word, at + 1))
      n += at + word.size() >= rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[at + word.size()]));
    return n;
  };
  // The item's place among the menu's items (separators not counted), the letter typed after it
  // (one the document does not hold) and the rows it adds.
  const struct {
    const char* Name;
    int Item;
    char Letter;
    int Rows;
  } commands[] = {{"Вставить строку ниже", 1, 'Q', 1},    {"Вставить строку выше", 0, 'W', 1},
                  {"Вставить столбец справа", 3, 'X', 0}, {"Вставить столбец слева", 2, 'J', 0},
                  {"Объединить ячейки", 4, 'K', 0},       {"Разбить ячейку", 5, 'V', 0},
                  {"Удалить столбцы", 7, 'Y', 0},         {"Удалить строки", 6, 'U', -1}};
  for (const auto& c : commands) {
    const std::string before = ReadFile(file);
    const TShot closed = X.Grab();
    X.Click(entries[4].CenterX(), entries[4].CenterY());
    const TBox under{entries[4].X, FClient.Box.Y + 22, 100, 40};
    if (!Check(Eventually([&] { return X.Grab().DiffShare(closed, under) > 0.05; }, 3000),
               std::string("\"Таблица\" opens its menu for \"") + c.Name + "\""))
      return;
    for (int i = 0; i <= c.Item; ++i) X.Key(XK_Down);
    X.Key(XK_Return);
    Wait(300);
    X.Type(std::u32string(1, static_cast<char32_t>(c.Letter)));
    Wait(200);
    Keys.Press(XK_Control_L, XK_s);
    WaitSaved(file, before, 3000);
    const std::string rtf = ReadFile(file), text = AsText(file);
    const size_t letter = text.find(c.Letter), end = text.find("End");
    Check(letter != std::string::npos && end != std::string::npos && letter < end &&
              count(rtf, "\\par") == count(before, "\\par"),
          std::string("after \"") + c.Name + "\" the typed " + c.Letter + " lands in the table; as text:\n" + text);
    Check(count(rtf, "\\row") == count(before, "\\row") + c.Rows,
          std::string("\"") + c.Name + "\" reaches the table without a click");
  }
  Shot("docedit-table-commands");
  FTyped = AsText(file);
}

void TDocEditDesktopTest::CloseWithChanges() {
  const fs::path file = FDir / "list-and-table.rtf";
  X.Type(U"!");
  Wait(200);
  // The window manager's close (Alt+F4 in openbox) asks first; Escape answers "Отмена".
  std::vector<TMapped> before = X.Windows();
  Keys.Press(XK_Alt_L, XK_F4);
  std::optional<TMapped> question = WaitNewWindow(before, 3000);
  if (question) Shot("docedit-close-question");
  Check(question.has_value(), "closing docedit with changes shows a question");
  X.Key(XK_Escape);
  Wait(800);
  Check(Alive() && WaitNamed("docedit - list-and-table.rtf", 0).has_value(),
        "\"Отмена\" keeps docedit open with its document");
  // Again, and Enter answers "Да" (the default): saved, then closed.
  const std::string saved = ReadFile(file);
  before = X.Windows();
  Keys.Press(XK_Alt_L, XK_F4);
  question = WaitNewWindow(before, 3000);
  Check(question.has_value(), "the question comes again");
  X.Key(XK_Return);
  Check(WaitExit(5000), "\"Да\" saves and closes docedit");
  Check(WIFEXITED(FStatus) && WEXITSTATUS(FStatus) == 0, "docedit ends with exit code 0");
  Check(ReadFile(file) != saved && AsText(file).find('!') != std::string::npos, "the answer \"Да\" saved the change");
  Kill();
}

void TDocEditDesktopTest::ReopenSaved() {
  const fs::path file = FDir / "list-and-table.rtf";
  const std::string expected = AsText(file);
  Start({file.string()});
  const std::optional<TMapped> client = WaitNamed("docedit - list-and-table.rtf", 15000);
  if (!Check(client.has_value(), "docedit opens the saved file again")) return;
  Wait(500);
  Shot("docedit-reopened");
  // Unchanged: the window manager's close ends it without a question, and the file stays as it was.
  const std::string bytes = ReadFile(file);
  Keys.Press(XK_Alt_L, XK_F4);
  Check(WaitExit(3000), "an unchanged document closes without a question");
  Check(ReadFile(file) == bytes && AsText(file) == expected && expected.find("End typed") != std::string::npos,
        "the reopened document is the one saved");
  Kill();
}

void TDocEditDesktopTest::LoadErrorInABox() {
  std::ofstream(FDir / "broken.rtf", std::ios::binary) << "{\\rtf1 \\'zz}";  // not hexadecimal after \'
  const std::vector<TMapped> before = X.Windows();
  Start({(FDir / "broken.rtf").string()});
  const std::optional<TMapped> box = WaitNewWindow(before, 10000);
  if (box) Shot("docedit-load-error");
  Check(box.has_value(), "a file that does not load is reported in a message box");
  X.Key(XK_Return);
  Check(WaitExit(3000) && WIFEXITED(FStatus) && WEXITSTATUS(FStatus) == 1, "docedit then ends with exit code 1");
  Kill();
}

void TDocEditDesktopTest::NewDocumentAsksForAName() {
  // Started without a file: Ctrl+S asks for a name in the save dialog.
  Start({});
  const std::optional<TMapped> client = WaitNamed("docedit - (новый документ)", 15000);
  if (!Check(client.has_value(), "docedit starts with a new document")) return;
  Wait(300);
  X.Click(client->Box.X + 100, client->Box.Y + 60);
  X.Type(U"fresh");
  const std::vector<TMapped> before = X.Windows();
  Keys.Press(XK_Control_L, XK_s);
  const std::optional<TMapped> dialog = WaitNewWindow(before, 3000);
  if (Check(dialog.has_value(), "Ctrl+S without a file opens the save dialog")) {
    Shot("docedit-save-dialog");
    const fs::path target = FDir / "fresh.rtf";
    std::u32string path;
    for (char c : target.string()) path += static_cast<char32_t>(static_cast<unsigned char>(c));
    X.Type(path);
    X.Key(XK_Return);
    Check(WaitSaved(target, "", 3000), "the name typed in the save dialog is saved");
    Check(AsText(target).find("fresh") != std::string::npos, "the new file holds the typed text");
    Check(WaitNamed("docedit - fresh.rtf", 3000).has_value(), "the title bar names the file saved to");
  }
  Keys.Press(XK_Alt_L, XK_F4);
  Check(WaitExit(3000), "the saved new document closes without a question");
  Kill();
}

// In a numbered list: End, Enter and a letter make a new item holding the letter. A word dragged
// from the list into the first paragraph leaves the editor showing what a fresh open of the
// saved document shows.
void TDocEditDesktopTest::ListEnterAndDrag() {
  const fs::path file = FDir / "planets.rtf";
  std::ofstream(file, std::ios::binary) << Planets;
  const std::optional<TMapped> client = StartOn(file);
  if (!Check(client.has_value(), "docedit opens planets.rtf")) return;
  X.Click(client->Box.X + 200, client->Box.Bottom() - 20);
  Keys.Press(XK_Control_L, XK_Home);
  X.Key(XK_Down);
  X.Key(XK_End);
  X.Key(XK_Return);
  X.Type(U"Z");
  std::string saved = ReadFile(file);
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, saved, 3000);
  const std::string text = AsText(file);
  const size_t mercury = text.find("\xcc\xe5\xf0\xea\xf3\xf0\xe8\xe9"), z = text.find('Z'),
               venus = text.find("\xc2\xe5\xed\xe5\xf0\xe0");
  Check(mercury != std::string::npos && z != std::string::npos && venus != std::string::npos && mercury < z &&
            z < venus && text.find("\xe9Z") == std::string::npos && text.find("\xe9 Z") == std::string::npos,
        "End, Enter and Z in a list item put Z in a new item of its own; as text:\n" + text);
  Shot("docedit-list-enter");

  // The text lines of the editor (below the menu bar).
  const TBox page = EditorPage(client->Box);
  Keys.Press(XK_Control_L, XK_End);
  Wait(300);
  TShot shot = X.Grab();
  const std::vector<TBox> lines = TextLines(shot, page);
  // The paragraph, Меркурий, Z, Венера, Земля, the last paragraph.
  if (!Check(lines.size() == 6, "the editor shows six lines (found " + std::to_string(lines.size()) + ")")) return;
  // Венера: the ink after the gap that follows its number.
  const TBox venusLine = lines[3];
  int wordLeft = -1, gap = 0;
  for (int x = venusLine.X; x < venusLine.Right() && wordLeft < 0; ++x) {
    bool ink = false;
    for (int y = venusLine.Y; y < venusLine.Bottom() && !ink; ++y) ink = shot.At(x, y) != 0xFFFFFF;
    if (ink && gap > 5 && x > venusLine.X + 5) wordLeft = x;
    gap = ink ? 0 : gap + 1;
  }
  if (!Check(wordLeft > 0, "Венера is found on the screen")) return;
  DragWord((wordLeft + venusLine.Right()) / 2, venusLine.CenterY(), lines[0].X + lines[0].W / 2, lines[0].CenterY());
  Wait(500);
  saved = ReadFile(file);
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, saved, 3000);
  const std::string moved = AsText(file);
  const size_t venusNow = moved.find("\xc2\xe5\xed\xe5\xf0\xe0"), firstEnd = moved.find('\n');
  Check(venusNow != std::string::npos && venusNow < firstEnd, "Венера is dragged into the first paragraph; as text:\n" + moved);
  Keys.Press(XK_Control_L, XK_End);
  Wait(500);
  const TShot dropped = X.Grab();
  Shot("docedit-dragged");
  Keys.Press(XK_Alt_L, XK_F4);
  if (!Check(WaitExit(3000), "the saved document closes without a question")) Kill();

  // The same file opened afresh in a window of the same size shows the same page.
  const int differ = DifferFromFreshOpen(dropped, *client, file);
  Check(differ >= 0 && differ < 60, "after the drag the editor shows the page a fresh open of the saved file shows (" +
                                        std::to_string(differ) + " pixels differ)");
}

// Two docedit windows, one above the other: a word double-clicked in the upper one and dragged by
// the pointer into the lower one arrives there, and the upper keeps it (a drag between documents
// copies); the lower then shows what a fresh open of its saved file shows. The drag lets go of the
// pointer when it ends: a click in either window then gives it the keys, and what is typed and
// saved there lands in that window's file, where the click was. A drag with Shift moves the word.
void TDocEditDesktopTest::DragBetweenWindows() {
  const fs::path from = FDir / "from.rtf", to = FDir / "to.rtf";
  auto rtf = [](const std::string& paragraphs) {
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n" + paragraphs + "}\n";
  };
  std::ofstream(from, std::ios::binary)
      << rtf("\\pard\\plain\\f0\\fs24 Alpha\\par\n\\pard\\plain\\f0\\fs24 Bravo\\par\n");
  std::ofstream(to, std::ios::binary) << rtf("\\pard\\plain\\f0\\fs24 Delta\\par\n");

  // The lower window opens first and is moved down by its title bar, out of the way of the other.
  Start({to.string()});
  std::optional<TMapped> lower = WaitNamed("docedit - to.rtf", 15000);
  const std::optional<TMapped> frame = lower ? FrameOf(*lower) : std::nullopt;
  if (!Check(lower && frame, "docedit opens to.rtf in a frame")) return;
  const int titleX = frame->Box.CenterX(), titleY = frame->Box.Y + (lower->Box.Y - frame->Box.Y) / 2;
  const int down = frame->Box.H + 10;
  X.Move(titleX, titleY);
  Wait(100);
  X.Press(1, true);
  for (int step = 1; step <= 8; ++step) {
    X.Move(titleX, titleY + down * step / 8);
    Wait(40);
  }
  X.Press(1, false);
  const int top = lower->Box.Y;
  Check(Eventually([&] { return (lower = WaitNamed("docedit - to.rtf", 0)) && lower->Box.Y >= top + down - 20; }, 3000),
        "the title bar moves to.rtf's window down");
  FBeside = std::exchange(FPid, 0);

  Start({from.string()});
  std::optional<TMapped> upper = WaitNamed("docedit - from.rtf", 15000);
  if (!Check(upper && lower, "docedit opens from.rtf beside to.rtf")) return;
  const TBox upperPage = EditorPage(upper->Box), lowerPage = EditorPage(lower->Box);
  std::vector<TBox> upperLines, lowerLines;
  Check(Eventually(
            [&] {
              const TShot shot = X.Grab();
              upperLines = TextLines(shot, upperPage);
              lowerLines = TextLines(shot, lowerPage);
              return upperLines.size() == 2 && lowerLines.size() == 1;
            },
            5000),
        "the upper window shows two lines and the lower one (" + Describe(lower->Box) + ") one, apart (found " +
            std::to_string(upperLines.size()) + " and " + std::to_string(lowerLines.size()) + ")");
  if (upperLines.size() != 2 || lowerLines.size() != 1) return;
  Shot("docedit-two-windows");

  // Bravo, dragged to the right of Delta.
  const TBox bravo = upperLines[1], delta = lowerLines[0];
  DragWord(bravo.CenterX(), bravo.CenterY(), delta.Right() + 40, delta.CenterY());
  Check(Eventually(
            [&] {
              const std::vector<TBox> now = TextLines(X.Grab(), lowerPage);
              return !now.empty() && now[0].W > delta.W + bravo.W / 2;
            },
            5000),
        "the dragged word shows in the lower window");
  Shot("docedit-dragged-across");
  Check(Eventually([&] { return !X.PointerGrabbed(); }, 5000), "the drag lets go of the pointer");
  Check(DottedColumns(X.Grab(), upperPage) == 0, "no drop caret stays in the upper window after the drag");

  // A click in each window right of a line, Ctrl+S: the file is saved.
  auto clickAndSave = [&](const fs::path& file, Window client, const TBox& line) {
    X.Click(line.Right() + 100, line.CenterY());
    // The window manager hands the keyboard over in its own time.
    Check(Eventually([&] { return X.Focus() == client; }, 3000),
          "a click gives " + file.filename().string() + "'s window the keyboard");
    const std::string before = ReadFile(file);
    Keys.Press(XK_Control_L, XK_s);
    Check(WaitSaved(file, before, 5000), "Ctrl+S after a click in its window saves " + file.filename().string());
  };
  clickAndSave(to, lower->Id, delta);
  const int differ = DifferFromFreshOpen(X.Grab(), *lower, to);
  Check(differ >= 0 && differ < 60, "after the drop the lower window shows the page a fresh open of to.rtf shows (" +
                                        std::to_string(differ) + " pixels differ)");

  // A mark typed after a click right of a line: the click that makes the window active also puts
  // the caret at the line's end, and each file gets its own mark there. Bravo stands selected in
  // the upper window after the drag; a click that was lost would have the mark replace it.
  const struct {
    fs::path File;
    Window Client;
    TBox Line;
    char32_t Mark;
  } windows[] = {{to, lower->Id, delta, U'!'}, {from, upper->Id, upperLines[0], U'?'}};
  for (const auto& w : windows) {
    X.Click(w.Line.Right() + 100, w.Line.CenterY());
    Check(Eventually([&] { return X.Focus() == w.Client; }, 3000),
          "a click gives " + w.File.filename().string() + "'s window the keyboard");
    X.Type(std::u32string(1, w.Mark));
    const std::string before = ReadFile(w.File);
    Keys.Press(XK_Control_L, XK_s);
    Check(WaitSaved(w.File, before, 5000), "Ctrl+S after a mark typed in its window saves " + w.File.filename().string());
  }
  std::string toText = AsText(to), fromText = AsText(from);
  Check(toText.find("DeltaBravo!") != std::string::npos && toText.find('?') == std::string::npos,
        "to.rtf holds the dragged word and, after it, only the mark typed in its window; as text:\n" + toText);
  Check(fromText.find("Alpha?") != std::string::npos && fromText.find("Bravo") != std::string::npos &&
            fromText.find('!') == std::string::npos,
        "from.rtf keeps the word and holds only the mark typed in its window, where it was clicked; as text:\n" +
            fromText);

  // Bravo again, with Shift: it goes from the upper window to the end of the lower one's line.
  DragWord(bravo.CenterX(), bravo.CenterY(), delta.Right() + 150, delta.CenterY(), true);
  Shot("docedit-moved-across");
  Check(Eventually([&] { return !X.PointerGrabbed(); }, 5000), "the drag with Shift lets go of the pointer");
  clickAndSave(to, lower->Id, delta);
  clickAndSave(from, upper->Id, upperLines[0]);
  toText = AsText(to);
  fromText = AsText(from);
  Check(toText.find("DeltaBravo!Bravo") != std::string::npos,
        "to.rtf holds the word moved with Shift after the rest; as text:\n" + toText);
  Check(fromText.find("Alpha?") != std::string::npos && fromText.find("Bravo") == std::string::npos,
        "from.rtf no longer holds the word moved with Shift; as text:\n" + fromText);
  Kill();
}

// A new document of three paragraphs: a space and a word typed at the end of the first after End,
// and at the end of the second after a click right of its end, stay in that order. Greek and CJK
// typed from the keyboard below them are saved as typed and show as letters: their line does not
// look like the same line typed with question marks.
void TDocEditDesktopTest::TypeAtParagraphEndsAndGreek() {
  const fs::path file = FDir / "typing.rtf";
  fs::remove(file);
  const std::optional<TMapped> client = StartOn(file);
  if (!Check(client.has_value(), "docedit opens a new typing.rtf")) return;
  X.Click(client->Box.X + 100, client->Box.Y + 60);
  X.Type(U"first");
  X.Key(XK_Return);
  X.Type(U"second");
  X.Key(XK_Return);
  X.Type(U"third");
  Keys.Press(XK_Control_L, XK_Home);
  X.Key(XK_End);
  X.Type(U" hello");
  Wait(300);
  const TBox page = EditorPage(client->Box);
  std::vector<TBox> lines = TextLines(X.Grab(), page);
  if (!Check(lines.size() == 3, "three lines of text show (found " + std::to_string(lines.size()) + ")")) return;
  X.Click(page.Right() - 20, lines[1].CenterY());
  X.Type(U" world");
  // Each below an empty line, so the lines' ink stays apart.
  Keys.Press(XK_Control_L, XK_End);
  X.Key(XK_Return);
  X.Key(XK_Return);
  X.Type(U"Greek \u03a9 \u03b1, CJK \u4e2d\u6587");
  X.Key(XK_Return);
  X.Key(XK_Return);
  X.Type(U"Greek ? ?, CJK ??");
  Wait(300);
  Shot("docedit-typed-greek");
  std::string saved = ReadFile(file);
  Keys.Press(XK_Control_L, XK_s);
  Check(WaitSaved(file, saved, 3000), "Ctrl+S saves typing.rtf");
  saved = ReadFile(file);
  const std::string text = AsText(file);
  Check(text.find("first hello") != std::string::npos && text.find("second world") != std::string::npos,
        "a space and a word typed at the end of an earlier paragraph stay in order; as text:\n" + text);
  Check(saved.find("\\u937") != std::string::npos && saved.find("\\u945") != std::string::npos &&
            saved.find("\\u20013") != std::string::npos && saved.find("\\u25991") != std::string::npos,
        "the Greek and CJK letters typed are saved as typed:\n" + saved);
  // The caret out of the way, in the first line.
  Keys.Press(XK_Control_L, XK_Home);
  Wait(300);
  const TShot shot = X.Grab();
  lines = TextLines(shot, page);
  if (!Check(lines.size() == 5, "five lines of text show (found " + std::to_string(lines.size()) + ")")) return;
  // The two last lines side by side, from their top left corners.
  const TBox& letters = lines[3];
  const TBox& marks = lines[4];
  int differ = std::abs(letters.W - marks.W);
  for (int y = 0; y < std::min(letters.H, marks.H); ++y)
    for (int x = 0; x < std::min(letters.W, marks.W); ++x)
      if (shot.At(letters.X + x, letters.Y + y) != shot.At(marks.X + x, marks.Y + y)) ++differ;
  Check(differ > 50, "the Greek and CJK letters show as letters, not as question marks (" + std::to_string(differ) +
                         " pixels differ)");
  Keys.Press(XK_Alt_L, XK_F4);
  if (!Check(WaitExit(3000), "the saved document closes without a question")) Kill();
}

// Where lines cross a band of the screen seven pixels wide (dotted lines too): the middles of the
// runs, from `from` up to `to`, of rows (across: columns) with a pixel other than white in the
// band's columns at..at+6 (across: rows).
std::vector<int> LinesAlong(const TShot& shot, int at, int from, int to, bool across) {
  std::vector<int> middles;
  int start = -1;
  for (int i = from; i <= to; ++i) {
    bool ink = false;
    for (int k = 0; k < 7 && i < to; ++k) ink = ink || (across ? shot.At(i, at + k) : shot.At(at + k, i)) != 0xFFFFFF;
    if (ink && start < 0) start = i;
    if (!ink && start >= 0) {
      middles.push_back((start + i - 1) / 2);
      start = -1;
    }
  }
  return middles;
}

// A new document: "Вставка" - "Таблица" puts the caret in the new table's first cell, where the
// typed letters land. Cells b2 and c2 dragged over, merged and split again by the table menu: after
// each step, and while the cell is edited, the window shows what a fresh docedit opening the saved
// file shows.
void TDocEditDesktopTest::TableDrawnAsSaved() {
  const fs::path file = FDir / "cells.dvf";
  const std::optional<TMapped> client = StartOn(file);
  if (!Check(client.has_value(), "docedit opens a new cells.dvf")) return;
  FClient = *client;
  const TBox page = EditorPage(client->Box);
  X.Click(page.X + 100, page.Y + 60);
  const std::vector<TBox> entries = MenuBarEntries(X.Grab());
  if (!Check(entries.size() == 5, "the menu bar shows five entries")) return;
  // A menu item chosen by the keys: the menu opened by a click on its entry, Down to the item.
  auto choose = [&](int entry, int item) {
    const TShot closed = X.Grab();
    const TBox under{entries[static_cast<size_t>(entry)].X, client->Box.Y + 22, 100, 40};
    X.Click(entries[static_cast<size_t>(entry)].CenterX(), entries[static_cast<size_t>(entry)].CenterY());
    if (!Eventually([&] { return X.Grab().DiffShare(closed, under) > 0.05; }, 3000)) return false;
    for (int i = 0; i <= item; ++i) X.Key(XK_Down);
    X.Key(XK_Return);
    Wait(300);
    return true;
  };
  // Saved, then compared with a fresh open of the file.
  auto asSaved = [&](const std::string& step) {
    const std::string before = fs::exists(file) ? ReadFile(file) : std::string();
    Keys.Press(XK_Control_L, XK_s);
    WaitSaved(file, before, 3000);
    Wait(300);
    const TShot shown = X.Grab();
    Shot("docedit-cells-" + step);
    const int differ = DifferFromFreshOpen(shown, *client, file);
    Check(differ >= 0 && differ < 60, "after " + step + " the window shows what a fresh open of cells.dvf shows (" +
                                          std::to_string(differ) + " pixels differ)");
  };
  if (!Check(choose(3, 0), "\"Вставка\" opens its menu")) return;
  X.Type(U"abc");
  Wait(300);
  asSaved("typing in the new table");
  const std::string text = AsText(file);
  Check(text.rfind("abc", 0) == 0 && text.find("abc", 1) == std::string::npos,
        "the letters typed after inserting the table land in its first cell; as text:\n" + text);

  // The grid's lines: down the last column (clear of the typed text), across the second row.
  const TShot shot = X.Grab();
  int right = page.X;
  for (int y = page.Y + 5; y < page.Y + 150; ++y)
    for (int x = page.Right() - 1; x > right; --x)
      if (shot.At(x, y) != 0xFFFFFF) right = x;
  const std::vector<int> rows = LinesAlong(shot, right - 10, page.Y, page.Y + 200, false);
  if (!Check(rows.size() >= 4, "the table shows four lines across (found " + std::to_string(rows.size()) + ")")) return;
  const int row2 = (rows[1] + rows[2]) / 2;
  // (From inside the editor's frame.)
  const std::vector<int> cols = LinesAlong(shot, row2 - 3, page.X + 4, right + 1, true);
  if (!Check(cols.size() >= 4, "the table shows four lines down (found " + std::to_string(cols.size()) + ")")) return;
  // b2 to c2 dragged over: both selected.
  const int b2 = (cols[1] + cols[2]) / 2, c2 = (cols[2] + cols[3]) / 2;
  X.Move(b2, row2);
  Wait(100);
  X.Press(1, true);
  for (int step = 1; step <= 6; ++step) {
    X.Move(b2 + (c2 - b2) * step / 6, row2);
    Wait(50);
  }
  X.Press(1, false);
  Wait(300);
  if (!Check(choose(4, 4), "\"Таблица\" opens its menu for \"Объединить ячейки\"")) return;
  asSaved("merging b2 and c2");
  // A click in the merged cell puts the caret there for the next command.
  X.Click(b2, row2);
  Wait(300);
  if (!Check(choose(4, 5), "\"Таблица\" opens its menu for \"Разбить ячейку\"")) return;
  asSaved("splitting b2 again");
  Keys.Press(XK_Alt_L, XK_F4);
  if (!WaitExit(3000)) Kill();
}

// A click just under the first line of a cell not yet edited (press and release at one point)
// puts the caret there and selects nothing: the letter typed next goes in beside the text and
// both paragraphs stay.
void TDocEditDesktopTest::ClickInACellPlacesTheCaret() {
  const fs::path file = FDir / "two-lines.rtf";
  std::ofstream(file, std::ios::binary) << TwoLinesInACell;
  const std::optional<TMapped> client = StartOn(file);
  if (!Check(client.has_value(), "docedit opens two-lines.rtf")) return;
  FClient = *client;
  const TBox page = EditorPage(client->Box);
  const TShot shot = X.Grab();
  // The cell's top and bottom borders, the last lines down a column right of the text (the
  // editor's frame comes first); its left border across a row above the text, in the padding,
  // right of the frame.
  const std::vector<int> rows = LinesAlong(shot, page.X + 300, page.Y, page.Y + 200, false);
  if (!Check(rows.size() >= 2, "the cell shows its top and bottom borders")) return;
  const int top = rows[rows.size() - 2], bottom = rows.back();
  const std::vector<int> cols = LinesAlong(shot, top + 3, page.X + 3, page.X + 300, true);
  if (!Check(!cols.empty(), "the cell shows its left border")) return;
  const TBox inside{cols[0] + 3, top + 3, page.X + 280 - cols[0], bottom - top - 6};
  const std::vector<TBox> lines = TextLines(shot, inside);
  if (!Check(lines.size() == 2, "the cell shows two lines of text (found " + std::to_string(lines.size()) + " in " +
                                    Describe(inside) + ")"))
    return;
  X.Click(lines[0].CenterX(), lines[0].Bottom());
  Wait(300);
  X.Type(U"Z");
  Wait(200);
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, TwoLinesInACell, 3000);
  Shot("docedit-click-in-a-cell");
  const std::string text = AsText(file);
  const size_t z = text.find('Z');
  const std::string without = z == std::string::npos ? text : std::string(text).erase(z, 1);
  Check(z != std::string::npos && text.find('Z', z + 1) == std::string::npos &&
            without.find("first line") != std::string::npos && without.find("second line") != std::string::npos,
        "the letter typed after the click goes in beside the first line and both lines stay; as text:\n" + text);
  Keys.Press(XK_Alt_L, XK_F4);
  if (!WaitExit(3000)) Kill();
}

int TDocEditDesktopTest::Run() {
  FDir = fs::absolute(fs::path(O.Work) / "docedit");
  fs::remove_all(FDir);
  fs::create_directories(FDir);
  fs::create_directories(fs::path(O.Work) / "shots");
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(O.Work) / "shots")) fs::remove(e.path());
  if (OpenListAndTable()) {
    ResizeAndMaximise();
    TypeUndoRedo();
    MenuInsertsATable();
    if (O.CellKeys) {
      CellByKeys();
      TableCommandsKeepTheCaret();
    }
    CloseWithChanges();
    ReopenSaved();
  }
  Kill();
  NewDocumentAsksForAName();
  LoadErrorInABox();
  ListEnterAndDrag();
  DragBetweenWindows();
  TypeAtParagraphEndsAndGreek();
  TableDrawnAsSaved();
  ClickInACellPlacesTheCaret();
  MenusFromTheKeyboard();
  ParagraphStylesLeaveNoBox();
  Kill();
  const std::string errors = Errors();
  Check(errors.find("X Error") == std::string::npos, "no X error; docedit printed:\n" + errors);
  std::cerr << "docedit desktop session: " << FFailed << " failed; screenshots in "
            << (fs::path(O.Work) / "shots").string() << "\n";
  return FFailed == 0 ? 0 : 1;
}

// The menus worked by the keys alone, in a new document holding "abc": F10 and Left twice reach
// "Вставка" with its first item, "Таблица", lit, so Enter inserts a table; in "Вставка" the key of
// its underlined Т inserts one too, on the Latin layout (n) and on the Russian (т), and the letter
// is not typed; "Фор&мат", then т of "Стиль &текста", Down and Enter give the text a style of the
// sheet.
void TDocEditDesktopTest::MenusFromTheKeyboard() {
  const fs::path file = FDir / "menus.rtf";
  const bool russian = std::system("setxkbmap -layout us,ru 2> /dev/null") == 0;
  const struct {
    const char* What;
    std::vector<unsigned long> Keys;
    unsigned Group;  // the keyboard layout the keys are pressed in
  } cases[] = {{"F10, Left twice and Enter", {XK_F10, XK_Left, XK_Left, XK_Return}, 0},
               {"F10, Left twice and n", {XK_F10, XK_Left, XK_Left, XK_n}, 0},
               {"F10, Left twice and т (the n key, Russian layout)", {XK_F10, XK_Left, XK_Left, XK_n}, 1}};
  auto open = [&]() -> std::optional<TMapped> {
    fs::remove(file);
    const std::optional<TMapped> client = StartOn(file);
    if (!client) return std::nullopt;
    X.Click(client->Box.X + 100, client->Box.Y + 60);
    X.Type(U"abc");
    return client;
  };
  for (const auto& c : cases) {
    if (c.Group == 1 && !russian) continue;
    if (!Check(open().has_value(), std::string("docedit opens a new menus.rtf for ") + c.What)) return;
    if (c.Group) Keys.LockGroup(c.Group);
    for (unsigned long key : c.Keys) X.Key(key);
    Wait(300);
    if (c.Group) Keys.LockGroup(0);
    Keys.Press(XK_Control_L, XK_s);
    WaitSaved(file, "", 3000);
    const std::string rtf = ReadFile(file), text = AsText(file);
    int rows = 0;
    for (size_t at = rtf.find("\\row"); at != std::string::npos; at = rtf.find("\\row", at + 1)) ++rows;
    Check(rows == 3, std::string(c.What) + " inserts a table of three rows (found " + std::to_string(rows) + ")");
    Check(text.find("abc") != std::string::npos && text.find('n') == std::string::npos &&
              text.find('\xf2') == std::string::npos,
          std::string(c.What) + ": the letter is not typed; as text:\n" + text);
    Keys.Press(XK_Alt_L, XK_F4);
    if (!WaitExit(3000)) Kill();
  }
  if (russian) std::system("setxkbmap -layout us 2> /dev/null");

  if (!Check(open().has_value(), "docedit opens a new menus.rtf for a style from the menu")) return;
  Keys.Press(XK_Control_L, XK_s);
  WaitSaved(file, "", 3000);
  const std::string plain = ReadFile(file);
  Keys.Press(XK_Control_L, XK_a);
  Keys.Press(XK_Alt_L, XK_v);
  for (unsigned long key : {XK_n, XK_Down, XK_Return}) X.Key(key);
  Wait(300);
  Keys.Press(XK_Control_L, XK_s);
  Check(WaitSaved(file, plain, 3000) && AsText(file).find("abc") != std::string::npos,
        "Alt+V, the key of т, Down and Enter give the selected text another style");
  Shot("docedit-menus-by-keys");
  Keys.Press(XK_Alt_L, XK_F4);
  if (!WaitExit(3000)) Kill();
}

// "Формат", then "Стиль абзаца" opened beside it from the keyboard: the two menus are the only
// windows that come, and once they close the window shows as it did before they opened.
void TDocEditDesktopTest::ParagraphStylesLeaveNoBox() {
  const fs::path file = FDir / "styles.rtf";
  std::ofstream(file, std::ios::binary) << ListAndTable;
  const std::optional<TMapped> client = StartOn(file);
  if (!Check(client.has_value(), "docedit opens styles.rtf")) return;
  X.Click(client->Box.X + 300, client->Box.Bottom() - 40);
  Wait(300);
  const std::vector<TMapped> before = X.Windows();
  const TShot closed = X.Grab();
  const TBox around = client->Box.At(0, 0, std::min(client->Box.W, 500), std::min(client->Box.H, 200));
  // "Формат" with "Стиль текста" lit; Down to "Стиль абзаца", Right opens its styles.
  for (unsigned long key : {XK_F10, XK_Right, XK_Right, XK_Down, XK_Right}) X.Key(key);
  Wait(500);
  std::vector<TMapped> came;
  for (const TMapped& w : X.Windows()) {
    bool old = false;
    for (const TMapped& o : before) old = old || o.Id == w.Id;
    if (!old && X.TopLevel(w.Id)) came.push_back(w);
  }
  Shot("docedit-paragraph-styles");
  std::string boxes;
  for (const TMapped& w : came) boxes += " " + Describe(w.Box);
  Check(came.size() == 2, "\"Формат\" and \"Стиль абзаца\" show two menus and nothing else (" + boxes + ")");
  X.Key(XK_Escape);
  X.Key(XK_Escape);
  Check(Eventually([&] { return X.Grab().DiffShare(closed, around) == 0; }, 3000),
        "once the menus close nothing of them stays on the window");
  Keys.Press(XK_Alt_L, XK_F4);
  if (!WaitExit(3000)) Kill();
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << "Usage: docedit_desktop --program BUILD/tools/docedit --work DIR [--wait-wm] [--cell-keys]\n"
                   "Drives docedit on the X display DISPLAY names (with a window manager running) through XTest:\n"
                   "opens, resizes, types, undoes and redoes, saves, closes with changes and reopens. Exit 0\n"
                   "passed, 1 failed, 77 skipped (no display or no XTest). --cell-keys also reaches a table\n"
                   "cell by the arrow keys.\n";
      return 0;
    }
    if (arg == "--wait-wm") options.WaitWindowManager = true;
    else if (arg == "--cell-keys") options.CellKeys = true;
    else if (arg == "--program" && i + 1 < argc) options.Program = argv[++i];
    else if (arg == "--work" && i + 1 < argc) options.Work = argv[++i];
  }
  if (options.Program.empty() || options.Work.empty()) {
    std::cerr << "docedit_desktop: --program and --work are required (see --help)\n";
    return 2;
  }
  int status = 0;
  std::optional<TXSession> x = StartDesktopSession(options.WaitWindowManager, status);
  if (!x) return status;
  return TDocEditDesktopTest(*x, options).Run();
}
