#include "platform/ui/forms/PopupMenu.h"

#include "ControlFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/controls/Edit.h"

namespace platform {

class PopupMenuTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    MenuFont()->SetName(AnsiString(TestFontName));
    MenuFont()->SetHeight(16);
    Menu = new TPopupMenu(Form);
    for (const char* caption : {"&Открыть", "-", "&Удалить", "Ещё"}) {
      auto* item = new TMenuItem(Form);
      item->SetCaption(Ru(caption));
      item->OnClick = [this](TObject* sender) { Picked.push_back(static_cast<TMenuItem*>(sender)->Caption()); };
      Menu->Items()->Add(item);
    }
    auto* sub = new TMenuItem(Form);
    sub->SetCaption("Sub");
    sub->OnClick = Menu->Items()->Items(0)->OnClick;
    Menu->Items()->Items(3)->Add(sub);
  }
  void TearDown() override {
    TFont fresh;
    MenuFont()->Assign(fresh);
    ControlTest::TearDown();
  }
  TPoint Centre(int level, int index) const {
    const TRect r = Menu->ItemScreenRect(level, index);
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  }
  TPopupMenu* Menu = nullptr;
  std::vector<AnsiString> Picked;
};

TEST_F(PopupMenuTest, ClickAnItemClosesTheMenuThenRunsIt) {
  int deactivations = 0;
  Form->OnDeactivate = [&](TObject*) { ++deactivations; };
  Menu->Popup(50, 60);
  FDriver.RunUntilIdle();
  ASSERT_TRUE(Menu->IsOpen());
  // Rows of 20 (text 16 + 4) inside a 2-pixel frame; the separator is 8 high.
  EXPECT_EQ(Menu->ItemScreenRect(0, 0).Top, 62);
  EXPECT_EQ(Menu->ItemScreenRect(0, 2).Top, 62 + 20 + 8);
  FDriver.Click(Centre(0, 1));  // a separator does nothing
  EXPECT_TRUE(Menu->IsOpen());
  FDriver.MoveTo(Centre(0, 2));
  FDriver.Click(Centre(0, 2));
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Picked, (std::vector<AnsiString>{Ru("&Удалить")}));
  EXPECT_EQ(deactivations, 0) << "clicking the menu takes no activation";
  Form->OnDeactivate = nullptr;  // the form outlives this test's counter
}

TEST_F(PopupMenuTest, DisabledItemsStayOpenAndOutsideClickOrEscapeCloses) {
  Menu->Items()->Items(0)->SetEnabled(false);
  Menu->Popup(50, 60);
  FDriver.Click(Centre(0, 0));
  EXPECT_TRUE(Menu->IsOpen());
  FDriver.Click({350, 280});
  EXPECT_FALSE(Menu->IsOpen());
  Menu->Popup(50, 60);
  FDriver.Key(VK_ESCAPE);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Picked.empty());
}

TEST_F(PopupMenuTest, TheFocusStaysWhereItWasAndGetsItsKeysBack) {
  auto* edit = Make<TEdit>({10, 250, 200, 274});
  edit->SetFocus();
  int deactivations = 0;
  Form->OnDeactivate = [&](TObject*) { ++deactivations; };
  Menu->Popup(50, 60);
  FDriver.TypeText("x");  // the menu hears the keys; the edit gets none
  FDriver.Key(VK_ESCAPE);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(deactivations, 0);
  FDriver.TypeText("ok");
  EXPECT_EQ(edit->Text(), "ok");
  Form->OnDeactivate = nullptr;  // the form outlives this test's counter
}

TEST_F(PopupMenuTest, SubMenusAndKeysReachNestedItems) {
  Menu->Popup(50, 60);
  FDriver.Click(Centre(0, 3));
  ASSERT_EQ(Menu->OpenLevels(), 2);
  EXPECT_EQ(Menu->ItemScreenRect(1, 0).Left, Menu->ItemScreenRect(0, 3).Right + 2);
  FDriver.Click(Centre(1, 0));
  EXPECT_EQ(Picked, (std::vector<AnsiString>{"Sub"}));
  Menu->Popup(50, 60);
  FDriver.Key(VK_DOWN);
  FDriver.Key(VK_DOWN);  // over the separator
  FDriver.Key(VK_RETURN);
  EXPECT_EQ(Picked.back(), Ru("&Удалить"));
  Menu->Popup(50, 60);
  FDriver.Key('J');  // the access key: О is on J in the Russian layout
  EXPECT_EQ(Picked.back(), Ru("&Открыть"));
}

// An item's access key is its letter's key on either layout (a Latin letter's own, a Russian
// letter's place in the Russian layout); a sub-menu opened from the keyboard lights its first
// enabled item. The character the key types stays with the menu, also when the key closed it.
TEST_F(PopupMenuTest, AccessKeysOnEitherLayoutAndSubMenusFromTheKeyboard) {
  TMenuItem* more = Menu->Items()->Items(3);
  more->SetCaption(Ru("&Ещё"));  // Е is on T
  auto* off = new TMenuItem(Form);
  off->SetCaption("&Off");
  off->SetEnabled(false);
  more->Insert(0, off);
  more->Items(1)->SetCaption("&Sub");
  auto* edit = Make<TEdit>({10, 250, 200, 274});
  edit->SetFocus();
  const struct {
    std::vector<int> Keys;
    char16_t Typed;  // the character the last key types, as on the Russian layout
    const char* Runs;
  } cases[] = {{{'J'}, u'о', "&Открыть"},
               {{'E'}, u'у', "&Удалить"},
               {{'T', VK_RETURN}, 0, "&Sub"},
               {{VK_UP, VK_RIGHT, VK_RETURN}, 0, "&Sub"},
               {{VK_UP, VK_RIGHT, VK_F1 + 3}, 0, nullptr}};  // F4's code is the code of s
  for (const auto& c : cases) {
    Picked.clear();
    Menu->Popup(50, 60);
    TInputState& input = WindowSystem().Input();
    for (size_t i = 0; i < c.Keys.size(); ++i) {
      input.InjectKey(c.Keys[i], true);
      if (i + 1 == c.Keys.size() && c.Typed) input.InjectChar(c.Typed);
      input.InjectKey(c.Keys[i], false);
      FDriver.RunUntilIdle();
    }
    EXPECT_EQ(Picked, c.Runs ? std::vector<AnsiString>{Ru(c.Runs)} : std::vector<AnsiString>{}) << c.Keys.back();
    Menu->CloseMenu();
    FDriver.RunUntilIdle();
    EXPECT_EQ(edit->Text(), "") << "the key's character went to the menu";
  }
}

TEST_F(PopupMenuTest, OwnerDrawMeasuresAndDrawsThroughTheEvents) {
  Menu->SetOwnerDraw(true);
  int drawn = 0;
  for (int i = 0; i < Menu->Items()->Count(); ++i) {
    TMenuItem* item = Menu->Items()->Items(i);
    item->OnMeasureItem = [](TObject*, TCanvas*, int& w, int& h) {
      w = 100;
      h = 30;
    };
    item->OnDrawItem = [&](TObject*, TCanvas*, TRect r, bool) {
      EXPECT_EQ(r.Height(), 30);
      ++drawn;
    };
  }
  Menu->Popup(10, 10);
  FDriver.RunUntilIdle();
  // A check mark's width (13 - 1) more than asked for, as the desktop's menus give.
  EXPECT_EQ(Menu->ItemScreenRect(0, 3), TRect(12, 12 + 90, 112 + 12, 12 + 120));
  EXPECT_EQ(drawn, 4);
  Menu->CloseMenu();
}

TEST(MenuItemTest, RadioGroupsHotkeysShortcutsAndOwnership) {
  TMenu menu(nullptr);
  auto* a = new TMenuItem(nullptr);
  auto* b = new TMenuItem(nullptr);
  a->SetRadioItem(true);
  b->SetRadioItem(true);
  menu.Items()->Add(a);
  menu.Items()->Add(b);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_EQ(a->GetParentMenu(), &menu);
  EXPECT_THROW(menu.Items()->Add(a), EInvalidOperation);
  EXPECT_EQ(StripHotkey("&Save && exit"), "Save & exit");
  EXPECT_EQ(ShortCutToText(ShortCut('S', ssCtrl)), "Ctrl+S");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, ssShift)), "Shift+Del");
  delete a;  // leaves its parent's list
  EXPECT_EQ(menu.Items()->Count(), 1);
}

}  // namespace platform
