/*
 * Moves the caret of an editor document and keeps the selection, the current styles and the system
 * caret in step with it. The caret is CaretOffs, an index into Positions, which lists the places
 * on one screen line; CaretDrawItemNo names the draw line the place belongs to. A move within the
 * list changes the index, and a move to another line goes through SetCaretAtLine, which rebuilds
 * the list. Key moves that place the caret end in Finish, which sets the selection and calls
 * ApplyCaret. The list fits one layout only, so AfterFormat has to build it anew after a reformat.
 */
#include "richedit/editor/CaretMover.h"

#include <algorithm>

#include "richdoc/base/DocViewError.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/EditDVData.h"

namespace richedit {

using richdoc::TDVDrawLineInfo;

namespace {

constexpr int CaretMaxHeight = 1000;
constexpr int CaretWidth = 1;
constexpr int CaretVMargin = 0;
constexpr int CaretScrollMargin = 5;

}  // namespace

TDVCaretMover::TDVCaretMover(TDVEditDVData& data) : D(data), C(data.CaretState()) {}

bool TDVCaretMover::IsMarkerLine(int line) const {
  const int itemNo = D.DrawLines().GetItem(line)->ItemNo;
  return itemNo < D.GetItemCount() && D.GetItemStyle(itemNo) == richdoc::dvsListMarker;
}

// Draw lines that still answer for the items (between a change of the items and their reformat
// they may not).
bool TDVCaretMover::LinesUsable() const {
  // Testing the last line is enough as long as item numbers do not fall from line to line. Lines
  // laid out for 5 items fail the test once 4 are left.
  const int count = D.DrawLines().Count();
  return count > 0 && D.DrawLines().GetItem(count - 1)->ItemNo < D.GetItemCount();
}

// --- positions --------------------------------------------------------------------------------

void TDVCaretMover::BuildCaretPositions(int hint) {
  // hint is the wanted offset on the line minus 2. On the early return below the list stays empty
  // while CaretOffs keeps its old value, so the index has to be compared with the list's size
  // before use.
  C.Positions.clear();
  const int count = D.DrawLines().Count();
  if (C.CaretDrawItemNo >= count) C.CaretDrawItemNo = count - 1;
  int line = C.CaretDrawItemNo;
  if (line < 0 || !LinesUsable()) return;
  int first = 0, last = 0;
  D.GetScreenLineBounds(line, first, last);
  int from = first;
  if (IsMarkerLine(first) && first < last) {
    // The marker gets no position: the caret stands after it.
    from = first + 1;
    if (line == first) {
      line = from;
      hint = D.GetDrawLineStartOffset(line) - 2;
    }
  }
  for (int i = from; i <= last; ++i) {
    const TDVDrawLineInfo& d = *D.DrawLines().GetItem(i);
    const bool lineStart = i == from;
    if (D.GetItemStyle(d.ItemNo) >= 0) {
      const std::vector<int> xs = D.CaretPositions(i);
      // An index beyond the last measured x is held at it, so end spaces the line shed can share
      // the final x. The list needs at least one entry here.
      auto xAt = [&](int k) { return xs[static_cast<size_t>(std::min<int>(k, static_cast<int>(xs.size()) - 1))]; };
      // The place before a text piece is listed only at the line's start or for an empty piece, as
      // the previous piece's end already stands there. "abc" followed by "de" gives offsets 1 to 4
      // for the first and 2 to 3 for the second: 6 places for 5 characters.
      if (lineStart || d.Length == 0) C.Positions.push_back({d.Left, i, 1, 1});
      // The end spaces the line shed are stepped over as the last paragraph's kept ones are.
      const int length = std::max(d.Length, 0) + D.CharsLeftOffLine(i);
      for (int k = 1; k <= length; ++k) C.Positions.push_back({xAt(k), i, k + 1, 1});
    } else {
      if (lineStart) C.Positions.push_back({d.Left, i, 0, 1});
      // An item without text has offset 0 before it, listed only at the line's start, and 1 after
      // it. The shift of 2 instead of 1 puts the caret one pixel further right.
      C.Positions.push_back({d.Left + d.Width, i, 1, 2});
    }
  }
  // The position wanted on the caret draw line; a line start that the previous piece's end stands
  // for picks that end.
  const int wanted = hint + 2;
  int index = -1, firstOfLine = -1;
  for (int j = 0; j < static_cast<int>(C.Positions.size()); ++j) {
    const TDVCharPos& p = C.Positions[static_cast<size_t>(j)];
    if (p.DrawItemNo != line) continue;
    if (firstOfLine < 0) firstOfLine = j;
    if (p.Offset <= wanted) index = j;
  }
  // If offset 1 of "de" after "abc" is wanted, no place of that piece fits, as they begin at 2.
  // Its first index is 4, so 3 is taken, the end of "abc", and CaretDrawItemNo follows to that
  // piece.
  if (index < 0) index = firstOfLine > 0 ? firstOfLine - 1 : std::max(firstOfLine, 0);
  C.CaretOffs = C.Positions.empty() ? -1 : index;
  if (C.CaretOffs >= 0) C.CaretDrawItemNo = C.Positions[static_cast<size_t>(C.CaretOffs)].DrawItemNo;
}

void TDVCaretMover::SetCaretAtLine(int line, int lineOffs) {
  C.CaretDrawItemNo = line;
  BuildCaretPositions(lineOffs - 2);
}

// --- placement --------------------------------------------------------------------------------

void TDVCaretMover::ApplyCaret(bool scrollIntoView, bool /*updateControls*/, bool keepStyles) {
  if (C.CaretDrawItemNo < 0 || !LinesUsable()) {
    PlaceSystemCaret(0, 0, 0, 0);
    return;
  }
  // The caret is put back at the document's start before the throw, so that the next call does not
  // meet the same bad index.
  if (C.CaretOffs < 0 || C.CaretOffs >= static_cast<int>(C.Positions.size())) {
    C.CaretDrawItemNo = 0;
    BuildCaretPositions(D.GetDrawLineStartOffset(0) - 2);
    throw richdoc::EDocViewError("Invalid caret position. Please contact the developer, if you can reproduce this problem");
  }
  const TDVCharPos& pos = C.Positions[static_cast<size_t>(C.CaretOffs)];
  C.CaretDrawItemNo = pos.DrawItemNo;
  const TDVDrawLineInfo& d = *D.DrawLines().GetItem(pos.DrawItemNo);
  const int caretX = pos.X + pos.Shift - 1, caretTop = d.Top - 1;
  PlaceSystemCaret(caretX, caretTop, d.Height, std::min(d.Height + 2, CaretMaxHeight));
  if (!keepStyles) {
    const richdoc::TCustomDVItemInfo& item = *D.GetItem(d.ItemNo);
    D.SetCurParaStyle(item.ParaNo);
    int styleNo = item.StyleNo;
    // An item without text lends its associated text style if it has one, but a list marker does
    // not. With -1 the current text style stays.
    if (styleNo < 0) {
      const int associated = item.GetAssociatedTextStyleNo();
      styleNo = associated >= 0 && item.StyleNo != richdoc::dvsListMarker ? associated : -1;
    }
    const richdoc::TDVStyle* sheet = D.GetDVStyle();
    if (styleNo >= 0 && sheet && styleNo < const_cast<richdoc::TDVStyle*>(sheet)->TextStyles().Count()) {
      auto& styles = const_cast<richdoc::TDVStyle*>(sheet)->TextStyles();
      TDVCurrentStyles& cur = D.CurrentStyles();
      // A style with this protection is not taken over. The last one that was taken over comes
      // back instead, if it still exists and is not protected itself.
      if ((styles.Items(styleNo)->Protection() & richdoc::dvprDoNotAutoSwitch) != 0) {
        const int last = cur.LastAutoTextStyleNo;
        if (last >= 0 && last < styles.Count() && (styles.Items(last)->Protection() & richdoc::dvprDoNotAutoSwitch) == 0)
          D.SetCurTextStyle(last);
      } else {
        D.SetCurTextStyle(styleNo);
        cur.LastAutoTextStyleNo = styleNo;
      }
    }
  }
  // A link under the caret is lit as under the mouse.
  const richdoc::TCustomDVItemInfo& caretItem = *D.GetItem(d.ItemNo);
  const bool lit = (D.EditorSettings().Options & dvoNoCaretHighlightJumps) == 0 &&
                   caretItem.GetItemFlagForStyle(richdoc::dvisfHoverSensitive, D.GetDVStyle());
  D.LightJump(lit ? caretItem.JumpID : -1);
  // The margin is added above and below: a caret height of 22 asks for 22 + 2 * 5 = 32 pixels.
  if (scrollIntoView && C.CaretHeight > 0)
    D.ShowRect(caretX, caretTop - CaretScrollMargin, 1, C.CaretHeight + 2 * CaretScrollMargin);
}

void TDVCaretMover::PlaceSystemCaret(int caretX, int caretTop, int lineHeight, int height) {
  richdoc::TCustomDocView* view = D.View();
  const bool focused = view && D.IsControlFocused();
  // The system caret exists only while the control has the focus, made anew at each placement.
  if (C.CaretHeight != 0 && focused) {
    platform::HideCaret(view->Handle());
    platform::DestroyCaret();
  }
  // Stored before the returns below, because ApplyCaret scrolls by it even without the focus, and
  // the next placement takes a nonzero value as a sign that an old caret has to be destroyed.
  C.CaretHeight = height;
  // An item's inner selection or a cell editor at work shows no caret of this document.
  if (height == 0 || !focused || D.GetInnerSelectionItem() || view->GetInplaceEditor()) return;
  const richdoc::TDVDragDropCaretInfo* drop = D.GetDragDropCaretInfo();
  if (drop && drop->Shown) return;
  const TDVEditorSettings& settings = D.EditorSettings();
  if (settings.ReadOnly && (settings.Options & dvoHideReadOnlyCaret) != 0) return;
  platform::CreateCaret(view->Handle(), 0, CaretWidth, height + 2 * CaretVMargin);
  // Keeps the caret's foot on the line's bottom whatever its height. For a line at Top 200 and 20
  // high, unscrolled, caretTop is 199 and height 22, so y = 199 + 20 - 22 + 1 = 198 and the caret
  // ends at 220.
  platform::SetCaretPos(caretX - D.GetHScrollPos() - CaretWidth / 2,
                        caretTop + lineHeight - D.GetVScrollPos() - CaretVMargin - height + 1);
  platform::ShowCaret(view->Handle());
}

// With shift the selection's start stays as the anchor and its end goes to the caret; otherwise
// both ends meet there. An index out of range leaves the selection as it was.
void TDVCaretMover::Finish(bool shift, bool scrollIntoView) {
  if (C.CaretOffs >= 0 && C.CaretOffs < static_cast<int>(C.Positions.size())) {
    const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
    if (shift && D.SelStartLine() >= 0)
      D.SetSelectionLines(D.SelStartLine(), D.SelStartOffs(), p.DrawItemNo, p.Offset);
    else
      D.SetSelectionLines(p.DrawItemNo, p.Offset, p.DrawItemNo, p.Offset);
  }
  ApplyCaret(scrollIntoView, false, false);
  D.InvalidateControl();
}

// A list marker gives way to the item after it. The paragraph style is set last because Finish has
// already applied that of the item the caret landed on, which can be the previous one on the line.
void TDVCaretMover::PlaceCaretAtItem(int itemNo, int offs, bool applyPara) {
  if (itemNo < 0 || itemNo >= D.GetItemCount()) return;
  if (D.GetItemStyle(itemNo) == richdoc::dvsListMarker && itemNo + 1 < D.GetItemCount()) {
    ++itemNo;
    offs = D.GetItemStartOffset(itemNo);
  }
  int line = 0, lineOffs = 0;
  if (!D.ItemPosToDrawLinePos(itemNo, offs, line, lineOffs)) return;
  SetCaretAtLine(line, lineOffs);
  Finish(false, true);
  if (applyPara) D.SetCurParaStyle(D.GetItemPara(itemNo));
}

// Works the other way round from Finish: the caret is taken from the selection's end. ApplyCaret
// is called directly, since Finish without shift would collapse the selection.
void TDVCaretMover::FollowSelection(bool repaint) {
  if (D.SelEndLine() < 0 || D.SelEndLine() >= D.DrawLines().Count() || !LinesUsable()) return;
  int line = D.SelEndLine(), offs = D.SelEndOffs();
  if (IsMarkerLine(line) && line + 1 < D.DrawLines().Count()) {
    ++line;
    offs = D.GetDrawLineStartOffset(line);
    D.SetSelectionLines(D.SelStartLine(), D.SelStartOffs(), line, offs);
  }
  SetCaretAtLine(line, offs);
  ApplyCaret(repaint, true, false);
}

void TDVCaretMover::AfterFormat(bool keepPosition, int itemNo, int offs) {
  // No caret until it is placed below: dropping the selection can close a cell's editor, which
  // hands the focus back here and places the caret at once.
  C.Positions.clear();
  C.CaretDrawItemNo = -1;
  C.CaretOffs = -1;
  if (D.DrawLines().Count() == 0) return;
  int line = 0, lineOffs = D.GetDrawLineStartOffset(0);
  // The old place is given up if it is not to be kept, the item is gone or it has no line. The
  // failed lookup may have written to line and lineOffs, so both are set again.
  if (!keepPosition || itemNo < 0 || itemNo >= D.GetItemCount() || !D.ItemPosToDrawLinePos(itemNo, offs, line, lineOffs)) {
    line = 0;
    lineOffs = D.GetDrawLineStartOffset(0);
    if (IsMarkerLine(0) && D.DrawLines().Count() > 1) lineOffs = D.GetDrawLineStartOffset(line = 1);
    D.Deselect(nullptr, false);
  }
  SetCaretAtLine(line, lineOffs);
  if (C.CaretOffs >= 0 && D.SelStartLine() < 0) {
    const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
    D.SetSelectionLines(p.DrawItemNo, p.Offset, p.DrawItemNo, p.Offset);
  }
  // keepPosition is passed on as keepStyles: a reformat that keeps the caret's place leaves the
  // current styles alone.
  ApplyCaret(false, true, keepPosition);
}

// --- queries ----------------------------------------------------------------------------------

bool TDVCaretMover::HasCaret() const {
  return C.CaretOffs >= 0 && C.CaretOffs < static_cast<int>(C.Positions.size()) && LinesUsable() &&
         C.Positions[static_cast<size_t>(C.CaretOffs)].DrawItemNo < D.DrawLines().Count();
}

int TDVCaretMover::CaretItemNo() const {
  if (!HasCaret()) return -1;
  const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
  return D.DrawLines().GetItem(p.DrawItemNo)->ItemNo;
}

// Turns an offset in the piece into one in the item: a wrapped piece starting at character 11 with
// the caret at offset 3 gives 11 + 3 - 1 = 13. For an item without text the stored 0 or 1 is
// returned, and -1 means no caret.
int TDVCaretMover::CaretOffset() const {
  if (!HasCaret()) return -1;
  const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
  const TDVDrawLineInfo& d = *D.DrawLines().GetItem(p.DrawItemNo);
  return D.GetItemStyle(d.ItemNo) < 0 ? p.Offset : d.Offs + p.Offset - 1;
}

bool TDVCaretMover::IsCaretAtLineStart() const { return C.CaretOffs == 0; }

// Also true for an empty list with CaretOffs at -1, the state AfterFormat leaves in a document
// without lines.
bool TDVCaretMover::IsCaretAtLineEnd() const { return C.CaretOffs == static_cast<int>(C.Positions.size()) - 1; }

bool TDVCaretMover::IsCaretOnLastLine() const {
  if (C.CaretDrawItemNo < 0) return true;
  int first = 0, last = 0;
  D.GetScreenLineBounds(C.CaretDrawItemNo, first, last);
  return last == D.DrawLines().Count() - 1;
}

void TDVCaretMover::GetCaretClientPoint(int& x, int& y) const {
  x = y = 0;
  if (C.CaretOffs < 0 || C.CaretOffs >= static_cast<int>(C.Positions.size())) return;
  const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
  x = p.X + p.Shift - D.GetHScrollPos() - 1;
  y = D.DrawLines().GetItem(p.DrawItemNo)->Top - D.GetVScrollPos() - 1;
}

// --- moves ------------------------------------------------------------------------------------

bool TDVCaretMover::StepLeft() {
  // Returns true when there is nowhere to go. Crossing to the previous screen line lands at its
  // end, and a marker found there is skipped.
  if (C.CaretOffs > 0) {
    --C.CaretOffs;
    return false;
  }
  int first = 0, last = 0;
  D.GetScreenLineBounds(C.CaretDrawItemNo, first, last);
  int prev = first - 1;
  if (prev >= 0 && IsMarkerLine(prev)) --prev;
  if (prev < 0) return true;
  SetCaretAtLine(prev, D.GetDrawLineEndOffset(prev));
  return false;
}

bool TDVCaretMover::StepRight() {
  if (C.CaretOffs + 1 < static_cast<int>(C.Positions.size())) {
    ++C.CaretOffs;
    return false;
  }
  int first = 0, last = 0;
  D.GetScreenLineBounds(C.CaretDrawItemNo, first, last);
  int next = last + 1;
  if (next >= D.DrawLines().Count()) return true;
  if (IsMarkerLine(next) && next + 1 < D.DrawLines().Count()) ++next;
  SetCaretAtLine(next, D.GetDrawLineStartOffset(next));
  return false;
}

bool TDVCaretMover::WordLeft() {
  const int itemNo = CaretItemNo(), offs = CaretOffset();
  // On false MoveLeft makes a single step instead, so the search for a word stays within one text
  // item.
  if (itemNo < 0 || D.GetItemStyle(itemNo) < 0 || offs <= 1) return false;
  const platform::AnsiString& raw = D.GetItemTextRaw(itemNo);
  const richdoc::TDVItemOptions options = D.GetItem(itemNo)->ItemOptions;
  auto space = [&](int k) { return richdoc::IsItemCharSpace(raw, k, options); };
  // Goes back to a non-space that follows a space. In "one two" from the end, offset 8, it tries 7
  // and 6 and stops at 5, before the t.
  int p = offs - 1;
  while (p > 1 && !(!space(p) && space(p - 1))) --p;
  int line = 0, lineOffs = 0;
  if (!D.ItemPosToDrawLinePos(itemNo, p, line, lineOffs)) return false;
  SetCaretAtLine(line, lineOffs);
  return true;
}

bool TDVCaretMover::WordRight() {
  const int itemNo = CaretItemNo(), offs = CaretOffset();
  if (itemNo < 0 || D.GetItemStyle(itemNo) < 0) return false;
  const int length = D.GetItemLength(itemNo);
  if (offs > length) return false;
  const platform::AnsiString& raw = D.GetItemTextRaw(itemNo);
  const richdoc::TDVItemOptions options = D.GetItem(itemNo)->ItemOptions;
  // Passes the rest of the word, then the spaces: from offset 1 in "one two" p runs to 4 and then
  // to 5. At the item's end it stops at length + 1.
  int p = offs;
  while (p <= length && !richdoc::IsItemCharSpace(raw, p, options)) ++p;
  while (p <= length && richdoc::IsItemCharSpace(raw, p, options)) ++p;
  int line = 0, lineOffs = 0;
  if (!D.ItemPosToDrawLinePos(itemNo, p, line, lineOffs)) return false;
  // The end of a wrapped piece stands for the start of the next one: the word starts there.
  if (p <= length && lineOffs > D.GetDrawLineEndOffset(line) - 1 && line + 1 < D.DrawLines().Count())
    lineOffs = D.GetDrawLineStartOffset(++line);
  SetCaretAtLine(line, lineOffs);
  return true;
}

bool TDVCaretMover::OfferToItem(richdoc::TDVCaretMove direction) {
  if (!HasCaret()) return false;
  const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
  const int itemNo = D.DrawLines().GetItem(p.DrawItemNo)->ItemNo;
  // The item is asked only from the side the move enters by: offset 0 going right, 1 going left.
  // When TakeCaret accepts, the callers return without Finish.
  if (D.GetItemStyle(itemNo) >= 0 || p.Offset != (direction == richdoc::dvcmRight ? 0 : 1)) return false;
  return D.GetItem(itemNo)->TakeCaret(direction, 0);
}

bool TDVCaretMover::ParagraphSteps(bool shift) const {
  const richdoc::TDVStyle* sheet = D.GetDVStyle();
  // In paragraph mode, shifted moves go by whole paragraphs once the selection covers more than
  // one.
  return shift && sheet && sheet->SelectionMode() == richdoc::dvsmParagraph && D.IsSelectionMultiPara();
}

// A plain step offers the move to the item it crosses (an item the caret stands at, or the one a
// step to the next screen line lands on), so a table is entered from either side by one key.
bool TDVCaretMover::MoveLeft(bool shift, bool ctrl) {
  if (C.CaretDrawItemNo < 0) return true;
  if (ParagraphSteps(shift)) {
    MoveToPrevParaStart();
    return false;
  }
  const bool plain = !shift && !ctrl;
  if (plain && OfferToItem(richdoc::dvcmLeft)) return false;
  // Read before the step changes the index. The item landed on is offered the caret only if the
  // step crossed to another screen line; within a line that is left to the next key press.
  const bool lineStart = C.CaretOffs == 0;
  if (!(ctrl && WordLeft()) && StepLeft()) return true;
  if (plain && lineStart && OfferToItem(richdoc::dvcmLeft)) return false;
  Finish(shift, true);
  return false;
}

bool TDVCaretMover::MoveRight(bool shift, bool ctrl) {
  if (C.CaretDrawItemNo < 0) return true;
  if (ParagraphSteps(shift)) {
    MoveToNextParaEnd();
    return false;
  }
  const bool plain = !shift && !ctrl;
  if (plain && OfferToItem(richdoc::dvcmRight)) return false;
  const bool lineEnd = C.CaretOffs + 1 >= static_cast<int>(C.Positions.size());
  if (!(ctrl && WordRight()) && StepRight()) return true;
  if (plain && lineEnd && OfferToItem(richdoc::dvcmRight)) return false;
  Finish(shift, true);
  return false;
}

bool TDVCaretMover::MoveVertically(bool up, bool shift, bool ctrl) {
  if (C.CaretDrawItemNo < 0) return true;
  int first = 0, last = 0;
  D.GetScreenLineBounds(C.CaretDrawItemNo, first, last);
  int target = up ? first - 1 : last + 1;
  if (up && target >= 0 && IsMarkerLine(target)) --target;
  // Beyond the first or last line the view just scrolls to the document's edge. With shift the
  // selection first grows to the line's start or end, and only a further press scrolls. The result
  // is true either way.
  if (target < 0 || target >= D.DrawLines().Count()) {
    const bool atEnd = up ? C.CaretOffs == 0 : C.CaretOffs + 1 == static_cast<int>(C.Positions.size());
    if (!shift || atEnd) {
      D.ScrollTo(up ? 0 : D.DocumentHeight(), true);
    } else {
      C.CaretOffs = up ? 0 : static_cast<int>(C.Positions.size()) - 1;
      Finish(shift, true);
    }
    return true;
  }
  if (ParagraphSteps(shift)) {
    if (up)
      MoveToPrevParaStart();
    else
      MoveToNextParaEnd();
    return false;
  }
  // The x comes from the present position and no column is remembered, so passing a short line
  // pulls the caret in for the lines after it.
  const int x = C.Positions[static_cast<size_t>(C.CaretOffs)].X;
  int line = 0, offs = 0;
  D.FindDrawLineAt(x, D.DrawLines().GetItem(target)->Top + 1, line, offs, false);
  if (line < 0) return true;
  // The item under the caret's x on the line reached may take the caret (a table: the cell of
  // that column).
  const TDVDrawLineInfo& d = *D.DrawLines().GetItem(line);
  if (!shift && !ctrl && x >= d.Left && x < d.Left + d.Width && D.GetItemStyle(d.ItemNo) < 0 &&
      D.GetItem(d.ItemNo)->TakeCaret(up ? richdoc::dvcmUp : richdoc::dvcmDown, x - d.Left))
    return false;
  SetCaretAtLine(line, offs);
  Finish(shift, true);
  return false;
}

bool TDVCaretMover::MoveUp(bool shift, bool ctrl) { return MoveVertically(true, shift, ctrl); }

bool TDVCaretMover::MoveDown(bool shift, bool ctrl) { return MoveVertically(false, shift, ctrl); }

void TDVCaretMover::MoveToPrevParaStart() {
  if (!HasCaret()) return;
  int line = C.Positions[static_cast<size_t>(C.CaretOffs)].DrawItemNo;
  while (line > 0 && !D.IsDrawLineParaStart(line)) --line;
  if (line > 0) --line;
  while (line > 0 && !D.IsDrawLineParaStart(line)) --line;
  SetCaretAtLine(line, D.GetDrawLineStartOffset(line));
  Finish(true, true);
}

void TDVCaretMover::MoveToNextParaEnd() {
  if (!HasCaret()) return;
  const int count = D.DrawLines().Count();
  auto paraEnd = [&](int l) {
    while (l + 1 < count && !D.IsDrawLineParaStart(l + 1)) ++l;
    return l;
  };
  int line = paraEnd(C.Positions[static_cast<size_t>(C.CaretOffs)].DrawItemNo);
  if (line + 1 < count) line = paraEnd(line + 1);
  SetCaretAtLine(line, D.GetDrawLineEndOffset(line));
  Finish(true, true);
}

void TDVCaretMover::MoveHome(bool shift, bool documentStart) {
  if (C.CaretDrawItemNo < 0) return;
  if (documentStart) {
    int line = 0;
    if (IsMarkerLine(0) && D.DrawLines().Count() > 1) line = 1;
    SetCaretAtLine(line, D.GetDrawLineStartOffset(line));
  } else {
    C.CaretOffs = 0;
  }
  Finish(shift, true);
}

void TDVCaretMover::MoveEnd(bool shift, bool documentEnd) {
  if (C.CaretDrawItemNo < 0) return;
  if (documentEnd) {
    const int line = D.DrawLines().Count() - 1;
    SetCaretAtLine(line, D.GetDrawLineEndOffset(line));
  }
  // The line's last character shown: the end spaces it shed lie beyond.
  C.CaretOffs = static_cast<int>(C.Positions.size()) - 1;
  // For a piece with end offset 5 and 2 shed spaces the list runs to offset 7, so the loop steps
  // back twice.
  while (C.CaretOffs > 0) {
    const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
    if (p.Offset <= D.GetDrawLineEndOffset(p.DrawItemNo)) break;
    --C.CaretOffs;
  }
  Finish(shift, true);
}

void TDVCaretMover::MovePageUp(bool shift) {
  if (C.CaretDrawItemNo < 0) return;
  const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
  const int x = p.X, height = D.GetViewHeight();
  // With a view of 400 scrolled to 1000 the search starts at 700 and goes on at 500, 300 and 100
  // until it meets a line above the caret's. Failing that, the caret goes to the document's start.
  int y = D.GetVScrollPos() - height * 3 / 4;
  while (y > 0) {
    int line = 0, offs = 0;
    D.FindDrawLineAt(x, y, line, offs, false);
    if (line >= 0 && line < C.CaretDrawItemNo) {
      SetCaretAtLine(line, offs);
      Finish(shift, true);
      return;
    }
    y -= height / 2;
    // A view less than 2 pixels high gives a step of 0, and the loop would not end.
    if (height / 2 <= 0) break;
  }
  MoveHome(shift, true);
}

void TDVCaretMover::MovePageDown(bool shift) {
  if (C.CaretDrawItemNo < 0) return;
  const TDVCharPos& p = C.Positions[static_cast<size_t>(C.CaretOffs)];
  const int x = p.X, height = D.GetViewHeight(), docHeight = D.DocumentHeight();
  int y = D.GetVScrollPos() + height * 3 / 4;
  while (y < docHeight) {
    int line = 0, offs = 0;
    D.FindDrawLineAt(x, y, line, offs, false);
    int first = 0, last = 0;
    D.GetScreenLineBounds(C.CaretDrawItemNo, first, last);
    // Compared with the end of the caret's screen line, because a later piece of the same screen
    // line is no page down.
    if (line > last) {
      SetCaretAtLine(line, offs);
      // Finish does not scroll here, since the next call scrolls to the top of the caret's new
      // line.
      Finish(shift, false);
      D.ScrollTo(D.DrawLines().GetItem(C.CaretDrawItemNo)->Top, true);
      return;
    }
    y += height / 2;
    if (height / 2 <= 0) break;
  }
  MoveEnd(shift, true);
}

}  // namespace richedit
