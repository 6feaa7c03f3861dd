#pragma once
// A canvas that draws on a control: a handed-in DC while the control paints, or otherwise a DC it
// fetches from the control's window (or, for a graphic control, its parent's, moved and clipped
// to the control).
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TControl;

class TControlCanvas : public TCanvas {
public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* value);
  // Gives back a fetched DC (the application does so for every canvas when idle).
  void FreeHandle();
  static void FreeDeviceContexts();

protected:
  void CreateHandle() override;

private:
  TControl* FControl = nullptr;
  HDC FFetched = nullptr;
  HWND FFetchedFrom = 0;
};

// Binds a control's canvas to the DC a paint message brings for as long as the scope lives, so the
// canvas never keeps a DC its caller is about to let go of. A null DC binds nothing: the canvas
// keeps fetching the control's own window DC.
class TPaintCanvasScope {
public:
  TPaintCanvasScope(TControlCanvas& canvas, HDC dc) : FCanvas(canvas), FBound(dc != nullptr) {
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
  TControlCanvas& FCanvas;
  bool FBound;
};

}  // namespace platform
