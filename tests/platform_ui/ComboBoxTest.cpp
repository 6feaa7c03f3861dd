/*
 * Drives a drop-down-list combo box with simulated clicks and keys, then checks whether the list
 * is open, which item is chosen and how often OnChange ran. The fixture first lets ControlTest
 * build the form, because Make parents the box to it, and then adds three items. OnChange counts
 * into Changes, which tells a real pick from a cancelled one.
 */
#include "platform/ui/controls/ComboBox.h"

#include "ControlFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/controls/ListBox.h"

namespace platform {

class ComboBoxTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    Combo = Make<TComboBox>({10, 10, 160, 30});
    Combo->SetStyle(csDropDownList);
    for (const char* s : {"Красный", "Зелёный", "Синий"}) Combo->Items()->Add(Ru(s));
    Combo->OnChange = [this](TObject*) { ++Changes; };
  }
  TComboBox* Combo = nullptr;
  int Changes = 0;
};

TEST_F(ComboBoxTest, PickFromTheDroppedList) {
  FDriver.Click(At(Combo, 140, 10));
  ASSERT_TRUE(Combo->DroppedDown());
  // The list drops below the box, one 16-pixel row per item.
  const TRect listRect = Combo->DropList()->BoundsRect();
  EXPECT_EQ(listRect.Top, 30);
  // Three 16-pixel rows plus one pixel of border above and below: 50.
  EXPECT_EQ(listRect.Height(), 3 * 16 + 2);
  // y is 55: past the box (30), the border (1) and the first row (16), then half a row down, so
  // the second item is hit.
  FDriver.Click({20, 30 + 1 + 16 + 8});
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Combo->Text(), Ru("Зелёный"));
  EXPECT_EQ(Changes, 1);
}

TEST_F(ComboBoxTest, ClickOutsideAndEscapeCloseWithoutChange) {
  Combo->SetItemIndex(0);
  FDriver.Click(At(Combo, 140, 10));
  ASSERT_TRUE(Combo->DroppedDown());
  FDriver.Click({350, 250});
  EXPECT_FALSE(Combo->DroppedDown());
  FDriver.KeyDown(VK_MENU);
  FDriver.Key(VK_DOWN);
  FDriver.KeyUp(VK_MENU);
  ASSERT_TRUE(Combo->DroppedDown());
  // This moves the choice inside the open list; Escape must bring back index 0 without a change
  // being reported.
  FDriver.Key(VK_DOWN);
  FDriver.Key(VK_ESCAPE);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_EQ(Changes, 0);
}

TEST_F(ComboBoxTest, KeysPickWhileOpenOrClosed) {
  Combo->SetFocus();
  FDriver.Key(VK_DOWN);
  FDriver.Key(VK_DOWN);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  // VK_F1 + 3 is VK_F4, which drops the list.
  FDriver.Key(VK_F1 + 3);
  FDriver.Key(VK_DOWN);
  FDriver.Key(VK_RETURN);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 2);
  // From no choice (-1) the index goes to 0, 1 and 2, one change per step.
  EXPECT_EQ(Changes, 3);
}

}  // namespace platform
