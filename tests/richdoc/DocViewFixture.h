#pragma once
// Document view tests: a borderless form at the screen's origin hosting one TDocView filled as the
// search screen fills it (a paragraph per hit: "n. " in text style 0, the title in the link style
// 1), on a virtual clock, in the fixed-metric test font (16 pixels a line, 8 a character). The view
// has no border and no bars unless a test asks, so its window is its client area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/UiDriver.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/view/CustomDocView.h"
#include "richdoc/view/DocViewDVData.h"

namespace richdoc {

constexpr platform::TColor ViewBack = platform::RGB(217, 205, 190);
constexpr platform::TColor LinkColor = platform::RGB(0, 0, 255);
constexpr platform::TColor LinkHover = platform::RGB(0, 128, 0);
constexpr platform::TColor SelBack = platform::RGB(0, 0, 128);
constexpr platform::TColor SelText = platform::RGB(255, 255, 0);

class DocViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    platform::ResetClipboard();
    Form = platform::TForm::Create<platform::TForm>(&*platform::Application);
    Form->SetBorderStyle(platform::bsNone);
    Form->SetBoundsRect({0, 0, 400, 300});
    Form->Show();
    Sheet = new TDVStyle(Form);
    Sheet->SetColor(ViewBack);
    Sheet->SetSelColor(SelBack);
    Sheet->SetInactiveSelColor(SelBack);
    Sheet->SetSelTextColor(SelText);
    Sheet->SetInactiveSelTextColor(SelText);
    for (int i = 0; i < 2; ++i) {
      TFontInfo& f = *Sheet->TextStyles().Items(i);
      f.SetFontName(platform::AnsiString(platform::TestFontName));
      f.SetSize(12);
      f.SetColor(i == 0 ? platform::clBlack : LinkColor);
    }
    TFontInfo& link = *Sheet->TextStyles().Items(1);
    link.SetJump(true);
    link.SetStyle(platform::fsUnderline);
    link.SetHoverColor(LinkHover);
    View = new TDocView(Form);
    View->SetName("DocView1");
    View->SetParent(Form);
    View->SetBorderStyle(platform::bsNone);
    View->SetVScrollVisible(false);
    View->SetHScrollVisible(false);
    View->SetStyle(Sheet);
    View->SetBounds(0, 0, 200, 100);
    Driver.RunUntilIdle();
  }
  void TearDown() override {
    platform::ResetUi();
    platform::ResetClipboard();
  }

  // Hits 1..n titled "Title 1" ...
  void Fill(int n) {
    View->ClearDocument();
    for (int i = 1; i <= n; ++i) {
      View->AddTextParagraph(std::to_string(i) + ". ", 0);
      View->AddTextItem("Title " + std::to_string(i), 1);
    }
    View->FormatDocument();
    Driver.RunUntilIdle();
  }
  // "1. " and then the picture on its line, laid out.
  void LoadTextAndPicture(std::unique_ptr<platform::TGraphic> graphic) {
    View->ClearDocument();
    View->AddTextParagraph("1. ", 0);
    auto picture = std::make_unique<TDVGraphicItemInfo>(std::move(graphic), 0);
    picture->ParaNo = -1;
    View->Data()->AddItem("", std::move(picture));
    View->FormatDocument();
  }
  // Hit i (1-based): the top of its line and the left of its title, in client pixels at VPos 0.
  static int LineTop(int i) { return 5 + (i - 1) * 16; }
  static int TitleLeft(int i) { return 5 + 8 * static_cast<int>((std::to_string(i) + ". ").size()); }
  platform::TPoint At(int x, int y) const { return View->ClientToScreen({x, y}); }
  std::shared_ptr<platform::TDib> Shot() {
    Driver.RunUntilIdle();
    return Driver.WindowShot(View->Handle());
  }
  // Pixels of a colour inside a rectangle of a shot.
  static int Count(const platform::TDib& shot, const platform::TRect& r, platform::TColor color) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += shot.PixelColor(x, y) == color;
    return n;
  }

  platform::TVirtualClockScope Clock;
  platform::TUiDriver Driver;
  platform::TForm* Form = nullptr;
  TDVStyle* Sheet = nullptr;
  TDocView* View = nullptr;
};

}  // namespace richdoc
