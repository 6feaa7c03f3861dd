/*
 * Works a vertical scroll bar by mouse, by keys and through the window scroll calls, and checks
 * where it ends up. OnScroll is handed a code and a proposed position, which it may rewrite;
 * OnChange is counted. The expected numbers follow from a track of 84 and a page of 20 in a range
 * of 0 to 100.
 */
#include "platform/ui/controls/ScrollBar.h"

#include "ControlFixture.h"
#include "platform/base/Exception.h"

namespace platform {

class ScrollBarTest : public ControlTest {
protected:
  // A vertical bar 16 wide, 116 high: arrows of 16, a track of 84.
  TScrollBar* MakeBar() {
    TScrollBar* bar = Make<TScrollBar>({10, 10, 26, 126});
    bar->SetKind(sbVertical);
    bar->SetBounds(10, 10, 16, 116);
    bar->SetParams(0, 0, 100);
    bar->SetPageSize(20);
    bar->SetSmallChange(5);
    bar->SetLargeChange(20);
    bar->OnScroll = [this](TObject*, TScrollCode code, int& pos) { Log.emplace_back(code, pos); };
    bar->OnChange = [this](TObject*) { ++Changes; };
    FDriver.RunUntilIdle();
    return bar;
  }
  std::vector<std::pair<TScrollCode, int>> Log;
  int Changes = 0;
};

TEST_F(ScrollBarTest, ArrowsTrackAndKeysScrollWithinTheRange) {
  TScrollBar* bar = MakeBar();
  FDriver.Click(At(bar, 8, 110));  // down arrow
  EXPECT_EQ(bar->Position(), 5);
  // At position 5 the thumb ends near y = 36 and the down arrow starts at 100, so y = 90 pages by
  // the large change: 5 + 20 = 25.
  FDriver.Click(At(bar, 8, 90));  // the track below the thumb
  EXPECT_EQ(bar->Position(), 25);
  FDriver.Click(At(bar, 8, 5));
  EXPECT_EQ(bar->Position(), 20);
  bar->SetFocus();
  FDriver.Key(VK_END);
  EXPECT_EQ(bar->Position(), 81);  // the last page starts at max - page + 1
  FDriver.Key(VK_HOME);
  EXPECT_EQ(bar->Position(), 0);
  // One change per step above: 5, 25, 20, 81, 0.
  EXPECT_EQ(Changes, 5);
  ASSERT_GE(Log.size(), 2u);
  EXPECT_EQ(Log[0], std::make_pair(scLineDown, 5));
  EXPECT_EQ(Log[1], std::make_pair(scEndScroll, 5));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndOnScrollMayChangeThePosition) {
  TScrollBar* bar = MakeBar();
  const TScrollGeometry g = ScrollGeometry(bar->ClientRect(), true, 0, 100, 20, 0);
  EXPECT_EQ(g.Thumb, TRect(0, 16, 16, 16 + 84 * 20 / 101));
  // Down by half the free track: half the positions (81 / 2, rounded).
  const int free = 84 - g.Thumb.Height();
  FDriver.Drag(At(bar, 8, 20), At(bar, 8, 20 + free / 2), 2);
  EXPECT_EQ(Log.back().first, scEndScroll);
  EXPECT_EQ(bar->Position(), (free / 2 * 81 + free / 2) / free);
  // The handler has the last word: the arrow would lead to 46, but the bar takes the 7 written
  // here.
  bar->OnScroll = [](TObject*, TScrollCode, int& pos) { pos = 7; };
  FDriver.Click(At(bar, 8, 110));
  EXPECT_EQ(bar->Position(), 7);
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

TEST_F(ScrollBarTest, ScrollInfoCallsWithTheControlBarReachTheControl) {
  TScrollBar* bar = MakeBar();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = 500;
  si.nPage = 50;
  si.nPos = 120;
  EXPECT_EQ(SetScrollInfo(bar->Handle(), SB_CTL, &si, true), 120);
  EXPECT_EQ(bar->Max(), 500);
  EXPECT_EQ(bar->PageSize(), 50);
  EXPECT_EQ(bar->Position(), 120);
  SCROLLINFO out;
  out.fMask = SIF_ALL;
  EXPECT_TRUE(GetScrollInfo(bar->Handle(), SB_CTL, &out));
  EXPECT_EQ(out.nPos, 120);
  EXPECT_EQ(out.nPage, 50u);
}

}  // namespace platform
