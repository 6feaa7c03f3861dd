#include "richdoc/lists/MarkerList.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/styles/DVStyle.h"

namespace richdoc {

using namespace platform;

TDVMarkerItemInfo* TDVMarkerList::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds");
  return FItems[static_cast<size_t>(index)];
}

int TDVMarkerList::Add(TDVMarkerItemInfo* marker) {
  FItems.push_back(marker);
  marker->SetIndexCache(Count() - 1);
  return Count() - 1;
}

void TDVMarkerList::Insert(int index, std::span<TDVMarkerItemInfo* const> markers) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds");
  FItems.insert(FItems.begin() + index, markers.begin(), markers.end());
  for (size_t i = 0; i < markers.size(); ++i) markers[i]->SetIndexCache(index + static_cast<int>(i));
}

void TDVMarkerList::Delete(int index) {
  Items(index);
  FItems.erase(FItems.begin() + index);
}

int TDVMarkerList::Remove(const std::unordered_set<const TDVMarkerItemInfo*>& gone) {
  const auto first = std::find_if(FItems.begin(), FItems.end(), [&](const TDVMarkerItemInfo* m) { return gone.count(m) > 0; });
  if (first == FItems.end()) return -1;
  const int index = static_cast<int>(first - FItems.begin());
  FItems.erase(std::remove_if(first, FItems.end(), [&](const TDVMarkerItemInfo* m) { return gone.count(m) > 0; }),
               FItems.end());
  // The markers that moved know their places again.
  for (int i = index; i < Count(); ++i) FItems[static_cast<size_t>(i)]->SetIndexCache(i);
  return index;
}

int TDVMarkerList::IndexOf(const TDVMarkerItemInfo* marker) const {
  const auto it = std::find(FItems.begin(), FItems.end(), marker);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TDVMarkerList::Clear() {
  FItems.clear();
  FOwned.clear();
}

// --- the record stream ----------------------------------------------------------------------

namespace {

void PutInt32(AnsiString& out, int32_t value) { platform::Put32(out, static_cast<uint32_t>(value)); }

[[noreturn]] void Invalid() { throw EDocViewError(errDVInvalidDVF); }

}  // namespace

void TDVMarkerList::SaveToStream(TStream& stream, bool withSize) const {
  AnsiString out;
  if (withSize) PutInt32(out, static_cast<int32_t>(int64_t{Count()} * DVMarkerRecordSize + 8));
  PutInt32(out, 0);
  PutInt32(out, Count());
  for (const TDVMarkerItemInfo* marker : FItems) {
    PutInt32(out, marker->ListNo);
    PutInt32(out, marker->Level);
    out += static_cast<char>(marker->Reset ? 1 : 0);
    PutInt32(out, marker->ResetTo);
    PutInt32(out, marker->Counter);
  }
  stream.WriteString(out);
}

void TDVMarkerList::LoadFromStream(TStream& stream, bool withSize) {
  Clear();
  const int64_t available = stream.Size() - stream.Position();
  std::array<uint8_t, 12> head{};
  const int headSize = withSize ? 12 : 8;
  if (available < headSize) Invalid();
  stream.ReadBuffer(head.data(), headSize);
  const uint8_t* fields = withSize ? head.data() + 4 : head.data();
  const int64_t count = platform::GetI32(fields + 4);
  // The count may not promise more records than the data holds.
  if (count < 0 || count * DVMarkerRecordSize > available - headSize) Invalid();
  if (withSize && platform::GetI32(head.data()) != count * DVMarkerRecordSize + 8) Invalid();
  std::vector<uint8_t> records(static_cast<size_t>(count * DVMarkerRecordSize));
  stream.ReadBuffer(records.data(), static_cast<int64_t>(records.size()));
  FItems.reserve(static_cast<size_t>(count));
  FOwned.reserve(static_cast<size_t>(count));
  for (size_t at = 0; at < records.size(); at += DVMarkerRecordSize) {
    const uint8_t* r = records.data() + at;
    auto marker = std::make_unique<TDVMarkerItemInfo>();
    marker->ListNo = std::max(platform::GetI32(r), -1);
    marker->Level = std::clamp(platform::GetI32(r + 4), -1, DVMaxListLevels - 1);
    marker->Reset = r[8] != 0;
    marker->ResetTo = platform::GetI32(r + 9);
    marker->Counter = platform::GetI32(r + 13);
    Add(marker.get());
    FOwned.push_back(std::move(marker));
  }
}

// --- numbering ------------------------------------------------------------------------------

TDVMarkerItemInfo* FindPreviousLowerLevelMarker(const TDVMarkerList& list, int position,
                                                const TDVMarkerItemInfo& marker, int& foundPosition,
                                                const TDVMarkerList*& foundList) {
  const int32_t listNo = marker.ListNo, level = marker.Level;
  foundPosition = -1;
  foundList = nullptr;
  int from = std::min(position, list.Count()) - 1;
  for (const TDVMarkerList* where = &list; where; where = where->PrevMarkerList()) {
    for (int i = from; i >= 0; --i) {
      TDVMarkerItemInfo* m = where->Items(i);
      if (m->ListNo == listNo && m->Level >= 0 && m->Level < level) {
        foundPosition = i;
        foundList = where;
        return m;
      }
    }
    if (where->PrevMarkerList()) from = where->PrevMarkerList()->Count() - 1;
  }
  return nullptr;
}

int InsertMarkerIntoList(TDVMarkerList& list, std::span<TDVMarkerItemInfo* const> markers,
                         const TDVMarkerItemInfo* afterMarker) {
  const int after = afterMarker ? afterMarker->GetIndexInList(list) : -1;
  const int index = after + 1;
  list.Insert(index, markers);
  return index;
}

namespace {

struct TPlaced {
  const TDVMarkerItemInfo* Marker = nullptr;
  int Position = -1;
};

}  // namespace

// One pass over the markers before position gathers what the counting of the markers from there
// on needs, for each list counted: the nearest marker of every level, the deepest level met, and
// the chain of nearest markers of ever lower levels. Walking on, each marker updates the three, so
// the whole count is linear in the markers, however many lists are counted at once.
void RecalcMarkerCounters(TDVMarkerList& list, int position, const TDVStyle& style,
                          std::span<const int32_t> listNos) {
  if (position < 0 || position >= list.Count()) return;
  struct TCount {
    const TDVListInfo* Info = nullptr;
    // The levels the markers to count have. Once the walk back has met a marker of each of them
    // and a marker of level 0, nothing further back changes a count (the deepest level only
    // matters for a level met nowhere before), so appending a marker does not walk the whole list.
    std::unordered_set<int32_t> LevelsToCount;
    size_t LevelsMissing = 0;
    std::unordered_map<int32_t, TPlaced> Nearest;  // by Level
    int32_t Deepest = -1, Threshold = INT32_MAX;
    std::vector<TPlaced> Chain;  // levels rising from the bottom; the top is the nearest marker
  };
  std::unordered_map<int32_t, TCount> counts;
  for (const int32_t listNo : listNos)
    if (listNo >= 0)
      counts[listNo].Info = listNo < style.ListStyles().Count() ? style.ListStyles().Items(listNo) : nullptr;
  if (counts.empty()) return;
  const auto countOf = [&counts](const TDVMarkerItemInfo* m) -> TCount* {
    if (m->Level < 0) return nullptr;
    const auto found = counts.find(m->ListNo);
    return found == counts.end() ? nullptr : &found->second;
  };

  for (int i = position; i < list.Count(); ++i)
    if (const TDVMarkerItemInfo* m = list.Items(i); TCount* c = countOf(m)) c->LevelsToCount.insert(m->Level);
  size_t walking = 0;  // the lists whose walk back has not ended yet
  for (auto& [listNo, c] : counts) {
    c.LevelsMissing = c.LevelsToCount.size();
    ++walking;
  }
  for (int i = position - 1; i >= 0 && walking > 0; --i) {
    const TDVMarkerItemInfo* m = list.Items(i);
    TCount* c = countOf(m);
    if (!c || (c->Threshold == 0 && c->LevelsMissing == 0)) continue;
    if (c->Nearest.try_emplace(m->Level, TPlaced{m, i}).second && c->LevelsToCount.count(m->Level)) --c->LevelsMissing;
    c->Deepest = std::max(c->Deepest, m->Level);
    if (m->Level < c->Threshold) {
      c->Chain.push_back({m, i});
      c->Threshold = m->Level;
    }
    if (c->Threshold == 0 && c->LevelsMissing == 0) --walking;
  }
  for (auto& [listNo, c] : counts) std::reverse(c.Chain.begin(), c.Chain.end());

  std::vector<const TDVMarkerItemInfo*> ancestors;
  for (int i = position; i < list.Count(); ++i) {
    TDVMarkerItemInfo* m = list.Items(i);
    const auto found = counts.find(m->ListNo);
    if (found == counts.end()) continue;
    if (m->Level < 0) {
      m->DisplayString.clear();
      continue;
    }
    TCount& c = found->second;
    std::vector<TPlaced>& chain = c.Chain;
    const TDVListLevel* level = c.Info ? c.Info->LevelFor(m->Level) : nullptr;
    const int32_t startFrom = level ? level->StartFrom() : 1;
    while (!chain.empty() && chain.back().Marker->Level >= m->Level) chain.pop_back();
    if (m->Reset) {
      m->Counter = m->ResetTo;
    } else {
      const auto same = c.Nearest.find(m->Level);
      const TPlaced* lower = chain.empty() ? nullptr : &chain.back();
      const bool levelReset = level && (level->Options() & dvloLevelReset);
      // Walking back: a marker of the same level continues its count; with the level's reset a
      // lower one that comes first restarts it; a deeper one met on the way (and nothing else)
      // makes this the second of its level.
      if (same != c.Nearest.end() && !(levelReset && lower && lower->Position > same->second.Position))
        m->Counter = static_cast<int32_t>(std::min<int64_t>(int64_t{same->second.Marker->Counter} + 1, INT32_MAX));
      else if (levelReset && lower)
        m->Counter = startFrom;
      else
        m->Counter =
            static_cast<int32_t>(std::min<int64_t>(int64_t{startFrom} + (c.Deepest > m->Level ? 1 : 0), INT32_MAX));
    }
    ancestors.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) ancestors.push_back(it->Marker);
    // A chain that does not reach level 0 goes on in the lists before this one.
    if (list.PrevMarkerList() && (ancestors.empty() || ancestors.back()->Level > 0)) {
      const TDVMarkerItemInfo* from = ancestors.empty() ? m : ancestors.back();
      const TDVMarkerList* where = list.PrevMarkerList();
      int at = where->Count();
      while (from->Level > 0 && (from = FindPreviousLowerLevelMarker(*where, at, *from, at, where)))
        ancestors.push_back(from);
    }
    m->UpdateDisplayString(style, ancestors);
    chain.push_back({m, i});
    c.Nearest[m->Level] = {m, i};
    c.Deepest = std::max(c.Deepest, m->Level);
  }
}

void RecalcMarkerCounters(TDVMarkerList& list, int position, const TDVStyle& style) {
  if (position < 0 || position >= list.Count()) return;
  const int32_t listNo = list.Items(position)->ListNo;
  RecalcMarkerCounters(list, position, style, std::span(&listNo, 1));
}

}  // namespace richdoc
