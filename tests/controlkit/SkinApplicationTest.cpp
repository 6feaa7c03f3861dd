/*
 * Checks the application-wide settings object, through its shared instance and through locals of
 * the same type, plus the helpers that limit a component to one per form. The fixture starts from
 * a fresh UI and frees the shared instance after each test, so settings changed in one don't reach
 * another.
 */
#include <gtest/gtest.h>

#include "controlkit/base/SkinApplication.h"
#include "controlkit/base/SkinEOneInstError.h"
#include "platform/base/Path.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"

using namespace controlkit;

namespace {

class SkinApplicationTest : public testing::Test {
protected:
  void SetUp() override { platform::ResetUi(); }
  void TearDown() override {
    FreeSkinApplication();
    platform::ResetUi();
  }
};

}  // namespace

TEST_F(SkinApplicationTest, StartValues) {
  TSkinApplication& app = SkinApplication();
  EXPECT_EQ(&SkinApplication(), &app);
  EXPECT_EQ(app.Options(), 0x36u);
  EXPECT_EQ(app.LogMaxSize(), -1);
  EXPECT_EQ(app.EffectDelay(), 3);
  EXPECT_EQ(app.MaskText(), "#tdl");
  EXPECT_EQ(app.EditMode(), 1);
  EXPECT_EQ(app.TimerPool().MinInterval(), 50);
  EXPECT_EQ(app.CheckWidth(), 13);
  EXPECT_EQ(app.CheckHeight(), 13);
  EXPECT_GT(app.TimerFrequency(), 0);
  EXPECT_FALSE(app.UseXPThemes());
  EXPECT_EQ(ColorDepth(), 32);  // the virtual screen
}

TEST_F(SkinApplicationTest, ASecondCopySeesThePreviousInstance) {
  TSkinApplication first;
  // The first object lives to the end of the scope, so both exist when the second is asked.
  TSkinApplication second;
  EXPECT_TRUE(second.PrevInstance());
}

TEST_F(SkinApplicationTest, LogFileName) {
  TSkinApplication app;
  const platform::AnsiString dir = GetBaseDirectory(ppProgram, true);
  const platform::AnsiString program = platform::ExtractFileName(ProgramFileName());
  EXPECT_EQ(app.LogFileName(), dir + platform::ChangeFileExt(program, ".LOG"));
  // Under the default prefix the given directory is dropped and .LOG added, so this becomes
  // trace.LOG in the program's directory; ppFixed below takes the name as given.
  app.SetLogFileName("C:\\logs\\trace");
  EXPECT_EQ(app.LogFileName(), dir + "trace.LOG");
  app.SetLogFileName("C:\\logs\\trace.txt");
  app.SetLogPrefix(ppFixed);
  EXPECT_EQ(app.LogFileName(), "C:\\logs\\trace.txt");
}

TEST_F(SkinApplicationTest, PatternBitmapIsKeptPerColour) {
  TSkinApplication app;
  platform::TBitmap* red = app.PatternBitmap(platform::clRed);
  ASSERT_EQ(red->Width(), 8);
  // The samples fit a checkerboard, white where x + y is even.
  EXPECT_EQ(red->Dib()->PixelColor(0, 0), platform::clWhite);
  EXPECT_EQ(red->Dib()->PixelColor(1, 0), platform::clRed);
  EXPECT_EQ(red->Dib()->PixelColor(1, 1), platform::clWhite);
  red->Dib()->SetPixelValue(0, 0, 0);  // a rebuild would repaint this pixel
  EXPECT_EQ(app.PatternBitmap(platform::clRed), red);
  EXPECT_EQ(red->Dib()->PixelColor(0, 0), platform::clBlack);
  // Another colour repaints the same bitmap, so the pointer kept from the earlier call now shows
  // blue and the black mark is gone.
  app.PatternBitmap(platform::clBlue);
  EXPECT_EQ(red->Dib()->PixelColor(0, 0), platform::clWhite);
  EXPECT_EQ(red->Dib()->PixelColor(0, 1), platform::clBlue);
}

TEST_F(SkinApplicationTest, OneInstanceChecks) {
  EXPECT_STREQ(SkinEOneInstError("TSkinHook", 0).what(),
               "TSkinHook:\rInvalid owner (<>TForm) or second instance on a form");
  EXPECT_STREQ(SkinEOneInstError("TSkinHook", 1).what(), "TSkinHook:\rAlready one TSkinHook control in this project!");

  platform::TForm* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  platform::TComponent plain(nullptr);
  // True means refused. An owner that isn't a form fails under either flag, while a null owner
  // passes when the flag is true.
  EXPECT_TRUE(SkinOneInstanceError(&plain, "TSkinTimerPool", false));
  EXPECT_TRUE(SkinOneInstanceError(&plain, "TSkinTimerPool", true));
  EXPECT_TRUE(SkinOneInstanceError(nullptr, "TSkinTimerPool", false));
  EXPECT_FALSE(SkinOneInstanceError(nullptr, "TSkinTimerPool", true));
  new TSkinTimerPool(form);
  // The check runs with the pool already on the form, so one is allowed and the second trips it.
  EXPECT_FALSE(SkinOneInstanceError(form, "TSkinTimerPool", false));
  new TSkinTimerPool(form);
  EXPECT_TRUE(SkinOneInstanceError(form, "TSkinTimerPool", false));
}
