// The main window on the headless display, the null sound output and the virtual clock: start-up
// in order, its outline, sound with its fallbacks, transparency, speech through a recording engine,
// the notification-area icon, help, and the start-up video window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/BackForm1.h"
#include "app/Lever1.h"
#include "app/Navigation.h"
#include "app/archive/DZPack.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/VidForm.h"
#include "app/funk.h"
#include "audio/DSMixer.h"
#include "audio/DSMixerChannel.h"
#include "controlkit/hints/SkinShapeHint.h"
#include "htmlview/viewer/HtmlView.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/InstanceGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/media/MediaError.h"
#include "platform/media/SpeechEngine.h"
#include "platform/media/SoundDevice.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoWriter.h"
#include "platform/media/WaveFile.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/ShellApi.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"
#include "transitions/engine/TimedTransitionEffect.h"
#include "transitions/engine/TransitionEffect.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormContainer.h"
#include "transitions/forms/FormTransitions.h"

namespace app {
namespace {

using platform::AnsiString;

// Background() paints this in the corner square and nowhere else, so the outline should cut away
// exactly that square.
constexpr platform::TColor Key = platform::RGB(255, 0, 255);
constexpr platform::TColor Face = platform::RGB(200, 180, 150);
// Different from Face, so a screenshot pixel tells the menu from the bare background beneath it.
constexpr platform::TColor MenuColor = platform::RGB(0, 160, 0);
constexpr int Corner = 60;  // the keyed square at the top-left corner of the test background

// A light stand-in for the top menu: a plain green form filling the window.
class TTestMenu : public platform::TForm {
public:
  // Borderless and exactly as large as the test background, so that its colour covers every point
  // inside the outline. It starts hidden because the form container is what brings it on screen.
  explicit TTestMenu(platform::TComponent* owner) : TForm(owner) {
    SetBorderStyle(platform::bsNone);
    SetVisible(false);
    SetBounds(0, 0, 780, 570);
    SetColor(MenuColor);
  }
  // StartsUpInOrder compares this string to recognise the menu as the container's current form.
  std::string ClassName() const override { return "TTestMenu"; }
};

// Speech that records what it is asked; each step can be made to fail.
struct TSpeechLog {
  // Three voices, so the program's voice numbers 1 to 3 exist and 4 is the first one beyond them.
  std::vector<std::string> Voices = {"ru", "en", "de"};
  // FailCreate is read by the factory in SetUp, the other three by TRecordingSpeech at each call,
  // so a test may still change those after the engine exists.
  bool FailCreate = false, FailVoices = false, FailSelect = false, FailSpeak = false;
  // Counts attempts, not successes: the factory adds one before it throws for FailCreate.
  int Created = 0;
  // Zero-based voice indices. A failing Select throws before it records, so an entry here means a
  // selection that went through; Spoken works the same way.
  std::vector<size_t> Selected;
  std::vector<AnsiString> Spoken;
};

// Keeps nothing itself but a reference to the log, so the log must outlive the engine. In return a
// test can read what was asked after the program has dropped the engine.
class TRecordingSpeech : public platform::TSpeechEngine {
public:
  explicit TRecordingSpeech(TSpeechLog& log) : FLog(log) {}
  std::vector<std::string> Voices() override {
    if (FLog.FailVoices) throw platform::EMediaError(platform::E_FAIL);
    return FLog.Voices;
  }
  void Select(size_t index) override {
    if (FLog.FailSelect) throw platform::EMediaError(platform::E_FAIL);
    FLog.Selected.push_back(index);
  }
  void Speak(const AnsiString& text) override {
    // A plain runtime_error where the other failures use EMediaError, so SpeakText must cope with
    // more than media errors to pass SpeechFailuresAreSilent.
    if (FLog.FailSpeak) throw std::runtime_error("engine gone");
    FLog.Spoken.push_back(text);
  }

private:
  TSpeechLog& FLog;
};

// Gives each test a fresh window system, a reset program state and a temporary program folder
// holding a background and two sound files. Tests change options or files first, then call
// Start(), since the window takes up its options and files while it is created and first run.
class BackFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must be set before a window runs, because the sound device is opened during its first idle
    // moment.
    setenv("LUDRA_SOUND", "null", 1);
    platform::ResetUi();
    Program().Reset();
    Program().TopMenuClass = &transitions::MakeForm<TTestMenu>;
    Program().ProgramDir = FDir.Program("prog");
    Background(FDir.Program("prog/pdata/lev1.bmp"));
    // A 50 ms click and one second of music; the click and loop tests choose their waiting times
    // to suit these lengths.
    Sound("prog/effect.WAV", 50);
    Sound("prog/music.wav", 1000);
    // The factory holds a pointer to this fixture, which is why TearDown has to replace it before
    // the fixture is destroyed.
    platform::SetSpeechEngineFactory([this] {
      ++FSpeech.Created;
      if (FSpeech.FailCreate) throw platform::EMediaError(platform::E_FAIL);
      return std::make_unique<TRecordingSpeech>(FSpeech);
    });
  }
  void TearDown() override {
    platform::ResetUi();
    // Drops the lambda that points into this fixture; left in place, the next speech start would
    // write to a dead log.
    platform::SetSpeechEngineFactory({});
    Program().Reset();
    // SoundThatCannotBeOpenedIsLeftOut ends with this set to "none", and the environment lasts for
    // the whole process, so it is put back here.
    setenv("LUDRA_SOUND", "null", 1);
  }

  // A 780 x 570 background: the face colour with a keyed square at the top-left corner.
  static void Background(const AnsiString& path) {
    platform::TBitmap b;
    b.SetPixelFormat(platform::pf24bit);
    b.SetSize(780, 570);
    b.Canvas().Brush()->SetColor(Face);
    b.Canvas().FillRect({0, 0, 780, 570});
    b.Canvas().Brush()->SetColor(Key);
    // Right and bottom edges are exclusive: pixels 0 to 59 are keyed and 60 is the first in the
    // face colour. The outline test probes both sides of that border.
    b.Canvas().FillRect({0, 0, Corner, Corner});
    // The pdata folder need not exist yet, and saving the bitmap comes next.
    platform::ForceDirectories(platform::ExtractFileDir(path));
    b.SaveToFile(path);
  }
  void Sound(const std::string& name, uint32_t ms) {
    const auto format = platform::PcmFormat(22050, 1, 8);
    // At 22050 Hz, mono and 8 bits a second takes 22050 bytes, so 50 ms gives 22050 * 50 / 1000 =
    // 1102 bytes. The samples are 128 because 8-bit wave data is unsigned and silence sits in the
    // middle of its range.
    std::vector<uint8_t> pcm(size_t{format.nAvgBytesPerSec} * ms / 1000, 128);
    FDir.Write(name, "");
    platform::SaveWaveFile(FDir.Program(name), format, pcm.data(), pcm.size());
  }

  // Options go in before the window is created, since its start-up depends on them. Running to
  // idle afterwards matters as much: the sound channels do not exist until then, so a test that
  // wants to see the state before that moment must repeat these steps by hand.
  TBackForm* Start(const TOptions& options = TOptions()) {
    ApplyOptions(options);
    platform::Application->CreateForm(BackForm);
    BackForm->Show();
    FDriver.RunUntilIdle();
    return BackForm;
  }

  TempDir FDir;
  // Declared before the driver, so the virtual clock is in place when the driver is built and is
  // still there when it is destroyed.
  platform::TVirtualClockScope FClock;
  platform::TUiDriver FDriver;
  TSpeechLog FSpeech;
};

// GetWindowRgn copies into a region the caller supplies and returns RGN_ERROR for a window that
// has none set, so an empty region is made just to ask the question and deleted again.
bool HasOutline(platform::HWND hwnd) {
  platform::HRGN region = platform::CreateRectRgn(0, 0, 0, 0);
  const bool shaped = platform::GetWindowRgn(hwnd, region) != platform::RGN_ERROR;
  platform::DeleteObject(region);
  return shaped;
}

// Goes through the existing forms rather than the visible ones, so a video window that was hidden
// but never freed still counts.
bool VideoWindowExists() {
  for (int i = 0; i < platform::Screen->FormCount(); ++i)
    if (platform::Screen->Forms(i)->ClassName() == "TVidForm") return true;
  return false;
}

TEST_F(BackFormTest, StartsUpInOrder) {
  TOptions options;
  options.Hint = false;
  options.ExHint = false;
  // Speech has to be asked for, or the factory below is never called: with 0 no engine is created,
  // as SpeechFailuresAreSilent checks.
  options.Speesh = 1;
  // Each probe adds a word for whatever is already in place at its moment, so a start-up step
  // moved earlier or later changes the text of an entry. Comparing the whole list also catches a
  // probe that fires twice or not at all.
  std::vector<std::string> log;
  // The video window is the first thing shown: hints are set by then, nothing else yet.
  platform::Screen->OnActiveFormChange = [&](platform::TObject*) {
    platform::TForm* active = platform::Screen->ActiveForm();
    // The event comes for other forms too, and BackForm is read below, so it has to be set before
    // an entry can be made.
    if (!active || active->ClassName() != "TVidForm" || !BackForm) return;
    // HandleAllocated() is asked before Handle(), so that the probe does not itself request a
    // window handle while the start-up order is being observed.
    log.push_back(std::string("video") + (platform::Application->ShowHint() ? " hints" : " no hints") +
                  (BackForm->SkinShapeHint1->Enabled() ? " shaped" : "") +
                  (BackForm->HandleAllocated() && HasOutline(BackForm->Handle()) ? " outline" : "") +
                  (MusicChannel() ? " sound" : ""));
  };
  // The speech engine comes last: the video is gone, the outline, sound and alpha are there.
  platform::SetSpeechEngineFactory([&] {
    // Takes the place of the factory from SetUp, so this test does not touch FSpeech.Created; the
    // log entry shows that an engine was asked for.
    log.push_back(std::string("speech") + (VideoWindowExists() ? " video" : "") +
                  (HasOutline(BackForm->Handle()) ? " outline" : "") +
                  (MusicChannel() && MusicChannel()->State() == 1 ? " music" : "") +
                  (BackForm->AlphaBlendValue() == 255 ? " opaque" : ""));
    return std::make_unique<TRecordingSpeech>(FSpeech);
  });
  Start(options);
  // The handler refers to the local log, while Screen lives on after the test, so it has to go
  // before the function returns.
  platform::Screen->OnActiveFormChange = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"video no hints", "speech outline music opaque"}));
  EXPECT_FALSE(VideoWindowExists()) << "the video window is freed";
  EXPECT_EQ(BackForm->Caption(), "Ludra");
  EXPECT_EQ(BackForm->BorderStyle(), platform::bsNone);
  EXPECT_EQ(BackForm->Width(), 780);
  EXPECT_EQ(BackForm->Height(), 570);
  // Shown: the top menu is the container's form, shown plainly.
  ASSERT_NE(BackForm->MainFormContainer->CurrentForm(), nullptr);
  EXPECT_EQ(BackForm->MainFormContainer->CurrentForm()->ClassName(), "TTestMenu");
  // One form means that start-up made the top menu and no other screen in the container.
  EXPECT_EQ(BackForm->MainFormContainer->Forms().size(), 1u);
}

TEST_F(BackFormTest, TheOutlineOfTheBackgroundReachesTheScreen) {
  // Taken while no window is open: it is the reference for the desktop that has to show through
  // the keyed corner.
  const auto before = FDriver.Screenshot();
  TBackForm* form = Start();
  const int left = form->Left(), top = form->Top();
  EXPECT_EQ(left, (platform::Screen->Width() - 780) / 2);
  EXPECT_EQ(top, (platform::Screen->Height() - 570) / 2);
  const auto shot = FDriver.Screenshot();
  // The keyed corner shows the desktop; everything else is the window (the menu fills it).
  const struct {
    // Offsets from the window's top-left corner. With Corner at 60, (59, 59) is the last cut-away
    // pixel, while (60, 0), (0, 60) and (60, 60) are the first ones inside in each direction;
    // (779, 569) is the window's last pixel.
    int X, Y;
    bool Window;
  } points[] = {{0, 0, false}, {Corner - 1, Corner - 1, false}, {Corner, 0, true}, {0, Corner, true},
                {Corner, Corner, true}, {779, 569, true}, {400, 300, true}};
  for (const auto& p : points) {
    // Inside the outline the menu's colour is expected rather than the background's, so the check
    // also proves that the menu was drawn.
    const platform::TColor expected = p.Window ? MenuColor : before->PixelColor(left + p.X, top + p.Y);
    EXPECT_EQ(shot->PixelColor(left + p.X, top + p.Y), expected) << p.X << "," << p.Y;
  }
}

TEST_F(BackFormTest, AMissingBackgroundIsReported) {
  platform::DeleteFile(Program().ProgramDir + "\\pdata\\lev1.bmp");
  platform::DialogScript().Reset();
  // One answer for each of the two attempts below, the missing file and then the unreadable one,
  // as both end in a message box.
  platform::DialogScript().Answer(platform::IDOK);
  platform::DialogScript().Answer(platform::IDOK);
  EXPECT_THROW(platform::Application->CreateForm(BackForm), platform::Exception);
  // In a message box, in Russian, naming the file as the platform writes it; nothing more to report.
  const AnsiString told = platform::Ru("Не удалось прочитать файл программы:\n") + FDir.Program("prog/pdata/lev1.bmp");
  // Exactly one box: the failure must not be told a second time by the application's own error
  // display, which the check of ShownErrors covers.
  ASSERT_EQ(platform::DialogScript().Shown().size(), 1u);
  EXPECT_EQ(platform::DialogScript().Last().Text, told);
  EXPECT_TRUE(platform::Application->ShownErrors().empty());
  FDir.Write("prog/pdata/lev1.bmp", "not a picture");
  // EAbort is the exception that ends an operation silently, which fits a failure the user has
  // already been told about. A file that exists but holds no picture gives the same text as a
  // missing one.
  EXPECT_THROW(platform::Application->CreateForm(BackForm), platform::EAbort);
  EXPECT_EQ(platform::DialogScript().Last().Text, told);
  platform::DialogScript().Reset();
}

// The expected values fit 254 - 2.5 * HideWind, rounded down: 11 gives 226.5 and so 226, 50 gives
// 129, 100 gives 4. Up to 10 the window stays opaque with blending off, so 10 and 11 test the two
// sides of that step.
TEST_F(BackFormTest, AlphaFollowsHideWind) {
  const struct {
    uint16_t HideWind;
    bool Blend;
    uint8_t Alpha;
  } cases[] = {{0, false, 255}, {10, false, 255}, {11, true, 226}, {50, true, 129}, {100, true, 4}};
  for (const auto& c : cases) {
    TOptions options;
    options.HideWind = c.HideWind;
    TBackForm* form = Start(options);
    EXPECT_EQ(form->AlphaBlend(), c.Blend) << c.HideWind;
    EXPECT_EQ(form->AlphaBlendValue(), c.Alpha) << c.HideWind;
    // The next case creates a main window of its own, so this one is freed and its remaining
    // messages are handled first.
    form->Free();
    FDriver.RunUntilIdle();
  }
  // Values beyond the range (the options file clamps them already) never wrap round.
  EXPECT_EQ(AlphaForHideWind(101), 4);
  // Carried on without a limit, the slope would be far below zero here and wrap in an 8-bit alpha;
  // the result stays at the value for 100 instead. Negative input ends at the other limit, fully
  // opaque.
  EXPECT_EQ(AlphaForHideWind(65535), 4);
  EXPECT_EQ(AlphaForHideWind(-1), 255);
}

// Each step of volume is worth 50 hundredths of a decibel, starting from -5000: 30 gives 1500 -
// 5000 = -3500 and 80 gives 4000 - 5000 = -1000. The two options differ so that mixing up the
// channels would show.
TEST_F(BackFormTest, VolumesMapToHundredthsOfADecibel) {
  EXPECT_EQ(ChannelVolume(0), -5000);
  EXPECT_EQ(ChannelVolume(50), -2500);
  EXPECT_EQ(ChannelVolume(100), 0);
  TOptions options;
  options.MusicVol = 30;
  options.EffectVol = 80;
  Start(options);
  EXPECT_EQ(MusicChannel()->Volume(), -3500);
  EXPECT_EQ(ClickChannel()->Volume(), -1000);
}

TEST_F(BackFormTest, TheMusicLoopsForEver) {
  Start();
  audio::TDSMixerChannel* music = MusicChannel();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->FileName(), Program().ProgramDir + "\\music.wav");
  EXPECT_EQ(music->State(), 1);
  int ends = 0;
  // Wraps the program's own handler instead of replacing it. The capture copies the old handler
  // before the assignment takes effect, and calling it is what starts the music again; without
  // that call there would be one end and then silence.
  music->OnPlayEnd = [&ends, loop = music->OnPlayEnd](platform::TObject* sender) {
    ++ends;
    loop(sender);
  };
  // One second of music ends after about 1.2 s, every time; the loop runs every 100 ms meanwhile.
  for (int ms = 0; ms < 6000; ms += 100) FDriver.Advance(100);
  // At about 1200 ms a round, 6000 ms hold 5 ends; asking for 4 leaves room for the 100 ms steps.
  EXPECT_GE(ends, 4);
  EXPECT_EQ(music->State(), 1) << "playing again after every end";
}

// The sound device is opened, and the music started, once the window is up and the program idle.
TEST_F(BackFormTest, TheMusicStartsOnceTheWindowIsUp) {
  // The steps of Start() written out, because the check has to fall between Show() and the first
  // idle moment.
  ApplyOptions(TOptions());
  platform::Application->CreateForm(BackForm);
  BackForm->Show();
  EXPECT_EQ(MusicChannel(), nullptr);
  FDriver.RunUntilIdle();
  ASSERT_NE(MusicChannel(), nullptr);
  EXPECT_EQ(MusicChannel()->State(), 1);
  ASSERT_NE(ClickChannel(), nullptr);
}

TEST_F(BackFormTest, SoundThatCannotBeOpenedIsLeftOut) {
  TProgramState& state = Program();
  const AnsiString music = state.ProgramDir + "\\music.wav";
  const AnsiString own = FDir.Program("own.wav");
  const AnsiString bad = FDir.Program("bad.wav");
  Sound("own.wav", 300);
  // The length is given because the text contains zero bytes, which would otherwise end it after
  // five characters. The result is a RIFF header announcing 4 bytes, just the word WAVE, with
  // neither a format nor sample data behind it.
  FDir.Write("bad.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
  // The rows follow the fallback: the user's own file first, then music.wav if that is missing or
  // unreadable, then an empty channel. The click has no second choice, and without a device both
  // channels stay empty even though the files are good.
  const struct {
    const char* Name;
    AnsiString MusicPach;
    bool NoEffect, NoMusic, NoDevice;
    AnsiString Music;  // the file the music channel holds, "" for none
    bool Click;
  } cases[] = {
      {"defaults", "[Defaults]", false, false, false, music, true},
      {"own music", own, false, false, false, own, true},
      {"missing own music", FDir.Program("gone.wav"), false, false, false, music, true},
      {"unreadable own music", bad, false, false, false, music, true},
      {"unreadable own music, no music.wav", bad, false, true, false, "", true},
      {"no effect.WAV", "[Defaults]", true, false, false, music, false},
      {"no sound files", "[Defaults]", true, true, false, "", false},
      {"no sound device", own, false, false, true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears away the window of the previous case before its files are replaced.
    platform::ResetUi();
    Background(FDir.Program("prog/pdata/lev1.bmp"));
    // Both sounds are written anew, since an earlier case may have deleted them.
    Sound("prog/effect.WAV", 50);
    Sound("prog/music.wav", 1000);
    if (c.NoEffect) platform::DeleteFile(state.ProgramDir + "\\effect.WAV");
    if (c.NoMusic) platform::DeleteFile(state.ProgramDir + "\\music.wav");
    // Set before Start(), as the device is opened while the window first runs.
    setenv("LUDRA_SOUND", c.NoDevice ? "none" : "null", 1);
    TOptions options;
    options.MusicPach = c.MusicPach;
    TBackForm* form = nullptr;
    ASSERT_NO_THROW(form = Start(options));
    // A sound that cannot be opened still leaves a channel object, with no file and state 0. That
    // differs from sound switched off, where there is no channel at all.
    ASSERT_NE(MusicChannel(), nullptr);
    EXPECT_EQ(MusicChannel()->FileName(), c.Music);
    EXPECT_EQ(MusicChannel()->State(), c.Music.empty() ? 0 : 1);
    EXPECT_EQ(ClickChannel()->FileName().empty(), !c.Click);
    // Also called with an empty click channel, which must be harmless.
    EXPECT_NO_THROW(PlayClickSound());
    EXPECT_EQ(form->MainFormContainer->CurrentForm() != nullptr, true) << "the program runs on";
  }
}

TEST_F(BackFormTest, TheClickPlaysFromItsStartWhenSoundIsOn) {
  Start();
  audio::TDSMixerChannel* click = ClickChannel();
  EXPECT_EQ(click->State(), 0);
  PlayClickSound();
  EXPECT_EQ(click->State(), 1);
  // 20 ms into a 50 ms click, so the second call meets a channel that is still playing.
  FDriver.Advance(20);
  PlayClickSound();  // again from the start
  EXPECT_EQ(click->State(), 1);
  FDriver.Advance(1000);
  EXPECT_EQ(click->State(), 0) << "a click plays once";
  // Changed while the channel stays open, which shows that PlayClickSound looks at the option on
  // each call and not just at start-up.
  Program().Options.OnSound = false;
  PlayClickSound();
  EXPECT_EQ(click->State(), 0);
}

// Switching sound off differs from failing to open it: the channel pointers stay null, so
// PlayClickSound has to allow for that.
TEST_F(BackFormTest, WithoutSoundNoChannelsAreMade) {
  TOptions options;
  options.OnSound = false;
  Start(options);
  EXPECT_EQ(MusicChannel(), nullptr);
  EXPECT_EQ(ClickChannel(), nullptr);
  EXPECT_NO_THROW(PlayClickSound());
}

TEST_F(BackFormTest, TheTwelveEffectsTakeASecondEach) {
  TBackForm* form = Start();
  ASSERT_EQ(form->TransitionList1->Count(), 12);
  // In list order, since effects are found by position. The fuse class appears three times, at 5,
  // 6 and 10, so the class name alone does not identify an effect.
  const char* const classes[] = {"TBlendTransition",    "TBlockTransition",     "TCircleTransition",
                                 "TDiagonalTransition", "TDripTransition",      "TFuseTransition",
                                 "TFuseTransition",     "TPushTransition",      "TRadialTransition",
                                 "TRollTransition",     "TFuseTransition",      "TWaterfallTransition"};
  for (int i = 0; i < 12; ++i) {
    // The list hands out the base class, and the duration belongs to the timed one, so a null
    // result would mean an effect without a fixed length.
    auto* effect = dynamic_cast<transitions::TTimedTransitionEffect*>(form->TransitionList1->GetTransition(i));
    ASSERT_NE(effect, nullptr) << i;
    EXPECT_EQ(effect->Milliseconds(), 1000) << i;
    EXPECT_EQ(effect->ClassName(), classes[i]) << i;
  }
  // The choice is random, so one draw proves little; fifty make an index outside the twelve likely
  // to show up as a null or foreign effect.
  for (int i = 0; i < 50; ++i) {
    transitions::TTransitionEffect* effect = form->RandomTransition();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->OwnerList(), form->TransitionList1);
  }
  EXPECT_FALSE(form->FormTransitions->DestroyTransitions());
  EXPECT_EQ(form->FormTransitions->BackgroundOptions()->PictureMode(), transitions::fcpmCenter);
}

TEST_F(BackFormTest, AnEffectNamedInTheEnvironmentPlaysEveryChange) {
  TBackForm* form = Start();
  // Set after the window was started, which shows that RandomTransition reads the variable when it
  // is called. "Push" stands for TPushTransition, entry 7 of the list, and twenty hits in a row
  // from twelve effects would be no accident.
  setenv("LUDRA_TRANSITION", "Push", 1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(form->RandomTransition(), form->TransitionList1->GetTransition(7));
  // A name no effect has leaves the choice random.
  setenv("LUDRA_TRANSITION", "Nothing", 1);
  std::set<transitions::TTransitionEffect*> seen;
  // Two hundred draws from twelve effects should bring up nearly all of them; asking for more than
  // 5 keeps the test from failing by chance.
  for (int i = 0; i < 200; ++i) seen.insert(form->RandomTransition());
  // Removed here because TearDown does not do it, and a value left behind would reach every later
  // test in the process.
  unsetenv("LUDRA_TRANSITION");
  EXPECT_GT(seen.size(), 5u);
}

TEST_F(BackFormTest, SpeechSelectsTheNthVoice) {
  TOptions options;
  // The option counts voices from 1 while the engine's index starts at 0, so 2 selects index 1.
  // The value 0 is left to mean no speech.
  options.Speesh = 2;
  Start(options);
  EXPECT_EQ(FSpeech.Selected, std::vector<size_t>{1});
  EXPECT_TRUE(SpeechSelected());
  SpeakText(platform::Ru("Привет"));
  EXPECT_EQ(FSpeech.Spoken, std::vector<AnsiString>{platform::Ru("Привет")});
}

TEST_F(BackFormTest, SpeechFailuresAreSilent) {
  // Each row stops the start-up one step later: not asked for, no engine, no list of voices, voice
  // 4 of 3, and a voice that refuses. Created separates the first row, where the factory must not
  // be called, from the rest.
  const struct {
    const char* Name;
    uint16_t Speesh;
    bool FailCreate, FailVoices, FailSelect;
    int Created;
  } cases[] = {
      {"no speech asked", 0, false, false, false, 0}, {"no engine", 1, true, false, false, 1},
      {"no voices", 1, false, true, false, 1},        {"beyond the voices", 4, false, false, false, 1},
      {"selection fails", 1, false, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    platform::ResetUi();
    // Assigned in place rather than replaced by another object, so the references held by the
    // factory and the engines stay valid.
    FSpeech = TSpeechLog();
    FSpeech.FailCreate = c.FailCreate;
    FSpeech.FailVoices = c.FailVoices;
    FSpeech.FailSelect = c.FailSelect;
    TOptions options;
    options.Speesh = c.Speesh;
    ASSERT_NO_THROW(Start(options));
    EXPECT_EQ(FSpeech.Created, c.Created);
    EXPECT_FALSE(SpeechSelected());
    EXPECT_NO_THROW(SpeakText("text"));
    EXPECT_TRUE(FSpeech.Spoken.empty());
    EXPECT_TRUE(platform::Application->ShownErrors().empty());
  }
  // An engine that fails while speaking is not heard, and nothing is reported either.
  platform::ResetUi();
  FSpeech = TSpeechLog();
  // This failure comes after a successful selection, so SpeechSelected() stays true and the
  // exception has to be stopped inside SpeakText.
  FSpeech.FailSpeak = true;
  TOptions options;
  options.Speesh = 1;
  Start(options);
  EXPECT_TRUE(SpeechSelected());
  EXPECT_NO_THROW(SpeakText("text"));
}

TEST_F(BackFormTest, TheTrayIconBringsTheWindowBack) {
  TOptions options;
  options.Trey = true;
  TBackForm* form = Start(options);
  form->MinimizeApp();
  FDriver.RunUntilIdle();
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(platform::IsWindowVisible(platform::Application->Handle()));
  // A copy, because restoring the window removes the icon while the loops below still need its
  // window, message and number.
  const std::vector<platform::NOTIFYICONDATA> icons = platform::NotifyIcons();
  ASSERT_EQ(icons.size(), 1u);
  // Six 4-byte fields and a 64-byte tip, 24 + 64 = 88: the classic 32-bit layout of this
  // structure, whatever the host's own pointer size.
  EXPECT_EQ(icons[0].cbSize, 88u);
  EXPECT_EQ(icons[0].hWnd, form->Handle());
  EXPECT_EQ(icons[0].uID, 1u);
  EXPECT_EQ(icons[0].uFlags, platform::NIF_MESSAGE | platform::NIF_ICON | platform::NIF_TIP);
  EXPECT_EQ(icons[0].uCallbackMessage, 1138u);
  EXPECT_STREQ(icons[0].szTip, "Ludra");

  // The icon's other mouse messages do nothing; a left click or double click restores.
  for (platform::LPARAM ignored : {platform::WM_MOUSEMOVE, platform::WM_RBUTTONDOWN, platform::WM_LBUTTONUP}) {
    // Sent the way the shell reports an icon's mouse events, with the icon's number in the first
    // parameter and the mouse message in the second.
    platform::SendMessage(icons[0].hWnd, icons[0].uCallbackMessage, icons[0].uID, ignored);
    EXPECT_FALSE(form->Visible()) << ignored;
  }
  for (platform::LPARAM restoring : {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDBLCLK}) {
    platform::SendMessage(icons[0].hWnd, icons[0].uCallbackMessage, icons[0].uID, restoring);
    FDriver.RunUntilIdle();
    EXPECT_TRUE(form->Visible()) << restoring;
    EXPECT_TRUE(platform::IsWindowVisible(platform::Application->Handle()));
    EXPECT_TRUE(platform::NotifyIcons().empty());
    // Puts the window back into the notification area, so that the double click also starts from a
    // hidden window.
    form->MinimizeApp();
  }
}

// A copy started while only one may run knocks; this one comes back from the notification area
// or from being minimised.
TEST_F(BackFormTest, ASecondCopyBringsTheRunningOneForward) {
  // The temporary guard takes the name just to see whether it is free and gives it up at the end
  // of this condition, before the program asks for it. Another running copy would make the result
  // meaningless, so the test is skipped then.
  if (platform::TInstanceGuard("ludr_dor").State() != platform::igsAcquired) GTEST_SKIP() << "another copy holds the name";
  // False means that no other copy was found; from here on the program holds the name and can be
  // knocked for.
  ASSERT_FALSE(CheckSingleInstance());
  TOptions options;
  options.Trey = true;
  TBackForm* form = Start(options);
  // Plays the second copy from within the same process: its guard finds the name taken and knocks.
  // Time then passes and the loop runs, so that the window can notice the knock and come forward
  // before it is checked.
  auto secondCopy = [this] {
    EXPECT_TRUE(platform::TInstanceGuard("ludr_dor").Knock());
    FDriver.Advance(300);
    FDriver.RunUntilIdle();
  };
  form->MinimizeApp();
  FDriver.RunUntilIdle();
  ASSERT_FALSE(form->Visible());
  secondCopy();
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(platform::NotifyIcons().empty());
  EXPECT_EQ(platform::GetActiveWindow(), form->Handle());

  // Changed on the running program: MinimizeApp follows the option as it stands at the call, so
  // the same window now takes the other way of hiding.
  Program().Options.Trey = false;
  form->MinimizeApp();
  ASSERT_TRUE(platform::IsIconic(form->Handle()));
  secondCopy();
  EXPECT_FALSE(platform::IsIconic(form->Handle()));
}

TEST_F(BackFormTest, WithoutTheTrayOptionTheProgramIsMinimised) {
  // The default options leave Trey off, which is what this test relies on.
  TBackForm* form = Start();
  form->MinimizeApp();
  EXPECT_TRUE(platform::IsIconic(form->Handle()));
  EXPECT_TRUE(platform::NotifyIcons().empty());
}

// A desktop without a notification area (the SDL2 display) cannot give a hidden window back: the
// program is minimised instead.
TEST_F(BackFormTest, WithoutANotificationAreaTheProgramIsMinimised) {
  class TNoTray : public platform::TDisplayBackend {
    const char* Name() const override { return "no tray"; }
    // Refusing the icon is how the desktop says it has no notification area; MinimizeApp has to
    // learn that before it hides the window.
    bool NotifyIcon(platform::DWORD, const platform::NOTIFYICONDATA&) override { return false; }
  };
  // Installed before Start(), so that the window is created on this display from the beginning.
  platform::WindowSystem().Screen().SetBackend(std::make_unique<TNoTray>());
  TOptions options;
  options.Trey = true;
  TBackForm* form = Start(options);
  form->MinimizeApp();
  // Still visible in the sense of not hidden: a minimised window keeps that state, and the user
  // can bring it back from there.
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(platform::IsIconic(form->Handle()));
  EXPECT_TRUE(platform::NotifyIcons().empty());
}

TEST_F(BackFormTest, HelpOpensTheHelpFileWhenThereIsOne) {
  TBackForm* form = Start();
  // A reference, not a copy: the list is looked at again after the second call, when it must have
  // gained its entry.
  const auto& opened = platform::WindowSystem().Backend().OpenedDocuments();
  platform::DialogScript().Reset();
  // One answer for the one box expected. The second OpenHelp finds the file and must stay quiet,
  // which the count of 1 at the end confirms.
  platform::DialogScript().Answer(platform::IDOK);
  OpenHelp(form->Handle());
  EXPECT_TRUE(opened.empty()) << "no help.chm";
  EXPECT_EQ(platform::DialogScript().Last().Text,
            platform::Ru("Файл справки не найден:\n") + FDir.Program("prog/help.chm"));
  FDir.Write("prog/help.chm", "ITSF");
  OpenHelp(form->Handle());
  // The desktop gets the path in the host's own form, while the message above names the file the
  // way the program writes it.
  EXPECT_EQ(opened, std::vector<std::string>{FDir.Native("prog/help.chm")});
  EXPECT_EQ(platform::DialogScript().Shown().size(), 1u);
  platform::DialogScript().Reset();
}

// A desktop with no viewer for the help file: the reader is told so.
TEST_F(BackFormTest, HelpWithoutAViewerSaysSo) {
  class TNoViewer : public platform::TDisplayBackend {
    const char* Name() const override { return "no viewer"; }
    // The file exists here, so the failure has to come from opening it, and the text must differ
    // from the one for a missing file.
    bool OpenDocument(const std::string&) override { return false; }
  };
  platform::WindowSystem().Screen().SetBackend(std::make_unique<TNoViewer>());
  TBackForm* form = Start();
  FDir.Write("prog/help.chm", "ITSF");
  platform::DialogScript().Reset();
  platform::DialogScript().Answer(platform::IDOK);
  OpenHelp(form->Handle());
  ASSERT_EQ(platform::DialogScript().Shown().size(), 1u);
  EXPECT_EQ(platform::DialogScript().Last().Text,
            platform::Ru("Не удалось открыть справку: не установлена программа для просмотра файлов CHM."));
  platform::DialogScript().Reset();
}

TEST_F(BackFormTest, ClosingTheWindowEndsTheProgram) {
  TBackForm* form = Start();
  // Starts from another value, so that caFree can only have come from FormClose.
  platform::TCloseAction action = platform::caHide;
  form->FormClose(form, action);
  EXPECT_EQ(action, platform::caFree);
  form->Close();
  // The order counts: ProcessMessage() takes the message that ends the program, and Terminated()
  // is read after it.
  EXPECT_TRUE(platform::Application->ProcessMessage() && platform::Application->Terminated());
}

// Whatever the program opens or remembers while it runs lives in its state: Reset() lets go of all
// of it, and what used it finds nothing open.
TEST_F(BackFormTest, ResetPutsTheProgramBackAsAtStart) {
  TProgramState& state = Program();
  state.ContentRoot = state.ProgramDir;
  // The dummy file brings the data folder into being, so that the archive can be written there
  // next.
  FDir.Write("prog/data/x", "");
  const std::string page = "<html><head><title>index</title></head><body>1</body></html>";
  WriteDZArchive(FDir.Program("prog/data/1.dbi"), {{"index.htm", std::vector<uint8_t>(page.begin(), page.end())}});
  TOptions options;
  options.Speesh = 1;
  TBackForm* form = Start(options);
  CheckSingleInstance();
  ASSERT_TRUE(OpenSection(1));
  auto* view = new htmlview::ThtmlView(form);
  view->SetParent(form);
  // Registers itself with the program when it is built, as the check of ActiveNavigator() below
  // shows. It lives on the stack, so Reset() may forget it but must not delete it.
  TPageNavigator navigator(nkWindowed, form, view, nullptr, nullptr);
  navigator.LoadSectionIndex();
  state.ViewMode = 2;
  PlayClickSound();
  SpeakText("a");
  ASSERT_NE(Archive(), nullptr);
  ASSERT_EQ(ArchiveSection(), 1);
  ASSERT_EQ(ActiveNavigator(), &navigator);
  ASSERT_TRUE(MusicChannel() && ClickChannel() && SpeechSelected());
  // The name of the selected voice, the first in the recorded list, because Speesh is 1.
  ASSERT_EQ(state.SpeechMode, "ru");
  ASSERT_NE(state.OfferedBitmap, nullptr) << "the outline waits for the top menu, which does not take it here";
  ASSERT_EQ(state.HistoryCount, 1);

  state.Reset();
  EXPECT_EQ(Archive(), nullptr);
  EXPECT_EQ(ArchiveSection(), 0);
  EXPECT_EQ(Navigator(nkWindowed), nullptr);
  EXPECT_EQ(ActiveNavigator(), nullptr);
  EXPECT_EQ(MusicChannel(), nullptr);
  EXPECT_EQ(ClickChannel(), nullptr);
  EXPECT_FALSE(SpeechSelected());
  EXPECT_EQ(state.SpeechMode, "");
  EXPECT_EQ(state.OfferedBitmap, nullptr);
  EXPECT_EQ(state.OfferedBitmapName, "");
  EXPECT_EQ(state.InstanceGuard, nullptr);
  EXPECT_FALSE(AnotherCopyKnocked());
  EXPECT_EQ(state.HistoryCount, 0);
  // History is counted from 1: with HistoryCount at 1, the one page visited was in this entry, and
  // Reset() must empty it as well as the count.
  EXPECT_EQ(state.History[1].Page, "");
  EXPECT_EQ(state.SectionNo, 0);
  EXPECT_EQ(state.CurrentPage, "");
  EXPECT_EQ(state.CurrentTitle, "");
  // The resting value is 1, not 0, which is why the test moved it to 2 beforehand.
  EXPECT_EQ(state.ViewMode, 1);
  // What used them finds nothing: no click, no voice, no page.
  PlayClickSound();
  SpeakText("b");
  // "b" is missing from the record, so the second SpeakText did not reach the engine.
  EXPECT_EQ(FSpeech.Spoken, std::vector<AnsiString>{"a"});
  // No check follows, since returning is the result: the navigator still exists but has no open
  // archive to read from.
  navigator.ShowPage("index.htm", "index.htm");
}

// --- The start-up video window ---

class VidFormTest : public BackFormTest {
protected:
  // Stops short of running the loop, so a test can look at the window before its first idle
  // moment. The application owns the form, and tests go on reading it through this pointer after
  // it has closed.
  TVidForm* ShowVideo() {
    TVidForm* video = platform::TForm::Create<TVidForm>(&*platform::Application);
    video->Show();
    return video;
  }
};

TEST_F(VidFormTest, AMissingOrBrokenClipClosesTheWindowAtOnce) {
  for (const char* clip : {"", "not a clip at all"}) {
    SCOPED_TRACE(clip);
    platform::ResetUi();
    // The empty string stands for no file at all; any other text is written as a clip that cannot
    // be played.
    if (*clip) FDir.Write("prog/vid/Logo.avi", clip);
    // Read from the virtual clock, which stands still unless it is advanced, so equal values at
    // the end mean that the window did not wait on a timer before closing.
    const uint32_t start = platform::GetTickCount();
    TVidForm* video = ShowVideo();
    EXPECT_EQ(video->Player(), nullptr);
    EXPECT_EQ(video->Width(), 320);
    EXPECT_EQ(video->Height(), 240);
    EXPECT_EQ(video->Color(), platform::clBlack);
    EXPECT_EQ(video->Left(), (platform::Screen->Width() - 320) / 2);
    FDriver.RunUntilIdle();
    EXPECT_FALSE(video->Visible());
    EXPECT_EQ(platform::GetTickCount(), start) << "no time passed";
  }
}

// A clip of ten frames at ten a second with a sound track: frame i is grey 20 + 20 i, and the sound
// holds 1000 (i + 1) all through frame i's tenth of a second.
void WriteClipWithSound(const std::string& file) {
  const platform::WAVEFORMATEX format = platform::PcmFormat(8000, 1, 16);
  platform::TVideoWriter writer(file, 32, 32, 10, &format);
  platform::TDib picture(32, 32, 32);
  std::vector<int16_t> sound;
  for (int i = 0; i < 10; ++i) {
    const uint8_t grey = static_cast<uint8_t>(20 + 20 * i);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) picture.SetPixelValue(x, y, picture.ColorToValue(platform::RGB(grey, grey, grey)));
    writer.AddFrame(picture);
    // 800 samples are a tenth of a second at 8000 Hz, the length of one frame. The values run from
    // 1000 for frame 0 to 10000 for frame 9, well within 16 bits.
    sound.insert(sound.end(), 800, static_cast<int16_t>(1000 * (i + 1)));
  }
  // The length is in bytes: ten times 800 samples of two bytes make 16000.
  writer.AddSound(sound.data(), sound.size() * 2);
}

// Opening the sound device takes longer than showing the window: the clip's sound is opened, and
// the clip started, once the window is up and the program idle.
TEST_F(VidFormTest, TheSoundIsOpenedOnceTheWindowIsUp) {
  // Creates the vid folder along with an empty file, which the clip then replaces.
  FDir.Write("prog/vid/Logo.avi", "");
  WriteClipWithSound(FDir.Program("prog/vid/Logo.avi"));
  TVidForm* video = ShowVideo();
  ASSERT_NE(video->Player(), nullptr);
  EXPECT_EQ(video->Sound(), nullptr) << "no sound device opened before the window is up";
  // An idle moment before the window has been painted leaves it closed too.
  ASSERT_TRUE(platform::WindowSystem().Loop().HasPendingWork());
  // Calls the idle step directly while the paint is still waiting in the queue, a moment that the
  // normal loop would not offer.
  platform::Application->Idle();
  EXPECT_EQ(video->Sound(), nullptr) << "no sound device opened before the window is painted";
  FDriver.RunUntilIdle();
  ASSERT_NE(video->Sound(), nullptr);
  EXPECT_EQ(video->Sound()->State(), 1) << "playing";
  // Closed before that moment, the clip never starts.
  video = ShowVideo();
  // Closed without having been idle, so opening the sound is still outstanding; running the loop
  // afterwards must not catch up on it.
  video->Close();
  FDriver.RunUntilIdle();
  EXPECT_EQ(video->Sound(), nullptr);
}

// As the null device plays on the clock, the picture on show and the sound coming out belong to the
// same tenth of a second.
TEST_F(VidFormTest, TheClipsSoundPlaysInStepWithItsPictures) {
  FDir.Write("prog/vid/Logo.avi", "");
  WriteClipWithSound(FDir.Program("prog/vid/Logo.avi"));
  TVidForm* video = ShowVideo();
  FDriver.RunUntilIdle();
  ASSERT_NE(video->Player(), nullptr);
  ASSERT_NE(video->Sound(), nullptr);
  // Holding a share of the device keeps it valid here, even once the window lets go of its sound
  // at the end of the clip.
  const std::shared_ptr<platform::TSoundDevice> device = video->Sound()->Mixer()->GetDirectSound();
  uint32_t now = 0;
  // Moments in the middle of a tenth, 50 ms away from the nearest change of frame, so a small
  // timing difference does not pick the neighbour. They are counted from the start, hence the
  // subtraction before each advance.
  for (const uint32_t at : {50u, 250u, 450u, 750u, 950u}) {
    FDriver.Advance(at - now);
    now = at;
    const int tenth = static_cast<int>(at / 100);
    ASSERT_NE(video->Frame(), nullptr) << at;
    const platform::TColor shown = const_cast<platform::TBitmap*>(video->Frame())->Dib()->PixelColor(16, 16);
    // At 250 ms the tenth is 2, so grey 60 and sound 3000 are expected. The margin of 12 allows
    // for colours shifting a little on their way through the clip, yet is below the 20 between two
    // frames.
    EXPECT_NEAR(platform::GetRValue(shown), 20 + 20 * tenth, 12) << at << " ms";
    int16_t out[2] = {};
    // Asks for a single frame of output, which is two values, left and right; the mono track must
    // arrive equally on both.
    device->Render(out, 1);
    EXPECT_EQ(out[0], 1000 * (tenth + 1)) << at << " ms";
    EXPECT_EQ(out[1], 1000 * (tenth + 1)) << at << " ms";
  }
  // Brings the time to 1150 ms, past the clip's 1000.
  FDriver.Advance(200);
  EXPECT_FALSE(video->Visible()) << "the clip has ended";
  EXPECT_EQ(video->Sound(), nullptr) << "and its sound with it";
}

// With a clip the media libraries can play (the demo's, once built): it plays to its end, or a
// click or a released key ends it early.
TEST_F(VidFormTest, AClipPlaysToItsEndOrUntilAClickOrAKey) {
  const std::string demo = std::string(LUDRA_BINARY_DIR) + "/ludra/vid/Logo.avi";
  platform::TVideoPlayer probe;
  // Tries the clip with a separate player first, so a machine without the file or a fitting
  // decoder skips the test instead of failing it.
  if (!probe.Open(platform::FromNativePath(demo))) GTEST_SKIP() << "no playable clip at " << demo;
  const uint32_t duration = probe.DurationMilliseconds();
  std::ifstream in(demo, std::ios::binary);
  FDir.Write("prog/vid/Logo.avi", std::string(std::istreambuf_iterator<char>(in), {}));

  TVidForm* video = ShowVideo();
  ASSERT_NE(video->Player(), nullptr);
  FDriver.Advance(duration / 2);
  EXPECT_TRUE(video->Visible());
  EXPECT_NE(video->Frame(), nullptr);
  const platform::TPoint centre = video->ClientToScreen({160, 120});
  // The window itself is black, so another colour in the middle must come from the clip.
  EXPECT_NE(FDriver.Screenshot()->PixelColor(centre.X, centre.Y), platform::TColor{0}) << "a frame is shown";
  // Both halves together may fall 1 ms short of an odd duration; the extra 200 ms carry the clock
  // past the end in any case.
  FDriver.Advance(duration / 2 + 200);
  EXPECT_FALSE(video->Visible()) << "closed at the end";
  EXPECT_EQ(video->Player(), nullptr);

  // The clip has to start afresh for each way of ending it, and 100 ms in it is running and far
  // from its natural end.
  video = ShowVideo();
  FDriver.Advance(100);
  FDriver.Click(video->ClientToScreen({10, 10}));
  FDriver.RunUntilIdle();
  EXPECT_FALSE(video->Visible()) << "a click";

  video = ShowVideo();
  FDriver.Advance(100);
  FDriver.KeyDown('A');
  FDriver.RunUntilIdle();
  EXPECT_TRUE(video->Visible()) << "a key pressed is not yet released";
  FDriver.KeyUp('A');
  FDriver.RunUntilIdle();
  EXPECT_FALSE(video->Visible()) << "a released key";
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The demo's backgrounds as the build draws them: sizes, the key colour in the top-left corner,
// and every place a screen puts a control inside the outline. The main window's outline comes
// from lev1.bmp and holds the article screen too, so lev1 must hold that screen's places as well.
TEST(DemoBackgrounds, FitTheirScreens) {
  const std::string folder = std::string(LUDRA_BINARY_DIR) + "/ludra/pdata/";
  if (!std::filesystem::exists(folder + "lev1.bmp")) GTEST_SKIP() << "the backgrounds are not built";
  const std::vector<platform::TRect> articlePlaces = {
      {625, 16, 740, 39},   {624, 43, 739, 66},   {485, 14, 602, 38},   {486, 43, 601, 66},   {56, 108, 141, 131},
      {147, 108, 232, 131}, {237, 108, 497, 131}, {501, 108, 706, 131}, {723, 109, 760, 132}, {37, 166, 718, 487},
      {726, 160, 743, 484}, {51, 525, 167, 549},  {316, 523, 438, 550}, {442, 526, 582, 549}, {589, 526, 706, 549}};
  // The places of the main screen alone; those of the article screen are added next, because
  // lev1.bmp has to suit both.
  std::vector<platform::TRect> mainPlaces = {{625, 16, 740, 39},   {624, 43, 739, 66},   {51, 525, 167, 549},
                                             {442, 526, 582, 549}, {316, 523, 438, 550}, {589, 526, 706, 549},
                                             {425, 165, 685, 311}};
  mainPlaces.insert(mainPlaces.end(), articlePlaces.begin(), articlePlaces.end());
  const struct {
    const char* File;
    int Width, Height;
    std::vector<platform::TRect> Places;  // left, top, right, bottom
  } pictures[] = {
      {"lev1.bmp", 780, 570, mainPlaces},
      {"lev2.bmp", 780, 570, articlePlaces},
      {"loader.bmp", 400, 300, {{40, 40, 360, 260}}},
      {"TMenuForm.FormTransitions1.Picture.bmp", 329, 218, {{21, 45, 281, 191}}},
      {"TConfigForm.FormTransitions1.Picture.bmp", 400, 320,
       {{99, 48, 119, 68}, {224, 48, 244, 68}, {224, 162, 244, 182}, {44, 234, 64, 254}, {225, 233, 245, 253},
        {44, 268, 64, 288}, {92, 86, 384, 100}, {92, 119, 384, 133}, {111, 206, 376, 220}, {18, 146, 128, 169},
        {256, 13, 371, 36}}},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.File);
    platform::TBitmap b;
    b.LoadFromFile(platform::FromNativePath(folder + p.File));
    ASSERT_EQ(b.Width(), p.Width);
    ASSERT_EQ(b.Height(), p.Height);
    const platform::TDib& dib = *b.Dib();
    // The key colour is taken from the picture itself, so the test does not depend on a particular
    // colour.
    const platform::TColor key = dib.PixelColor(0, 0);
    // The opposite corner must be keyed too; a picture filled to its edges would most likely fail
    // here.
    EXPECT_EQ(dib.PixelColor(p.Width - 1, 0), key) << "shaped";
    for (const platform::TRect& r : p.Places) {
      int keyed = 0;
      // Right and bottom are exclusive, as in FillRect, so neighbouring places may share an edge.
      // Every pixel is looked at, since a single keyed one would leave a hole in the control.
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) keyed += dib.PixelColor(x, y) == key;
      EXPECT_EQ(keyed, 0) << r.Left << "," << r.Top;
    }
  }
}

}  // namespace
}  // namespace app
