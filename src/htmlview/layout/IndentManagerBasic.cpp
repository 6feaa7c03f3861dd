#include "htmlview/layout/IndentManagerBasic.h"

#include <algorithm>
#include <optional>

namespace htmlview {

namespace {

bool Applies(const IndentRec& r, int32_t y) { return r.YT <= y && y < r.YB; }

const std::vector<IndentRec> NoIndentRecs;

}  // namespace

void IndentManagerBasic::Clear() {
  // The storage goes too: a cell keeps its manager between layouts, and a table of many cells deep
  // in a list would otherwise hold a record per level in every cell.
  FRecords.reset();
}

void IndentManagerBasic::Reset(int32_t leftEdge, int32_t rightEdge) {
  FLeftEdge = leftEdge;
  FRightEdge = rightEdge;
  FCurrentID = 0;
}

const std::vector<IndentRec>& IndentManagerBasic::LeftList() const {
  return FRecords ? FRecords->List[sideLeft] : NoIndentRecs;
}

const std::vector<IndentRec>& IndentManagerBasic::RightList() const {
  return FRecords ? FRecords->List[sideRight] : NoIndentRecs;
}

void IndentManagerBasic::Add(int side, const IndentRec& r) {
  if (!FRecords) FRecords = std::make_unique<TRecords>();
  std::vector<IndentRec>& list = FRecords->List[side];
  list.push_back(r);
  FRecords->Live[side].push_back(static_cast<uint32_t>(list.size() - 1));
  if (r.ID == 0) Floated(side, list.size() - 1);
}

void IndentManagerBasic::Floated(int side, size_t index) {
  TRecords& recs = *FRecords;
  const IndentRec& r = recs.List[side][index];
  recs.FloatBottom[side] = std::max(recs.FloatBottom[side], r.YB);
  recs.LiveFloatBottom[side] = std::min(recs.LiveFloatBottom[side], r.YB);
  if (side == sideLeft) recs.FirstLeftFloat = std::min(recs.FirstLeftFloat, index);
}

void IndentManagerBasic::Pass(int32_t y) const {
  TRecords& recs = *FRecords;
  if (y < recs.PassedY) return;
  recs.PassedY = y;
  for (int side : {sideLeft, sideRight}) {
    if (recs.LiveFloatBottom[side] > recs.PassedY) continue;
    const std::vector<IndentRec>& list = recs.List[side];
    int32_t least = NoneBelow;
    std::erase_if(recs.Live[side], [&](uint32_t i) {
      const IndentRec& r = list[i];
      if (r.ID != 0) return false;
      if (r.YB > recs.PassedY) {
        least = std::min(least, r.YB);
        return false;
      }
      if (side == sideLeft) {
        // Keep the record only where it reaches lower than every retired one at or right of it.
        auto& retired = recs.RetiredLeft;
        auto it = retired.lower_bound(r.X);
        if (it == retired.end() || it->second < r.YB) {
          it = retired.insert_or_assign(it, r.X, r.YB);
          while (it != retired.begin() && std::prev(it)->second <= r.YB) retired.erase(std::prev(it));
        }
      }
      return true;
    });
    recs.LiveFloatBottom[side] = least;
  }
}

// The widest X of the records that apply at y (pick chooses between two), 0 when none do.
template <class Pick>
int32_t IndentManagerBasic::Extreme(int side, int32_t y, Pick pick) const {
  if (!FRecords) return 0;
  const std::vector<IndentRec>& list = FRecords->List[side];
  std::optional<int32_t> x;
  Pass(y);
  if (y >= FRecords->PassedY) {
    for (uint32_t i : FRecords->Live[side])
      if (Applies(list[i], y)) x = x ? pick(*x, list[i].X) : list[i].X;
  } else {
    for (const IndentRec& r : list)
      if (Applies(r, y)) x = x ? pick(*x, r.X) : r.X;
  }
  return x.value_or(0);
}

int32_t IndentManagerBasic::LeftIndent(int32_t y) const {
  return Extreme(sideLeft, y, [](int32_t a, int32_t b) { return std::max(a, b); }) + FLeftEdge;
}

int32_t IndentManagerBasic::RightSide(int32_t y) const {
  return Extreme(sideRight, y, [](int32_t a, int32_t b) { return std::min(a, b); }) + FRightEdge;
}

void IndentManagerBasic::AddFloat(int32_t y, int32_t width, int side, int32_t height) {
  if (side == isLeft)
    Add(sideLeft, {LeftIndent(y) + width - FLeftEdge, y, y + height, 0});
  else if (side == isRight)
    Add(sideRight, {RightSide(y) - FRightEdge - width, y, y + height, 0});
}

int32_t IndentManagerBasic::GetClearY() const {
  return FRecords ? std::max(FRecords->FloatBottom[sideLeft], FRecords->FloatBottom[sideRight]) : 0;
}

int32_t IndentManagerBasic::GetClearLeftY() const {
  const int32_t bottom = FRecords ? FRecords->FloatBottom[sideLeft] : 0;
  return bottom ? bottom + 1 : 0;
}

int32_t IndentManagerBasic::GetClearRightY() const {
  const int32_t bottom = FRecords ? FRecords->FloatBottom[sideRight] : 0;
  return bottom ? bottom + 1 : 0;
}

int32_t IndentManagerBasic::NextWiderY() const {
  if (!FRecords) return 1;
  const std::vector<IndentRec>& left = FRecords->List[sideLeft];
  const std::vector<uint32_t>& live = FRecords->Live[sideLeft];
  // The current ID's record: records with an ID never retire, and the live ones keep their order.
  int32_t current = 0;
  if (FCurrentID == 0) {
    if (FRecords->FirstLeftFloat < left.size()) current = left[FRecords->FirstLeftFloat].X;
  } else {
    for (uint32_t i : live)
      if (left[i].ID == FCurrentID) {
        current = left[i].X;
        break;
      }
  }
  int32_t bottom = 0;
  // Retired records: bottoms fall as X grows, so the first one right of current reaches lowest.
  const std::map<int32_t, int32_t>& retired = FRecords->RetiredLeft;
  if (auto it = retired.upper_bound(current); it != retired.end()) bottom = std::max(bottom, it->second);
  for (uint32_t i : live)
    if (left[i].X > current) bottom = std::max(bottom, left[i].YB);
  return bottom + 1;
}

void IndentManagerBasic::OpenLevel(int32_t y, int level, int32_t x) {
  Add(sideLeft, {x, y, OpenIndentBottom, level});
}

void IndentManagerBasic::CloseAbove(int32_t y, int level) {
  if (!FRecords) return;
  // Only records with an ID can be above a level (levels are 0 or more), and those are all live.
  for (uint32_t i : FRecords->Live[sideLeft]) {
    IndentRec& r = FRecords->List[sideLeft][i];
    if (r.ID > std::max(level, 0)) {
      r.ID = 0;
      r.YB = y - 1;
      Floated(sideLeft, i);
    }
  }
}

void IndentManagerBasic::SetListLevel(int32_t y, int level) {
  if (level > FLevel) {
    // Each level opened reaches 35 pixels past the indent at y, which then is its own (it applies
    // at y, unless y lies below every open record), so the indent is asked for once, not per level.
    int32_t x = LeftIndent(y) - FLeftEdge + ListIndent;
    for (int l = FLevel + 1; l <= level; ++l) {
      OpenLevel(y, l, x);
      const IndentRec& opened = FRecords->List[sideLeft].back();
      if (Applies(opened, y)) x = opened.X + ListIndent;
    }
  } else if (level < FLevel) {
    CloseAbove(y, level);
  }
  FLevel = level;
}

void IndentManagerBasic::SetBlockLevel(int32_t y, int level) {
  if (level == FLevel + 1)
    OpenLevel(y, level, LeftIndent(y) - FLeftEdge + BlockIndent);
  else if (level == FLevel - 1)
    CloseAbove(y, level);
  FLevel = level;
}

}  // namespace htmlview
