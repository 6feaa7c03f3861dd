#pragma once
// List markers under editing: a new paragraph of a list is led by a copy of its paragraph's
// marker, and when markers come or go the paragraphs whose numbers changed are laid out again.
// The counters themselves follow the document's marker list as markers are inserted and removed.
#include <cstdint>
#include <memory>
#include <vector>

namespace richdoc {
class TDVMarkerItemInfo;
}

namespace richedit {

class TDVEditDVData;

class TDVListMarkerEditor {
public:
  explicit TDVListMarkerEditor(TDVEditDVData& data) : D(data) {}

  // The marker that leads the paragraph of itemNo, -1 when the paragraph has none.
  int ParaMarker(int itemNo) const;
  // A copy of the marker leading fromItem's paragraph (same list, level and paragraph style;
  // removable, numbering continued, no checkpoint or tag) goes in at toIndex as a paragraph start,
  // recorded or not; false (nothing inserted) when that paragraph has no marker.
  bool CopyListMarker(int fromItem, int toIndex, bool recorded, bool& fullReformat);
  // The copy CopyListMarker puts in, of the marker item markerNo, not yet in the document.
  std::unique_ptr<richdoc::TDVMarkerItemInfo> CloneMarker(int markerNo) const;
  // A new numbered marker going in at itemNo continues the list of the marker that leads the
  // paragraph before, when both list styles are the same (levels compared).
  void ContinuePreviousList(richdoc::TDVMarkerItemInfo& marker, int itemNo) const;
  // The lists of the markers among items first..last.
  std::vector<int32_t> ListsOfMarkers(int first, int last) const;
  // After markers of lists came or went and the edit was reformatted: the paragraphs from the
  // first marker of those lists at or after firstItem to the last marker of them are reformatted
  // (their numbers changed), recorded so that undo and redo lay them out again too.
  void UpdateListNumbering(int firstItem, const std::vector<int32_t>& lists);

private:
  TDVEditDVData& D;
};

}  // namespace richedit
