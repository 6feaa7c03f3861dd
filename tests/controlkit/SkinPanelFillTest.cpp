/*
 * Drives a panel that shows one picture of a bitmap list, and checks what reaches the simulated
 * screen, the panel's back buffer and its events. A typical test changes a property, lets the
 * driver run until idle so that pending painting is done, then compares pixels. The panel made by
 * the helper sits at (20, 20), so screen coordinates are the panel's own plus 20.
 */
#include "PanelTestUtil.h"
#include "platform/gfx/text/Text.h"

namespace cktest {
namespace {

using namespace controlkit;
using platform::TColor;

class SkinPanelFillTest : public PanelTest {
protected:
  // The base setup runs first; the list then gets four pictures of 30 by 16, which puts the far
  // corner of a shown picture at (49, 35).
  void SetUp() override {
    PanelTest::SetUp();
    FillList(FList, 4, 30, 16);
  }
  TSkinBitmapList FList;
};

TEST_F(SkinPanelFillTest, ListIndexShowsThatPicture) {
  TSkinPanelFill* button = MakeButton(&FList);
  for (int n : {0, 3, 1, 2}) {
    button->SetListIndex(n);
    EXPECT_EQ(button->ListIndex(), n);
    EXPECT_TRUE(ShowsPicture(*FList.Items(n)->Bitmap(), 20, 20, false)) << n;
  }
  // Negative values leave the index alone, whereas one past the end is accepted and takes the
  // picture away, as the next test shows.
  button->SetListIndex(-1);
  EXPECT_EQ(button->ListIndex(), 2) << "a negative index is ignored";
}

TEST_F(SkinPanelFillTest, AnIndexPastTheListShowsTheFaceColourWithoutABuffer) {
  TSkinPanelFill* button = MakeButton(&FList);
  button->SetColor(platform::RGB(1, 2, 3));
  button->SetListIndex(9);
  FDriver.RunUntilIdle();
  // With no picture there is nothing to buffer, so the face colour is painted without one.
  EXPECT_EQ(button->BackBuffer(), nullptr);
  EXPECT_TRUE(button->FillObject()->ListBitmap()->Empty());
  EXPECT_EQ(ScreenPixel(30, 28), platform::RGB(1, 2, 3));
  button->SetListIndex(1);
  EXPECT_TRUE(ShowsPicture(*FList.Items(1)->Bitmap(), 20, 20, false));
}

TEST_F(SkinPanelFillTest, SettingTheSameIndexRebuildsNothing) {
  TSkinPanelFill* button = MakeButton(&FList);
  button->SetListIndex(2);
  FDriver.RunUntilIdle();
  int changes = 0;
  button->FillObject()->OnChange = [&](platform::TObject*) { ++changes; };
  platform::TBitmap* buffer = button->BackBuffer();
  // The black pixel is a marker. An equal buffer pointer would not reveal a repaint in place, but
  // a repaint would wipe the marker out.
  button->BackBuffer()->Canvas().SetPixels(5, 5, platform::clBlack);
  button->SetListIndex(2);
  EXPECT_EQ(button->BackBuffer(), buffer);
  EXPECT_EQ(button->BackBuffer()->Canvas().Pixels(5, 5), platform::clBlack) << "the buffer was not repainted";
  EXPECT_EQ(changes, 0);
}

TEST_F(SkinPanelFillTest, ListChangesAndRemovalReachThePanel) {
  TSkinPanelFill* button = MakeButton(&FList);
  {
    // This list dies at the closing brace while the panel still uses it, so the panel has to drop
    // its pointer by itself. The idle run at the end then paints without the list.
    TSkinBitmapList other;
    FillList(other, 1, 30, 16);
    button->SetImageList(&other);
    EXPECT_TRUE(ShowsPicture(*other.Items(0)->Bitmap(), 20, 20, false));
  }
  EXPECT_EQ(button->ImageList(), nullptr) << "a freed list is forgotten";
  FDriver.RunUntilIdle();
}

TEST_F(SkinPanelFillTest, TransparentButtonWithoutAProviderKeepsItsPictureInItsOutline) {
  TSkinPanelFill* button = MakeButton(&FList);
  button->SetListIndex(1);
  button->SetTransparent(true);
  FDriver.RunUntilIdle();
  EXPECT_TRUE(button->ShapedToPicture());
  ASSERT_NE(button->BackBuffer(), nullptr);
  EXPECT_TRUE(ShowsPicture(*FList.Items(1)->Bitmap(), 20, 20, true)) << "opaque where the picture is";
  // The picture's corners hold the key colour, which the opaque case below shows at the same
  // point. In the transparent case those pixels are cut from the panel's shape.
  EXPECT_EQ(ScreenPixel(20, 20), platform::clWhite) << "the form shows through the key corners";
  EXPECT_EQ(ScreenPixel(49, 35), platform::clWhite);
  button->SetTransparent(false);
  FDriver.RunUntilIdle();
  EXPECT_FALSE(button->ShapedToPicture());
  EXPECT_EQ(ScreenPixel(20, 20), PanelKey) << "an opaque button shows its whole picture";
}

TEST_F(SkinPanelFillTest, TransparentChildPaintsFromTheParentPanelsBuffer) {
  TSkinBitmapList big;
  FillList(big, 1, 120, 80);
  TSkinPanelFill* parent = MakeButton(&big);
  auto* child = new TSkinPanelFill(FForm);
  child->SetParent(parent);
  child->SetBounds(10, 10, 30, 20);
  child->FillObject()->SetStyle(sfNone);
  child->SetTransparent(true);
  FDriver.RunUntilIdle();
  EXPECT_TRUE(child->HasBackProvider());
  EXPECT_FALSE(child->ShapedToPicture());
  // Screen (35, 35) is (15, 15) in the parent and (5, 5) in the child, so the child must copy the
  // parent's buffer at its own offset of 10.
  EXPECT_EQ(ScreenPixel(35, 35), big.Items(0)->Bitmap()->Canvas().Pixels(15, 15));
}

TEST_F(SkinPanelFillTest, UpdateCountHoldsChangesAndNeverGoesNegative) {
  TSkinPanelFill* button = MakeButton(&FList);
  // An unmatched end must leave the count at 0. If it fell to -1, the next BeginUpdate would only
  // bring it back to 0 and the index change below would not be held.
  button->EndUpdate(true);
  EXPECT_FALSE(button->IsUpdating());
  button->BeginUpdate();
  button->SetListIndex(3);
  EXPECT_EQ(button->BackBuffer()->Canvas().Pixels(5, 5), FList.Items(0)->Bitmap()->Canvas().Pixels(5, 5))
      << "no rebuild inside the bracket";
  button->EndUpdate(true);
  EXPECT_TRUE(ShowsPicture(*FList.Items(3)->Bitmap(), 20, 20, false));
}

TEST_F(SkinPanelFillTest, MouseEnterAndExitFireTheirEvents) {
  TSkinPanelFill* button = MakeButton(&FList);
  int entered = 0, left = 0;
  button->OnMouseEnter = [&](platform::TObject* s) { EXPECT_EQ(s, button); ++entered; };
  button->OnMouseExit = [&](platform::TObject*) { ++left; };
  FDriver.MoveTo({30, 28});
  FDriver.RunUntilIdle();
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(button->IsMouseOver());
  FDriver.MoveTo({200, 150});
  FDriver.RunUntilIdle();
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(button->IsMouseOver());
}

TEST_F(SkinPanelFillTest, APanelGrownPastItsBufferShowsItsWholePicture) {
  TSkinBitmapList wide;
  FillList(wide, 2, 130, 50);
  TSkinPanelFill* button = MakeButton(&FList);
  // Painting once at the old size first makes the later growth meet an existing, smaller buffer.
  FDriver.RunUntilIdle();
  button->SetImageList(&wide);
  button->SetBounds(20, 20, 130, 50);
  EXPECT_TRUE(ShowsPicture(*wide.Items(0)->Bitmap(), 20, 20, false));
  button->SetImageList(nullptr);
}

TEST_F(SkinPanelFillTest, TransparentWithoutPictureOrProviderPaintsItsFaceColour) {
  TSkinPanelFill* panel = MakeButton(nullptr);
  panel->FillObject()->SetStyle(sfNone);
  panel->SetColor(platform::RGB(9, 8, 7));
  panel->SetTransparent(true);
  FDriver.RunUntilIdle();
  // There is neither a picture to take a shape from nor a parent panel to copy, so the face colour
  // is the fallback even though the panel is transparent.
  EXPECT_FALSE(panel->ShapedToPicture());
  EXPECT_EQ(ScreenPixel(25, 25), platform::RGB(9, 8, 7));
}

TEST_F(SkinPanelFillTest, HitTestsForMovingAndSizing) {
  TSkinPanelFill* panel = MakeButton(nullptr);
  panel->SetBounds(20, 20, 60, 40);
  FDriver.RunUntilIdle();
  // The message carries screen coordinates, y in the high 16 bits and x in the low ones; (50, 40)
  // becomes 0x00280032. The masks keep a negative x from overwriting y.
  auto hit = [&](int x, int y) {
    const platform::TPoint s = panel->ClientToScreen({x, y});
    return panel->Perform(platform::WM_NCHITTEST, 0,
                          static_cast<platform::LPARAM>((s.Y & 0xFFFF) << 16 | (s.X & 0xFFFF)));
  };
  EXPECT_EQ(hit(30, 20), platform::HTCLIENT);
  panel->SetAllowMove(true);
  int moved = 0;
  panel->SetOnMoved([&](platform::TObject*) { ++moved; });
  EXPECT_EQ(hit(30, 20), platform::HTCAPTION);
  panel->SetAllowSize(true);
  // The sizing border is tested before the caption answer, so its edges size the panel while the
  // interior moves it. Disabling hit tests overrides both.
  EXPECT_EQ(hit(1, 20), platform::HTLEFT);
  EXPECT_EQ(hit(58, 38), platform::HTBOTTOMRIGHT);
  EXPECT_EQ(hit(30, 20), platform::HTCAPTION) << "inside the border it still moves";
  panel->SetHitTestDisabled(true);
  EXPECT_EQ(hit(1, 20), platform::HTCLIENT);
  panel->SetLeft(25);
  // The caption answer was given twice above, yet one change of position raises one event.
  EXPECT_EQ(moved, 1) << "the move the hit test started is reported once";
}

TEST(SkinPanelFill, AlignmentTextFlags) {
  using namespace platform;
  // Top and left are both 0 among the text flags, so that corner sets no bits, while centre gives
  // 4 | 1 and bottom right 8 | 2.
  EXPECT_EQ(AlignmentTextFlags(agTopLeft), 0u);
  EXPECT_EQ(AlignmentTextFlags(agCenter), DT_VCENTER | DT_CENTER);
  EXPECT_EQ(AlignmentTextFlags(agBottomRight), DT_BOTTOM | DT_RIGHT);
}

}  // namespace
}  // namespace cktest
