// A child window follows the order of its parent's controls, also when it is made late.
#include "ControlFixture.h"
#include "platform/ui/controls/Panel.h"

namespace platform {
namespace {

using ChildOrderTest = ControlTest;

TEST_F(ChildOrderTest, AWindowMadeLateGoesBelowTheLaterSiblingsThatHaveOne) {
  auto* first = new TPanel(Form);
  first->Hide();
  first->SetParent(Form);
  first->SetBoundsRect({0, 0, 100, 100});
  TPanel* second = Make<TPanel>({50, 50, 150, 150});
  ASSERT_FALSE(first->HandleAllocated());
  first->Show();  // its window is made only now
  FDriver.RunUntilIdle();
  EXPECT_EQ(GetWindow(second->Handle(), GW_HWNDNEXT), first->Handle());
  EXPECT_EQ(WindowFromPoint(Form->ClientToScreen({75, 75})), second->Handle());
  // The last in the order still goes on top.
  auto* third = new TPanel(Form);
  third->Hide();
  third->SetParent(Form);
  third->SetBoundsRect({60, 60, 90, 90});
  third->Show();
  EXPECT_EQ(GetTopWindow(Form->Handle()), third->Handle());
}

}  // namespace
}  // namespace platform
