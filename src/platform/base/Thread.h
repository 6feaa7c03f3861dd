#pragma once
// A thread object after the component library's: Execute runs on a thread of its own once Start is
// called; Terminate asks it to finish (Execute watches Terminated) and WaitFor joins it. A thread
// started under the virtual clock keeps step with it (see TVirtualClock). A derived class ends and
// joins its thread in its own destructor, before the members Execute uses go; Execute lets no
// exception out.
#include <atomic>
#include <thread>

namespace platform {

class TThread {
public:
  TThread() = default;
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Joins the thread; nothing when it was never started or is joined already.
  void WaitFor();

protected:
  virtual void Execute() = 0;
  // Called by Terminate, so that a thread waiting for work can be woken.
  virtual void TerminatedSet() {}

private:
  std::thread FThread;
  std::atomic<bool> FTerminated = false;
};

}  // namespace platform
