#include "UiFixture.h"

namespace platform {
namespace {

class ScrollBarTest : public UiTest {
protected:
  // A 100 x 100 window at the origin with a vertical bar along its right edge (x 84..99).
  HWND Scrolling(TRecorder& rec) {
    HWND w = MakeWindow(rec, WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(w, SB_VERT, &si, true);
    return w;
  }
  std::vector<std::pair<int, int>> Scrolls(const TRecorder& rec) {
    std::vector<std::pair<int, int>> out;
    for (const MSG& m : rec.Log)
      if (m.message == WM_VSCROLL) out.emplace_back(LOWORD(m.wParam), static_cast<int16_t>(HIWORD(m.wParam)));
    return out;
  }
};

TEST_F(ScrollBarTest, ArrowsAndTrackSendLinesAndPages) {
  TRecorder rec;
  Scrolling(rec);
  FDriver.Click({92, 5});
  FDriver.Click({92, 95});
  FDriver.Click({92, 60});
  using P = std::pair<int, int>;
  EXPECT_EQ(Scrolls(rec), (std::vector<P>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0},
                                          {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
  TRecorder rec;
  HWND w = Scrolling(rec);
  // Track 16..84 (68 pixels), thumb 6 pixels high would be below the minimum: it is 8, so the
  // thumb travels 60 pixels for positions 0..90.
  FDriver.Drag({92, 20}, {92, 50}, 2);
  auto scrolls = Scrolls(rec);
  ASSERT_GE(scrolls.size(), 3u);
  EXPECT_EQ(scrolls[0], std::make_pair(int(SB_THUMBTRACK), 23));
  EXPECT_EQ(scrolls[scrolls.size() - 2], std::make_pair(int(SB_THUMBPOSITION), 45));
  EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  GetScrollInfo(w, SB_VERT, &si);
  EXPECT_EQ(si.nPos, 0) << "the bar moves only when its owner sets the position";
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 500, true), 0);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 90) << "clamped to max - page + 1";
}

TEST_F(ScrollBarTest, ABarWithNothingToScrollGoesAwayOrIsDisabledOnRequest) {
  TRecorder rec;
  HWND w = Scrolling(rec);
  TRect client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.Width(), 84);
  SCROLLINFO si;
  si.fMask = SIF_PAGE;
  si.nPage = 200;
  SetScrollInfo(w, SB_VERT, &si, true);
  GetClientRect(w, &client);
  EXPECT_EQ(client.Width(), 100);
  EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  si.nPage = 10;
  SetScrollInfo(w, SB_VERT, &si, true);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  si.nPage = 200;
  SetScrollInfo(w, SB_VERT, &si, true);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  FDriver.Click({92, 5});
  EXPECT_TRUE(Scrolls(rec).empty()) << "a disabled bar does not scroll";
}

}  // namespace
}  // namespace platform
