/*
 * Checks how the options file is read into a record, put in force in the program's state and used
 * at start-up. ReadOptions turns a file into a TOptions, and ApplyOptions makes such a record
 * current. StartUp reads the file beside the program, clears away leftovers of interrupted saves
 * and decides whether this copy may run. Each test writes its files into a temporary folder of its
 * own.
 */
#include <gtest/gtest.h>
#include <sys/xattr.h>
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
  // Program() is shared by all tests in the process, so options and folders set by one would
  // otherwise carry over into the next.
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
  TProgramState& state = Program();
  // Each value differs from its default, so a key that is skipped shows up in the comparison. The
  // lower-case section name and hint key also show that case does not matter.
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
  EXPECT_TRUE(!state.Options.Hint && !state.Options.ExHint && !state.Options.AnimWin && state.Options.DeskTop &&
              !state.Options.OnlyCopy && state.Options.Trey && !state.Options.OnSound);
  // The applied numbers are 10, 20, 30 and 2.
  EXPECT_EQ(state.Options.EffectVol + state.Options.MusicVol + state.Options.HideWind + state.Options.Speesh, 62);
  EXPECT_EQ(state.Options.Agent + state.Options.MusicPach, "x/music/a.wav");
}

TEST_F(OptionsTest, NumbersAreClampedAndBadValuesGiveTheDefault) {
  struct Case {
    const char* line;
    // A pointer to member lets one table check different fields of the record.
    uint16_t TOptions::*field;
    uint16_t expected;
  } cases[] = {
      {"EffectVol=150", &TOptions::EffectVol, 100}, {"EffectVol=-5", &TOptions::EffectVol, 0},
      {"MusicVol=abc", &TOptions::MusicVol, 50},    {"MusicVol=100", &TOptions::MusicVol, 100},
      {"HideWind=101", &TOptions::HideWind, 100},   {"Speesh=70000", &TOptions::Speesh, 65535},
      {"Speesh=-1", &TOptions::Speesh, 0},
  };
  // Numbers out of range go to the nearer end, so EffectVol=150 gives 100 and -5 gives 0, while
  // text such as abc gives the default, 50. Speesh is bounded by its 16-bit type: 70000 becomes
  // 65535 instead of wrapping round to 4464.
  for (const Case& c : cases) {
    dir.Write("config.ini", std::string("[Options]\n") + c.line + "\n");
    EXPECT_EQ(ReadOptions(dir.Program("config.ini")).*c.field, c.expected) << c.line;
  }
}

TEST_F(OptionsTest, StartUpReadsTheOptionsBesideTheProgram) {
  TProgramState& state = Program();
  dir.Write("config.ini", "[Options]\nOnlyCopy=0\nMusicVol=7\n");
  int checks = 0;
  // The callback would answer true, meaning that another copy runs, yet the result is srRun: with
  // OnlyCopy=0 the answer is not asked for.
  EXPECT_EQ(StartUp(dir.Program("ludra"), [&] { return ++checks, true; }), srRun);
  EXPECT_EQ(checks, 0);  // the guard is asked only when one copy is the rule
  EXPECT_EQ(state.ProgramDir, FromNativePath(dir.Path().string()));  // no trailing separator
  EXPECT_EQ(state.ContentRoot, state.ProgramDir);
  EXPECT_EQ(state.Options.MusicVol, 7);
  EXPECT_EQ(OptionsFileName(), state.ProgramDir + "\\config.ini");
}

TEST_F(OptionsTest, StartUpClearsTheTemporaryFilesOfInterruptedSaves) {
  dir.Write("config.ini", "[Options]\nOnlyCopy=0\n");
  // Copies an interrupted save left carry their save's mark; no save holds them any more.
  const std::vector<std::string> left = {"config.ini.tmp2147483647.Ab3dEf9hIj0L", "vaf.dat.tmp2147483647.Zz0Zz0Zz0Zz0"};
  for (const auto& name : left) {
    dir.Write(name, "x");
    // The mark repeats the last 12 characters of the file's name, such as Ab3dEf9hIj0L.
    const std::string tag = name.substr(name.size() - 12);
    // Needs a file system that takes user extended attributes; where setting one fails, the test
    // stops here.
    ASSERT_EQ(::setxattr(dir.Native(name).c_str(), "user.ludra.save", tag.data(), tag.size(), 0), 0) << name;
  }
  // Named like a copy, but written by somebody else.
  dir.Write("config.ini.tmp2147483647", "x");
  EXPECT_EQ(StartUp(dir.Program("ludra")), srRun);
  for (const auto& name : left) EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "config.ini.tmp2147483647")) << "not the program's to remove";
}

TEST_F(OptionsTest, SecondCopyEndsWhenOnlyOneMayRun) {
  dir.Write("config.ini", "[Options]\nOnlyCopy=1\n");
  int checks = 0;
  EXPECT_EQ(StartUp(dir.Program("ludra"), [&] { return ++checks, true; }), srAnotherCopy);
  EXPECT_EQ(checks, 1);
  // Same file, other answer: false means that no other copy is running, so this one goes on. The
  // count shows that each start asks once.
  EXPECT_EQ(StartUp(dir.Program("ludra"), [&] { return ++checks, false; }), srRun);
  EXPECT_EQ(checks, 2);
}

TEST_F(OptionsTest, ResetRestoresTheStartUpState) {
  TProgramState& state = Program();
  TOptions changed;
  changed.Hint = false;
  changed.MusicVol = 3;
  changed.MusicPach = "m.wav";
  ApplyOptions(changed);
  state.ProgramDir = "/p";
  state.ContentRoot = "/c";
  state.FavouriteCount = 1;
  state.Favourites[1] = {"1", "a.htm", "A"};
  state.ResultCount = 1;
  state.SearchResults[1] = {2, "B.HTM", "B"};
  state.FoundCount = 7;
  state.SearchSection = 2;
  state.SelectedResult = 1;
  state.QuizState.Drawn.set(4);
  state.QuizState.LastScore = 3;
  // Null is not the start-up value of this field, so Reset has to put a class back.
  state.TopMenuClass = nullptr;
  EXPECT_FALSE(state.Options.Hint);
  EXPECT_EQ(state.Options.MusicPach, "m.wav");
  state.Reset();
  EXPECT_TRUE(state.Options.Hint);
  EXPECT_EQ(state.Options.MusicVol, 50);
  EXPECT_EQ(state.Options.MusicPach, "[Defaults]");
  EXPECT_EQ(state.Options.Agent, Ru("[Не использов"));
  EXPECT_TRUE(state.ProgramDir.empty());
  EXPECT_TRUE(state.ContentRoot.empty());
  EXPECT_EQ(state.FavouriteCount, 0);
  // Reset empties the slots as well as zeroing the counts, so an old entry does not linger behind
  // a count of 0.
  EXPECT_EQ(state.Favourites[1].Page, "");
  EXPECT_EQ(state.ResultCount, 0);
  EXPECT_EQ(state.SearchResults[1].Page, "");
  EXPECT_EQ(state.FoundCount, 0);
  EXPECT_EQ(state.SearchSection, 0);
  EXPECT_EQ(state.SelectedResult, 0);
  EXPECT_TRUE(state.QuizState.Drawn.none());
  EXPECT_EQ(state.QuizState.LastScore, 0);
  EXPECT_NE(state.TopMenuClass, nullptr);
}

TEST_F(OptionsTest, EachOptionLivesOnceInTheRecordInForce) {
  TProgramState& state = Program();
  state.Options.MusicVol = 9;
  state.Options.Trey = true;
  // Comparing whole records covers more than the two values set: every other option in force must
  // still have its default.
  TOptions expected;
  expected.MusicVol = 9;
  expected.Trey = true;
  EXPECT_TRUE(state.Options == expected);
}
