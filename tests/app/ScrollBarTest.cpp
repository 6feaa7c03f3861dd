/*
 * Drives the picture scroll bars with set values, simulated mouse input and paint messages, then
 * checks the value, thumb offset and pixels that result. A value is a percentage of the travel,
 * which is the track length minus the thumb length, and a drag turns the pointer position back
 * into such a value. The usual bar has 100 pixels of travel, so value and offset agree, and its
 * change reports collect in FChanges. ScreenPixel probes add the bar's position of 10 to client
 * coordinates. The last test checks generated demo pictures against the sizes their bars need.
 */
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "PictureControlFixture.h"
#include "TempDir.h"
#include "app/DZScrollBar.h"
#include "app/DZScrollBarGor.h"
#include "app/DZScrollBarGor2.h"
#include "platform/ui/windows/SystemMetrics.h"

namespace app {
namespace {

using namespace platform;

constexpr TColor Track = RGB(0, 128, 0);
constexpr TColor Thumb = RGB(200, 0, 0);

class ScrollBarTest : public PictureControlTest {
protected:
  // A vertical bar at (10, 10): a 16 x 120 track and a 16 x 20 thumb whose middle rows are the key
  // colour, so that the thumb offset equals the value.
  TDZScrollBar* MakeBar(int trackLength = 120, int thumbLength = 20) {
    auto* bar = new TDZScrollBar(FForm);
    bar->SetParent(FForm);
    // The 1 x 1 size is only a placeholder: SetLine resizes the bar to the track picture, and the
    // position stays at 10, 10.
    bar->SetBounds(10, 10, 1, 1);
    bar->SetLine(Solid(16, trackLength, Track).get());
    bar->SetScroll(Solid(16, thumbLength, Thumb, TPictureScrollBar::KeyColor).get());
    // Recording starts after the pictures are set, so FChanges holds only what a test itself
    // causes.
    Record(bar);
    FDriver.RunUntilIdle();
    return bar;
  }
  void Record(TPictureScrollBar* bar) {
    bar->OnChange = [this](TObject* sender) { FChanges.push_back(static_cast<TPictureScrollBar*>(sender)->Value()); };
  }
  std::vector<int> FChanges;
};

TEST_F(ScrollBarTest, TrackPictureSizesTheBarExceptTheThreePieceOne) {
  TDZScrollBar* bar = MakeBar();
  EXPECT_EQ(bar->BoundsRect(), Bounds(10, 10, 16, 120));
  auto* gor = new TDZScrollBarGor(FForm);
  gor->SetLine(Solid(90, 14, Track).get());
  EXPECT_EQ(gor->Width(), 90);
  EXPECT_EQ(gor->Height(), 14);
  auto* gor2 = new TDZScrollBarGor2(FForm);
  // The three-piece bar keeps the height given here, because its first picture is just the top end
  // of the track and not the whole of it.
  gor2->SetBounds(0, 0, 16, 200);
  gor2->SetLine(Solid(16, 30, Track).get());
  EXPECT_EQ(gor2->Height(), 200);
  EXPECT_EQ(gor2->Line()->Height(), 30);
}

TEST_F(ScrollBarTest, ValueMovesTheThumbByRoundedSteps) {
  // A 53-pixel track with a 20-pixel thumb leaves 33 pixels of travel; halves round to even.
  TDZScrollBar* bar = MakeBar(53, 20);
  struct Case {
    int value;
    int offset;
  };
  // With 33 pixels of travel, 10 gives 3.3 and so 3, 30 gives 9.9 and so 10, and 50 gives 16.5,
  // which goes to the even 16.
  for (const Case& c : {Case{0, 0}, Case{10, 3}, Case{30, 10}, Case{50, 16}, Case{100, 33}}) {
    bar->SetValue(c.value);
    EXPECT_EQ(bar->Value(), c.value);
    EXPECT_EQ(bar->ThumbOffset(), c.offset) << c.value;
  }
  // The leading 0 shows that a bar already at 0 still reports when 0 is set.
  EXPECT_EQ(FChanges, (std::vector<int>{0, 10, 30, 50, 100}));
}

TEST_F(ScrollBarTest, OutOfRangeValuesAreIgnoredAndTheSameValueReportsAgain) {
  TDZScrollBar* bar = MakeBar();
  bar->SetValue(40);
  // Values outside 0..100 are dropped, not clamped: 101 does not become 100, and neither call adds
  // a report. Both entries expected below come from the two calls with 40.
  bar->SetValue(101);
  bar->SetValue(-1);
  EXPECT_EQ(bar->Value(), 40);
  EXPECT_EQ(bar->ThumbOffset(), 40);
  bar->SetValue(40);
  EXPECT_EQ(FChanges, (std::vector<int>{40, 40}));
}

TEST_F(ScrollBarTest, ThumbIsDrawnAtItsOffsetWithTheKeyColourShowingTheTrack) {
  TDZScrollBar* bar = MakeBar();
  bar->SetValue(50);
  FDriver.RunUntilIdle();
  // Thumb rows 60..79 on screen; its key-coloured rows 66..73 let the track through.
  EXPECT_EQ(ScreenPixel(18, 58), Track);
  // Screen row 62 is thumb row 2, row 69 is key-coloured thumb row 9 and row 77 is thumb row 17;
  // row 82 lies just past the thumb.
  EXPECT_EQ(ScreenPixel(18, 62), Thumb);
  EXPECT_EQ(ScreenPixel(18, 69), Track);
  EXPECT_EQ(ScreenPixel(18, 77), Thumb);
  EXPECT_EQ(ScreenPixel(18, 82), Track);
  EXPECT_EQ(ScreenPixel(18, 12), Track) << "the old thumb place is track again";
  // A paint message that brings its own DC gets the bar drawn on it.
  TBitmap shot;
  shot.SetPixelFormat(pf24bit);
  shot.SetSize(16, 120);
  // The bitmap has the bar's own size and is drawn in client coordinates, so the thumb starts at
  // row 50 here: row 52 is solid thumb, and row 59 is a key-coloured row showing the track.
  bar->Perform(WM_PAINT, reinterpret_cast<WPARAM>(shot.Canvas().Handle()), 0);
  EXPECT_EQ(shot.Canvas().Pixels(8, 45), Track);
  EXPECT_EQ(shot.Canvas().Pixels(8, 52), Thumb);
  EXPECT_EQ(shot.Canvas().Pixels(8, 59), Track);
}

TEST_F(ScrollBarTest, DraggingTheThumbPutsItsMiddleUnderThePointer) {
  TDZScrollBar* bar = MakeBar();
  // The thumb's middle starts at client y 10 (screen 20); every 15 pixels down is 15 per cent.
  FDriver.Drag({18, 20}, {18, 80}, 4);
  EXPECT_EQ(bar->Value(), 60);
  // At least four reports are required, since the release may add another; the check also keeps
  // begin() + 4 inside the vector.
  ASSERT_GE(FChanges.size(), 4u);
  EXPECT_EQ(std::vector<int>(FChanges.begin(), FChanges.begin() + 4), (std::vector<int>{15, 30, 45, 60}));
  EXPECT_EQ(ScreenPixel(18, 10 + 60 + 2), Thumb);
  EXPECT_EQ(ScreenPixel(18, 10 + 60 - 2), Track);
}

TEST_F(ScrollBarTest, DraggingPastTheEndKeepsTheLastValueInRange) {
  TDZScrollBar* bar = MakeBar();
  // The step count matters: the first step lands exactly on 100, the highest value accepted, so
  // dropping the second leaves the thumb at the end.
  FDriver.Drag({18, 20}, {18, 220}, 2);  // client 110 -> 100, then client 210 -> 200: ignored
  EXPECT_EQ(bar->Value(), 100);
  EXPECT_EQ(bar->ThumbOffset(), 100);
}

TEST_F(ScrollBarTest, OnlyTheLeftButtonAloneDrags) {
  TDZScrollBar* bar = MakeBar();
  struct Case {
    int key;     // held during the drag, 0 for none
    int button;  // 0 left, 1 right
  };
  // One bar serves all three cases, so a drag that wrongly took effect would also show in the
  // later ones. Each key is released again to keep it from affecting the next drag.
  for (const Case& c : {Case{VK_SHIFT, 0}, Case{VK_CONTROL, 0}, Case{0, 1}}) {
    if (c.key) FDriver.KeyDown(c.key);
    FDriver.Drag({18, 20}, {18, 80}, 3, c.button);
    if (c.key) FDriver.KeyUp(c.key);
    EXPECT_EQ(bar->Value(), 0) << c.key << " " << c.button;
    EXPECT_EQ(bar->ThumbOffset(), 0);
  }
  // Not even a report of the unchanged 0 may arrive, which a drag that was accepted and then
  // cancelled would leave behind.
  EXPECT_TRUE(FChanges.empty());
  EXPECT_EQ(ScreenPixel(18, 12), Thumb);
}

TEST_F(ScrollBarTest, ClickOnTheTrackBringsTheThumbThereAndIsReported) {
  TDZScrollBar* bar = MakeBar();
  int clicks = 0;
  TPoint down;
  bar->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, bar);
    ++clicks;
  };
  bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { down = {x, y}; };
  // The pointer's move with the button held (the one that comes with the release) sets the value.
  FDriver.Click({18, 100});
  EXPECT_EQ(clicks, 1);
  // Screen (18, 100) is client (8, 90). Taking off half the thumb, 10 pixels, puts its top at 80,
  // which is the value expected below.
  EXPECT_EQ(down, TPoint(8, 90));
  EXPECT_EQ(bar->Value(), 80);
  EXPECT_EQ(FChanges, (std::vector<int>{80}));
  EXPECT_EQ(ScreenPixel(18, 10 + 80 + 2), Thumb);
  EXPECT_EQ(ScreenPixel(18, 12), Track);
}

TEST_F(ScrollBarTest, ThumbAsLongAsTheTrackCannotBeDragged) {
  // These lengths leave a travel of 0 and of -10, so there is no distance from which a percentage
  // could be worked out.
  for (int thumb : {120, 130}) {
    TDZScrollBar* bar = MakeBar(120, thumb);
    FDriver.Drag({18, 20}, {18, 80}, 3);
    EXPECT_EQ(bar->Value(), 0) << thumb;
    // The next bar takes the same place on the form, so this one has to go first.
    delete bar;
  }
  EXPECT_TRUE(FChanges.empty());
}

TEST_F(ScrollBarTest, HorizontalBarRunsAcross) {
  auto* bar = new TDZScrollBarGor(FForm);
  bar->SetParent(FForm);
  bar->SetBounds(10, 10, 1, 1);
  bar->SetLine(Solid(120, 14, Track).get());
  bar->SetScroll(Solid(20, 14, Thumb).get());
  Record(bar);
  bar->SetValue(25);
  EXPECT_EQ(bar->ThumbOffset(), 25);
  // At value 25 the thumb's middle is at client x 25 + 10 = 35. Moving 50 pixels right from there
  // over 100 pixels of travel gives 75.
  FDriver.Drag({10 + 35, 17}, {10 + 85, 17}, 2);
  EXPECT_EQ(bar->Value(), 75);
  EXPECT_EQ(ScreenPixel(10 + 75 + 2, 17), Thumb);
  EXPECT_EQ(ScreenPixel(10 + 75 - 2, 17), Track);
  EXPECT_EQ(ScreenPixel(10 + 75 + 22, 17), Track);
}

TEST_F(ScrollBarTest, ThreePieceTrackTilesItsMiddleBetweenTopAndEnd) {
  constexpr TColor Top = RGB(0, 0, 200), End = RGB(220, 220, 0), Back = RGB(1, 2, 3);
  struct Case {
    int tileHeight;
    bool full;
  };
  // Tile heights 10 and 9 fall on either side of the bar's limit. With 9 only the top piece is
  // painted: the middle, the end and even the thumb are left out, and the bar's own colour shows
  // instead.
  for (const Case& c : {Case{10, true}, Case{9, false}}) {
    auto* bar = new TDZScrollBarGor2(FForm);
    bar->SetParent(FForm);
    bar->SetColor(Back);
    bar->SetBounds(10, 10, 16, 100);
    bar->SetLine(Solid(16, 30, Top).get());
    bar->SetLine2(Solid(16, c.tileHeight, Track).get());
    bar->SetLine3(Solid(16, 15, End).get());
    bar->SetScroll(Solid(16, 20, Thumb).get());
    // The travel comes from the bar's full height, 100 - 20 = 80, so half of it is 40. The top
    // piece covers rows 0..29, the tiles 30..84 and the end 85..99, and the probes below hit each
    // part.
    bar->SetValue(50);  // thumb rows 40..59
    FDriver.RunUntilIdle();
    EXPECT_EQ(ScreenPixel(18, 10 + 25), Top);
    EXPECT_EQ(ScreenPixel(18, 10 + 35), c.full ? Track : Back) << c.tileHeight;
    EXPECT_EQ(ScreenPixel(18, 10 + 50), c.full ? Thumb : Back);
    EXPECT_EQ(ScreenPixel(18, 10 + 75), c.full ? Track : Back);
    EXPECT_EQ(ScreenPixel(18, 10 + 95), c.full ? End : Back);
    delete bar;
  }
}

TEST_F(ScrollBarTest, PaintAndPointerEventsReachTheirHandlers) {
  TDZScrollBar* bar = MakeBar();
  std::vector<std::string> log;
  bar->OnPaint = [&](TObject* sender) {
    EXPECT_EQ(sender, bar);
    log.push_back("paint");
  };
  bar->OnMouseEnter = [&](TObject*) { log.push_back("enter"); };
  bar->OnMouseLeave = [&](TObject*) { log.push_back("leave"); };
  // MakeBar has already let the first painting finish, so the single "paint" in the log comes from
  // this call, before the pointer moves.
  bar->Repaint();
  FDriver.MoveTo({18, 50});
  FDriver.MoveTo({200, 200});
  EXPECT_EQ(log, (std::vector<std::string>{"paint", "enter", "leave"}));
}

// The demo pictures the build draws must fit the places the screens give their bars.
TEST_F(ScrollBarTest, DemoPicturesFitThePlacesOfTheirBars) {
  const std::filesystem::path tool = std::filesystem::path(LUDRA_BINARY_DIR) / "tools" / "makepictures";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the picture tool is not built";
  TempDir dir;
  // Single quotes keep spaces in the paths from splitting the shell command; a zero result means
  // the tool succeeded.
  ASSERT_EQ(std::system(("'" + tool.string() + "' '" + dir.Native("pdata") + "'").c_str()), 0);
  auto load = [&](const std::string& name) {
    auto b = std::make_unique<TBitmap>();
    b->LoadFromFile(dir.Program("pdata/" + name + ".bmp"));
    return b;
  };
  struct Case {
    const char* bar;
    bool horizontal;
    TSize size;
  };
  for (const Case& c : {Case{"TLevel2.DZScrollBar1", false, {17, 324}}, Case{"TSearchForm.DZScrollBar1", false, {15, 152}},
                        Case{"TFavForm.DZScrollBar1", false, {15, 310}}, Case{"TConfigForm.DZScrollBarGor1", true, {265, 14}},
                        Case{"TConfigForm.DZScrollBarGor2", true, {292, 14}}, Case{"TConfigForm.DZScrollBarGor3", true, {292, 14}}}) {
    std::unique_ptr<TPictureScrollBar> bar;
    // Without an owner the bar belongs to the unique_ptr alone and is freed at the end of each
    // round.
    if (c.horizontal) bar = std::make_unique<TDZScrollBarGor>(nullptr);
    else bar = std::make_unique<TDZScrollBar>(nullptr);
    bar->SetLine(load(std::string(c.bar) + ".Line").get());
    bar->SetScroll(load(std::string(c.bar) + ".Scroll").get());
    // No bounds are set, so this size comes from the Line picture by itself.
    EXPECT_EQ(TSize(bar->Width(), bar->Height()), c.size) << c.bar;
    TBitmap* thumb = bar->Scroll();
    // A key-coloured corner and a differently coloured centre mean that the thumb has a
    // see-through edge yet is not invisible altogether.
    EXPECT_EQ(thumb->Canvas().Pixels(0, 0), TPictureScrollBar::KeyColor) << c.bar;
    EXPECT_NE(thumb->Canvas().Pixels(thumb->Width() / 2, thumb->Height() / 2), TPictureScrollBar::KeyColor) << c.bar;
  }
  // A lower tile would leave the three-piece bar with only its top piece painted.
  EXPECT_GE(load("TFullscreen.DZScrollBarGor21.Line2")->Height(), TDZScrollBarGor2::MinTileHeight);
}

}  // namespace
}  // namespace app
