#pragma once
// The left and right margins that floating pictures and nested lists impose on the lines of a
// cell, by height. A record applies to heights Y with Top <= Y < Bottom.
//
// Layout asks from the top of a cell downwards, so the records it has passed are retired from
// the set each line looks at: a query at or below the lowest height asked so far scans only the
// records that may still apply there, and a page of many lists or floats costs the same per line
// at its end as at its start. A query above that height (which layout does not make) scans every
// record, so every answer is the same as a scan of all records would give.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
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

  // Forgets every record, storage included (the list level stays).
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
  // Every record, in the order made (retired ones included).
  const std::vector<IndentRec>& LeftList() const;
  const std::vector<IndentRec>& RightList() const;
  // How many records a query at the height layout has reached still looks at.
  size_t LiveCount() const { return FRecords ? FRecords->Live[0].size() + FRecords->Live[1].size() : 0; }

  static constexpr int32_t ListIndent = 35;
  static constexpr int32_t BlockIndent = 15;

private:
  static constexpr int32_t NoneBelow = std::numeric_limits<int32_t>::max();
  enum : int { sideLeft = 0, sideRight = 1 };

  // The records and what speeds up queries among them. Most cells (a table's, a page's) never
  // make one, so their manager holds only a null pointer until the first record.
  struct TRecords {
    std::vector<IndentRec> List[2];
    // Per side: the indices of the records that may apply at or below PassedY, in order. Records
    // with an ID (open levels) always stay; floating ones leave once PassedY reaches their bottom.
    std::vector<uint32_t> Live[2];
    int32_t PassedY = std::numeric_limits<int32_t>::min();
    int32_t LiveFloatBottom[2] = {NoneBelow, NoneBelow};  // the least bottom of live floats
    // Retired left records for NextWiderY: X -> the largest bottom at that X, kept only where no
    // record further right reaches lower (so bottoms fall as X grows).
    std::map<int32_t, int32_t> RetiredLeft;
    int32_t FloatBottom[2] = {0, 0};   // the largest bottom of the floating records
    size_t FirstLeftFloat = SIZE_MAX;  // the first left record with ID 0
  };

  void OpenLevel(int32_t y, int level, int32_t x);
  void CloseAbove(int32_t y, int level);
  void Add(int side, const IndentRec& r);
  // A record became a floating one (ID 0) with its final bottom.
  void Floated(int side, size_t index);
  // The record indices a query at y must look at (all of them above the passed height).
  void Pass(int32_t y) const;
  template <class Pick>
  int32_t Extreme(int side, int32_t y, Pick pick) const;

  // Null while there are none. Queries (const) move its passed height and retire records.
  std::unique_ptr<TRecords> FRecords;
  int32_t FLeftEdge = 0;
  int32_t FRightEdge = 0;
  int FLevel = 0;
  int32_t FCurrentID = 0;  // 0: none
};

}  // namespace htmlview
