/*
 * Drives push buttons, check boxes and radio buttons with simulated mouse and keyboard input, then
 * checks the clicks, focus and state that result. Each test places its controls with Make and aims
 * the mouse with At, which takes a point inside the control. Keys go to whichever control has the
 * focus, so a test gives it first, by SetFocus or by a click.
 */
#include "platform/ui/controls/Button.h"

#include "ControlFixture.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/controls/RadioButton.h"

namespace platform {

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, ClickSpaceAndEnterPressAButtonButNotWhenDisabled) {
  TButton* b = Make<TButton>({10, 10, 85, 35});
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  FDriver.Click(At(b, 5, 5));
  b->SetFocus();
  FDriver.Key(VK_SPACE);
  FDriver.Key(VK_RETURN);
  EXPECT_EQ(clicks, 3);
  // Released outside, the press is no click.
  FDriver.Press(At(b, 5, 5));
  // Well outside the button, which spans 10 to 85 across and 10 to 35 down.
  FDriver.Release({300, 200});
  b->SetEnabled(false);
  FDriver.Click(At(b, 5, 5));
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, TabMovesTheFocusInOrderAndBack) {
  TButton* a = Make<TButton>({10, 10, 85, 35});
  TButton* hidden = Make<TButton>({10, 40, 85, 65});
  TCheckBox* c = Make<TCheckBox>({10, 70, 110, 87});
  // Sits between the other two in creation order, so Tab landing on the check box shows that
  // hidden controls are skipped.
  hidden->Hide();
  a->SetFocus();
  FDriver.Key(VK_TAB);
  EXPECT_TRUE(c->Focused());
  FDriver.Key(VK_TAB);
  EXPECT_TRUE(a->Focused());  // wraps round
  FDriver.KeyDown(VK_SHIFT);
  FDriver.Key(VK_TAB);
  FDriver.KeyUp(VK_SHIFT);
  EXPECT_TRUE(c->Focused());
}

TEST_F(ButtonTest, CheckBoxTogglesThroughGreyWhenAllowed) {
  TCheckBox* c = Make<TCheckBox>({10, 10, 110, 27});
  int clicks = 0;
  c->OnClick = [&](TObject*) { ++clicks; };
  FDriver.Click(At(c, 5, 8));
  EXPECT_TRUE(c->Checked());
  c->SetAllowGrayed(true);
  c->SetFocus();
  FDriver.Key(VK_SPACE);
  EXPECT_EQ(c->State(), cbGrayed);
  FDriver.Key(VK_SPACE);
  EXPECT_EQ(c->State(), cbUnchecked);
  // One mouse click and two spaces: the step into grey counts as a click too.
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, RadioButtonsFormAGroupPerParent) {
  TRadioButton* a = Make<TRadioButton>({10, 10, 110, 27});
  TRadioButton* b = Make<TRadioButton>({10, 30, 110, 47});
  TPanel* panel = Make<TPanel>({150, 10, 300, 100});
  TRadioButton* other = Make<TRadioButton>({5, 5, 100, 22}, panel);
  // Checked before the clicks below, so they would clear it if groups reached across parents.
  other->SetChecked(true);
  FDriver.Click(At(a, 5, 8));
  EXPECT_TRUE(a->Checked());
  FDriver.Click(At(b, 5, 8));
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(other->Checked());  // another parent, another group
  FDriver.Key(VK_UP);             // arrows walk the group
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(a->Focused());
  EXPECT_FALSE(b->Checked());
}

}  // namespace platform
