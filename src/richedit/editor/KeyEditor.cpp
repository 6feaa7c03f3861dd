/*
 * Carries out Enter, Backspace and Delete at the caret as recorded changes to the item list: text
 * items are split, merged, inserted or deleted, and their line-start flags set or cleared. Each
 * edit first notes the draw lines it touches, then changes the items through the recorder, and
 * ends in Finish, which reformats those lines, renumbers lists and puts the caret. A list marker
 * added or removed on the way is noted in shared fields that Finish reads and empties. Delete
 * mostly moves the caret forward and runs Backspace from there, so most rules of deletion sit in
 * the Backspace methods.
 */
#include "richedit/editor/KeyEditor.h"

#include <algorithm>

#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/CaretMover.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/editor/EditGroup.h"
#include "richedit/editor/TypingEditor.h"

namespace richedit {

using platform::AnsiString;
using richdoc::TCustomDVItemInfo;

// An index outside the document answers false, so callers may ask about caretItem - 1 at item 0.
bool TDVKeyEditor::IsMarker(int itemNo) const {
  return itemNo >= 0 && itemNo < D.GetItemCount() && D.GetItemStyle(itemNo) == richdoc::dvsListMarker;
}

// Negative styles are non-text items, so a picture or a marker never counts as empty text.
bool TDVKeyEditor::IsEmptyText(int itemNo) const {
  return itemNo >= 0 && itemNo < D.GetItemCount() && D.GetItemStyle(itemNo) >= 0 && D.GetItemTextRaw(itemNo).empty();
}

bool TDVKeyEditor::IsFullLine(int itemNo) const {
  return itemNo >= 0 && itemNo < D.GetItemCount() && D.GetItem(itemNo)->GetItemFlag(richdoc::dvifFullLine);
}

bool TDVKeyEditor::ParaStartProtected(int itemNo) const { return D.IsItemProtected(itemNo, richdoc::dvprParaStartProtect); }

// The copy is inserted at index and pushes the items from there up by one, which callers add to
// their own index and delta. False means fromItem's paragraph has no marker and nothing was
// inserted.
bool TDVKeyEditor::CopyMarker(int fromItem, int index, bool& full) {
  bool stepFull = false;
  if (!D.CopyListMarker(fromItem, index, true, stepFull)) return false;
  full = full || stepFull;
  NoteMarker(index, index + 1);
  return true;
}

// Reads the list number from the marker itself, so for a deletion it must run while the marker
// still exists. There from is the marker's own index, because the items behind move down: with
// marker 5 deleted, old item 6 is the new 5. A second call replaces the first note, so one edit
// can note one marker.
void TDVKeyEditor::NoteMarker(int markerNo, int from) {
  FRenumberFrom = from;
  FRenumberLists = {static_cast<const richdoc::TDVMarkerItemInfo*>(D.GetItem(markerNo))->ListNo};
}

// firstLine and lastLine count in the layout before the edit, and delta is the number of items
// gained or lost. The order matters: renumbering finds markers through their draw lines, so the
// reformat has to come first.
void TDVKeyEditor::Finish(bool full, int firstLine, int lastLine, int delta, int caretItem, int caretOffs) {
  TDVTypingEditor(D).ReformatAfterEdit(full, firstLine, delta, lastLine);
  // The markers after a marker that came or went show other numbers now.
  if (!FRenumberLists.empty()) D.UpdateListNumbering(FRenumberFrom, FRenumberLists);
  FRenumberLists.clear();
  // A deletion at the document end can leave caretItem one past the last item; the clamp brings it
  // back.
  caretItem = std::clamp(caretItem, 0, D.GetItemCount() - 1);
  D.PlaceCaretAtItem(caretItem, caretOffs, false);
  D.Change();
}

// --- Enter ------------------------------------------------------------------------------------

bool TDVKeyEditor::PressEnter(bool lineBreak, bool repeated) {
  const int caretItem = D.GetCaretItemNo(), offs = D.GetCaretOffset();
  if (caretItem < 0) return false;
  TDVUndoRecorder& rec = D.Recorder();
  TCustomDVItemInfo* ci = D.GetItem(caretItem);
  // Refused before the edit group is opened and before any style or item is touched.
  if (D.ParaHasOption(ci->ParaNo, richdoc::dvpaoDoNotWantReturns)) {
    D.Beep();
    return false;
  }
  TDVEditGroup group(D, dvukEnter);
  const int count = D.GetItemCount();
  // In an empty text the caret is at the start and at the end at once; the branches below have to
  // tell that case apart.
  const bool atStart = offs <= D.GetItemStartOffset(caretItem);
  const bool atEnd = offs >= D.GetItemEndOffset(caretItem);
  // An item behind a marker is joined to it, yet it is the first text of its line and counts as
  // the line start here.
  const bool lineStartItem = !ci->JoinsPrevious() || IsMarker(caretItem - 1);
  const bool nextBreaks = caretItem + 1 >= count || !D.GetItem(caretItem + 1)->JoinsPrevious();
  int firstLine = 0, lastLine = 0;
  TDVTypingEditor typing(D);
  // Lines are looked up while the item numbers are still the old ones. One neighbour on each side
  // is included, since a break can change the line before or after the caret item.
  typing.LinesOfItems(std::max(0, caretItem - 1), std::min(count - 1, caretItem + 1), firstLine, lastLine);
  bool full = false, stepFull = false;

  // At an outer edge of the line the caret item stays whole and an empty text item is inserted
  // beside it. Breaks inside a line are handled further down.
  if ((atStart && lineStartItem) || (atEnd && nextBreaks)) {
    if (ParaStartProtected(caretItem)) {
      D.Beep();
      return false;
    }
    // Backspace deletes the marker, which makes the index, count and lines taken above stale, so
    // Enter starts afresh in a new call. If the marker is protected and stays, repeated keeps that
    // call from coming back here without end.
    if (!lineBreak && !repeated && IsEmptyText(caretItem) && IsMarker(caretItem - 1)) {
      // Enter in an empty list paragraph ends the list there.
      PressBackspace(false, false);
      return PressEnter(false, true);
    }
    const richdoc::TDVStyle* sheet = D.GetDVStyle();
    TDVCurrentStyles& cur = D.CurrentStyles();
    const bool lineEnd = TDVCaretMover(D).IsCaretAtLineEnd();
    auto validText = [&](int s) { return sheet && s >= 0 && s < sheet->TextStyles().Count(); };
    // A style may name the style that follows it. It becomes the current one before textStyle is
    // worked out, so the new item already gets it; -1 means no follower.
    if (atEnd && lineEnd && ci->StyleNo == cur.TextStyleNo && validText(cur.TextStyleNo) &&
        sheet->TextStyles().Items(cur.TextStyleNo)->NextStyleNo() != -1)
      D.SetCurTextStyle(sheet->TextStyles().Items(cur.TextStyleNo)->NextStyleNo());
    // A current style that forbids modification is not given to the new item, which takes style 0
    // instead.
    const int32_t textStyle =
        validText(cur.TextStyleNo) && (sheet->TextStyles().Items(cur.TextStyleNo)->Protection() & richdoc::dvprModifyProtect) != 0
            ? 0
            : cur.TextStyleNo;
    // Only a new paragraph moves on to the following paragraph style; a line break stays in the
    // caret item's paragraph and keeps its number.
    if (!lineBreak && atEnd && lineEnd && sheet && ci->ParaNo >= 0 && ci->ParaNo < sheet->ParaStyles().Count()) {
      const int32_t next = sheet->ParaStyles().Items(ci->ParaNo)->NextParaNo();
      if (next != -1) D.SetCurParaStyle(next);
    }
    auto item = typing.CreateTextItem(textStyle, lineBreak ? ci->ParaNo : cur.ParaStyleNo, lineBreak, false);
    if (item->StyleNo == ci->StyleNo) {
      item->Tag = ci->Tag;
      item->Hint = ci->Hint;
    }
    AnsiString empty;
    // The new item goes behind the caret item, also when that item is an empty text. With caret
    // item 7 in a plain paragraph the new one is 8 and delta is 1; in a list the marker copy is 8,
    // the text 9 and delta 2.
    if (atEnd && nextBreaks && !(atStart && lineStartItem && !IsEmptyText(caretItem))) {
      // A new paragraph of a list is led by a copy of the list's marker.
      int index = caretItem + 1;
      // The list goes on only if the new paragraph keeps the same style; a following paragraph
      // style that differs ends it.
      if (!lineBreak && item->ParaNo == ci->ParaNo && CopyMarker(caretItem, index, full)) {
        item->ItemOptions |= richdoc::dvioJoinsPrevious;
        ++index;
      }
      rec.InsertItemPrim(index, empty, stepFull, true, std::move(item));
      full = full || stepFull;
      Finish(full, firstLine, lastLine, index - caretItem, index, 1);
      return true;
    }
    // At the line start the new item goes before the caret item, which starts the next line.
    if (lineBreak && !ci->JoinsPrevious()) {
      // The new item now stands where the caret item's line began, so it takes over how that line
      // starts: as a new line in the paragraph, after a page break, or neither.
      item->ItemOptions &= ~(richdoc::dvioNewLineInPara | richdoc::dvioPageBreak);
      item->ItemOptions |= ci->ItemOptions & (richdoc::dvioNewLineInPara | richdoc::dvioPageBreak);
    }
    const bool afterMarker = IsMarker(caretItem - 1);
    // Behind a marker the empty item slips in between marker and text. It has to join the marker
    // and share its paragraph number, or the marker would stand alone on its line.
    if (afterMarker) {
      item->ItemOptions = (item->ItemOptions & ~richdoc::dvioNewLineInPara) | richdoc::dvioJoinsPrevious;
      item->ParaNo = D.GetItemPara(caretItem - 1);
    }
    rec.InsertItemPrim(caretItem, empty, stepFull, true, std::move(item));
    full = full || stepFull;
    // With marker 4 and caret item 5, the empty item is now 5, the marker copy becomes 6 and the
    // old text 7, which is caretItem + 2. That text is still flagged as joined and so hangs on the
    // copy without a further change. A checkpoint on it moves back to the empty item, which took
    // its old place.
    if (afterMarker && !lineBreak && CopyMarker(caretItem, caretItem + 1, full)) {
      // The caret item goes on in a new list paragraph, behind a copy of the marker.
      if (D.GetItem(caretItem + 2)->Checkpoint() && !D.GetItem(caretItem)->Checkpoint())
        rec.MoveCheckpointPrim(caretItem + 2, caretItem);
      Finish(full, firstLine, lastLine, 2, caretItem + 2, D.GetItemStartOffset(caretItem + 2));
      return true;
    }
    // A caret item that stood behind a marker is still joined here and would stay on the empty
    // item's line, as after Shift+Enter.
    if (D.GetItem(caretItem + 1)->JoinsPrevious()) {
      rec.SetJoinsPreviousPrim(caretItem + 1, false, stepFull, D.GetItemPara(caretItem + 1));
      full = full || stepFull;
    }
    if (lineBreak) {
      rec.SetNewLineInParaPrim(caretItem + 1, true, stepFull);
      full = full || stepFull;
    }
    // The checkpoint keeps its place in the document: it goes to the new item, which now stands
    // where the caret item began.
    if (D.GetItem(caretItem + 1)->Checkpoint() && !D.GetItem(caretItem)->Checkpoint())
      rec.MoveCheckpointPrim(caretItem + 1, caretItem);
    Finish(full, firstLine, lastLine, 1, caretItem + 1, D.GetItemStartOffset(caretItem + 1));
    return true;
  }

  // Only breaks inside a read-only paragraph are refused here; at its outer edges the branch above
  // has already returned.
  if (D.IsItemParaReadOnly(caretItem)) {
    D.Beep();
    return false;
  }
  if (ci->StyleNo >= 0 && !atStart && !atEnd) {
    // The text after the caret becomes the next paragraph (line).
    if (ParaStartProtected(caretItem) || D.IsItemProtected(caretItem, richdoc::dvprModifyProtect)) {
      D.Beep();
      return false;
    }
    // Offsets count from 1 and the caret stands before the character at offs. In "Hello" with offs
    // 3 the count is 5 - 3 + 1 = 3 and the tail is "llo". It has to be copied before the substring
    // is deleted.
    AnsiString tail = richdoc::ItemTextCopy(D.GetItemTextRaw(caretItem), offs, D.GetItemLength(caretItem) - offs + 1,
                                            ci->ItemOptions);
    std::unique_ptr<TCustomDVItemInfo> copy = rec.CloneTextItem(*ci);
    copy->ItemOptions &= ~richdoc::dvioJoinsPrevious;
    if (lineBreak) copy->ItemOptions |= richdoc::dvioNewLineInPara;
    copy->ParaNo = ci->ParaNo;
    rec.DeleteSubstringPrim(caretItem, offs, -1);
    int index = caretItem + 1;
    if (!lineBreak && CopyMarker(caretItem, index, full)) {
      copy->ItemOptions |= richdoc::dvioJoinsPrevious;
      ++index;
    }
    rec.InsertItemPrim(index, tail, stepFull, false, std::move(copy));
    full = full || stepFull;
    Finish(full, firstLine, lastLine, index - caretItem, index, 1);
    return true;
  }
  // A break before the caret item (at its start) or after it (at its end).
  const int breakItem = atStart ? caretItem : caretItem + 1;
  if (ParaStartProtected(breakItem)) {
    D.Beep();
    return false;
  }
  // The copy is inserted at breakItem and pushes that item to breakItem + 1. The item was joined
  // to its predecessor already, so it now hangs on the marker and no flag has to change.
  if (!lineBreak && CopyMarker(caretItem, breakItem, full)) {
    // The item goes on behind the marker copy that leads its new paragraph.
    Finish(full, firstLine, lastLine, 1, breakItem + 1, D.GetItemStartOffset(breakItem + 1));
    return true;
  }
  // Without a marker no item is added: the break is only the cleared join flag, which is why delta
  // is 0.
  rec.SetJoinsPreviousPrim(breakItem, false, stepFull, D.GetItemPara(breakItem));
  full = full || stepFull;
  if (lineBreak) {
    rec.SetNewLineInParaPrim(breakItem, true, stepFull);
    full = full || stepFull;
  }
  Finish(full, firstLine, lastLine, 0, breakItem, D.GetItemStartOffset(breakItem));
  return true;
}

// --- Backspace --------------------------------------------------------------------------------

void TDVKeyEditor::JoinWithPrevious(int itemNo) {
  // Needs itemNo of at least 1. The cases run from the smallest change to the largest and the
  // first that fits returns: the page break goes, the marker goes, the empty item goes, the empty
  // line before goes, and last the two lines become one.
  TDVUndoRecorder& rec = D.Recorder();
  TCustomDVItemInfo* item = D.GetItem(itemNo);
  int firstLine = 0, lastLine = 0;
  TDVTypingEditor(D).LinesOfItems(itemNo - 1, rec.FindParaEnd(itemNo), firstLine, lastLine);
  bool full = false, stepFull = false;
  // The first Backspace takes only the page break, and the paragraph stays separate until the next
  // one.
  if (item->PageBreakBefore() && !IsMarker(itemNo - 1)) {
    rec.SetPageBreakPrim(itemNo, false);
    Finish(false, firstLine, lastLine, 0, itemNo, D.GetItemStartOffset(itemNo));
    return;
  }
  // This counts only for a real join below. Removing a marker leaves the paragraph before
  // untouched and is checked against the marker's own protection.
  const bool refusedHere = D.IsItemProtected(itemNo, richdoc::dvprParaStartProtect) || D.IsItemParaReadOnly(itemNo - 1);
  if (IsMarker(itemNo - 1)) {
    // The marker goes; the item starts its paragraph by itself.
    if (D.IsItemProtected(itemNo - 1, richdoc::dvprDeleteProtect)) {
      D.Beep();
      return;
    }
    const int32_t paraNo = D.GetItemPara(itemNo - 1);
    // The marker is the first item of the paragraph, so it holds the line and page break flags.
    // They are saved here and handed to the text before the marker is deleted.
    const uint32_t lineBits = D.GetItem(itemNo - 1)->ItemOptions & (richdoc::dvioNewLineInPara | richdoc::dvioPageBreak);
    if (!D.MoveParaCheckpointAway(itemNo - 1, false)) {
      D.Beep();
      return;
    }
    rec.SetJoinsPreviousPrim(itemNo, false, stepFull, paraNo);
    full = full || stepFull;
    if ((lineBits & richdoc::dvioNewLineInPara) != 0) rec.SetNewLineInParaPrim(itemNo, true, stepFull);
    if ((lineBits & richdoc::dvioPageBreak) != 0) rec.SetPageBreakPrim(itemNo, true);
    NoteMarker(itemNo - 1, itemNo - 1);
    rec.DeleteItemPrim(itemNo - 1, stepFull);
    full = full || stepFull;
    Finish(full, firstLine, lastLine, -1, itemNo - 1, D.GetItemStartOffset(itemNo - 1));
    return;
  }
  // A paragraph that holds a paragraph checkpoint may not be merged into the one before.
  if (refusedHere || (item->StartsParagraph() && D.ParaHoldsParaCheckpoint(itemNo))) {
    D.Beep();
    return;
  }
  if (IsEmptyText(itemNo)) {
    if (D.IsItemProtected(itemNo, richdoc::dvprDeleteProtect)) {
      D.Beep();
      return;
    }
    // Items that follow on the same line take over the line start of the empty one; otherwise they
    // would slide up onto the previous line.
    if (itemNo + 1 < D.GetItemCount() && D.GetItem(itemNo + 1)->JoinsPrevious()) {
      rec.SetJoinsPreviousPrim(itemNo + 1, false, stepFull, item->ParaNo);
      if (item->NewLineInPara()) rec.SetNewLineInParaPrim(itemNo + 1, true, stepFull);
    }
    rec.DeleteItemPrim(itemNo, stepFull);
    full = full || stepFull;
    Finish(full, firstLine, lastLine, -1, itemNo - 1, D.GetItemEndOffset(itemNo - 1));
    return;
  }
  if (IsEmptyText(itemNo - 1) && !D.GetItem(itemNo - 1)->JoinsPrevious()) {
    // The empty line before goes; the caret item takes over its line start.
    TCustomDVItemInfo* prev = D.GetItem(itemNo - 1);
    if (D.IsItemProtected(itemNo - 1, richdoc::dvprDeleteProtect) || D.HasParaCheckpoint(itemNo - 1)) {
      D.Beep();
      return;
    }
    // The caret item must start as the deleted line did. If that line opened a paragraph and the
    // item was only a new line in it, the item now opens the paragraph; if it was a line within a
    // paragraph, an item that opened its own becomes a line of that one.
    const bool prevStartsPara = prev->StartsParagraph();
    if (prevStartsPara && item->NewLineInPara()) {
      rec.SetNewLineInParaPrim(itemNo, false, stepFull);
      rec.SetJoinsPreviousPrim(itemNo, false, stepFull, prev->ParaNo);
    } else if (!prevStartsPara && item->StartsParagraph()) {
      rec.SetNewLineInParaPrim(itemNo, true, stepFull);
    }
    rec.DeleteItemPrim(itemNo - 1, stepFull);
    full = full || stepFull;
    Finish(full, firstLine, lastLine, -1, itemNo - 1, D.GetItemStartOffset(itemNo - 1));
    return;
  }
  // Taken before the merge, this is the seam inside the merged text: for "ab" and "cd" it is 3,
  // and the caret lands between b and c.
  const int prevEnd = D.GetItemEndOffset(itemNo - 1);
  rec.SetJoinsPreviousPrim(itemNo, true, stepFull, -1);
  full = full || stepFull;
  if (D.CanMergeTextItems(itemNo - 1, false)) {
    rec.MergeWithNextItem(itemNo - 1);
    Finish(full, firstLine, lastLine, -1, itemNo - 1, prevEnd);
    return;
  }
  Finish(full, firstLine, lastLine, 0, itemNo, D.GetItemStartOffset(itemNo));
}

void TDVKeyEditor::DeleteWholeItem(int itemNo) {
  TDVUndoRecorder& rec = D.Recorder();
  TCustomDVItemInfo* item = D.GetItem(itemNo);
  const int count = D.GetItemCount();
  // As in Enter, an item behind a marker counts as the first of its line.
  const bool startsLine = !item->JoinsPrevious() || IsMarker(itemNo - 1);
  const bool lineEndsAfter = itemNo + 1 >= count || !D.GetItem(itemNo + 1)->JoinsPrevious();
  int firstLine = 0, lastLine = 0;
  TDVTypingEditor typing(D);
  typing.LinesOfItems(std::max(0, itemNo - 1), std::min(count - 1, itemNo + 1), firstLine, lastLine);
  bool full = false, stepFull = false;
  if (D.IsItemProtected(itemNo, richdoc::dvprDeleteProtect)) {
    D.Beep();
    return;
  }
  // An item alone on its line is replaced by an empty text, so the line, or the list paragraph
  // behind its marker, survives. The replacement is inserted first, because the checkpoint needs
  // an item to move to; after the delete it has the old index and delta is 0.
  if (startsLine && lineEndsAfter) {
    // The line stays, empty, in the current styles; checkpoint and tag carried over.
    auto empty = typing.CreateTextItem(D.CurrentStyles().TextStyleNo, item->ParaNo, item->NewLineInPara(),
                                       item->JoinsPrevious());
    empty->ItemOptions |= item->ItemOptions & richdoc::dvioPageBreak;
    if (item->StyleNo >= 0) empty->Tag = item->Tag;
    AnsiString text;
    rec.InsertItemPrim(itemNo + 1, text, stepFull, true, std::move(empty));
    if (item->Checkpoint()) rec.MoveCheckpointPrim(itemNo, itemNo + 1);
    rec.DeleteItemPrim(itemNo, stepFull);
    Finish(full, firstLine, lastLine, 0, itemNo, 1);
    return;
  }
  // Refused when the paragraph checkpoint cannot be moved off the item, since it would be lost
  // with it.
  if (!D.MoveParaCheckpointAway(itemNo, false)) {
    D.Beep();
    return;
  }
  if (!item->JoinsPrevious() && !lineEndsAfter) {
    // The next item takes over the line (paragraph) start.
    if (D.IsItemProtected(itemNo + 1, richdoc::dvprParaStartProtect)) {
      D.Beep();
      return;
    }
    rec.SetJoinsPreviousPrim(itemNo + 1, false, stepFull, item->ParaNo);
    if (item->NewLineInPara()) rec.SetNewLineInParaPrim(itemNo + 1, true, stepFull);
    if (item->PageBreakBefore()) rec.SetPageBreakPrim(itemNo + 1, true);
  }
  // Read before the delete, after which item must not be used.
  const bool joined = item->JoinsPrevious();
  rec.DeleteItemPrim(itemNo, stepFull);
  full = full || stepFull;
  int caretItem = itemNo, caretOffs = 0;
  if (joined || itemNo >= D.GetItemCount()) {
    caretItem = itemNo - 1;
    caretOffs = D.GetItemEndOffset(caretItem);
    // Deleting between two texts may let them merge. With "ab" as 3, a picture as 4 and "cd" as 5,
    // the result is "abcd" as item 3, delta -2 and the caret at offset 3.
    if (D.CanMergeTextItems(caretItem, false) && !IsEmptyText(caretItem + 1)) {
      rec.MergeWithNextItem(caretItem);
      Finish(full, firstLine, lastLine, -2, caretItem, caretOffs);
      return;
    }
  } else {
    caretOffs = D.GetItemStartOffset(caretItem);
  }
  Finish(full, firstLine, lastLine, -1, caretItem, caretOffs);
}

void TDVKeyEditor::PressBackspace(bool wholeWord, bool wholeCharacter) {
  const int caretItem = D.GetCaretItemNo(), offs = D.GetCaretOffset();
  if (caretItem < 0) return;
  if (D.IsItemParaReadOnly(caretItem)) {
    D.Beep();
    return;
  }
  TCustomDVItemInfo* ci = D.GetItem(caretItem);
  if (offs <= D.GetItemStartOffset(caretItem)) {
    if (caretItem == 0) return;
    // Next to an item that fills a whole line Backspace only moves the caret, so such an item is
    // not removed by accident of position. An empty text behind one is the exception and can still
    // be deleted.
    if (IsFullLine(caretItem) || (IsFullLine(caretItem - 1) && !IsEmptyText(caretItem))) {
      D.MoveCaretLeft(false, false);
      return;
    }
    TDVEditGroup group(D, dvukDelete);
    // Each call steps one item to the left, so empty items on the way are passed until one has
    // something to delete or the line start is reached.
    if (ci->JoinsPrevious() && !IsMarker(caretItem - 1)) {
      // Within a line: the character before is the previous item's last one.
      D.PlaceCaretAtItem(caretItem - 1, D.GetItemEndOffset(caretItem - 1), false);
      PressBackspace(wholeWord, wholeCharacter);
      return;
    }
    JoinWithPrevious(caretItem);
    return;
  }
  TDVEditGroup group(D, dvukDelete);
  if (ci->StyleNo < 0) {
    DeleteWholeItem(caretItem);
    return;
  }
  const AnsiString& raw = D.GetItemTextRaw(caretItem);
  int from = offs - 1;
  if (wholeCharacter) {
    from = D.GetPrevCharOffset(caretItem, offs);
  } else if (wholeWord) {
    // Goes back to the first letter after a space, taking spaces before the caret along. In "one
    // two " with offs 9 it passes the space at 8 and stops at 5, where 4 is a space and 5 is not,
    // so "two " is deleted.
    auto space = [&](int k) { return richdoc::IsItemCharSpace(raw, k, ci->ItemOptions); };
    from = offs - 1;
    while (from > 1 && !(space(from - 1) && !space(from))) --from;
  }
  from = std::max(from, 1);
  const int length = D.GetItemLength(caretItem);
  // When nothing would remain, the item itself goes and delete protection decides; a partial
  // deletion is checked for modify protection below.
  if (from == 1 && offs > length) {
    DeleteWholeItem(caretItem);
    return;
  }
  if (D.IsItemProtected(caretItem, richdoc::dvprModifyProtect)) {
    D.Beep();
    return;
  }
  int firstLine = 0, lastLine = 0;
  TDVTypingEditor(D).LinesOfItems(caretItem, caretItem, firstLine, lastLine);
  // The paragraph's minimum width is compared before and after, and only a change in it asks for
  // the full reformat.
  const int oldWidth = D.Recorder().ParaMinWidth(caretItem);
  D.Recorder().DeleteSubstringPrim(caretItem, from, offs - from);
  // The change is given as a negative count: from 4 and offs 6 make -2.
  D.SetTextEditHint(caretItem, from, from - offs);
  if (richdoc::TCustomDocView* view = D.View())
    view->AdjustMisspellingsOnDelete(D.GetSourceData(), caretItem, offs - from, from);
  Finish(D.Recorder().WidthChanged(oldWidth, D.Recorder().ParaMinWidth(caretItem)), firstLine, lastLine, 0, caretItem,
         from);
}

// --- Delete -----------------------------------------------------------------------------------

void TDVKeyEditor::PressDelete() {
  const int caretItem = D.GetCaretItemNo(), offs = D.GetCaretOffset();
  if (caretItem < 0) return;
  if (D.IsItemParaReadOnly(caretItem)) {
    D.Beep();
    return;
  }
  const int count = D.GetItemCount();
  if (offs >= D.GetItemEndOffset(caretItem)) {
    // At the document end there is nothing to delete, but an empty last text is itself removed by
    // way of Backspace.
    if (caretItem + 1 >= count) {
      if (IsEmptyText(caretItem) && caretItem > 0) PressBackspace(false, false);
      return;
    }
    // The mirror of the rule in Backspace: beside a full-line item the caret only moves, unless it
    // stands in an empty text.
    if (IsFullLine(caretItem) || (IsFullLine(caretItem + 1) && !IsEmptyText(caretItem))) {
      D.MoveCaretRight(false, false);
      return;
    }
    TDVEditGroup group(D, dvukDelete);
    if (D.GetItem(caretItem + 1)->JoinsPrevious() && !IsEmptyText(caretItem)) {
      // The next character is the first of the next item on this line (an empty item on the
      // way is passed by).
      int next = caretItem + 1;
      while (IsEmptyText(next) && next + 1 < count && D.GetItem(next + 1)->JoinsPrevious()) ++next;
      DeleteCharAfter(next, D.GetItemStartOffset(next));
      return;
    }
    if (IsMarker(caretItem + 1) && !IsEmptyText(caretItem)) {
      JoinListParagraph(caretItem);
      return;
    }
    if (IsEmptyText(caretItem) && IsMarker(caretItem - 1) && D.IsParaStart(caretItem + 1)) {
      DeleteEmptyListParagraph(caretItem);
      return;
    }
    // The break after the caret item goes (what Backspace does at the next item's start).
    D.PlaceCaretAtItem(caretItem + 1, D.GetItemStartOffset(caretItem + 1), false);
    PressBackspace(false, false);
    return;
  }
  TDVEditGroup group(D, dvukDelete);
  DeleteCharAfter(caretItem, offs);
}

void TDVKeyEditor::JoinListParagraph(int itemNo) {
  TDVUndoRecorder& rec = D.Recorder();
  const int marker = itemNo + 1;
  // Everything that can refuse is asked before the first change, so a refusal leaves the items as
  // they were.
  if (D.IsItemParaReadOnly(itemNo) || D.IsItemParaReadOnly(marker) ||
      D.IsItemProtected(marker, richdoc::dvprDeleteProtect) || D.ParaHoldsParaCheckpoint(marker)) {
    D.Beep();
    return;
  }
  int firstLine = 0, lastLine = 0;
  TDVTypingEditor(D).LinesOfItems(itemNo, rec.FindParaEnd(marker), firstLine, lastLine);
  bool full = false, step = false;
  const int caretOffs = D.GetItemEndOffset(itemNo);
  NoteMarker(marker, marker);
  rec.DeleteItemPrim(marker, step);
  full = full || step;
  // The marker's text goes on in the caret's paragraph (and takes its style).
  if (marker < D.GetItemCount() && D.GetItem(marker)->JoinsPrevious()) {
    // The text was joined to the marker and is flagged as joined already; the call is repeated to
    // give it the paragraph it now belongs to.
    rec.SetJoinsPreviousPrim(marker, true, step, -1);
    full = full || step;
  }
  int delta = -1;
  // With caret item 7, marker 8 and text 9, the marker's removal makes the text 8 and delta -1;
  // merging it into 7 makes delta -2. The caret stays at the old end of 7.
  if (D.CanMergeTextItems(itemNo, false)) {
    rec.MergeWithNextItem(itemNo);
    --delta;
  }
  Finish(full, firstLine, lastLine, delta, itemNo, caretOffs);
}

void TDVKeyEditor::DeleteEmptyListParagraph(int itemNo) {
  TDVUndoRecorder& rec = D.Recorder();
  const int marker = itemNo - 1;
  if (D.IsItemParaReadOnly(itemNo) || D.IsItemProtected(marker, richdoc::dvprDeleteProtect) ||
      D.IsItemProtected(itemNo, richdoc::dvprDeleteProtect) || D.ParaHoldsParaCheckpoint(itemNo)) {
    D.Beep();
    return;
  }
  int firstLine = 0, lastLine = 0;
  // itemNo + 1 exists, because the caller comes here only when another paragraph follows.
  TDVTypingEditor(D).LinesOfItems(marker, itemNo + 1, firstLine, lastLine);
  bool full = false, step = false;
  NoteMarker(marker, marker);
  // Both ends are included, so marker and text go together and delta is -2. The following
  // paragraph moves to the marker's index and receives the caret.
  rec.DeleteItemsPrim(marker, itemNo, step);
  full = full || step;
  Finish(full, firstLine, lastLine, -2, marker, D.GetItemStartOffset(std::min(marker, D.GetItemCount() - 1)));
}

void TDVKeyEditor::DeleteCharAfter(int itemNo, int offs) {
  // Over the whole character cluster, then what Backspace does there.
  const int next = D.GetItemStyle(itemNo) >= 0 ? D.GetNextCharOffset(itemNo, offs) : offs + 1;
  // Backspace is told to take the whole cluster, matching the step just made; otherwise it would
  // remove only the last character of it.
  D.PlaceCaretAtItem(itemNo, next, false);
  PressBackspace(false, true);
}

}  // namespace richedit
