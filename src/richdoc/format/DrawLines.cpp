/*
 * Edits the list of draw lines around a window of emptied slots, so that reformatting can
 * overwrite lines in place. MarkForReuse or TakeForReuse opens the window, InsertLine and PutBack
 * fill it from the front, and FinishReuse removes what is left. Until then its slots hold null and
 * must not be read as lines.
 */
#include "richdoc/format/DrawLines.h"

#include <algorithm>
#include <iterator>

#include "platform/base/StringList.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/text/ItemText.h"

namespace richdoc {

void TDVDrawLines::MarkForReuse(int first, int last) {
  if (first > last) {
    FReuseStart = -1;
    FReuseCount = 0;
    return;
  }
  CheckedIndex(first);
  CheckedIndex(last);
  for (int i = first; i <= last; ++i) FItems[static_cast<size_t>(i)].reset();
  FReuseStart = first;
  FReuseCount = last - first + 1;
}

std::vector<std::unique_ptr<TDVDrawLineInfo>> TDVDrawLines::TakeForReuse(int first, int last) {
  std::vector<std::unique_ptr<TDVDrawLineInfo>> taken;
  if (first <= last) {
    CheckedIndex(first);
    CheckedIndex(last);
    taken.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) taken.push_back(std::move(FItems[static_cast<size_t>(i)]));
  }
  // The slots are already null after the moves; this call only records the window.
  MarkForReuse(first, last);
  return taken;
}

void TDVDrawLines::PutBack(int index, std::vector<std::unique_ptr<TDVDrawLineInfo>>& lines, size_t from) {
  // Given three lines at 5 and a window of two slots there, two fill slots 5 and 6 and the third
  // is inserted at 7, all in one step.
  while (from < lines.size() && FReuseCount > 0 && index == FReuseStart) {
    FItems[static_cast<size_t>(index++)] = std::move(lines[from++]);
    ++FReuseStart;
    --FReuseCount;
  }
  if (from >= lines.size()) return;
  const auto n = static_cast<int>(lines.size() - from);
  FItems.insert(FItems.begin() + index, std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(from)),
                std::make_move_iterator(lines.end()));
  if (FReuseStart >= 0 && index <= FReuseStart) FReuseStart += n;
}

void TDVDrawLines::InsertLine(int index, std::unique_ptr<TDVDrawLineInfo> line) {
  if (FReuseCount > 0 && index == FReuseStart) {
    FItems[static_cast<size_t>(index)] = std::move(line);
    ++FReuseStart;
    --FReuseCount;
    return;
  }
  Insert(index, std::move(line));
  // A line put in front of the range moves it.
  if (FReuseStart >= 0 && index <= FReuseStart) ++FReuseStart;
}

void TDVDrawLines::DeleteLine(int index) {
  // A line just before the window joins it instead of being erased, so nothing after it has to
  // move.
  if (FReuseStart >= 0 && index == FReuseStart - 1) {
    FItems[static_cast<size_t>(index)].reset();
    --FReuseStart;
    ++FReuseCount;
    return;
  }
  FreeAndDelete(index);
  if (FReuseStart >= 0 && index < FReuseStart) --FReuseStart;
}

void TDVDrawLines::FinishReuse() {
  if (FReuseCount > 0) {
    const auto first = FItems.begin() + FReuseStart;
    FItems.erase(first, first + FReuseCount);
  }
  FReuseStart = -1;
  FReuseCount = 0;
}

int TDVDrawLines::FindLineAtY(int y) const {
  int lo = 0, hi = Count() - 1;
  while (lo < hi) {
    // Rounds up so that lo = mid moves on even with two candidates left. A y above the first line
    // gives 0, an empty list -1.
    const int mid = (lo + hi + 1) / 2;
    if (Items(mid)->Top <= y)
      lo = mid;
    else
      hi = mid - 1;
  }
  return hi < 0 ? -1 : lo;
}

void TDVDrawLines::Clear() {
  TDVList::Clear();
  FReuseStart = -1;
  FReuseCount = 0;
}

namespace {

TDVItemOptions ItemOptionsOf(const platform::TStringList& items, int itemNo) {
  const auto* item = dynamic_cast<const TCustomDVItemInfo*>(items.Objects(itemNo));
  return item ? item->ItemOptions : 0;
}

}  // namespace

platform::AnsiString TDVDrawLines::GetDrawLineText(int index, const platform::TStringList& items) const {
  const TDVDrawLineInfo& line = *Items(index);
  return ItemTextCopy(items[line.ItemNo], line.Offs, line.Length, ItemOptionsOf(items, line.ItemNo));
}

platform::AnsiString TDVDrawLines::GetDrawLineTextPart(int index, const platform::TStringList& items, int count,
                                                       int from) const {
  const TDVDrawLineInfo& line = *Items(index);
  if (from < 1 || from > line.Length) return {};
  // With Offs 11, Length 8, from 3 and count 10, the count is cut to 6 and copying starts at
  // character 13 of the item.
  count = std::min(count, line.Length - from + 1);
  return ItemTextCopy(items[line.ItemNo], line.Offs + from - 1, count, ItemOptionsOf(items, line.ItemNo));
}

}  // namespace richdoc
