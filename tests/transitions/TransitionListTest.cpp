/*
 * Checks that a transition list and its effects agree about membership, read from the list through
 * Count and GetTransition and from the effects through OwnerList. SetUp builds one owner component
 * holding a list with three recording effects, and Contents copies a list into a vector so that a
 * comparison covers order as well as members. The tests then change membership through the list,
 * through an effect or by freeing one of them, and read the result back.
 */
#include <gtest/gtest.h>

#include "TransitionFixture.h"
#include "transitions/engine/TransitionList.h"

namespace transitions {
namespace {

class TransitionListTest : public ::testing::Test {
protected:
  void SetUp() override {
    Owner = std::make_unique<TComponent>(nullptr);
    List = new TTransitionList(Owner.get());
    for (int i = 0; i < 3; ++i) {
      Effects[i] = new TRecordingEffect(Owner.get());
      List->AddTransition(Effects[i]);
    }
  }
  std::vector<TTransitionEffect*> Contents(const TTransitionList& list) {
    std::vector<TTransitionEffect*> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.GetTransition(i));
    return out;
  }

  std::unique_ptr<TComponent> Owner;
  TTransitionList* List = nullptr;
  TRecordingEffect* Effects[3] = {};
};

TEST_F(TransitionListTest, HandsOutEffectsByIndexInTheOrderAdded) {
  EXPECT_EQ(Contents(*List), (std::vector<TTransitionEffect*>{Effects[0], Effects[1], Effects[2]}));
  for (TRecordingEffect* e : Effects) EXPECT_EQ(e->OwnerList(), List);
  EXPECT_EQ(List->Version(), std::string("Version 3.3"));
}

TEST_F(TransitionListTest, AnIndexOutsideTheListIsAListError) {
  // -1 and 3 are the nearest indexes on either side of the valid 0 to 2. ADD_FAILURE is reached
  // only if GetTransition returns instead of throwing.
  for (int index : {-1, 3}) {
    try {
      List->GetTransition(index);
      ADD_FAILURE() << index;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), Format("List index out of bounds (%d)", index));
    }
  }
  EXPECT_EQ(List->Count(), 3);
}

TEST_F(TransitionListTest, FreeingAnEffectElsewhereMovesTheLaterOnesUp) {
  Effects[1]->Free();
  EXPECT_EQ(Contents(*List), (std::vector<TTransitionEffect*>{Effects[0], Effects[2]}));
}

TEST_F(TransitionListTest, AnEffectBelongsToOneListAtATimeAndOnce) {
  auto* second = new TTransitionList(Owner.get());
  Effects[0]->SetOwnerList(second);
  EXPECT_EQ(Contents(*List), (std::vector<TTransitionEffect*>{Effects[1], Effects[2]}));
  EXPECT_EQ(Contents(*second), std::vector<TTransitionEffect*>{Effects[0]});
  Effects[0]->SetOwnerList(second);  // the same list again
  second->AddTransition(Effects[0]);
  List->RemoveTransition(Effects[0]);  // not in this list: it stays where it is
  EXPECT_EQ(Contents(*second), std::vector<TTransitionEffect*>{Effects[0]});
  EXPECT_EQ(Effects[0]->OwnerList(), second);
  List->AddTransition(Effects[0]);  // taken out of the other list
  EXPECT_EQ(second->Count(), 0);
  // Adding appends: Effects[1] and Effects[2] now hold 0 and 1, so the returning effect lands at
  // 2, not at its old index 0.
  EXPECT_EQ(List->GetTransition(2), Effects[0]);
  List->RemoveTransition(Effects[0]);
  EXPECT_EQ(Effects[0]->OwnerList(), nullptr);
  EXPECT_EQ(List->Count(), 2);
}

TEST_F(TransitionListTest, DestroyingTheListDestroysTheEffectsStillInIt) {
  List->RemoveTransition(Effects[2]);
  List->Free();
  // Owner held four components, the list and three effects. Freeing the list takes Effects[0] and
  // Effects[1] with it, which leaves one.
  ASSERT_EQ(Owner->ComponentCount(), 1);
  EXPECT_EQ(Owner->Components(0), Effects[2]);
  EXPECT_EQ(Effects[2]->OwnerList(), nullptr);
}

}  // namespace
}  // namespace transitions
