// Services of the view layer the editor calls: making a control the active one of its form.
#include <gtest/gtest.h>

#include "DocViewFixture.h"
#include "platform/ui/controls/Edit.h"
#include "richdoc/view/DVScroller.h"

using namespace richdoc;
using namespace platform;

namespace {

class ViewServicesTest : public DocViewTest {};

TEST_F(ViewServicesTest, AControlThatCanTakeTheFocusBecomesActive) {
  auto* first = new TEdit(Form);
  first->SetParent(Form);
  first->SetBounds(0, 150, 50, 20);
  auto* second = new TEdit(Form);
  second->SetParent(Form);
  second->SetBounds(60, 150, 50, 20);
  Driver.RunUntilIdle();
  MakeActiveControl(second);
  EXPECT_EQ(Form->ActiveControl(), second);
  // A hidden or disabled control, or none, changes nothing.
  first->SetVisible(false);
  MakeActiveControl(first);
  first->SetVisible(true);
  first->SetEnabled(false);
  MakeActiveControl(first);
  MakeActiveControl(nullptr);
  EXPECT_EQ(Form->ActiveControl(), second);
  // A control outside any form has none to join.
  TEdit loose(nullptr);
  MakeActiveControl(&loose);
  EXPECT_EQ(Form->ActiveControl(), second);
}

}  // namespace
