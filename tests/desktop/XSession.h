#pragma once
// The desktop test's view of the X server: what the screen shows (one root picture read back
// with XGetImage), which windows are mapped where, and input through XTest (pointer, buttons,
// keys, any character by borrowing a spare key code).
#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct TBox {
  int X = 0, Y = 0, W = 0, H = 0;
  int Right() const { return X + W; }
  int Bottom() const { return Y + H; }
  TBox At(int dx, int dy, int w, int h) const { return {X + dx, Y + dy, w, h}; }
  int CenterX() const { return X + W / 2; }
  int CenterY() const { return Y + H / 2; }
};

std::string Describe(const TBox& box);

// One picture of the whole screen, 0xRRGGBB a pixel.
struct TShot {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)]; }
  // The share of the box's on-screen pixels that differ from the other picture's.
  double DiffShare(const TShot& other, const TBox& box) const;
  // The share of the box's on-screen pixels of exactly this colour.
  double ColourShare(uint32_t colour, const TBox& box) const;
  void SavePng(const std::string& path) const;
};

struct TMapped {
  Window Id = 0;
  TBox Box;  // root coordinates
};

class TXSession {
public:
  // Null when the display cannot be opened.
  static std::optional<TXSession> Open();
  TXSession(TXSession&& other) noexcept : FDisplay(other.FDisplay), FRoot(other.FRoot) { other.FDisplay = nullptr; }
  TXSession(const TXSession&) = delete;
  TXSession& operator=(const TXSession&) = delete;
  ~TXSession();

  int ScreenWidth() const;
  int ScreenHeight() const;
  bool HasXTest() const;
  // Whether a window manager announces itself on the root window.
  bool WindowManagerRunning() const;

  TShot Grab() const;
  // Every viewable window below the root (frames and the clients inside them), deepest last.
  std::vector<TMapped> Windows() const;
  // The viewable windows of exactly this size that show on the screen.
  std::vector<TMapped> WindowsOfSize(int width, int height) const;

  // The viewable windows whose name (WM_NAME) is this one.
  std::vector<TMapped> WindowsNamed(const std::string& name) const;
  // The viewable windows whose WM_NAME, read in its own encoding, is this UTF-8 title: a title
  // stored as UTF-8 bytes under the STRING (Latin-1) type reads as something else.
  std::vector<TMapped> WindowsTitled(const std::string& utf8) const;
  // Whether the window's parent is the root (not embedded nor framed).
  bool TopLevel(Window window) const;
  // The rectangles of the window's outline (its bounding shape), in root coordinates; empty when
  // the window has no outline of its own (it is its whole rectangle).
  std::vector<TBox> Outline(Window window) const;
  // Whether the window shows through the screen's default colormap. A screen grab that goes window
  // by window (as xwd and import do) takes a window with a colormap of its own whole, outline or not.
  bool OnDefaultColormap(Window window) const;

  // Whether a program holds the pointer (a grab of ours would fail; one that succeeds is let go
  // at once): presses go to that program wherever the pointer is.
  bool PointerGrabbed() const;
  // The window that holds the keyboard focus.
  Window Focus() const;

  void Move(int x, int y);
  void Press(unsigned button, bool down);
  void Click(int x, int y, unsigned button = 1);
  void Key(unsigned long keysym, bool withShift = false);
  // Types text (UTF-32), mapping characters the keyboard lacks onto a spare key code.
  void Type(const std::u32string& text);

private:
  explicit TXSession(Display* display);
  void Flush();
  unsigned KeyCodeFor(unsigned long keysym);

  Display* FDisplay = nullptr;
  Window FRoot = 0;
};

// Sleeps this many milliseconds (the desktop test runs in real time).
void Wait(int milliseconds);

// Whether `holds` comes true within milliseconds, looked at every 50: for what the program does
// in its own time, which a busy machine may put off. What must not happen is looked at after a
// fixed wait instead.
bool Eventually(const std::function<bool()>& holds, int milliseconds);

// The exit status of a scenario that cannot run here (the tests' SKIP_RETURN_CODE).
constexpr int SkipCode = 77;

// The session a desktop scenario drives: the display DISPLAY names (waited for up to 5 s, as the
// server may name it a moment before it takes connections), with XTest, and with a window manager
// running when asked (waited for up to 10 s). Empty when the scenario cannot run, the reason
// printed and status set to the exit code: SkipCode without a display or XTest, 1 without the
// window manager.
std::optional<TXSession> StartDesktopSession(bool waitWindowManager, int& status);

}  // namespace desktop
