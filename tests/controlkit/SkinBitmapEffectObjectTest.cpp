/*
 * Checks the effects applied to a bitmap, the cache of their result, and the alpha object that
 * mixes in a brush or a picture from a list. Effects work on a tiny picture whose two columns
 * differ, so one pixel is enough to tell them apart. With buffering on, the first result is kept
 * and handed out again until a setting changes. The alpha object follows its image list through a
 * link, so the picture is fetched when list or index changes and the list may be destroyed first.
 */
#include <gtest/gtest.h>

#include "controlkit/drawing/SkinBitmapEffectObject.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "platform/gfx/drawing/Canvas.h"

using namespace controlkit;
using platform::TBitmap;
using platform::TColor;

namespace {

// Left column red, right column blue, on a 2 x 2 24-bit bitmap.
std::unique_ptr<TBitmap> Halves() {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(platform::pf24bit);
  b->SetSize(2, 2);
  for (int y = 0; y < 2; ++y) {
    b->Canvas().SetPixels(0, y, platform::clRed);
    b->Canvas().SetPixels(1, y, platform::clBlue);
  }
  return b;
}

TColor At(TBitmap& b, int x, int y) { return b.Canvas().Pixels(x, y); }

// The style is part of the setup because strength alone does not switch the blend on; without a
// fill style the object stays disabled.
void BrushAlpha(TSkinAlphaObject& alpha, TColor colour, float strength) {
  alpha.FillObject()->SetStyle(sfBrush);
  alpha.FillObject()->Brush()->SetColor(colour);
  alpha.SetStrength(strength);
}

}  // namespace

TEST(SkinBitmapEffectObject, EachEffectAlone) {
  struct Case {
    // -1 stands for no flag, which leaves brightness as the single effect of that row.
    int Flag;
    int16_t Brightness;
    TColor Left;
  };
  // The pixel read is in the red column. The vertical flip swaps the columns here and turns it
  // blue; the horizontal one swaps the rows, so it stays red. Inverting (255, 0, 0) gives (0, 255,
  // 255), and brightness beyond the range of a byte ends at black or white.
  const Case cases[] = {
      {TSkinBitmapEffectObject::efFlipVertical, 0, platform::clBlue},
      {TSkinBitmapEffectObject::efFlipHorizontal, 0, platform::clRed},
      {TSkinBitmapEffectObject::efGrayScale, 0, platform::RGB(76, 76, 76)},
      {TSkinBitmapEffectObject::efInvert, 0, platform::clAqua},
      {-1, -300, platform::clBlack},
      {-1, 300, platform::clWhite},
  };
  for (const auto& c : cases) {
    TSkinBitmapEffectObject fx;
    if (c.Flag >= 0) fx.SetFlag(c.Flag, true);
    fx.SetBrightness(c.Brightness);
    EXPECT_TRUE(fx.Active());
    auto b = Halves();
    fx.ApplyEffects(*b);
    EXPECT_EQ(At(*b, 0, 1), c.Left) << c.Flag << "/" << c.Brightness;
  }
}

TEST(SkinBitmapEffectObject, AlphaStrengthOneKeepsZeroReplaces) {
  // Strength is the share of the original that is kept. At 0.5 red and lime each give half of 255,
  // which comes out as 128 and 127.
  for (auto [strength, expected] : {std::pair{1.0f, platform::clRed}, {0.0f, platform::clLime},
                                    {0.5f, platform::RGB(128, 127, 0)}}) {
    TSkinBitmapEffectObject fx;
    BrushAlpha(*fx.AlphaBlend(), platform::clLime, strength);
    // At full strength the picture would stay as it is, so the blend counts as inactive.
    EXPECT_EQ(fx.AlphaBlend()->Active(), strength != 1.0f);
    auto b = Halves();
    fx.ApplyEffects(*b);
    EXPECT_EQ(At(*b, 0, 0), expected) << strength;
  }
}

TEST(SkinBitmapEffectObject, CacheHoldsTheResultUntilSomethingChanges) {
  TSkinBitmapEffectObject fx;
  fx.SetInvert(true);
  fx.SetBuffered(true);
  auto b = Halves();
  fx.ApplyEffects(*b);
  ASSERT_TRUE(fx.CacheValid());
  auto other = Halves();
  // Inverted, white would become black. Finding aqua there shows that the kept result was used and
  // the new picture ignored.
  other->Canvas().SetPixels(0, 0, platform::clWhite);
  fx.ApplyEffects(*other);  // from the cache: the white pixel is not looked at
  EXPECT_EQ(At(*other, 0, 0), platform::clAqua);
  fx.SetBuffered(true);  // unchanged: the cache stays
  EXPECT_TRUE(fx.CacheValid());
  fx.SetBrightness(1);
  EXPECT_FALSE(fx.CacheValid());
  fx.SetBuffered(false);
  EXPECT_EQ(fx.Cache(), nullptr);
}

TEST(SkinBitmapEffectObject, RegionIsCopiedThenWorkedOn) {
  TSkinBitmapEffectObject fx;
  fx.SetFlipVertical(true);
  fx.SetBuffered(true);
  auto source = Halves();
  TBitmap dest;
  dest.SetSize(2, 2);
  // Takes just the top row of the source. The flip works within the region, so blue and red change
  // places, and the destination takes on the source's 24-bit format.
  fx.ApplyEffectsTo(*source, {0, 0, 2, 1}, dest);
  EXPECT_EQ(dest.PixelFormat(), platform::pf24bit);
  EXPECT_EQ(At(dest, 0, 0), platform::clBlue);
  EXPECT_EQ(At(dest, 1, 0), platform::clRed);
  ASSERT_TRUE(fx.CacheValid());
  EXPECT_EQ(fx.Cache()->Width(), 2);
}

TEST(SkinBitmapEffectObject, SummaryAndAssign) {
  TSkinBitmapEffectObject fx;
  EXPECT_EQ(fx.GetSummary(), "{Disabled}");
  EXPECT_FALSE(fx.Active());
  fx.SetFlipHorizontal(true);
  fx.SetInvert(true);
  fx.SetBrightness(-5);
  BrushAlpha(*fx.AlphaBlend(), platform::clLime, 0.25f);
  // The B comes from the brightness of -5; Buffered is not switched on until after this check.
  EXPECT_EQ(fx.GetSummary(), "{alpha,FH,INV,B}");
  EXPECT_EQ(fx.AlphaBlend()->GetSummary(), "{Enabled (brush), strength: 0.250}");
  fx.SetBuffered(true);
  TSkinBitmapEffectObject copy;
  copy.Assign(&fx);
  EXPECT_TRUE(copy.FlipHorizontal());
  EXPECT_TRUE(copy.Buffered());
  EXPECT_EQ(copy.Brightness(), -5);
  EXPECT_EQ(copy.AlphaBlend()->Strength(), 0.25f);
  EXPECT_EQ(copy.AlphaBlend()->FillObject()->Brush()->Color(), platform::clLime);
}

TEST(SkinAlphaObject, PictureComesFromTheImageList) {
  TSkinBitmapList list;
  static_cast<TSkinBitmapListItem*>(list.Add())->SetBitmap(Halves().get());
  TSkinAlphaObject alpha;
  int changes = 0;
  alpha.OnChange = [&](platform::TObject*) { ++changes; };
  alpha.SetImageList(&list);
  // No index has been set: the first picture of the list is fetched as soon as the list is
  // assigned.
  EXPECT_EQ(alpha.FillObject()->ListBitmap()->Width(), 2);
  EXPECT_GE(changes, 1);
  alpha.SetListIndex(5);  // no such picture
  // An index without a picture gives an empty bitmap, not a null pointer, so the caller can go on
  // using it.
  EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
  alpha.SetListIndex(0);
  EXPECT_EQ(At(*alpha.FillObject()->ListBitmap(), 1, 0), platform::clBlue);
  alpha.SetImageList(nullptr);
  EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
  // Strength is still at its default and need not be stored; once changed to 0.5 it has to be.
  EXPECT_FALSE(alpha.StoreStrength());
  alpha.SetStrength(0.5f);
  EXPECT_TRUE(alpha.StoreStrength());
  EXPECT_EQ(alpha.GetSummary(), "{Disabled}");
}

TEST(SkinAlphaObject, LinkFollowsTheList) {
  auto list = std::make_unique<TSkinBitmapList>();
  TSkinAlphaObject alpha;
  alpha.SetImageList(list.get());
  EXPECT_EQ(list->LinkCount(), 1);
  alpha.SetImageList(nullptr);
  EXPECT_EQ(list->LinkCount(), 0);
  alpha.SetImageList(list.get());
  list.reset();  // the list goes first: the object forgets it
  EXPECT_EQ(alpha.ImageList(), nullptr);
  // The link was cleared when the list went, so changing the index now must not reach for the
  // destroyed list.
  alpha.SetListIndex(1);
  EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
}
