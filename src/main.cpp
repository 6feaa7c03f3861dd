// The Ludra program: start-up, then the main window.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/Startup.h"
#include "platform/base/Path.h"

int main(int, char** argv) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  if (app::StartUp(platform::FromNativePath(exe.string())) == app::srAnotherCopy) return 0;
  // The main window is not part of the program yet, so start-up ends here.
  std::puts("Ludra: start-up done; the main window is not available yet.");
  return 0;
}
