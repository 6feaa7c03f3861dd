/*
 * Checks change notices at the base of the kit, then some path and geometry helpers. An object or
 * controller calls its handler on a change unless an update or loading bracket is open; a
 * controller also passes the change to its registered links. Links and controllers know each
 * other, so either may be destroyed first and the other has to let go of it.
 */
#include <gtest/gtest.h>

#include "controlkit/base/SkinBaseController.h"
#include "controlkit/base/SkinObject.h"
#include "controlkit/base/SkinSystem.h"

using namespace controlkit;

TEST(SkinObject, UpdateBracketHoldsBackChanges) {
  TSkinObject o;
  int changes = 0;
  o.OnChange = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, &o);
    ++changes;
  };
  o.BeginUpdate();
  o.Change();
  // Passing false drops the change instead of postponing it: the second bracket below brings the
  // count to 1, not 2.
  o.EndUpdate(false);
  EXPECT_EQ(changes, 0);
  o.BeginUpdate();
  o.Change();
  o.EndUpdate(true);
  EXPECT_EQ(changes, 1);
  o.Change();
  EXPECT_EQ(changes, 2);
}

TEST(SkinBaseController, NotifiesOwnHandlerThenLinks) {
  TSkinBaseController c;
  TSkinChangeLink a, b;
  // Each handler appends its letter, so the text shows order as well as number: the controller
  // first, then the links as registered.
  std::string order;
  c.OnChange = [&](platform::TObject*) { order += "c"; };
  a.OnChange = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, &c);
    order += "a";
  };
  b.OnChange = [&](platform::TObject*) { order += "b"; };
  c.RegisterChanges(&a);
  c.RegisterChanges(&b);
  c.Changed();
  EXPECT_EQ(order, "cab");
  c.BeginUpdate();
  c.Changed();
  c.EndUpdate(false);
  c.BeginLoading();
  c.Changed();
  c.EndLoading();
  EXPECT_EQ(order, "cab");
  c.UnRegisterChanges(&a);
  EXPECT_EQ(a.Sender(), nullptr);
  c.Changed();
  // With a gone, the last change adds "cb" to the earlier "cab".
  EXPECT_EQ(order, "cabcb");
}

TEST(SkinBaseController, EitherSideMayGoFirst) {
  // Declared outside the block, so it outlives the controller, while shortLived goes before it.
  // The two cover both orders of destruction.
  TSkinChangeLink survivor;
  {
    TSkinBaseController c;
    c.RegisterChanges(&survivor);
    {
      TSkinChangeLink shortLived;
      c.RegisterChanges(&shortLived);
      EXPECT_EQ(c.LinkCount(), 2);
    }
    EXPECT_EQ(c.LinkCount(), 1);
    EXPECT_EQ(survivor.Sender(), &c);
  }
  EXPECT_EQ(survivor.Sender(), nullptr);
}

TEST(SkinSystem, TrailingBackslash) {
  EXPECT_EQ(AddBackSlash(""), "\\");
  // A text of blanks counts as empty when adding, but RemoveBackSlash below leaves blanks alone.
  EXPECT_EQ(AddBackSlash("   "), "\\");
  EXPECT_EQ(AddBackSlash("C:\\dir"), "C:\\dir\\");
  EXPECT_EQ(AddBackSlash("C:\\dir\\"), "C:\\dir\\");
  EXPECT_EQ(RemoveBackSlash("C:\\dir\\"), "C:\\dir");
  EXPECT_EQ(RemoveBackSlash("C:\\dir"), "C:\\dir");
  EXPECT_EQ(RemoveBackSlash("\\"), "");
  EXPECT_EQ(RemoveBackSlash(" "), " ");
  EXPECT_TRUE(IsBlank("  "));
  EXPECT_FALSE(IsBlank(" x"));
  EXPECT_EQ(GetBaseDirectory(ppFixed, true), "");
  EXPECT_EQ(GetBaseDirectory(ppProgram, true).back(), '\\');
}

TEST(SkinSystem, GeometryHelpers) {
  EXPECT_TRUE(RectInRect({1, 1, 5, 5}, {0, 0, 5, 5}));
  EXPECT_FALSE(RectInRect({1, 1, 6, 5}, {0, 0, 5, 5}));
  EXPECT_EQ(RotatedBounds({3, 4, 13, 24}, 0), (platform::TRect{3, 4, 13, 24}));
  // Any position is kept at angle 0 but not here: the 10 x 20 rectangle comes back as 20 x 10 at
  // the origin.
  EXPECT_EQ(RotatedBounds({3, 4, 13, 24}, 90), (platform::TRect{0, 0, 20, 10}));
  EXPECT_EQ(RotatedBounds({0, 0, 10, 0}, 45), (platform::TRect{0, 0, 8, 8}));  // corners 1.46..8.54, -3.54..3.54
  EXPECT_EQ(MinOfArray({4, -2, 9}), -2);
  EXPECT_EQ(MaxOfArray({4, -2, 9}), 9);
  EXPECT_EQ(AverageOf(3, 4), 3);
  // The average is cut towards zero on both sides: 3.5 gives 3 and -3.5 gives -3.
  EXPECT_EQ(AverageOf(-3, -4), -3);
  EXPECT_EQ(SkinOSFlags().IsNT, true);
  EXPECT_FALSE(SkinUserName().empty());
}
