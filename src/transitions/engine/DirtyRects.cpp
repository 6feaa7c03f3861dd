/*
 * Keeps a list of changed rectangles in the order they were added, cutting new ones to the bounds
 * on request.
 */
#include "transitions/engine/DirtyRects.h"

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"

namespace transitions {

using namespace platform;

int TFCDirtyRects::Add(const TRect& r) {
  TRect stored = r;
  if (FClipToBounds) {
    stored = r.Intersect(FBounds);
    if (stored.IsEmpty()) return -1;
  }
  FRects.push_back(stored);
  return Count() - 1;
}

TRect TFCDirtyRects::GetRect(int index) const {
  CheckIndex(index);
  return FRects[static_cast<size_t>(index)];
}

void TFCDirtyRects::SetRect(int index, const TRect& r) {
  CheckIndex(index);
  // Stored as given: the clipping in Add is not applied here, so an entry may reach outside Bounds
  // or be empty.
  FRects[static_cast<size_t>(index)] = r;
}

void TFCDirtyRects::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
}

}  // namespace transitions
