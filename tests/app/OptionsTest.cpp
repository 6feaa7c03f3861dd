#include <gtest/gtest.h>
#include <unistd.h>

#include "TempDir.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/Startup.h"
#include "platform/base/CodePage.h"
#include "platform/base/IniFile.h"
#include "platform/base/Path.h"

using namespace app;
using namespace platform;

namespace {

class OptionsTest : public ::testing::Test {
protected:
  void TearDown() override { Program().Reset(); }
  TempDir dir;
};

}  // namespace

TEST_F(OptionsTest, EmptyOrMissingFileGivesTheDefaults) {
  TOptions defaults;
  EXPECT_TRUE(defaults.Hint && defaults.ExHint && defaults.AnimWin && defaults.OnlyCopy && defaults.OnSound);
  EXPECT_FALSE(defaults.DeskTop || defaults.Trey);
  EXPECT_EQ(defaults.EffectVol, 50);
  EXPECT_EQ(defaults.MusicVol, 50);
  EXPECT_EQ(defaults.HideWind, 0);
  EXPECT_EQ(defaults.Speesh, 0);
  EXPECT_EQ(defaults.Agent, Ru("[Не использов"));
  EXPECT_EQ(defaults.MusicPach, "[Defaults]");

  dir.Write("config.ini", "");
  EXPECT_TRUE(ReadOptions(dir.Program("config.ini")) == defaults);
  EXPECT_TRUE(ReadOptions(dir.Program("missing.ini")) == defaults);
  dir.Write("other.ini", "[Other]\nHint=0\n");  // keys outside "Options" do not count
  EXPECT_TRUE(ReadOptions(dir.Program("other.ini")) == defaults);
}

TEST_F(OptionsTest, EveryKeyIsRead) {
  dir.Write("config.ini",
            "[options]\nhint=0\nExHint=0\nAnimWin=0\nDeskTop=1\nOnlyCopy=0\nTrey=1\nOnSound=0\n"
            "EffectVol=10\nMusicVol=20\nHideWind=30\nSpeesh=2\nAgent=x\nMusicPach=/music/a.wav\n");
  TOptions expected;
  expected.Hint = expected.ExHint = expected.AnimWin = expected.OnlyCopy = expected.OnSound = false;
  expected.DeskTop = expected.Trey = true;
  expected.EffectVol = 10;
  expected.MusicVol = 20;
  expected.HideWind = 30;
  expected.Speesh = 2;
  expected.Agent = "x";
  expected.MusicPach = "/music/a.wav";
  TOptions o = ReadOptions(dir.Program("config.ini"));
  EXPECT_TRUE(o == expected);
  ApplyOptions(o);
  EXPECT_TRUE(!Program().Options.Hint && !Program().Options.ExHint && !Program().Options.AnimWin && Program().Options.DeskTop && !Program().Options.OnlyCopy && Program().Options.Trey && !Program().Options.OnSound);
  EXPECT_EQ(Program().Options.EffectVol + Program().Options.MusicVol + Program().Options.HideWind + Program().Options.Speesh, 62);
  EXPECT_EQ(Program().Options.Agent + Program().Options.MusicPach, "x/music/a.wav");
}

TEST_F(OptionsTest, NumbersAreClampedAndBadValuesGiveTheDefault) {
  struct Case {
    const char* line;
    uint16_t TOptions::*field;
    uint16_t expected;
  } cases[] = {
      {"EffectVol=150", &TOptions::EffectVol, 100}, {"EffectVol=-5", &TOptions::EffectVol, 0},
      {"MusicVol=abc", &TOptions::MusicVol, 50},    {"MusicVol=100", &TOptions::MusicVol, 100},
      {"HideWind=101", &TOptions::HideWind, 100},   {"Speesh=70000", &TOptions::Speesh, 65535},
      {"Speesh=-1", &TOptions::Speesh, 0},
  };
  for (const Case& c : cases) {
    dir.Write("config.ini", std::string("[Options]\n") + c.line + "\n");
    EXPECT_EQ(ReadOptions(dir.Program("config.ini")).*c.field, c.expected) << c.line;
  }
}

TEST_F(OptionsTest, StartUpReadsTheOptionsBesideTheProgram) {
  dir.Write("config.ini", "[Options]\nOnlyCopy=0\nMusicVol=7\n");
  int checks = 0;
  EXPECT_EQ(StartUp(dir.Program("ludra"), [&] { return ++checks, true; }), srRun);
  EXPECT_EQ(checks, 0);  // the guard is asked only when one copy is the rule
  EXPECT_EQ(Program().ProgramDir, FromNativePath(dir.Path().string()));  // no trailing separator
  EXPECT_EQ(Program().ContentRoot, Program().ProgramDir);
  EXPECT_EQ(Program().Options.MusicVol, 7);
  EXPECT_EQ(OptionsFileName(), Program().ProgramDir + "\\config.ini");
}

TEST_F(OptionsTest, StartUpClearsTheTemporaryFilesOfInterruptedSaves) {
  dir.Write("config.ini", "[Options]\nOnlyCopy=0\n");
  const std::string own = "config.ini.tmp" + std::to_string(::getpid());
  // Process ids above every one the system hands out stand for ended processes.
  for (const char* name : {"config.ini.tmp2147483647", "vaf.dat.tmp2147483647"}) dir.Write(name, "x");
  dir.Write(own, "x");
  EXPECT_EQ(StartUp(dir.Program("ludra")), srRun);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "config.ini.tmp2147483647"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "vaf.dat.tmp2147483647"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / own)) << "a running process's save is its own";
}

TEST_F(OptionsTest, SecondCopyEndsWhenOnlyOneMayRun) {
  dir.Write("config.ini", "[Options]\nOnlyCopy=1\n");
  int checks = 0;
  EXPECT_EQ(StartUp(dir.Program("ludra"), [&] { return ++checks, true; }), srAnotherCopy);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(StartUp(dir.Program("ludra"), [&] { return ++checks, false; }), srRun);
  EXPECT_EQ(checks, 2);
}

TEST_F(OptionsTest, ResetRestoresTheStartUpState) {
  TOptions changed;
  changed.Hint = false;
  changed.MusicVol = 3;
  changed.MusicPach = "m.wav";
  ApplyOptions(changed);
  Program().ProgramDir = "/p";
  Program().ContentRoot = "/c";
  Program().FavouriteCount = 1;
  Program().Favourites[1] = {"1", "a.htm", "A"};
  Program().ResultCount = 1;
  Program().SearchResults[1] = {2, "B.HTM", "B"};
  Program().FoundCount = 7;
  Program().SearchSection = 2;
  Program().SelectedResult = 1;
  Program().QuizState.Drawn.set(4);
  Program().QuizState.LastScore = 3;
  Program().TopMenuClass = nullptr;
  EXPECT_FALSE(Program().Options.Hint);
  EXPECT_EQ(Program().Options.MusicPach, "m.wav");
  Program().Reset();
  EXPECT_TRUE(Program().Options.Hint);
  EXPECT_EQ(Program().Options.MusicVol, 50);
  EXPECT_EQ(Program().Options.MusicPach, "[Defaults]");
  EXPECT_EQ(Program().Options.Agent, Ru("[Не использов"));
  EXPECT_TRUE(Program().ProgramDir.empty());
  EXPECT_TRUE(Program().ContentRoot.empty());
  EXPECT_EQ(Program().FavouriteCount, 0);
  EXPECT_EQ(Program().Favourites[1].Page, "");
  EXPECT_EQ(Program().ResultCount, 0);
  EXPECT_EQ(Program().SearchResults[1].Page, "");
  EXPECT_EQ(Program().FoundCount, 0);
  EXPECT_EQ(Program().SearchSection, 0);
  EXPECT_EQ(Program().SelectedResult, 0);
  EXPECT_TRUE(Program().QuizState.Drawn.none());
  EXPECT_EQ(Program().QuizState.LastScore, 0);
  EXPECT_NE(Program().TopMenuClass, nullptr);
}

TEST_F(OptionsTest, EachOptionLivesOnceInTheRecordInForce) {
  Program().Options.MusicVol = 9;
  Program().Options.Trey = true;
  TOptions expected;
  expected.MusicVol = 9;
  expected.Trey = true;
  EXPECT_TRUE(Program().Options == expected);
}
