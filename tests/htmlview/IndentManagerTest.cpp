#include "htmlview/layout/IndentManagerBasic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace htmlview {
namespace {

class IndentManagerTest : public ::testing::Test {
protected:
  void SetUp() override { M.Reset(10, 410); }
  IndentManagerBasic M;
};

TEST_F(IndentManagerTest, FloatsNarrowTheLinesTheyCover) {
  EXPECT_EQ(M.LeftIndent(0), 10);
  EXPECT_EQ(M.RightSide(0), 410);
  M.AddFloat(0, 50, isLeft, 100);
  M.AddFloat(0, 30, isLeft, 40);  // starts from the first one's right edge
  M.AddFloat(20, 60, isRight, 10);
  M.AddFloat(0, 99, 2, 99);       // not a side: nothing
  EXPECT_EQ(M.LeftIndent(0), 90);
  EXPECT_EQ(M.LeftIndent(39), 90);
  EXPECT_EQ(M.LeftIndent(40), 60);  // bottom excluded
  EXPECT_EQ(M.LeftIndent(100), 10);
  EXPECT_EQ(M.RightSide(19), 410);
  EXPECT_EQ(M.RightSide(20), 350);
  EXPECT_EQ(M.RightSide(30), 410);
  EXPECT_EQ(M.Width(25), 350 - 90);
  EXPECT_EQ(M.LeftList().size(), 2u);
  EXPECT_EQ(M.RightList().size(), 1u);
}

TEST_F(IndentManagerTest, ClearHeights) {
  EXPECT_EQ(M.GetClearY(), 0);
  EXPECT_EQ(M.GetClearLeftY(), 0);
  EXPECT_EQ(M.GetClearRightY(), 0);
  M.AddFloat(0, 50, isLeft, 100);
  M.AddFloat(10, 20, isRight, 200);
  EXPECT_EQ(M.GetClearY(), 210);
  EXPECT_EQ(M.GetClearLeftY(), 101);
  EXPECT_EQ(M.GetClearRightY(), 211);
  M.Clear();
  EXPECT_EQ(M.GetClearY(), 0);
}

TEST_F(IndentManagerTest, ListLevelsOpenAndClose) {
  M.SetListLevel(0, 3);
  ASSERT_EQ(M.LeftList().size(), 3u);
  EXPECT_EQ(M.LeftIndent(0), 10 + 3 * 35);
  EXPECT_EQ(M.LeftList()[2].X, 105);
  EXPECT_EQ(M.LeftList()[2].YB, OpenIndentBottom);
  M.SetListLevel(50, 1);  // levels 2 and 3 end on the line above
  EXPECT_EQ(M.Level(), 1);
  EXPECT_EQ(M.LeftList()[1].YB, 49);
  EXPECT_EQ(M.LeftList()[2].YB, 49);
  EXPECT_EQ(M.LeftList()[1].ID, 0);
  EXPECT_EQ(M.LeftList()[0].YB, OpenIndentBottom);
  EXPECT_EQ(M.LeftIndent(48), 115);
  EXPECT_EQ(M.LeftIndent(49), 45);
}

// Every table cell keeps a manager, cleared as each of its layouts starts: a cell deep in a list
// must not go on holding the storage of a record per level from the layouts before.
TEST_F(IndentManagerTest, ClearLetsTheStorageGo) {
  M.SetListLevel(0, 150);
  M.AddFloat(0, 10, isRight, 10);
  M.Clear();
  EXPECT_EQ(M.LeftList().capacity(), 0u);
  EXPECT_EQ(M.RightList().capacity(), 0u);
  EXPECT_EQ(M.LiveCount(), 0u);
}

TEST_F(IndentManagerTest, BlockLevelsStepOneAtATime) {
  M.SetBlockLevel(0, 1);
  EXPECT_EQ(M.LeftIndent(0), 25);
  M.SetBlockLevel(0, 3);  // two steps: only the level is recorded
  EXPECT_EQ(M.LeftList().size(), 1u);
  EXPECT_EQ(M.Level(), 3);
  M.SetBlockLevel(10, 4);
  ASSERT_EQ(M.LeftList().size(), 2u);
  EXPECT_EQ(M.LeftIndent(10), 40);
  M.SetBlockLevel(20, 3);  // the level-4 record ends on the line above
  EXPECT_EQ(M.LeftIndent(18), 40);
  EXPECT_EQ(M.LeftIndent(20), 25);
}

TEST_F(IndentManagerTest, NextWiderY) {
  EXPECT_EQ(M.NextWiderY(), 1);
  M.SetListLevel(0, 1);
  M.AddFloat(0, 80, isLeft, 60);
  M.SetCurrentID(1);  // the list record's X is 35; the float reaches further until 60
  EXPECT_EQ(M.NextWiderY(), 61);
}

// Every answer as a scan of all records gives it, the way the manager worked before it retired
// the records layout has passed.
class TScanAll {
public:
  void Reset(int32_t l, int32_t r) { Left = l, Right = r; }
  int32_t LeftIndent(int32_t y) const { return Pick(L, y, true) + Left; }
  int32_t RightSide(int32_t y) const { return Pick(R, y, false) + Right; }
  void AddFloat(int32_t y, int32_t w, int side, int32_t h) {
    if (side == isLeft) L.push_back({LeftIndent(y) + w - Left, y, y + h, 0});
    if (side == isRight) R.push_back({RightSide(y) - Right - w, y, y + h, 0});
  }
  int32_t ClearY() const { return std::max(Bottom(L), Bottom(R)); }
  int32_t ClearLeftY() const { return Bottom(L) ? Bottom(L) + 1 : 0; }
  int32_t ClearRightY() const { return Bottom(R) ? Bottom(R) + 1 : 0; }
  int32_t NextWiderY(int32_t id) const {
    int32_t current = 0;
    for (const IndentRec& r : L)
      if (r.ID == id) {
        current = r.X;
        break;
      }
    int32_t bottom = 0;
    for (const IndentRec& r : L)
      if (r.X > current) bottom = std::max(bottom, r.YB);
    return bottom + 1;
  }
  void SetListLevel(int32_t y, int level) {
    if (level > Level)
      for (int l = Level + 1; l <= level; ++l) L.push_back({LeftIndent(y) + 35 - Left, y, OpenIndentBottom, l});
    else if (level < Level)
      Close(y, level);
    Level = level;
  }
  void SetBlockLevel(int32_t y, int level) {
    if (level == Level + 1) L.push_back({LeftIndent(y) - Left + 15, y, OpenIndentBottom, level});
    else if (level == Level - 1) Close(y, level);
    Level = level;
  }

private:
  static int32_t Pick(const std::vector<IndentRec>& list, int32_t y, bool largest) {
    bool any = false;
    int32_t x = 0;
    for (const IndentRec& r : list)
      if (r.YT <= y && y < r.YB) {
        x = !any ? r.X : largest ? std::max(x, r.X) : std::min(x, r.X);
        any = true;
      }
    return x;
  }
  static int32_t Bottom(const std::vector<IndentRec>& list) {
    int32_t b = 0;
    for (const IndentRec& r : list)
      if (r.ID == 0) b = std::max(b, r.YB);
    return b;
  }
  void Close(int32_t y, int level) {
    for (IndentRec& r : L)
      if (r.ID > level) r.ID = 0, r.YB = y - 1;
  }
  std::vector<IndentRec> L, R;
  int32_t Left = 0, Right = 0;
  int Level = 0;
};

// Layout's order of calls, moving down a cell with lists and floats of every kind, and now and
// then a question about a height already passed: every answer matches a scan of all records.
TEST_F(IndentManagerTest, RetiringPassedRecordsKeepsEveryAnswer) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    auto random = [&](int n) { return static_cast<int32_t>(rng() % static_cast<unsigned>(n)); };
    IndentManagerBasic m;
    TScanAll ref;
    m.Reset(10, 410);
    ref.Reset(10, 410);
    int32_t y = 0;
    for (int step = 0; step < 400; ++step) {
      const int32_t ask = random(10) == 0 ? std::max(0, y - random(80)) : y;
      ASSERT_EQ(m.LeftIndent(ask), ref.LeftIndent(ask)) << seed << " " << step;
      ASSERT_EQ(m.RightSide(ask), ref.RightSide(ask)) << seed << " " << step;
      switch (random(6)) {
        case 0: {
          const int side = random(2) ? isLeft : isRight;
          const int32_t w = random(60), h = random(90);
          m.AddFloat(y, w, side, h);
          ref.AddFloat(y, w, side, h);
          break;
        }
        case 1: {
          const int level = random(4);
          m.SetListLevel(y, level);
          ref.SetListLevel(y, level);
          break;
        }
        case 2: {
          const int level = std::max(0, m.Level() + random(3) - 1);
          m.SetBlockLevel(y, level);
          ref.SetBlockLevel(y, level);
          break;
        }
        default: y += random(25); break;
      }
      const int32_t id = random(4);
      m.SetCurrentID(id);
      ASSERT_EQ(m.NextWiderY(), ref.NextWiderY(id)) << seed << " " << step;
      ASSERT_EQ(m.GetClearY(), ref.ClearY());
      ASSERT_EQ(m.GetClearLeftY(), ref.ClearLeftY());
      ASSERT_EQ(m.GetClearRightY(), ref.ClearRightY());
    }
  }
}

// A long run of short lists and floats: what a line looks at stays as few as the records that
// still reach it.
TEST_F(IndentManagerTest, PassedRecordsRetire) {
  int32_t y = 0;
  for (int i = 0; i < 1000; ++i, y += 20) {
    M.SetListLevel(y, 1);
    EXPECT_EQ(M.LeftIndent(y), 45);
    M.AddFloat(y, 30, i % 2 ? isLeft : isRight, 15);
    M.SetListLevel(y + 10, 0);
  }
  EXPECT_EQ(M.LeftIndent(y), 10);
  EXPECT_LE(M.LiveCount(), 2u);
  EXPECT_EQ(M.LeftList().size(), 1500u);  // every record is still listed
  // A height already passed still gets its answer.
  EXPECT_EQ(M.LeftIndent(5), 45);
  EXPECT_EQ(M.RightSide(5), 380);
  EXPECT_EQ(M.LeftIndent(25), 45 + 30);
  M.SetCurrentID(0);
  EXPECT_EQ(M.NextWiderY(), y - 20 + 15 + 1);
}

}  // namespace
}  // namespace htmlview
