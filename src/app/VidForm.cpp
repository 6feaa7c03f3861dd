#include "app/VidForm.h"

#include "app/Options.h"
#include "app/ProgramState.h"
#include "audio/DSMixer.h"
#include "audio/DSMixerChannel.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Timer.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace app {

namespace {

// The panel the frames are drawn on, black until the first one.
class TVideoPanel : public platform::TCustomControl {
public:
  TVideoPanel(platform::TComponent* owner, TVidForm& form) : TCustomControl(owner), FForm(form) {}
  std::string ClassName() const override { return "TVideoPanel"; }

protected:
  void Paint() override {
    platform::TCanvas& canvas = *Canvas();
    const platform::TBitmap* frame = FForm.Frame();
    if (frame && !frame->Empty()) {
      // Drawing reads the frame and leaves it as it is.
      canvas.StretchDraw(ClientRect(), const_cast<platform::TBitmap*>(frame));
      return;
    }
    canvas.Brush()->SetColor(platform::clBlack);
    canvas.FillRect(ClientRect());
  }

private:
  TVidForm& FForm;
};

AnsiString VideoClipFileName() { return Program().ProgramDir + "\\vid\\Logo.avi"; }

}  // namespace

TVidForm::TVidForm(platform::TComponent* owner) : TForm(owner) {
  SetBorderStyle(platform::bsNone);
  SetPosition(platform::poDesktopCenter);
  SetColor(platform::clBlack);
  SetClientWidth(ClipWidth);
  SetClientHeight(ClipHeight);
  SetKeyPreview(true);

  Panel1 = new TVideoPanel(this, *this);
  Panel1->SetParent(this);
  Panel1->SetAlign(platform::alClient);
  Panel1->SetColor(platform::clBlack);
  Panel1->OnClick = [this](platform::TObject*) { Close(); };

  Timer1 = new platform::TTimer(this);
  Timer1->SetEnabled(false);
  Timer1->SetInterval(FrameCheckMilliseconds);
  Timer1->OnTimer = [this](platform::TObject*) { Timer1Timer(); };

  OnCreate = [this](platform::TObject*) { FormCreate(); };
  OnShow = [this](platform::TObject*) { FormShow(); };
  OnKeyUp = [this](platform::TObject*, platform::WORD&, platform::TShiftState) { Close(); };
  // However the window closes, the sound ends with it.
  OnClose = [this](platform::TObject*, platform::TCloseAction&) { StopSound(); };
}

TVidForm::~TVidForm() { StopSound(); }

void TVidForm::FormCreate() {
  auto player = std::make_unique<platform::TVideoPlayer>();
  if (!player->Open(VideoClipFileName())) return;
  FPlayer = std::move(player);
}

void TVidForm::StopSound() {
  FSound = nullptr;
  FMixer.reset();  // stops and frees its channel
}

void TVidForm::FormShow() {
  if (!FPlayer) {
    // Nothing to play: the window goes as soon as it has come.
    platform::PostMessage(Handle(), platform::WM_CLOSE, 0, 0);
    return;
  }
  // The sound device is opened, and the clip started, once the window is on the screen: opening
  // the device reads the system's device list, which takes longer than showing the window.
  FStartToken = std::make_shared<char>();
  StartClipWhenShown();
}

void TVidForm::StartClipWhenShown() {
  platform::Application->CallWhenIdle([this, token = std::weak_ptr<char>(FStartToken)] {
    if (token.expired()) return;
    // An idle moment with painting still to do comes before the window is on the screen.
    if (platform::WindowSystem().Loop().HasPendingWork()) StartClipWhenShown();
    else StartClip();
  });
}

void TVidForm::StartClip() {
  FStartToken.reset();
  if (!FPlayer || !Visible()) return;  // closed before it began
  // The same file's sound track, decoded on its own. A clip without one (or with one we cannot
  // play) is shown silent.
  FMixer = std::make_unique<audio::TDSMixer>(nullptr);
  FSound = new audio::TDSMixerChannel(FMixer.get());
  try {
    FSound->OpenFile(VideoClipFileName());
  } catch (const platform::Exception&) {
    StopSound();
  }
  FPlayer->Play();
  if (FSound) {
    try {
      FSound->Play();
    } catch (const platform::Exception&) {
      StopSound();  // no sound device, or a track that fails to decode: the pictures go on alone
    }
  }
  Timer1->SetEnabled(true);
}

void TVidForm::Timer1Timer() {
  if (!FPlayer) return;
  FFrame = FPlayer->CurrentFrame();
  if (FPlayer->Ended()) {
    Finish();
    return;
  }
  if (FFrame) Panel1->Invalidate();
}

void TVidForm::Finish() {
  Timer1->SetEnabled(false);
  FFrame = nullptr;
  FPlayer.reset();
  StopSound();
  Close();
}

}  // namespace app
