#pragma once
// The start-up video: a borderless black 320 x 240 window in the middle of the desktop that plays
// ProgramDir + "\vid\Logo.avi" to its end, or until the reader clicks it or releases a key. A clip
// that is missing or cannot be played closes the window as soon as it is shown. The clip starts
// once the window is shown and painted, its sound track through a mixer channel of its own,
// started with the pictures on the same clock and stopped with them; a clip without sound, or a
// machine without a sound device, plays silent.
#include <memory>

#include "platform/ui/forms/Form.h"

namespace audio {
class TDSMixer;
class TDSMixerChannel;
}  // namespace audio

namespace platform {
class TBitmap;
class TTimer;
class TVideoPlayer;
}  // namespace platform

namespace app {

class TVidForm : public platform::TForm {
public:
  explicit TVidForm(platform::TComponent* owner);
  ~TVidForm() override;
  std::string ClassName() const override { return "TVidForm"; }

  static constexpr int ClipWidth = 320;
  static constexpr int ClipHeight = 240;
  // How often the clock is asked for the frame due.
  static constexpr uint32_t FrameCheckMilliseconds = 20;

  platform::TCustomControl* Panel1 = nullptr;  // shows the frames; a click closes
  platform::TTimer* Timer1 = nullptr;          // paces the clip

  // The clip while it plays; null once it has ended or when it could not be opened.
  platform::TVideoPlayer* Player() const { return FPlayer.get(); }
  // The frame on show; null before the first one and after the end.
  const platform::TBitmap* Frame() const { return FFrame; }
  // The clip's sound while it plays; null once the clip has ended or when it has none.
  audio::TDSMixerChannel* Sound() const { return FSound; }

private:
  void FormCreate();
  void FormShow();
  // Opens the clip's sound and starts it with the pictures, at the first idle moment with nothing
  // left to paint.
  void StartClipWhenShown();
  void StartClip();
  void Timer1Timer();
  // The end of the clip: the player goes and the window closes.
  void Finish();
  // Silences the clip and lets its sound go.
  void StopSound();

  std::unique_ptr<platform::TVideoPlayer> FPlayer;
  std::unique_ptr<audio::TDSMixer> FMixer;
  audio::TDSMixerChannel* FSound = nullptr;  // the mixer's
  const platform::TBitmap* FFrame = nullptr;  // the player's
  std::shared_ptr<char> FStartToken;  // held while the start waits for the idle moment
};

}  // namespace app
