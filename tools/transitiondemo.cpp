// transitiondemo: opens a 780 x 570 window with two screens and runs the twelve effects of the main
// window's transition list one after another, each 1000 ms, so a person can watch them. With
// --headless nothing is shown: the run goes on the headless display and the middle frame of each
// effect is written to OUTDIR as a PNG file (01-TBlendTransition.png ...).
//   transitiondemo [--headless OUTDIR]
// The screens show the demo backgrounds pdata/lev1.bmp and lev2.bmp of the program folder beside
// the tools' folder, or two drawn pictures where those are missing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/base/Exception.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WindowSystem.h"
#include "ToolArgs.h"
#include "TransitionShow.h"

namespace {

const char* const Usage =
    "usage: transitiondemo [--headless OUTDIR]\n"
    "Runs the twelve effects of the main window's transition list one after another in a 780 x 570\n"
    "window that switches between two screens (pdata/lev1.bmp and lev2.bmp of the program folder, or\n"
    "two drawn pictures where those are missing).\n"
    "  --headless OUTDIR  show nothing; write the middle frame of each effect to OUTDIR as PNG\n";

// Where the middle frames go; empty on a display.
std::string OutDir;
platform::HWND ShowWindow = 0;
int EffectNumber = 0;
int FramesDrawn = 0;
bool WriteFailed = false;

// An effect that writes the screen once a frame at or past the middle of its pass is shown.
template <class TEffect>
class TMiddleFrame : public TEffect {
public:
  explicit TMiddleFrame(platform::TComponent* owner) : TEffect(owner) {}

protected:
  void Initialize(transitions::TTETransitionData& data, int& frameCount) override {
    TEffect::Initialize(data, frameCount);
    FState = sWaiting;
  }
  void DrawFrame(transitions::TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    // The frame drawn last is on the screen now.
    if (FState == sShown) Save();
    TEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
    ++FramesDrawn;
    if (FState == sWaiting && 2 * frame >= frameCount) FState = sShown;
  }

private:
  void Save() {
    FState = sSaved;
    if (OutDir.empty()) return;
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s.png", EffectNumber, this->ClassName().c_str());
    const std::string path = (std::filesystem::path(OutDir) / name).string();
    try {
      platform::TUiDriver().SaveWindowShot(ShowWindow, path);
    } catch (const platform::Exception& e) {
      std::fprintf(stderr, "transitiondemo: %s: %s\n", path.c_str(), e.what());
      WriteFailed = true;
    }
  }

  enum { sWaiting, sShown, sSaved } FState = sWaiting;
};

// Keeps a shown window alive for a while between effects.
void Pause(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    platform::Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int Run(const tools::TToolArgs& args) {
  const char* outDir = args.Value("--headless");
  if (outDir) {
    OutDir = outDir;
    std::error_code error;
    std::filesystem::create_directories(OutDir, error);
    if (error || !std::filesystem::is_directory(OutDir)) {
      std::fprintf(stderr, "transitiondemo: cannot make the folder %s\n", outDir);
      return 1;
    }
    setenv("LUDRA_DISPLAY", "headless", 1);
  }
  const std::string display = platform::InstallDisplay();
  tools::TTransitionShow show(args.DefaultProgramDir());
  if (show.DrawnPictures) std::printf("transitiondemo: no demo backgrounds in the program folder; drawn pictures stand in\n");
  auto* list = new transitions::TTransitionList(show.Form);
  tools::AddMainWindowEffects<TMiddleFrame>(list, show.Form);
  show.Form->Show();
  ShowWindow = show.Form->Handle();
  platform::TUiDriver driver;
  driver.RunUntilIdle();
  if (!outDir) Pause(500);
  for (int i = 0; i < list->Count(); ++i) {
    transitions::TTransitionEffect* effect = list->GetTransition(i);
    EffectNumber = i + 1;
    FramesDrawn = 0;
    const auto start = std::chrono::steady_clock::now();
    if (effect->Prepare(show.Form, show.Form->ClientRect())) {
      show.Swap();
      effect->Execute();
    } else {
      show.Swap();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    driver.RunUntilIdle();
    std::printf("%2d %-22s %4d frames in %4.0f ms\n", i + 1, effect->ClassName().c_str(), FramesDrawn, ms);
    std::fflush(stdout);
    if (!outDir) Pause(400);
  }
  std::printf("transitiondemo: %d effects on the %s display%s%s\n", list->Count(), display.c_str(),
              outDir ? ", middle frames in " : "", outDir ? outDir : "");
  platform::ResetUi();
  return WriteFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {{"--headless", true}}, 0, 0);
  if (args.Done()) return args.Status();
  try {
    return Run(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "transitiondemo: %s\n", e.what());
    return 1;
  }
}
