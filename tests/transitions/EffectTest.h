#pragma once
// The fixture of the effect tests: the virtual screen and clock, and a fresh transition context
// before and after every test.
#include "platform_ui/UiFixture.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/engine/TransitionData.h"

namespace transitions {

class EffectTest : public platform::UiTest {
protected:
  void SetUp() override {
    platform::UiTest::SetUp();
    ResetTransitionContext();
  }
  void TearDown() override {
    ResetTransitionContext();
    platform::UiTest::TearDown();
  }
  // Transition data of a width x height picture, no bitmaps.
  static TTETransitionData Data(int w, int h) {
    TTETransitionData data;
    data.Width = w;
    data.Height = h;
    return data;
  }
};

}  // namespace transitions
