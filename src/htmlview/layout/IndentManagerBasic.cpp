#include "htmlview/layout/IndentManagerBasic.h"

#include <algorithm>
#include <optional>

namespace htmlview {

namespace {

bool Applies(const IndentRec& r, int32_t y) { return r.YT <= y && y < r.YB; }

}  // namespace

void IndentManagerBasic::Clear() {
  // The storage goes too: a cell keeps its manager between layouts, and a table of many cells deep
  // in a list would otherwise hold a record per level in every cell.
  std::vector<IndentRec>().swap(FLeft);
  std::vector<IndentRec>().swap(FRight);
  for (int side : {sideLeft, sideRight}) {
    std::vector<uint32_t>().swap(FLive[side]);
    FLiveFloatBottom[side] = NoneBelow;
    FFloatBottom[side] = 0;
  }
  FPassedY = std::numeric_limits<int32_t>::min();
  FRetiredLeft.clear();
  FFirstLeftFloat = SIZE_MAX;
}

void IndentManagerBasic::Reset(int32_t leftEdge, int32_t rightEdge) {
  FLeftEdge = leftEdge;
  FRightEdge = rightEdge;
  FCurrentID = 0;
}

void IndentManagerBasic::Add(int side, const IndentRec& r) {
  std::vector<IndentRec>& list = side == sideLeft ? FLeft : FRight;
  list.push_back(r);
  FLive[side].push_back(static_cast<uint32_t>(list.size() - 1));
  if (r.ID == 0) Floated(side, list.size() - 1);
}

void IndentManagerBasic::Floated(int side, size_t index) {
  const IndentRec& r = (side == sideLeft ? FLeft : FRight)[index];
  FFloatBottom[side] = std::max(FFloatBottom[side], r.YB);
  FLiveFloatBottom[side] = std::min(FLiveFloatBottom[side], r.YB);
  if (side == sideLeft) FFirstLeftFloat = std::min(FFirstLeftFloat, index);
}

void IndentManagerBasic::Pass(int32_t y) const {
  if (y < FPassedY) return;
  FPassedY = y;
  for (int side : {sideLeft, sideRight}) {
    if (FLiveFloatBottom[side] > FPassedY) continue;
    const std::vector<IndentRec>& list = side == sideLeft ? FLeft : FRight;
    int32_t least = NoneBelow;
    std::erase_if(FLive[side], [&](uint32_t i) {
      const IndentRec& r = list[i];
      if (r.ID != 0) return false;
      if (r.YB > FPassedY) {
        least = std::min(least, r.YB);
        return false;
      }
      if (side == sideLeft) {
        // Keep the record only where it reaches lower than every retired one at or right of it.
        auto it = FRetiredLeft.lower_bound(r.X);
        if (it == FRetiredLeft.end() || it->second < r.YB) {
          it = FRetiredLeft.insert_or_assign(it, r.X, r.YB);
          while (it != FRetiredLeft.begin() && std::prev(it)->second <= r.YB) FRetiredLeft.erase(std::prev(it));
        }
      }
      return true;
    });
    FLiveFloatBottom[side] = least;
  }
}

// The widest X of the records that apply at y (pick chooses between two), 0 when none do.
template <class Pick>
int32_t IndentManagerBasic::Extreme(int side, int32_t y, Pick pick) const {
  const std::vector<IndentRec>& list = side == sideLeft ? FLeft : FRight;
  std::optional<int32_t> x;
  Pass(y);
  if (y >= FPassedY) {
    for (uint32_t i : FLive[side])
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

int32_t IndentManagerBasic::GetClearY() const { return std::max(FFloatBottom[sideLeft], FFloatBottom[sideRight]); }

int32_t IndentManagerBasic::GetClearLeftY() const {
  return FFloatBottom[sideLeft] ? FFloatBottom[sideLeft] + 1 : 0;
}

int32_t IndentManagerBasic::GetClearRightY() const {
  return FFloatBottom[sideRight] ? FFloatBottom[sideRight] + 1 : 0;
}

int32_t IndentManagerBasic::NextWiderY() const {
  // The current ID's record: records with an ID never retire, and the live ones keep their order.
  int32_t current = 0;
  if (FCurrentID == 0) {
    if (FFirstLeftFloat < FLeft.size()) current = FLeft[FFirstLeftFloat].X;
  } else {
    for (uint32_t i : FLive[sideLeft])
      if (FLeft[i].ID == FCurrentID) {
        current = FLeft[i].X;
        break;
      }
  }
  int32_t bottom = 0;
  // Retired records: bottoms fall as X grows, so the first one right of current reaches lowest.
  if (auto it = FRetiredLeft.upper_bound(current); it != FRetiredLeft.end()) bottom = std::max(bottom, it->second);
  for (uint32_t i : FLive[sideLeft])
    if (FLeft[i].X > current) bottom = std::max(bottom, FLeft[i].YB);
  return bottom + 1;
}

void IndentManagerBasic::OpenLevel(int32_t y, int level, int32_t x) {
  Add(sideLeft, {x, y, OpenIndentBottom, level});
}

void IndentManagerBasic::CloseAbove(int32_t y, int level) {
  // Only records with an ID can be above a level (levels are 0 or more), and those are all live.
  for (uint32_t i : FLive[sideLeft]) {
    IndentRec& r = FLeft[i];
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
      if (Applies(FLeft.back(), y)) x = FLeft.back().X + ListIndent;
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
