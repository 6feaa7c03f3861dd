#pragma once
// The main window: a borderless, shaped 780 x 570 window that plays the start-up video, owns the
// background music and the click sound, applies transparency, selects the speech voice, hosts every
// screen of the program in its form container and hides to the notification area when so set.
#include "platform/base/AnsiString.h"
#include "platform/ui/forms/Form.h"
#include "app/TrayIcon.h"
#include "platform/ui/windows/ShellApi.h"

namespace transitions {
class TFormContainer;
class TFormTransitions;
class TTransitionEffect;
class TTransitionList;
}  // namespace transitions
namespace controlkit {
class TSkinShapeHint;
}
namespace audio {
class TDSMixer;
class TDSMixerChannel;
}

namespace app {

using platform::AnsiString;

class TBackForm : public platform::TForm {
public:
  explicit TBackForm(platform::TComponent* owner);
  ~TBackForm() override;
  std::string ClassName() const override { return "TBackForm"; }

  transitions::TFormContainer* MainFormContainer = nullptr;
  transitions::TTransitionList* TransitionList1 = nullptr;  // the twelve effects
  transitions::TFormTransitions* FormTransitions = nullptr;
  controlkit::TSkinShapeHint* SkinShapeHint1 = nullptr;

  // Start-up of the window: hints, the start-up video (waited for), the outline from
  // "\pdata\lev1.bmp", sound, transparency, the speech voice.
  void FormCreate(platform::TObject* sender);
  // Shows the top menu in MainFormContainer, without a transition, when it shows no screen yet.
  void FormShow(platform::TObject* sender);
  // The window is freed when closed (which ends the program).
  void FormClose(platform::TObject* sender, platform::TCloseAction& action);
  // Makes the music and click channels, opens "\effect.WAV" and the music (MusicPach when that file
  // exists, else "\music.wav") and starts the music, which loops. A sound that cannot be opened,
  // or no sound device, leaves that sound out.
  void soundOn();
  // Minimises the program, or hides it to the notification area when Trey is set and the desktop
  // shows one (else it is minimised, so the reader can always get it back).
  void MinimizeApp();
  // One of the twelve effects of TransitionList1, chosen uniformly at random (the one named by the
  // environment variable LUDRA_TRANSITION, when set to an effect's name).
  transitions::TTransitionEffect* RandomTransition() const;
  // Another copy tried to start: the program comes back from the notification area or from being
  // minimised, and the window last worked in comes to the front.
  void BringForward();
  // The notification-area record (filled when the program hides to it).
  const platform::NOTIFYICONDATA& TrayIcon() const { return FTray.Icon(); }

  void WndProc(platform::TMessage& message) override;

private:
  TTrayIcon FTray;
  bool FOpenAtIdle = false;  // sound and speech wait for the first idle moment
  void OpenSoundAndSpeech();
};

// The main window while it exists, else null.
extern TBackForm* BackForm;

// Plays the click sound from its start when OnSound is set (every skinned button calls it).
void PlayClickSound();
// Opens the mixer's sound device unless it is open; false when there is none to open.
bool OpenSoundDevice(audio::TDSMixer& mixer);
// The music and click channels; null while sound is off or not available.
audio::TDSMixerChannel* MusicChannel();
audio::TDSMixerChannel* ClickChannel();
// The channel volume for a 0..100 option value, in hundredths of a decibel (-5000..0).
int32_t ChannelVolume(int percent);
// The main window's alpha for a HideWind value: 255 (opaque) for 10 and below.
uint8_t AlphaForHideWind(int hideWind);

// Opens ProgramDir + "\help.chm" with the desktop's default application, when the file exists.
void OpenHelp(platform::HWND parent);

// True when a speech voice was selected at start-up.
bool SpeechSelected();
// Starts reading a code-page-1251 text aloud with the selected voice, without waiting; failures are
// ignored.
void SpeakText(const AnsiString& text);

}  // namespace app
