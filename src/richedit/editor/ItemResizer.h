#pragma once
// The eight handles around the one resizable picture or control selected: drawn over the
// document, hit by the pointer, and dragged with a dotted frame that shows the new size (keeping
// the proportions with Shift or on a corner, symmetric about the centre with Ctrl). The resizer
// changes nothing in the document; the editable data applies the size it ends with.
#include <cstdint>

#include "platform/ui/forms/ControlTypes.h"
#include "richedit/editor/EditorState.h"

namespace platform {
class TCanvas;
}

namespace richdoc {
class TCustomDVItemInfo;
class TDVDrawLineInfo;
}

namespace richedit {

class TDVItemResizer : public TDVResizerSlot::TResizer {
public:
  // Handles in this order: corners clockwise from the top left, then the middles of the top,
  // right, bottom and left edges.
  static constexpr int HandleCount = 8;

  TDVItemResizer(richdoc::TDVDrawLineInfo* drawLine, int drawLineIndex, richdoc::TCustomDVItemInfo* item);

  void DrawHandles(platform::TCanvas& canvas, int hScroll, int vScroll) const;
  // Client coordinates; the first handle whose drawn place is within 3 pixels in both directions.
  bool HitTest(int x, int y, int& handle, int vScroll, int hScroll) const;
  static platform::TCursor GetHandleCursor(int handle);
  bool BeginDrag(int x, int y, int vScroll, int hScroll);
  void DragTo(platform::TShiftState shift, int x, int y, int vScroll, int hScroll);
  // Drawn in the inverting pen: twice erases it.
  void DrawDragFrame(platform::TCanvas& canvas, int hScroll, int vScroll) const;
  void EndDrag();
  void CancelDrag();

  // The item's size (its piece's at creation, the dragged one after a drag ended).
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  richdoc::TDVDrawLineInfo* DrawLine() const { return FDrawLine; }
  int DrawLineIndex() const { return FDrawLineIndex; }
  int ItemNo() const { return FItemNo; }
  richdoc::TCustomDVItemInfo* Item() const { return FItem; }
  bool Dragging() const { return FDragging; }
  bool Cancelled() const { return FCancelled; }
  // The dragged size relative to the item's top left corner.
  platform::TRect Frame() const { return {FFrameLeft, FFrameTop, FFrameRight, FFrameBottom}; }
  // The handle's exact place (without the drawing offset) and its drawn place, item-relative.
  void HandlePoint(int handle, int& x, int& y) const;
  void HandleDrawPoint(int handle, int& x, int& y) const;

private:
  int FWidth = 0;
  int FHeight = 0;
  richdoc::TDVDrawLineInfo* FDrawLine = nullptr;
  int FDrawLineIndex = -1;
  int FItemNo = -1;
  bool FDragging = false;
  bool FCancelled = false;
  int FGrabX = 0;
  int FGrabY = 0;
  int FFrameLeft = 0;
  int FFrameTop = 0;
  int FFrameRight = 0;
  int FFrameBottom = 0;
  uint8_t FHandle = 0;
  richdoc::TCustomDVItemInfo* FItem = nullptr;
};

}  // namespace richedit
