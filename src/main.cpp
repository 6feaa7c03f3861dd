// The Ludra program: start-up, then the main window and the message loop until it closes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/BackForm1.h"
#include "app/Startup.h"
#include "platform/base/Path.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WindowSystem.h"

namespace {

// The first form shown, or with mainOnly the main form, once it is shown; null before.
platform::TForm* ShownForm(bool mainOnly) {
  if (mainOnly) {
    platform::TForm* main = platform::Application->MainForm();
    return main && main->Visible() ? main : nullptr;
  }
  for (int i = 0; i < platform::Screen->FormCount(); ++i)
    if (platform::TForm* form = platform::Screen->Forms(i); form->Visible()) return form;
  return nullptr;
}

// For start-up measurements (bench_startup): with LUDRA_STARTUP_PROBE set, the program prints its
// resident size, and whether the media and speech libraries are loaded, when it first waits with
// the main window shown and painted, and ends there; with LUDRA_STARTUP_PROBE=first, when it
// first waits with any window painted (the start-up clip's, when there is one).
void InstallStartupProbe() {
  const char* probe = std::getenv("LUDRA_STARTUP_PROBE");
  if (!probe) return;
  const bool mainOnly = std::string(probe) != "first";
  platform::Application->OnIdle = [mainOnly](platform::TObject*, bool&) {
    platform::TForm* main = ShownForm(mainOnly);
    if (!main || platform::WindowSystem().Loop().HasPendingWork()) return;
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    bool media = false, speech = false;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
      media = media || line.find("libavcodec") != std::string::npos;
      speech = speech || line.find("libespeak") != std::string::npos;
    }
    std::printf("first paint: resident-kb=%ld media=%d speech=%d width=%d height=%d\n",
                resident * (::sysconf(_SC_PAGESIZE) / 1024), media, speech, main->Width(), main->Height());
    std::fflush(stdout);
    ::_exit(0);
  };
}

}  // namespace

int main(int, char** argv) {
  platform::AnsiString exe = platform::ProgramFileName();
  if (exe.empty()) exe = platform::ExpandFileName(platform::FromNativePath(argv[0]));
  platform::Application->Initialize();
  InstallStartupProbe();
  if (app::StartUp(exe) == app::srAnotherCopy) return 0;
  platform::InstallDisplay();
  platform::Application->SetTitle(app::ApplicationTitle);
  // A failure of the main window's start-up (a background picture that cannot be read, say) is
  // reported like any other and ends the program.
  bool created = false;
  platform::RunGuarded(nullptr, [&created] {
    platform::Application->CreateForm(app::BackForm);
    created = true;
  });
  if (!created) return 1;
  platform::Application->Run();
  platform::ResetUi();
  return 0;
}
