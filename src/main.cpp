// The Ludra program: start-up, then the main window.
#include <cstdio>

#include "app/Startup.h"
#include "platform/base/Path.h"

int main(int, char** argv) {
  platform::AnsiString exe = platform::ProgramFileName();
  if (exe.empty()) exe = platform::ExpandFileName(platform::FromNativePath(argv[0]));
  if (app::StartUp(exe) == app::srAnotherCopy) return 0;
  // The main window is not part of the program yet, so start-up ends here.
  std::puts("Ludra: start-up done; the main window is not available yet.");
  return 0;
}
