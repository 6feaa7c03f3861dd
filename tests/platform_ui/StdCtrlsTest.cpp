#include "platform/ui/controls/StdCtrls.h"

#include "ControlFixture.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/Edit.h"

namespace platform {

// The classic look, read back from the screen. Test-font glyphs are solid boxes filling their
// 8 x 16 cells, so a character's cell shows its text colour.
class StdCtrlsLookTest : public ControlTest {
protected:
  // Pixels of a colour inside the control's frame (its outer 3 pixels left out).
  int Count(TControl* c, TColor colour) {
    auto shot = FDriver.Screenshot();
    const TPoint o = c->ClientOrigin();
    int n = 0;
    for (int y = 3; y < c->Height() - 3; ++y)
      for (int x = 3; x < c->Width() - 3; ++x) n += shot->PixelColor(o.X + x, o.Y + y) == ColorToRGB(colour);
    return n;
  }
  TColor At(TControl* c, int x, int y) { return FDriver.Screenshot()->PixelColor(c->ClientOrigin().X + x, c->ClientOrigin().Y + y); }
};

TEST_F(StdCtrlsLookTest, ButtonsAreRaisedAndGreyWhenDisabled) {
  TButton* b = Make<TButton>({10, 10, 110, 40});
  b->SetCaption("Go");
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(b, 1, 1), ColorToRGB(clBtnHighlight));  // lit top-left edge
  EXPECT_EQ(At(b, 99, 29), ColorToRGB(cl3DDkShadow));  // dark bottom-right edge
  EXPECT_EQ(Count(b, clBtnText), 2 * 8 * 16);
  b->SetEnabled(false);
  FDriver.RunUntilIdle();
  EXPECT_EQ(Count(b, clBtnText), 0);
  EXPECT_EQ(Count(b, clGrayText), 2 * 8 * 16);
}

TEST_F(StdCtrlsLookTest, EditShowsItsSelectionAndSunkenBox) {
  TEdit* e = Make<TEdit>({10, 10, 210, 34});
  e->SetText("abcd");
  e->SetFocus();
  e->SetSelStart(1);
  e->SetSelLength(2);
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(e, 0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Count(e, clHighlight), 0);  // glyph boxes cover the selection's background
  EXPECT_EQ(At(e, 3 + 4, 3 + 8), ColorToRGB(clWindowText));
  EXPECT_EQ(At(e, 3 + 8 + 4, 3 + 8), ColorToRGB(clHighlightText));
  e->SetPasswordChar('*');
  e->SetSelLength(0);
  FDriver.RunUntilIdle();
  // Four stars, one cell each, less the caret's inverted column when it is showing.
  EXPECT_EQ(Count(e, clWindowText), 4 * 8 * 16 - (WindowSystem().CaretDrawn() ? 16 : 0));
}

TEST_F(StdCtrlsLookTest, CheckedBoxShowsATick) {
  TCheckBox* c = Make<TCheckBox>({10, 10, 110, 27});
  const int before = Count(c, clWindowText);
  c->SetChecked(true);
  FDriver.RunUntilIdle();
  EXPECT_EQ(Count(c, clWindowText) - before, 7 * 3);
}

}  // namespace platform
