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

// One erase under way: the selection's ends (normalised), what goes of them, and where the caret
// and a drop position end up.
struct TDVSelectionEraser::TErase {
  int S = -1, SO = 0, E = -1, EO = 0;
  int Count = 0;      // items before anything went
  int EStart = 0;     // the end item's start offset
  bool SWhole = false, EWhole = false, ERemains = false, ReplaceS = false;
  int After = 0;      // the first item after the ones that go whole, as numbered before
  bool Full = false;  // the document's minimum width may change
  bool Step = false;
  std::optional<richdoc::TDVTag> Tag;  // the end item's, for an empty item left in its place
  int CaretItem = -1, CaretOffs = 0;
  int MergedAt = -1, MergedShift = 0;
  richdoc::TDVDragDropCaretInfo* Drop = nullptr;  // a drop position in this document

  void Took(bool step) { Full = Full || step; }
};

bool TDVSelectionEraser::EraseSelection() {
  if (!D.HasSelection()) return EraseInnerSelection();
  if (ErasedNestedData(D) || !CanEraseSelection()) {
    D.Beep();
    return false;
  }
  TErase x;
  D.GetSelectionItemRange(true, x.S, x.SO, x.E, x.EO);
  richdoc::TDVDragDropCaretInfo* drop = D.GetDragDropCaretInfo();
  if (drop && drop->Data == &D && drop->ItemNo >= 0) x.Drop = drop;
  if (x.Drop && DropPositionBefore(x.S, x.SO, drop->ItemNo, drop->ItemOffs) &&
      DropPositionBefore(drop->ItemNo, drop->ItemOffs, x.E, x.EO)) {
    D.Beep();
    return false;
  }

  TDVEditGroup group(D, dvukDelete);
  TDVTypingEditor typing(D);
  x.Count = D.GetItemCount();
  int paraFirst = x.S, paraLast = x.E;
  D.GetParaRangeForReformat(paraFirst, paraLast);
  int firstLine = 0, lastLine = 0;
  typing.LinesOfItems(paraFirst, paraLast, firstLine, lastLine);
  x.Full = D.GetRangeMinWidth(x.S, x.E) >= D.DocumentMinWidth();
  if (D.GetItemStyle(x.E) == D.CurrentStyles().TextStyleNo) x.Tag = D.GetItemTag(x.E);
  D.SetSelectionLines(-1, 0, -1, 0);

  if (!NormaliseEnds(x)) {
    // Only a marker was selected: nothing of the text goes.
    D.PlaceCaretAtItem(x.S, x.SO, false);
    return true;
  }
  const std::vector<int32_t> lists = TDVListMarkerEditor(D).ListsOfMarkers(x.S, x.E);
  PlanEnds(x);
  SaveParaCheckpoint(x);
  DeleteEndAndMiddle(x);
  DeleteFromStart(x);
  MergeAtCaret(x);
  const int delta = D.GetItemCount() - x.Count;
  FollowDropPosition(x, delta);
  D.SpellAfterEdit(x.CaretItem, x.CaretOffs, false);
  typing.ReformatAfterEdit(x.Full, firstLine, delta, lastLine);
  D.UpdateListNumbering(x.CaretItem, lists);
  D.PlaceCaretAtItem(x.CaretItem, x.CaretOffs, false);
  D.Change();
  D.DoSelect();
  return true;
}

bool TDVSelectionEraser::EraseInnerSelection() {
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

bool TDVSelectionEraser::NormaliseEnds(TErase& x) const {
  // A start at the head of an item continuing a line is the end of the item before; ends on a
  // marker are the start of its paragraph's text.
  if (x.S < x.E && x.S > 0 && x.SO <= D.GetItemStartOffset(x.S) && D.GetItem(x.S)->JoinsPrevious() &&
      !IsMarker(x.S - 1)) {
    --x.S;
    x.SO = D.GetItemEndOffset(x.S);
  }
  if (IsMarker(x.S) && x.S + 1 < x.Count) {
    ++x.S;
    x.SO = D.GetItemStartOffset(x.S);
  }
  if (IsMarker(x.E) && x.E + 1 < x.Count) {
    ++x.E;
    x.EO = D.GetItemStartOffset(x.E);
  }
  return !(x.E < x.S || (x.E == x.S && x.EO <= x.SO));
}

void TDVSelectionEraser::PlanEnds(TErase& x) const {
  const int s = x.S, e = x.E;
  x.SWhole = x.SO <= D.GetItemStartOffset(s) && (s < e || x.EO >= D.GetItemEndOffset(s));
  x.EWhole = s < e && x.EO >= D.GetItemEndOffset(e);
  x.ERemains = s < e && !x.EWhole;
  x.After = s < e ? (x.EWhole ? e + 1 : e) : s + 1;
  const bool lineGoesOn = x.After < x.Count && (x.ERemains || D.GetItem(x.After)->JoinsPrevious());
  x.ReplaceS = x.SWhole && ((!D.GetItem(s)->JoinsPrevious() && !lineGoesOn) || IsMarker(s - 1));
  x.EStart = D.GetItemStartOffset(e);
  x.CaretItem = s;
  x.CaretOffs = x.SO;
}

void TDVSelectionEraser::SaveParaCheckpoint(const TErase& x) {
  // A paragraph checkpoint on an item that goes moves to the item that stands for it afterwards.
  const int s = x.S;
  const int lastWhole = x.EWhole ? x.E : x.E - 1;
  for (int i = x.SWhole ? s : s + 1; i <= lastWhole; ++i) {
    if (i > s && D.IsParaStart(i)) break;
    if (!D.HasParaCheckpoint(i)) continue;
    int target = s;
    if (x.SWhole && !x.ReplaceS) target = D.IsParaStart(s) ? x.After : s - 1;
    if (target != i && target >= 0 && target < x.Count && !D.GetItemCheckpoint(target))
      D.Recorder().MoveCheckpointPrim(i, target);
    break;
  }
}

void TDVSelectionEraser::DeleteEndAndMiddle(TErase& x) {
  if (x.S >= x.E) return;
  TDVUndoRecorder& rec = D.Recorder();
  if (x.EWhole) {
    rec.DeleteItemPrim(x.E, x.Step);
  } else if (x.EO > x.EStart) {
    rec.DeleteSubstringPrim(x.E, x.EStart, x.EO - x.EStart);
  }
  x.Took(x.Step);
  if (x.E - 1 >= x.S + 1) rec.DeleteItemsPrim(x.S + 1, x.E - 1, x.Step);
  x.Took(x.Step);
}

void TDVSelectionEraser::JoinEndRest(TErase& x, int itemNo) {
  // The end item's rest continues the line the selection started in.
  if (x.ERemains && itemNo < D.GetItemCount()) D.Recorder().SetJoinsPreviousPrim(itemNo, true, x.Step, -1);
  x.Took(x.Step);
}

void TDVSelectionEraser::DeleteFromStart(TErase& x) {
  TDVUndoRecorder& rec = D.Recorder();
  const int s = x.S;
  if (!x.SWhole) {
    const int to = s < x.E ? D.GetItemEndOffset(s) : x.EO;
    if (to > x.SO && D.GetItemStyle(s) >= 0) rec.DeleteSubstringPrim(s, x.SO, to - x.SO);
    JoinEndRest(x, s + 1);
    return;
  }
  if (x.ReplaceS) {
    // The line stays, empty, in the current text style with the end item's tag.
    const TCustomDVItemInfo& si = *D.GetItem(s);
    auto empty = TDVTypingEditor(D).CreateTextItem(D.CurrentStyles().TextStyleNo, si.ParaNo, si.NewLineInPara(),
                                                   si.JoinsPrevious());
    empty->ItemOptions |= si.ItemOptions & richdoc::dvioPageBreak;
    if (x.Tag) empty->Tag = *x.Tag;
    AnsiString text;
    rec.InsertItemPrim(s + 1, text, x.Step, true, std::move(empty));
    if (D.HasParaCheckpoint(s)) rec.MoveCheckpointPrim(s, s + 1);
    rec.DeleteItemPrim(s, x.Step);
    x.Took(x.Step);
    JoinEndRest(x, s + 1);
    x.CaretOffs = 1;
    return;
  }
  const TCustomDVItemInfo& si = *D.GetItem(s);
  const bool joined = si.JoinsPrevious();
  const richdoc::TDVItemOptions bits = si.ItemOptions;
  const int32_t paraNo = si.ParaNo;
  rec.DeleteItemPrim(s, x.Step);
  x.Took(x.Step);
  if (s < D.GetItemCount()) {
    if (joined) {
      JoinEndRest(x, s);
    } else if (!D.IsItemProtected(s, richdoc::dvprParaStartProtect)) {
      // The next item takes over the line (paragraph) start.
      rec.SetJoinsPreviousPrim(s, false, x.Step, paraNo);
      x.Took(x.Step);
      rec.SetNewLineInParaPrim(s, (bits & richdoc::dvioNewLineInPara) != 0, x.Step);
      x.Took(x.Step);
      if ((bits & richdoc::dvioPageBreak) != 0) rec.SetPageBreakPrim(s, true);
    }
  }
  if (joined || s >= D.GetItemCount()) {
    x.CaretItem = s - 1;
    x.CaretOffs = D.GetItemEndOffset(x.CaretItem);
  } else {
    x.CaretOffs = D.GetItemStartOffset(s);
  }
}

void TDVSelectionEraser::MergeAtCaret(TErase& x) {
  TDVUndoRecorder& rec = D.Recorder();
  if (x.CaretItem + 1 < D.GetItemCount() && D.CanMergeTextItems(x.CaretItem, false)) {
    x.MergedAt = x.CaretItem + 1;
    x.MergedShift = D.GetItemEndOffset(x.CaretItem) - 1;
    rec.MergeWithNextItem(x.CaretItem);
  }
  // The paragraph the caret is in has one paragraph style: its first item's.
  int pf = x.CaretItem, pl = x.CaretItem;
  D.ExpandToPara(x.CaretItem, x.CaretItem, pf, pl);
  rec.ApplyParaNoToRange(pf, pl, x.Step, D.GetItemPara(pf));
  x.Took(x.Step);
}

void TDVSelectionEraser::FollowDropPosition(const TErase& x, int delta) const {
  richdoc::TDVDragDropCaretInfo* drop = x.Drop;
  if (!drop || drop->ItemNo < x.E) return;
  // A drop position after the selection follows the text it was in.
  if (drop->ItemNo > x.E) {
    drop->ItemNo += delta + (x.MergedAt >= 0 ? 1 : 0);
  } else if (x.ERemains) {
    // Where the end item's rest went.
    drop->ItemNo = x.S + (x.SWhole && !x.ReplaceS ? 0 : 1);
    drop->ItemOffs -= x.EO - x.EStart;
  } else if (x.S == x.E && !x.SWhole) {
    drop->ItemOffs -= x.EO - x.SO;
  } else {
    drop->ItemNo = x.CaretItem;
    drop->ItemOffs = x.CaretOffs;
  }
  if (drop->ItemNo == x.MergedAt) {
    drop->ItemNo = x.CaretItem;
    drop->ItemOffs += x.MergedShift;
  } else if (x.MergedAt >= 0 && drop->ItemNo > x.MergedAt) {
    --drop->ItemNo;
  }
}

}  // namespace richedit
