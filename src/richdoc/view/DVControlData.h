#pragma once
// Formatted document data with keyboard focus over its embedded controls and active items (Tab
// walks them, then the rest of the form), a focus frame round a focused item that is not a
// control, and painting through an off-screen picture.
#include <cstdint>
#include <vector>

#include "richdoc/format/CustomDVFormattedData.h"

namespace richdoc {

class TDVControlData : public TCustomDVFormattedData {
public:
  TDVControlData() = default;
  std::string ClassName() const override { return "TDVControlData"; }

  // Forgets the focused item as well.
  void ClearDrawLines() override;

  // The focused item among this document's items, its index inside the document that holds it
  // and that document (-1, -1, null: none).
  int FocusedItemNo() const { return FFocusedItemNo; }
  int FocusedItemNoInData() const { return FFocusedInDataNo; }
  TCustomDVFormattedData* FocusedData() const { return FFocusedData; }
  uint32_t ControlDataFlags() const { return FFlags; }
  // The item focused before loses focus when it still exists and is another; then (data, itemNo)
  // is stored (null data or -1: none).
  void SetFocusedItem(TCustomDVFormattedData* data, int itemNo);
  // Moves the focus to the next (previous) focusable item after the one holding it (or the item
  // of control when control is one of the document's embedded controls) and shows it; past the
  // last one to the next tab stop of the form outside the document, and failing that round to the
  // document's first (last). Nothing changes when nothing can take the focus.
  // A control inside an item (a table's cell) goes on inside that item first.
  void DoTabNavigation(bool forward, platform::TWinControl* control);
  // One of the document's controls took the keyboard focus (a click on it, say): its item, in
  // this document or one nested in an item, becomes the focused one.
  void ControlFocused(const platform::TControl* control);
  // Enter on the focused item: a hyperlink fires its jump.
  void ExecuteFocusedItem();
  // The focus frame's rectangles (client coordinates), one pixel outside every draw line of the
  // focused item; none when no active item other than a control is focused.
  std::vector<platform::TRect> FocusFrameRects() const;

  // Paints the clip rectangle (client coordinates) into an off-screen picture and copies it to the
  // canvas, then draws the focus frame. A painting failure is shown as "Error:" and its message at
  // the top left, in red on white.
  void PaintBuffered(platform::TCanvas& canvas, const platform::TRect& clip);

  // Mouse up repaints the focus frame after the click; deselecting forgets the focused item.
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  void UnfocusItem() override;
  void SetFocusedItemNo(int itemNo) override;

private:
  void FocusItem(int itemNo);
  // The next tab stop of the form outside the owning control, null when none.
  platform::TWinControl* NextOutsideControl(bool forward) const;
  void InvalidateFocusFrame();
  void ForgetFocus();

  int FFocusedItemNo = -1;
  int FFocusedInDataNo = -1;
  TCustomDVFormattedData* FFocusedData = nullptr;
  uint32_t FFlags = 1;
};

}  // namespace richdoc
