/*
 * Runs Execute on its own std::thread and reports its start, entry and end to the virtual clock,
 * if one is in use.
 */
#include "platform/base/Thread.h"

#include <system_error>

#include "platform/base/Clock.h"

namespace platform {

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Start() {
  if (FThread.joinable()) return;
  auto* clock = dynamic_cast<TVirtualClock*>(&AppClock());
  if (clock) clock->ThreadStarting();
  try {
    FThread = std::thread([this, clock] {
      if (clock) clock->ThreadEntered();
      Execute();
      if (clock) clock->ThreadEnded();
    });
  } catch (const std::system_error&) {
    // No thread came to be, so the ThreadStarting above is balanced here.
    if (clock) clock->ThreadEnded();
    throw;
  }
}

void TThread::Terminate() {
  // Only the first call goes on to TerminatedSet.
  if (FTerminated.exchange(true)) return;
  TerminatedSet();
}

void TThread::WaitFor() {
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

}  // namespace platform
