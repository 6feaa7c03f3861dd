#pragma once
// Restores a DC's whole drawing state (origin and clip included) when the scope ends.
#include "platform/gfx/drawing/DeviceContext.h"

namespace transitions {

class TSavedDC {
public:
  explicit TSavedDC(platform::HDC dc) : FDC(dc), FLevel(platform::SaveDC(dc)) {}
  ~TSavedDC() { platform::RestoreDC(FDC, FLevel); }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

private:
  platform::HDC FDC;
  int FLevel;
};

}  // namespace transitions
