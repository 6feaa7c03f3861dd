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
  struct TErase;

  // No selection: an item holding an inner selection erases its own.
  bool EraseInnerSelection();
  // The phases of an erase, in order. False: only a list marker was selected.
  bool NormaliseEnds(TErase& x) const;
  void PlanEnds(TErase& x) const;
  void SaveParaCheckpoint(const TErase& x);
  // The end item's head (or all of it) and the items between the ends.
  void DeleteEndAndMiddle(TErase& x);
  // The start item's tail, or the whole of it (an empty item left where its line would go).
  void DeleteFromStart(TErase& x);
  void JoinEndRest(TErase& x, int itemNo);
  // The caret's item joined with the next where they may merge, and its paragraph given one style.
  void MergeAtCaret(TErase& x);
  void FollowDropPosition(const TErase& x, int delta) const;

  bool IsMarker(int itemNo) const;
  // The part from..to of the item may be deleted (an empty part always).
  bool PartMayGo(int itemNo, int from, int to) const;
  bool RangeMayGo(int s, int so, int e, int eo) const;

  TDVEditDVData& D;
};

}  // namespace richedit
