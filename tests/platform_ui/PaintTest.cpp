/*
 * Checks how invalidation, moving, scrolling and layering of windows turn into paint messages and
 * pixels. A change marks an area as needing paint, FDriver.RunUntilIdle delivers WM_PAINT, the
 * handler records the request and fills the window with its colour, and a screenshot reads the
 * composed result. Tests therefore pump before they look at pixels or requests, and clear the
 * recorded list after the first paint so that only the change under test is counted. The smaller
 * fixtures at the end cover device contexts cut by a region and the text in a window's caption.
 */
#include "UiFixture.h"
#include "platform/gfx/drawing/Drawing.h"

namespace platform {
namespace {

class PaintTest : public UiTest {
protected:
  // Makes a window that fills what it is asked to paint with a colour and records the requests.
  HWND Painter(TRecorder& rec, DWORD style, TRect r, TColor color, HWND parent = 0, DWORD exStyle = 0) {
    rec.Handler = [this, color, &rec](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      FPainted.push_back({h, ps.rcPaint});
      TRect client;
      GetClientRect(h, &client);
      // Fills the whole client area, not just rcPaint, so pixels that keep their old colour prove
      // that BeginPaint's clip held.
      dc->FillDeviceRect(client, color);
      EndPaint(h, &ps);
      (void)rec;
      return true;
    };
    return MakeWindow(rec, style, r, parent, exStyle);
  }
  // Coordinates are those of the screen. Each call takes a new screenshot, so it shows the state
  // at that moment.
  TColor ScreenPixel(int x, int y) { return FDriver.Screenshot()->PixelColor(x, y); }

  // Window and rcPaint (in client coordinates) of each paint, in the order they happened. The
  // windows of a test share the list, so it also shows the order between them.
  std::vector<std::pair<HWND, TRect>> FPainted;
};

TEST_F(PaintTest, InvalidationBecomesOnePaintOfTheUnitedArea) {
  TRecorder rec;
  HWND w = Painter(rec, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clRed);
  FDriver.RunUntilIdle();
  ASSERT_EQ(FPainted.size(), 1u);
  EXPECT_EQ(FPainted[0].second, TRect(0, 0, 100, 100));
  FPainted.clear();
  TRect a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(w, &a, false);
  InvalidateRect(w, &b, false);
  EXPECT_TRUE(GetWindowNeedsPaint(w));
  FDriver.RunUntilIdle();
  ASSERT_EQ(FPainted.size(), 1u);
  // The smallest rectangle around both: left 10 and bottom 20 come from a, top 5 and right 40 from
  // b, and the gap between them is included.
  EXPECT_EQ(FPainted[0].second, TRect(10, 5, 40, 20));
  FPainted.clear();
  InvalidateRect(w, &a, false);
  // A null rectangle validates the whole window, so the pending paint is cancelled and no WM_PAINT
  // arrives.
  ValidateRect(w, nullptr);
  FDriver.RunUntilIdle();
  EXPECT_TRUE(FPainted.empty());
  EXPECT_EQ(ScreenPixel(50, 50), clRed);
}

TEST_F(PaintTest, EraseComesFirstAndOnlyWhenAskedFor) {
  TRecorder rec;
  HWND w = MakeWindow(rec, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, 0, 0, clBlue);
  FDriver.RunUntilIdle();
  EXPECT_EQ(rec.Count(WM_ERASEBKGND), 1);
  EXPECT_EQ(ScreenPixel(25, 25), clBlue);
  // Passing false asks for a paint without an erase: WM_PAINT goes up to 2 while WM_ERASEBKGND
  // stays at 1.
  InvalidateRect(w, nullptr, false);
  FDriver.RunUntilIdle();
  EXPECT_EQ(rec.Count(WM_ERASEBKGND), 1);
  EXPECT_EQ(rec.Count(WM_PAINT), 2);
}

TEST_F(PaintTest, ChildPaintsInsideItsParentsStoreAndClipChildrenKeepsItSafe) {
  TRecorder top, child;
  HWND w = Painter(top, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {100, 100, 200, 200}, clWhite);
  Painter(child, WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, clGreen, w);
  FDriver.RunUntilIdle();
  // The child stands at (10, 10) in a parent at (100, 100), so it covers 110 to 130 on the screen.
  EXPECT_EQ(ScreenPixel(115, 115), clGreen);
  EXPECT_EQ(ScreenPixel(105, 105), clWhite);
  // The parent repaints all of itself; its clip leaves the child's pixels alone.
  InvalidateRect(w, nullptr, true);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenPixel(115, 115), clGreen);
}

TEST_F(PaintTest, ParentWithoutClipChildrenRepaintsItsChildrenToo) {
  TRecorder top, child;
  HWND w = Painter(top, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clWhite);
  HWND c = Painter(child, WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, clGreen, w);
  FDriver.RunUntilIdle();
  FPainted.clear();
  InvalidateRect(w, nullptr, true);
  FDriver.RunUntilIdle();
  // Without WS_CLIPCHILDREN the parent's fill runs over the child's pixels, so the child has to
  // paint again afterwards.
  ASSERT_EQ(FPainted.size(), 2u);
  EXPECT_EQ(FPainted[0].first, w) << "the parent paints first";
  EXPECT_EQ(FPainted[1].first, c);
  EXPECT_EQ(ScreenPixel(15, 15), clGreen);
}

TEST_F(PaintTest, InvalidationReachesChildrenOnlyInsideTheParentsClientArea) {
  TRecorder top, partly, outside;
  HWND w = Painter(top, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clWhite);
  HWND p = Painter(partly, WS_CHILD | WS_VISIBLE, {-10, -10, 20, 20}, clGreen, w);
  Painter(outside, WS_CHILD | WS_VISIBLE, {0, -40, 20, -20}, clBlue, w);
  FDriver.RunUntilIdle();
  FPainted.clear();
  // Covers part of both children, but is first cut to the client area, (0, 0, 100, 5). The child
  // at (-10, -10) shows (0, 0, 20, 5) of that, which in its own coordinates is (10, 10, 30, 15).
  const TRect above{-20, -50, 100, 5};
  InvalidateRect(w, &above, true);
  FDriver.RunUntilIdle();
  // The child out of sight is left alone; the other repaints only what its parent shows of it.
  const std::vector<std::pair<HWND, TRect>> expected{{w, {0, 0, 100, 5}}, {p, {10, 10, 30, 15}}};
  EXPECT_EQ(FPainted, expected);
}

TEST_F(PaintTest, ChildrenMovedInAndOutOfSightRepaintWhereTheyWereAndLand) {
  TRecorder top, moved, above;
  HWND w = Painter(top, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clWhite);
  HWND m = Painter(moved, WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, {0, -400, 20, -380}, clGreen, w);
  HWND b = Painter(above, WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, {50, 50, 70, 70}, clBlue, w);
  FDriver.RunUntilIdle();
  FPainted.clear();
  // Now covers 45 to 65 and overlaps the other child's 50 to 70. Its old place was outside the
  // client area, so the parent has nothing to repaint.
  SetWindowPos(m, 0, 45, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FDriver.RunUntilIdle();
  ASSERT_EQ(FPainted.size(), 1u);
  EXPECT_EQ(FPainted[0], std::make_pair(m, TRect(0, 0, 20, 20)));
  EXPECT_EQ(ScreenPixel(47, 47), clGreen);
  EXPECT_EQ(ScreenPixel(60, 60), clBlue) << "the later window is on top";
  FPainted.clear();
  // Uncovers 50 to 70 of the parent. The green child reaches from 45 to 65, so its part of that is
  // 5 to 20 in its own coordinates; (68, 68) lies beyond it and turns white.
  SetWindowPos(b, 0, 0, -400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FDriver.RunUntilIdle();
  // Where it stood the parent paints and the child it covered shows again; out of sight, it paints
  // nothing.
  const std::vector<std::pair<HWND, TRect>> expected{{w, {50, 50, 70, 70}}, {m, {5, 5, 20, 20}}};
  EXPECT_EQ(FPainted, expected);
  EXPECT_EQ(ScreenPixel(60, 60), clGreen);
  EXPECT_EQ(ScreenPixel(68, 68), clWhite);
}

TEST_F(PaintTest, ChildrenShownMovedInZOrderOrToAnotherParentPaintAndClipInTheirPlace) {
  TRecorder first, second, low, high;
  HWND w = Painter(first, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clWhite);
  HWND w2 = Painter(second, WS_POPUP | WS_VISIBLE, {200, 0, 300, 100}, clWhite);
  // The two children overlap from 30 to 50: (40, 40) lies in both, (15, 15) only in this one and
  // (60, 60) only in the next.
  HWND a = Painter(low, WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, {10, 10, 50, 50}, clGreen, w);
  HWND b = Painter(high, WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, {30, 30, 70, 70}, clBlue, w);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenPixel(40, 40), clBlue);
  ShowWindow(b, SW_HIDE);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenPixel(40, 40), clGreen);
  EXPECT_EQ(ScreenPixel(60, 60), clWhite);
  ShowWindow(b, SW_SHOWNA);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenPixel(40, 40), clBlue) << "shown again above the other";
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenPixel(40, 40), clGreen);
  EXPECT_EQ(ScreenPixel(60, 60), clBlue);
  // The child keeps its position (10, 10), now counted from the new parent at x = 200, so it shows
  // at 210 on the screen and its old place has to be repainted.
  SetParent(a, w2);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenPixel(215, 15), clGreen);
  EXPECT_EQ(ScreenPixel(40, 40), clBlue);
  EXPECT_EQ(ScreenPixel(15, 15), clWhite);
  DestroyWindow(b);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenPixel(40, 40), clWhite);
  EXPECT_EQ(ScreenPixel(215, 15), clGreen);
}

TEST_F(PaintTest, WindowsPaintInTreeOrderAsPaintingInvalidatesOrValidatesOthers) {
  TRecorder first, second, inFirst, inSecond;
  HWND t1 = Painter(first, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clWhite);
  HWND t2 = Painter(second, WS_POPUP | WS_VISIBLE, {200, 0, 300, 100}, clWhite);
  HWND c1 = Painter(inFirst, WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, clGreen, t1);
  HWND c2 = Painter(inSecond, WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, clBlue, t2);
  FDriver.RunUntilIdle();
  // The second window was made later and stands above; raising the first makes it the one that
  // paints first.
  SetWindowPos(t1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  FDriver.RunUntilIdle();
  // Painting the first window's child invalidates its parent once and validates the second
  // window's child: the parent paints again before the second window, the validated child not at all.
  int round = 0;
  // Copied before the handler is replaced, because the wrapper still needs it to do the painting.
  auto paintChild = inFirst.Handler;
  inFirst.Handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
    const bool painted = paintChild(h, m, w, l, r);
    // The counter goes up only after a real paint, and only the first one invalidates. Without
    // that limit the parent and child would make each other repaint for ever.
    if (painted && round++ == 0) {
      InvalidateRect(t1, nullptr, false);
      ValidateRect(c2, nullptr);
    }
    return painted;
  };
  FPainted.clear();
  InvalidateRect(t1, nullptr, false);
  InvalidateRect(t2, nullptr, false);
  FDriver.RunUntilIdle();
  std::vector<HWND> order;
  for (const auto& [h, r] : FPainted) order.push_back(h);
  // The first t1 and c1 are the requested paints. The invalidation made inside c1 brings both back
  // before t2 gets its turn, and c2 has been validated by then.
  EXPECT_EQ(order, (std::vector<HWND>{t1, c1, t1, c1, t2}));
}

TEST_F(PaintTest, ScrollMovesPixelsAndInvalidatesTheUncoveredStrip) {
  TRecorder rec;
  HWND w = Painter(rec, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clWhite);
  FDriver.RunUntilIdle();
  HDC dc = GetDC(w);
  // Draws a black band directly, without WM_PAINT, so that there is something to follow when the
  // content scrolls.
  dc->FillDeviceRect({0, 40, 100, 50}, clBlack);
  ReleaseDC(w, dc);
  FPainted.clear();
  TRect update;
  // Moves the content up by 20: the band goes from 40-50 to 20-30, and the bottom rows 80 to 100
  // are left without content.
  ScrollWindowEx(w, 0, -20, nullptr, nullptr, 0, &update, SW_INVALIDATE);
  EXPECT_EQ(update, TRect(0, 80, 100, 100));
  // Taken before pumping, so it shows the moved pixels themselves and not the result of a repaint.
  auto shot = FDriver.Screenshot();
  EXPECT_EQ(shot->PixelColor(50, 25), clBlack);
  EXPECT_EQ(shot->PixelColor(50, 45), clWhite);
  FDriver.RunUntilIdle();
  ASSERT_EQ(FPainted.size(), 1u);
  EXPECT_EQ(FPainted[0].second, TRect(0, 80, 100, 100));
}

TEST_F(PaintTest, PrintDrawsTheWindowAndItsChildrenIntoAGivenDC) {
  TRecorder top, child;
  auto printing = [](TColor color) {
    return [color](HWND h, UINT m, WPARAM w, LPARAM, LRESULT&) {
      if (m != WM_PRINTCLIENT) return false;
      HDC dc = reinterpret_cast<HDC>(w);
      TRect r;
      GetClientRect(h, &r);
      // This DC belongs to the caller and serves several windows, so the client rectangle must be
      // converted to where this window lies in it.
      dc->FillDeviceRect(dc->LPtoDP(r), color);
      return true;
    };
  };
  // Has no WS_VISIBLE: printing has to work for a window that is not on the screen.
  HWND w = MakeWindow(top, WS_POPUP | WS_BORDER, {0, 0, 40, 40});
  MakeWindow(child, WS_CHILD | WS_VISIBLE, {5, 5, 15, 15}, w);
  top.Handler = printing(clYellow);
  child.Handler = printing(clNavy);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(40, 40, 1, 32, nullptr);
  SelectObject(mem, bmp);
  SendMessage(w, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN);
  EXPECT_EQ(GetPixel(mem, 0, 0), ColorToRGB(clWindowFrame)) << "the border";
  EXPECT_EQ(GetPixel(mem, 3, 3), clYellow);
  EXPECT_EQ(GetPixel(mem, 8, 8), clNavy) << "the child, 1 pixel of border further in";
  // The bitmap is still selected into the DC, so the DC goes first; GDI does not delete a bitmap
  // that is in use.
  DeleteDC(mem);
  DeleteObject(bmp);
}

TEST_F(PaintTest, ScreenComposesShapesAlphaAndColourKeyInZOrder) {
  // A known black desktop makes the blended values below predictable.
  WindowSystem().SetDesktopColor(clBlack);
  TRecorder a, b, c;
  HWND wa = Painter(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, clWhite);
  HWND wb = Painter(b, WS_POPUP | WS_VISIBLE, {50, 0, 150, 100}, clRed, 0, WS_EX_LAYERED);
  // Alpha 128 of 255: over white, green and blue keep 255 * 127 / 255 = 127; over black, red gives
  // 128.
  SetLayeredWindowAttributes(wb, 0, 128, LWA_ALPHA);
  HWND wc = Painter(c, WS_POPUP | WS_VISIBLE, {0, 200, 100, 300}, clBlue);
  // The region is in window coordinates, so its centre is at (50, 250) on the screen. As in Win32
  // the window owns it from here on, so the test does not delete it.
  SetWindowRgn(wc, CreateEllipticRgn(0, 0, 100, 100), true);
  FDriver.RunUntilIdle();
  auto shot = FDriver.Screenshot();
  EXPECT_EQ(shot->PixelColor(25, 50), clWhite);
  EXPECT_EQ(shot->PixelColor(75, 50), RGB(255, 127, 127)) << "red at half over white";
  EXPECT_EQ(shot->PixelColor(125, 50), RGB(128, 0, 0)) << "red at half over the desktop";
  EXPECT_EQ(shot->PixelColor(50, 250), clBlue);
  EXPECT_EQ(shot->PixelColor(2, 202), clBlack) << "the shape cuts the corner";
  // Replaces the alpha by a colour key. The window is red all over, so it vanishes completely, and
  // no repaint is needed for that.
  SetLayeredWindowAttributes(wb, clRed, 255, LWA_COLORKEY);
  EXPECT_EQ(FDriver.Screenshot()->PixelColor(75, 50), clWhite) << "the key colour lets the window below show";
  ShowWindow(wa, SW_MINIMIZE);
  EXPECT_EQ(FDriver.Screenshot()->PixelColor(25, 50), clBlack);
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(wc, probe), COMPLEXREGION);
  // A window that was never given a region reports RGN_ERROR, not an empty or rectangular region.
  EXPECT_EQ(GetWindowRgn(wa, probe), RGN_ERROR);
  DeleteObject(probe);
}

TEST_F(PaintTest, DesktopDCReadsTheComposedScreen) {
  TRecorder a;
  Painter(a, WS_POPUP | WS_VISIBLE, {10, 10, 20, 20}, clLime);
  FDriver.RunUntilIdle();
  HDC screen = GetDC(0);
  EXPECT_EQ(GetPixel(screen, 15, 15), clLime);
  ReleaseDC(0, screen);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class PaintClipTest : public UiTest {};

TEST_F(PaintClipTest, GetDCExCutsTheVisibleAreaByARegionOrTheUpdateRegion) {
  TRecorder rec;
  HWND w = MakeWindow(rec, WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 50, 50});
  FDriver.RunUntilIdle();
  HRGN cut = CreateRectRgn(0, 0, 10, 10);
  // DCX_WINDOW counts from the window's corner, border included, and the region cuts the 50 by 50
  // fill down to 10 by 10.
  HDC dc = GetDCEx(w, cut, DCX_WINDOW | DCX_INTERSECTRGN);
  dc->FillDeviceRect({0, 0, 50, 50}, clRed);
  ReleaseDC(w, dc);
  DeleteObject(cut);
  TRect part{20, 20, 30, 30};
  InvalidateRect(w, &part, false);
  // Without DCX_WINDOW the origin is the client corner. The fill is limited to the invalid part,
  // 20 to 30, and DCX_VALIDATE clears that part, so no paint is left pending.
  dc = GetDCEx(w, 0, DCX_INTERSECTUPDATE | DCX_VALIDATE);
  dc->FillDeviceRect({0, 0, 48, 48}, clBlue);
  ReleaseDC(w, dc);
  EXPECT_FALSE(GetWindowNeedsPaint(w));
  auto shot = FDriver.Screenshot();
  EXPECT_EQ(shot->PixelColor(5, 5), clRed);
  EXPECT_NE(shot->PixelColor(15, 15), clRed);
  EXPECT_EQ(shot->PixelColor(25, 25), clBlue) << "client (20, 20) is window (21, 21)";
  EXPECT_NE(shot->PixelColor(35, 35), clBlue);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class CaptionTest : public UiTest {};

TEST_F(CaptionTest, TheDefaultFrameShowsTheCaptionText) {
  TRecorder rec;
  HWND w = MakeWindow(rec, WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 200, 60});
  SetWindowText(w, "Caption");
  FDriver.RunUntilIdle();
  auto shot = FDriver.Screenshot();
  int textPixels = 0;
  // Counts the pixels that differ from the caption's background. Asking for more than ten, not for
  // exact shapes, keeps the test independent of how the letters are drawn.
  for (int y = 3; y < 3 + GetSystemMetrics(SM_CYCAPTION) - 1; ++y)
    for (int x = 3; x < 100; ++x) textPixels += shot->PixelColor(x, y) != ColorToRGB(clActiveCaption);
  EXPECT_GT(textPixels, 10);
  EXPECT_EQ(GetWindowText(w), "Caption");
}

}  // namespace
}  // namespace platform
