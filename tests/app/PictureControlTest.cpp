/*
 * Exercises a picture-holding control through its bounds, its paint callback and screen pixels,
 * then two tiling functions on plain bitmaps. The control tests share a panel whose OnPaint
 * handler counts its calls and draws the first picture, so a matching pixel shows that the handler
 * ran. Tests that read the screen or count paints first run the driver until idle. The tiling
 * tests need no window and judge by the number of copies returned.
 */
#include <vector>

#include "PictureControlFixture.h"
#include "app/DZControl.h"
#include "app/PictureTiling.h"

namespace app {
namespace {

using namespace platform;

constexpr TColor Red = RGB(200, 0, 0);
constexpr TColor Blue = RGB(0, 0, 200);

class DZControlTest : public PictureControlTest {
protected:
  TDZControl* MakePanel() {
    auto* panel = new TDZControl(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(20, 20, 50, 40);
    panel->OnPaint = [this, panel](TObject* sender) {
      EXPECT_EQ(sender, panel);
      ++FPaints;
      panel->Canvas()->Draw(0, 0, panel->Picture1());
    };
    return panel;
  }
  int FPaints = 0;
};

TEST_F(DZControlTest, PicturesAreCopiesAndAutoSizeFollowsTheFirst) {
  TDZControl* panel = MakePanel();
  auto picture = Solid(12, 7, Red);
  panel->SetPicture1(picture.get());
  EXPECT_EQ(panel->BoundsRect(), Bounds(20, 20, 50, 40));
  panel->SetAutoSize(true);
  // The picture is assigned again because the resize is expected from the assignment; nothing here
  // says whether turning AutoSize on resizes by itself.
  panel->SetPicture1(picture.get());
  EXPECT_EQ(panel->BoundsRect(), Bounds(20, 20, 12, 7));
  // This bitmap dies at the end of the statement, so reading the width of Picture2 later also
  // depends on the panel holding its own copy.
  panel->SetPicture2(Solid(30, 30, Blue).get());
  EXPECT_EQ(panel->BoundsRect(), Bounds(20, 20, 12, 7));
  picture->Canvas().SetPixels(0, 0, Blue);
  EXPECT_EQ(panel->Picture1()->Canvas().Pixels(0, 0), Red);
  EXPECT_EQ(panel->Picture2()->Width(), 30);
}

TEST_F(DZControlTest, OwnerPaintsThePicturesThroughOnPaint) {
  TDZControl* panel = MakePanel();
  panel->SetPicture1(Solid(10, 10, Red).get());
  FDriver.RunUntilIdle();
  // Screen 25,25 is panel 5,5, inside the 10 x 10 picture; 35,35 is panel 15,15, past the picture
  // but still on the control.
  EXPECT_EQ(ScreenPixel(25, 25), Red);
  EXPECT_EQ(ScreenPixel(35, 35), ColorToRGB(panel->Color())) << "the control draws nothing of its own";
}

TEST_F(DZControlTest, PaintEventsPerMessageFollowAutoDrawAndTheHandedDC) {
  TDZControl* panel = MakePanel();
  panel->SetPicture1(Solid(10, 10, Red).get());
  // Drains the paints owed from creation so that they do not count towards the first case.
  FDriver.RunUntilIdle();
  struct Case {
    bool autoDraw;
    bool withDC;
    int paints;
  };
  // The counts do not simply add up: AutoDraw brings one more call to a plain repaint but two more
  // to a message that carries a DC.
  for (const Case& c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 1}, Case{true, true, 3}}) {
    panel->SetAutoDraw(c.autoDraw);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(50, 40);
    FPaints = 0;
    if (c.withDC) {
      panel->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas().Handle()), 0);
      EXPECT_EQ(target.Canvas().Pixels(5, 5), Red) << "the handler draws on the DC the message brings";
    } else {
      panel->Repaint();
    }
    EXPECT_EQ(FPaints, c.paints) << c.autoDraw << c.withDC;
  }
  panel->OnPaint = nullptr;
  panel->Repaint();  // AutoDraw without a handler paints nothing and fails in nothing
}

TEST(PictureTilingTest, CopiesRunFromTheStartUntilTheExtent) {
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(40, 40);
  TBitmap tile;
  tile.SetPixelFormat(pf24bit);
  tile.SetSize(6, 4);
  tile.Canvas().Brush()->SetColor(Red);
  tile.Canvas().FillRect({0, 0, 6, 4});
  tile.Canvas().SetPixels(0, 0, Blue);
  // The last argument is an end coordinate, not a length: a length of 20 from 2 would allow a
  // fourth copy at 20.
  EXPECT_EQ(TileAcross(target.Canvas(), &tile, 2, 0, 20), 3);  // at 2, 8, 14
  EXPECT_EQ(target.Canvas().Pixels(14, 0), Blue);
  EXPECT_EQ(target.Canvas().Pixels(19, 0), Red);
  EXPECT_EQ(target.Canvas().Pixels(20, 0), clBlack);
  // The copy at 8 is 4 rows high and counts although it would pass row 10, so the limit governs
  // where a copy starts.
  EXPECT_EQ(TileDown(target.Canvas(), &tile, 30, 0, 10), 3);  // at 0, 4, 8
  EXPECT_EQ(target.Canvas().Pixels(30, 8), Blue);
  EXPECT_EQ(TileDown(target.Canvas(), &tile, 30, 12, 10), 0);
}

TEST(PictureTilingTest, PictureWithoutSizeDrawsNoCopies) {
  TBitmap target;
  target.SetSize(10, 10);
  TBitmap empty;
  TBitmap flat;
  // A height of zero gives a downward step of zero, and a loop advancing by it would never reach
  // the end.
  flat.SetSize(5, 0);
  EXPECT_EQ(TileAcross(target.Canvas(), &empty, 0, 0, 10), 0);
  EXPECT_EQ(TileDown(target.Canvas(), &flat, 0, 0, 10), 0);
  EXPECT_EQ(TileAcross(target.Canvas(), nullptr, 0, 0, 10), 0);
}

}  // namespace
}  // namespace app
