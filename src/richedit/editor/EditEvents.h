#pragma once
// What the editable document data tells the editor control holding it. The control implements it
// and hands itself to its data when the data is made; a data without one (in a plain view, or
// once its control is gone) edits without asking and reports to no one.
#include <cstdint>

namespace richedit {

class TDVEditEvents {
public:
  // The gate of every edit: false refuses it (the control beeps). allowWhileCaptured: asked
  // while an item holds the mouse.
  virtual bool BeforeChange(bool allowWhileCaptured) = 0;
  // The document changed (clearRedo: the redo list goes).
  virtual void Change(bool clearRedo) = 0;
  // A drag of the selection out of this document ended; moved: the selection is to go.
  virtual void DragSourceForgotten(bool moved) = 0;
  // An item's extra integer property set as one undo group (the control's recorded setter).
  virtual void SetItemExtraIntPropertyEd(int itemNo, int prop, int32_t value, bool autoReformat) = 0;
  // The caret moved somewhere the control's keys did not take it (an item began a selection of
  // its own, say).
  virtual void CaretMoved() = 0;

protected:
  ~TDVEditEvents() = default;
};

}  // namespace richedit
