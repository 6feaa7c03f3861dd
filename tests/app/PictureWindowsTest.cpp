// The picture viewer (its frame, its size for a picture and for one larger than the screen, what
// closes it) and the about box (its outline, its picture, what closes it).
#include <algorithm>
#include <cstdlib>

#include "FormsFixture.h"
#include "app/BackForm1.h"
#include "app/DZControl.h"
#include "app/FormStart1.h"
#include "app/img.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WindowSystem.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormTransitions.h"

namespace app {
namespace {

using namespace platform;

// Expected on the two sides and the bottom edge; the top strip shows a picture instead.
constexpr TColor FrameColor = RGB(202, 182, 157);

// Opens viewers over a known top-strip picture and records their destruction in a flag. A viewer
// frees itself on closing, so after a close the tests read the flag and leave the pointer alone.
class ImageFormTest : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    // An 8-pixel strip whose first column is dark, so each copy shows where it starts.
    auto strip = Solid(8, 18, RGB(150, 112, 76));
    strip->Canvas().Brush()->SetColor(RGB(20, 10, 5));
    strip->Canvas().FillRect({0, 0, 1, 18});
    // Saved before a test opens a viewer, because the strip the viewer shows is expected to come
    // from this file.
    SavePicture("TimageForm.DZControl1.Picture1.bmp", *strip);
  }
  // A viewer showing a picture, sized to it and shown as the article screen does.
  TimageForm* Open(int width, int height) { return Open(*Solid(width, height, RGB(30, 120, 200))); }
  // The order matters: SizeToPicture needs the graphic already in Image1, and the window is shown
  // only once it has its size. Running until idle lets the painting and activation finish before a
  // test looks.
  TimageForm* Open(TBitmap& picture) {
    FViewer = TForm::Create<TimageForm>(&*Application);
    FViewer->OnDestroy = [this](TObject*) { FFreed = true; };
    FViewer->Image1->Picture()->SetGraphic(&picture);
    FViewer->SizeToPicture();
    FViewer->Show();
    FDriver.RunUntilIdle();
    return FViewer;
  }

  // Not cleared when the viewer is freed; the next Open overwrites it.
  TimageForm* FViewer = nullptr;
  // Stays true once set, so a test that opens several viewers and checks it must reset it each
  // time.
  bool FFreed = false;
};

// The width adds 3 pixels on each side, 300 + 6, but the height adds only the 18-pixel strip. The
// 3-pixel bottom edge therefore takes the place of the picture's last rows, and Image1 gets 197 of
// 200.
TEST_F(ImageFormTest, AViewerOf306By218HoldsAPictureOf300By200InsideItsFrame) {
  Open(300, 200);
  EXPECT_EQ(FViewer->Width(), 306);
  EXPECT_EQ(FViewer->Height(), 218);
  EXPECT_EQ(FViewer->DZControl1->BoundsRect(), Bounds(0, 0, 306, 18));
  EXPECT_EQ(FViewer->DZControl3->BoundsRect(), Bounds(0, 215, 306, 3));
  EXPECT_EQ(FViewer->DZControl2->BoundsRect(), Bounds(0, 18, 3, 197));
  EXPECT_EQ(FViewer->DZControl4->BoundsRect(), Bounds(303, 18, 3, 197));
  EXPECT_EQ(FViewer->Image1->BoundsRect(), Bounds(3, 18, 300, 197));
  EXPECT_EQ(FViewer->Caption(), Ru("Просмотр картинки"));
  EXPECT_TRUE(FViewer->KeyPreview());
}

TEST_F(ImageFormTest, APictureTooLargeForTheWorkAreaShrinksInItsProportionsIntoTheLargestViewerThatFits) {
  struct Case {
    TSize Picture;
    TRect Work;
    TRect Viewer;  // centred in the work area
  };
  // A shrunk picture gets room for the bottom edge as well, so the frame takes 6 across and 21
  // down. For 800 x 800 the height limits: 768 - 21 = 747, the viewer is 753 wide and its left is
  // (1024 - 753) / 2 = 135, rounded down. For 2000 x 300 the width limits: 1018 across gives 300 *
  // 1018 / 2000 = 152 rows, a height of 173 and a top of 297.
  const Case cases[] = {
      {{800, 800}, {0, 0, 1024, 768}, Bounds(135, 0, 753, 768)},    // 747 x 747 shown
      {{800, 800}, {0, 30, 1024, 768}, Bounds(150, 30, 723, 738)},  // a panel above: 717 x 717
      {{2000, 300}, {0, 0, 1024, 768}, Bounds(0, 297, 1024, 173)},  // 1018 x 152
      {{1018, 750}, {0, 0, 1024, 768}, Bounds(0, 0, 1024, 768)},    // just fits: the usual size
      {{1018, 751}, {0, 0, 1024, 768}, Bounds(3, 0, 1018, 768)},    // 1 pixel too tall: 1012 x 747
  };
  for (const Case& c : cases) {
    // Set before Open, since the viewer's size is worked out there.
    WindowSystem().Screen().SetWorkArea(c.Work);
    Open(c.Picture.cx, c.Picture.cy);
    EXPECT_EQ(FViewer->BoundsRect(), c.Viewer) << c.Picture.cx << "x" << c.Picture.cy;
    const TRect shown = FViewer->Image1->BoundsRect();
    EXPECT_EQ(shown.Left, 3);
    EXPECT_EQ(shown.Top, 18);
    // True when the usual size, with 18 and not 21 added to the height, does not fit. 1018 x 750
    // gives exactly 1024 x 768 and is not shrunk.
    if (c.Picture.cx + 6 > c.Work.Width() || c.Picture.cy + 18 > c.Work.Height()) {
      EXPECT_EQ(FViewer->Height() - shown.Bottom, 3) << "the bottom edge hides none of it";
      // Cross-multiplying avoids division and allows for the side rounded down. For 2000 x 300
      // shown as 1018 x 152 the difference is 305400 - 304000 = 1400, below 2000.
      EXPECT_LT(std::abs(shown.Width() * c.Picture.cy - shown.Height() * c.Picture.cx), std::max(c.Picture.cx, c.Picture.cy))
          << "proportions kept to the pixel";
    }
    FViewer->Close();
    FDriver.RunUntilIdle();
  }
}

TEST_F(ImageFormTest, AShrunkPictureShowsWholeAndAveraged) {
  // Red on its last column and row, the rest striped black and white a pixel at a time.
  auto picture = Solid(1600, 1600, clWhite);
  auto& canvas = picture->Canvas();
  canvas.Brush()->SetColor(clBlack);
  for (int y = 0; y < 1600; y += 2) canvas.FillRect({0, y, 1600, y + 1});
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect({1599, 0, 1600, 1600});
  canvas.FillRect({0, 1599, 1600, 1600});
  Open(*picture);
  const TRect shown = FViewer->Image1->BoundsRect();
  // 1600 pixels go into 747, so each shown pixel spans about 2.1 source pixels.
  ASSERT_EQ(shown, Bounds(3, 18, 747, 747));
  auto shot = FDriver.WindowShot(FViewer->Handle());
  // Each pixel now averages more than one stripe: grey, not a lone black or white row.
  const TColor middle = shot->PixelColor(shown.Left + 200, shown.Top + 200);
  EXPECT_GT(GetRValue(middle), 40);
  EXPECT_LT(GetRValue(middle), 215);
  // The red edge is one source pixel wide, less than half a shown pixel, so it blends with its
  // neighbours. Red need only exceed green, which grey stripes alone would not give.
  EXPECT_GT(GetRValue(shot->PixelColor(shown.Right - 1, shown.Top + 100)), GetGValue(shot->PixelColor(shown.Right - 1, shown.Top + 100)));
  EXPECT_GT(GetRValue(shot->PixelColor(shown.Left + 100, shown.Bottom - 1)), GetGValue(shot->PixelColor(shown.Left + 100, shown.Bottom - 1)));
}

TEST_F(ImageFormTest, TheTopStripIsTiledAcrossAndTheSidesShowTheFrameColour) {
  Open(300, 200);
  auto shot = FDriver.WindowShot(FViewer->Handle());
  // Copies start at every multiple of 8 from the left edge. 306 is 38 * 8 + 2, so the last copy is
  // cut after two columns.
  for (int x = 0; x < 306; ++x)
    EXPECT_EQ(shot->PixelColor(x, 9), x % 8 == 0 ? RGB(20, 10, 5) : RGB(150, 112, 76)) << x;
  EXPECT_EQ(shot->PixelColor(1, 100), FrameColor);
  EXPECT_EQ(shot->PixelColor(304, 100), FrameColor);
  EXPECT_EQ(shot->PixelColor(150, 216), FrameColor);
  EXPECT_EQ(shot->PixelColor(150, 100), RGB(30, 120, 200));
}

TEST_F(ImageFormTest, AKeyAClickOnThePictureOrAnotherWindowClosesAndFreesTheViewer) {
  for (int way = 0; way < 3; ++way) {
    FFreed = false;
    Open(120, 80);
    // The third way works by taking activation away, which proves nothing unless the viewer had
    // it.
    ASSERT_TRUE(FViewer->Active()) << way;
    if (way == 0) {
      FDriver.Key('A');
    } else if (way == 1) {
      FDriver.Click(CenterOf(FViewer->Image1));
    } else {
      TForm* other = TForm::Create<TForm>(&*Application);
      other->SetBorderStyle(bsNone);
      other->SetBoundsRect({900, 700, 1000, 760});
      other->Show();
      // The point lies on the other window. Either showing that window or clicking it may be what
      // closes the viewer; the test does not tell them apart.
      FDriver.Click({950, 730});
    }
    FDriver.RunUntilIdle();
    EXPECT_TRUE(FFreed) << way;
  }
}

TEST_F(ImageFormTest, DraggingTheTopStripMovesTheViewer) {
  Open(200, 100);
  const TRect before = FViewer->BoundsRect();
  const TPoint from = FViewer->ClientToScreen({100, 9});
  FDriver.Press(from);
  // This small move only starts the drag, and the window follows from here: from 2 to -38 is -40
  // across, while down it is the full 25.
  FDriver.MoveTo(from + TPoint{2, 0});
  FDriver.MoveTo(from + TPoint{-38, 25});
  FDriver.Release(from + TPoint{-38, 25});
  FDriver.RunUntilIdle();
  EXPECT_EQ(FViewer->BoundsRect(), before.Offset(-40, 25));
  EXPECT_FALSE(FFreed);
  // The first click on the picture after the drag closes the viewer.
  FDriver.Click(CenterOf(FViewer->Image1));
  FDriver.RunUntilIdle();
  EXPECT_TRUE(FFreed);
}

TEST_F(ImageFormTest, TakesTheMainWindowsTransparencyAndStyle) {
  // Created and set up before Open, because the viewer is expected to take these values as it
  // opens. 129 is neither fully clear nor opaque, so an ordinary default would not match it.
  auto* main = new TBackForm(&*Application);  // the main window while it exists
  main->SetAlphaBlend(true);
  main->SetAlphaBlendValue(129);
  main->SetFormStyle(fsStayOnTop);
  Open(50, 50);
  EXPECT_TRUE(FViewer->AlphaBlend());
  EXPECT_EQ(FViewer->AlphaBlendValue(), 129);
  EXPECT_EQ(FViewer->FormStyle(), fsStayOnTop);
}

// Replaces the about box's picture with a small one of known outline before each test, then opens
// the box on it.
class FormStartTest : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    // A 60 x 40 picture: its key-coloured corner and right column fall outside the outline.
    auto picture = Solid(60, 40, RGB(60, 140, 90), clFuchsia);
    picture->Canvas().Brush()->SetColor(clFuchsia);
    // Keying out column 59 makes the outline 59 wide instead of 60, which shows that the region
    // follows the colours and not the bitmap's size.
    picture->Canvas().FillRect({59, 0, 60, 40});
    SavePicture("loader.bmp", *picture);
  }
  TFormStart* Open() {
    FBox = TForm::Create<TFormStart>(&*Application);
    FBox->Show();
    FDriver.RunUntilIdle();
    return FBox;
  }

  TFormStart* FBox = nullptr;
};

TEST_F(FormStartTest, TheOutlineFollowsThePictureDrawnAtTheTopLeft) {
  Open();
  EXPECT_EQ(FBox->Width(), 400);
  EXPECT_EQ(FBox->Height(), 300);
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first; it
  // stays the test's own and is deleted below.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(FBox->Handle(), region), 0);
  EXPECT_EQ(*GetRegion(region), CreateRegionFromBitmap(*FBox->Picture()->Dib(), clFuchsia));
  // The comparison above builds its expected region from the form's own picture; these fixed
  // bounds also catch a wrong picture.
  EXPECT_EQ(GetRegion(region)->Bounds(), Bounds(0, 0, 59, 40));
  DeleteObject(region);
  auto shot = FDriver.Screenshot();
  const TPoint inside = FBox->ClientToScreen({30, 20});
  EXPECT_EQ(shot->PixelColor(inside.X, inside.Y), RGB(60, 140, 90));
}

TEST_F(FormStartTest, AMouseButtonGoingDownClosesIt) {
  Open();
  // Pressed and never released, so the button going down must be enough.
  FDriver.Press(FBox->ClientToScreen({30, 20}), 1);
  FDriver.RunUntilIdle();
  // The box is read after closing, so unlike the viewer it must be hidden here and not freed.
  EXPECT_FALSE(FBox->Visible());
}

TEST_F(FormStartTest, TheActivationMessageDoesNothing) {
  bool activated = false;
  Open();
  // Attached after Open so that only the message sent below could set the flag.
  FBox->OnActivate = [&](TObject*) { activated = true; };
  SendMessage(FBox->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  FDriver.RunUntilIdle();
  EXPECT_FALSE(FBox->Active());
  EXPECT_FALSE(activated);
}

TEST_F(FormStartTest, TakesTheMainWindowsTransparencyAndItsFirstEffect) {
  auto* main = new TBackForm(&*Application);  // the main window while it exists
  main->SetAlphaBlend(true);
  main->SetAlphaBlendValue(4);
  Open();
  EXPECT_TRUE(FBox->AlphaBlend());
  EXPECT_EQ(FBox->AlphaBlendValue(), 4);
  // Both sides must be the same transition object, so the main window has to exist before the box
  // opens.
  EXPECT_EQ(FBox->FormTransitions1->ShowTransition(), main->TransitionList1->GetTransition(0));
}

}  // namespace
}  // namespace app
