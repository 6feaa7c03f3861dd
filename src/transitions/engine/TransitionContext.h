#pragma once
// The state the transitions share across the process: only one transition may be prepared at a
// time, one flicker-free effect serves the form container and the per-form component, an
// off-screen render knows the bitmap it fills (renders nest), renders leave refresh marks for the
// windows they painted, the display's depth and the processor's vector unit are looked at once,
// the translucent fill keeps its last tables and background paints nest in one composition. All of it lives here, so a test can
// start from scratch with ResetTransitionContext.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/windows/WinTypes.h"

namespace transitions {

class TFlickerFreeTransition;
struct TTranslucencyTables;

struct TTransitionContext {
  TTransitionContext();
  ~TTransitionContext();
  TTransitionContext(const TTransitionContext&) = delete;
  TTransitionContext& operator=(const TTransitionContext&) = delete;

  // Some effect is prepared.
  bool TransitionPrepared = false;
  // The bitmap the innermost running render fills, or null.
  platform::TBitmap* RenderTargetBitmap = nullptr;
  // Per window a render painted: whether its frame is to be painted again after the transition
  // (see RefreshAfterRender). Kept here rather than in the controls, whose Tag values are theirs.
  std::unordered_map<platform::HWND, bool> RefreshMarks;
  int DeviceBits = 0;                                         // 0: not read yet
  platform::TPixelFormat DeviceFormat = platform::pfDevice;  // pfDevice: not worked out yet
  std::unique_ptr<TFlickerFreeTransition> FlickerFree;       // made on first use
  int HasMMX = -1;                                            // -1: not probed yet
  // The bitmap the innermost running background paint composes in, or null.
  platform::TBitmap* CompositionBitmap = nullptr;

  // The translucent fill's tables, made on first use.
  TTranslucencyTables& TranslucencyTables();

private:
  std::unique_ptr<TTranslucencyTables> FTranslucencyTables;
};

TTransitionContext& TransitionContext();
// The process-wide flicker-free effect (FlickerFreeWhenDisabled set), made on first use.
TFlickerFreeTransition& FlickerFreeTransition();
// Frees the shared effect and forgets everything above.
void ResetTransitionContext();

}  // namespace transitions
