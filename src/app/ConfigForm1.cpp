/*
 * Builds the options dialog and carries each change from a control to the options in force, to the
 * running program and to the options file. The constructor makes the controls and wires their
 * events, then FormCreate fills in the option values and sets FReady last, which is what lets the
 * slider handlers act. Toggles change Program().Options first and write through Store afterwards,
 * so a failed write loses only the saving. Volumes reach the channel and the option at once but
 * the file only in ExitButtClick. The music chooser tries a file on the live music channel and
 * stores its name only after it plays.
 */
#include "app/ConfigForm1.h"

#include <functional>
#include <string>

#include "app/BackForm1.h"
#include "app/DZScrollBarGor.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/SkinButton.h"
#include "app/Startup.h"
#include "app/funk.h"
#include "audio/DSMixer.h"
#include "audio/DSMixerChannel.h"
#include "controlkit/controls/SkinPanelFill.h"
#include "controlkit/hints/SkinShapeHint.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "platform/base/CodePage.h"
#include "platform/base/IniFile.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "platform/ui/forms/Application.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;
using controlkit::TSkinBitmapList;
using controlkit::TSkinPanelFill;

namespace {

constexpr int ToggleOff = 0;
constexpr int ToggleOn = 2;
// Where a control goes to be out of sight.
constexpr int HiddenLeft = -500;

void ShowToggle(TSkinPanelFill* panel, bool on) { panel->SetListIndex(on ? ToggleOn : ToggleOff); }

// A slider with its track and thumb from "TConfigForm.<name>.Line.bmp" and ".Scroll.bmp".
TDZScrollBarGor* MakeSlider(TForm* form, const std::string& name, const TRect& place) {
  // The form is passed as owner. Each loaded bitmap is a temporary that dies at the end of its
  // statement, so SetLine and SetScroll must not keep the pointer. The place is set last so that
  // it stands whatever the pictures do to the size.
  auto* bar = new TDZScrollBarGor(form);
  bar->SetParent(form);
  bar->SetLine(LoadPdataBitmap("TConfigForm." + name + ".Line.bmp").get());
  bar->SetScroll(LoadPdataBitmap("TConfigForm." + name + ".Scroll.bmp").get());
  bar->SetBoundsRect(place);
  return bar;
}

}  // namespace

TConfigForm::TConfigForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetPosition(poMainFormCenter);
  SetBounds(0, 0, 400, 320);
  SetShowHint(true);
  FormTransitions1 = new transitions::TFormTransitions(this);
  FormTransitions1->BackgroundOptions()->SetPictureMode(transitions::fcpmCenter);

  SkinBitmapList1 = new TSkinBitmapList(this);
  SkinBitmapList1->LoadFromFile(PDataFileName(ToggleListFile));
  auto toggle = [this](int left, int top, const char* hintUtf8) {
    return MakeToggle(this, SkinBitmapList1, left, top, Ru(hintUtf8));
  };
  HintPanel = toggle(99, 48, "Показывать подсказки");
  ExHintPanel = toggle(224, 48, "Нестандартные");
  ExHintPanel->SetEnabled(false);
  AnimWinPanel = toggle(224, 162, "Анимация окон");
  TreyPanel = toggle(44, 234, "Сворачивать в трей");
  DeskTopPanel = toggle(225, 233, "Поверх экрана");
  OnlyCopyPanel = toggle(44, 268, "Не запускать более одной копии программы");
  HintPanel->OnClick = [this](TObject* s) { HintPanelClick(s); };
  ExHintPanel->OnClick = [this](TObject* s) { ExHintPanelClick(s); };
  AnimWinPanel->OnClick = [this](TObject* s) { AnimWinPanelClick(s); };
  TreyPanel->OnClick = [this](TObject* s) { TreyPanelClick(s); };
  DeskTopPanel->OnClick = [this](TObject* s) { DeskTopPanelClick(s); };
  OnlyCopyPanel->OnClick = [this](TObject* s) { OnlyCopyPanelClick(s); };

  DZScrollBarGor3 = MakeSlider(this, "DZScrollBarGor3", Bounds(92, 86, 292, 14));
  DZScrollBarGor2 = MakeSlider(this, "DZScrollBarGor2", Bounds(92, 119, 292, 14));
  DZScrollBarGor1 = MakeSlider(this, "DZScrollBarGor1", Bounds(111, 206, 265, 14));
  // The handlers are attached before FormCreate sets the sliders' values, so SetValue may already
  // reach them; the FReady test in each handler keeps that from counting as a change by the user.
  DZScrollBarGor1->OnChange = [this](TObject* s) { DZScrollBarGor1Change(s); };
  DZScrollBarGor2->OnChange = [this](TObject* s) { DZScrollBarGor2Change(s); };
  DZScrollBarGor3->OnChange = [this](TObject* s) { DZScrollBarGor3Change(s); };

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetFilter(Ru("Wav файла (*.wav)|*.wav|Все файлы (*.*)|*.*"));

  // Without a border there is no caption to move the window by, so a pointer move with the left
  // button held anywhere on the bare form drags it.
  OnMouseMove = [this](TObject*, TShiftState shift, int, int) {
    if (shift & ssLeft) DragWindow(this);
  };

  // Runs last because it fills the toggles and sliders made above.
  FormCreate();
}

TConfigForm::~TConfigForm() = default;

void TConfigForm::FormCreate() {
  TProgramState& state = Program();
  // Has to exist before the first Store, whose writes go through this pointer without a null test.
  FIni = std::make_unique<TIniFile>(OptionsFileName());

  DZScrollBarGor2->SetValue(state.Options.MusicVol);
  DZScrollBarGor3->SetValue(state.Options.EffectVol);
  // With sound off both volume sliders are parked out of sight: 292 pixels wide at left -500, they
  // end at -208. They keep their values, so ExitButtClick still writes the volumes unchanged.
  if (!state.Options.OnSound) {
    DZScrollBarGor2->SetLeft(HiddenLeft);
    DZScrollBarGor3->SetLeft(HiddenLeft);
  }
  // Layered windows, which give a window its alpha, came with Windows 2000; on older systems the
  // transparency slider is moved away.
  if (!IsWindows2000OrLater()) DZScrollBarGor1->SetLeft(HiddenLeft);
  // The slider shows the transparency in force; its handler stays quiet until the dialog is
  // ready, so opening the dialog neither changes nor rewrites it.
  DZScrollBarGor1->SetValue(state.Options.HideWind);

  // Takes the main window's form style, so that a main window kept on top does not cover its own
  // dialog.
  if (BackForm) SetFormStyle(BackForm->FormStyle());
  Randomize();
  if (state.Options.AnimWin && BackForm) FormTransitions1->SetShowTransition(BackForm->RandomTransition());
  TPicture background;
  background.SetGraphic(LoadPdataBitmap("TConfigForm.FormTransitions1.Picture.bmp").get());
  // The picture is a local that dies when this method returns, so the background options have to
  // hold a copy and not this pointer.
  FormTransitions1->BackgroundOptions()->SetPicture(&background);
  RegionFromBitmap(this, background.Graphic());

  ShowToggle(HintPanel, state.Options.Hint);
  ExHintPanel->SetEnabled(state.Options.Hint);
  // ExHint counts only together with Hint: if the file holds Hint off and ExHint on, the toggle
  // shows off and is disabled, while the option itself is left as read.
  ShowToggle(ExHintPanel, state.Options.Hint && state.Options.ExHint);
  ShowToggle(AnimWinPanel, state.Options.AnimWin);
  ShowToggle(DeskTopPanel, state.Options.DeskTop);
  ShowToggle(OnlyCopyPanel, state.Options.OnlyCopy);
  ShowToggle(TreyPanel, state.Options.Trey);

  IzmButt = new TSkinButton(this, {"IzmButt", "Izm.bml", 18, 146, 0, 0, {}});
  ExitButt = new TSkinButton(this, {"ExitButt", "clos.bml", 256, 13, 0, 0, {}});
  // The chooser is only of use with sound on; it plays no click.
  IzmButt->SetPlaysClickSound(false);
  // The sound option is looked at when the pointer arrives, not when the button is built.
  IzmButt->OnMouseEnter = [this](TObject*) {
    if (!Program().Options.OnSound) IzmButt->SetEnabled(false);
  };
  IzmButt->OnClick = [this](TObject* s) { IzmButtClick(s); };
  ExitButt->OnClick = [this](TObject* s) { ExitButtClick(s); };
  // Stays the last step: from here on a slider's change is taken as the user's and is applied and
  // stored.
  FReady = true;
}

// Passes Hint to the whole application and ExHint to the main window's shaped hints. It reads the
// options, so callers change them first; without a main window only the first part is done.
void TConfigForm::ApplyHints() {
  Application->SetShowHint(Program().Options.Hint);
  if (BackForm && BackForm->SkinShapeHint1) BackForm->SkinShapeHint1->SetEnabled(Program().Options.ExHint);
}

// The option is a reference into the program's options, so the flip holds for the running program
// even when the write fails. The key must name that same option in the file.
void TConfigForm::Toggle(TSkinPanelFill* panel, bool& option, const char* key) {
  option = !option;
  ShowToggle(panel, option);
  Store([&] { FIni->WriteBool(OptionsSection, key, option); });
}

// Keeps the rule that ExHint is never left on after Hint is switched off. Going from both on, one
// click clears both; a second click brings back Hint alone, with ExHint off but its toggle enabled
// again. Both keys are written in one Store, since either may have changed.
void TConfigForm::HintPanelClick(TObject*) {
  TProgramState& state = Program();
  state.Options.Hint = !state.Options.Hint;
  if (!state.Options.Hint) {
    state.Options.ExHint = false;
    ShowToggle(ExHintPanel, false);
  }
  ExHintPanel->SetEnabled(state.Options.Hint);
  ShowToggle(HintPanel, state.Options.Hint);
  Store([&] {
    FIni->WriteBool(OptionsSection, "Hint", state.Options.Hint);
    FIni->WriteBool(OptionsSection, "ExHint", state.Options.ExHint);
  });
  ApplyHints();
}

// ExHintPanel is enabled only while Hint is on, so a click here cannot set ExHint without Hint.
void TConfigForm::ExHintPanelClick(TObject*) {
  Toggle(ExHintPanel, Program().Options.ExHint, "ExHint");
  ApplyHints();
}

void TConfigForm::AnimWinPanelClick(TObject*) { Toggle(AnimWinPanel, Program().Options.AnimWin, "AnimWin"); }
void TConfigForm::TreyPanelClick(TObject*) { Toggle(TreyPanel, Program().Options.Trey, "Trey"); }
// Only the option and the file change here; this dialog keeps the form style it copied from the
// main window in FormCreate.
void TConfigForm::DeskTopPanelClick(TObject*) { Toggle(DeskTopPanel, Program().Options.DeskTop, "DeskTop"); }
void TConfigForm::OnlyCopyPanelClick(TObject*) { Toggle(OnlyCopyPanel, Program().Options.OnlyCopy, "OnlyCopy"); }

// Applies, keeps and writes the value at each change. The test matches AlphaForHideWind: at 10
// blending is off and the alpha is 255, at 11 blending is on. Without a main window the value is
// still kept and written.
void TConfigForm::DZScrollBarGor1Change(TObject*) {
  if (!FReady) return;
  const int value = DZScrollBarGor1->Value();
  if (BackForm) {
    BackForm->SetAlphaBlend(value > 10);
    BackForm->SetAlphaBlendValue(AlphaForHideWind(value));
  }
  Program().Options.HideWind = static_cast<uint16_t>(value);
  Store([&] { FIni->WriteInteger(OptionsSection, "HideWind", value); });
}

// Sets the channel's volume at once and keeps the value in the options, without a write for each
// step of a drag. A missing channel does not stop the value from being kept.
void TConfigForm::DZScrollBarGor2Change(TObject*) {
  if (!Program().Options.OnSound || !FReady) return;
  const int value = DZScrollBarGor2->Value();
  if (audio::TDSMixerChannel* music = MusicChannel()) music->SetVolume(ChannelVolume(value));
  Program().Options.MusicVol = static_cast<uint16_t>(value);
}

void TConfigForm::DZScrollBarGor3Change(TObject*) {
  if (!Program().Options.OnSound || !FReady) return;
  const int value = DZScrollBarGor3->Value();
  if (audio::TDSMixerChannel* click = ClickChannel()) click->SetVolume(ChannelVolume(value));
  Program().Options.EffectVol = static_cast<uint16_t>(value);
}

// Tries the chosen file on the live channel, then either keeps it or goes back to the previous
// music. The option and the file are touched only after success, so an early return leaves the
// stored choice alone.
void TConfigForm::IzmButtClick(TObject*) {
  TProgramState& state = Program();
  if (!OpenDialog1->Execute() || !state.Options.OnSound) return;
  audio::TDSMixerChannel* music = MusicChannel();
  if (!music) return;
  // Stored as the platform writes paths; values stored with "\\" still open.
  const AnsiString chosen = NativeFileName(OpenDialog1->FileName());
  if (!OpenSoundDevice(*music->Mixer())) {
    // Nothing can be tried without a device: the choice is not the file's fault, and not stored.
    Application->MessageBox(NoSoundDeviceMessage(), ApplicationTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  // Read before OpenFile puts another file on the channel; this is the name the fallback needs.
  const AnsiString playing = music->FileName();
  bool plays = false;
  try {
    music->Stop();
    music->OpenFile(chosen);
    music->Play();
    // A call that raises nothing is not enough: unless the channel reports state 1 after Play, the
    // file counts as failed.
    plays = music->State() == 1;
  } catch (const Exception&) {
    plays = false;
  }
  if (!plays) {
    // The music that played goes on (from its start); the stored choice stays as it was.
    try {
      music->Stop();
      music->OpenFile(playing);
      // An empty name means that nothing was open before, so there is nothing to start again.
      if (!playing.empty()) music->Play();
    } catch (const Exception&) {
      // The old file went away meanwhile: the reader hears silence and is told below.
    }
    Application->MessageBox(Ru("Не удалось воспроизвести файл:\n") + chosen, ApplicationTitle,
                            MB_OK | MB_ICONERROR);
    return;
  }
  state.Options.MusicPach = chosen;
  Store([&] { FIni->WriteString(OptionsSection, "MusicPach", chosen); });
  // Sets the volume from the option once more now that another file is open on the channel.
  music->SetVolume(ChannelVolume(state.Options.MusicVol));
}

// The place where the volumes reach the file. Store handles a failed write itself and returns, so
// Close still follows; closing the dialog in another way leaves the new volumes in force for this
// run but unwritten.
void TConfigForm::ExitButtClick(TObject*) {
  Store([&] {
    FIni->WriteInteger(OptionsSection, "EffectVol", Program().Options.EffectVol);
    FIni->WriteInteger(OptionsSection, "MusicVol", Program().Options.MusicVol);
  });
  Close();
}

AnsiString NoSoundDeviceMessage() { return Ru("Нет звукового устройства: музыку воспроизвести нельзя."); }

// Catches EStreamError alone; other exceptions go on to the caller. If three toggles in a row
// cannot be written, the first shows the message and the next two are passed over silently, though
// their options did change.
void TConfigForm::Store(const std::function<void()>& write) {
  try {
    write();
  } catch (const EStreamError&) {
    // The options hold for this run all the same; one message per opening of the dialog is enough.
    if (FWriteFailed) return;
    // Set before the message box, so that a further failed write while the box is open does not
    // bring up a second one.
    FWriteFailed = true;
    Application->MessageBox(OptionsWriteFailedMessage(), ApplicationTitle, MB_OK | MB_ICONERROR);
  }
}

}  // namespace app
