#include "app/BackForm1.h"

#include "platform/base/Rounding.h"
#include "transitions/engine/TransitionList.h"

namespace app {

std::array<THistoryEntry, HistoryCapacity + 1> History;
int HistoryCount = 0;
int SectionNo = 0;
AnsiString PageName;
AnsiString CurrentPage;
AnsiString CurrentTitle;
int ViewMode = 1;

void ResetNavigation() {
  for (int i = 1; i <= HistoryCount && i <= HistoryCapacity; ++i) History[i] = THistoryEntry();
  HistoryCount = 0;
  SectionNo = 0;
  PageName.clear();
  CurrentPage.clear();
  CurrentTitle.clear();
  ViewMode = 1;
}

TBackForm* BackForm = nullptr;

TBackForm::TBackForm(platform::TComponent* owner) : TForm(owner) {}

TBackForm::~TBackForm() {
  if (BackForm == this) BackForm = nullptr;
}

void TBackForm::MinimizeApp() {}

transitions::TTransitionEffect* TBackForm::RandomTransition() const { return nullptr; }

void PlayClickSound() {}
audio::TDSMixerChannel* MusicChannel() { return nullptr; }
audio::TDSMixerChannel* ClickChannel() { return nullptr; }

int32_t ChannelVolume(int percent) { return static_cast<int32_t>(platform::Round(percent * 100 / 2.0)) - 5000; }

uint8_t AlphaForHideWind(int hideWind) {
  if (hideWind <= 10) return 255;
  return static_cast<uint8_t>(254 - platform::Round(hideWind * 2.5));
}

bool SpeechSelected() { return false; }
void SpeakText(const AnsiString&) {}

}  // namespace app
