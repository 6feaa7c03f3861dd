#include "htmlview/layout/IndentManagerBasic.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace htmlview
