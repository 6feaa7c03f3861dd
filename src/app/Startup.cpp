#include "app/Startup.h"

#include "app/Favourites.h"
#include "app/Options.h"
#include "app/funk.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"

namespace app {

TStartupResult StartUp(const AnsiString& programFile, const std::function<bool()>& anotherCopyRunning) {
  ProgramDir = platform::ExtractFileDir(programFile);
  ApplyOptions(ReadOptions(OptionsFileName()));
  if (OnlyCopy && (anotherCopyRunning ? anotherCopyRunning() : CheckSingleInstance())) return srAnotherCopy;
  // Saves cut short by a crash or a kill leave their temporary files behind.
  platform::RemoveStaleTempFiles(OptionsFileName());
  platform::RemoveStaleTempFiles(FavouritesFileName());
  ContentRoot = ProgramDir;
  return srRun;
}

}  // namespace app
