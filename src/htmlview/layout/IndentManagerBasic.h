#pragma once
// The left and right margins that floating pictures and nested lists impose on the lines of a
// cell, by height. A record applies to heights Y with Top <= Y < Bottom.
#include <cstdint>
#include <vector>

namespace htmlview {

// Open list and block records reach this far down until they are closed.
constexpr int32_t OpenIndentBottom = 9999999;

struct IndentRec {
  // Left list: the margin's distance from the left edge; right list: the (negative or 0)
  // distance from the right edge.
  int32_t X = 0;
  int32_t YT = 0;  // top
  int32_t YB = 0;  // bottom (excluded)
  int32_t ID = 0;  // 0 for a floating picture, else the nesting level it belongs to
};

// Sides of a floating object.
enum : int { isLeft = 1, isRight = 3 };

class IndentManagerBasic {
public:
  virtual ~IndentManagerBasic() = default;

  void Clear();
  // New edges of the current block; the current ID is forgotten.
  void Reset(int32_t leftEdge, int32_t rightEdge);

  int32_t LeftIndent(int32_t y) const;
  int32_t RightSide(int32_t y) const;
  int32_t Width(int32_t y) const { return RightSide(y) - LeftIndent(y); }
  // A floating object of that width and height at y on side isLeft or isRight (others: none).
  void AddFloat(int32_t y, int32_t width, int side, int32_t height);
  // The lowest bottom of all floating records (0 when none).
  int32_t GetClearY() const;
  // The lowest bottom plus 1 of the left, or right, floating records (0 when none).
  int32_t GetClearLeftY() const;
  int32_t GetClearRightY() const;
  // Below which height the left margin is no wider than that of the current ID's record.
  int32_t NextWiderY() const;
  // List nesting: deeper levels open 35-pixel records at y, shallower ones close the records
  // above the new level at the line above y.
  void SetListLevel(int32_t y, int level);
  // Block nesting: as lists, one level at a time and 15 pixels a level.
  void SetBlockLevel(int32_t y, int level);

  int32_t LeftEdge() const { return FLeftEdge; }
  int32_t RightEdge() const { return FRightEdge; }
  int Level() const { return FLevel; }
  int32_t CurrentID() const { return FCurrentID; }
  void SetCurrentID(int32_t id) { FCurrentID = id; }
  const std::vector<IndentRec>& LeftList() const { return FLeft; }
  const std::vector<IndentRec>& RightList() const { return FRight; }

  static constexpr int32_t ListIndent = 35;
  static constexpr int32_t BlockIndent = 15;

protected:
  void OpenLevel(int32_t y, int level, int32_t x);
  void CloseAbove(int32_t y, int level);

  std::vector<IndentRec> FLeft;
  std::vector<IndentRec> FRight;
  int32_t FLeftEdge = 0;
  int32_t FRightEdge = 0;
  int FLevel = 0;
  int32_t FCurrentID = 0;  // 0: none
};

}  // namespace htmlview
