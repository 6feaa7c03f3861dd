#pragma once
// Tests of the standard controls: a borderless form at the screen's origin (so client and screen
// points agree) in the fixed-metric test font (16 pixels high, 8 wide).
#include "UiFixture.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Form.h"

namespace platform {

class ControlTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Form = TForm::Create<TForm>(&*Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBoundsRect({0, 0, 400, 300});
    Form->Font()->SetName(AnsiString(TestFontName));
    Form->Font()->SetHeight(16);
    Form->Show();
    FDriver.RunUntilIdle();
  }
  template <class T>
  T* Make(TRect bounds, TWinControl* parent = nullptr) {
    T* c = new T(Form);
    c->SetParent(parent ? parent : Form);
    c->SetBoundsRect(bounds);
    FDriver.RunUntilIdle();
    return c;
  }
  TPoint At(TControl* c, int x, int y) const { return c->ClientToScreen({x, y}); }

  TForm* Form = nullptr;
};

}  // namespace platform
