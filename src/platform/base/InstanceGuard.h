#pragma once
// A name that one running process at a time can hold, per user. The hold ends with the process
// (however it ends), so a crashed copy never blocks the next start. A process that finds the name
// taken can knock, and the holder hears it (to bring itself forward, say).
#include <string>
#include <string_view>

namespace platform {

enum TInstanceGuardState {
  igsAcquired,      // this guard holds the name
  igsHeldElsewhere, // another holder has it (another process, or another guard of this one)
  igsUnavailable    // the name could not be checked at all
};

class TInstanceGuard {
public:
  // Tries to take the name at once.
  explicit TInstanceGuard(std::string_view name);
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  TInstanceGuardState State() const { return FState; }
  // Held: whether another process of this user knocked since the last call (every waiting knock
  // is taken). Never blocks.
  bool Knocked();
  // Not held: tells the holder that another copy wanted to start; false when no holder heard.
  bool Knock() const;

private:
  std::string FAddress;
  int FSocket = -1;
  TInstanceGuardState FState = igsUnavailable;
};

}  // namespace platform
