#include "app/Startup.h"

#include "app/Favourites.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/funk.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"

namespace app {

TStartupResult StartUp(const AnsiString& programFile, const std::function<bool()>& anotherCopyRunning) {
  TProgramState& state = Program();
  state.ProgramDir = platform::ExtractFileDir(programFile);
  ApplyOptions(ReadOptions(OptionsFileName()));
  if (state.Options.OnlyCopy && (anotherCopyRunning ? anotherCopyRunning() : CheckSingleInstance()))
    return srAnotherCopy;
  // Saves cut short by a crash or a kill leave their temporary files behind.
  platform::RemoveStaleTempFiles(OptionsFileName());
  platform::RemoveStaleTempFiles(FavouritesFileName());
  state.ContentRoot = state.ProgramDir;
  return srRun;
}

}  // namespace app
