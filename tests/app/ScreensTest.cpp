// The top menu's entries, the section menu and the full-screen view's frame.
#include <cstdlib>
#include <filesystem>

#include "ScreenFixture.h"
#include "app/Lever1.h"
#include "app/ProgramState.h"
#include "app/SkinButton.h"
#include "app/UFullScreen.h"
#include "app/DZControl.h"
#include "app/DZScrollBarGor2.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WindowSystem.h"
#include "app/FormStart1.h"
#include "app/neny.h"
#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/viewer/HtmlView.h"
#include "transitions/effects/RollTransition.h"
#include "transitions/forms/FormTransitions.h"
#include "platform/ui/forms/Timer.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/windows/ShellApi.h"
#include "platform/ui/windows/WinApi.h"

namespace apptest {
namespace {

using ScreensTest = ScreenTest;

// Makes a second top menu, since the main window has put one of its own in the container, so that
// the test holds a typed pointer to it. The loop is run to idle before returning because callers
// read bounds and move the pointer straight away.
TLevel1* OpenTopMenu(transitions::TFormContainer* container, TUiDriver& driver) {
  auto* menu = container->CreateForm<TLevel1>();
  container->ShowForm(menu, true);
  driver.RunUntilIdle();
  return menu;
}

TEST_F(ScreensTest, TheTopMenuPlacesItsFiveEntriesOnTheirRestPicture) {
  TLevel1* menu = OpenTopMenu(Container(), FDriver);
  // Top-left corners in the menu's coordinates, listed from 0 while Entries counts from 1, hence
  // places[n - 1]. The spacing is uneven and entry 3 stands two pixels further right. The 120 by
  // 22 size is that of the fixture's r1 to r5 pictures.
  const TPoint places[] = {{425, 165}, {425, 192}, {427, 223}, {425, 250}, {425, 285}};
  for (int n = 1; n <= 5; ++n) {
    ASSERT_NE(menu->Entries[n], nullptr);
    EXPECT_EQ(menu->Entries[n]->BoundsRect(), Bounds(places[n - 1].X, places[n - 1].Y, 120, 22)) << n;
    EXPECT_EQ(menu->Entries[n]->ListIndex(), 1) << n;
    EXPECT_EQ(menu->Entries[n]->Tag(), n);
  }
}

// Entry 3 lights in four 50 ms steps (pictures 1 to 5) and dims back the same way.
TEST_F(ScreensTest, AnEntryLightsInFourStepsAndDimsBack) {
  TLevel1* menu = OpenTopMenu(Container(), FDriver);
  TMenuEntry* entry = menu->Entries[3];
  // The entry reacts to the pointer entering it, so the move is delivered before the clock is
  // advanced and the first 50 ms step counts from here.
  FDriver.MoveTo(entry->ClientToScreen({10, 10}));
  FDriver.RunUntilIdle();
  // Each pass checks both sides of a step: after 49 ms the previous picture still shows, and the
  // 50th millisecond changes it. Starting from picture 1, picture 2 comes at 50 ms and picture 5
  // at 200 ms.
  for (int index = 2; index <= 5; ++index) {
    FDriver.Advance(49);
    EXPECT_EQ(entry->ListIndex(), index - 1);
    FDriver.Advance(1);
    EXPECT_EQ(entry->ListIndex(), index);
  }
  // The timer gets one more period after the last picture to turn itself off; the picture must not
  // run past 5 in that time.
  FDriver.Advance(50);
  EXPECT_EQ(entry->ListIndex(), 5);
  EXPECT_FALSE(entry->Timer()->Enabled());
  EXPECT_EQ(menu->Entries[2]->ListIndex(), 1) << "the other entries rest";

  // The point (10, 400) lies left of and below all five entries, so the pointer leaves entry 3
  // without lighting another.
  FDriver.MoveTo(menu->ClientToScreen({10, 400}));
  FDriver.RunUntilIdle();
  // Four steps of 50 ms take the entry from picture 5 to its rest picture 1, and the further
  // period below lets the timer stop.
  FDriver.Advance(200);
  EXPECT_EQ(entry->ListIndex(), 1);
  FDriver.Advance(50);
  EXPECT_FALSE(entry->Timer()->Enabled());
}

// Buttons run from picture 0 to their list's last on the 35 ms timer.
TEST_F(ScreensTest, AButtonLightsToItsLastPictureOnTheButtonTimer) {
  TLevel1* menu = OpenTopMenu(Container(), FDriver);
  TSkinButton* button = menu->AboutButt;
  // The button keeps its own 140 by 23 bounds although the fixture's button pictures are only 40
  // by 20, so its size does not follow the list.
  EXPECT_EQ(button->BoundsRect(), Bounds(442, 526, 140, 23));
  FDriver.MoveTo(button->ClientToScreen({5, 5}));
  FDriver.RunUntilIdle();
  // The fixture's button lists hold five pictures, 0 to 4, so four ticks of 35 ms reach the last
  // one.
  FDriver.Advance(35 * 4);
  EXPECT_EQ(button->ListIndex(), 4);
  FDriver.MoveTo(menu->ClientToScreen({10, 400}));
  FDriver.RunUntilIdle();
  // Four ticks bring picture 4 back to 0, and the fifth lets the timer switch itself off.
  FDriver.Advance(35 * 5);
  EXPECT_EQ(button->ListIndex(), 0);
  EXPECT_FALSE(button->Timer()->Enabled());
}

TEST_F(ScreensTest, TheTopMenuEntriesOpenTheirSectionsAndTheQuiz) {
  TProgramState& state = Program();
  TLevel1* menu = OpenTopMenu(Container(), FDriver);
  // A real click tests the route from pointer to section; the quiz entry further down is called
  // through EntryClick directly.
  FDriver.Click(menu->Entries[2]->ClientToScreen({10, 10}));
  FDriver.RunUntilIdle();
  auto* article = dynamic_cast<TLevel2*>(Container()->CurrentForm());
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(state.SectionNo, 2);
  EXPECT_EQ(state.HistoryCount, 1);
  // The section's home page is the only history entry, so there is nothing to go back to.
  EXPECT_FALSE(article->BackButt->Enabled());
  EXPECT_TRUE(article->htmlView1->Focused()) << "the page shown takes the keys";

  // The container now shows the article, so a fresh menu is opened instead of using the earlier
  // pointer.
  OpenTopMenu(Container(), FDriver)->EntryClick(5);
  FDriver.RunUntilIdle();
  EXPECT_EQ(state.SectionNo, QuizSectionNo);
  EXPECT_EQ(state.QuizState.Drawn.count(), 30u);
}

// "Готово" had the keys; the score box took them and the button went with the old quiz: the new
// quiz's page takes them back.
TEST_F(ScreensTest, TheQuizPageTakesTheKeysAfterTheScoreBox) {
  OpenTopMenu(Container(), FDriver)->EntryClick(5);
  FDriver.RunUntilIdle();
  // The quiz is hosted by the same TLevel2 screen class as the articles.
  auto* quiz = dynamic_cast<TLevel2*>(Container()->CurrentForm());
  ASSERT_NE(quiz, nullptr);
  htmlview::TFormControlObj* done = nullptr;
  for (const auto& control : quiz->htmlView1->SectionList().HtmlFormList().at(0)->ControlList())
    if (auto* button = dynamic_cast<htmlview::TButtonFormControlObj*>(control.get());
        button && button->Kind() == htmlview::bkSubmit)
      done = button;
  ASSERT_NE(done, nullptr);
  quiz->htmlView1->SetScrollTop(quiz->htmlView1->GetMaxScrollTop());  // the button shows
  FDriver.RunUntilIdle();
  // Enter goes to the focused control, so the submit button must have the focus before the key is
  // sent.
  done->PlatformControl()->SetFocus();
  FDriver.RunUntilIdle();
  // The answer is queued before the key because the score box opens while the loop runs, when the
  // test has no chance to reply.
  DialogScript().Answer(IDOK);
  FDriver.Key(VK_RETURN);
  FDriver.RunUntilIdle();
  EXPECT_EQ(DialogScript().Shown().size(), 1u) << "the score was told";
  // Only the viewer is examined here. The pointer in done belonged to the old quiz's form and must
  // not be used after the submission.
  EXPECT_TRUE(quiz->htmlView1->Focused());
}

// The about box stays up, the screen waiting, until it is clicked; then it is freed. The button
// clicked lets go of the pointer first, or the about box could never be clicked.
TEST_F(ScreensTest, TheAboutBoxIsWaitedForUntilClickedAway) {
  // The top-left pixel keys the outline: only it is cut away.
  auto loader = SolidPicture(400, 300, RGB(20, 40, 160));
  // One white pixel in an otherwise blue picture gives the outline a key colour found nowhere
  // else, so the middle of the box can still be clicked.
  loader->Canvas().SetPixels(0, 0, clWhite);
  loader->SaveToFile(FDir.Program("pdata/loader.bmp"));
  TLevel1* menu = OpenTopMenu(Container(), FDriver);
  bool seen = false;
  // The click on the about button does not return while the box is up, so the test cannot click
  // the box from its own next line. This timer fires inside that wait and does it from there.
  auto* during = new TTimer(&*Application);
  during->SetInterval(100);
  during->OnTimer = [&](TObject*) {
    // Switched off first, so the handler runs once and does not fire again while its own click is
    // being handled. It also refers to locals of the test, which it must not outlive.
    during->SetEnabled(false);
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* about = dynamic_cast<TFormStart*>(Application->Components(i)); about && about->Visible()) {
        seen = true;
        // The point (200, 150) is the middle of the 400 by 300 picture.
        FDriver.Click(about->ClientToScreen({200, 150}));
      }
  };
  during->SetEnabled(true);
  // Returns only once the timer's click has closed the box, so the checks below see the state
  // after the wait.
  FDriver.Click(menu->AboutButt->ClientToScreen({10, 10}));
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Application->ShownErrors().empty());
  for (int i = 0; i < Application->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TFormStart*>(Application->Components(i)), nullptr) << "the about box is freed";
}

// Places the menu 425 right of and 145 below the main window's corner, inside the strip it may be
// dragged along, and keeps the size the form came with. Application owns the form, which is why
// tests look for it among Application's components.
TMenuForm* OpenSectionMenu(TUiDriver& driver) {
  auto* menu = TForm::Create<TMenuForm>(&*Application);
  menu->SetBounds(BackForm->Left() + 425, BackForm->Top() + 145, menu->Width(), menu->Height());
  menu->Show();
  driver.RunUntilIdle();
  return menu;
}

TEST_F(ScreensTest, TheSectionMenuLoadsTheChosenSectionIntoTheActiveView) {
  TProgramState& state = Program();
  TLevel2* screen = OpenArticle(2);
  // The history holds two pages from here: the section's index and b.htm. Entry 2 makes it three,
  // entry 3 four, and the quiz adds none, which gives the counts checked below.
  Follow(screen, "b.htm");
  TMenuForm* menu = OpenSectionMenu(FDriver);
  // The main window stands at (100, 50), so the offsets 425 and 145 give (525, 195) on the screen.
  EXPECT_EQ(menu->BoundsRect(), Bounds(525, 195, 329, 218));

  menu->EntryClick(2);  // the section open: the archive stays, its home page is loaded
  EXPECT_EQ(ArchiveSection(), 2);
  EXPECT_EQ(state.CurrentTitle, "index");
  EXPECT_EQ(state.HistoryCount, 3);

  menu->EntryClick(3);
  EXPECT_EQ(ArchiveSection(), 3);
  EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), "index");
  // The history counts from 1, so its newest entry is at HistoryCount itself, and it keeps the
  // section as text.
  EXPECT_EQ(state.History[state.HistoryCount].Section, "3");

  menu->EntryClick(5);  // the quiz keeps the archive open
  EXPECT_EQ(state.SectionNo, QuizSectionNo);
  EXPECT_EQ(ArchiveSection(), 3);
  EXPECT_EQ(state.QuizState.Drawn.count(), 30u);
  EXPECT_EQ(state.HistoryCount, 4);
}

// With AnimWin the menu rolls in through its own effect; without, it just appears.
TEST_F(ScreensTest, TheSectionMenuRollsInWhenWindowsAreAnimated) {
  OpenArticle(1);
  for (bool animated : {false, true}) {
    // Set before the form is created, because the effect is already looked up on the new form
    // before it is shown.
    Program().Options.AnimWin = animated;
    TMenuForm* menu = TForm::Create<TMenuForm>(&*Application);
    // The cast gives null both when no effect is set and when it is of another class, so the check
    // below means "rolls in" or "does not".
    auto* roll = dynamic_cast<transitions::TRollTransition*>(menu->FormTransitions1->ShowTransition());
    EXPECT_EQ(roll != nullptr, animated);
    if (roll) {
      EXPECT_EQ(roll->Milliseconds(), 1000);
      EXPECT_EQ(roll->Pass2Options()->SolidColor(), static_cast<TColor>(12179902));
    }
    menu->Show();
    // Longer than the roll's 1000 ms, so the animated menu has finished before it is checked and
    // freed.
    FDriver.Advance(1200);
    EXPECT_TRUE(menu->Visible());
    menu->Free();
  }
}

// The menu slides sideways only while its left edge stays strictly between the main window's
// left + 20 and + 430; a drag beyond leaves it at the last place inside.
TEST_F(ScreensTest, TheSectionMenuDragsAlongItsStripOnly) {
  OpenArticle(1);
  TMenuForm* menu = OpenSectionMenu(FDriver);
  const int backLeft = BackForm->Left();
  const TPoint grip = menu->ClientToScreen({5, 5});
  // 600 pixels in 60 moves make 10 pixels a move. From 425 the left edge passes 35 and 25; the
  // next place, 15, is not above 20, so the menu stays at 25.
  FDriver.Drag(grip, grip - TPoint{600, 0}, 60);
  FDriver.RunUntilIdle();
  EXPECT_EQ(menu->Left(), backLeft + 25);
  EXPECT_EQ(menu->Top(), BackForm->Top() + 145) << "it never moves up or down";

  // The grip is taken again because the menu has moved. Going right from 25 the last place allowed
  // is 425, as 435 is beyond 430.
  const TPoint back = menu->ClientToScreen({5, 5});
  FDriver.Drag(back, back + TPoint{600, 0}, 60);
  FDriver.RunUntilIdle();
  EXPECT_EQ(menu->Left(), backLeft + 425);
}

TEST_F(ScreensTest, TheSectionMenuClosesWhenItLosesActivation) {
  OpenArticle(1);
  TMenuForm* menu = OpenSectionMenu(FDriver);
  // Without this the test would prove nothing: a menu that was never active cannot lose
  // activation.
  ASSERT_TRUE(menu->Active());
  // The point (300, 60) in the main window is left of and above the menu, so the click activates
  // the main window and does not hit the menu.
  FDriver.Click(BackForm->ClientToScreen({300, 60}));
  FDriver.RunUntilIdle();
  // The menu is freed as it closes, so its pointer is not touched again; its absence from
  // Application's components is the evidence.
  for (int i = 0; i < Application->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TMenuForm*>(Application->Components(i)), nullptr);
}

// --- The full-screen view ---------------------------------------------------------------------------

class FullScreenTest : public ScreenTest {
protected:
  void SetUp() override {
    // Runs first because it resets the window system and the program state and builds the main
    // window that the view works with.
    ScreenTest::SetUp();
    // Frame pictures of one colour each, all narrower than the view.
    const std::pair<const char*, std::pair<TPoint, TColor>> pictures[] = {
        {"DZControl1.Picture1", {{64, 48}, RGB(200, 0, 0)}},   // top-left corner
        {"DZControl1.Picture2", {{8, 48}, RGB(0, 200, 0)}},    // top tile
        {"DZControl2.Picture1", {{12, 8}, RGB(0, 0, 200)}},    // left tile
        {"DZControl2.Picture2", {{32, 12}, RGB(200, 200, 0)}}, // bottom-left corner
        {"DZControl3.Picture1", {{30, 8}, RGB(0, 200, 200)}},  // right tile
        {"DZControl3.Picture2", {{64, 48}, RGB(200, 0, 200)}}, // top-right corner
        {"DZControl4.Picture1", {{8, 12}, RGB(90, 90, 90)}},   // bottom tile
        {"DZControl4.Picture2", {{32, 12}, RGB(250, 120, 0)}}, // bottom-right corner
        {"DZControl5.Picture1", {{200, 48}, RGB(0, 90, 250)}}, // under the row of buttons
    };
    for (const auto& [name, picture] : pictures)
      FDir.Write(std::string("pdata/TFullscreen.") + name + ".bmp",
                 BmpBytes(picture.first.X, picture.first.Y, picture.second));
    FDir.Write("pdata/TFullscreen.DZScrollBarGor21.Line.bmp", BmpBytes(15, 24, clWhite));
  }
  // Opens the view directly, without hiding the main window or waiting for the view to close as
  // the article screen's button does. An article must be open already, since the view shows the
  // newest history page. ViewMode is set before the form is created and stays set until the test
  // or TearDown changes it.
  TFullscreen* OpenView() {
    Program().ViewMode = nkFullScreen;
    auto* view = TForm::Create<TFullscreen>(&*Application);
    view->Show();
    FDriver.RunUntilIdle();
    return view;
  }
  // Checks the frame from a picture of the window, sampling the pixels on both sides of each seam,
  // so a part one pixel too wide or too narrow is noticed. Run the loop to idle after a resize
  // before calling this, or the picture may show the old layout.
  void ExpectFrame(TFullscreen* view) {
    const int w = view->Width(), h = view->Height();
    const std::shared_ptr<TDib> shot = FDriver.WindowShot(view->Handle());
    auto At = [&shot](TFullscreen*, int x, int y) { return shot->PixelColor(x, y); };
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    // Each panel is as thick as its pictures: 48 high at the top, 12 wide at the left, 30 wide at
    // the right and 12 high at the bottom.
    EXPECT_EQ(view->DZControl1->Height(), 48);
    EXPECT_EQ(view->DZControl2->Width(), 12);
    EXPECT_EQ(view->DZControl3->Width(), 30);
    EXPECT_EQ(view->DZControl4->Height(), 12);
    EXPECT_EQ(At(view, 0, 0), RGB(200, 0, 0));
    // The plate under the buttons starts after the 64-pixel corner and is 200 wide, so it ends at
    // x 263 and the top tile begins at 264.
    EXPECT_EQ(At(view, 64 + 199, 47), RGB(0, 90, 250));
    EXPECT_EQ(At(view, 64 + 200, 47), RGB(0, 200, 0));
    // The right corner is 64 wide: w - 65 is the last tiled column and w - 64 the corner's first.
    EXPECT_EQ(At(view, w - 65, 47), RGB(0, 200, 0));
    EXPECT_EQ(At(view, w - 64, 47), RGB(200, 0, 200));
    EXPECT_EQ(At(view, w - 1, 0), RGB(200, 0, 200));
    EXPECT_EQ(At(view, 0, h / 2), RGB(0, 0, 200));
    // Column 11 is the left panel's last, and row h - 13 the last one above the 12-pixel bottom
    // strip.
    EXPECT_EQ(At(view, 11, h - 13), RGB(0, 0, 200));
    // Sampled near the window's edge because the scroll bar covers columns 10 to 24 of the
    // 30-pixel right panel; w - 2 is column 28.
    EXPECT_EQ(At(view, w - 2, h / 2), RGB(0, 200, 200));
    EXPECT_EQ(At(view, 0, h - 1), RGB(200, 200, 0));
    EXPECT_EQ(At(view, 32, h - 1), RGB(90, 90, 90));
    EXPECT_EQ(At(view, w - 33, h - 1), RGB(90, 90, 90));
    EXPECT_EQ(At(view, w - 32, h - 1), RGB(250, 120, 0));
    EXPECT_EQ(At(view, w - 1, h - 1), RGB(250, 120, 0));
    // The bar stands over the right panel, as high as it.
    EXPECT_EQ(view->DZScrollBarGor21->BoundsRect(),
              Bounds(view->DZControl3->Left() + 10, view->DZControl3->Top(), 15, view->DZControl3->Height()));
  }
};

TEST_F(FullScreenTest, TheFrameIsTiledOverTheWorkAreaWithTheCornersAtTheEnds) {
  OpenArticle(2);
  TFullscreen* view = OpenView();
  EXPECT_EQ(view->BoundsRect(), Screen->WorkAreaRect());
  EXPECT_EQ(view->Caption(), "Ludra") << "task lists name it";
  ExpectFrame(view);
  EXPECT_EQ(view->htmlView1->GetDocumentTitle(), "index") << "the newest history page";
  // Opening the view shows the page already in the history and adds no entry.
  EXPECT_EQ(Program().HistoryCount, 1);
}

TEST_F(FullScreenTest, TheFrameFillsALargeScreen) {
  // The screen is enlarged before the view is opened, as the view takes its bounds from the work
  // area. The work area is 30 pixels shorter than the screen, so the two cannot be confused.
  WindowSystem().Screen().SetSize({1920, 1080});
  WindowSystem().Screen().SetWorkArea({0, 0, 1920, 1050});
  OpenArticle(2);
  TFullscreen* view = OpenView();
  EXPECT_EQ(view->BoundsRect(), (TRect{0, 0, 1920, 1050}));
  ExpectFrame(view);
  // Tiles are 8 pixels wide. At 1920 the bottom strip has 1856 pixels between its corners, exactly
  // 232 tiles; at 1901 it has 1837, which is 229 tiles and 5 pixels, so a tile has to be cut.
  view->SetBounds(0, 0, 1901, 1080);
  FDriver.RunUntilIdle();
  ExpectFrame(view);
}

TEST_F(FullScreenTest, ItIsNeverSmallerThan870By600) {
  OpenArticle(2);
  TFullscreen* view = OpenView();
  view->SetBounds(0, 0, 500, 300);
  FDriver.RunUntilIdle();
  EXPECT_EQ(view->Width(), 870);
  EXPECT_EQ(view->Height(), 600);
  ExpectFrame(view);
  // One pixel above the minimum in each direction is taken as given, which shows that the limit is
  // not a fixed size.
  view->SetBounds(0, 0, 871, 601);
  EXPECT_EQ(view->Width(), 871);
  EXPECT_EQ(view->Height(), 601);
}

// The demo's frame: above the buttons the top strip shows only its own shading (no plate pokes out
// over them), and every button sits in a groove that shows one colour all round it.
TEST_F(FullScreenTest, TheDemoFrameSeatsEveryButtonInAGrooveOfTheTopStrip) {
  const std::filesystem::path tool = std::filesystem::path(LUDRA_BINARY_DIR) / "tools" / "makepictures";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the picture tool is not built";
  // Must run before the view is created, so that the view finds the demo pictures in pdata. The
  // quotes keep paths with spaces whole in the shell.
  ASSERT_EQ(std::system(("'" + tool.string() + "' '" + FDir.Native("pdata") + "'").c_str()), 0);
  OpenArticle(2);
  TFullscreen* view = OpenView();
  const std::shared_ptr<TDib> shot = FDriver.WindowShot(view->Handle());
  // The tile's first column serves as the reference: the strip's shade may change from row to row
  // but not along a row.
  TCanvas& tile = view->DZControl1->Picture2()->Canvas();
  const int corner = view->DZControl1->Picture1()->Width();
  // The grooves reach 3 pixels beyond their buttons.
  for (int y = 0; y < view->BackButt->Top() - 3; ++y)
    for (int x = corner; x < view->Width() - corner; ++x)
      ASSERT_EQ(shot->PixelColor(x, y), tile.Pixels(0, y)) << "at " << x << ", " << y;
  for (TSkinButton* button : {view->BackButt, view->UpButt, view->FullButt, view->FavoritButt, view->MiniButt,
                              view->ExitButt, view->MinuButt}) {
    SCOPED_TRACE(button->Name());
    const TRect r = button->BoundsRect();
    // Taken diagonally outside the button's top-left corner and then compared with the whole ring
    // around it.
    const TColor groove = shot->PixelColor(r.Left - 1, r.Top - 1);
    // Without this a button lying flat on the strip could pass, its surroundings being of one
    // colour too.
    EXPECT_NE(groove, tile.Pixels(0, r.Top - 1));
    // Right and Bottom are the first column and row outside the button. Running from Left - 1 to
    // Right includes the ring's four corners, so the loop down the sides needs only the button's
    // own rows.
    for (int x = r.Left - 1; x <= r.Right; ++x) {
      ASSERT_EQ(shot->PixelColor(x, r.Top - 1), groove) << "above, at x " << x;
      ASSERT_EQ(shot->PixelColor(x, r.Bottom), groove) << "below, at x " << x;
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
      ASSERT_EQ(shot->PixelColor(r.Left - 1, y), groove) << "left, at y " << y;
      ASSERT_EQ(shot->PixelColor(r.Right, y), groove) << "right, at y " << y;
    }
  }
}

TEST_F(FullScreenTest, ItNavigatesLikeTheArticleScreenButUpStaysOnTheHomePage) {
  TProgramState& state = Program();
  TLevel2* screen = OpenArticle(2);
  TFullscreen* view = OpenView();
  // The navigator in charge follows the view mode: the full-screen view's now, the article
  // screen's again once the mode is set back below.
  EXPECT_EQ(ActiveNavigator(), &view->Navigation());
  EXPECT_FALSE(view->BackButt->Enabled());
  view->UpButt->OnClick(view->UpButt);
  EXPECT_EQ(state.HistoryCount, 1) << "Up on the home page does nothing here";

  bool handled = false;
  // The link leaves section 2 for a page of section 3, so the archive has to change with it.
  view->htmlView1->OnHotSpotClick(view->htmlView1, "../3/c.htm", handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(view->htmlView1->GetDocumentTitle(), "C");
  EXPECT_TRUE(view->BackButt->Enabled());
  view->UpButt->OnClick(view->UpButt);
  EXPECT_EQ(state.CurrentPage, "INDEX.HTM");
  EXPECT_EQ(ArchiveSection(), 3);
  // Back drops the home page that Up had added, which leaves C as the newest history entry; the
  // windowed screen picks up that page below.
  view->BackButt->OnClick(view->BackButt);
  EXPECT_EQ(view->htmlView1->GetDocumentTitle(), "C");

  // Closed, the windowed screen shows the newest page of the history.
  view->Free();
  // Set by hand because OpenView set it by hand; the article screen's own button restores it
  // itself, as the next test checks.
  state.ViewMode = nkWindowed;
  EXPECT_EQ(ActiveNavigator(), &screen->Navigation());
  screen->Navigation().ShowNewestHistoryPage();
  EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), "C");
}

// The windowed screen waits hidden with the main window while the view is up, and shows the view's
// last page when it closes.
TEST_F(FullScreenTest, TheWindowedScreenWaitsHiddenAndTakesUpTheViewsLastPage) {
  TLevel2* screen = OpenArticle(2);
  bool seen = false;
  // The full-screen button does not return until the view is closed, so everything done while the
  // view is up has to happen in this timer's handler.
  auto* during = new TTimer(&*Application);
  during->SetInterval(100);
  during->OnTimer = [&](TObject*) {
    during->SetEnabled(false);
    TFullscreen* view = nullptr;
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* form = dynamic_cast<TFullscreen*>(Application->Components(i))) view = form;
    // A failed ASSERT leaves only this handler, not the test. As seen is set after it, the check
    // of seen below fails as well.
    ASSERT_NE(view, nullptr);
    seen = true;
    EXPECT_FALSE(BackForm->Visible());
    EXPECT_EQ(Program().ViewMode, nkFullScreen);
    EXPECT_EQ(view->htmlView1->GetDocumentTitle(), "index");
    bool handled = false;
    view->htmlView1->OnHotSpotClick(view->htmlView1, "../3/c.htm", handled);
    // The view's own button closes it, which ends the wait and lets the click that opened it
    // return.
    view->FullButt->OnClick(view->FullButt);
  };
  during->SetEnabled(true);
  screen->FullButt->OnClick(screen->FullButt);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(BackForm->Visible());
  EXPECT_EQ(Program().ViewMode, nkWindowed);
  EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), "C");
  EXPECT_TRUE(screen->htmlView1->Focused()) << "the page shown again takes the keys";
  EXPECT_EQ(ActiveNavigator(), &screen->Navigation());
  for (int i = 0; i < Application->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TFullscreen*>(Application->Components(i)), nullptr) << "the view is freed";
}

// With "Сворачивать в трей" on, the view's own "Свернуть" hides it behind an icon whose click
// brings this view back; without the option the program is minimised.
TEST_F(FullScreenTest, MinimisingHidesTheViewToTheTrayWhenTheOptionIsOn) {
  TProgramState& state = Program();
  // A desktop with a notification area, whatever an earlier test left installed.
  class TWithTray : public platform::TDisplayBackend {
    const char* Name() const override { return "tray"; }
  };
  platform::WindowSystem().Screen().SetBackend(std::make_unique<TWithTray>());
  OpenArticle(2);
  TFullscreen* view = OpenView();
  state.Options.Trey = true;
  // Puts the option back even when an ASSERT leaves the test early.
  platform::TScopeGuard optionBack([&state] { state.Options.Trey = false; });
  view->MiniButt->OnClick(view->MiniButt);
  FDriver.RunUntilIdle();
  EXPECT_FALSE(view->Visible());
  // Reads the icon list anew at each call and keeps only those of this view's window, so icons of
  // other windows do not disturb the counts.
  auto viewsIcons = [view] {
    std::vector<platform::NOTIFYICONDATA> icons = platform::NotifyIcons();
    std::erase_if(icons, [view](const platform::NOTIFYICONDATA& icon) { return icon.hWnd != view->Handle(); });
    return icons;
  };
  const std::vector<platform::NOTIFYICONDATA> icons = viewsIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].uCallbackMessage, 1138u);
  // Plays the desktop's part: the icon's window gets the icon's callback message, with its id and
  // the mouse message as parameters.
  platform::SendMessage(icons[0].hWnd, icons[0].uCallbackMessage, icons[0].uID, platform::WM_LBUTTONDOWN);
  FDriver.RunUntilIdle();
  EXPECT_TRUE(view->Visible());
  EXPECT_TRUE(viewsIcons().empty());

  // From here the same button must take the other path: no icon appears, and the window still
  // counts as visible.
  state.Options.Trey = false;
  view->MiniButt->OnClick(view->MiniButt);
  EXPECT_TRUE(viewsIcons().empty());
  EXPECT_TRUE(view->Visible()) << "minimised, not hidden";
  view->Free();
}

}  // namespace
}  // namespace apptest
