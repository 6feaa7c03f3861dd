#pragma once
// Screens under test run on a fresh window system, the virtual clock and the null sound output, in
// a program folder of their own whose "pdata" holds small pictures and button lists the test draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TempDir.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Control.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"

namespace app {

class FormsTest : public ::testing::Test {
protected:
  FormsTest() { setenv("LUDRA_SOUND", "null", 1); }
  void SetUp() override {
    platform::ResetUi();
    Program().Reset();
    platform::DialogScript().Reset();
    Program().ProgramDir = FDir.Program("");
    if (!Program().ProgramDir.empty() && Program().ProgramDir.back() == '\\') Program().ProgramDir.pop_back();
  }
  void TearDown() override {
    platform::ResetUi();
    Program().Reset();
    platform::DialogScript().Reset();
  }

  // A picture of one colour; with key set, a corner triangle (x + y < 6) in the key colour, which
  // the top-left pixel then carries.
  static std::unique_ptr<platform::TBitmap> Solid(int width, int height, platform::TColor color,
                                                  platform::TColor key = platform::clNone) {
    auto b = std::make_unique<platform::TBitmap>();
    b->SetPixelFormat(platform::pf24bit);
    b->SetSize(width, height);
    b->Canvas().Brush()->SetColor(color);
    b->Canvas().FillRect({0, 0, width, height});
    if (key != platform::clNone)
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x + y < 6; ++x) b->Canvas().SetPixels(x, y, key);
    return b;
  }
  void SavePicture(const std::string& name, platform::TBitmap& picture) {
    std::filesystem::create_directories(FDir.Path() / "pdata");
    picture.SaveToFile(FDir.Program("pdata/" + name));
  }
  // A list file of `count` pictures of one size, each its own colour.
  void SaveList(const std::string& name, int count, int width, int height) {
    controlkit::TSkinBitmapList list;
    for (int i = 0; i < count; ++i)
      static_cast<controlkit::TSkinBitmapListItem*>(list.Add())
          ->SetBitmap(Solid(width, height, platform::RGB(40 + 60 * i, 200 - 50 * i, 90)).get());
    std::filesystem::create_directories(FDir.Path() / "pdata");
    list.SaveToFile(FDir.Program("pdata/" + name));
  }
  // The middle of a control, on the screen.
  static platform::TPoint CenterOf(platform::TControl* control) {
    platform::TPoint p{control->Width() / 2, control->Height() / 2};
    return control->ClientToScreen(p);
  }

  platform::TVirtualClockScope FClock;
  platform::TUiDriver FDriver;
  TempDir FDir;
};

}  // namespace app
