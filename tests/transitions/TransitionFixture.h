#pragma once
// Transition tests: a borderless form at the screen's origin holding an area (a panel) in which
// one coloured panel gives way to another, on the virtual clock with a fresh transition context.
// A recording timed effect notes what the engine asks of it and can make frames cost time.
#include <functional>
#include <string>
#include <vector>

#include "platform_ui/UiFixture.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/forms/Form.h"
#include "transitions/engine/TimedTransitionEffect.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {

using namespace platform;

constexpr TColor kOldColor = RGB(0, 160, 0);
constexpr TColor kNewColor = RGB(0, 0, 200);

class TRecordingEffect : public TTimedTransitionEffect {
public:
  explicit TRecordingEffect(TComponent* owner = nullptr) : TTimedTransitionEffect(owner) {
    SetAllowedDirections(DirectionBit(tedNone) | DirectionBit(tedRight) | DirectionBit(tedLeft));
  }
  using TTransitionEffect::CheckAbort;

  int FrameCount = 100;
  int FrameStep = 1;
  uint32_t CostMs = 0;  // the virtual clock moves on by this much in every frame drawn
  bool WantsWorkBitmap = true;
  std::function<void(int frame)> OnFrame;

  std::vector<int> Frames;
  std::vector<double> FrameTimes;  // milliseconds since the first Initialize
  std::vector<int> PassMilliseconds;
  std::vector<TTEEffectDirection> PassDirections;
  std::vector<std::string> Events;

  bool NeedsWorkBitmap() override { return WantsWorkBitmap; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override {
    TTimedTransitionEffect::Initialize(data, frameCount);
    frameCount = FrameCount;
    if (PassMilliseconds.empty()) FStart = AppClock().NowMicroseconds();
    PassMilliseconds.push_back(Milliseconds());
    PassDirections.push_back(DirectionToUse());
    Events.push_back("Initialize");
  }
  void Finalize(TTETransitionData& data) override {
    Events.push_back("Finalize");
    TTimedTransitionEffect::Finalize(data);
  }
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
    Frames.push_back(frame);
    FrameTimes.push_back(static_cast<double>(AppClock().NowMicroseconds() - FStart) / 1000.0);
    if (OnFrame) OnFrame(frame);
    if (CostMs) static_cast<TVirtualClock&>(AppClock()).Advance(CostMs);
  }
  int GetFrameStep() override { return FrameStep; }

private:
  uint64_t FStart = 0;
};

// A recording effect that draws: position n of a pass shows the pass's destination picture over the
// first n / FrameCount of the width and its source picture over the rest. The render window shows
// a frame once it is drawn, so OnFrame (n) still sees position n-1 on the screen.
class TWipeEffect : public TRecordingEffect {
public:
  explicit TWipeEffect(TComponent* owner = nullptr) : TRecordingEffect(owner) {}

protected:
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TRecordingEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
    const int x = data.Width * frame / frameCount;
    HDC dc = data.Canvas()->Handle();
    BitBlt(dc, 0, 0, x, data.Height, data.DstImage->Canvas().Handle(), 0, 0, SRCCOPY);
    BitBlt(dc, x, 0, data.Width - x, data.Height, data.SrcImage->Canvas().Handle(), x, 0, SRCCOPY);
  }
};

class TransitionTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetTransitionContext();
    Form = TForm::Create<TForm>(&*Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBoundsRect({0, 0, 300, 200});
    Area = MakePanel(Form, {20, 20, 220, 140}, RGB(200, 0, 0));
    Old = MakePanel(Area, {0, 0, 200, 120}, kOldColor);
    New = MakePanel(Area, {0, 0, 200, 120}, kNewColor);
    New->Hide();
    Form->Show();
    FDriver.RunUntilIdle();
  }
  void TearDown() override {
    ResetTransitionContext();
    UiTest::TearDown();
  }

  TPanel* MakePanel(TWinControl* parent, TRect bounds, TColor color) {
    auto* panel = new TPanel(Form);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(color);
    panel->SetParent(parent);
    panel->SetBoundsRect(bounds);
    return panel;
  }
  // The change a transition covers.
  void SwapPanels() {
    Old->Hide();
    New->Show();
  }
  // Prepare over the whole area, change it, execute.
  void Play(TTransitionEffect& e) {
    ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
    SwapPanels();
    e.Execute();
  }
  TColor ScreenColor(TPoint p) { return FDriver.Screenshot()->PixelColor(p.X, p.Y); }
  // The middle of the area on the screen.
  TPoint AreaCentre() const { return Area->ClientToScreen({100, 60}); }

  TForm* Form = nullptr;
  TPanel* Area = nullptr;
  TPanel* Old = nullptr;
  TPanel* New = nullptr;
};

}  // namespace transitions
