#include "platform/ui/controls/ListBox.h"

#include "ControlFixture.h"
#include "platform/base/Exception.h"

namespace platform {

class ListBoxTest : public ControlTest {
protected:
  // Rows are 16 pixels high; the box shows four (64 + the 2-pixel edges).
  TListBox* MakeList(int items) {
    TListBox* list = Make<TListBox>({10, 10, 150, 78});
    for (int i = 0; i < items; ++i) list->Items()->Add("item " + std::to_string(i));
    list->OnClick = [this](TObject*) { ++Clicks; };
    return list;
  }
  TPoint Row(TListBox* list, int row) { return At(list, 10, row * 16 + 8); }
  void ClickWith(int modifier, TPoint p) {
    FDriver.KeyDown(modifier);
    FDriver.Click(p);
    FDriver.KeyUp(modifier);
  }
  std::vector<int> SelectedRows(TListBox* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->Count(); ++i)
      if (list->Selected(i)) rows.push_back(i);
    return rows;
  }
  int Clicks = 0;
};

TEST_F(ListBoxTest, SingleSelectionFollowsClicksAndKeys) {
  TListBox* list = MakeList(10);
  FDriver.Click(Row(list, 2));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(Clicks, 1);
  FDriver.Key(VK_DOWN);
  FDriver.Key(VK_DOWN);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{4}));
  FDriver.Key(VK_END);
  EXPECT_EQ(list->ItemIndex(), 9);
  EXPECT_EQ(list->TopIndex(), 6);  // scrolled so the last item shows
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(list->Handle(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, 6);
  FDriver.Wheel(120, Row(list, 1));
  EXPECT_EQ(list->TopIndex(), 3);
  EXPECT_THROW(list->Selected(10), EListError);
}

TEST_F(ListBoxTest, ExtendedSelectWithCtrlAndShiftClicks) {
  TListBox* list = MakeList(6);
  list->SetMultiSelect(true);
  FDriver.Click(Row(list, 1));
  ClickWith(VK_CONTROL, Row(list, 3));
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 3}));
  ClickWith(VK_SHIFT, Row(list, 0));
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 2, 3}));
  ClickWith(VK_CONTROL, Row(list, 2));
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(list->SelCount(), 3);
  FDriver.Click(Row(list, 3));
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{3}));
}

TEST_F(ListBoxTest, PlainMultiSelectTogglesAndItemsShrinkSafely) {
  TListBox* list = MakeList(5);
  list->SetMultiSelect(true);
  list->SetExtendedSelect(false);
  FDriver.Click(Row(list, 0));
  FDriver.Click(Row(list, 2));
  FDriver.Click(Row(list, 0));
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{2}));
  list->SetSelected(4, true);
  list->Items()->Delete(4);
  list->Items()->Delete(3);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{2}));
  EXPECT_EQ(list->ItemIndex(), 0);
  list->Clear();
  EXPECT_EQ(list->SelCount(), 0);
}

// Measuring a box before it has a window creates the window from inside the canvas, and the
// window's creation already measures through the same canvas: one DC is fetched, and it is given
// back when the box goes.
TEST_F(ListBoxTest, ACanvasCreatingItsWindowFetchesOneDC) {
  FDriver.RunUntilIdle();
  const size_t before = WindowSystem().Painter().FetchedDCs();
  auto* hidden = TForm::Create<TForm>(&*Application);  // never shown: its windows come when asked for
  auto* list = new TListBox(hidden);
  list->SetParent(hidden);
  list->SetBoundsRect({10, 10, 150, 78});
  list->Items()->Add("item");
  ASSERT_FALSE(list->HandleAllocated());
  list->SetItemIndex(0);
  EXPECT_EQ(WindowSystem().Painter().FetchedDCs(), before + 1);
  hidden->Free();
  EXPECT_EQ(WindowSystem().Painter().FetchedDCs(), before);
}

}  // namespace platform
