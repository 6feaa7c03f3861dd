#pragma once
// Viewer tests: a borderless form at the screen's origin hosting one viewer, on a virtual clock,
// with the fixed-metric test font at 12 points (glyphs 8 wide, lines 18 high).
#include <gtest/gtest.h>

#include "htmlview/viewer/HtmlView.h"
#include "htmlview/viewer/PaintPanel.h"
#include "htmlview/viewer/T32ScrollBar.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Clock.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"

namespace htmlview {

class HtmlViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    ResetViewerContext(32);
    Form = platform::TForm::Create<platform::TForm>(&*platform::Application);
    Form->SetBorderStyle(platform::bsNone);
    Form->SetBoundsRect({0, 0, 400, 300});
    Form->Show();
    View = new ThtmlView(Form);
    View->SetParent(Form);
    View->SetDefFontName(platform::AnsiString(platform::TestFontName));
    View->SetDefPreFontName(platform::AnsiString(platform::TestFontName));
    View->SetDefBackground(platform::clWhite);
    View->SetDefFontColor(platform::clBlack);
    View->SetBounds(0, 0, 300, 200);
    Driver.RunUntilIdle();
  }
  void TearDown() override {
    platform::ResetUi();
    ResetViewerContext(32);
  }

  void Load(const platform::AnsiString& page, const platform::AnsiString& name = "page.htm") {
    platform::TMemoryStream stream;
    stream.Write(page.data(), static_cast<int64_t>(page.size()));
    View->LoadFromStream(stream, name);
    Driver.RunUntilIdle();
  }
  // n lines of text, each its own paragraph line: "line0", "line1", ...
  static platform::AnsiString Lines(int n) {
    platform::AnsiString page;
    for (int i = 0; i < n; ++i) page += "line" + std::to_string(i) + "<br>";
    return page;
  }
  // A point of the paint panel on the screen.
  platform::TPoint At(int x, int y) const { return View->PaintPanel()->ClientToScreen({x, y}); }

  platform::TVirtualClockScope Clock;
  platform::TUiDriver Driver;
  platform::TForm* Form = nullptr;
  ThtmlView* View = nullptr;
};

}  // namespace htmlview
