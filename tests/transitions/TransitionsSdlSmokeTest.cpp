// The main window's twelve effects in a real window: under an X server the SDL2 display shows the
// 780 x 570 window switching between two pictures. Half-way through each effect the X screen must
// show something between the two pictures (not the whole of either), and at its end the new one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../../tools/TransitionShow.h"
#include "EffectProbe.h"
#include "XSmoke.h"
#include "platform/base/Clock.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

using namespace platform;

// Of a grid of points of the window on the X screen, how many show picture a's colour and how
// many picture b's (within the X server's rounding).
struct TMatch {
  int A = 0, B = 0, Points = 0;
};

bool Near(const uint8_t rgb[3], TColor c) {
  return std::abs(rgb[0] - GetRValue(c)) <= 8 && std::abs(rgb[1] - GetGValue(c)) <= 8 &&
         std::abs(rgb[2] - GetBValue(c)) <= 8;
}

TMatch Compare(const TXScreen& dump, TPoint origin, TBitmap& a, TBitmap& b) {
  TMatch m;
  uint8_t rgb[3];
  for (int y = 5; y < tools::kShowHeight; y += 37)
    for (int x = 5; x < tools::kShowWidth; x += 41) {
      if (!dump.Pixel(origin.X + x, origin.Y + y, rgb)) continue;
      ++m.Points;
      m.A += Near(rgb, a.Dib()->PixelColor(x, y));
      m.B += Near(rgb, b.Dib()->PixelColor(x, y));
    }
  return m;
}

// Dumps the X screen once the first frame at or past the middle of the pass is shown.
TXScreen MiddleDump;

template <class TEffect>
class TMiddleDump : public TProbed<TEffect> {
public:
  explicit TMiddleDump(TComponent* owner) : TProbed<TEffect>(owner) { this->CostMs = 25; }

  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    if (FShown && MiddleDump.Empty()) MiddleDump = TXScreen::Grab();
    TProbed<TEffect>::DrawFrame(data, frame, step, frameCount, prevFrame);
    FShown = 2 * frame >= frameCount;
  }

private:
  bool FShown = false;
};

std::string RunTwelve() {
  TVirtualClockScope clock;
  ResetTransitionContext();
  tools::TTransitionShow show("");
  auto* list = new TTransitionList(show.Form);
  tools::AddMainWindowEffects<TMiddleDump>(list, show.Form);
  TBitmap pictures[2];
  tools::DrawShowPicture(pictures[0], 0);
  tools::DrawShowPicture(pictures[1], 1);
  show.Form->Show();
  TUiDriver driver;
  driver.RunUntilIdle();
  const TPoint origin = show.Form->ClientToScreen({0, 0});
  std::ostringstream failures;
  for (int i = 0; i < list->Count(); ++i) {
    TTransitionEffect* e = list->GetTransition(i);
    MiddleDump = {};
    TBitmap& from = pictures[show.Shown];
    TBitmap& to = pictures[1 - show.Shown];
    if (!e->Prepare(show.Form, show.Form->ClientRect())) return "fail: " + e->ClassName() + " refused to prepare";
    show.Swap();
    e->Execute();
    driver.RunUntilIdle();
    const TXScreen end = TXScreen::Grab();
    if (MiddleDump.Empty() || end.Empty()) return "skip: cannot read the X screen";
    const TMatch middle = Compare(MiddleDump, origin, from, to);
    const TMatch last = Compare(end, origin, from, to);
    if (middle.Points == 0 || middle.A == middle.Points || middle.B == middle.Points || last.B != last.Points)
      failures << " " << e->ClassName() << " (middle " << middle.A << " old, " << middle.B << " new of "
               << middle.Points << "; end " << last.B << " new of " << last.Points << ")";
  }
  return failures.str().empty() ? "pass: twelve effects" : "fail:" + failures.str();
}

// Runs inside the X server the test below starts; writes its verdict to a file.
TEST(TransitionsSdlSmoke, TwelveEffectsInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict)) return;
  verdict << RunTwelve();
  ResetUi();
}

TEST(TransitionsSdlSmoke, TwelveEffectsOnAnXServer) {
  ExpectPassUnderX("TransitionsSdlSmoke.TwelveEffectsInsideX",
                   std::string(LUDRA_BINARY_DIR) + "/transitions_sdl_smoke_verdict.txt");
}

}  // namespace
}  // namespace transitions
