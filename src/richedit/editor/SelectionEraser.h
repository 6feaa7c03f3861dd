#pragma once
// Erasing the selection, and whether it may be erased: delete protection of items and text
// styles, modify protection of partly selected text, read-only paragraphs touched only whole,
// and paragraph checkpoints, which keep their paragraph from being merged into another and move
// to a surviving item of their paragraph when their own item goes. One undo group per erase.
#include "richedit/table/DVTableHost.h"

namespace richedit {

class TDVEditDVData;

class TDVSelectionEraser {
public:
  explicit TDVSelectionEraser(TDVEditDVData& data) : D(data) {}

  bool CanEraseSelection();
  // True when there was nothing to erase or it was erased; false (beep) when refused.
  bool EraseSelection();

private:
  bool IsMarker(int itemNo) const;
  // The part from..to of the item may be deleted (an empty part always).
  bool PartMayGo(int itemNo, int from, int to) const;
  bool RangeMayGo(int s, int so, int e, int eo) const;

  TDVEditDVData& D;
};

}  // namespace richedit
