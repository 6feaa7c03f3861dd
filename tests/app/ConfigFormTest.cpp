// The options dialog over a program folder of its own: toggles written the moment they change,
// volumes applied at once and written at exit, the transparency slider, the music-file chooser and
// the dialog's drag.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "FormsFixture.h"
#include "app/BackForm1.h"
#include "app/ConfigForm1.h"
#include "app/ProgramState.h"
#include "audio/DSMixerChannel.h"
#include "app/DZScrollBarGor.h"
#include "app/SkinButton.h"
#include "app/Startup.h"
#include "controlkit/controls/SkinPanelFill.h"
#include "controlkit/hints/SkinShapeHint.h"
#include "platform/base/CodePage.h"
#include "platform/base/IniFile.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "platform/media/WaveFile.h"
#include "platform/ui/forms/Form.h"

namespace app {
namespace {

using namespace platform;
using controlkit::TSkinPanelFill;

// Drives the dialog through simulated input and judges it from two sides: Program().Options for
// what is in force in this run, and Stored() for what has reached config.ini. Both are needed
// because toggles are written at once and volumes only at exit. Options meant to show in the
// dialog are set before Open().
class ConfigFormTest : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    SavePicture("TConfigForm.FormTransitions1.Picture.bmp", *Solid(400, 320, RGB(217, 205, 190), clFuchsia));
    SaveList(TConfigForm::ToggleListFile, 3, 20, 20);
    SaveList("Izm.bml", 3, 110, 23);
    SaveList("clos.bml", 3, 115, 23);
    // Only the first element names std::pair; the loop takes the list's element type from it, and
    // the two plain braces convert to that type.
    for (auto [name, length] : {std::pair{"DZScrollBarGor1", 265}, {"DZScrollBarGor2", 292}, {"DZScrollBarGor3", 292}}) {
      SavePicture(std::string("TConfigForm.") + name + ".Line.bmp", *Solid(length, 14, RGB(90, 60, 40)));
      SavePicture(std::string("TConfigForm.") + name + ".Scroll.bmp", *Solid(24, 14, RGB(200, 160, 90), clFuchsia));
    }
  }

  // Each call overwrites FForm with a new form, so a test that opens the dialog twice frees the
  // first one itself. Running until idle lets the work started by Show() finish before the test
  // looks at anything.
  TConfigForm* Open() {
    FForm = TForm::Create<TConfigForm>(&*Application);
    FForm->Show();
    FDriver.RunUntilIdle();
    return FForm;
  }
  void Click(TControl* control) {
    FDriver.Click(CenterOf(control));
    FDriver.RunUntilIdle();
  }
  TOptions Stored() const { return ReadOptions(OptionsFileName()); }
  // Stored() has a value in each field whether or not the file names it; this tells a key that was
  // written from one that is absent.
  bool StoredHas(const char* key) const { return TIniFile(OptionsFileName()).ValueExists(OptionsSection, key); }
  // Nothing but the options file and the pictures in the program folder: no half-written copy.
  std::vector<std::string> ProgramFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Path())) names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting lets the result be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  TConfigForm* FForm = nullptr;
};

TEST_F(ConfigFormTest, TogglesShowTheOptionsInForce) {
  TProgramState& state = Program();
  state.Options.Hint = true, state.Options.ExHint = true, state.Options.AnimWin = false, state.Options.DeskTop = true,
  state.Options.OnlyCopy = false, state.Options.Trey = true;
  Open();
  EXPECT_EQ(FForm->HintPanel->ListIndex(), 2);
  EXPECT_EQ(FForm->ExHintPanel->ListIndex(), 2);
  EXPECT_TRUE(FForm->ExHintPanel->Enabled());
  EXPECT_EQ(FForm->AnimWinPanel->ListIndex(), 0);
  EXPECT_EQ(FForm->DeskTopPanel->ListIndex(), 2);
  EXPECT_EQ(FForm->OnlyCopyPanel->ListIndex(), 0);
  EXPECT_EQ(FForm->TreyPanel->ListIndex(), 2);
  EXPECT_TRUE(FForm->Ready());
  // Shaped hints are off while hints are: the panel is disabled and shows off.
  FForm->Free();
  // ExHint was set to true above and is not reset here, so the 0 and the disabled panel below come
  // from Hint being off, not from ExHint itself.
  state.Options.Hint = false;
  Open();
  EXPECT_EQ(FForm->HintPanel->ListIndex(), 0);
  EXPECT_EQ(FForm->ExHintPanel->ListIndex(), 0);
  EXPECT_FALSE(FForm->ExHintPanel->Enabled());
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "config.ini"));  // opening writes nothing
}

TEST_F(ConfigFormTest, HintOffTurnsShapedHintsOffAndOnAgainLeavesThemOff) {
  TProgramState& state = Program();
  auto* main = new TBackForm(&*Application);  // the main window while it exists
  Open();
  Click(FForm->HintPanel);
  EXPECT_FALSE(state.Options.Hint);
  EXPECT_FALSE(state.Options.ExHint);
  EXPECT_FALSE(FForm->ExHintPanel->Enabled());
  EXPECT_EQ(FForm->HintPanel->ListIndex(), 0);
  EXPECT_EQ(FForm->ExHintPanel->ListIndex(), 0);
  EXPECT_FALSE(Application->ShowHint());
  EXPECT_FALSE(main->SkinShapeHint1->Enabled());
  EXPECT_FALSE(Stored().Hint);
  EXPECT_FALSE(Stored().ExHint);

  Click(FForm->ExHintPanel);  // disabled: nothing happens
  EXPECT_FALSE(state.Options.ExHint);

  // Turning hints on again frees the ExHint panel but does not bring back its old value: it is
  // enabled and shows 0, and takes a click of its own to turn on.
  Click(FForm->HintPanel);
  EXPECT_TRUE(state.Options.Hint);
  EXPECT_FALSE(state.Options.ExHint);
  EXPECT_TRUE(FForm->ExHintPanel->Enabled());
  EXPECT_EQ(FForm->HintPanel->ListIndex(), 2);
  EXPECT_EQ(FForm->ExHintPanel->ListIndex(), 0);
  EXPECT_TRUE(Application->ShowHint());
  EXPECT_TRUE(Stored().Hint);
  EXPECT_FALSE(Stored().ExHint);

  Click(FForm->ExHintPanel);
  EXPECT_TRUE(state.Options.ExHint);
  EXPECT_TRUE(main->SkinShapeHint1->Enabled());
  EXPECT_TRUE(Stored().ExHint);
}

// Each toggle flips its option, shows it and writes it before anything else happens.
TEST_F(ConfigFormTest, EachToggleIsWrittenTheMomentItIsClicked) {
  TProgramState& state = Program();
  // The three pointers reach the same option in three places: panel finds the control on the form
  // now open, option points into the live program state, and stored picks the field out of a fresh
  // copy read from the file.
  struct Case {
    TSkinPanelFill* TConfigForm::*panel;
    bool* option;
    bool TOptions::*stored;
    const char* key;
  };
  Open();
  for (const Case& c : {Case{&TConfigForm::ExHintPanel, &state.Options.ExHint, &TOptions::ExHint, "ExHint"},
                        Case{&TConfigForm::AnimWinPanel, &state.Options.AnimWin, &TOptions::AnimWin, "AnimWin"},
                        Case{&TConfigForm::TreyPanel, &state.Options.Trey, &TOptions::Trey, "Trey"},
                        Case{&TConfigForm::DeskTopPanel, &state.Options.DeskTop, &TOptions::DeskTop, "DeskTop"},
                        Case{&TConfigForm::OnlyCopyPanel, &state.Options.OnlyCopy, &TOptions::OnlyCopy, "OnlyCopy"}}) {
    // Two rounds flip each option and flip it back, so both directions are checked whatever the
    // starting value: an option that starts true must show picture 0 after the first click and 2
    // after the second.
    for (int round = 0; round < 2; ++round) {
      const bool before = *c.option;
      Click(FForm->*c.panel);
      EXPECT_EQ(*c.option, !before) << c.key;
      EXPECT_EQ((FForm->*c.panel)->ListIndex(), before ? 0 : 2) << c.key;
      EXPECT_TRUE(StoredHas(c.key)) << c.key;
      EXPECT_EQ(Stored().*c.stored, !before) << c.key;
      EXPECT_EQ(ProgramFolder(), (std::vector<std::string>{"config.ini", "pdata"})) << c.key;
    }
  }
  EXPECT_FALSE(StoredHas("Hint"));  // only what was clicked
  EXPECT_FALSE(StoredHas("MusicVol"));
}

TEST_F(ConfigFormTest, VolumesApplyAtOnceAndReachTheFileOnlyThroughExitButt) {
  TProgramState& state = Program();
  state.Options.MusicVol = 50, state.Options.EffectVol = 50;
  Open();
  EXPECT_EQ(FForm->DZScrollBarGor2->Value(), 50);
  FForm->DZScrollBarGor2->SetValue(80);
  FForm->DZScrollBarGor3->SetValue(30);
  EXPECT_EQ(state.Options.MusicVol, 80);
  EXPECT_EQ(state.Options.EffectVol, 30);
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "config.ini"));

  Click(FForm->ExitButt);
  EXPECT_FALSE(FForm->Visible());
  EXPECT_EQ(Stored().MusicVol, 80);
  EXPECT_EQ(Stored().EffectVol, 30);
  const std::string text = FDir.Read("config.ini");
  // This pins the order of the keys in the file. A missing EffectVol fails here too, since find
  // then gives npos, the largest value there is.
  EXPECT_LT(text.find("EffectVol"), text.find("MusicVol"));
}

// A file that cannot be written (a link into a folder that is gone): the options still change
// for this run, the reader is told once, and ExitButt closes the dialog.
TEST_F(ConfigFormTest, AnOptionsFileThatCannotBeWrittenIsToldAndTheDialogStillCloses) {
  TProgramState& state = Program();
  std::filesystem::create_symlink(FDir.Path() / "gone" / "config.ini", FDir.Path() / "config.ini");
  const bool animWin = state.Options.AnimWin, trey = state.Options.Trey;
  Open();
  // One answer is scripted for two failing writes: the second toggle must not raise another
  // message.
  DialogScript().Answer(IDOK);
  Click(FForm->AnimWinPanel);
  Click(FForm->TreyPanel);
  EXPECT_EQ(state.Options.AnimWin, !animWin);
  EXPECT_EQ(state.Options.Trey, !trey);
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, OptionsWriteFailedMessage());
  EXPECT_EQ(DialogScript().Last().Icon, static_cast<int>(MB_ICONERROR));
  Click(FForm->ExitButt);
  EXPECT_FALSE(FForm->Visible());
  // Leaving the dialog writes the volumes, which fails as well, but the count stays at one because
  // the reader has already been told.
  EXPECT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_TRUE(Application->ShownErrors().empty());
  // exists follows links, so false here means the link still leads nowhere: no real file has taken
  // its place.
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "config.ini"));
}

TEST_F(ConfigFormTest, TransparencySliderSetsTheMainWindowsAlphaAndWritesIt) {
  auto* main = new TBackForm(&*Application);  // the main window while it exists
  Open();
  struct Case {
    int value;
    bool blended;
    int alpha;
  };
  // The cases stand on both sides of the step between 10 and 11: at 11 blending is on with alpha
  // 226, at 10 it is off with alpha 255. At 100 the alpha is 4, so the window is faint but not
  // gone. Ending with 0 after 100 shows that blending is switched off again.
  for (const Case& c : {Case{11, true, 226}, Case{10, false, 255}, Case{100, true, 4}, Case{0, false, 255}}) {
    FForm->DZScrollBarGor1->SetValue(c.value);
    EXPECT_EQ(main->AlphaBlend(), c.blended) << c.value;
    EXPECT_EQ(main->AlphaBlendValue(), c.alpha) << c.value;
    EXPECT_EQ(Program().Options.HideWind, c.value);
    EXPECT_EQ(Stored().HideWind, c.value);
  }
}

// Opening the dialog leaves the transparency in force alone: the slider shows it, the handler
// stays quiet and nothing is written.
TEST_F(ConfigFormTest, CreationNeitherFiresTheTransparencyHandlerNorRewritesTheOptions) {
  TProgramState& state = Program();
  auto* main = new TBackForm(&*Application);  // the main window while it exists
  state.Options.HideWind = 60, state.Options.MusicVol = 70, state.Options.EffectVol = 20;
  // The window is given by hand the blending that belongs to 60. If the handler ran with another
  // value while the slider was being set up, the alpha or the option would differ; if it ran with
  // 60 itself, config.ini would give it away.
  main->SetAlphaBlend(true);
  main->SetAlphaBlendValue(AlphaForHideWind(60));
  Open();
  EXPECT_EQ(FForm->DZScrollBarGor1->Value(), 60);
  EXPECT_EQ(FForm->DZScrollBarGor2->Value(), 70);
  EXPECT_EQ(FForm->DZScrollBarGor3->Value(), 20);
  EXPECT_EQ(state.Options.HideWind, 60);
  EXPECT_TRUE(main->AlphaBlend());
  EXPECT_EQ(main->AlphaBlendValue(), AlphaForHideWind(60));
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "config.ini"));
}

TEST_F(ConfigFormTest, WithSoundOffVolumesAreOutOfSightAndChoosingMusicChangesNothing) {
  TProgramState& state = Program();
  state.Options.OnSound = false;
  SavePicture("tune.wav", *Solid(2, 2, clBlack));  // never opened
  Open();
  EXPECT_EQ(FForm->DZScrollBarGor2->Left(), -500);
  EXPECT_EQ(FForm->DZScrollBarGor3->Left(), -500);
  EXPECT_EQ(FForm->DZScrollBarGor1->Left(), 111);
  FForm->DZScrollBarGor2->SetValue(90);
  EXPECT_EQ(state.Options.MusicVol, 50);

  FDriver.MoveTo(CenterOf(FForm->IzmButt));
  FDriver.RunUntilIdle();
  EXPECT_FALSE(FForm->IzmButt->Enabled());

  DialogScript().Answer(mrOk, FDir.Program("pdata/tune.wav"));
  // The button is disabled, so a driver click would not reach the handler. Calling it directly
  // checks that it still opens the chooser but drops the choice; the single dialog counted below
  // is the chooser, with no message after it.
  FForm->IzmButtClick(FForm->IzmButt);
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Kind, "OpenDialog");
  EXPECT_EQ(state.Options.MusicPach, "[Defaults]");
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "config.ini"));
}

TEST_F(ConfigFormTest, TheChooserOffersWaveFilesFirst) {
  Open();
  EXPECT_EQ(FForm->OpenDialog1->Filter(), Ru("Wav файла (*.wav)|*.wav|Все файлы (*.*)|*.*"));
}

TEST_F(ConfigFormTest, DraggingTheBackgroundMovesTheDialog) {
  Open();
  const TPoint from = FForm->ClientToScreen({390, 300});
  const TRect before = FForm->BoundsRect();
  // The move starts at the first step the button is down, and follows the pointer from there.
  FDriver.Press(from);
  FDriver.MoveTo(from + TPoint{2, 0});
  FDriver.MoveTo(from + TPoint{32, -20});
  FDriver.Release(from + TPoint{32, -20});
  FDriver.RunUntilIdle();
  // The pointer ends 32 to the right of the press, but the first step of 2 only starts the move,
  // so 32 - 2 = 30. Vertically that first step was 0, so all of the -20 counts.
  EXPECT_EQ(FForm->BoundsRect(), before.Offset(30, -20));
}

TEST_F(ConfigFormTest, TheOutlineFollowsTheBackground) {
  Open();
  // GetWindowRgn copies into a region that must already exist, so an empty one is made here and
  // deleted at the end. The call gives 0 for a window that has no region.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(FForm->Handle(), region), 0);
  EXPECT_FALSE(GetRegion(region)->Contains({0, 0}));
  EXPECT_FALSE(GetRegion(region)->Contains({5, 0}));
  EXPECT_TRUE(GetRegion(region)->Contains({6, 0}));
  EXPECT_TRUE(GetRegion(region)->Contains({399, 319}));
  DeleteObject(region);
}

// With the main window's sound running: the volume sliders drive the channels, and the music file
// is stored only once it plays.
class ConfigFormSoundTest : public ConfigFormTest {
protected:
  // The order matters: the wave files are saved before soundOn() so that it can find them, and the
  // dialog is opened last, when the music is already playing. If an ASSERT fails, the setup stops
  // and the test body does not run.
  void SetUp() override {
    ConfigFormTest::SetUp();
    SaveWave("effect.WAV", 200, 1);
    SaveWave("music.wav", 20000, 1);
    auto* main = new TBackForm(&*Application);
    main->soundOn();
    ASSERT_NE(MusicChannel(), nullptr);
    ASSERT_EQ(MusicChannel()->State(), 1);
    FMusic = Program().ProgramDir + "\\music.wav";
    ASSERT_EQ(MusicChannel()->FileName(), FMusic);
    Open();
  }
  // A silent sound of so many milliseconds, 8000 Hz, 16 bits.
  AnsiString SaveWave(const std::string& name, uint32_t ms, uint16_t channels) {
    const WAVEFORMATEX format = PcmFormat(8000, channels, 16);
    // The buffer is zero-filled, which is silence in 16-bit PCM. One channel at 8000 Hz takes 8000
    // * 2 = 16000 bytes a second, so 200 ms give 16000 * 200 / 1000 = 3200 bytes. Dividing ms by
    // 1000 first would give 0 for anything under a second.
    const std::vector<uint8_t> pcm(size_t{format.nAvgBytesPerSec} * ms / 1000);
    SaveWaveFile(FDir.Program(name), format, pcm.data(), pcm.size());
    return FDir.Program(name);
  }

  AnsiString FMusic;
};

TEST_F(ConfigFormSoundTest, VolumeSlidersSetTheChannelsAtOnce) {
  FForm->DZScrollBarGor2->SetValue(80);
  FForm->DZScrollBarGor3->SetValue(30);
  // Both results fit 50 units for each step below 100: (80 - 100) * 50 = -1000 for the music and
  // (30 - 100) * 50 = -3500 for the clicks.
  EXPECT_EQ(MusicChannel()->Volume(), -1000);
  EXPECT_EQ(ClickChannel()->Volume(), -3500);
}

TEST_F(ConfigFormSoundTest, AChosenFileIsStoredOnceItPlays) {
  const AnsiString tune = SaveWave("tune.wav", 5000, 2);
  // Written straight into the options, past the slider, so the channel can only get this volume if
  // the handler applies MusicVol when it starts the new file.
  Program().Options.MusicVol = 40;
  DialogScript().Answer(mrOk, tune);
  FForm->IzmButtClick(FForm->IzmButt);
  EXPECT_EQ(MusicChannel()->FileName(), tune);
  EXPECT_EQ(MusicChannel()->State(), 1);
  EXPECT_EQ(MusicChannel()->Volume(), ChannelVolume(40));
  EXPECT_EQ(Program().Options.MusicPach, tune);
  EXPECT_EQ(Stored().MusicPach, tune);
  EXPECT_EQ(DialogScript().Shown().size(), 1u);  // no message
}

// A choice written with "\\" (as program paths are) is stored as the platform writes paths, and
// such a stored value still opens.
TEST_F(ConfigFormSoundTest, TheChosenFileIsStoredInThePlatformsForm) {
  const AnsiString tune = SaveWave("tune.wav", 5000, 2);
  // The answer differs from the saved file in both separator and case, TUNE.wav against tune.wav;
  // the option must hold the path exactly as SaveWave returned it.
  DialogScript().Answer(mrOk, Program().ProgramDir + "\\TUNE.wav");
  FForm->IzmButtClick(FForm->IzmButt);
  EXPECT_EQ(Program().Options.MusicPach, tune);
  EXPECT_EQ(Stored().MusicPach, tune);
}

// A file that does not open as music leaves the music playing, the option as it was, and says so.
TEST_F(ConfigFormSoundTest, ABadFileChangesNothingAndTellsTheReader) {
  FDir.Write("notes.wav", "not a sound at all");
  const AnsiString bad[] = {FDir.Program("notes.wav"), SaveWave("three.wav", 500, 3), FDir.Program("missing.wav")};
  for (const AnsiString& file : bad) {
    // Clearing the script makes each round count its own dialogs: two, the chooser and then the
    // message box, which the second answer closes.
    DialogScript().Reset();
    DialogScript().Answer(mrOk, file);
    DialogScript().Answer(mrOk);
    FForm->IzmButtClick(FForm->IzmButt);
    EXPECT_EQ(MusicChannel()->FileName(), FMusic) << file;
    EXPECT_EQ(MusicChannel()->State(), 1) << file;
    EXPECT_EQ(Program().Options.MusicPach, "[Defaults]") << file;
    EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "config.ini")) << file;
    ASSERT_EQ(DialogScript().Shown().size(), 2u) << file;
    EXPECT_EQ(DialogScript().Last().Kind, "MessageBox");
    EXPECT_EQ(DialogScript().Last().Icon, static_cast<int>(MB_ICONERROR));
    EXPECT_NE(DialogScript().Last().Text.find(file), AnsiString::npos);
  }
}

// Without a sound device a good file cannot play: the reader is told that, not that the file is bad.
TEST_F(ConfigFormTest, WithoutASoundDeviceTheChooserSaysSo) {
  // Has to be set before the main window turns its sound on below, so that the channel comes up
  // without a device.
  setenv("LUDRA_SOUND", "none", 1);
  const WAVEFORMATEX format = PcmFormat(8000, 1, 16);
  const std::vector<uint8_t> pcm(format.nAvgBytesPerSec);
  SaveWaveFile(FDir.Program("tune.wav"), format, pcm.data(), pcm.size());
  auto* main = new TBackForm(&*Application);
  main->soundOn();
  ASSERT_NE(MusicChannel(), nullptr);
  Open();
  DialogScript().Answer(mrOk, FDir.Program("tune.wav"));
  DialogScript().Answer(mrOk);
  FForm->IzmButtClick(FForm->IzmButt);
  ASSERT_EQ(DialogScript().Shown().size(), 2u);
  EXPECT_EQ(DialogScript().Last().Kind, "MessageBox");
  EXPECT_EQ(DialogScript().Last().Text, NoSoundDeviceMessage());
  EXPECT_EQ(Program().Options.MusicPach, "[Defaults]");
  EXPECT_FALSE(StoredHas("MusicPach"));
}

// The demo's toggle pictures: off, half and on, one size.
TEST(ConfigFormPictures, TheButtonToolDrawsTheThreeTogglePictures) {
  const std::filesystem::path tool = std::filesystem::path(LUDRA_BINARY_DIR) / "tools" / "makebuttons";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the button tool is not built";
  TempDir dir;
  // The result is 0 only if the shell ran and the tool ended with exit code 0; the single quotes
  // keep paths with spaces in one piece.
  ASSERT_EQ(std::system(("'" + tool.string() + "' '" + dir.Native("pdata") + "'").c_str()), 0);
  controlkit::TSkinBitmapList list;
  list.LoadFromFile(dir.Program(std::string("pdata/") + TConfigForm::ToggleListFile));
  ASSERT_EQ(list.Count(), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(list.GetImageSize(i, 0), list.GetImageSize(0, 0));
    EXPECT_EQ(list.GetImageSize(i, 1), list.GetImageSize(0, 1));
  }
  // Walks both pictures by the width and height of the first, which is why the sizes are compared
  // beforehand. All three pairs are tested, since 0 differing from 1 and 1 from 2 would still
  // allow 0 and 2 to be the same.
  auto differ = [&](int a, int b) {
    TBitmap* x = list.Items(a)->Bitmap();
    TBitmap* y = list.Items(b)->Bitmap();
    for (int row = 0; row < x->Height(); ++row)
      for (int col = 0; col < x->Width(); ++col)
        if (x->Canvas().Pixels(col, row) != y->Canvas().Pixels(col, row)) return true;
    return false;
  };
  EXPECT_TRUE(differ(0, 1));
  EXPECT_TRUE(differ(1, 2));
  EXPECT_TRUE(differ(0, 2));
}

}  // namespace
}  // namespace app
