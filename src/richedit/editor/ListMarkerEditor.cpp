/*
 * Finds, copies and renumbers the list markers that lead paragraphs. A marker is the first item of
 * its paragraph, so it is found by walking back to the paragraph start. New list paragraphs get a
 * cloned marker, which can be switched to the list of the paragraph before. After an edit,
 * renumbering reformats the stretch of lines that holds the later markers of the lists concerned,
 * and it relies on the draw lines being up to date.
 */
#include "richedit/editor/ListMarkerEditor.h"

#include <algorithm>

#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/editor/EditDVData.h"

namespace richedit {

using richdoc::TDVMarkerItemInfo;

// Takes any item of the paragraph; -1 means no marker or an index outside the document, so
// paraStart - 1 may be passed at the document start.
int TDVListMarkerEditor::ParaMarker(int itemNo) const {
  if (itemNo < 0 || itemNo >= D.GetItemCount()) return -1;
  while (itemNo > 0 && !D.IsParaStart(itemNo)) --itemNo;
  return D.GetItemStyle(itemNo) == richdoc::dvsListMarker ? itemNo : -1;
}

std::unique_ptr<TDVMarkerItemInfo> TDVListMarkerEditor::CloneMarker(int markerNo) const {
  const auto& source = static_cast<const TDVMarkerItemInfo&>(*D.GetItem(markerNo));
  auto copy = std::make_unique<TDVMarkerItemInfo>();
  copy->Assign(&source);
  copy->StyleNo = richdoc::dvsListMarker;
  copy->ParaNo = source.ParaNo;
  // Cleared flags make the copy open a paragraph of its own; the caller joins the text behind it.
  // Reset and DeleteProtect belong to the source marker alone and are not passed on.
  copy->ItemOptions = 0;
  copy->Reset = false;
  copy->DeleteProtect = false;
  return copy;
}

bool TDVListMarkerEditor::CopyListMarker(int fromItem, int toIndex, bool recorded, bool& fullReformat) {
  fullReformat = false;
  const int markerNo = ParaMarker(fromItem);
  if (markerNo < 0) return false;
  std::unique_ptr<TDVMarkerItemInfo> copy = CloneMarker(markerNo);
  platform::AnsiString text;
  if (recorded)
    D.Recorder().InsertItemPrim(toIndex, text, fullReformat, true, std::move(copy));
  else
    D.InsertItemAt(toIndex, text, std::move(copy));
  return true;
}

void TDVListMarkerEditor::ContinuePreviousList(TDVMarkerItemInfo& marker, int itemNo) const {
  const richdoc::TDVStyle* sheet = D.GetDVStyle();
  if (!sheet || itemNo <= 0 || itemNo > D.GetItemCount()) return;
  const auto& lists = sheet->ListStyles();
  auto listAt = [&](int32_t listNo) { return listNo >= 0 && listNo < lists.Count() ? lists.Items(listNo) : nullptr; };
  const richdoc::TDVListInfo* own = listAt(marker.ListNo);
  if (!own || !own->HasNumbering()) return;
  // itemNo may equal the item count, meaning a marker about to be appended; the search then starts
  // at the last item.
  int paraStart = itemNo < D.GetItemCount() ? itemNo : itemNo - 1;
  while (paraStart > 0 && !D.IsParaStart(paraStart)) --paraStart;
  const int previous = ParaMarker(paraStart - 1);
  if (previous < 0) return;
  const int32_t previousList = static_cast<const TDVMarkerItemInfo*>(D.GetItem(previous))->ListNo;
  const richdoc::TDVListInfo* other = listAt(previousList);
  // Lists with equal styles but different numbers become one: a marker of list 5 after a paragraph
  // of an equal list 2 is switched to 2. Only the marker's list number changes.
  if (other && previousList != marker.ListNo && own->IsEqualTo(*other, true)) marker.ListNo = previousList;
}

// Each list is named once, in order of first appearance: markers of lists 3, 1, 3 give 3, 1. The
// range is clamped to the document.
std::vector<int32_t> TDVListMarkerEditor::ListsOfMarkers(int first, int last) const {
  std::vector<int32_t> lists;
  first = std::max(first, 0);
  last = std::min(last, D.GetItemCount() - 1);
  for (int i = first; i <= last; ++i) {
    if (D.GetItemStyle(i) != richdoc::dvsListMarker) continue;
    const int32_t listNo = static_cast<const TDVMarkerItemInfo*>(D.GetItem(i))->ListNo;
    if (std::find(lists.begin(), lists.end(), listNo) == lists.end()) lists.push_back(listNo);
  }
  return lists;
}

void TDVListMarkerEditor::UpdateListNumbering(int firstItem, const std::vector<int32_t>& lists) {
  if (lists.empty()) return;
  const richdoc::TDVMarkerList* markers = D.GetMarkers(false);
  const int lineCount = D.DrawLines().Count();
  if (!markers || lineCount == 0) return;
  // The marker list is in document order and knows each marker's first draw line: walking it
  // back from its end to firstItem costs the markers after the edit, as their renumbering does.
  // Markers of other documents (cells) sharing the list are not this document's and are passed by.
  auto itemOf = [&](const TDVMarkerItemInfo* m) {
    // The draw line number may belong to another document, so the marker counts only if the item
    // found there is the very same object.
    const int line = m->DrawItemNo;
    if (line < 0 || line >= lineCount) return -1;
    const int itemNo = D.DrawLines().GetItem(line)->ItemNo;
    return itemNo < D.GetItemCount() && D.GetItem(itemNo) == m ? itemNo : -1;
  };
  int first = -1, last = -1;
  for (int i = markers->Count() - 1; i >= 0; --i) {
    const TDVMarkerItemInfo* m = markers->Items(i);
    const int itemNo = itemOf(m);
    if (itemNo < 0) continue;
    if (itemNo < firstItem) break;
    if (std::find(lists.begin(), lists.end(), m->ListNo) == lists.end()) continue;
    // The walk runs backwards, so the first hit is the last marker, and first keeps moving until
    // the earliest one is reached.
    if (last < 0) last = itemNo;
    first = itemNo;
  }
  if (first < 0) return;  // no marker after the edit: no number changed
  last = D.Recorder().FindParaEnd(last);
  D.Recorder().RecordReformatRange(first, last, false);
  int firstLine = 0, lastLine = 0, offs = 0;
  // If either end cannot be mapped to a draw line, the whole document is formatted instead of a
  // range.
  if (!D.ItemPosToDrawLinePos(first, D.GetItemStartOffset(first), firstLine, offs) ||
      !D.ItemPosToDrawLinePos(last, D.GetItemEndOffset(last), lastLine, offs)) {
    D.Format(false);
    return;
  }
  D.ReformatLines(firstLine, lastLine, 0);
}

}  // namespace richedit
