#include "platform/ui/forms/MenuBar.h"

#include "ControlFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/forms/PopupMenu.h"

namespace platform {

class MenuBarTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    MenuFont()->SetName(AnsiString(TestFontName));
    MenuFont()->SetHeight(16);
    Menu = new TMainMenu(Form);
    // "&Файл" drops down two items; "Help" has none of its own and runs when pressed.
    for (const char* caption : {"&Файл", "Help"}) Menu->Items()->Add(Item(caption));
    Menu->Items()->Items(0)->Add(Item("&Save"));
    Menu->Items()->Items(0)->Add(Item("Save &as"));
    Menu->Items()->Items(0)->Items(0)->SetShortCut(ShortCut('S', ssCtrl));
    Bar = new TMenuBar(Form);
    Bar->SetParent(Form);
    Bar->SetMenu(Menu);
    FDriver.RunUntilIdle();
  }
  void TearDown() override {
    TFont fresh;
    MenuFont()->Assign(fresh);
    ControlTest::TearDown();
  }
  TMenuItem* Item(const char* caption) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(Ru(caption));
    item->OnClick = [this](TObject* sender) { Picked.push_back(StripHotkey(static_cast<TMenuItem*>(sender)->Caption())); };
    return item;
  }
  TPoint Centre(const TRect& r) const { return {r.Left + r.Width() / 2, r.Top + r.Height() / 2}; }

  TMainMenu* Menu = nullptr;
  TMenuBar* Bar = nullptr;
  std::vector<AnsiString> Picked;
};

TEST_F(MenuBarTest, TheBarLaysItsItemsOutAlongTheTopOfTheForm) {
  EXPECT_EQ(Bar->BoundsRect(), (TRect{0, 0, 400, 22}));  // the text 16 high, 3 above and below
  // Each caption (8 pixels a letter, "&" not shown) with 7 on either side, one after the other.
  EXPECT_EQ(Bar->ItemRect(0), (TRect{0, 0, 4 * 8 + 14, 22}));
  EXPECT_EQ(Bar->ItemRect(1), (TRect{46, 0, 46 + 4 * 8 + 14, 22}));
  EXPECT_TRUE(Bar->ItemRect(2).IsEmpty());
  Menu->Items()->Items(0)->SetVisible(false);
  EXPECT_EQ(Bar->ItemRect(1).Left, 0) << "a hidden item takes no room";
  EXPECT_TRUE(Bar->ItemRect(0).IsEmpty());
}

TEST_F(MenuBarTest, APressDropsTheItemsDownBelowAndAPickRunsOne) {
  FDriver.Click(Centre(Bar->ItemRect(0)));
  ASSERT_TRUE(Bar->DropDownMenu()->IsOpen());
  const TRect first = Bar->DropDownMenu()->ItemScreenRect(0, 0);
  EXPECT_EQ(first.Top, 22 + 2) << "the drop-down opens just below the bar";
  EXPECT_EQ(first.Left, 2);
  FDriver.MoveTo(Centre(Bar->DropDownMenu()->ItemScreenRect(0, 1)));
  FDriver.Click(Centre(Bar->DropDownMenu()->ItemScreenRect(0, 1)));
  EXPECT_FALSE(Bar->DropDownMenu()->IsOpen());
  EXPECT_EQ(Picked, (std::vector<AnsiString>{"Save as"}));
  // An item without items of its own runs at once.
  FDriver.Click(Centre(Bar->ItemRect(1)));
  EXPECT_FALSE(Bar->DropDownMenu()->IsOpen());
  EXPECT_EQ(Picked.back(), "Help");
}

TEST_F(MenuBarTest, TheKeyboardOpensADropDownAndShortcutsRunTheirItems) {
  ASSERT_TRUE(Bar->DropDown(0));
  FDriver.Key(VK_DOWN);  // from the first item, lit as the menu opened
  FDriver.Key(VK_RETURN);
  EXPECT_EQ(Picked, (std::vector<AnsiString>{"Save as"}));
  EXPECT_FALSE(Bar->DropDown(1)) << "nothing to drop down";
  EXPECT_TRUE(Menu->IsShortCut('S', ssCtrl));
  EXPECT_EQ(Picked.back(), "Save");
  EXPECT_FALSE(Menu->IsShortCut('S', 0));
  Menu->Items()->Items(0)->Items(0)->SetEnabled(false);
  EXPECT_FALSE(Menu->IsShortCut('S', ssCtrl)) << "a disabled item does not run";
  EXPECT_EQ(Picked.size(), 2u);
}

// A menu opened from the keyboard (F10's DropDown, Left and Right in it, Alt with its letter)
// lights its first enabled item, so Enter runs that at once; one opened by a press lights nothing.
TEST_F(MenuBarTest, AMenuOpenedFromTheKeyboardLightsItsFirstEnabledItem) {
  TMenuItem* view = Item("&Вид");
  Menu->Items()->Add(view);
  for (const char* caption : {"-", "&Zoom", "&Full screen"}) view->Add(Item(caption));
  view->Items(1)->SetEnabled(false);
  FDriver.RunUntilIdle();
  const struct {
    std::vector<int> Keys;  // after the drop-down of "&Файл"
    const char* Runs;
  } cases[] = {{{}, "Save"},
               {{VK_RIGHT}, "Full screen"},  // past "Help", which has nothing to drop down
               {{VK_LEFT}, "Full screen"},
               {{VK_RIGHT, VK_RIGHT}, "Save"}};
  for (const auto& c : cases) {
    Picked.clear();
    ASSERT_TRUE(Bar->DropDown(0));
    for (int key : c.Keys) FDriver.Key(key);
    FDriver.Key(VK_RETURN);
    EXPECT_EQ(Picked, (std::vector<AnsiString>{c.Runs})) << c.Keys.size() << " keys";
    EXPECT_FALSE(Bar->DropDownMenu()->IsOpen());
  }
  Picked.clear();
  ASSERT_TRUE(Bar->OpenByAccessKey('D'));  // "В" of "&Вид" is on D
  FDriver.Key(VK_RETURN);
  EXPECT_EQ(Picked, (std::vector<AnsiString>{"Full screen"}));
  Picked.clear();
  FDriver.Click(Centre(Bar->ItemRect(0)));
  FDriver.Key(VK_RETURN);
  EXPECT_TRUE(Picked.empty()) << "a press lights no item";
  EXPECT_TRUE(Bar->DropDownMenu()->IsOpen());
  FDriver.Key(VK_ESCAPE);
}

}  // namespace platform
