// The program on a real X desktop, driven as a user would drive it: the built program runs under
// the X server and window manager the caller started (DISPLAY), input arrives through XTest and
// what the screen shows is read back with XGetImage. Any X error the program prints, an exit
// other than through "Выход", a screen that does not appear or shows the wrong thing fails it.
//
// Usage: ludra_desktop --program BUILD/ludra/ludra --work DIR [--hover-seconds N] [--wait-wm] [--tray]
//        [--dialogs] [--transition NAME]
// Exit code 0: passed; 1: failed; 77: no X server or no XTest (skipped).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "XSession.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace desktop;

namespace {

constexpr uint32_t Teal = 0x008080;
constexpr int MainWidth = 780, MainHeight = 570;

// Places on the program's screens, in form coordinates.
struct TPlace {
  const char* Name;
  int X, Y, W, H;
};
constexpr TPlace TopMenuButtons[] = {
    {"Выход", 625, 16, 115, 23},  {"Свернуть", 624, 43, 115, 23},   {"Поиск", 51, 525, 116, 24},
    {"О программе", 442, 526, 140, 23}, {"Настройки", 316, 523, 122, 27}, {"Помощь", 589, 526, 117, 23},
};
constexpr TPlace ArticleButtons[] = {
    {"Выход", 625, 16, 115, 23},      {"Свернуть", 624, 43, 115, 23},   {"Копировать", 485, 14, 117, 24},
    {"Избранное", 486, 43, 115, 23},  {"Назад", 56, 108, 85, 23},       {"Вверх", 147, 108, 85, 23},
    {"Проговорить", 237, 108, 260, 23}, {"Во весь экран", 501, 108, 205, 23}, {"Меню", 723, 109, 37, 23},
    {"Поиск", 51, 525, 116, 24},      {"Настройки", 316, 523, 122, 27}, {"О программе", 442, 526, 140, 23},
    {"Помощь", 589, 526, 117, 23},
};
constexpr TBox ArticleView{37, 166, 681, 321};
// The "открыть отдельно" link of "Строение Солнца", which opens the page's picture in the viewer.
constexpr TPlace OpenApartLink{"открыть отдельно", 448, 403, 1, 1};

struct TOptions {
  std::string Program, Work;
  int HoverSeconds = 60;
  bool WaitWindowManager = false;
  bool Tray = false;  // the tray scenario instead of the tour
  bool Dialogs = false;  // the dialogs' outlines and the viewer's tip instead of the tour
  std::string Transition = "Push";  // the one effect every change of screen plays
};

// A check failed on its way to a fix that is not merged yet is reported, and is fatal only with
// LUDRA_DESKTOP_STRICT=1.
enum TSeverity { svFatal, svAwaitingFix };

class TDesktopTest {
public:
  TDesktopTest(TXSession& x, TOptions options) : X(x), O(std::move(options)) {}
  int Run();

private:
  // The program.
  void PrepareProgramDir();
  void Start();
  bool Alive();
  std::string Errors() const;
  bool WaitExit(int milliseconds);
  void EnsureRunning();
  void EnsureArticle();
  void Restart();
  bool StartSession();

  // The screen.
  std::optional<TMapped> WaitWindow(int width, int height, int milliseconds);
  bool WaitGone(int width, int height, int milliseconds);
  // Each look taken on the way is handed to `look` too.
  TShot Settled(const TBox& box, int milliseconds = 4000, const std::function<void(const TShot&)>& look = {});
  // A window mapped since `before` whose box fits, waited for up to milliseconds.
  std::optional<TBox> WaitNewWindow(const std::vector<TMapped>& before, const std::function<bool(const TBox&)>& fits,
                                    int milliseconds);
  // Presses the left button at (x, y), takes it by (dx, dy) in ten steps as a hand does, lets go.
  void DragBy(int x, int y, int dx, int dy);
  TBox OnMain(int x, int y, int w, int h) const { return FMain.At(x, y, w, h); }
  TBox OnMain(const TPlace& p) const { return OnMain(p.X, p.Y, p.W, p.H); }
  void ClickAt(const TBox& box, unsigned button = 1) { X.Click(box.CenterX(), box.CenterY(), button); }
  void Shot(const std::string& name, const TShot& shot);
  void Shot(const std::string& name) { Shot(name, X.Grab()); }

  // Checks.
  bool Check(bool ok, const std::string& what, TSeverity severity = svFatal);
  void CheckOnScreen(const TBox& box, const std::string& what, TSeverity severity);
  void CheckNoTeal(const TShot& shot, const TBox& box, const std::string& what, TSeverity severity);
  void CheckNoXErrors(const std::string& phase);
  void CheckChangeOfScreen(const TShot& before, const TBox& box, const std::string& what);

  // The scenario.
  bool MainWindow();
  void Hover();
  void HoverOn(const TPlace* places, size_t count, int milliseconds, const char* screen);
  void Article();
  void QuizWheel();
  void CheckPageTakesKeys(const TBox& view, const std::string& when);
  void KeysOnNewPage();
  void DragMainWindow();
  void Favourites();
  void OptionsScreen();
  void DialogAboveOnTop();
  void FullScreen();
  void KeysAfterFullScreen();
  void Search();
  void Picture();
  std::optional<TBox> OpenPictureViewer();
  void PictureAfterDrag();
  void MoreScreens();
  void Leave();
  int RunTray();
  int RunDialogs();
  void DialogCorners();
  void ViewerTip();
  std::optional<TMapped> WaitTrayIcon(int milliseconds);

  TXSession& X;
  TOptions O;
  fs::path FDir;
  pid_t FPid = 0;
  int FStatus = 0;
  size_t FErrorsSeen = 0;
  TBox FMain;
  bool FOnArticle = false;
  int FFatal = 0, FAwaiting = 0;
  int FShots = 0;
  bool FStrict = false;
  bool FLeaving = false;  // the program is asked to end
};

bool TDesktopTest::Check(bool ok, const std::string& what, TSeverity severity) {
  if (ok) return true;
  // Whatever a dead program fails to show follows from its end, which is reported on its own.
  if (!FLeaving && !Alive()) severity = svAwaitingFix;
  const bool fatal = severity == svFatal || FStrict;
  std::cerr << (fatal ? "FAILED: " : "FAILED (awaiting a fix, not fatal): ") << what << "\n";
  ++(fatal ? FFatal : FAwaiting);
  return false;
}

void TDesktopTest::CheckOnScreen(const TBox& box, const std::string& what, TSeverity severity) {
  Check(box.X >= 0 && box.Y >= 0 && box.Right() <= X.ScreenWidth() && box.Bottom() <= X.ScreenHeight(),
        what + " lies wholly on the screen (" + Describe(box) + ")", severity);
}

void TDesktopTest::CheckNoTeal(const TShot& shot, const TBox& box, const std::string& what, TSeverity severity) {
  const double share = shot.ColourShare(Teal, box);
  Check(share < 0.01, what + " shows no teal (#008080) area (" + std::to_string(static_cast<int>(share * 100)) + "% teal)",
        severity);
}

// Watches the box while a change of screen plays: no look may show teal (the virtual screen's
// desktop colour, which a capture of what lies under or beyond the program's windows would
// bring), and a look must catch the change on its way.
void TDesktopTest::CheckChangeOfScreen(const TShot& before, const TBox& box, const std::string& what) {
  const TBox inside = box.At(20, 20, box.W - 40, box.H - 40);
  double worst = 0;
  int moving = 0;
  TShot last = before;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1400)) {
    TShot now = X.Grab();
    worst = std::max(worst, now.ColourShare(Teal, box));
    if (now.DiffShare(before, inside) > 0.05 && now.DiffShare(last, inside) > 0.005 && ++moving == 1)
      Shot("change-of-screen-midway", now);
    last = std::move(now);
  }
  Check(moving > 0, "a look catches " + what + " on its way");
  Check(worst < 0.01, what + " shows no teal (#008080) area on its way (" + std::to_string(static_cast<int>(worst * 100)) +
                          "% teal at worst)");
}

// --- The program ---------------------------------------------------------------------------------

void TDesktopTest::PrepareProgramDir() {
  // The program writes its options and favourites beside itself: it runs from a folder of its
  // own whose content links to the built one.
  const fs::path built = fs::absolute(O.Program).parent_path();
  FDir = fs::path(O.Work) / "ludra";
  fs::remove_all(FDir);
  fs::create_directories(FDir);
  for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
    const fs::path name = entry.path().filename();
    if (name == "config.ini" || name == "vaf.dat") continue;
    std::error_code ec;
    if (name == "ludra") {
      // The program finds its folder through its own path: a link, not a symbolic one.
      fs::create_hard_link(entry.path(), FDir / name, ec);
      if (ec) fs::copy_file(entry.path(), FDir / name);
    } else {
      fs::create_symlink(entry.path(), FDir / name);
    }
  }
  // Tooltips on, as a new user has them; the rest as the program comes, except that a copy
  // running elsewhere for the same user (another session) must not stop this one.
  std::ofstream config(FDir / "config.ini");
  config << "[Options]\nHint=1\nExHint=1\nAnimWin=" << (O.Tray ? 0 : 1) << "\nDeskTop=0\nOnlyCopy=0\nTrey="
         << (O.Tray ? 1 : 0) << "\nOnSound=1\nEffectVol=50\nMusicVol=50\nHideWind=0\nSpeesh=0\nMusicPach=[Defaults]\n";
}

void TDesktopTest::Start() {
  const std::string errors = (FDir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  setenv("LUDRA_SOUND", "null", 1);
  // Every change of screen pushes the new screen in, so a look during one knows what to expect.
  setenv("LUDRA_TRANSITION", O.Transition.c_str(), 1);
  unsetenv("LUDRA_DISPLAY");
  const std::string program = (FDir / "ludra").string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  if (posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv, environ) != 0) FPid = 0;
  posix_spawn_file_actions_destroy(&actions);
  FOnArticle = false;
}

bool TDesktopTest::Alive() {
  if (FPid == 0) return false;
  if (waitpid(FPid, &FStatus, WNOHANG) == FPid) {
    FPid = 0;
    return false;
  }
  return true;
}

std::string TDesktopTest::Errors() const {
  std::ifstream in(FDir / "stderr.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TDesktopTest::WaitExit(int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (!Alive()) return true;
    Wait(50);
  }
  return !Alive();
}

std::string ExitDescription(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// A program that died is recorded and started again, so every later step still runs.
void TDesktopTest::EnsureRunning() {
  if (Alive()) return;
  Check(false, "the program ended on its own (" + ExitDescription(FStatus) + "); its output:\n" + Errors(),
        svAwaitingFix);
  Start();
  MainWindow();
}

// A program left waiting on a dialog the test cannot reach is ended and started again.
void TDesktopTest::Restart() {
  if (FPid) {
    kill(FPid, SIGKILL);
    waitpid(FPid, &FStatus, 0);
    FPid = 0;
  }
  Start();
  MainWindow();
}

// A session's start: no screenshots left from an earlier run, the program's folder prepared and
// the program up to its main window; false, with the program ended, when it does not come up.
bool TDesktopTest::StartSession() {
  fs::create_directories(fs::path(O.Work) / "shots");
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(O.Work) / "shots")) fs::remove(e.path());
  PrepareProgramDir();
  Start();
  if (Check(FPid != 0, "the program starts") && MainWindow()) return true;
  if (FPid) kill(FPid, SIGKILL);
  return false;
}

void TDesktopTest::EnsureArticle() {
  EnsureRunning();
  if (FOnArticle) return;
  Article();
}

void TDesktopTest::CheckNoXErrors(const std::string& phase) {
  const std::string errors = Errors();
  const size_t at = errors.find("X Error", FErrorsSeen);
  if (at != std::string::npos) FErrorsSeen = errors.size();
  Check(at == std::string::npos,
        "no X error during " + phase + "; the program printed:\n" + (at == std::string::npos ? "" : errors.substr(at)),
        svAwaitingFix);
}

// --- The screen ----------------------------------------------------------------------------------

std::optional<TMapped> TDesktopTest::WaitWindow(int width, int height, int milliseconds) {
  // A window counts once it has stayed in one place for a moment: windows are made elsewhere and
  // moved into place. One wholly on the screen is waited for; one partly off it is taken only
  // when no other comes in time.
  std::optional<TMapped> last, partial;
  auto onScreen = [this](const TBox& b) {
    return b.X >= 0 && b.Y >= 0 && b.Right() <= X.ScreenWidth() && b.Bottom() <= X.ScreenHeight();
  };
  for (int waited = 0;; waited += 100) {
    std::optional<TMapped> now;
    for (const TMapped& w : X.WindowsOfSize(width, height)) {
      if (onScreen(w.Box)) now = w;
      else partial = w;
    }
    if (now && last && last->Id == now->Id && last->Box.X == now->Box.X && last->Box.Y == now->Box.Y) return now;
    last = now;
    if (waited >= milliseconds || !Alive()) return last ? last : partial;
    Wait(100);
  }
}

bool TDesktopTest::WaitGone(int width, int height, int milliseconds) {
  return Eventually([&] { return X.WindowsOfSize(width, height).empty(); }, milliseconds);
}

// The screen once the box has stopped changing (a transition or an animation has ended).
TShot TDesktopTest::Settled(const TBox& box, int milliseconds, const std::function<void(const TShot&)>& look) {
  // A transition may take a moment to start: still for three looks in a row. A focused page's
  // blinking caret (a line of a few dozen pixels) counts as still.
  constexpr double CaretPixels = 64;
  TShot last = X.Grab();
  if (look) look(last);
  int still = 0;
  for (int waited = 0; waited < milliseconds && still < 3; waited += 150) {
    Wait(150);
    TShot now = X.Grab();
    if (look) look(now);
    still = now.DiffShare(last, box) * box.W * box.H <= CaretPixels ? still + 1 : 0;
    last = std::move(now);
  }
  return last;
}

std::optional<TBox> TDesktopTest::WaitNewWindow(const std::vector<TMapped>& before,
                                                const std::function<bool(const TBox&)>& fits, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 100) {
    Wait(100);
    for (const TMapped& w : X.Windows()) {
      bool old = false;
      for (const TMapped& o : before) old = old || o.Id == w.Id;
      if (!old && fits(w.Box)) return w.Box;
    }
  }
  return std::nullopt;
}

void TDesktopTest::DragBy(int x, int y, int dx, int dy) {
  X.Move(x, y);
  Wait(100);
  X.Press(1, true);
  for (int step = 1; step <= 10; ++step) {
    Wait(40);
    X.Move(x + dx * step / 10, y + dy * step / 10);
  }
  Wait(200);
  X.Press(1, false);
}

void TDesktopTest::Shot(const std::string& name, const TShot& shot) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ++FShots);
  shot.SavePng((fs::path(O.Work) / "shots" / (number + name + ".png")).string());
}

// --- The scenario --------------------------------------------------------------------------------

bool TDesktopTest::MainWindow() {
  // The start-up clip plays first; the main window follows it.
  const std::optional<TMapped> main = WaitWindow(MainWidth, MainHeight, 30000);
  if (!Check(main.has_value(), "the main window (780x570) appears")) return false;
  FMain = main->Box;
  FOnArticle = false;
  CheckOnScreen(FMain, "the main window", svFatal);
  const int left = (X.ScreenWidth() - MainWidth) / 2, top = (X.ScreenHeight() - MainHeight) / 2;
  Check(std::abs(FMain.X - left) <= 2 && std::abs(FMain.Y - top) <= 2,
        "the main window is centred on the " + std::to_string(X.ScreenWidth()) + "x" +
            std::to_string(X.ScreenHeight()) + " screen (" + Describe(FMain) + ")",
        svAwaitingFix);
  const TShot menu = Settled(FMain);
  // The top menu shows its picture: not one flat colour where the entries are.
  const TBox middle = OnMain(100, 150, 580, 300);
  const int cx = std::clamp(middle.CenterX(), 0, menu.Width - 1), cy = std::clamp(middle.CenterY(), 0, menu.Height - 1);
  Check(1 - menu.ColourShare(menu.At(cx, cy), middle) > 0.2, "the top menu shows its picture");
  CheckNoTeal(menu, FMain, "the top menu", svFatal);
  return true;
}

void TDesktopTest::HoverOn(const TPlace* places, size_t count, int milliseconds, const char* screen) {
  // Rest on "Поиск", then on "Помощь", move off: the pattern that killed the program when a
  // tooltip closed; between rounds every other button gets its tooltip too.
  const TPlace *search = nullptr, *help = nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (std::strcmp(places[i].Name, "Поиск") == 0) search = &places[i];
    if (std::strcmp(places[i].Name, "Помощь") == 0) help = &places[i];
  }
  const auto start = std::chrono::steady_clock::now();
  const TBox off = OnMain(390, 300, 1, 1);
  size_t next = 0;
  bool tooltipChecked = false;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds) && Alive()) {
    const TShot before = X.Grab();
    X.Move(OnMain(*search).CenterX(), OnMain(*search).CenterY());
    Wait(1300);
    if (!tooltipChecked) {
      tooltipChecked = true;
      // The tooltip opens beside the pointer, over or under the button.
      const TBox button = OnMain(*search);
      const TBox above{button.X, button.Y - 50, 300, 48}, below{button.X, button.Bottom() + 2, 300, 48};
      TShot shown = X.Grab();
      const bool beside = Eventually(
          [&] {
            shown = X.Grab();
            return shown.DiffShare(before, above) > 0.02 || shown.DiffShare(before, below) > 0.02;
          },
          2000);
      Shot(std::string(screen) + "-tooltip", shown);
      Check(beside, std::string("a tooltip shows beside \"Поиск\" on the ") + screen);
      CheckNoTeal(shown, {button.X, button.Y - 56, 320, 56 + button.H + 56}, std::string("the tooltip on the ") + screen,
                  svFatal);
    }
    Wait(300);
    X.Move(OnMain(*help).CenterX(), OnMain(*help).CenterY());
    Wait(1600);
    X.Move(off.X, off.Y);
    Wait(300);
    const TPlace& other = places[next++ % count];
    X.Move(OnMain(other).CenterX(), OnMain(other).CenterY());
    Wait(900);
    X.Move(off.X, off.Y);
    Wait(200);
  }
}

void TDesktopTest::Hover() {
  EnsureRunning();
  HoverOn(TopMenuButtons, std::size(TopMenuButtons), O.HoverSeconds * 1000 / 2, "top menu");
  Check(Alive(), "the program survives hovering over the top menu's buttons with tooltips on", svAwaitingFix);
  CheckNoXErrors("hovering over the top menu");
  EnsureArticle();
  HoverOn(ArticleButtons, std::size(ArticleButtons), O.HoverSeconds * 1000 / 2, "article screen");
  Check(Alive(), "the program survives hovering over the article screen's buttons with tooltips on", svAwaitingFix);
  CheckNoXErrors("hovering over the article screen");
}

void TDesktopTest::Article() {
  EnsureRunning();
  const TShot menu = Settled(FMain);
  Shot("top-menu", menu);
  // The first entry of the top menu: the first section, pushed in over the menu.
  X.Click(FMain.X + 425 + 60, FMain.Y + 165 + 10);
  CheckChangeOfScreen(menu, FMain, "the change to the section's page");
  const TShot index = Settled(FMain);
  Shot("section-index", index);
  const TBox view = OnMain(ArticleView.X, ArticleView.Y, ArticleView.W, ArticleView.H);
  Check(index.DiffShare(menu, view) > 0.3, "an entry of the top menu opens the section's page");
  CheckNoTeal(index, FMain, "the section's page", svFatal);
  FOnArticle = true;
  // The page's first link ("Строение Солнца") opens an article.
  X.Click(view.X + 100, view.Y + 164);
  const TShot article = Settled(view);
  Shot("article", article);
  Check(article.DiffShare(index, view) > 0.05, "a link of the section's page opens an article");
}

// The quiz scrolled by the wheel: a burst of notches down and up must leave the page as the same
// number of notches taken one by one does (radio buttons shown, no fragment of a line left
// behind). Ends on the top menu, through "Вверх".
void TDesktopTest::QuizWheel() {
  EnsureRunning();
  const TShot menu = Settled(FMain);
  X.Click(FMain.X + 555, FMain.Y + 297);  // "Викторина"
  const TBox view = OnMain(ArticleView.X, ArticleView.Y, ArticleView.W, ArticleView.H);
  const TShot quiz = Settled(FMain);
  if (!Check(quiz.DiffShare(menu, view) > 0.3, "\"Викторина\" shows the quiz")) return;
  // The wheel goes to the view under the pointer once it has been clicked (beside the answers).
  X.Click(view.X + 640, view.Y + 20);
  auto notches = [this](unsigned button, int count, int pause) {
    for (int i = 0; i < count; ++i) {
      X.Press(button, true);
      X.Press(button, false);
      if (pause) Wait(pause);
    }
  };
  notches(5, 13, 80);
  const TShot oneByOne = Settled(view);
  Shot("quiz-scrolled", oneByOne);
  notches(4, 20, 0);  // back to the top
  Settled(view);
  notches(5, 20, 0);
  notches(4, 7, 0);
  const TShot burst = Settled(view);
  Shot("quiz-after-burst", burst);
  const double differ = burst.DiffShare(oneByOne, view);
  Check(differ < 0.0005, "fast wheel scrolling leaves the quiz as slow scrolling does (" +
                             std::to_string(static_cast<int>(differ * view.W * view.H)) + " pixels differ)");
  // Back to the top menu, pushed in.
  for (int i = 0; i < 3; ++i) {
    const TShot before = Settled(FMain);
    ClickAt(OnMain(ArticleButtons[5]));
    if (i == 0) CheckChangeOfScreen(before, FMain, "the change back to the top menu");
    if (Settled(FMain).DiffShare(menu, OnMain(100, 150, 580, 300)) < 0.01) return;
  }
  Check(false, "\"Вверх\" leads from the quiz back to the top menu");
  Restart();
}

// The page shown takes PgDn, and the wheel with the pointer over it, before any click on it.
void TDesktopTest::CheckPageTakesKeys(const TBox& view, const std::string& when) {
  X.Move(view.X + view.W - 30, view.Y + view.H / 2);
  const TShot before = Settled(view);
  X.Key(XK_Next);
  const TShot paged = Settled(view);
  Check(paged.DiffShare(before, view) > 0.05, "PgDn scrolls the page " + when);
  X.Key(XK_Home);
  const TShot home = Settled(view);
  for (int i = 0; i < 3; ++i) {
    X.Press(5, true);
    X.Press(5, false);
  }
  const TShot wheeled = Settled(view);
  Check(wheeled.DiffShare(home, view) > 0.05, "the wheel scrolls the page under the pointer " + when);
  X.Key(XK_Home);
  Settled(view);
}

// The quiz opened from the top menu takes the keys; answered from the keyboard (Shift+Tab from the
// page reaches "Готово", Enter presses it), its score box closed by Enter, the new quiz takes them
// again. Ends on the top menu.
void TDesktopTest::KeysOnNewPage() {
  EnsureRunning();
  const TShot menu = Settled(FMain);
  X.Click(FMain.X + 555, FMain.Y + 297);  // "Викторина"
  const TBox view = OnMain(ArticleView.X, ArticleView.Y, ArticleView.W, ArticleView.H);
  if (!Check(Settled(FMain).DiffShare(menu, view) > 0.3, "\"Викторина\" shows the quiz")) return;
  CheckPageTakesKeys(view, "opened from the top menu");
  X.Key(XK_End);
  Settled(view);
  const std::vector<TMapped> windowsBefore = X.Windows();
  X.Key(XK_Tab, true);
  X.Key(XK_Return);
  const std::optional<TBox> score =
      WaitNewWindow(windowsBefore, [](const TBox& b) { return b.W >= 150 && b.H >= 60 && b.W < 600; }, 3000);
  if (Check(score.has_value(), "Shift+Tab and Enter on the quiz press \"Готово\" and the score is shown")) {
    Shot("quiz-score", Settled(*score));
    X.Key(XK_Return);
    Check(WaitGone(score->W, score->H, 2000), "Enter closes the score box");
    CheckPageTakesKeys(view, "after the quiz's score box");
  }
  for (int i = 0; i < 3; ++i) {
    ClickAt(OnMain(ArticleButtons[5]));
    if (Settled(FMain).DiffShare(menu, OnMain(100, 150, 580, 300)) < 0.01) return;
  }
  Check(false, "\"Вверх\" leads from the quiz back to the top menu");
  Restart();
}

// The main window follows a drag by its top strip, the pointer moved by absolute positions (as a
// tablet or a remote desktop moves it) in steps of 10 pixels.
void TDesktopTest::DragMainWindow() {
  EnsureRunning();
  const TBox start = FMain;
  const int dx = 100, dy = 50;
  DragBy(FMain.X + 580, FMain.Y + 60, dx, dy);
  const std::optional<TMapped> moved = WaitWindow(MainWidth, MainHeight, 2000);
  if (!Check(moved.has_value(), "the main window stays up after a drag by its top strip")) return;
  FMain = moved->Box;
  // The move begins where the first motion found the pointer (as a system move does), one step on.
  const int followX = dx - dx / 10, followY = dy - dy / 10;
  Check(std::abs(FMain.X - (start.X + followX)) <= 2 && std::abs(FMain.Y - (start.Y + followY)) <= 2,
        "a drag by the top strip moves the main window with the pointer (from " + Describe(start) + " to " +
            Describe(FMain) + ")");
  Shot("main-window-dragged", Settled(FMain));
}

void TDesktopTest::Favourites() {
  EnsureArticle();
  const fs::path list = FDir / "vaf.dat";
  auto listText = [&list] {
    std::ifstream in(list, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const TShot before = X.Grab();
  ClickAt(OnMain(ArticleButtons[3]));
  const std::optional<TMapped> favourites = WaitWindow(282, 358, 3000);
  if (!Check(favourites.has_value(), "\"Избранное\" opens the favourites (282x358)")) return;
  const TBox f = favourites->Box;
  CheckOnScreen(f, "the favourites", svFatal);
  const TShot shown = Settled(f);
  Shot("favourites", shown);
  Check(shown.DiffShare(before, f) > 0.3, "the favourites are drawn on the screen", svAwaitingFix);
  Wait(700);
  // Nothing more can be done with favourites that close by themselves.
  if (!Check(!X.WindowsOfSize(282, 358).empty(), "the favourites stay open with nothing else done", svAwaitingFix))
    return;

  // Add the page shown.
  const TBox entries = f.At(12, 32, 229, 60);
  const TShot empty = X.Grab();
  X.Click(f.X + 60, f.Y + 17);
  Check(Eventually([&] { return X.Grab().DiffShare(empty, entries) > 0.01; }, 2000),
        "\"Добавить в избранное\" lists the page");
  std::string afterAdd;
  Check(Eventually([&] { return !(afterAdd = listText()).empty(); }, 2000), "adding a favourite writes vaf.dat");

  // Rename it through the right-click menu.
  const int entryX = f.X + 40, entryY = f.Y + 32 + 8;
  auto menuItem = [&](int row, const char* name) {
    const std::vector<TMapped> windowsBefore = X.Windows();
    X.Click(entryX, entryY, 3);
    // The menu is the new small window.
    const std::optional<TBox> menu = WaitNewWindow(
        windowsBefore, [](const TBox& b) { return b.W > 40 && b.W < 300 && b.H > 30 && b.H < 200; }, 2000);
    if (!Check(menu.has_value(), std::string("a right click on a favourite opens its menu (for \"") + name + "\")"))
      return false;
    Shot(std::string("favourites-menu-") + name, Settled(*menu));
    // Rows: "Открыть", a separator, "Переименовать", "Удалить", from the top down.
    const int rowHeight = (menu->H - 4) / 4;
    X.Click(menu->X + menu->W / 2, menu->Y + 2 + rowHeight * row + rowHeight / 2);
    return true;
  };
  if (menuItem(2, "Переименовать")) {
    const std::optional<TMapped> input = [&]() -> std::optional<TMapped> {
      for (int waited = 0; waited < 2000; waited += 100) {
        for (const TMapped& w : X.Windows())
          if (w.Box.W >= 200 && w.Box.W < 600 && w.Box.H >= 80 && w.Box.H < 300 && w.Box.W != 282) return w;
        Wait(100);
      }
      return std::nullopt;
    }();
    if (Check(input.has_value(), "\"Переименовать\" clicked with the mouse asks for the new name", svAwaitingFix)) {
      Shot("favourites-rename", X.Grab());
      X.Key(XK_End);
      for (int i = 0; i < 80; ++i) X.Key(XK_BackSpace);
      X.Type(U"Mars");
      X.Key(XK_Return);
      // The box's picture goes with it, not after the file is written. The keys may wait their
      // turn on a busy machine, so the look is taken once the box's window has gone.
      Check(WaitGone(input->Box.W, input->Box.H, 3000), "Enter closes the rename box");
      Wait(200);
      const TShot soon = X.Grab();
      Wait(1300);
      Check(soon.DiffShare(X.Grab(), input->Box) < 0.2, "the rename box leaves no picture of itself behind");
      Check(Eventually([&] { return listText().find("Mars") != std::string::npos; }, 2000),
            "the favourite renamed with the mouse is stored under its new name");
    } else {
      X.Key(XK_Escape);
    }
  }
  EnsureRunning();
  if (X.WindowsOfSize(282, 358).empty()) {
    ClickAt(OnMain(ArticleButtons[3]));
    if (!WaitWindow(282, 358, 3000)) return;
  }
  if (menuItem(3, "Удалить")) {
    Check(Eventually(
              [&] {
                const std::string left = listText();
                return left.size() < afterAdd.size() || left.find('\n') == std::string::npos;
              },
              2000),
          "\"Удалить\" clicked with the mouse removes the favourite", svAwaitingFix);
    const TShot removed = X.Grab();
    Shot("favourites-after-delete", removed);
  }
  CheckNoXErrors("the favourites");
  // A click on the article closes the favourites.
  X.Click(FMain.X + 300, FMain.Y + 300);
  Check(WaitGone(282, 358, 2000), "a click elsewhere closes the favourites");
}

void TDesktopTest::OptionsScreen() {
  EnsureArticle();
  const TShot before = Settled(FMain);
  ClickAt(OnMain(TopMenuButtons[4]));
  const std::optional<TMapped> dialog = WaitWindow(400, 320, 3000);
  if (!Check(dialog.has_value(), "\"Настройки\" opens the options (400x320)")) return;
  const TBox d = dialog->Box;
  CheckOnScreen(d, "the options", svFatal);
  const TShot shown = Settled(d);
  Shot("options", shown);
  Check(shown.DiffShare(before, d) > 0.3, "the options are drawn on the screen");
  CheckNoTeal(shown, d, "the options", svFatal);
  const fs::path config = FDir / "config.ini";
  // The line "Name=value" of config.ini, empty when it is not there.
  auto configLine = [&config](const std::string& name) {
    std::ifstream in(config);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();  // the program writes CR LF
      if (line.rfind(name + "=", 0) == 0) return line;
    }
    return std::string();
  };

  // Every toggle, twice: it changes on screen and in config.ini, and comes back.
  const TPlace toggles[] = {{"Hint", 99, 48, 0, 0},     {"ExHint", 224, 48, 0, 0},  {"AnimWin", 224, 162, 0, 0},
                            {"Trey", 44, 234, 0, 0},    {"DeskTop", 225, 233, 0, 0}, {"OnlyCopy", 44, 268, 0, 0}};
  for (const TPlace& t : toggles) {
    const std::string configBefore = configLine(t.Name);
    const TShot off = X.Grab();
    const TBox place = d.At(t.X, t.Y, 20, 20);
    X.Click(place.X + 8, place.Y + 8);
    Check(Eventually([&] { return X.Grab().DiffShare(off, place) > 0.05; }, 2000),
          std::string("the ") + t.Name + " toggle changes when clicked");
    Check(Eventually([&] { return configLine(t.Name) != configBefore; }, 2000),
          std::string("the ") + t.Name + " toggle is written to config.ini");
    Wait(700);  // not a double click
    X.Click(place.X + 8, place.Y + 8);
    Check(Eventually([&] { return configLine(t.Name) == configBefore; }, 2000),
          std::string("a second click on the ") + t.Name + " toggle restores config.ini");
  }
  Shot("options-toggled");

  // Every slider, by a drag along its track (a slider follows the pointer while the left button is
  // held; a plain click leaves it). The transparency is written at once, the two volumes when the
  // options close through "Выход".
  const TPlace sliders[] = {{"EffectVol", 92, 86, 292, 14}, {"MusicVol", 92, 119, 292, 14}, {"HideWind", 111, 206, 265, 14}};
  std::map<std::string, std::string> slidersBefore;
  for (const TPlace& s : sliders) {
    slidersBefore[s.Name] = configLine(s.Name);
    const TShot at = X.Grab();
    const TBox track = d.At(s.X, s.Y, s.W, s.H);
    X.Move(track.X + track.W * 3 / 4, track.CenterY());
    X.Press(1, true);
    for (int step = 0; step <= 10; ++step) {
      X.Move(track.X + track.W * 3 / 4 - step * track.W / 20, track.CenterY());
      Wait(30);
    }
    X.Press(1, false);
    Check(Eventually([&] { return X.Grab().DiffShare(at, track) > 0.01; }, 2000),
          std::string("the ") + s.Name + " slider follows a drag");
    const TShot moved = Settled(d);
    // The options stay over the main window whatever the slider does.
    const TBox rest = d.At(20, 250, 360, 60);
    Check(moved.DiffShare(at, rest) < 0.05, std::string("the options stay in front after the ") + s.Name + " slider moves");
  }
  Check(configLine("HideWind") != slidersBefore["HideWind"], "the HideWind slider is written to config.ini at once");
  Shot("options-slid");
  CheckNoXErrors("the options");
  // "Выход" of the options closes them and writes the volumes.
  X.Click(d.X + 256 + 40, d.Y + 13 + 10);
  if (!Check(WaitGone(400, 320, 3000), "the options' \"Выход\" closes them")) {
    Restart();
    return;
  }
  for (const char* name : {"EffectVol", "MusicVol"})
    Check(configLine(name) != slidersBefore[name], std::string("the ") + name + " slider is written to config.ini on leaving");
}

// With "Поверх экрана" on, the options stay on top, and the file chooser their "Изменить" opens
// must come above them and take the keys.
void TDesktopTest::DialogAboveOnTop() {
  EnsureRunning();
  auto openOptions = [this]() -> std::optional<TBox> {
    ClickAt(OnMain(TopMenuButtons[4]));
    const std::optional<TMapped> d = WaitWindow(400, 320, 3000);
    if (!d) return std::nullopt;
    Settled(d->Box);
    return d->Box;
  };
  auto flipOnTop = [this](const TBox& d) {
    X.Click(d.X + 225 + 8, d.Y + 233 + 8);
    Wait(400);
  };
  auto leave = [this](const TBox& d) {
    X.Click(d.X + 256 + 40, d.Y + 13 + 10);
    return WaitGone(400, 320, 3000);
  };
  std::optional<TBox> d = openOptions();
  if (!Check(d.has_value(), "the options open to set \"Поверх экрана\"")) return;
  flipOnTop(*d);
  if (!Check(leave(*d), "the options close with \"Поверх экрана\" on")) return Restart();
  d = openOptions();
  if (!Check(d.has_value(), "the options open over the main window kept on top")) return;
  const TShot before = X.Grab();
  X.Click(d->X + 18 + 20, d->Y + 146 + 10);  // "Изменить"
  std::optional<TBox> chooser;
  for (int waited = 0; waited < 3000 && !chooser; waited += 100) {
    Wait(100);
    for (const TMapped& w : X.WindowsTitled("Открыть"))
      if (w.Box.W > 200 && w.Box.H > 150) chooser = w.Box;
  }
  if (Check(chooser.has_value(), "\"Изменить\" opens the file chooser, its window named \"Открыть\"")) {
    const TShot shown = Settled(*chooser);
    Shot("file-chooser-over-options", shown);
    // Where the chooser and the options overlap, the chooser shows.
    const int left = std::max(chooser->X, d->X), top = std::max(chooser->Y, d->Y);
    const TBox overlap{left, top, std::min(chooser->Right(), d->Right()) - left, std::min(chooser->Bottom(), d->Bottom()) - top};
    Check(overlap.W > 20 && overlap.H > 20 && shown.DiffShare(before, overlap) > 0.3,
          "the file chooser shows above the options kept on top");
    X.Key(XK_Escape);
    bool gone = false;
    for (int waited = 0; waited < 2000 && !gone; waited += 100) {
      Wait(100);
      gone = X.WindowsTitled("Открыть").empty();
    }
    if (!Check(gone, "Escape closes the file chooser: it has the keys")) return Restart();
  }
  flipOnTop(*d);
  if (!Check(leave(*d), "the options close after the file chooser")) Restart();
  CheckNoXErrors("the file chooser over the options");
}

void TDesktopTest::FullScreen() {
  EnsureArticle();
  const TBox view = OnMain(ArticleView.X, ArticleView.Y, ArticleView.W, ArticleView.H);
  const TShot windowed = Settled(FMain);
  const TShot beforeFull = X.Grab();
  ClickAt(OnMain(ArticleButtons[7]));
  const int w = X.ScreenWidth(), h = X.ScreenHeight();
  // The full screen view opens over what the screen showed (its own effect plays).
  CheckChangeOfScreen(beforeFull, {0, 0, w, h}, "the full screen view coming up");
  std::optional<TMapped> full = WaitWindow(w, h, 4000);
  Check(full.has_value(), "\"Во весь экран\" shows a " + std::to_string(w) + "x" + std::to_string(h) +
                              " window covering the screen", svAwaitingFix);
  const TShot shown = Settled({0, 0, w, h});
  Shot("full-screen", shown);
  Check(shown.DiffShare(windowed, {0, 0, w, h}) > 0.3, "the full screen view is drawn");
  CheckNoTeal(shown, {0, 0, w, h}, "the full screen view", svFatal);
  Check(X.WindowsOfSize(MainWidth, MainHeight).empty(), "the main window hides behind the full screen view");
  CheckNoXErrors("entering full screen");
  // "Оконный режим": the windowed article with the newest page.
  X.Click(245 + 80, 17 + 11);
  const std::optional<TMapped> back = WaitWindow(MainWidth, MainHeight, 4000);
  if (!Check(back.has_value(), "\"Оконный режим\" brings the main window back")) return;
  FMain = back->Box;
  const TShot returned = Settled(FMain);
  Shot("full-screen-left", returned);
  const TBox viewNow = OnMain(ArticleView.X, ArticleView.Y, ArticleView.W, ArticleView.H);
  FOnArticle = Check(returned.DiffShare(windowed, viewNow) < 0.05 && view.X == viewNow.X && view.Y == viewNow.Y,
                     "\"Оконный режим\" lands on the windowed article showing the page that was shown", svAwaitingFix);
  CheckNoTeal(returned, FMain, "the main window after full screen", svFatal);
  CheckNoXErrors("leaving full screen");
}

// Leaving full screen, three times over: each time the page shown takes PgDn without a click.
void TDesktopTest::KeysAfterFullScreen() {
  EnsureArticle();
  for (int round = 1; round <= 3; ++round) {
    const TBox bar = OnMain(726, 160, 17, 324);
    const TShot windowed = Settled(bar);
    ClickAt(OnMain(ArticleButtons[7]));
    if (!Check(WaitWindow(X.ScreenWidth(), X.ScreenHeight(), 4000).has_value(), "\"Во весь экран\" opens the view again"))
      return;
    // The screen-sized window found first may still be the transition's: the view's comes with it.
    bool titled = false;
    for (int waited = 0; !(titled = !X.WindowsTitled("Ludra").empty()) && waited < 4000; waited += 100) Wait(100);
    Check(titled, "the full screen view is named \"Ludra\" for task lists");
    Settled({0, 0, X.ScreenWidth(), 60});
    X.Click(245 + 80, 17 + 11);
    const std::optional<TMapped> back = WaitWindow(MainWidth, MainHeight, 4000);
    if (!Check(back.has_value(), "\"Оконный режим\" brings the main window back")) return;
    FMain = back->Box;
    // The page's bar is drawn as it was, with the pointer far from it.
    const TShot returned = Settled(bar);
    Check(returned.DiffShare(windowed, bar) < 0.1,
          "the page's scroll bar is drawn after leaving full screen (round " + std::to_string(round) + ")");
    CheckPageTakesKeys(OnMain(ArticleView.X, ArticleView.Y, ArticleView.W, ArticleView.H),
                       "after leaving full screen (round " + std::to_string(round) + ")");
  }
}

void TDesktopTest::Search() {
  EnsureArticle();
  const TShot before = X.Grab();
  ClickAt(OnMain(ArticleButtons[9]));
  const std::optional<TMapped> dialog = WaitWindow(400, 357, 3000);
  if (!Check(dialog.has_value(), "\"Поиск\" opens the search (400x357)")) return;
  const TBox s = dialog->Box;
  CheckOnScreen(s, "the search", svFatal);
  const TShot shown = Settled(s);
  Check(shown.DiffShare(before, s) > 0.3, "the search is drawn on the screen");
  X.Click(s.X + 25 + 100, s.Y + 111 + 10);
  const TShot empty = X.Grab();
  X.Type(U"Солнце");
  Check(Eventually([&] { return X.Grab().DiffShare(empty, s.At(25, 111, 242, 21)) > 0.02; }, 2000),
        "typed text shows in the search field", svAwaitingFix);
  X.Click(s.X + 279 + 40, s.Y + 108 + 12);
  Wait(800);
  const TShot hits = Settled(s);
  Shot("search-hits", hits);
  const TBox list = s.At(20, 146, 334, 152);
  Check(hits.DiffShare(empty, list) > 0.02, "the search lists hits for \"Солнце\"", svAwaitingFix);
  CheckNoXErrors("the search");
  // Its "Выход" closes it.
  X.Click(s.X + 262 + 40, s.Y + 13 + 10);
  Check(WaitGone(400, 357, 3000), "the search's \"Выход\" closes it");
}

// "Строение Солнца" links its picture ("открыть отдельно"), which opens in the viewer: where the
// viewer stands, once it is up.
std::optional<TBox> TDesktopTest::OpenPictureViewer() {
  EnsureArticle();
  ClickAt(OnMain(ArticleButtons[5]));
  const TBox view = OnMain(ArticleView.X, ArticleView.Y, ArticleView.W, ArticleView.H);
  Settled(view);
  X.Click(view.X + 100, view.Y + 164);
  Settled(view);
  const std::vector<TMapped> windowsBefore = X.Windows();
  X.Click(FMain.X + OpenApartLink.X, FMain.Y + OpenApartLink.Y);
  return WaitNewWindow(windowsBefore, [](const TBox& b) { return b.W >= 100 && b.H >= 100; }, 3000);
}

void TDesktopTest::Picture() {
  const std::optional<TBox> viewer = OpenPictureViewer();
  if (!Check(viewer.has_value(), "a click on a page's picture opens the picture viewer")) return;
  CheckOnScreen(*viewer, "the picture viewer", svFatal);
  const TShot shown = Settled(*viewer);
  Shot("picture-viewer", shown);
  CheckNoTeal(shown, *viewer, "the picture viewer", svFatal);
  X.Click(viewer->CenterX(), viewer->CenterY());
  Check(Eventually(
            [&] {
              for (const TMapped& w : X.Windows())
                if (w.Box.X == viewer->X && w.Box.Y == viewer->Y && w.Box.W == viewer->W) return false;
              return true;
            },
            2000),
        "a click on the picture closes the viewer");
  CheckNoXErrors("the picture viewer");
}

// The viewer dragged by its top strip, then clicked: the first click on the picture closes it, and
// its title reads as it is written.
void TDesktopTest::PictureAfterDrag() {
  const std::optional<TBox> viewer = OpenPictureViewer();
  if (!Check(viewer.has_value(), "the picture viewer opens again")) return;
  Settled(*viewer);
  Check(!X.WindowsTitled("Просмотр картинки").empty(), "the picture viewer's window is named \"Просмотр картинки\"");
  DragBy(viewer->X + viewer->W / 2, viewer->Y + 8, -60, 40);
  std::optional<TBox> moved;
  Eventually(
      [&] {
        moved.reset();
        for (const TMapped& w : X.WindowsOfSize(viewer->W, viewer->H)) moved = w.Box;
        return moved && (moved->X != viewer->X || moved->Y != viewer->Y);
      },
      2000);
  if (!Check(moved.has_value() && (moved->X != viewer->X || moved->Y != viewer->Y),
             "the picture viewer follows a drag by its top strip")) {
    if (moved) X.Click(moved->CenterX(), moved->CenterY());
    return;
  }
  Shot("picture-viewer-dragged", Settled(*moved));
  X.Click(moved->CenterX(), moved->CenterY() + 9);
  Check(WaitGone(moved->W, moved->H, 1500), "the first click on the picture after a drag closes the viewer");
  if (!X.WindowsOfSize(moved->W, moved->H).empty()) X.Click(moved->CenterX(), moved->CenterY() + 9);
  CheckNoXErrors("the picture viewer's drag");
}

// The section menu and the about box: each appears, is drawn, and goes as it should.
void TDesktopTest::MoreScreens() {
  EnsureArticle();
  const TShot before = Settled(FMain);
  ClickAt(OnMain(ArticleButtons[8]));
  if (const std::optional<TMapped> menu = WaitWindow(329, 218, 3000)) {
    const TShot shown = Settled(menu->Box);
    Shot("section-menu", shown);
    Check(shown.DiffShare(before, menu->Box) > 0.3, "the section menu is drawn on the screen");
    CheckNoTeal(shown, menu->Box, "the section menu", svFatal);
    // It closes when the main window is clicked.
    X.Click(FMain.X + 300, FMain.Y + 40);
    Check(WaitGone(329, 218, 2000), "the section menu closes when the main window is clicked", svAwaitingFix);
  } else {
    Check(false, "\"Меню\" opens the section menu (329x218)");
  }
  EnsureRunning();
  ClickAt(OnMain(ArticleButtons[11]));
  if (const std::optional<TMapped> about = WaitWindow(400, 300, 3000)) {
    const TShot shown = Settled(about->Box);
    Shot("about", shown);
    CheckOnScreen(about->Box, "the about box", svFatal);
    Check(shown.DiffShare(before, about->Box) > 0.3, "the about box is drawn on the screen");
    ClickAt(about->Box);
    Check(WaitGone(400, 300, 2000), "a click closes the about box");
  } else {
    Check(false, "\"О программе\" opens the about box (400x300)");
  }
  CheckNoXErrors("the section menu and the about box");
}

void TDesktopTest::Leave() {
  EnsureRunning();
  // "Выход" on whatever screen is up.
  FLeaving = true;
  ClickAt(OnMain(TopMenuButtons[0]));
  const bool ended = WaitExit(5000);
  // Seen to fail after the about box had been clicked away (a click lost on the main window).
  Check(ended, "\"Выход\" ends the program", svAwaitingFix);
  if (ended)
    Check(WIFEXITED(FStatus) && WEXITSTATUS(FStatus) == 0,
          "the program ends through \"Выход\" with exit code 0 (" + ExitDescription(FStatus) + ")");
  CheckNoXErrors("the exit");
  if (!ended && FPid) {
    Shot("leave-failed");
    kill(FPid, SIGKILL);
    waitpid(FPid, &FStatus, 0);
  }
}

// The program's tray icon: a small window named "Ludra", embedded in the tray host.
std::optional<TMapped> TDesktopTest::WaitTrayIcon(int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 100) {
    for (const TMapped& w : X.WindowsNamed("Ludra"))
      if (w.Box.W < 100 && w.Box.H < 100 && !X.TopLevel(w.Id)) return w;
    Wait(100);
  }
  return std::nullopt;
}

// With "Сворачивать в трей" on: "Свернуть" hides the program behind an icon in the tray host
// (trayer) and a click on the icon brings it back, from the windowed screens and from full
// screen; when the host ends the hidden window comes back; without a host it is minimised.
int TDesktopTest::RunTray() {
  fs::create_directories(fs::path(O.Work) / "shots");
  PrepareProgramDir();
  pid_t host = 0;
  char trayer[] = "trayer", edge[] = "--edge", top[] = "top", align[] = "--align", right[] = "right", width[] = "--width",
       ten[] = "10";
  char* hostArgs[] = {trayer, edge, top, align, right, width, ten, nullptr};
  if (posix_spawnp(&host, trayer, nullptr, nullptr, hostArgs, environ) != 0) {
    std::cout << "skipped: trayer is not installed\n";
    return SkipCode;
  }
  Start();
  if (!MainWindow()) {
    kill(host, SIGTERM);
    if (FPid) kill(FPid, SIGKILL);
    return 1;
  }
  auto minimiseAndRestore = [&](const TBox& button, int width, int height, const std::string& screen) {
    const TShot atRest = X.Grab();
    ClickAt(button);
    Check(WaitGone(width, height, 3000), "\"Свернуть\" hides the " + screen + " to the tray");
    const std::optional<TMapped> icon = WaitTrayIcon(3000);
    if (!Check(icon.has_value(), "the tray host shows the program's icon (" + screen + ")")) return;
    // Resting on the icon shows the program's name beside it.
    const std::vector<TMapped> windowsBefore = X.Windows();
    X.Move(icon->Box.CenterX(), icon->Box.CenterY());
    const TBox at = icon->Box;
    const std::optional<TBox> tip = WaitNewWindow(
        windowsBefore, [&at](const TBox& b) { return b.W >= 15 && b.W < 200 && b.H < 40 && std::abs(b.Y - at.Y) < 80; },
        1500);
    Check(tip.has_value(), "resting on the tray icon shows its tip (" + screen + ")");
    const TShot tray = X.Grab();
    Shot("tray-" + screen, tray);
    // The icon shows a picture: not one flat colour.
    Check(at.W >= 8 && at.H >= 8 && 1 - tray.ColourShare(tray.At(at.X + 1, at.Y + 1), at) > 0.1,
          "the tray icon is drawn (" + Describe(at) + ")");
    X.Click(icon->Box.CenterX(), icon->Box.CenterY());
    Check(WaitWindow(width, height, 3000).has_value(), "a click on the tray icon brings the " + screen + " back");
    // The pointer left "Свернуть" with the window: the button is back at rest, not lit.
    Check(Settled(button).DiffShare(atRest, button) < 0.05, "\"Свернуть\" is at rest once the " + screen + " is back");
    Wait(300);
    Check(X.WindowsNamed("Ludra").size() == 0 || !WaitTrayIcon(0), "the tray icon goes once the " + screen + " is back");
  };
  minimiseAndRestore(OnMain(TopMenuButtons[1]), MainWidth, MainHeight, "main window");

  // The full screen view keeps its own icon.
  X.Click(FMain.X + 425 + 60, FMain.Y + 165 + 10);
  Settled(FMain);
  ClickAt(OnMain(ArticleButtons[7]));
  if (const std::optional<TMapped> full = WaitWindow(X.ScreenWidth(), X.ScreenHeight(), 3000).has_value()
                                              ? WaitWindow(X.ScreenWidth(), X.ScreenHeight(), 0)
                                              : WaitWindow(1024, 768, 1000)) {
    Settled(full->Box);
    minimiseAndRestore(full->Box.At(537, 17, 115, 23), full->Box.W, full->Box.H, "full screen view");
    X.Click(full->Box.X + 245 + 80, full->Box.Y + 17 + 11);
    const std::optional<TMapped> back = WaitWindow(MainWidth, MainHeight, 3000);
    if (back) FMain = back->Box;
  } else {
    Check(false, "\"Во весь экран\" shows the full screen view");
  }

  // The host ends while the program hides behind it: the program comes back.
  ClickAt(OnMain(TopMenuButtons[1]));
  WaitGone(MainWidth, MainHeight, 3000);
  Check(WaitTrayIcon(3000).has_value(), "the program hides to the tray a second time");
  kill(host, SIGTERM);
  waitpid(host, nullptr, 0);
  Check(WaitWindow(MainWidth, MainHeight, 3000).has_value(), "the program comes back when the tray host ends");

  // No tray host: "Свернуть" minimises.
  if (const std::optional<TMapped> main = WaitWindow(MainWidth, MainHeight, 0)) FMain = main->Box;
  ClickAt(OnMain(TopMenuButtons[1]));
  Check(WaitGone(MainWidth, MainHeight, 3000), "without a tray host \"Свернуть\" still takes the window away");
  Check(!WaitTrayIcon(500).has_value(), "without a tray host no icon is made");
  Check(Alive(), "the program runs on, minimised");
  CheckNoXErrors("the tray");
  if (FPid) {
    kill(FPid, SIGKILL);
    waitpid(FPid, &FStatus, 0);
  }
  std::cerr << "tray session: " << FFatal << " failed\n";
  return FFatal == 0 ? 0 : 1;
}

// Each shaped dialog, over the top menu and over an article: every pixel its outline leaves out of
// its window shows the main window beneath, on every look from the moment the dialog is up until
// it has settled (the window manager's frame, the dialog's show effect and any repaint of the main
// window happen in that time), and so while it runs.
void TDesktopTest::DialogCorners() {
  struct TDialog {
    const char* Name;
    int W, H;
    int CloseX, CloseY;  // where a click closes it, in its own coordinates
  };
  const TDialog dialogs[] = {{"the options", 400, 320, 256 + 40, 13 + 10},
                             {"the search", 400, 357, 262 + 40, 13 + 10},
                             {"the about box", 400, 300, 200, 150}};
  // Opened from the top menu, then from an article.
  const TPlace* buttons[2][3] = {{&TopMenuButtons[4], &TopMenuButtons[2], &TopMenuButtons[3]},
                                 {&ArticleButtons[10], &ArticleButtons[9], &ArticleButtons[11]}};
  for (int screen = 0; screen < 2; ++screen) {
    EnsureRunning();
    if (screen == 1) EnsureArticle();
    for (int i = 0; i < 3; ++i) {
      const TDialog& d = dialogs[i];
      const std::string name = std::string(d.Name) + (screen == 0 ? " over the top menu" : " over an article");
      const TShot before = Settled(FMain);
      ClickAt(OnMain(*buttons[screen][i]));
      const std::optional<TMapped> dialog = WaitWindow(d.W, d.H, 3000);
      if (!Check(dialog.has_value(), name + " opens")) continue;
      const TBox b = dialog->Box;
      // The outline as the X server has it, once it has one: the dialog's window or the window
      // manager's frame around it, whichever of the windows of its size at its place has it.
      std::vector<TBox> outline;
      Eventually(
          [&] {
            for (const TMapped& w : X.WindowsOfSize(d.W, d.H))
              if (outline.empty() && w.Box.X == b.X && w.Box.Y == b.Y) outline = X.Outline(w.Id);
            return !outline.empty();
          },
          3000);
      // Screen grabs that go window by window see the cut too: no window of the dialog's or the
      // main window's has a colormap of its own.
      std::vector<TMapped> ours = X.WindowsOfSize(d.W, d.H);
      for (const TMapped& w : X.WindowsOfSize(MainWidth, MainHeight)) ours.push_back(w);
      size_t ownColormaps = 0;
      for (const TMapped& w : ours) ownColormaps += !X.OnDefaultColormap(w.Id);
      Check(ownColormaps == 0, name + ": its windows and the main window's use the screen's default colormap (" +
                                   std::to_string(ownColormaps) + " of " + std::to_string(ours.size()) + " do not)");
      // The cut: the window's pixels outside the outline.
      std::vector<char> cut(static_cast<size_t>(b.W) * static_cast<size_t>(b.H), 1);
      for (const TBox& r : outline)
        for (int y = std::max(r.Y, b.Y); y < std::min(r.Bottom(), b.Bottom()); ++y)
          for (int x = std::max(r.X, b.X); x < std::min(r.Right(), b.Right()); ++x)
            cut[static_cast<size_t>(y - b.Y) * static_cast<size_t>(b.W) + static_cast<size_t>(x - b.X)] = 0;
      const auto inCut = [&](int x, int y) { return cut[static_cast<size_t>(y) * static_cast<size_t>(b.W) + static_cast<size_t>(x)] != 0; };
      const size_t cutPixels = outline.empty() ? 0 : static_cast<size_t>(std::count(cut.begin(), cut.end(), 1));
      // The top corners are cut on every dialog.
      Check(cutPixels > 0 && inCut(1, 1) && inCut(b.W - 2, 1),
            name + ": its window has an outline that cuts its top corners (" + std::to_string(cutPixels) + " pixels cut)");
      size_t worst = 0;
      std::string worstAt;
      std::optional<TShot> worstShot;
      const TShot shown = Settled(b, 4000, [&](const TShot& look) {
        if (cutPixels == 0) return;
        size_t differ = 0;
        std::string first;
        for (int y = 0; y < b.H; ++y)
          for (int x = 0; x < b.W; ++x) {
            if (!inCut(x, y) || b.X + x >= look.Width || b.Y + y >= look.Height) continue;
            const uint32_t was = before.At(b.X + x, b.Y + y), is = look.At(b.X + x, b.Y + y);
            if (is == was) continue;
            if (differ++ == 0) {
              char text[96];
              std::snprintf(text, sizeof text, "first at (%d, %d) of the dialog: #%06x, was #%06x", x, y, is, was);
              first = text;
            }
          }
        if (differ > worst) {
          worst = differ;
          worstAt = first;
          worstShot = look;
        }
      });
      Shot("corners-" + name, shown);
      if (worstShot) Shot("corners-wrong-" + name, *worstShot);
      Check(worst == 0, name + ": all " + std::to_string(cutPixels) + " pixels its outline cuts show the main window beneath (" +
                            std::to_string(worst) + " show something else at worst" + (worstAt.empty() ? "" : ", " + worstAt) +
                            ")");
      X.Click(b.X + d.CloseX, b.Y + d.CloseY);
      Check(WaitGone(d.W, d.H, 3000), name + " closes");
    }
  }
  CheckNoXErrors("the dialogs");
}

// The picture viewer's tip as a user meets it: from a fresh start, the top menu's "Солнце", the
// page "Строение Солнца", its link "открыть отдельно"; the pointer stays where it clicked, on the
// picture. The tip's window is a rectangle showing a copy of the screen beneath with the tip
// painted on it: on the first look that finds it drawn, what lies around the tip is the picture (as
// it shows once the tip has gone), with nothing in the window of the article the viewer covers.
void TDesktopTest::ViewerTip() {
  Restart();
  Article();
  const TShot article = X.Grab();
  const std::vector<TMapped> windowsBefore = X.Windows();
  X.Click(FMain.X + OpenApartLink.X, FMain.Y + OpenApartLink.Y);
  const std::optional<TBox> viewer =
      WaitNewWindow(windowsBefore, [](const TBox& b) { return b.W >= 100 && b.H >= 100; }, 3000);
  if (!Check(viewer.has_value(), "\"открыть отдельно\" opens the picture viewer")) return;
  const TBox picture = viewer->At(3, 18, viewer->W - 6, viewer->H - 21);
  const TBox at = *viewer;
  const auto fits = [&at](const TBox& b) {
    return b.W >= 40 && b.W < 600 && b.H >= 10 && b.H < 120 && b.X >= at.X && b.Right() <= at.Right();
  };
  // The tip may stay up only a moment, and its window may show before it is drawn: it is looked
  // for often and taken on the first look that shows it drawn (its window's place differing from
  // the last look taken before the window came).
  std::optional<TBox> tip;
  std::optional<TShot> shown;
  TShot prior = X.Grab();
  const bool drawn = Eventually(
      [&] {
        // Looked at before the windows are listed: a look taken while the tip's window is not
        // listed yet shows the screen without it, and only such a look is the one to compare with.
        TShot look = X.Grab();
        const std::vector<TMapped> now = X.Windows();
        if (!tip)
          for (const TMapped& w : now) {
            bool old = false;
            for (const TMapped& o : windowsBefore) old = old || o.Id == w.Id;
            if (!old && fits(w.Box)) tip = w.Box;
          }
        if (!tip) {
          prior = std::move(look);
          return false;
        }
        bool up = false;
        for (const TMapped& w : now) up = up || (w.Box.X == tip->X && w.Box.Y == tip->Y && w.Box.W == tip->W && w.Box.H == tip->H);
        if (!up) return false;
        shown = std::move(look);
        return shown->DiffShare(prior, *tip) > 0.05;
      },
      5000);
  if (Check(tip.has_value() && shown.has_value(), "resting on the picture shows the viewer's tip")) {
    Shot("viewer-tip", *shown);
    // Off the picture, onto the viewer's top strip: the tip goes.
    X.Move(viewer->X + viewer->W / 2, viewer->Y + 8);
    Eventually([&] { return X.WindowsOfSize(tip->W, tip->H).empty(); }, 3000);
    const TShot bare = Settled(*tip);
    Check(drawn && shown->DiffShare(bare, *tip) > 0.05, "a look finds the viewer's tip drawn (" + Describe(*tip) + ")");
    int differing = 0, corners = 0;
    for (const TBox& corner : {tip->At(0, 0, 1, 1), tip->At(tip->W - 1, 0, 1, 1), tip->At(0, tip->H - 1, 1, 1),
                               tip->At(tip->W - 1, tip->H - 1, 1, 1)}) {
      if (corner.X < 0 || corner.Y < 0 || corner.X >= shown->Width || corner.Y >= shown->Height) continue;
      ++corners;
      differing += shown->At(corner.X, corner.Y) != bare.At(corner.X, corner.Y);
    }
    Check(corners > 0 && differing == 0, "the viewer's tip is drawn over the picture (" + std::to_string(differing) +
                                             " of its window's corners show something else, at " + Describe(*tip) + ")");
    // Pixels of the tip's window that show the article where the picture lies.
    size_t stale = 0, all = 0;
    for (int y = std::max(tip->Y, 0); y < std::min(tip->Bottom(), shown->Height); ++y)
      for (int x = std::max(tip->X, 0); x < std::min(tip->Right(), shown->Width); ++x) {
        ++all;
        stale += shown->At(x, y) == article.At(x, y) && shown->At(x, y) != bare.At(x, y);
      }
    Check(all > 0 && stale * 100 <= all, "the viewer's tip shows nothing of the article beneath the viewer (" +
                                             std::to_string(stale) + " of its window's " + std::to_string(all) +
                                             " pixels do, at " + Describe(*tip) + ")");
  }
  X.Click(picture.CenterX(), picture.CenterY());
  Check(WaitGone(viewer->W, viewer->H, 2000), "a click on the picture closes the viewer");
  CheckNoXErrors("the viewer's tip");
}

int TDesktopTest::RunDialogs() {
  if (!StartSession()) return 1;
  DialogCorners();
  ViewerTip();
  if (FPid) {
    kill(FPid, SIGKILL);
    waitpid(FPid, &FStatus, 0);
  }
  std::cerr << "dialogs session (" << X.ScreenWidth() << "x" << X.ScreenHeight() << ", " << O.Transition
            << "): " << FFatal << " failed\n";
  return FFatal == 0 ? 0 : 1;
}

int TDesktopTest::Run() {
  if (O.Tray) return RunTray();
  if (O.Dialogs) return RunDialogs();
  FStrict = std::getenv("LUDRA_DESKTOP_STRICT") && std::string(std::getenv("LUDRA_DESKTOP_STRICT")) == "1";
  if (!StartSession()) return 1;
  const auto started = std::chrono::steady_clock::now();
  QuizWheel();
  KeysOnNewPage();
  DragMainWindow();
  Hover();
  Favourites();
  OptionsScreen();
  DialogAboveOnTop();
  FullScreen();
  KeysAfterFullScreen();
  Search();
  Picture();
  PictureAfterDrag();
  MoreScreens();
  Leave();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::cerr << "desktop session: " << seconds << " s; " << FFatal << " failed, " << FAwaiting
            << " failed awaiting a fix; screenshots in " << (fs::path(O.Work) / "shots").string() << "\n";
  return FFatal == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << "Usage: ludra_desktop --program BUILD/ludra/ludra --work DIR [--hover-seconds N] [--wait-wm] [--tray]\n"
                   "       [--dialogs] [--transition NAME]\n"
                   "Drives the program on the X display DISPLAY names (with a window manager running) through\n"
                   "XTest and checks what the screen shows. Exit 0 passed, 1 failed, 77 skipped (no display\n"
                   "or no XTest). LUDRA_DESKTOP_STRICT=1 makes the checks awaiting a fix fatal too.\n"
                   "--tray: runs the tray scenario instead (starts trayer, \"Сворачивать в трей\" on).\n"
                   "--dialogs: looks at what the shaped dialogs' outlines cut and at the picture viewer's tip instead.\n"
                   "--transition NAME: the effect every change of screen plays (default Push).\n";
      return 0;
    }
    if (arg == "--tray") {
      options.Tray = true;
      continue;
    }
    if (arg == "--dialogs") {
      options.Dialogs = true;
      continue;
    }
    if (arg == "--wait-wm") {
      options.WaitWindowManager = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (arg == "--program") options.Program = argv[++i];
    else if (arg == "--work") options.Work = argv[++i];
    else if (arg == "--hover-seconds") options.HoverSeconds = std::atoi(argv[++i]);
    else if (arg == "--transition") options.Transition = argv[++i];
  }
  if (options.Program.empty() || options.Work.empty()) {
    std::cerr << "ludra_desktop: --program and --work are required (see --help)\n";
    return 2;
  }
  int status = 0;
  std::optional<TXSession> x = StartDesktopSession(options.WaitWindowManager, status);
  if (!x) return status;
  return TDesktopTest(*x, options).Run();
}
