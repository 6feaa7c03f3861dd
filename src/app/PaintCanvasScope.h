#pragma once
// Binds a control's canvas to the DC a paint message brings for as long as the scope lives, so
// the canvas never keeps a DC its caller is about to let go of.
#include "platform/ui/ControlCanvas.h"

namespace app {

class TPaintCanvasScope {
public:
  // A null DC binds nothing: the canvas keeps fetching the control's own window DC.
  TPaintCanvasScope(platform::TControlCanvas& canvas, platform::HDC dc) : FCanvas(canvas), FBound(dc != nullptr) {
    if (!FBound) return;
    FCanvas.FreeHandle();
    FCanvas.Lock();
    FCanvas.SetHandle(dc);
  }
  ~TPaintCanvasScope() {
    if (!FBound) return;
    FCanvas.SetHandle(nullptr);
    FCanvas.Unlock();
  }
  TPaintCanvasScope(const TPaintCanvasScope&) = delete;
  TPaintCanvasScope& operator=(const TPaintCanvasScope&) = delete;

private:
  platform::TControlCanvas& FCanvas;
  bool FBound;
};

}  // namespace app
