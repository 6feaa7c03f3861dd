#pragma once
// Scripted input and loop control for tests and tools: pointer moves, clicks, drags, keys, typed
// text and the wheel go in as a user's would; "run until idle" empties the queue (paints and due
// timers included) and "advance" walks a virtual clock forward timer by timer.
#include <string>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TUiDriver {
public:
  // Screen coordinates throughout.
  void MoveTo(TPoint p);
  void Press(TPoint p, int button = 0);
  void Release(TPoint p, int button = 0);
  void Click(TPoint p, int button = 0);
  void DoubleClick(TPoint p, int button = 0);
  // Moves in steps from one point to another with the button held.
  void Drag(TPoint from, TPoint to, int steps = 4, int button = 0);
  void KeyDown(int vk);
  void KeyUp(int vk);
  void Key(int vk);
  // Text in UTF-8; each character arrives as WM_CHAR (code page 1251) or WM_UNICHAR.
  void TypeText(const std::string& utf8);
  // Input-method text in UTF-8: being composed, or (commit) the result that ends the composition.
  void ComposeText(const std::string& utf8, bool commit);
  void Wheel(int delta, TPoint p);

  // Dispatches until nothing is left to do now; returns the number of messages handled.
  int RunUntilIdle();
  // Moves the (virtual) application clock on by milliseconds, stopping at every timer due on the
  // way and running the loop there, so timers fire in order and as often as they would.
  void Advance(uint32_t milliseconds);

  // The composed virtual screen, and one window's part of it.
  std::shared_ptr<TDib> Screenshot() const;
  std::shared_ptr<TDib> WindowShot(HWND hwnd) const;
  void SaveScreenshot(const std::string& path) const;
  void SaveWindowShot(HWND hwnd, const std::string& path) const;
};

}  // namespace platform
