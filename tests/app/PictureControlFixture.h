#pragma once
// Picture-control tests run on a fresh window system and a virtual clock, with one borderless form
// at the screen's top-left corner to hold the control under test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"

namespace app {

class PictureControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    FForm = platform::TForm::Create<platform::TForm>(&*platform::Application);
    FForm->SetBorderStyle(platform::bsNone);
    FForm->SetBoundsRect({0, 0, 300, 300});
    FForm->SetColor(platform::clWhite);
    FForm->Show();
  }
  void TearDown() override { platform::ResetUi(); }

  // A bitmap of one colour, optionally with a band of another colour across its middle third.
  static std::unique_ptr<platform::TBitmap> Solid(int width, int height, platform::TColor color,
                                                  platform::TColor band = platform::clNone) {
    auto b = std::make_unique<platform::TBitmap>();
    b->SetPixelFormat(platform::pf24bit);
    b->SetSize(width, height);
    b->Canvas().Brush()->SetColor(color);
    b->Canvas().FillRect({0, 0, width, height});
    if (band != platform::clNone && height >= 3) {
      b->Canvas().Brush()->SetColor(band);
      b->Canvas().FillRect({0, height / 3, width, height - height / 3});
    }
    return b;
  }
  platform::TColor ScreenPixel(int x, int y) { return FDriver.Screenshot()->PixelColor(x, y); }

  platform::TVirtualClockScope FClock;
  platform::TUiDriver FDriver;
  platform::TForm* FForm = nullptr;
};

}  // namespace app
