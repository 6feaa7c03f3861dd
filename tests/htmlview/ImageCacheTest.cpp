#include <gtest/gtest.h>

#include <map>

#include "PictureLoadTestUtil.h"
#include "htmlview/images/HtmlImages.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/CodePage.h"

namespace htmlview {
namespace {

using platform::AnsiString;

std::unique_ptr<TBitmapItem> NewItem() {
  return std::make_unique<TBitmapItem>(BitmapOverDib(picture_test::Dib(platform::clBlue)), nullptr, trNone);
}

TEST(ImageCacheTest, KeyIsUpperCasedAndTrimmed) {
  EXPECT_EQ(TStringBitmapList::KeyOf("  pic/a.gif\t"), "PIC/A.GIF");
  EXPECT_EQ(TStringBitmapList::KeyOf(platform::Ru("  рис.bmp")), platform::Ru("РИС.BMP"));
}

TEST(ImageCacheTest, AgeingDropsOnlyOldUnusedItems) {
  TStringBitmapList list;
  list.SetMaxAge(1);
  for (const char* name : {"A", "B"}) {
    auto item = NewItem();
    ASSERT_TRUE(list.AddItem(name, item));
  }
  list.Release("A");  // A is unused now, B still used
  list.AgeAll();
  EXPECT_EQ(list.Count(), 2);  // age 1 is not older than 1
  list.AgeAll();
  ASSERT_EQ(list.Count(), 1);
  ASSERT_NE(list.Find("B"), nullptr);
  list.Release("B");
  list.Use(*list.Find("B"));  // using resets the age
  list.Release("B");
  list.AgeAll();
  EXPECT_EQ(list.Count(), 1);
  list.SetMaxAge(0);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ImageCacheTest, PurgeAndReleaseLimits) {
  TStringBitmapList list;
  auto a = NewItem(), b = NewItem(), dup = NewItem();
  ASSERT_TRUE(list.AddItem("A", a));
  ASSERT_TRUE(list.AddItem("B", b));
  EXPECT_FALSE(list.AddItem("A", dup));
  EXPECT_NE(dup, nullptr);  // given back
  list.Release("B");
  list.Release("B");  // never below 0
  list.Release("NONE");
  EXPECT_EQ(list.Find("B")->UserCount, 0);
  list.Purge();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_NE(list.Find("A"), nullptr);
}

// Two sections hold different pictures under the same relative name: a page of the second
// section must never be shown the first section's picture.
TEST(ImageCacheTest, ScopeKeepsSectionsApart) {
  TViewerContext context(32);
  std::map<int, std::vector<uint8_t>> archive = {{1, picture_test::Bmp(platform::clBlue)},
                                                 {2, picture_test::Bmp(platform::clLime)}};
  int section = 1;
  std::unique_ptr<platform::TMemoryStream> answer;
  TGetImageEvent request = [&](platform::TObject*, const AnsiString&, platform::TMemoryStream*& stream) {
    answer = picture_test::Stream(archive[section]);
    stream = answer.get();
  };
  auto colourOf = [](const TImageRequestResult& r) {
    return dynamic_cast<platform::TBitmap*>(r.Image)->Dib()->PixelColor(1, 1);
  };
  int transp = trNone;
  context.BitmapList().SetScope("1");
  TImageRequestResult first = GetImageAndMask(context, "img/pic.bmp", transp, request);
  EXPECT_EQ(colourOf(first), platform::clBlue);

  // The old page is still shown while the next one loads: the name stays taken.
  section = 2;
  context.BitmapList().SetScope("2");
  TImageRequestResult second = GetImageAndMask(context, "img/pic.bmp", transp, request);
  EXPECT_EQ(colourOf(second), platform::clLime);
  EXPECT_FALSE(second.Cached);
  EXPECT_NE(second.OwnedImage, nullptr);

  // Once the old page lets go, the name is served from the new scope.
  context.BitmapList().Release("IMG/PIC.BMP");
  TImageRequestResult third = GetImageAndMask(context, "img/pic.bmp", transp, request);
  EXPECT_EQ(colourOf(third), platform::clLime);
  EXPECT_TRUE(third.Cached);
  EXPECT_EQ(context.BitmapList().Count(), 1);

  // Changing the scope drops unused pictures of other scopes at once.
  context.BitmapList().Release("IMG/PIC.BMP");
  context.BitmapList().SetScope("1");
  EXPECT_EQ(context.BitmapList().Count(), 0);
}

TEST(ImageCacheTest, ContextResetStartsAfresh) {
  ResetViewerContext(8);
  EXPECT_EQ(ViewerContext().ColorBits(), 8);
  EXPECT_NE(ViewerContext().ThePalette(), 0u);
  auto item = NewItem();
  ViewerContext().BitmapList().AddItem("X", item);
  ResetViewerContext(32);
  EXPECT_EQ(ViewerContext().ColorBits(), 24);
  EXPECT_EQ(ViewerContext().BitmapList().Count(), 0);
  EXPECT_NE(ViewerContext().StockPicture(spError), nullptr);
  EXPECT_NE(ViewerContext().StockPicture(spWaiting), nullptr);
  EXPECT_NE(ViewerContext().StockPicture(spMark), nullptr);
  EXPECT_EQ(ViewerContext().StockPicture(1003), nullptr);
  EXPECT_EQ(ViewerContext().BitmapList().MaxAge(), 4);
  for (int n = scLink; n <= scDownOnly; ++n) {
    EXPECT_NE(ViewerContext().Cursor(n), 0u) << n;
    EXPECT_EQ(ViewerContext().Cursor(n), ViewerContext().Cursor(n));  // made once
  }
  EXPECT_EQ(ViewerContext().Cursor(6), 0u);
}

}  // namespace
}  // namespace htmlview
