#pragma once
// The inverting figure an item shows while the mouse drags it (a table's column or row border):
// the item registers how to draw it, the document moves it with the mouse and erases it around
// painting. Drawing it twice erases it, so the shown flag is all the state it needs.
#include <functional>

#include "platform/base/Geometry.h"

namespace richdoc {

class TCustomDVFormattedData;
class TCustomDVItemInfo;

class TDVXorFigure {
public:
  using TDrawProc = std::function<void(TCustomDVFormattedData* data, int x, int y)>;

  void Register(TDrawProc proc, const TCustomDVItemInfo* owner) {
    FProc = std::move(proc);
    FOwner = owner;
    FShown = false;
  }
  void Unregister() {
    FProc = nullptr;
    FOwner = nullptr;
    FShown = false;
  }
  bool Registered() const { return static_cast<bool>(FProc); }
  bool IsRegisteredBy(const TCustomDVItemInfo* owner) const { return Registered() && FOwner == owner; }
  bool Shown() const { return FShown; }
  void SetPoint(int x, int y) { FPoint = {x, y}; }
  // Draws at the stored point and flips the shown flag.
  void Toggle(TCustomDVFormattedData* data) {
    if (!FProc) return;
    FProc(data, FPoint.X, FPoint.Y);
    FShown = !FShown;
  }

private:
  TDrawProc FProc;
  const TCustomDVItemInfo* FOwner = nullptr;
  platform::TPoint FPoint;
  bool FShown = false;
};

}  // namespace richdoc
