#pragma once
// Panel tests run on a fresh window system with one white borderless form at the screen's origin,
// and build small bitmap lists of solid pictures keyed on magenta corners.
#include <gtest/gtest.h>

#include <memory>

#include "controlkit/lists/SkinBitmapList.h"
#include "controlkit/controls/SkinPanelFill.h"
#include "platform/base/Clock.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"

namespace cktest {

constexpr platform::TColor PanelKey = platform::RGB(255, 0, 255);

// A picture of one colour whose 3x3 corners are the key colour (the bottom-left pixel keys it).
inline std::unique_ptr<platform::TBitmap> CorneredPicture(int width, int height, platform::TColor color) {
  auto b = std::make_unique<platform::TBitmap>();
  b->SetPixelFormat(platform::pf24bit);
  b->SetSize(width, height);
  b->Canvas().Brush()->SetColor(color);
  b->Canvas().FillRect({0, 0, width, height});
  b->Canvas().Brush()->SetColor(PanelKey);
  for (int x : {0, width - 3})
    for (int y : {0, height - 3}) b->Canvas().FillRect(platform::Bounds(x, y, 3, 3));
  return b;
}

// One picture per colour, each a distinct shade.
inline void FillList(controlkit::TSkinBitmapList& list, int count, int width, int height) {
  for (int i = 0; i < count; ++i) {
    auto* item = static_cast<controlkit::TSkinBitmapListItem*>(list.Add());
    item->SetBitmap(CorneredPicture(width, height, platform::RGB(40 * i, 200 - 30 * i, 90)).get());
  }
}

class PanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    FForm = platform::TForm::Create<platform::TForm>(&*platform::Application);
    FForm->SetBorderStyle(platform::bsNone);
    FForm->SetBoundsRect({0, 0, 300, 200});
    FForm->SetColor(platform::clWhite);
    FForm->Show();
  }
  void TearDown() override { platform::ResetUi(); }

  // A button as the screens make one: picture fill from a list, no bevel.
  controlkit::TSkinPanelFill* MakeButton(controlkit::TSkinCustomImageList* list, int left = 20, int top = 20) {
    auto* panel = new controlkit::TSkinPanelFill(FForm);
    panel->SetParent(FForm);
    panel->Bevel()->SetMode(controlkit::bmCustom);
    panel->FillObject()->SetStyle(controlkit::sfBitmapList);
    panel->SetImageList(list);
    panel->SetBounds(left, top, list ? list->GetImageSize(0, 0) : 40, list ? list->GetImageSize(0, 1) : 20);
    return panel;
  }
  platform::TColor ScreenPixel(int x, int y) { return FDriver.Screenshot()->PixelColor(x, y); }
  // Every pixel of the picture at (left, top) on screen; key pixels are skipped when shaped.
  ::testing::AssertionResult ShowsPicture(platform::TBitmap& picture, int left, int top, bool skipKey) {
    FDriver.RunUntilIdle();
    auto shot = FDriver.Screenshot();
    const platform::TColor key = picture.TransparentColor();
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const platform::TColor want = picture.Canvas().Pixels(x, y);
        if (skipKey && want == key) continue;
        if (shot->PixelColor(left + x, top + y) != want)
          return ::testing::AssertionFailure() << "pixel " << x << "," << y;
      }
    return ::testing::AssertionSuccess();
  }

  platform::TVirtualClockScope FClock;
  platform::TUiDriver FDriver;
  platform::TForm* FForm = nullptr;
};

}  // namespace cktest
