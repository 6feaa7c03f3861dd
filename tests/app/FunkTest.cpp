/*
 * Tests small helpers of the program: text replacement, the single-instance guard, the hover
 * animation of skinned buttons, and the pictures handed from one screen to the next load. The
 * guard tests take names of their own and, for a killed holder, fork a child that reports through
 * a pipe. The button tests share a fixture in which mouse events set a direction and switch on a
 * timer, whose ticks move the button along its picture list. The tests move time on through the
 * driver, so steps can be counted.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "app/funk.h"
#include "platform/base/InstanceGuard.h"

using namespace app;
using namespace platform;

namespace {

// A random number followed by the process ID keeps parallel runs apart; a name already held
// elsewhere would spoil the checks for igsAcquired.
std::string UniqueName() {
  std::random_device rd;
  return "ludra-test-" + std::to_string(rd()) + std::to_string(::getpid());
}

}  // namespace

TEST(Funk, ReplaceAll) {
  struct Case {
    const char* source;
    const char* oldText;
    const char* newText;
    const char* result;
  } cases[] = {
      {"pics/big/a.jpg", "/", "\\", "pics\\big\\a.jpg"},
      {"aaa", "aa", "X", "Xa"},     // no overlap: only the first two
      {"abc", "", "X", "abc"},      // an empty pattern changes nothing
      {"aXb", "X", "XX", "aXXb"},   // replaced text is not scanned again
      {"XX", "X", "", ""},
      {"abc", "abcd", "X", "abc"},
  };
  // For "aaa" the match at 0 gives X and the scan goes on at index 2, where the single a left
  // cannot match, hence "Xa". For "aXb" it goes on behind the inserted XX, or it would keep
  // finding X.
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.source, c.oldText, c.newText), c.result) << c.source;
}

TEST(Funk, IsWindows2000OrLater) { EXPECT_TRUE(IsWindows2000OrLater()); }

TEST(Funk, CheckSingleInstanceReportsTheNameTakenOnceItIsHeld) {
  // The result is ignored because it depends on what else is running. Either way the name is held
  // afterwards, so the second call must return true.
  CheckSingleInstance();  // takes the name, unless another copy already holds it
  EXPECT_TRUE(CheckSingleInstance());
}

TEST(InstanceGuard, OneHolderAtATimeUntilItGoes) {
  std::string name = UniqueName();
  {
    TInstanceGuard first(name);
    EXPECT_EQ(first.State(), igsAcquired);
    TInstanceGuard second(name);
    EXPECT_EQ(second.State(), igsHeldElsewhere);
    TInstanceGuard other(name + "x");
    EXPECT_EQ(other.State(), igsAcquired);
  }
  TInstanceGuard again(name);
  EXPECT_EQ(again.State(), igsAcquired);
}

TEST(InstanceGuard, TheHolderHearsEachKnockOnce) {
  std::string name = UniqueName();
  TInstanceGuard first(name);
  ASSERT_EQ(first.State(), igsAcquired);
  EXPECT_FALSE(first.Knocked());
  EXPECT_FALSE(first.Knock()) << "the holder does not knock at its own door";
  TInstanceGuard second(name);
  // Knocks are not counted: two before the holder looks give one true from Knocked, which also
  // clears them, so the call after it returns false.
  EXPECT_TRUE(second.Knock());
  EXPECT_TRUE(second.Knock());
  EXPECT_TRUE(first.Knocked());
  EXPECT_FALSE(first.Knocked()) << "both knocks were taken at once";
}

// SIGKILL ends the child without running destructors, so the name can come free only through the
// end of the process, not through the guard's clean-up.
TEST(InstanceGuard, HoldEndsWhenTheHoldingProcessIsKilled) {
  std::string name = UniqueName();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TInstanceGuard guard(name);
    char ok = guard.State() == igsAcquired ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    ::pause();  // held until killed
    ::_exit(0);
  }
  char ok = 0;
  // Blocks until the child has tried for the name; without this the parent could get there first.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  EXPECT_EQ(TInstanceGuard(name).State(), igsHeldElsewhere);
  ::kill(child, SIGKILL);
  // Sending the signal does not wait for its effect. Waiting for the child ensures that it has
  // ended before the name is tried again.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(TInstanceGuard(name).State(), igsAcquired);
  ::close(ready[0]);
  ::close(ready[1]);
}

// Skinned buttons: the hover animation and the sizing helper, on a button loaded from a list file
// as the screens load theirs.
#include <filesystem>
#include <fstream>

#include "PictureControlFixture.h"
#include "TempDir.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "controlkit/controls/SkinPanelFill.h"
#include "platform/ui/forms/Timer.h"

namespace {

using controlkit::TSkinBitmapList;
using controlkit::TSkinPanelFill;

// FForm and FDriver come from the base fixture. The button and timer are built on FForm and not
// deleted here. FDirection links the mouse handlers to the timer: they set it, and each tick reads
// it.
class SkinButtonTest : public PictureControlTest {
protected:
  void SetUp() override {
    PictureControlTest::SetUp();
    // The demo's own close button when the pictures are built; else five pictures of our own
    // written as a compressed list file.
    const std::filesystem::path demo = std::filesystem::path(LUDRA_BINARY_DIR) / "ludra" / "pdata" / "clos.bml";
    std::string file = demo.string();
    if (!std::filesystem::exists(demo)) {
      TSkinBitmapList own;
      own.SetDefaultCompressed(true);
      for (int i = 0; i < 5; ++i) {
        auto picture = Solid(115, 23, RGB(60 + 40 * i, 90, 200 - 40 * i), RGB(250, 250, 250));
        static_cast<controlkit::TSkinBitmapListItem*>(own.Add())->SetBitmap(picture.get());
      }
      file = FDir.Native("clos.bml");
      own.SaveToFile(FromNativePath(file));
    }
    FList.LoadFromFile(FromNativePath(file));
    FButton = new TSkinPanelFill(FForm);
    FButton->SetParent(FForm);
    FButton->Bevel()->SetMode(controlkit::bmCustom);
    FButton->FillObject()->SetStyle(controlkit::sfBitmapList);
    FButton->SetImageList(&FList);
    // ShowsPicture compares from this corner, and the hover test's pointer at (20, 20) lies on the
    // button only because of it.
    FitPanelToImage(FButton, 10, 12);
    FTimer = new TTimer(FForm);
    FTimer->SetInterval(35);
    FTimer->SetEnabled(false);
    // The direction is read at the tick, so leaving the button turns a running animation round
    // from the picture it has reached.
    FTimer->OnTimer = [this](TObject*) { AnimateButtonStep(FDirection, FButton, FTimer); };
    FButton->OnMouseEnter = [this](TObject*) { FDirection = 1, FTimer->SetEnabled(true); };
    FButton->OnMouseExit = [this](TObject*) { FDirection = 2, FTimer->SetEnabled(true); };
  }
  // Pending paints have to finish before the screenshot is taken. Every pixel is then compared,
  // offset by the button's corner at (10, 12), so one wrong pixel is enough for false.
  bool ShowsPicture(int n) {
    FDriver.RunUntilIdle();
    TBitmap* picture = FList.Items(n)->Bitmap();
    auto shot = FDriver.Screenshot();
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x)
        if (shot->PixelColor(10 + x, 12 + y) != picture->Canvas().Pixels(x, y)) return false;
    return true;
  }

  TempDir FDir;
  TSkinBitmapList FList;
  TSkinPanelFill* FButton = nullptr;
  TTimer* FTimer = nullptr;
  int FDirection = 0;
};

TEST_F(SkinButtonTest, FitsItsFirstPictureAndShowsThePictureOfItsListIndex) {
  ASSERT_GE(FList.Count(), 2);
  EXPECT_EQ(FButton->BoundsRect(), Bounds(10, 12, FList.GetImageSize(0, 0), FList.GetImageSize(0, 1)));
  for (int n = FList.Count() - 1; n >= 0; --n) {
    FButton->SetListIndex(n);
    EXPECT_TRUE(ShowsPicture(n)) << n;
  }
}

TEST_F(SkinButtonTest, HoverStepsToTheLastPictureOnTheTimerAndLeavingStepsBack) {
  const int last = FList.Count() - 1;
  // Parks the pointer off the button, so that the next move is a real entry and fires
  // OnMouseEnter.
  FDriver.MoveTo({200, 200});
  FDriver.RunUntilIdle();
  FDriver.MoveTo({20, 20});
  FDriver.RunUntilIdle();
  EXPECT_TRUE(FTimer->Enabled());
  for (int step = 1; step <= last; ++step) {
    FDriver.Advance(35);
    EXPECT_EQ(FButton->ListIndex(), step);
  }
  EXPECT_TRUE(ShowsPicture(last));
  // Arriving at the last picture does not stop the timer; the next tick, which finds nowhere to
  // go, switches it off.
  FDriver.Advance(35);
  EXPECT_EQ(FButton->ListIndex(), last);
  EXPECT_FALSE(FTimer->Enabled()) << "the last picture stops the timer";

  FDriver.MoveTo({250, 250});
  FDriver.RunUntilIdle();
  FDriver.Advance(34);
  EXPECT_EQ(FButton->ListIndex(), last) << "not before the interval";
  // With five pictures last is 4, so this advances 106 ms; with the 34 already spent that makes
  // 140, exactly four ticks back to picture 0.
  FDriver.Advance(1 + 35 * (last - 1));
  EXPECT_EQ(FButton->ListIndex(), 0);
  FDriver.Advance(35);
  EXPECT_FALSE(FTimer->Enabled());
  EXPECT_TRUE(ShowsPicture(0));
}

TEST_F(SkinButtonTest, AnimateButtonStepAtTheEndsAndOtherDirections) {
  const int last = FList.Count() - 1;
  struct Case {
    int direction, from, to;
    bool enabled;
  };
  // Direction 1 steps up, 2 steps down, and 0 and 3 change neither index nor timer. The timer goes
  // off only when a step starts at its end: from 1 down to 0 it stays on, from 0 it stops.
  for (const Case& c : {Case{1, 0, 1, true}, Case{1, last, last, false}, Case{2, 1, 0, true}, Case{2, 0, 0, false},
                        Case{0, 1, 1, true}, Case{3, 1, 1, true}}) {
    FButton->SetListIndex(c.from);
    FTimer->SetEnabled(true);
    AnimateButtonStep(c.direction, FButton, FTimer);
    EXPECT_EQ(FButton->ListIndex(), c.to) << c.direction << " from " << c.from;
    EXPECT_EQ(FTimer->Enabled(), c.enabled) << c.direction << " from " << c.from;
  }
  FButton->SetImageList(nullptr);
  AnimateButtonStep(1, FButton, FTimer);  // no list: nothing to step, nothing fails
  FitPanelToImage(FButton, 3, 4);
  EXPECT_EQ(FButton->BoundsRect().TopLeft(), TPoint(3, 4));
}

}  // namespace

namespace {

// The demo's button lists as the build draws them: every file the screens load, each with its size
// and picture count.
TEST(DemoButtonLists, EveryListLoadsWithItsSizeAndPictures) {
  const std::filesystem::path pdata = std::filesystem::path(LUDRA_BINARY_DIR) / "ludra" / "pdata";
  // One file stands for the whole set: without r1.bml the test is skipped, but once it exists any
  // other list that is missing fails.
  if (!std::filesystem::exists(pdata / "r1.bml")) GTEST_SKIP() << "the button lists are not built";
  struct Case {
    const char* name;
    int width, height, pictures;
  };
  const Case cases[] = {{"clos", 115, 23, 5}, {"mini", 115, 23, 5}, {"Copy", 117, 24, 5}, {"Fav", 115, 23, 5},
                        {"Back", 85, 23, 5},  {"Up", 85, 23, 5},    {"Speeh", 260, 23, 5}, {"Full", 205, 23, 5},
                        {"Min", 37, 23, 5},   {"ser", 116, 24, 5},  {"cnf", 122, 27, 5},  {"ab", 140, 23, 5},
                        {"hlp", 117, 23, 5},  {"Scr", 169, 23, 5},  {"Izm", 110, 23, 5},  {"r1", 260, 26, 6},
                        {"r2", 260, 26, 6},   {"r3", 260, 26, 6},   {"r4", 260, 26, 6},   {"r5", 260, 26, 6}};
  for (const Case& c : cases) {
    const std::filesystem::path file = pdata / (std::string(c.name) + ".bml");
    // Zeroed so that a missing or short file gives a mismatch below instead of leftover memory.
    char magic[9] = {};
    std::ifstream(file, std::ios::binary).read(magic, 9);
    EXPECT_EQ(std::string(magic, 9), std::string("\x08SKNBML30", 9)) << c.name;
    TSkinBitmapList list;
    list.LoadFromFile(FromNativePath(file.string()));
    ASSERT_EQ(list.Count(), c.pictures) << c.name;
    for (int i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.GetImageSize(i, 0), c.width) << c.name << " " << i;
      EXPECT_EQ(list.GetImageSize(i, 1), c.height) << c.name << " " << i;
      EXPECT_TRUE(list.Items(i)->Compressed()) << c.name;
    }
    // Lit differs from at rest; the corners are keyed by the bottom-left pixel.
    TBitmap* rest = list.Items(c.pictures == 6 ? 1 : 0)->Bitmap();
    // Lists of six pictures keep the one at rest at index 1, lists of five at index 0; in both the
    // lit one comes last.
    TBitmap* lit = list.Items(list.Count() - 1)->Bitmap();
    EXPECT_NE(rest->Canvas().Pixels(c.width / 2, 3), lit->Canvas().Pixels(c.width / 2, 3)) << c.name;
    EXPECT_EQ(rest->Canvas().Pixels(0, 0), rest->TransparentColor()) << c.name;
    EXPECT_NE(rest->Canvas().Pixels(c.width / 2, c.height / 2), rest->TransparentColor()) << c.name;
  }
}

}  // namespace

#include "app/ProgramState.h"
#include "app/SkinButton.h"
#include "platform/base/ScopeGuard.h"

// The main window hands the outline it read to the top menu, whose background it is: the picture
// offered goes to the next load of its name, once; a load of another name drops it.
TEST(PdataBitmaps, AnOfferedPictureGoesOnceToTheNextLoadOfItsName) {
  TProgramState& state = Program();
  const AnsiString saved = state.ProgramDir;
  // With no such folder a load from file yields an empty bitmap, so a filled one can only be the
  // offered picture.
  state.ProgramDir = "\\no-such-ludra-folder";
  TScopeGuard restore([&] { state.ProgramDir = saved; });
  auto offer = [] {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(3, 2);
    TBitmap* offered = bitmap.get();
    // Ownership moves away here. The raw pointer returned serves only to compare addresses, which
    // shows that the same object is handed on and not a copy.
    OfferPdataBitmap("lev1.bmp", std::move(bitmap));
    return offered;
  };
  TBitmap* offered = offer();
  const std::unique_ptr<TBitmap> taken = LoadPdataBitmap("lev1.bmp");
  EXPECT_EQ(taken.get(), offered);
  EXPECT_TRUE(LoadPdataBitmap("lev1.bmp")->Empty()) << "taken once: the next load reads the (missing) file";
  offer();
  EXPECT_TRUE(LoadPdataBitmap("lev2.bmp")->Empty());
  EXPECT_TRUE(LoadPdataBitmap("lev1.bmp")->Empty()) << "a load of another name dropped the offer";
}
