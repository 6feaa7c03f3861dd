#include "PanelTestUtil.h"
#include "controlkit/controls/SkinFaceController.h"
#include "platform/gfx/text/Font.h"

namespace cktest {
namespace {

using namespace controlkit;

std::string KindName(std::initializer_list<int> set) {
  TSkinStateKey values{2, 2, 2, 2, 2, 2, 2};
  for (int flag : set) values[static_cast<size_t>(flag)] = 1;
  return KindOfFlags(values).Name;
}

TEST(SkinFaceController, KindsAreTriedInPriorityOrder) {
  EXPECT_EQ(KindName({}), "Normal");
  EXPECT_EQ(KindName({sfDisabled, sfFocused}), "Disabled");
  EXPECT_EQ(KindName({sfFocused, sfError}), "Error");
  EXPECT_EQ(KindName({sfFocused, sfHot}), "Focused");
  EXPECT_EQ(KindName({sfHot}), "Hot");
  EXPECT_EQ(KindName({sfHot, sfReadOnly}), "ReadOnly");
  EXPECT_EQ(KindName({sfPressed, sfModified}), "Pressed");
}

// The kinds table row by row, in priority order: each key as stored (seven integers, or more with
// only the first seven counting) reads back as itself, and a control whose flags fit the key and no
// earlier row is of that kind.
TEST(SkinFaceController, EveryKindReadsBackAsItself) {
  struct Row {
    const char* name;
    TSkinStateKey key;
    std::initializer_list<int> flags;  // set flags that make a control of this kind
  };
  const Row rows[] = {
      {"Disabled", {0, 0, 0, 0, 0, 0, 1}, {sfDisabled, sfFocused, sfError}},
      {"Error", {0, 0, 0, 0, 0, 1, 2}, {sfError, sfFocused, sfReadOnly}},
      {"Focused", {1, 0, 0, 0, 0, 2, 2}, {sfFocused, sfHot, sfPressed, sfReadOnly}},
      {"ReadOnly", {2, 0, 0, 0, 1, 2, 2}, {sfReadOnly, sfHot, sfModified}},
      {"Hot", {2, 1, 0, 0, 2, 2, 2}, {sfHot, sfPressed}},
      {"Pressed", {2, 2, 1, 0, 2, 2, 2}, {sfPressed, sfModified}},
      {"Modified", {2, 2, 2, 1, 2, 2, 2}, {sfModified}},
      {"Normal", {2, 2, 2, 2, 2, 2, 2}, {}},
  };
  ASSERT_EQ(StateKinds().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(std::string(StateKinds()[i].Name), row.name);
    EXPECT_EQ(StateKinds()[i].Key, row.key);
    const std::vector<int32_t> stored(row.key.begin(), row.key.end());
    EXPECT_EQ(KindFromStored(stored), row.key);
    std::vector<int32_t> longer = stored;
    longer.insert(longer.end(), {1, 0});
    EXPECT_EQ(KindFromStored(longer), row.key);
    EXPECT_EQ(KindName(row.flags), row.name);
  }
}

TEST(SkinFaceController, StoredKindsUseTheFirstSevenNumbersAndFallBackToNormal) {
  EXPECT_EQ(KindFromStored({2, 1, 0, 0, 2, 2, 2, 9, 9}), KindOfFlags({2, 1, 2, 2, 2, 2, 2}).Key);
  EXPECT_EQ(KindFromStored({0, 0, 0, 0, 0, 0, 1}), StateKinds().front().Key);
  EXPECT_EQ(KindFromStored({1, 1, 1}), NormalKey());
  EXPECT_EQ(KindFromStored({}), NormalKey());
}

TEST(SkinFaceController, SettingObjectsAreNamedByClassAndResolvedByName) {
  TSkinFaceController controller;
  auto& settings = controller.SettingObjects();
  EXPECT_NE(settings.Add("TFont"), nullptr);
  EXPECT_NE(settings.Add("TFont"), nullptr);
  EXPECT_EQ(settings.Add("TButton"), nullptr) << "only the setting classes";
  EXPECT_EQ(settings.Item(0).Name, "TFont0");
  EXPECT_EQ(settings.Item(1).Name, "TFont1");
  auto* color = static_cast<TSkinColorObject*>(settings.Add("TSkinColorObject", "Warm"));
  color->SetColor(platform::clRed);
  TSkinCFCStateObject& hot = controller.AddState(KindOfFlags({2, 1, 2, 2, 2, 2, 2}).Key);
  hot.AddSetting("Warm");
  hot.AddSetting("Missing");
  controller.ResolveNames();
  ASSERT_EQ(hot.Settings().size(), 1u) << "unknown names are dropped";
  EXPECT_EQ(hot.Settings()[0].second, color);

  TSkinFaceController copy;
  copy.Assign(&controller);
  ASSERT_EQ(copy.StateCount(), 1);
  ASSERT_EQ(copy.State(0).Settings().size(), 1u);
  auto* copied = dynamic_cast<TSkinColorObject*>(copy.State(0).Settings()[0].second);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, color) << "the copy holds objects of its own";
  EXPECT_EQ(copied->Color(), platform::clRed);
  settings.Delete(0);
  EXPECT_EQ(settings.Count(), 2);
}

TEST(SkinFaceController, SummariesOfTheSettingClasses) {
  TSkinCtlSettings ctl;
  ctl.SetTransparent(true);
  EXPECT_EQ(ctl.GetSummary(), "Transp.: True, CtlXP: True");
  int changes = 0;
  ctl.OnChange = [&](platform::TObject*) { ++changes; };
  ctl.SetValue(1, false);
  ctl.SetValue(1, false);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(ctl.CtlXP());
}

class FaceControlTest : public PanelTest {};

TEST_F(FaceControlTest, TheHotStateReplacesTheControlsColourOnlyWhileHot) {
  TSkinFaceController controller;
  auto* color = static_cast<TSkinColorObject*>(controller.SettingObjects().Add("TSkinColorObject"));
  color->SetColor(platform::RGB(0, 128, 0));
  controller.AddState(KindOfFlags({2, 1, 2, 2, 2, 2, 2}).Key).AddSetting("TSkinColorObject0");
  controller.ResolveNames();
  TSkinPanelFill* panel = MakeButton(nullptr);
  panel->SetColor(platform::RGB(0, 0, 128));
  panel->SetFaceController(&controller);
  EXPECT_EQ(controller.LinkCount(), 1);
  EXPECT_EQ(panel->GetFaceColor(), platform::RGB(0, 0, 128));
  int enters = 0, exits = 0;
  panel->OnMouseEnter = [&](platform::TObject*) { ++enters; };
  panel->OnMouseExit = [&](platform::TObject*) { ++exits; };
  FDriver.MoveTo({25, 25});
  FDriver.RunUntilIdle();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(panel->GetFaceColor(), platform::RGB(0, 128, 0));
  EXPECT_EQ(ScreenPixel(30, 30), platform::RGB(0, 128, 0));
  panel->SetEnabled(false);
  EXPECT_EQ(panel->GetFaceColor(), platform::RGB(0, 0, 128)) << "no Disabled state: the control's own";
  panel->SetFaceController(nullptr);
  EXPECT_EQ(controller.LinkCount(), 0);
}

TEST_F(FaceControlTest, AFreedControllerIsForgotten) {
  TSkinPanelFill* panel = MakeButton(nullptr);
  {
    TSkinFaceController controller;
    panel->SetFaceController(&controller);
  }
  EXPECT_EQ(panel->FaceController(), nullptr);
  EXPECT_EQ(panel->GetFaceColor(), panel->Color());
}

}  // namespace
}  // namespace cktest
