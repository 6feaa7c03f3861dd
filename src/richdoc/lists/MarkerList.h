#pragma once
// The markers of a document in document order (the list does not own them), linked to the list of
// the document part before it when numbering continues from there; counting them, finding a
// marker's parent, and their record stream.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "richdoc/lists/MarkerItem.h"

namespace platform {
class TStream;
}

namespace richdoc {

class TDVStyle;

class TDVMarkerList {
public:
  TDVMarkerList() = default;
  TDVMarkerList(const TDVMarkerList&) = delete;
  TDVMarkerList& operator=(const TDVMarkerList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError outside 0..Count-1.
  TDVMarkerItemInfo* Items(int index) const;
  int Add(TDVMarkerItemInfo* marker);
  // The markers go in at index in their order, the ones after them moving once.
  void Insert(int index, std::span<TDVMarkerItemInfo* const> markers);
  void Insert(int index, TDVMarkerItemInfo* marker) { Insert(index, std::span(&marker, 1)); }
  void Delete(int index);
  // Takes out every marker of gone in one pass; the place of the first taken out, -1 for none.
  int Remove(const std::unordered_set<const TDVMarkerItemInfo*>& gone);
  int IndexOf(const TDVMarkerItemInfo* marker) const;
  // Forgets every marker (and frees the ones read from a stream).
  void Clear();

  // The list of the document part before this one whose numbering continues here.
  TDVMarkerList* PrevMarkerList() const { return FPrevMarkerList; }
  void SetPrevMarkerList(TDVMarkerList* value) { FPrevMarkerList = value; }

  // Little-endian: [total size = count * 17 + 8], 0, count, then per marker ListNo, Level (4
  // bytes each), Reset (1 byte), ResetTo, Counter (4 bytes each).
  void SaveToStream(platform::TStream& stream, bool withSize) const;
  // Clears the list, then holds a marker per record, owned by the list. EDocViewError
  // "Invalid DVF format" when the data is shorter than it says or its size disagrees; levels are
  // held to -1 .. 255 and a negative ListNo reads as -1.
  void LoadFromStream(platform::TStream& stream, bool withSize);

private:
  std::vector<TDVMarkerItemInfo*> FItems;
  std::vector<std::unique_ptr<TDVMarkerItemInfo>> FOwned;
  TDVMarkerList* FPrevMarkerList = nullptr;
};

constexpr int DVMarkerRecordSize = 17;

// Numbers the markers of the list of the marker at position and every one after it, and updates
// their texts. Markers of other lists are not touched.
void RecalcMarkerCounters(TDVMarkerList& list, int position, const TDVStyle& style);
// The same for the markers of each of listNos (which may repeat) from position on, in one walk.
void RecalcMarkerCounters(TDVMarkerList& list, int position, const TDVStyle& style,
                          std::span<const int32_t> listNos);

// The nearest marker before position of marker's list with a smaller Level, searching this list
// and then the lists before it; null (foundPosition -1, foundList null) when there is none.
TDVMarkerItemInfo* FindPreviousLowerLevelMarker(const TDVMarkerList& list, int position,
                                                const TDVMarkerItemInfo& marker, int& foundPosition,
                                                const TDVMarkerList*& foundList);

// Inserts the markers, in their order, after afterMarker (at the start when that is null or
// absent); returns the place of the first.
int InsertMarkerIntoList(TDVMarkerList& list, std::span<TDVMarkerItemInfo* const> markers,
                         const TDVMarkerItemInfo* afterMarker);

}  // namespace richdoc
