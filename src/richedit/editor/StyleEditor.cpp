/*
 * Gives paragraph styles and converted text styles to the selection through the undo recorder, and
 * switches hyperlink mode on and off. Both style commands first look for an inner selection, which
 * its holder styles itself. Otherwise they turn the selection into a range of items and note the
 * lines of the affected items before touching them. After the recorded changes they reformat from
 * those lines, then set the selection again and report the change. Text conversion also splits and
 * merges items, so it carries the selection's ends along as tracked positions, while paragraph
 * styling adds no items and can reuse the old numbers.
 */
#include "richedit/editor/StyleEditor.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/ScopeGuard.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/editor/InsertEditor.h"
#include "richedit/editor/TypingEditor.h"

namespace richedit {

using platform::AnsiString;
using richdoc::TCustomDVItemInfo;

// The result starts as styleNo, so a conversion that leaves it alone means no change. Callers pass
// appliedToText as true for the style of an existing item, and false for paragraph styles and the
// current typing style.
int32_t TDVStyleEditor::Convert(int32_t styleNo, int32_t userData, bool appliedToText) const {
  int32_t result = styleNo;
  if (D.StyleConversion()) D.StyleConversion()(styleNo, userData, appliedToText, result);
  return result;
}

bool TDVStyleEditor::InplaceEditing() const { return D.View() && D.View()->GetInplaceEditor() != nullptr; }

// The resizer stays as it is while a style's format runs: the change reported after it makes it
// anew for the selection.
void TDVStyleEditor::KeptResizerFormat(TDVTypingEditor& typing, bool full, int firstLine, int itemsAdded,
                                       int lastLine) {
  // The guard clears the flag on every way out, exceptions included, so it can't stay set after
  // the format.
  D.KeepResizer = true;
  const platform::TScopeGuard keep([this] { D.KeepResizer = false; });
  typing.ReformatAfterEdit(full, firstLine, itemsAdded, lastLine);
}

// --- paragraph styles -------------------------------------------------------------------------

bool TDVStyleEditor::ApplyParaStyleInside(TCustomDVItemInfo* item, int32_t value, bool conversion, bool selectedOnly) {
  // Items that hold no documents of their own fail this cast and count as unchanged.
  auto* styler = dynamic_cast<TDVInnerStyler*>(item);
  if (!styler) return false;
  return conversion ? styler->ApplyParaStyleConversionToCells(value, selectedOnly, D.StyleConversion())
                    : styler->ApplyParaStyleToCells(value, selectedOnly);
}

// Without conversion, value is an index into the sheet's paragraph styles; with it, value is user
// data passed on to the conversion.
void TDVStyleEditor::ApplyParaStyle(int32_t value, bool conversion) {
  // A table's selection of cells is its own to style.
  if (TCustomDVItemInfo* holder = D.GetInnerSelectionItem()) {
    D.Recorder().UndoList().DropEmptyLastGroup();  // the caller's group: the table opens its own
    ApplyParaStyleInside(holder, value, conversion, true);
    return;
  }
  if (D.GetItemCount() == 0) return;
  const richdoc::TDVStyle* sheet = D.GetDVStyle();
  // The range check is for an index only. User data may be any number, negative ones included.
  if (!sheet || (!conversion && (value < 0 || value >= sheet->ParaStyles().Count()))) return;
  int startItem = -1, startOffs = 0, endItem = -1, endOffs = 0;
  // These ends may come in either order. They are kept as they are to restore the selection's
  // direction later, while first and last hold the sorted range, widened to whole paragraphs.
  D.GetSelectionItemRange(false, startItem, startOffs, endItem, endOffs);
  if (startItem < 0 || endItem < 0) return;
  const bool selected = D.HasSelection();
  int first = std::min(startItem, endItem), last = std::max(startItem, endItem);
  D.ExpandToPara(first, last, first, last);

  // The target style of each item, indexed from first: with first = 4, the entry for item 6 is
  // paraNos[2].
  std::vector<int32_t> paraNos;
  paraNos.reserve(static_cast<size_t>(last - first + 1));
  for (int i = first; i <= last; ++i)
    paraNos.push_back(conversion ? Convert(D.GetItemPara(i), value, false) : value);
  // Nothing is recorded when every item already has its target style.
  bool changed = false;
  for (int i = first; i <= last && !changed; ++i) changed = D.GetItemPara(i) != paraNos[static_cast<size_t>(i - first)];
  TDVUndoRecorder& rec = D.Recorder();
  TDVTypingEditor typing(D);
  int firstLine = 0, lastLine = 0;
  typing.LinesOfItems(first, last, firstLine, lastLine);
  bool full = false;
  if (changed) {
    if (conversion) {
      rec.SetParaNosFromList(first, paraNos, full);
    } else {
      // The result is read back from the items: changed stays true only if some paragraph number
      // differs from this snapshot after the recorder has run.
      std::vector<int32_t> before;
      for (int i = first; i <= last; ++i) before.push_back(D.GetItemPara(i));
      rec.SetParaNoRange(first, last, full, value);
      changed = false;
      for (int i = first; i <= last && !changed; ++i) changed = D.GetItemPara(i) != before[static_cast<size_t>(i - first)];
    }
  }
  // Items selected whole style their own documents too (a table's cells), into this group.
  if (selected) {
    // The ends are now asked for in document order. Items strictly between them are whole without
    // a check; the first must be selected from its start offset and the last up to its end offset.
    // The loop doesn't stop at the first change, because the call in its condition does the
    // styling.
    int s = -1, so = 0, e = -1, eo = 0;
    D.GetSelectionItemRange(true, s, so, e, eo);
    for (int i = s; i <= e; ++i)
      if (D.GetItem(i)->StyleNo < 0 && (i > s || so <= D.GetItemStartOffset(i)) &&
          (i < e || eo >= D.GetItemEndOffset(i)) && ApplyParaStyleInside(D.GetItem(i), value, conversion, false))
        changed = true;
  }
  if (changed) {
    // A range at least as wide as the document's minimum width may be what sets that width, so it
    // calls for a full format.
    KeptResizerFormat(typing, full || D.GetRangeMinWidth(first, last) >= D.DocumentMinWidth(), firstLine, 0, lastLine);
    if (selected)
      D.SetSelectionBounds(startItem, startOffs, endItem, endOffs);
    else
      D.PlaceCaretAtItem(endItem, endOffs, false);
    D.InvalidateControl();
  }
  if (!changed) D.Recorder().UndoList().DropEmptyLastGroup();  // the caller's group for nothing
  D.ApplyCaret(true, true, false);
  if (changed) D.Change();
}

// --- text styles ------------------------------------------------------------------------------

bool TDVStyleEditor::ConvertItemStyle(int itemNo, int32_t userData) {
  if (!D.StyleConversion()) return false;
  // An item with documents of its own converts the text in them.
  if (auto* styler = dynamic_cast<TDVInnerStyler*>(D.GetItem(itemNo)))
    return styler->ApplyStyleConversionToCells(userData, false, D.StyleConversion());
  // A negative number means there is no associated style to convert.
  const int32_t old = D.GetItem(itemNo)->GetAssociatedTextStyleNo();
  if (old < 0) return false;
  const int32_t converted = Convert(old, userData, true);
  if (converted == old) return false;
  D.Recorder().SetAssociatedTextStyleNoPrim(itemNo, converted);
  return true;
}

// Must run while the item still has its old style. Going to Unicode, the bytes are read with the
// old style's code page; going to ANSI, they are written with the new one's.
void TDVStyleEditor::Reencode(int itemNo, int32_t newStyleNo) {
  const TCustomDVItemInfo* item = D.GetItem(itemNo);
  const bool wasUnicode = richdoc::IsUnicodeItem(item->ItemOptions);
  const bool nowUnicode = TDVTypingEditor::StyleIsUnicode(D, newStyleNo);
  if (wasUnicode == nowUnicode) return;
  const AnsiString& text = D.GetItemTextRaw(itemNo);
  D.Recorder().ChangeItemTextPrim(
      itemNo, wasUnicode ? richdoc::RawUnicodeToAnsi(D.GetStyleCodePage(newStyleNo), text)
                         : richdoc::AnsiToRawUnicode(D.GetStyleCodePage(D.GetActualStyleNo(*item)), text));
}

// The tail is cut before the head, so that from and to stay valid. For "abcdef" with from 3 and to
// 5, "ef" moves to a new item after and "ab" to one before, leaving "cd": added is 2 and the
// answer is itemNo + 1.
int TDVStyleEditor::ConvertTextItem(int itemNo, int from, int to, int32_t userData, int& added) {
  added = 0;
  TDVUndoRecorder& rec = D.Recorder();
  TCustomDVItemInfo* item = D.GetItem(itemNo);
  const int32_t newStyle = Convert(D.GetActualStyleNo(*item), userData, true);
  // Decided before any cut, so an item that keeps its style is never split.
  if (newStyle == D.GetActualStyleNo(*item)) return -1;
  const int length = D.GetItemLength(itemNo);
  bool full = false;
  if (to <= length) {
    // The unselected tail keeps the style in an item of its own after it.
    std::unique_ptr<TCustomDVItemInfo> tail = rec.CloneTextItem(*item);
    tail->ItemOptions |= richdoc::dvioJoinsPrevious;
    // The text is copied out before the deletion below removes it from the item.
    AnsiString tailText = richdoc::ItemTextCopy(D.GetItemTextRaw(itemNo), to, length - to + 1, item->ItemOptions);
    rec.DeleteSubstringPrim(itemNo, to, -1);
    rec.InsertItemPrim(itemNo + 1, tailText, full, false, std::move(tail));
    ++added;
  }
  if (from > 1) {
    // The unselected head keeps the style, the place in the paragraph and the checkpoint.
    std::unique_ptr<TCustomDVItemInfo> head = rec.CloneTextItem(*item);
    head->ItemOptions |= item->ItemOptions & (richdoc::dvioNewLineInPara | richdoc::dvioPageBreak);
    AnsiString headText = richdoc::ItemTextCopy(D.GetItemTextRaw(itemNo), 1, from - 1, item->ItemOptions);
    rec.DeleteSubstringPrim(itemNo, 1, from - 1);
    rec.InsertItemPrim(itemNo, headText, full, false, std::move(head));
    ++itemNo;
    ++added;
    // The head now starts the line, so the converted piece has to continue it.
    rec.SetJoinsPreviousPrim(itemNo, true, full, -1);
    if (D.GetItemCheckpoint(itemNo)) rec.MoveCheckpointPrim(itemNo, itemNo - 1);
  }
  if ((D.EditorSettings().Options & dvoClearTagOnStyleApp) != 0) rec.SetItemTagPrim(itemNo, richdoc::TDVTag{});
  // The style number changes only after re-encoding, which looks up the old one.
  Reencode(itemNo, newStyle);
  rec.SetItemStyleNoPrim(itemNo, newStyle);
  return itemNo;
}

void TDVStyleEditor::ApplyTextStyleConversion(int32_t userData) {
  if (TCustomDVItemInfo* holder = D.GetInnerSelectionItem()) {
    if (auto* styler = dynamic_cast<TDVInnerStyler*>(holder))
      styler->ApplyStyleConversionToCells(userData, true, D.StyleConversion());
    return;
  }
  TDVCurrentStyles& styles = D.CurrentStyles();
  const int32_t current = styles.TextStyleNo;
  const richdoc::TDVStyle* sheet = D.GetDVStyle();
  if (!sheet) return;
  // The style remembered is the one from before the conversion, and only if its protection allows
  // automatic switching.
  if (current >= 0 && current < sheet->TextStyles().Count() &&
      (sheet->TextStyles().Items(current)->Protection() & richdoc::dvprDoNotAutoSwitch) == 0)
    styles.LastAutoTextStyleNo = current;
  const int32_t converted = Convert(current, userData, false);
  TDVTypingEditor typing(D);

  if (!D.HasSelection()) {
    const int itemNo = D.GetCaretItemNo();
    if (itemNo >= 0 && D.GetItem(itemNo)->StyleNo >= 0 && D.GetItemLength(itemNo) == 0) {
      D.BeginUndoSequence(dvukTextStyle, true);
      int firstLine = 0, lastLine = 0;
      typing.LinesOfItems(itemNo, itemNo, firstLine, lastLine);
      int added = 0;
      // With from and to both 1 and length 0, neither split applies, so the item is restyled in
      // place and itemNo stays valid.
      ConvertTextItem(itemNo, 1, 1, userData, added);
      typing.ReformatAfterEdit(false, firstLine, 0, lastLine);
      D.PlaceCaretAtItem(itemNo, 1, false);
      D.Change();
    }
    D.SetCurTextStyle(converted);
    return;
  }

  D.BeginUndoSequence(dvukTextStyle, true);
  int startItem = -1, startOffs = 0, endItem = -1, endOffs = 0;
  D.GetSelectionItemRange(false, startItem, startOffs, endItem, endOffs);
  // The direction is taken from the unsorted ends, since the next call sorts them and the
  // selection is dropped before the edit.
  const bool backwards = startItem > endItem || (startItem == endItem && startOffs > endOffs);
  D.GetSelectionItemRange(true, startItem, startOffs, endItem, endOffs);
  const int countBefore = D.GetItemCount();
  int paraFirst = startItem, paraLast = endItem;
  D.ExpandToPara(startItem, endItem, paraFirst, paraLast);
  int firstLine = 0, lastLine = 0;
  typing.LinesOfItems(paraFirst, paraLast, firstLine, lastLine);
  const int oldWidth = D.GetRangeMinWidth(startItem, endItem);
  D.Deselect(nullptr, false);

  TDVTrackedPos start{startItem, startOffs}, end{endItem, endOffs};
  bool changed = false;
  // Runs from the last item to the first, because splits add items at or after i and leave the
  // numbers still to come untouched.
  for (int i = endItem; i >= startItem; --i) {
    const bool text = D.GetItem(i)->StyleNo >= 0;
    const int length = D.GetItemLength(i);
    const int from = i == startItem ? startOffs : D.GetItemStartOffset(i);
    const int to = i == endItem ? endOffs : D.GetItemEndOffset(i);
    if (!text) {
      if (from < to && ConvertItemStyle(i, userData)) changed = true;
      continue;
    }
    // An empty text item counts as selected only inside the selection.
    if (from >= to && !(length == 0 && startItem < endItem)) continue;
    int added = 0;
    // Offsets are clamped to 1..length + 1, the range ConvertTextItem works in.
    const int at = ConvertTextItem(i, std::max(from, 1), std::min(to, length + 1), userData, added);
    if (at < 0) continue;
    changed = true;
    // Say items 2 to 4 are selected from the middle of 2 to the middle of 4, and all convert. Item
    // 4 loses its tail and end stays at 4; item 2 then gains a head before it, so start becomes 3
    // and end moves to 5.
    if (i == endItem) end = {at, D.GetItemEndOffset(at)};
    else end.ItemNo += added;
    if (i == startItem) start = {at, D.GetItemStartOffset(at)};
  }
  if (!changed) {
    // Nothing took another style: no undo group stays and the redo list is kept.
    D.Recorder().UndoList().DropEmptyLastGroup();
    if (backwards)
      D.SetSelectionBounds(endItem, endOffs, startItem, startOffs);
    else
      D.SetSelectionBounds(startItem, startOffs, endItem, endOffs);
    D.SetCurTextStyle(converted);
    return;
  }
  // Pieces of one style, also those just outside, become one item again.
  for (int k = std::min(end.ItemNo, D.GetItemCount() - 2); k >= std::max(start.ItemNo - 1, 0); --k)
    if (D.CanMergeTextItems(k, false)) MergeItemsTracked(D, k, {&start, &end});
  for (int k = start.ItemNo; k <= end.ItemNo; ++k) D.GetItem(k)->ClearWordPainters(0);
  D.SpellAfterEdit(start.ItemNo, start.Offs, false);

  const int newWidth = D.GetRangeMinWidth(start.ItemNo, end.ItemNo);
  // The item difference is net: pieces added by splits less those merged away.
  KeptResizerFormat(typing, D.Recorder().WidthChanged(oldWidth, newWidth), firstLine, D.GetItemCount() - countBefore,
                    lastLine);
  if (backwards)
    D.SetSelectionBounds(end.ItemNo, end.Offs, start.ItemNo, start.Offs);
  else
    D.SetSelectionBounds(start.ItemNo, start.Offs, end.ItemNo, end.Offs);
  D.SetCurTextStyle(converted);
  D.InvalidateControl();
  D.Change();
}

// --- hyperlink mode ---------------------------------------------------------------------------

int TDVStyleEditor::EnterHyperlinkMode(bool force) {
  // force overrides read-only but not an open inplace editor. Refusal answers 0; otherwise the
  // answer is the counter that CollectJumps advanced from 0.
  if ((!force && D.EditorSettings().ReadOnly) || InplaceEditing()) return 0;
  D.ClearJumps();
  int next = 0;
  D.CollectJumps(next, nullptr);
  D.SetState(D.GetState() | richdoc::dvstCollectJumps);
  D.InvalidateControl();
  return next;
}

void TDVStyleEditor::LeaveHyperlinkMode() {
  // Does nothing if the mode is off. A read-only document stays in the mode, even when it was
  // entered by force.
  if (D.EditorSettings().ReadOnly || InplaceEditing() || (D.GetState() & richdoc::dvstCollectJumps) == 0) return;
  D.ClearJumps();
  D.SetState(D.GetState() & ~richdoc::dvstCollectJumps);
  D.ApplyCaret(false, false, true);
  D.InvalidateControl();
}

}  // namespace richedit
