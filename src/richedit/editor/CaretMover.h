#pragma once
// The caret of the editable document: the positions of its screen line measured from the drawn
// text, where it is drawn, the current styles that follow it, and its moves by character, word,
// line, page and document. The state lives in the data's TDVCaretState; this class works on it.
// The selection's end follows the caret (its anchor too unless a move extends the selection).
#include <cstdint>

#include "richdoc/items/CustomItemInfo.h"

namespace richedit {

class TDVEditDVData;
struct TDVCaretState;

class TDVCaretMover {
public:
  explicit TDVCaretMover(TDVEditDVData& data);

  // Rebuilds the positions of the caret draw line's screen line; hint is the wanted offset in the
  // caret draw line minus 2 (-1: before its first character).
  void BuildCaretPositions(int hint);
  // Makes the caret's height, the current styles and the view agree with the caret.
  void ApplyCaret(bool scrollIntoView, bool updateControls, bool keepStyles);
  // Puts the caret at an item position (past a list marker) and shows it; applyPara gives the
  // current paragraph style to the caret's paragraph.
  void PlaceCaretAtItem(int itemNo, int offs, bool applyPara);
  // The caret after the selection was set elsewhere (the selection's end).
  void FollowSelection(bool repaint);
  // After a format: keepPosition puts the caret back at the item position it had; otherwise it
  // goes before the first item.
  void AfterFormat(bool keepPosition, int itemNo, int offs);

  // Each true when the caret would leave the document.
  bool MoveLeft(bool shift, bool ctrl);
  bool MoveRight(bool shift, bool ctrl);
  bool MoveUp(bool shift, bool ctrl);
  bool MoveDown(bool shift, bool ctrl);
  void MoveHome(bool shift, bool documentStart);
  void MoveEnd(bool shift, bool documentEnd);
  void MovePageUp(bool shift);
  void MovePageDown(bool shift);
  // Paragraph steps of Shift-moves in paragraph selection mode: the start of the paragraph before
  // the caret's, the end of the one after it (the caret's own at the document's ends).
  void MoveToPrevParaStart();
  void MoveToNextParaEnd();

  // The caret as an item position (-1, -1 without a caret).
  int CaretItemNo() const;
  int CaretOffset() const;
  bool IsCaretAtLineStart() const;
  bool IsCaretAtLineEnd() const;
  bool IsCaretOnLastLine() const;
  // Client coordinates of the caret's top left.
  void GetCaretClientPoint(int& x, int& y) const;

private:
  // The system caret of the focused control at the caret (none for a read-only editor with
  // dvoHideReadOnlyCaret, or while the drop caret shows); height is stored as the caret height.
  void PlaceSystemCaret(int caretX, int caretTop, int lineHeight, int height);
  bool IsMarkerLine(int line) const;
  bool LinesUsable() const;
  bool HasCaret() const;
  // The caret at (line, line offset): positions rebuilt there.
  void SetCaretAtLine(int line, int lineOffs);
  // The selection follows the caret, then the caret is shown.
  void Finish(bool shift, bool scrollIntoView);
  bool StepLeft();
  bool StepRight();
  // Ctrl: the word start before (after) the caret in its text item; false when there is none.
  bool WordLeft();
  bool WordRight();
  bool MoveVertically(bool up, bool shift, bool ctrl);
  // The item the caret stands before (dvcmRight) or after (dvcmLeft) may take the caret inside.
  bool OfferToItem(richdoc::TDVCaretMove direction);
  // A Shift-move in paragraph selection mode while the selection spans paragraphs.
  bool ParagraphSteps(bool shift) const;

  TDVEditDVData& D;
  TDVCaretState& C;
};

}  // namespace richedit
