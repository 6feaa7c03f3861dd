#include <gtest/gtest.h>

#include "controlkit/lists/SkinContainer.h"

using namespace controlkit;

namespace {

// Each test starts and ends without a global container.
class SkinContainerTest : public testing::Test {
protected:
  void SetUp() override { FreeSkinContainer(); }
  void TearDown() override { FreeSkinContainer(); }
};

}  // namespace

TEST_F(SkinContainerTest, GlobalListsAreStoredByTheirMagic) {
  TSkinContainer& global = SkinContainer();
  EXPECT_EQ(&SkinContainer(), &global);
  EXPECT_TRUE(IsGlobalList(global.BitmapList()));
  EXPECT_TRUE(IsGlobalList(global.ImageList()));
  TSkinContainer local;
  EXPECT_FALSE(IsGlobalList(local.BitmapList()));
  EXPECT_EQ(GlobalListReference(global.BitmapList()), "SKNBML30");
  EXPECT_EQ(GlobalListReference(global.ImageList()), "SKNIML30");
  EXPECT_EQ(GlobalListReference(local.ImageList()), "");
  EXPECT_EQ(GlobalListFromReference("SKNBML30"), global.BitmapList());
  EXPECT_EQ(GlobalListFromReference("SKNIML30"), global.ImageList());
  EXPECT_EQ(GlobalListFromReference("SKNWVL30"), nullptr);
}

TEST_F(SkinContainerTest, DesignTimeChangesReachTheGlobalLists) {
  TSkinContainer& global = SkinContainer();
  TSkinContainer local;
  local.StringList()->Add()->SetIdent(1);
  EXPECT_EQ(global.StringList()->Count(), 0);  // not while running
  local.SetDesigning(true);
  local.StringList()->Add()->SetIdent(2);
  ASSERT_EQ(global.StringList()->Count(), 2);
  EXPECT_EQ(global.StringList()->Items(1)->Ident(), 2);
  EXPECT_EQ(global.BitmapList()->Count(), 0);
}
