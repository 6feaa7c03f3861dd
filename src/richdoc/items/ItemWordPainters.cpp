// The word marks of a text item (misspellings found by live spelling): dropping them, and keeping
// them on their words while the text is edited.
#include <algorithm>

#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

namespace {

constexpr uint8_t SpellCheckedBit = 0x1;

TDVWordMisspellPainter* AsMark(const std::unique_ptr<TDVWordPainter>& painter) {
  return dynamic_cast<TDVWordMisspellPainter*>(painter.get());
}

}  // namespace

void TCustomDVItemInfo::AddMisspelling(int wordStart, int wordLength) {
  // The list exists only while it has entries: it is made for the first mark, and the methods that
  // remove marks free it once it is empty.
  if (!FWordPainters) FWordPainters = std::make_unique<TWordPainterList>();
  FWordPainters->push_back(std::make_unique<TDVWordMisspellPainter>(wordStart, wordLength));
}

void TCustomDVItemInfo::DropMisspellingMarks() {
  ItemState &= static_cast<uint8_t>(~SpellCheckedBit);
  if (!FWordPainters) return;
  std::erase_if(*FWordPainters, [](const std::unique_ptr<TDVWordPainter>& p) { return AsMark(p) != nullptr; });
  if (FWordPainters->empty()) FWordPainters.reset();
}

// Keeps only marks that end at or before position; painters of other kinds go too. With position
// 10, a mark at 3 of length 5 stays and one at 8 of length 4 goes. A position of 1 or less clears
// everything.
void TCustomDVItemInfo::ClearWordPainters(int position) {
  ItemState &= static_cast<uint8_t>(~SpellCheckedBit);
  if (!FWordPainters) return;
  std::erase_if(*FWordPainters, [position](const std::unique_ptr<TDVWordPainter>& p) {
    const TDVWordMisspellPainter* mark = AsMark(p);
    return position <= 1 || !mark || mark->WordStart + mark->WordLength > position;
  });
  if (FWordPainters->empty()) FWordPainters.reset();
}

bool TCustomDVItemInfo::FindWordPainterAt(int offset, int& start, int& length) const {
  if (!FWordPainters) return false;
  for (const auto& p : *FWordPainters) {
    const TDVWordMisspellPainter* mark = AsMark(p);
    // Both ends count, so a mark at 5 of length 4 is found from offset 5 to 9, the place just
    // after the word included.
    if (mark && mark->WordStart <= offset && offset <= mark->WordStart + mark->WordLength) {
      start = mark->WordStart;
      length = mark->WordLength;
      return true;
    }
  }
  return false;
}

bool TCustomDVItemInfo::AdjustWordPaintersOnInsert(int position, bool delimiter) {
  if (!FWordPainters) return false;
  const size_t before = FWordPainters->size();
  std::erase_if(*FWordPainters, [&](const std::unique_ptr<TDVWordPainter>& p) {
    TDVWordMisspellPainter* mark = AsMark(p);
    if (!mark) return false;
    const int end = mark->WordStart + mark->WordLength;
    // Takes account of one inserted character per call. A mark at 5 of length 4 is dropped for
    // positions 5 to 8, and for 9 unless a delimiter was typed, since other characters lengthen
    // the word. An insertion at 4 moves it to 6.
    if ((mark->WordStart <= position && position < end) || (end == position && !delimiter)) return true;
    if (mark->WordStart > position) ++mark->WordStart;
    return false;
  });
  const bool removed = FWordPainters->size() != before;
  if (FWordPainters->empty()) FWordPainters.reset();
  return removed;
}

bool TCustomDVItemInfo::AdjustWordPaintersOnDelete(int position, int count) {
  if (!FWordPainters || count <= 0) return false;
  const size_t before = FWordPainters->size();
  const int deletedEnd = position + count;
  std::erase_if(*FWordPainters, [&](const std::unique_ptr<TDVWordPainter>& p) {
    TDVWordMisspellPainter* mark = AsMark(p);
    if (!mark) return false;
    // Deleting 3 characters at 4 moves a mark from 7 to 4, keeps one at 1 of length 3, which ends
    // where the deletion starts, and drops one at 5. The result reports dropped marks, not moved
    // ones.
    if (mark->WordStart >= deletedEnd) {
      mark->WordStart -= count;
      return false;
    }
    return mark->WordStart + mark->WordLength > position;
  });
  const bool removed = FWordPainters->size() != before;
  if (FWordPainters->empty()) FWordPainters.reset();
  return removed;
}

}  // namespace richdoc
