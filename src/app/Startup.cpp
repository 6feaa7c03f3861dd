#include "app/Startup.h"

#include "app/Options.h"
#include "app/funk.h"
#include "platform/base/Path.h"

namespace app {

TStartupResult StartUp(const AnsiString& programFile, const std::function<bool()>& anotherCopyRunning) {
  ProgramDir = platform::ExtractFileDir(programFile);
  ApplyOptions(ReadOptions(OptionsFileName()));
  if (OnlyCopy && (anotherCopyRunning ? anotherCopyRunning() : CheckSingleInstance())) return srAnotherCopy;
  ContentRoot = ProgramDir;
  return srRun;
}

}  // namespace app
