#pragma once
// The window system: one instance serves the process and owns its parts, each with one job:
//   TWindowTree     handles, classes, parents and children in z-order, hit testing
//   TWindowManager  creating, destroying, placing, showing and reshaping windows
//   TThreadQueues   the per-thread message queues; the only part other threads may touch
//   TMessageLoop    peeking, waiting for and delivering messages
//   TTimerTable     SetTimer's timers
//   TInputState     pointer, keys, focus, activation, capture, hover
//   TCaret          the caret
//   TCursorTable    the cursor shown and the bitmap cursors
//   TPainter        update regions, the paint cycle, window DCs, scrolling
//   TVirtualScreen  screen size, the display back end, presenting and composing
// The Win32-shaped functions of WinApi.h forward to these parts. Threads other than the interface
// thread may only post (PostMessage, PostThreadMessage: TThreadQueues, behind its one lock); a
// post wakes the loop that waits for it. ResetWindowSystem() gives tests a fresh system in one call.
#include <memory>

#include "platform/ui/windows/Caret.h"
#include "platform/ui/windows/CursorTable.h"
#include "platform/ui/windows/DisplayBackend.h"
#include "platform/ui/windows/InputState.h"
#include "platform/ui/windows/MessageLoop.h"
#include "platform/ui/windows/Painter.h"
#include "platform/ui/windows/ThreadQueues.h"
#include "platform/ui/windows/TimerTable.h"
#include "platform/ui/windows/VirtualScreen.h"
#include "platform/ui/windows/Window.h"
#include "platform/ui/windows/WindowManager.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {

class TWindowSystem {
public:
  TWindowSystem();
  ~TWindowSystem();
  TWindowSystem(const TWindowSystem&) = delete;
  TWindowSystem& operator=(const TWindowSystem&) = delete;

  TWindowTree& Tree() { return FTree; }
  TWindowManager& Manager() { return FManager; }
  TThreadQueues& Queues() { return FQueues; }
  TMessageLoop& Loop() { return FLoop; }
  TTimerTable& Timers() { return FTimers; }
  TInputState& Input() { return FInput; }
  TCaret& Caret() { return FCaret; }
  TCursorTable& Cursors() { return FCursors; }
  TPainter& Painter() { return FPainter; }
  TVirtualScreen& Screen() { return FScreen; }

  // Shortcuts the tests and the benchmark drive the whole system by.
  TDisplayBackend& Backend() { return FScreen.Backend(); }
  std::unique_ptr<TDisplayBackend> SetBackend(std::unique_ptr<TDisplayBackend> backend);
  void SetDesktopColor(TColor c) { FScreen.SetDesktopColor(c); }
  void FlushPresents() { FScreen.FlushPresents(); }
  void InjectMouseMove(TPoint screen) { FInput.InjectMouseMove(screen); }
  void InjectMouseButton(int button, bool down, TPoint screen) { FInput.InjectMouseButton(button, down, screen); }
  void InjectKey(int vk, bool down) { FInput.InjectKey(vk, down); }
  int BeepCount() const { return FInput.BeepCount(); }
  bool CaretDrawn() const { return FCaret.Drawn(); }

private:
  // Declared in the order they are built; each is handed the parts it calls on (some are
  // bound before they are built, which is fine as nothing is called during construction).
  TWindowTree FTree;
  TVirtualScreen FScreen{FTree};
  TThreadQueues FQueues{FInput};
  TTimerTable FTimers{FTree};
  TCursorTable FCursors{FScreen};
  TCaret FCaret{FTree, FPainter};
  TPainter FPainter{FTree, FScreen, FCaret, FManager};
  TInputState FInput{FTree, FScreen, FQueues, FManager};
  TWindowManager FManager{FTree, FScreen, FQueues, FTimers, FInput, FCaret, FPainter};
  TMessageLoop FLoop{FTree, FScreen, FQueues, FTimers, FInput, FCaret, FPainter};
};

TWindowSystem& WindowSystem();
// Destroys every window, queue, timer and DC and starts a fresh window system (the back end is
// kept unless another is given).
void ResetWindowSystem(std::unique_ptr<TDisplayBackend> backend = nullptr);

}  // namespace platform
