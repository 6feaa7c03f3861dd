#include "platform/ui/windows/UiDriver.h"

#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

void TUiDriver::MoveTo(TPoint p) {
  WindowSystem().Input().InjectMouseMove(p);
  RunUntilIdle();
}

void TUiDriver::Press(TPoint p, int button) {
  WindowSystem().Input().InjectMouseMove(p);
  WindowSystem().Input().InjectMouseButton(button, true, p);
  RunUntilIdle();
}

void TUiDriver::Release(TPoint p, int button) {
  WindowSystem().Input().InjectMouseMove(p);
  WindowSystem().Input().InjectMouseButton(button, false, p);
  RunUntilIdle();
}

void TUiDriver::Click(TPoint p, int button) {
  Press(p, button);
  Release(p, button);
}

void TUiDriver::DoubleClick(TPoint p, int button) {
  Click(p, button);
  Click(p, button);
}

void TUiDriver::Drag(TPoint from, TPoint to, int steps, int button) {
  Press(from, button);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i)
    MoveTo({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
  Release(to, button);
}

void TUiDriver::KeyDown(int vk) {
  WindowSystem().Input().InjectKey(vk, true);
  RunUntilIdle();
}

void TUiDriver::KeyUp(int vk) {
  WindowSystem().Input().InjectKey(vk, false);
  RunUntilIdle();
}

void TUiDriver::Key(int vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void TUiDriver::TypeText(const std::string& utf8) {
  for (char16_t c : Utf8ToUtf16(utf8)) WindowSystem().Input().InjectChar(c);
  RunUntilIdle();
}

void TUiDriver::ComposeText(const std::string& utf8, bool commit) {
  WindowSystem().Input().InjectComposition(Utf8ToUtf16(utf8), commit);
  RunUntilIdle();
}

void TUiDriver::Wheel(int delta, TPoint p) {
  WindowSystem().Input().InjectMouseWheel(delta, p);
  RunUntilIdle();
}

int TUiDriver::RunUntilIdle() {
  int handled = 0;
  // A paint handler that never validates, or a message that posts itself, would spin for ever.
  constexpr int kLimit = 1'000'000;
  while (Application->ProcessMessage()) {
    if (++handled > kLimit) throw EInvalidOperation("The message loop does not come to rest");
  }
  Application->Idle();
  while (Application->ProcessMessage()) {
    if (++handled > kLimit) throw EInvalidOperation("The message loop does not come to rest");
  }
  return handled;
}

void TUiDriver::Advance(uint32_t milliseconds) {
  auto* clock = dynamic_cast<TVirtualClock*>(&AppClock());
  if (!clock) throw EInvalidOperation("Advance needs the virtual clock");
  const uint64_t target = clock->NowMicroseconds() + uint64_t{milliseconds} * 1000;
  RunUntilIdle();
  for (;;) {
    const auto due = WindowSystem().Loop().NextTimerDue();
    const uint64_t now = clock->NowMicroseconds();
    if (!due || *due > target) break;
    if (*due > now) clock->AdvanceMicroseconds(*due - now);
    RunUntilIdle();
  }
  const uint64_t now = clock->NowMicroseconds();
  if (target > now) clock->AdvanceMicroseconds(target - now);
  RunUntilIdle();
}

std::shared_ptr<TDib> TUiDriver::Screenshot() const { return WindowSystem().Screen().ComposeScreen(); }

std::shared_ptr<TDib> TUiDriver::WindowShot(HWND hwnd) const {
  TWindow* w = WindowSystem().Tree().Find(hwnd);
  if (!w) return nullptr;
  TWindow* top = w->TopLevel();
  auto screen = WindowSystem().Screen().ComposeScreen();
  TRect r;
  GetWindowRect(hwnd, &r);
  auto shot = TDib::Create(std::max(1, r.Width()), std::max(1, r.Height()), 32);
  shot->Fill(ColorToRGB(WindowSystem().Screen().DesktopColor()));
  (void)top;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      const int sx = r.Left + x, sy = r.Top + y;
      if (sx >= 0 && sy >= 0 && sx < screen->Width() && sy < screen->Height())
        shot->SetPixelValue(x, y, screen->PixelValue(sx, sy));
    }
  return shot;
}

void TUiDriver::SaveScreenshot(const std::string& path) const { SaveBitmapToPng(*Screenshot(), path); }

void TUiDriver::SaveWindowShot(HWND hwnd, const std::string& path) const {
  if (auto shot = WindowShot(hwnd)) SaveBitmapToPng(*shot, path);
}

}  // namespace platform
