#pragma once
// The rectangles one frame of an effect changed, which the engine copies to the render window one
// by one when there are several.
#include <vector>

#include "platform/base/Geometry.h"

namespace transitions {

class TFCDirtyRects {
public:
  // With ClipToBounds the rectangle is cut to Bounds and dropped when nothing is left (-1);
  // otherwise stored as it is. Answers its index.
  int Add(const platform::TRect& r);
  int Count() const { return static_cast<int>(FRects.size()); }
  // An index outside 0 .. Count - 1 raises EListError.
  platform::TRect GetRect(int index) const;
  void SetRect(int index, const platform::TRect& r);
  void Clear() { FRects.clear(); }

  bool ClipToBounds() const { return FClipToBounds; }
  void SetClipToBounds(bool value) { FClipToBounds = value; }
  // Cleared after every frame copied to the window.
  bool AutoClear() const { return FAutoClear; }
  void SetAutoClear(bool value) { FAutoClear = value; }
  const platform::TRect& Bounds() const { return FBounds; }
  void SetBounds(const platform::TRect& value) { FBounds = value; }

private:
  void CheckIndex(int index) const;
  std::vector<platform::TRect> FRects;
  bool FClipToBounds = false;
  bool FAutoClear = true;
  platform::TRect FBounds;
};

}  // namespace transitions
