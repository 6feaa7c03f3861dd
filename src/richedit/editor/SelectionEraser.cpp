#include "richedit/editor/SelectionEraser.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/editor/EditGroup.h"
#include "richedit/editor/ListMarkerEditor.h"
#include "richedit/editor/TypingEditor.h"

namespace richedit {

using platform::AnsiString;
using richdoc::TCustomDVItemInfo;

namespace {

// The document chosen inside this one (a cell being edited), null when none.
richdoc::TCustomDVData* ErasedNestedData(TDVEditDVData& data) {
  richdoc::TCustomDVData* chosen = data.GetChosenDVData();
  return chosen == &data ? nullptr : chosen;
}

// (a, ao) lies before (b, bo).
bool DropPositionBefore(int a, int ao, int b, int bo) { return a < b || (a == b && ao < bo); }

}  // namespace

bool TDVSelectionEraser::IsMarker(int itemNo) const {
  return itemNo >= 0 && itemNo < D.GetItemCount() && D.GetItemStyle(itemNo) == richdoc::dvsListMarker;
}

bool TDVSelectionEraser::PartMayGo(int itemNo, int from, int to) const {
  if (to <= from) return true;
  if (D.GetItemStyle(itemNo) < 0) return !D.IsItemProtected(itemNo, richdoc::dvprDeleteProtect);
  const bool whole = from <= D.GetItemStartOffset(itemNo) && to >= D.GetItemEndOffset(itemNo);
  return !D.IsItemProtected(itemNo, whole ? richdoc::dvprDeleteProtect : richdoc::dvprModifyProtect);
}

bool TDVSelectionEraser::RangeMayGo(int s, int so, int e, int eo) const {
  for (int i = s + 1; i < e; ++i)
    if (D.IsItemProtected(i, richdoc::dvprDeleteProtect)) return false;
  if (!PartMayGo(s, so, s == e ? eo : D.GetItemEndOffset(s))) return false;
  if (s != e && !PartMayGo(e, D.GetItemStartOffset(e), eo)) return false;
  // A read-only paragraph goes only whole.
  if (D.IsItemParaReadOnly(s) && (so > D.GetItemStartOffset(s) || !D.IsParaStart(s))) return false;
  if (D.IsItemParaReadOnly(e) && (eo < D.GetItemEndOffset(e) || (e + 1 < D.GetItemCount() && !D.IsParaStart(e + 1))))
    return false;
  if (D.ParaHasOption(D.CurrentStyles().ParaStyleNo, richdoc::dvpaoReadOnly)) return false;
  // A paragraph checkpoint keeps its paragraph from being merged into the one the selection
  // starts in.
  int crossing = -1;
  for (int i = s + 1; i <= e && crossing < 0; ++i)
    if (D.IsParaStart(i)) crossing = i;
  if (crossing >= 0) {
    const int last = D.Recorder().FindParaEnd(e);
    for (int i = crossing; i <= last; ++i)
      if (D.HasParaCheckpoint(i)) return false;
  }
  return true;
}

bool TDVSelectionEraser::CanEraseSelection() {
  if (richdoc::TCustomDVData* nested = ErasedNestedData(D)) {
    auto* editable = dynamic_cast<TDVEditDVData*>(nested);
    return editable && editable->CanEraseSelection();
  }
  if (!D.HasSelection()) {
    if (TCustomDVItemInfo* holder = D.GetInnerSelectionItem()) {
      auto* eraser = dynamic_cast<TDVInnerSelectionEraser*>(holder);
      return eraser && eraser->CanEraseInnerSelection();
    }
    const int caretItem = D.GetCaretItemNo();
    return caretItem < 0 || !D.IsItemParaReadOnly(caretItem);
  }
  int s = -1, so = 0, e = -1, eo = 0;
  D.GetSelectionItemRange(true, s, so, e, eo);
  return s >= 0 && RangeMayGo(s, so, e, eo);
}

bool TDVSelectionEraser::EraseSelection() {
  if (!D.HasSelection()) {
    TCustomDVItemInfo* holder = D.GetInnerSelectionItem();
    if (!holder) return true;
    auto* eraser = dynamic_cast<TDVInnerSelectionEraser*>(holder);
    if (eraser && eraser->CanEraseInnerSelection()) {
      eraser->EraseInnerSelection();
      return true;
    }
    D.Beep();
    return false;
  }
  if (ErasedNestedData(D) || !CanEraseSelection()) {
    D.Beep();
    return false;
  }
  int s = -1, so = 0, e = -1, eo = 0;
  D.GetSelectionItemRange(true, s, so, e, eo);
  richdoc::TDVDragDropCaretInfo* drop = D.GetDragDropCaretInfo();
  const bool dropHere = drop && drop->Data == &D && drop->ItemNo >= 0;
  if (dropHere && DropPositionBefore(s, so, drop->ItemNo, drop->ItemOffs) &&
      DropPositionBefore(drop->ItemNo, drop->ItemOffs, e, eo)) {
    D.Beep();
    return false;
  }

  TDVEditGroup group(D, dvukDelete);
  TDVUndoRecorder& rec = D.Recorder();
  TDVTypingEditor typing(D);
  const int countBefore = D.GetItemCount();
  int paraFirst = s, paraLast = e;
  D.GetParaRangeForReformat(paraFirst, paraLast);
  int firstLine = 0, lastLine = 0;
  typing.LinesOfItems(paraFirst, paraLast, firstLine, lastLine);
  bool full = D.GetRangeMinWidth(s, e) >= D.DocumentMinWidth();
  std::optional<richdoc::TDVTag> tag;
  if (D.GetItemStyle(e) == D.CurrentStyles().TextStyleNo) tag = D.GetItemTag(e);
  D.SetSelectionLines(-1, 0, -1, 0);

  // A start at the head of an item continuing a line is the end of the item before; ends on a
  // marker are the start of its paragraph's text.
  if (s < e && s > 0 && so <= D.GetItemStartOffset(s) && D.GetItem(s)->JoinsPrevious() && !IsMarker(s - 1)) {
    --s;
    so = D.GetItemEndOffset(s);
  }
  const int count = D.GetItemCount();
  if (IsMarker(s) && s + 1 < count) {
    ++s;
    so = D.GetItemStartOffset(s);
  }
  if (IsMarker(e) && e + 1 < count) {
    ++e;
    eo = D.GetItemStartOffset(e);
  }
  if (e < s || (e == s && eo <= so)) {
    // Only a marker was selected: nothing of the text goes.
    D.PlaceCaretAtItem(s, so, false);
    return true;
  }
  const std::vector<int32_t> lists = TDVListMarkerEditor(D).ListsOfMarkers(s, e);

  const bool sWhole = so <= D.GetItemStartOffset(s) && (s < e || eo >= D.GetItemEndOffset(s));
  const bool eWhole = s < e && eo >= D.GetItemEndOffset(e);
  const bool eRemains = s < e && !eWhole;
  // The first item after the ones that go whole, as numbered now.
  const int after = s < e ? (eWhole ? e + 1 : e) : s + 1;
  const bool lineGoesOn = after < count && (eRemains || D.GetItem(after)->JoinsPrevious());
  const bool replaceS = sWhole && ((!D.GetItem(s)->JoinsPrevious() && !lineGoesOn) || IsMarker(s - 1));

  // A paragraph checkpoint on an item that goes moves to the item that stands for it afterwards.
  const int lastWhole = eWhole ? e : e - 1;
  for (int i = sWhole ? s : s + 1; i <= lastWhole; ++i) {
    if (i > s && D.IsParaStart(i)) break;
    if (!D.HasParaCheckpoint(i)) continue;
    int target = s;
    if (sWhole && !replaceS) target = D.IsParaStart(s) ? after : s - 1;
    if (target != i && target >= 0 && target < count && !D.GetItemCheckpoint(target)) rec.MoveCheckpointPrim(i, target);
    break;
  }

  bool step = false;
  const int eStart = D.GetItemStartOffset(e);
  if (s < e) {
    if (eWhole) {
      rec.DeleteItemPrim(e, step);
    } else if (eo > eStart) {
      rec.DeleteSubstringPrim(e, eStart, eo - eStart);
    }
    full = full || step;
    if (e - 1 >= s + 1) rec.DeleteItemsPrim(s + 1, e - 1, step);
    full = full || step;
  }
  // The end item's rest continues the line the selection started in.
  auto joinRest = [&](int itemNo) {
    if (eRemains && itemNo < D.GetItemCount()) rec.SetJoinsPreviousPrim(itemNo, true, step, -1);
    full = full || step;
  };
  int caretItem = s, caretOffs = so;
  if (!sWhole) {
    const int to = s < e ? D.GetItemEndOffset(s) : eo;
    if (to > so && D.GetItemStyle(s) >= 0) rec.DeleteSubstringPrim(s, so, to - so);
    joinRest(s + 1);
  } else if (replaceS) {
    // The line stays, empty, in the current text style with the end item's tag.
    const TCustomDVItemInfo& si = *D.GetItem(s);
    auto empty = typing.CreateTextItem(D.CurrentStyles().TextStyleNo, si.ParaNo, si.NewLineInPara(), si.JoinsPrevious());
    empty->ItemOptions |= si.ItemOptions & richdoc::dvioPageBreak;
    if (tag) empty->Tag = *tag;
    AnsiString text;
    rec.InsertItemPrim(s + 1, text, step, true, std::move(empty));
    if (D.HasParaCheckpoint(s)) rec.MoveCheckpointPrim(s, s + 1);
    rec.DeleteItemPrim(s, step);
    full = full || step;
    joinRest(s + 1);
    caretOffs = 1;
  } else {
    const TCustomDVItemInfo& si = *D.GetItem(s);
    const bool joined = si.JoinsPrevious();
    const richdoc::TDVItemOptions bits = si.ItemOptions;
    const int32_t paraNo = si.ParaNo;
    rec.DeleteItemPrim(s, step);
    full = full || step;
    if (s < D.GetItemCount()) {
      if (joined) {
        joinRest(s);
      } else if (!D.IsItemProtected(s, richdoc::dvprParaStartProtect)) {
        // The next item takes over the line (paragraph) start.
        rec.SetJoinsPreviousPrim(s, false, step, paraNo);
        full = full || step;
        rec.SetNewLineInParaPrim(s, (bits & richdoc::dvioNewLineInPara) != 0, step);
        full = full || step;
        if ((bits & richdoc::dvioPageBreak) != 0) rec.SetPageBreakPrim(s, true);
      }
    }
    if (joined || s >= D.GetItemCount()) {
      caretItem = s - 1;
      caretOffs = D.GetItemEndOffset(caretItem);
    } else {
      caretOffs = D.GetItemStartOffset(s);
    }
  }
  // Where the end item's rest went (for a drop position in it).
  const int restItem = eRemains ? s + (sWhole && !replaceS ? 0 : 1) : -1;
  int mergedAt = -1, mergedShift = 0;
  if (caretItem + 1 < D.GetItemCount() && D.CanMergeTextItems(caretItem, false)) {
    mergedAt = caretItem + 1;
    mergedShift = D.GetItemEndOffset(caretItem) - 1;
    rec.MergeWithNextItem(caretItem);
  }
  // The paragraph the caret is in has one paragraph style: its first item's.
  int pf = caretItem, pl = caretItem;
  D.ExpandToPara(caretItem, caretItem, pf, pl);
  rec.ApplyParaNoToRange(pf, pl, step, D.GetItemPara(pf));
  full = full || step;

  const int delta = D.GetItemCount() - countBefore;
  if (dropHere && drop->ItemNo >= e) {
    // A drop position after the selection follows the text it was in.
    if (drop->ItemNo > e) {
      drop->ItemNo += delta + (mergedAt >= 0 ? 1 : 0);
    } else if (eRemains) {
      drop->ItemNo = restItem;
      drop->ItemOffs -= eo - eStart;
    } else if (s == e && !sWhole) {
      drop->ItemOffs -= eo - so;
    } else {
      drop->ItemNo = caretItem;
      drop->ItemOffs = caretOffs;
    }
    if (drop->ItemNo == mergedAt) {
      drop->ItemNo = caretItem;
      drop->ItemOffs += mergedShift;
    } else if (mergedAt >= 0 && drop->ItemNo > mergedAt) {
      --drop->ItemNo;
    }
  }
  D.SpellAfterEdit(caretItem, caretOffs, false);
  typing.ReformatAfterEdit(full, firstLine, delta, lastLine);
  D.UpdateListNumbering(caretItem, lists);
  D.PlaceCaretAtItem(caretItem, caretOffs, false);
  D.Change();
  D.DoSelect();
  return true;
}

}  // namespace richedit
