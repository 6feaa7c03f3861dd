// What the view paints of non-text items: image-list bullets and hotspots, tabs with their
// leader, back colour, underline and special-character arrow, the one-pixel frames of selected
// and current rectangular items, selected pictures, metafiles it cannot draw, soft page breaks,
// and controls whose width is a share of the line.
#include <gtest/gtest.h>

#include "DocViewFixture.h"
#include "MetafileFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/ui/controls/Button.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/support/CustomImageList.h"

using namespace richdoc;
using namespace platform;

namespace {

// Image n is a solid square of ImageColors[n].
constexpr TColor ImageColors[] = {clRed, clLime};
struct TSquareImages : TCustomImageList {
  TSquareImages() : TCustomImageList(nullptr) {}
  int Width() const override { return 10; }
  int Height() const override { return 10; }
  int Count() const override { return 2; }
  void Draw(TCanvas& canvas, int x, int y, int index) override {
    if (index < 0 || index >= Count()) return;
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(ImageColors[index]);
    canvas.FillRect(TRect(x, y, x + 10, y + 10));
  }
};

std::unique_ptr<TBitmap> SolidPicture(int w, int h, TColor color) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(w, h);
  bmp->Canvas().Brush()->SetColor(color);
  bmp->Canvas().FillRect(TRect(0, 0, w, h));
  return bmp;
}

class ItemPaintTest : public DocViewTest {
protected:
  // Adds item to the paragraph being filled (a new paragraph when newPara).
  template <class T>
  T& Add(std::unique_ptr<T> item, bool newPara = false) {
    T& ref = *item;
    item->ParaNo = newPara ? 0 : -1;  // -1 continues the paragraph
    View->Data()->AddItem("", std::move(item));
    return ref;
  }
  TSquareImages Images;
};

TEST_F(ItemPaintTest, BulletsAndHotspotsDrawTheirImages) {
  View->ClearDocument();
  View->AddTextParagraph("a", 0);
  auto bullet = std::make_unique<TDVBulletItemInfo>();
  bullet->ImageList = &Images;
  Add(std::move(bullet));
  auto hotspot = std::make_unique<TDVHotspotItemInfo>();
  hotspot->ImageList = &Images;
  hotspot->ImageIndex = 0;
  hotspot->HotImageIndex = 1;
  Add(std::move(hotspot));
  View->FormatDocument();
  auto shot = Shot();
  // "a" ends at 13; each item is 12 wide with its spacing, its image a pixel inside.
  EXPECT_EQ(Count(*shot, TRect(14, 0, 24, 40), clRed), 100);
  EXPECT_EQ(Count(*shot, TRect(26, 0, 36, 40), clRed), 100);
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 100), clLime), 0);

  // Under the mouse a hotspot shows its hot image; selected, the image is blended with the
  // selection colour.
  TBitmap canvas;
  canvas.SetSize(12, 12);
  TDVHotspotItemInfo item;
  item.ImageList = &Images;
  item.HotImageIndex = 1;
  item.Paint(canvas.Canvas(), 0, 0, dvidsHover, View->Data());
  EXPECT_EQ(canvas.Canvas().Pixels(5, 5), clLime);
  item.Paint(canvas.Canvas(), 0, 0, dvidsSelected | dvidsFocused, View->Data());
  EXPECT_EQ(canvas.Canvas().Pixels(5, 5), RGB(127, 0, 64));  // red half-blended with SelBack
}

TEST_F(ItemPaintTest, TabsDrawLeaderBackAndUnderline) {
  TParaInfo& para = *Sheet->ParaStyles().Items(0);
  TDVTabInfo& stop = *para.Tabs().Add();
  stop.SetPosition(100);
  stop.SetLeader(". ");
  View->ClearDocument();
  View->AddTextParagraph("ab", 0);
  Add(std::make_unique<TDVTabItemInfo>());
  View->AddTextItem("c", 0);
  View->FormatDocument();
  auto shot = Shot();
  // The tab runs from 21 to the stop at 105; five ". " leaders end there, the first at 25.
  const int y = 5 + 8;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shot->PixelColor(25 + 16 * i + 4, y), clBlack) << i;
    EXPECT_EQ(shot->PixelColor(33 + 16 * i + 4, y), ViewBack) << i;
  }
  EXPECT_EQ(shot->PixelColor(23, y), ViewBack);
  EXPECT_EQ(shot->PixelColor(107, y), clBlack);  // "c"

  // A back colour fills the tab; an underlined style draws its line across the whole tab.
  TFontInfo& style = *Sheet->TextStyles().Items(0);
  style.SetBackColor(clYellow);
  style.SetStyle(fsUnderline);
  stop.SetLeader("");
  View->FormatDocument();
  View->Invalidate();
  shot = Shot();
  EXPECT_EQ(shot->PixelColor(60, y), clYellow);
  // The test font's underline lies a pixel below the baseline (ascent 13).
  EXPECT_EQ(Count(*shot, TRect(21, 5 + 14, 105, 5 + 15), clBlack), 84);

  // With special characters shown the tab gets its arrow in the middle.
  style.SetBackColor(clNone);
  style.SetStyle(0);
  View->SetOptions(View->Options() | dvoShowSpecialCharacters);
  View->FormatDocument();
  View->Invalidate();
  shot = Shot();
  const int n = Count(*shot, TRect(21, 5, 105, 21), clBlack);
  EXPECT_GE(n, 10);
  EXPECT_LE(n, 20);
}

TEST_F(ItemPaintTest, SelectedAndCurrentItemsAreFramed) {
  View->ClearDocument();
  View->AddTextParagraph("a", 0);
  auto& picture = Add(std::make_unique<TDVGraphicItemInfo>(SolidPicture(20, 10, clLime), 0));
  picture.SetSpacing(2);
  View->FormatDocument();
  // The picture's box: x 13..37, its top where the line's baseline puts it.
  auto shot = Shot();
  int top = -1;
  for (int y = 0; y < 40 && top < 0; ++y)
    if (shot->PixelColor(20, y) == clLime) top = y - 2;
  ASSERT_GE(top, 0);
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 100), SelBack), 0);

  View->Data()->SetSelectionBounds(1, 0, 1, 1);
  View->Invalidate();
  shot = Shot();
  // The frame on the box (over the picture's edge when it has no spacing).
  EXPECT_EQ(shot->PixelColor(13, top + 5), SelBack);
  EXPECT_EQ(shot->PixelColor(36, top + 5), SelBack);
  EXPECT_EQ(shot->PixelColor(20, top), SelBack);
  EXPECT_EQ(shot->PixelColor(20, top + 13), SelBack);
  EXPECT_EQ(shot->PixelColor(20, top + 5), clLime);
  picture.SetSpacing(0);
  View->FormatDocument();
  View->Data()->SetSelectionBounds(1, 0, 1, 1);
  shot = Shot();
  top = -1;
  for (int y = 0; y < 40 && top < 0; ++y)
    if (shot->PixelColor(20, y) != ViewBack) top = y;
  ASSERT_GE(top, 0);
  EXPECT_EQ(shot->PixelColor(20, top), SelBack);
  EXPECT_EQ(shot->PixelColor(13, top + 7), SelBack);
  EXPECT_EQ(shot->PixelColor(14, top + 7), clLime);
  EXPECT_EQ(shot->PixelColor(32, top + 9), SelBack);
  // With no selection colour, nothing shows selected.
  Sheet->SetInactiveSelColor(clNone);
  Sheet->SetSelColor(clNone);
  View->Invalidate();
  shot = Shot();
  EXPECT_EQ(shot->PixelColor(13, top + 7), clLime);

  // The document's current item gets a frame one pixel outside its box.
  View->Data()->SetSelectionBounds(0, 1, 0, 1);
  Sheet->SetCurrentItemColor(clRed);
  View->Data()->SetInnerSelectionItem(&picture);
  View->Invalidate();
  shot = Shot();
  EXPECT_EQ(shot->PixelColor(12, top + 5), clRed);
  EXPECT_EQ(shot->PixelColor(33, top + 5), clRed);
  EXPECT_EQ(shot->PixelColor(20, top - 1), clRed);
  EXPECT_EQ(shot->PixelColor(20, top + 10), clRed);
  EXPECT_EQ(shot->PixelColor(13, top + 5), clLime);
  View->Data()->SetInnerSelectionItem(nullptr);
}

TEST_F(ItemPaintTest, MetafilesAreDrawnAtTheirSize) {
  View->ClearDocument();
  auto picture = std::make_unique<TDVGraphicItemInfo>(dvtest::MetafileGraphic(dvtest::EmfFilledBytes(0x00FF00)), 0);
  picture->SetSpacing(0);
  EXPECT_EQ(picture->GetWidth(), 96);
  EXPECT_EQ(picture->GetHeight(), 48);
  View->Data()->AddItem("", std::move(picture));
  View->FormatDocument();
  auto shot = Shot();
  EXPECT_EQ(shot->PixelColor(5, 5 + 20), clLime);
  EXPECT_EQ(shot->PixelColor(5 + 95, 5 + 20), clLime);
  EXPECT_EQ(shot->PixelColor(50, 5), clLime);
  EXPECT_EQ(shot->PixelColor(50, 5 + 47), clLime);
  EXPECT_EQ(shot->PixelColor(5 + 96, 5 + 20), ViewBack);
}

TEST_F(ItemPaintTest, SoftPageBreaksAreDrawnAboveTheirLine) {
  Sheet->SetSoftPageBreakColor(clRed);
  Fill(3);
  View->SetSoftPageBreaks({TDVSoftPageBreakInfo{4, 1, -1}});  // "3. "
  View->Invalidate();
  auto shot = Shot();
  // Drawn before the text, so the second line's glyph cells cover it where they reach down.
  EXPECT_EQ(Count(*shot, TRect(100, LineTop(3) - 1, 190, LineTop(3)), clRed), 90);
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, LineTop(3) - 1), clRed), 0);
  View->SetOptions(View->Options() & ~dvoShowPageBreaks);
  View->Invalidate();
  shot = Shot();
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 100), clRed), 0);
}

TEST_F(ItemPaintTest, PercentWidthControlsFollowTheViewsWidth) {
  View->ClearDocument();
  auto button = std::make_unique<TButton>(nullptr);
  button->SetBounds(0, 0, 30, 20);
  TButton* control = button.get();
  auto item = std::make_unique<TDVControlItemInfo>(std::move(button), 0);
  item->PercentWidth = 50;
  View->Data()->AddItem("", std::move(item));
  View->FormatDocument();
  Driver.RunUntilIdle();
  // Half of the 190 pixels between the margins, less the spacing on both sides.
  EXPECT_EQ(control->Width(), 93);
  View->SetBounds(0, 0, 300, 100);
  Driver.RunUntilIdle();
  EXPECT_EQ(control->Width(), 143);
  EXPECT_EQ(control->Left(), 6);
}

}  // namespace
