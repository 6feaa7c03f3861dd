/*
 * Puts typed text and whole items into a document at the caret. TypeText either grows a text item
 * of the current style that touches the caret or goes through InsertTextItemAtCaret and
 * InsertItemAtCaret to InsertItemAtCaretRaw, which picks the place and splits the text there if
 * needed. Items are added, split and deleted through D.Recorder(). The lines around the caret are
 * read before an edit, because the reformat afterwards works from the lines as they stood then,
 * and the caret is placed once that is done.
 */
#include "richedit/editor/TypingEditor.h"

#include <algorithm>

#include "richdoc/items/ItemFactory.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/editor/ListMarkerEditor.h"

namespace richedit {

using platform::AnsiString;
using richdoc::TCustomDVItemInfo;

namespace {

// Text alone makes a tag non-empty, so a tag with a zero number but some text is not overwritten
// by the typing tag.
bool TagIsEmpty(const richdoc::TDVTag& tag) { return tag.Value == 0 && !tag.Text; }

}  // namespace

// --- shared by the edits ----------------------------------------------------------------------

bool TDVTypingEditor::StyleIsUnicode(const TDVEditDVData& data, int32_t styleNo) {
  // A missing style sheet or a number outside the list, including the negative numbers of non-text
  // items, gives false, and TypeText then counts one byte per character.
  const richdoc::TDVStyle* sheet = data.GetDVStyle();
  return sheet && styleNo >= 0 && styleNo < sheet->TextStyles().Count() && sheet->TextStyles().Items(styleNo)->Unicode();
}

std::unique_ptr<TCustomDVItemInfo> TDVTypingEditor::CreateTextItem(int32_t styleNo, int32_t paraNo, bool newLine,
                                                                  bool joinsPrevious) const {
  std::unique_ptr<TCustomDVItemInfo> item = richdoc::CreateItemByStyleNo(std::max(styleNo, 0));
  item->ParaNo = paraNo;
  item->ItemOptions = 0;
  if (StyleIsUnicode(D, styleNo)) item->ItemOptions |= richdoc::dvioUnicode;
  // Joining wins when both flags are asked for; with neither, the item starts a paragraph.
  if (joinsPrevious)
    item->ItemOptions |= richdoc::dvioJoinsPrevious;
  else if (newLine)
    item->ItemOptions |= richdoc::dvioNewLineInPara;
  return item;
}

void TDVTypingEditor::LinesOfItems(int first, int last, int& firstLine, int& lastLine) const {
  const int count = D.DrawLines().Count();
  // The range starts as the whole document, so an item whose line is not found leaves it wide
  // rather than wrong. Without draw lines lastLine is -1.
  firstLine = 0;
  lastLine = count - 1;
  int offs = 0, line = 0;
  first = std::clamp(first, 0, std::max(0, D.GetItemCount() - 1));
  last = std::clamp(last, first, std::max(0, D.GetItemCount() - 1));
  if (D.GetItemCount() == 0 || count == 0) return;
  if (D.ItemPosToDrawLinePos(first, D.GetItemStartOffset(first), line, offs)) firstLine = line;
  if (D.ItemPosToDrawLinePos(last, D.GetItemEndOffset(last), line, offs)) lastLine = line;
  lastLine = std::max(lastLine, firstLine);
}

bool TDVTypingEditor::ParaReachesMinWidth(int itemNo) const {
  return D.Recorder().ParaMinWidth(itemNo) >= D.DocumentMinWidth();
}

void TDVTypingEditor::ReformatAfterEdit(bool full, int firstLine, int itemDelta, int lastLine) {
  if (full) {
    // A full request is only a reason to measure. The whole document is formatted when its minimum
    // width has really changed; otherwise control falls through to the partial reformat.
    const int before = D.DocumentMinWidth();
    if (D.GetDocumentMinWidth(D.GetCanvas(), nullptr) != before) {
      D.Format(false);
      D.InvalidateControl();
      return;
    }
  }
  if (D.DrawLines().Count() == 0) {
    D.Format(false);
    return;
  }
  D.ReformatLines(firstLine, lastLine, itemDelta);
}

// --- typing -----------------------------------------------------------------------------------

void TDVTypingEditor::TypeText(const AnsiString& text) {
  const int caretItem = D.GetCaretItemNo();
  int offs = D.GetCaretOffset();
  if (caretItem < 0 || text.empty()) return;
  if (D.IsItemParaReadOnly(caretItem)) {
    D.Beep();
    return;
  }
  const int32_t styleNo = D.CurrentStyles().TextStyleNo;
  if (styleNo < 0) return;
  const bool unicode = StyleIsUnicode(D, styleNo);
  // Unicode text takes two bytes per character: 6 bytes are 3 characters under a Unicode style and
  // 6 under an 8-bit one.
  const int length = static_cast<int>(unicode ? text.size() / 2 : text.size());
  if (length == 0) return;

  int target = -1;
  // The text needs an item of the current style: the caret's own or, with the caret at its end,
  // the next one joined to it. Text offsets start at 1, so the front of that next item is offset
  // 1.
  if (D.GetItemStyle(caretItem) == styleNo) {
    target = caretItem;
  } else if (offs >= D.GetItemEndOffset(caretItem) && caretItem + 1 < D.GetItemCount() &&
             D.GetItem(caretItem + 1)->JoinsPrevious() && D.GetItemStyle(caretItem + 1) == styleNo) {
    target = caretItem + 1;
    offs = 1;
  }
  if (target >= 0) {
    const int itemLength = D.GetItemLength(target);
    // An item barred from concatenation takes no more text, so the text becomes an item of its
    // own. One barred from modification refuses a caret between its characters: at length 5,
    // offsets 2 to 5 beep, while 1 and 6 lead to a separate item.
    if (D.IsItemProtected(target, richdoc::dvprConcateProtect)) {
      target = -1;
    } else if (D.IsItemProtected(target, richdoc::dvprModifyProtect)) {
      if (offs > 1 && offs <= itemLength) {
        D.Beep();
        return;
      }
      target = -1;
    }
  }
  if (target < 0) {
    D.BeginUndoSequence(dvukInsert, true);
    if (InsertTextItemAtCaret(text, styleNo, false, true)) D.Change();
    return;
  }

  int firstLine = 0, lastLine = 0;
  // Lines and paragraph width must be read before the text changes; the width is compared with the
  // new one afterwards to choose between a full and a partial reformat.
  LinesOfItems(target, target, firstLine, lastLine);
  const int oldWidth = D.Recorder().ParaMinWidth(target);
  // Only the item's text changes (an empty item takes the paragraph style, which is more).
  if (D.GetItemLength(target) > 0) D.SetTextEditHint(target, offs + length, length);
  // A single character opens no undo sequence here, which lets a run of typing share one record.
  // Longer text gets its own sequence.
  if (length < 2) {
    D.Recorder().TypeCharPrim(target, offs, text, D.CurrentStyles().ParaStyleNo);
  } else {
    D.BeginUndoSequence(dvukEnter, true);
    D.Recorder().InsertSubstringPrim(target, offs, text);
    D.SpellAfterEdit(target, offs, true);
  }
  ReformatAfterEdit(D.Recorder().WidthChanged(oldWidth, D.Recorder().ParaMinWidth(target)), firstLine, 0, lastLine);
  // Two characters typed at offset 3 leave the caret at 5.
  D.PlaceCaretAtItem(target, offs + length, false);
  D.Change();
}

// --- inserting an item ------------------------------------------------------------------------

bool TDVTypingEditor::InsertTextItemAtCaret(const AnsiString& text, int32_t styleNo, bool caretBefore,
                                            bool useTypingTag) {
  auto item = CreateTextItem(styleNo, D.CurrentStyles().ParaStyleNo, false, false);
  return InsertItemAtCaret(std::move(item), text, caretBefore, useTypingTag);
}

bool TDVTypingEditor::InsertItemAtCaret(std::unique_ptr<TCustomDVItemInfo> item, const AnsiString& text,
                                        bool caretBefore, bool useTypingTag) {
  // The old count is kept because the raw insertion may split or delete items: replacing an empty
  // item changes the count by 0, splitting a text by 2.
  const int count = D.GetItemCount();
  const int caretItem = D.GetCaretItemNo();
  // The range reaches one item to each side, since the insertion can change the line start of the
  // next item or replace a marker before the caret.
  int firstLine = 0, lastLine = 0;
  if (count > 0 && caretItem >= 0)
    LinesOfItems(std::max(0, caretItem - 1), std::min(count - 1, caretItem + 1), firstLine, lastLine);
  int index = -1;
  bool full = false;
  if (!InsertItemAtCaretRaw(std::move(item), text, useTypingTag, index, full)) return false;
  if (index < 0) return true;
  if (count == 0 || caretItem < 0)
    D.Format(false);
  else
    ReformatAfterEdit(full || ParaReachesMinWidth(index), firstLine, D.GetItemCount() - count, lastLine);
  // The style number is what makes the cast to a marker valid.
  if (D.GetItemStyle(index) == richdoc::dvsListMarker)
    D.UpdateListNumbering(index + 1, {static_cast<const richdoc::TDVMarkerItemInfo*>(D.GetItem(index))->ListNo});
  D.PlaceCaretAtItem(index, caretBefore ? D.GetItemStartOffset(index) : D.GetItemEndOffset(index), false);
  return true;
}

// Prepares the new item, finds its place by the kind of the caret item, then inserts it and mends
// the line start of what follows. The refusals come before the first recorded change, so a false
// return leaves the document's items as they were.
bool TDVTypingEditor::InsertItemAtCaretRaw(std::unique_ptr<TCustomDVItemInfo> item, const AnsiString& text,
                                           bool useTypingTag, int& index, bool& full) {
  index = -1;
  full = false;
  TDVUndoRecorder& rec = D.Recorder();
  const bool paraCheckpoint = item->Checkpoint() && item->Checkpoint()->Persistent;
  // Breaks and persistent checkpoints keep their own paragraph number for now. Other items take
  // the current style, which is replaced below when they join the caret's paragraph.
  if (item->StyleNo != richdoc::dvsBreak && !paraCheckpoint) item->ParaNo = D.CurrentStyles().ParaStyleNo;
  if (D.GetInnerSelectionItem()) {
    D.Beep();
    return false;
  }
  const bool fullLine = item->GetItemFlag(richdoc::dvifFullLine);
  const bool isMarker = item->StyleNo == richdoc::dvsListMarker;
  if (useTypingTag && TagIsEmpty(item->Tag) && item->StyleNo >= 0 && item->StyleNo == D.CurrentStyles().TextStyleNo &&
      D.TypingTag().Has())
    item->Tag = D.TypingTag().Get();

  const int count = D.GetItemCount();
  const int caretItem = D.GetCaretItemNo(), offs = D.GetCaretOffset();
  AnsiString itemText = text;
  if (count == 0 || caretItem < 0) {
    item->ItemOptions &= ~(richdoc::dvioJoinsPrevious | richdoc::dvioNewLineInPara);
    rec.InsertItemPrim(0, itemText, full, true, std::move(item));
    index = 0;
    return true;
  }
  if (D.IsItemParaReadOnly(caretItem) || D.ParaHasOption(item->ParaNo, richdoc::dvpaoReadOnly)) {
    D.Beep();
    return false;
  }
  // The new item joins the caret's paragraph unless it fills whole lines or leads a paragraph.
  const bool startsPara = fullLine || isMarker || paraCheckpoint;
  if (startsPara) {
    item->ItemOptions &= ~(richdoc::dvioJoinsPrevious | richdoc::dvioNewLineInPara);
  } else {
    item->ItemOptions = (item->ItemOptions & ~richdoc::dvioNewLineInPara) | richdoc::dvioJoinsPrevious;
    item->ParaNo = D.GetItemPara(caretItem);
  }
  TCustomDVItemInfo* ci = D.GetItem(caretItem);
  const int caretLength = D.GetItemLength(caretItem);
  int at = caretItem, delta = 1;
  // Takes over the caret item's line start; the caret item then joins the new item.
  auto takeLineStart = [&] {
    // A caret item that joins its predecessor has no line start to give, and the new item then
    // stays joined as well.
    if (ci->JoinsPrevious()) return;
    item->ItemOptions &= ~(richdoc::dvioJoinsPrevious | richdoc::dvioNewLineInPara | richdoc::dvioPageBreak);
    item->ItemOptions |= ci->ItemOptions & (richdoc::dvioNewLineInPara | richdoc::dvioPageBreak);
    item->ParaNo = ci->ParaNo;
    return;
  };
  bool caretJoins = false;
  if (ci->StyleNo < 0) {
    // In a document with items, a marker is taken only in place of an empty text item. Elsewhere
    // it is freed and the call counts as done.
    if (isMarker) return true;
    // Offset 0 is in front of a non-text item, 1 behind it. Nothing can join an item that fills
    // whole lines, so behind one the new item starts a paragraph.
    if (offs >= 1) {
      at = caretItem + 1;
      if (ci->GetItemFlag(richdoc::dvifFullLine)) {
        item->ItemOptions &= ~(richdoc::dvioJoinsPrevious | richdoc::dvioNewLineInPara);
        item->ParaNo = D.CurrentStyles().ParaStyleNo;
      }
    } else {
      at = caretItem;
      if (!startsPara) {
        takeLineStart();
        caretJoins = !ci->JoinsPrevious();
      }
    }
  } else if (caretLength == 0) {
    // Replacing the empty item touches both its edges: caretItem - 1 asks about the front,
    // caretItem about the end.
    if (D.IsStickingAt(caretItem - 1, false) || D.IsStickingAt(caretItem, false)) return false;
    const bool afterMarker = caretItem > 0 && D.GetItemStyle(caretItem - 1) == richdoc::dvsListMarker;
    if (afterMarker && (fullLine || (paraCheckpoint && D.ParaHoldsParaCheckpoint(caretItem - 1)))) {
      // The marker keeps its empty text item; the new item follows it.
      at = caretItem + 1;
    } else {
      // The empty item makes way for the new one.
      // A marker always leads its paragraph: it takes only the page break.
      const richdoc::TDVItemOptions lineBits =
          isMarker ? richdoc::dvioPageBreak
                   : richdoc::dvioJoinsPrevious | richdoc::dvioPageBreak | richdoc::dvioNewLineInPara;
      item->ItemOptions = (item->ItemOptions & ~lineBits) | (ci->ItemOptions & lineBits);
      if (isMarker) TDVListMarkerEditor(D).ContinuePreviousList(static_cast<richdoc::TDVMarkerItemInfo&>(*item), caretItem);
      item->ParaNo = D.CurrentStyles().ParaStyleNo;
      rec.DeleteItemPrim(caretItem, full);
      at = caretItem;
      delta = 0;
      if (isMarker && afterMarker) {
        // A marker replaces the one before it.
        bool markerFull = false;
        // With a marker at 4 and its empty text at 5, both go and the new marker is inserted at 4:
        // two out and one in make -1. The higher index was deleted first, so the lower one still
        // holds.
        rec.DeleteItemPrim(caretItem - 1, markerFull);
        full = full || markerFull;
        at = caretItem - 1;
        delta = -1;
      }
    }
  } else {
    if (isMarker) return true;
    // In a text of 5 characters, offset 1 is the front, 6 the end, and 2 to 5 split the item.
    if (offs > 1) {
      if (offs > caretLength) {
        if (D.IsStickingAt(caretItem, false)) return false;
        at = caretItem + 1;
      } else {
        if (D.IsItemProtected(caretItem, richdoc::dvprModifyProtect)) {
          D.Beep();
          return false;
        }
        // The tail is copied before it is cut. Offset 3 in 5 characters copies 5 - 3 + 1 = 3 and
        // leaves 2. The tail goes in at caretItem + 1, and the new item then takes that index and
        // pushes it one further.
        const AnsiString tail = richdoc::ItemTextCopy(D.GetItemTextRaw(caretItem), offs, caretLength - offs + 1,
                                                      ci->ItemOptions);
        std::unique_ptr<TCustomDVItemInfo> copy = rec.CloneTextItem(*ci);
        copy->ItemOptions |= richdoc::dvioJoinsPrevious;
        rec.DeleteSubstringPrim(caretItem, offs, -1);
        AnsiString tailText = tail;
        bool tailFull = false;
        rec.InsertItemPrim(caretItem + 1, tailText, tailFull, false, std::move(copy));
        full = full || tailFull;
        at = caretItem + 1;
        delta = 2;
      }
    } else {
      if (D.IsStickingAt(caretItem - 1, false)) return false;
      at = caretItem;
      if (!startsPara) {
        takeLineStart();
        // takeLineStart changes only the new item, so ci still shows whether it had a line start.
        // Its own flag is changed after the insertion, when it stands at + 1.
        caretJoins = !ci->JoinsPrevious();
      }
    }
  }
  // A replaced caret item has been deleted by now, so ci may not be read when delta is 0. Delta is
  // -1 only for a marker, which the style test rules out first.
  if (useTypingTag && TagIsEmpty(item->Tag) && item->StyleNo >= 0 && ci && delta != 0 && item->StyleNo == ci->StyleNo)
    item->Tag = ci->Tag;
  // An item right behind a marker continues the marker's paragraph, whatever flags were chosen
  // above.
  if (at > 0 && D.GetItemStyle(at - 1) == richdoc::dvsListMarker && !fullLine)
    item->ItemOptions = (item->ItemOptions & ~richdoc::dvioNewLineInPara) | richdoc::dvioJoinsPrevious;
  if (fullLine && item->StyleNo == richdoc::dvsBreak) item->ParaNo = 0;
  bool stepFull = false;
  rec.InsertItemPrim(at, itemText, stepFull, true, std::move(item));
  full = full || stepFull;
  if (caretJoins) {
    // The caret item gave its line start to the new item and continues it.
    rec.SetJoinsPreviousPrim(at + 1, true, stepFull, -1);
    full = full || stepFull;
  }
  // Nothing can go on in the line of a full-line item, so a follower that did so becomes the start
  // of a paragraph and keeps its own paragraph number.
  if (fullLine && at + 1 < D.GetItemCount() && !D.IsParaStart(at + 1)) {
    rec.SetJoinsPreviousPrim(at + 1, false, stepFull, D.GetItemPara(at + 1));
    full = full || stepFull;
    rec.SetNewLineInParaPrim(at + 1, false, stepFull);
    full = full || stepFull;
  }
  D.SpellAfterEdit(at, 1, false);
  index = at;
  return true;
}

}  // namespace richedit
