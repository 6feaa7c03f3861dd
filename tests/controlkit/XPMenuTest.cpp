/*
 * Checks a painter that takes over the measuring and drawing of menu items. Activating it puts its
 * handlers on the items of the form's popup menu, and items added later are picked up while a
 * sibling is drawn. Most tests call MeasureItem and DrawItem directly on a small bitmap and read
 * single pixels back; the last one opens a real popup and reads the screen. The expected places
 * and sizes depend on the fixed test font, which the fixture sets before any menu is made.
 */
#include "controlkit/menus/XPMenu.h"

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/PopupMenu.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"

using namespace controlkit;
using namespace platform;

namespace {

class XPMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUi();
    MenuFont()->SetName(AnsiString(TestFontName));
    MenuFont()->SetHeight(16);
    // The application owns the form, and the form owns the menu, the items and the painter, so the
    // raw pointers are not deleted here.
    Form = TForm::Create<TForm>(&*Application);
    Menu = new TPopupMenu(Form);
    for (const char* caption : {"Open", "-", "Save", "Quit"}) {
      auto* item = new TMenuItem(Form);
      item->SetCaption(caption);
      Menu->Items()->Add(item);
    }
    Painter = new TXPMenu(Form);
    Sheet.SetPixelFormat(pf32bit);
    Sheet.SetSize(160, 24);
  }
  void TearDown() override {
    // The menu font is shared beyond this fixture, so a default font is assigned to undo the
    // test's name and height.
    TFont fresh;
    MenuFont()->Assign(fresh);
    ResetUi();
  }
  TMenuItem* Item(int i) const { return Menu->Items()->Items(i); }
  TColor At(int x, int y) { return Sheet.Canvas().Pixels(x, y); }

  TVirtualClockScope FClock;
  TUiDriver FDriver;
  TForm* Form = nullptr;
  TPopupMenu* Menu = nullptr;
  TXPMenu* Painter = nullptr;
  TBitmap Sheet;
};

TEST(XPMenuColours, LightenDarkenGrey) {
  // Half of the distance to 255 is added: 0 gives 127.5, rounded to 128, and 100 gives 177.5,
  // rounded to 178.
  EXPECT_EQ(XPLighten(RGB(0, 100, 255), 50), RGB(128, 178, 255));
  EXPECT_EQ(XPLighten(RGB(10, 20, 30), 300), RGB(255, 255, 255));
  // Red loses 30, from 50 to 20; green ends 2 higher from the same start, and blue stops at 0.
  EXPECT_EQ(XPDarken(RGB(50, 50, 5), 30), RGB(20, 22, 0));
  // A negative amount lightens: 250 + 40 is capped at 255.
  EXPECT_EQ(XPDarken(RGB(250, 250, 250), -40), RGB(255, 255, 255));
  // The average of 30, 60 and 90 is 60, and 60 + 90 gives 150. White would pass the limit and
  // stops at 240, not 255.
  EXPECT_EQ(XPGrey(RGB(30, 60, 90), 90), RGB(150, 150, 150));
  EXPECT_EQ(XPGrey(RGB(255, 255, 255), 90), RGB(240, 240, 240));
}

TEST_F(XPMenuTest, ActiveHooksEveryItemButKeepsForeignHandlers) {
  int foreign = 0;
  // Set before the painter becomes active, so the item already has a handler when the painter
  // looks at it.
  Item(2)->OnDrawItem = [&](TObject*, TCanvas*, TRect, bool) { ++foreign; };
  Painter->SetActive(true);
  EXPECT_TRUE(Menu->OwnerDraw());
  EXPECT_TRUE(Painter->IsHooked(Item(0)));
  EXPECT_FALSE(Painter->IsHooked(Item(2)));
  ASSERT_TRUE(Item(2)->OnDrawItem);

  Painter->SetActive(false);
  EXPECT_FALSE(Menu->OwnerDraw());
  EXPECT_FALSE(Item(0)->OnDrawItem);
  EXPECT_FALSE(Item(0)->OnMeasureItem);
  ASSERT_TRUE(Item(2)->OnDrawItem);  // only the painter's own handlers go
  // Calling the handler proves that it is still the test's own and not just some handler.
  Item(2)->OnDrawItem(Item(2), nullptr, {}, false);
  EXPECT_EQ(foreign, 1);

  Painter->SetActive(true);
  // With the override on, the item that was left alone is taken over as well.
  Painter->SetOverrideOwnerDraw(true);
  EXPECT_TRUE(Painter->IsHooked(Item(2)));
}

TEST_F(XPMenuTest, ItemsAddedLaterAreHookedWhenASiblingIsDrawn) {
  Painter->SetActive(true);
  auto* added = new TMenuItem(Form);
  Menu->Items()->Add(added);
  auto* sub = new TMenuItem(Form);
  added->Add(sub);
  EXPECT_FALSE(Painter->IsHooked(sub));
  // Drawing the first item is enough to hook the new sibling and its child, though neither is
  // drawn itself.
  Painter->DrawItem(Item(0), &Sheet.Canvas(), {0, 0, 160, 23}, false);
  EXPECT_TRUE(Painter->IsHooked(added));
  EXPECT_TRUE(Painter->IsHooked(sub));
}

TEST_F(XPMenuTest, MeasuresSeparatorsShortcutsAndNothingWhenInactive) {
  TCanvas* c = &Sheet.Canvas();
  // Odd starting values show that an inactive painter writes to neither of them.
  int w = 7, h = 9;
  Painter->MeasureItem(Item(0), c, w, h);
  EXPECT_EQ(w, 7);  // inactive: untouched
  EXPECT_EQ(h, 9);
  Painter->SetActive(true);

  w = h = 0;
  Painter->MeasureItem(Item(1), c, w, h);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(w, 24 + 10);  // empty caption, the icon column and 10

  // The test font is 8 pixels a character, 16 high.
  w = h = 0;
  Painter->MeasureItem(Item(0), c, w, h);
  // Four characters of 8 pixels, the icon column of 24 and 10 more make 66.
  EXPECT_EQ(w, 4 * 8 + 24 + 10);
  EXPECT_EQ(h, 16 + 12);
  Item(0)->SetShortCut(ShortCut('O', ssCtrl));
  int wide = 0;
  h = 0;
  Painter->MeasureItem(Item(0), c, wide, h);
  // A shortcut widens the item by its text and three more characters: a six-character text such as
  // "Ctrl+O" would add 9 x 8 = 72.
  EXPECT_EQ(wide - w, 8 * static_cast<int>((ShortCutToText(Item(0)->ShortCut()) + "WWW").size()));
  Item(2)->SetCaption("&Save");
  w = 0;
  Painter->MeasureItem(Item(2), c, w, h);
  EXPECT_EQ(w, 4 * 8 + 24 + 10);  // the access-key mark takes no room
}

TEST_F(XPMenuTest, DrawsColumnBodySelectionCheckAndSeparator) {
  Painter->SetActive(true);
  const TColor body = XPLighten(clBtnFace, 86), column = XPLighten(clBtnFace, 16);
  const TRect r{0, 0, 160, 23};
  Painter->DrawItem(Item(0), &Sheet.Canvas(), r, false);
  EXPECT_EQ(At(2, 12), ColorToRGB(column));
  EXPECT_EQ(At(23, 12), ColorToRGB(column));
  // The column covers x from 0 to 23, so 24 is the first pixel of the body.
  EXPECT_EQ(At(24, 12), ColorToRGB(body));
  EXPECT_EQ(At(150, 2), ColorToRGB(body));

  // Caption after a 5-pixel indent and a leading blank; shortcut 10 from the right, lighter.
  EXPECT_EQ(At(33, 10), ColorToRGB(body));
  // The column's 24, the indent of 5 and a blank of 8 put the first letter at x = 37; the pixel at
  // 33 still lies in the blank.
  EXPECT_EQ(At(38, 10), ColorToRGB(clMenuText));
  Item(0)->SetShortCut(ShortCut('O', ssCtrl));
  Painter->DrawItem(Item(0), &Sheet.Canvas(), r, false);
  EXPECT_EQ(At(141, 10), XPDarken(clMenuText, -40));
  EXPECT_EQ(At(143, 10), ColorToRGB(body));

  Painter->DrawItem(Item(0), &Sheet.Canvas(), r, true);
  EXPECT_EQ(At(80, 0), ColorToRGB(body));
  EXPECT_EQ(At(80, 1), ColorToRGB(clHighlight));  // the box leaves a row at top and bottom
  EXPECT_EQ(At(0, 5), ColorToRGB(clHighlight));
  // This pixel is inside the icon column, so the selection's fill covers the column too and not
  // only the body.
  EXPECT_EQ(At(2, 5), XPLighten(clHighlight, 68));
  EXPECT_EQ(At(80, 22), ColorToRGB(clHighlight));

  // A check box of 10 x 10 centred in the 24 x 24 column, with a black tick.
  Item(0)->SetChecked(true);
  Painter->DrawItem(Item(0), &Sheet.Canvas(), r, false);
  // (24 - 10) / 2 = 7, so the box runs from 7 to 16 and its two opposite corners carry the border
  // colour.
  EXPECT_EQ(At(7, 7), ColorToRGB(clHighlight));
  EXPECT_EQ(At(16, 16), ColorToRGB(clHighlight));
  EXPECT_EQ(At(8, 8), XPLighten(clHighlight, 75));
  EXPECT_EQ(At(8, 12), ColorToRGB(clBlack));
  EXPECT_EQ(At(6, 7), ColorToRGB(column));

  // The separator: one line from 7 past the column, at half height; no caption.
  Sheet.Canvas().Brush()->SetColor(clBlack);
  // A black ground tells pixels the painter left alone from those it filled.
  Sheet.Canvas().FillRect({0, 0, 160, 24});
  Painter->DrawItem(Item(1), &Sheet.Canvas(), {0, 0, 160, 4}, false);
  const TColor line = XPLighten(clBtnShadow, 25);
  // The line starts at 24 + 7 = 31 and lies on row 4 / 2 = 2; it runs to the last pixel on the
  // right.
  EXPECT_EQ(At(31, 2), line);
  EXPECT_EQ(At(159, 2), line);
  EXPECT_EQ(At(30, 2), ColorToRGB(body));
  EXPECT_EQ(At(40, 1), ColorToRGB(body));
  EXPECT_EQ(At(40, 5), ColorToRGB(clBlack));  // nothing below the item's rectangle + 1
}

TEST_F(XPMenuTest, InactiveDrawsNothing) {
  Sheet.Canvas().Brush()->SetColor(clBlack);
  Sheet.Canvas().FillRect({0, 0, 160, 24});
  // Passed as selected, yet neither the column nor the selection box appears.
  Painter->DrawItem(Item(0), &Sheet.Canvas(), {0, 0, 160, 23}, true);
  EXPECT_EQ(At(2, 12), ColorToRGB(clBlack));
  EXPECT_EQ(At(80, 1), ColorToRGB(clBlack));
}

TEST_F(XPMenuTest, AShownPopupIsPaintedByThePainter) {
  Painter->SetActive(true);
  Menu->Popup(50, 60);
  // The popup is painted while the driver runs, so the screen is read only after this.
  FDriver.RunUntilIdle();
  ASSERT_TRUE(Menu->IsOpen());
  const TRect open = Menu->ItemScreenRect(0, 0);
  EXPECT_EQ(open.Height(), 28);  // 16 + round(0.75 x 16)
  EXPECT_EQ(Menu->ItemScreenRect(0, 1).Height(), 4);
  HDC screen = GetDC(0);
  EXPECT_EQ(GetPixel(screen, open.Left + 3, open.Top + 3), ColorToRGB(XPLighten(clBtnFace, 16)));
  // 30 pixels in is past the column but still before the caption's first letter at 37.
  EXPECT_EQ(GetPixel(screen, open.Left + 30, open.Top + 2), ColorToRGB(XPLighten(clBtnFace, 86)));
  ReleaseDC(0, screen);
  Menu->CloseMenu();
}

}  // namespace
