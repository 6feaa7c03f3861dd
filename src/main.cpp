// The Ludra program: start-up, then the main window and the message loop until it closes.
#include "app/BackForm1.h"
#include "app/Startup.h"
#include "platform/base/Path.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"

int main(int, char** argv) {
  platform::AnsiString exe = platform::ProgramFileName();
  if (exe.empty()) exe = platform::ExpandFileName(platform::FromNativePath(argv[0]));
  platform::Application->Initialize();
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
