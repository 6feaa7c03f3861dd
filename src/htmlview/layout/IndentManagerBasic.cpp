#include "htmlview/layout/IndentManagerBasic.h"

#include <algorithm>
#include <optional>

namespace htmlview {

namespace {

bool Applies(const IndentRec& r, int32_t y) { return r.YT <= y && y < r.YB; }

int32_t FloatBottom(const std::vector<IndentRec>& list) {
  int32_t bottom = 0;
  for (const IndentRec& r : list)
    if (r.ID == 0) bottom = std::max(bottom, r.YB);
  return bottom;
}

// The widest X of the records that apply at y (pick chooses between two), 0 when none do.
template <class Pick>
int32_t Extreme(const std::vector<IndentRec>& list, int32_t y, Pick pick) {
  std::optional<int32_t> x;
  for (const IndentRec& r : list)
    if (Applies(r, y)) x = x ? pick(*x, r.X) : r.X;
  return x.value_or(0);
}

}  // namespace

void IndentManagerBasic::Clear() {
  FLeft.clear();
  FRight.clear();
}

void IndentManagerBasic::Reset(int32_t leftEdge, int32_t rightEdge) {
  FLeftEdge = leftEdge;
  FRightEdge = rightEdge;
  FCurrentID = 0;
}

int32_t IndentManagerBasic::LeftIndent(int32_t y) const {
  return Extreme(FLeft, y, [](int32_t a, int32_t b) { return std::max(a, b); }) + FLeftEdge;
}

int32_t IndentManagerBasic::RightSide(int32_t y) const {
  return Extreme(FRight, y, [](int32_t a, int32_t b) { return std::min(a, b); }) + FRightEdge;
}

void IndentManagerBasic::AddFloat(int32_t y, int32_t width, int side, int32_t height) {
  if (side == isLeft)
    FLeft.push_back({LeftIndent(y) + width - FLeftEdge, y, y + height, 0});
  else if (side == isRight)
    FRight.push_back({RightSide(y) - FRightEdge - width, y, y + height, 0});
}

int32_t IndentManagerBasic::GetClearY() const { return std::max(FloatBottom(FLeft), FloatBottom(FRight)); }

int32_t IndentManagerBasic::GetClearLeftY() const {
  const int32_t bottom = FloatBottom(FLeft);
  return bottom ? bottom + 1 : 0;
}

int32_t IndentManagerBasic::GetClearRightY() const {
  const int32_t bottom = FloatBottom(FRight);
  return bottom ? bottom + 1 : 0;
}

int32_t IndentManagerBasic::NextWiderY() const {
  int32_t current = 0;
  for (const IndentRec& r : FLeft)
    if (r.ID == FCurrentID) {
      current = r.X;
      break;
    }
  int32_t bottom = 0;
  for (const IndentRec& r : FLeft)
    if (r.X > current) bottom = std::max(bottom, r.YB);
  return bottom + 1;
}

void IndentManagerBasic::OpenLevel(int32_t y, int level, int32_t x) { FLeft.push_back({x, y, OpenIndentBottom, level}); }

void IndentManagerBasic::CloseAbove(int32_t y, int level) {
  for (IndentRec& r : FLeft)
    if (r.ID > level) {
      r.ID = 0;
      r.YB = y - 1;
    }
}

void IndentManagerBasic::SetListLevel(int32_t y, int level) {
  if (level > FLevel) {
    for (int l = FLevel + 1; l <= level; ++l) OpenLevel(y, l, LeftIndent(y) + ListIndent - FLeftEdge);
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
