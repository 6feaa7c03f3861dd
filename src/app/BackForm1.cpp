#include "app/BackForm1.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/Lever1.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/SkinButton.h"
#include "app/Startup.h"
#include "app/VidForm.h"
#include "app/funk.h"
#include "audio/DSMixer.h"
#include "audio/DSMixerChannel.h"
#include "controlkit/hints/SkinShapeHint.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"
#include "platform/base/Rounding.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/media/SpeechEngine.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/forms/Timer.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/effects/BlendTransition.h"
#include "transitions/effects/BlockTransition.h"
#include "transitions/effects/CircleTransition.h"
#include "transitions/effects/DiagonalTransition.h"
#include "transitions/effects/DripTransition.h"
#include "transitions/effects/FuseTransition.h"
#include "transitions/effects/PushTransition.h"
#include "transitions/effects/RadialTransition.h"
#include "transitions/effects/RollTransition.h"
#include "transitions/effects/WaterfallTransition.h"
#include "transitions/engine/TimedTransitionEffect.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormContainer.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using platform::TObject;

TBackForm* BackForm = nullptr;

namespace {

// The main window's outline, which is also the top menu's background.
constexpr const char* OutlineFile = "lev1.bmp";

using TEffectMaker = transitions::TTimedTransitionEffect* (*)(platform::TComponent* owner);
template <class T>
transitions::TTimedTransitionEffect* MakeEffect(platform::TComponent* owner) {
  return new T(owner);
}

// The main window's twelve effects, in list order.
constexpr TEffectMaker Effects[] = {
    &MakeEffect<transitions::TBlendTransition>,
    &MakeEffect<transitions::TBlockTransition>,
    &MakeEffect<transitions::TCircleTransition>,
    &MakeEffect<transitions::TDiagonalTransition>,
    &MakeEffect<transitions::TDripTransition>,
    &MakeEffect<transitions::TFuseTransition>,
    &MakeEffect<transitions::TFuseTransition>,
    &MakeEffect<transitions::TPushTransition>,
    &MakeEffect<transitions::TRadialTransition>,
    &MakeEffect<transitions::TRollTransition>,
    &MakeEffect<transitions::TFuseTransition>,
    &MakeEffect<transitions::TWaterfallTransition>,
};
constexpr int EffectMilliseconds = 1000;

// Opens the first of the files that opens on the channel; false when none does.
bool OpenFirst(audio::TDSMixerChannel& channel, std::initializer_list<AnsiString> files) {
  for (const AnsiString& file : files) {
    if (file.empty()) continue;
    try {
      channel.OpenFile(file);
      return true;
    } catch (const platform::Exception&) {
      // Missing, unreadable or not a sound we play, or no sound device: try the next.
    }
  }
  return false;
}

}  // namespace

TBackForm::TBackForm(platform::TComponent* owner) : TForm(owner) {
  BackForm = this;
  SetBorderStyle(platform::bsNone);
  SetPosition(platform::poDesktopCenter);
  SetCaption("Ludra");
  SetClientWidth(780);
  SetClientHeight(570);

  MainFormContainer = new transitions::TFormContainer(this);
  MainFormContainer->SetParent(this);
  MainFormContainer->SetAlign(platform::alClient);

  TransitionList1 = new transitions::TTransitionList(this);
  for (TEffectMaker make : Effects) {
    transitions::TTimedTransitionEffect* effect = make(this);
    effect->SetMilliseconds(EffectMilliseconds);
    TransitionList1->AddTransition(effect);
  }

  FormTransitions = new transitions::TFormTransitions(this);
  FormTransitions->BackgroundOptions()->SetPictureMode(transitions::fcpmCenter);
  FormTransitions->SetDestroyTransitions(false);

  SkinShapeHint1 = new controlkit::TSkinShapeHint(this);

  // A copy started while only one may run knocks at this one's instance guard.
  auto* knocks = new platform::TTimer(this);
  knocks->SetInterval(250);
  knocks->OnTimer = [this](TObject*) {
    if (AnotherCopyKnocked()) BringForward();
  };

  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnClose = [this](TObject* sender, platform::TCloseAction& action) { FormClose(sender, action); };
}

TBackForm::~TBackForm() {
  if (BackForm == this) BackForm = nullptr;
  OfferPdataBitmap({}, nullptr);
  // The mixers go with the window, and their channels with them.
  TProgramState& state = Program();
  state.MusicChannel = nullptr;
  state.ClickChannel = nullptr;
  state.Speech.reset();
  state.SpeechMode.clear();
}

void TBackForm::FormCreate(TObject*) {
  TProgramState& state = Program();
  SkinShapeHint1->SetEnabled(state.Options.ExHint);
  platform::Application->SetShowHint(state.Options.Hint);

  // The start-up video, waited for.
  {
    TVidForm* video = TForm::Create<TVidForm>(this);
    platform::TScopeGuard freeVideo([video] { video->Free(); });
    video->Show();
    while (video->Visible() && !platform::Application->Terminated()) platform::Application->HandleMessage();
  }

  {
    // Without its outline the window cannot be made: the reader is told which file, and start-up
    // ends quietly (EAbort reports nothing more).
    const AnsiString outline = PDataFileName(OutlineFile);
    auto refuse = [&outline] {
      platform::Application->MessageBox(platform::Ru("Не удалось прочитать файл программы:\n") + platform::NativeFileName(outline),
                                        ApplicationTitle, platform::MB_OK | platform::MB_ICONERROR);
      throw platform::EAbort("no outline");
    };
    auto background = std::make_unique<platform::TBitmap>();
    try {
      background->LoadFromFile(outline);
    } catch (const platform::EStreamError&) {
      refuse();
    } catch (const platform::EDataError&) {
      refuse();
    }
    RegionFromBitmap(this, background.get());
    OfferPdataBitmap(OutlineFile, std::move(background));
  }

  if (!IsWindows2000OrLater()) state.Options.HideWind = 0;
  SetAlphaBlend(state.Options.HideWind > 10);
  SetAlphaBlendValue(AlphaForHideWind(state.Options.HideWind));

  // The sound device, then the speech voice, are opened once the window is on the screen: opening
  // them reads the system's device and voice lists, and the window is what the reader waits for.
  FOpenAtIdle = true;
  platform::Application->CallWhenIdle([] {
    if (BackForm && BackForm->FOpenAtIdle) BackForm->OpenSoundAndSpeech();
  });
}

void TBackForm::OpenSoundAndSpeech() {
  FOpenAtIdle = false;
  TProgramState& state = Program();
  if (state.Options.OnSound) soundOn();
  if (state.Options.Speesh != 0) {
    // Whatever goes wrong here leaves the program without speech, silently.
    try {
      std::unique_ptr<platform::TSpeechEngine> engine = platform::CreateSpeechEngine();
      const std::vector<std::string> voices = engine->Voices();
      const size_t index = state.Options.Speesh - 1u;
      if (index < voices.size()) {
        engine->Select(index);
        state.SpeechMode = voices[index];
        state.Speech = std::move(engine);
      }
    } catch (const std::exception&) {
      state.Speech.reset();
    }
  }
}

void TBackForm::FormShow(TObject*) {
  // Shown again (back from full screen or the tray) it keeps the screen it had.
  if (MainFormContainer->CurrentForm()) return;
  platform::TForm* menu = MainFormContainer->CreateForm(Program().TopMenuClass);
  MainFormContainer->ShowForm(menu, true);
}

void TBackForm::FormClose(TObject*, platform::TCloseAction& action) {
  // A help viewer the desktop opened is a program of its own and stays open.
  action = platform::caFree;
}

void TBackForm::soundOn() {
  TProgramState& state = Program();
  auto* musicMixer = new audio::TDSMixer(this);
  if (!state.MusicChannel) {
    state.MusicChannel = new audio::TDSMixerChannel(musicMixer);
    // The music plays again from the start whenever it ends.
    state.MusicChannel->OnPlayEnd = [](TObject* sender) { static_cast<audio::TDSMixerChannel*>(sender)->Play(); };
    state.MusicChannel->OnFadeEnd = [](TObject*) {};
  }
  audio::TDSMixerChannel& music = *state.MusicChannel;
  auto* clickMixer = new audio::TDSMixer(this);
  if (!state.ClickChannel) state.ClickChannel = new audio::TDSMixerChannel(clickMixer);
  audio::TDSMixerChannel& click = *state.ClickChannel;

  // Without a sound device the channels stay empty, and the program silent.
  if (OpenSoundDevice(*click.Mixer())) OpenFirst(click, {state.ProgramDir + "\\effect.WAV"});
  const AnsiString chosen = platform::FileExists(state.Options.MusicPach) ? state.Options.MusicPach : AnsiString();
  if (OpenSoundDevice(*music.Mixer()) && OpenFirst(music, {chosen, state.ProgramDir + "\\music.wav"})) {
    try {
      music.Play();
    } catch (const platform::Exception&) {
      // The device refused the sound: the program runs without music.
    }
  }
  music.SetVolume(ChannelVolume(state.Options.MusicVol));
  click.SetVolume(ChannelVolume(state.Options.EffectVol));
}

void TBackForm::MinimizeApp() { FTray.MinimizeApp(this); }

void TBackForm::BringForward() {
  if (FTray.Shown()) FTray.Restore(this);
  else platform::Application->Restore();
  // A dialog or the full-screen view, when one is up, is what the reader left off in.
  platform::TForm* front = platform::Screen->ActiveForm();
  if (!front || !front->Visible()) front = this;
  platform::SetForegroundWindow(front->Handle());
}

void TBackForm::WndProc(platform::TMessage& message) {
  if (!FTray.Handle(this, message)) TForm::WndProc(message);
}

transitions::TTransitionEffect* TBackForm::RandomTransition() const {
  // LUDRA_TRANSITION names one effect ("Push", say) that every change plays instead, so the desktop
  // test can watch a given effect at work.
  if (const char* only = std::getenv("LUDRA_TRANSITION"))
    for (int i = 0; i < TransitionList1->Count(); ++i)
      if (TransitionList1->GetTransition(i)->GetDisplayName() == only) return TransitionList1->GetTransition(i);
  return TransitionList1->GetTransition(platform::Random(TransitionList1->Count()));
}

void PlayClickSound() {
  const TProgramState& state = Program();
  audio::TDSMixerChannel* click = state.ClickChannel;
  if (!state.Options.OnSound || !click || click->FileName().empty()) return;
  click->Stop();
  click->Play();
}

bool OpenSoundDevice(audio::TDSMixer& mixer) {
  try {
    mixer.Open();
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

audio::TDSMixerChannel* MusicChannel() { return Program().MusicChannel; }
audio::TDSMixerChannel* ClickChannel() { return Program().ClickChannel; }

int32_t ChannelVolume(int percent) { return static_cast<int32_t>(platform::Round(percent * 100 / 2.0)) - 5000; }

uint8_t AlphaForHideWind(int hideWind) {
  hideWind = std::clamp(hideWind, 0, 100);
  if (hideWind <= 10) return 255;
  return static_cast<uint8_t>(254 - platform::Round(hideWind * 2.5));
}

void OpenHelp(platform::HWND parent) {
  const AnsiString help = Program().ProgramDir + "\\help.chm";
  AnsiString problem;
  if (!platform::FileExists(help))
    problem = platform::Ru("Файл справки не найден:\n") + platform::NativeFileName(help);
  else if (platform::ShellExecute(parent, "open", help, "", "", platform::SW_RESTORE) <= 32)
    problem = platform::Ru("Не удалось открыть справку: не установлена программа для просмотра файлов CHM.");
  if (!problem.empty())
    platform::Application->MessageBox(problem, ApplicationTitle, platform::MB_OK | platform::MB_ICONINFORMATION);
}

bool SpeechSelected() { return Program().Speech != nullptr; }

void SpeakText(const AnsiString& text) {
  platform::TSpeechEngine* speech = Program().Speech.get();
  if (!speech) return;
  try {
    speech->Speak(text);
  } catch (const std::exception&) {
    // Speech that fails is simply not heard.
  }
}

}  // namespace app
