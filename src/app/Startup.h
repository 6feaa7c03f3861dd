#pragma once
// The program's start-up steps up to the main window.
#include <functional>

#include "platform/base/AnsiString.h"

namespace app {

using platform::AnsiString;

constexpr const char* ApplicationTitle = "Ludra";

enum TStartupResult {
  srRun,         // go on to the main window
  srAnotherCopy  // another copy runs and only one may: end quietly
};

// Sets ProgramDir from the program file's path, reads the options file there into the option
// variables, applies the single-instance guard when OnlyCopy is set, removes the temporary files
// interrupted saves of the options and favourites left and sets ContentRoot.
TStartupResult StartUp(const AnsiString& programFile,
                       const std::function<bool()>& anotherCopyRunning = nullptr);

}  // namespace app
