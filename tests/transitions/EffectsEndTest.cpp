// Every style of every effect ends exactly on the new picture, played through the engine with
// frames that cost time (so the paced loop takes steps above 1) and without time (every step).
#include "EffectProbe.h"
#include "TransitionFixture.h"
#include "../../tools/TransitionShow.h"
#include "transitions/effects/DiagonalTransition.h"
#include "transitions/effects/DripTransition.h"
#include "transitions/effects/FuseTransition.h"
#include "transitions/effects/PushTransition.h"
#include "transitions/effects/RadialTransition.h"
#include "transitions/effects/RollTransition.h"
#include "transitions/effects/WaterfallTransition.h"

namespace transitions {
namespace {

// One effect in one setting. Name becomes the test's suffix, so it must be unique and hold just
// letters, digits and underscores.
struct TEndCase {
  std::string Name;
  // A factory rather than an effect, because each test needs a fresh one, and the frame cost
  // differs between the two tests that share a case.
  std::function<std::unique_ptr<TTimedTransitionEffect>(uint32_t costMs)> Make;
};

// Wraps the effect in TProbed, so that each drawn frame can move the virtual clock, and applies
// setUp to it. The set-up function is captured by value, as the factory runs long after this call
// has returned.
template <class TEffect>
TEndCase Case(std::string name, std::function<void(TEffect&)> setUp) {
  return {std::move(name), [setUp](uint32_t costMs) -> std::unique_ptr<TTimedTransitionEffect> {
            auto e = std::make_unique<TProbed<TEffect>>();
            e->CostMs = costMs;
            setUp(*e);
            return e;
          }};
}

// Adds one case per style and sub-style. subStyles maps a style to its number of sub-styles, and
// both count from 1.
template <class TEffect>
void AddStyles(std::vector<TEndCase>& cases, const std::string& name, int styles,
               const std::function<int(int)>& subStyles) {
  for (int style = 1; style <= styles; ++style)
    for (int sub = 1; sub <= subStyles(style); ++sub)
      cases.push_back(Case<TEffect>(name + "Style" + std::to_string(style) + "Sub" + std::to_string(sub),
                                    [style, sub](TEffect& e) {
                                      e.SetStyle(style);
                                      e.SetSubStyle(sub);
                                    }));
}

std::vector<TEndCase> EndCases() {
  std::vector<TEndCase> cases;
  AddStyles<TDiagonalTransition>(cases, "Diagonal", 2, [](int) { return 4; });
  // Styles 5 and 7 have 16 sub-styles and the other five have 8, which makes 72 radial cases.
  AddStyles<TRadialTransition>(cases, "Radial", 7, [](int style) { return style == 5 || style == 7 ? 16 : 8; });
  const std::pair<TTEEffectDirection, const char*> directions[] = {
      {tedRight, "Right"}, {tedLeft, "Left"}, {tedDown, "Down"}, {tedUp, "Up"}};
  for (const auto& [direction, name] : directions) {
    // Copied because a lambda cannot capture a structured binding before C++20.
    const TTEEffectDirection d = direction;
    cases.push_back(Case<TWaterfallTransition>(std::string("Waterfall") + name, [d](auto& e) { e.SetDirection(d); }));
    cases.push_back(Case<TDripTransition>(std::string("Drip") + name, [d](auto& e) { e.SetDirection(d); }));
    for (bool obscured : {false, true})
      cases.push_back(Case<TPushTransition>(std::string(obscured ? "PushOver" : "Push") + name, [d, obscured](auto& e) {
        e.SetDirection(d);
        e.SetAssumeObscured(obscured);
      }));
    for (bool unroll : {true, false})
      cases.push_back(Case<TRollTransition>(std::string(unroll ? "Unroll" : "Roll") + name, [d, unroll](auto& e) {
        e.SetDirection(d);
        e.SetUnroll(unroll);
      }));
  }
  // Runs from 0 up to and including StyleCount, so style 0 is played as well.
  for (int style = 0; style <= TFuseTransition::StyleCount; ++style)
    cases.push_back(Case<TFuseTransition>("FuseStyle" + std::to_string(style), [style](auto& e) { e.SetStyle(style); }));
  cases.push_back(Case<TFuseTransition>("FuseReversed", [](auto& e) {
    e.SetStyle(8);
    e.SetReversed(true);
  }));
  cases.push_back(Case<TRadialTransition>("RadialSmoothed", [](auto& e) { e.SetSmoothingLevel(2); }));
  cases.push_back(Case<TDiagonalTransition>("DiagonalReversed", [](auto& e) { e.SetReversed(true); }));
  // Size 300 is larger than both sides of the 200 x 120 area, so the roll has to cope with being
  // bigger than what it covers.
  cases.push_back(Case<TRollTransition>("RollFlatThick", [](auto& e) {
    e.SetUse3D(false);
    e.SetSize(300);
  }));
  return cases;
}

class EffectsEndTest : public TransitionTest, public testing::WithParamInterface<TEndCase> {
protected:
  // Compares the 24000 screen pixels of the area and counts the wrong ones, so a bad ending gives
  // one failure with a number instead of thousands.
  void ExpectNewPicture() {
    const auto shot = FDriver.Screenshot();
    const TRect area{Area->ClientToScreen({0, 0}), Area->ClientToScreen({200, 120})};
    int wrong = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) wrong += shot->PixelColor(x, y) != kNewColor;
    EXPECT_EQ(wrong, 0);
  }
};

TEST_P(EffectsEndTest, EndsOnTheNewPictureWithTime) {
  // At 7 ms a frame no more than about 142 frames fit into the 1000 ms, so a longer effect has to
  // skip steps and still end exactly.
  auto e = GetParam().Make(7);
  e->SetMilliseconds(1000);
  Play(*e);
  ExpectNewPicture();
  EXPECT_FALSE(e->Prepared());
}

TEST_P(EffectsEndTest, EndsOnTheNewPictureDrawingEveryStep) {
  // With cost 0 the probe leaves the clock alone, so drawing uses up none of the effect's time.
  auto e = GetParam().Make(0);
  Play(*e);
  ExpectNewPicture();
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectsEndTest, testing::ValuesIn(EndCases()),
                         [](const testing::TestParamInfo<TEndCase>& info) { return info.param.Name; });

// The main window's twelve effects one after another, each switching between the two screens.
TEST_F(TransitionTest, TheMainWindowsTwelveEffectsRunOneAfterAnother) {
  auto* list = new TTransitionList(Form);
  tools::AddMainWindowEffects<TProbed>(list, Form);
  // Asserted rather than expected, because the loop below uses the list's index for names as well.
  ASSERT_EQ(list->Count(), tools::kMainWindowEffectCount);
  const char* const names[] = {"TBlendTransition",  "TBlockTransition",   "TCircleTransition", "TDiagonalTransition",
                               "TDripTransition",   "TFuseTransition",    "TFuseTransition",   "TPushTransition",
                               "TRadialTransition", "TRollTransition",    "TFuseTransition",   "TWaterfallTransition"};
  TPanel* shown = Old;
  TPanel* hidden = New;
  for (int i = 0; i < list->Count(); ++i) {
    TTransitionEffect* e = list->GetTransition(i);
    EXPECT_EQ(e->ClassName(), names[i]);
    // Serves as a flag: OnStartTransition turns it to -1, which proves below that the transition
    // really started.
    int frames = 0;
    e->OnStartTransition = [&frames](TObject*) { frames = -1; };
    // Prepare comes before the panels are switched, while the old one is still showing. Execute
    // then plays towards the panel made visible in between.
    ASSERT_TRUE(e->Prepare(Area, Area->ClientRect())) << i;
    shown->Hide();
    hidden->Show();
    e->Execute();
    // Swapped before the checks, so shown is the panel just revealed and also the starting point
    // of the next effect.
    std::swap(shown, hidden);
    EXPECT_EQ(frames, -1) << names[i];
    EXPECT_EQ(ScreenColor(AreaCentre()), shown->Color()) << names[i];
    // A point near the lower left corner of the area, in case an effect finishes the middle but
    // not the edge.
    EXPECT_EQ(ScreenColor(Area->ClientToScreen({3, 117})), shown->Color()) << names[i];
  }
}

}  // namespace
}  // namespace transitions
