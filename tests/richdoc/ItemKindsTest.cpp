/*
 * Checks the item classes on their own, with no view or document around them. Items are built
 * directly or through the StyleNo factory, then asked for their flags, sizes, text and property
 * lines, copied, and renumbered after styles go. Property lines are tested both ways, written from
 * fields and read back one at a time. The table behind CreateItemByStyleNo outlives a test, so the
 * test that registers a kind of its own resets it before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleSheetFixture.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/items/TextItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/support/CustomImageList.h"

using namespace richdoc;
using namespace platform;

namespace {

struct TTableItem : TDVRectItemInfo {};
struct TOtherItem : TDVRectItemInfo {};

// Returns the property lines of item and checks that CountExtraPropertyLines agrees with them, so
// a property added to the writer but not to the counter fails here. The check is not fatal; the
// caller still gets the lines.
std::vector<std::string> Lines(const TCustomDVItemInfo& item) {
  TStringList lines;
  item.WriteExtraPropertyLines(lines);
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
  EXPECT_EQ(item.CountExtraPropertyLines(), lines.Count());
  return out;
}

// Only the size is set, because these tests never look at pixels.
std::unique_ptr<TBitmap> Picture(int w, int h) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(w, h);
  return bitmap;
}

}  // namespace

TEST(ItemKinds, CreateItemByStyleNo) {
  struct Row {
    int32_t styleNo;
    std::string className;
  };
  // Zero and positive numbers are text styles, so 0 and 7 both give a text item; a negative number
  // names the kind of item.
  for (const Row& row : {Row{0, "TDVTextItemInfo"}, Row{7, "TDVTextItemInfo"}, Row{-1, "TDVBreakItemInfo"},
                         Row{-3, "TDVGraphicItemInfo"}, Row{-4, "TDVHotspotItemInfo"}, Row{-5, "TDVControlItemInfo"},
                         Row{-6, "TDVBulletItemInfo"}, Row{-10, "TDVHotGraphicItemInfo"},
                         Row{-11, "TDVMarkerItemInfo"}, Row{-12, "TDVTabItemInfo"}}) {
    auto item = CreateItemByStyleNo(row.styleNo);
    ASSERT_NE(item, nullptr) << row.styleNo;
    EXPECT_EQ(item->ClassName(), row.className);
    EXPECT_EQ(item->StyleNo, row.styleNo);
  }
  // An unknown number gives null, not an exception. -60 is the number RegisteringAKind uses, so
  // this also relies on that test clearing its registration.
  for (int32_t recordKind : {-2, -7, -8, -9, -60}) EXPECT_EQ(CreateItemByStyleNo(recordKind), nullptr) << recordKind;
}

TEST(ItemKinds, RegisteringAKind) {
  ResetItemStyleClasses();
  RegisterItemStyleClass<TTableItem>(-60);
  // Repeating a registration with the same class must not throw, unlike the cases below.
  RegisterItemStyleClass<TTableItem>(-60);  // the same pair again
  auto item = CreateItemByStyleNo(-60);
  ASSERT_NE(item, nullptr);
  EXPECT_NE(dynamic_cast<TTableItem*>(item.get()), nullptr);
  EXPECT_EQ(item->StyleNo, -60);
  // -60 already belongs to TTableItem and is now claimed by TOtherItem, and -5 is the built-in
  // control kind. -9 is refused although CreateItemByStyleNo returns null for it, so a null from
  // the factory does not mean the number is free.
  for (int32_t styleNo : {-60, -5, -9}) {
    try {
      if (styleNo == -60)
        RegisterItemStyleClass<TOtherItem>(styleNo);
      else
        RegisterItemStyleClass<TTableItem>(styleNo);
      FAIL() << styleNo;
    } catch (const EDocViewError& e) {
      EXPECT_STREQ(e.what(), "Can't register DocView item type - this StyleNo is already registered");
    }
  }
  ResetItemStyleClasses();
  EXPECT_EQ(CreateItemByStyleNo(-60), nullptr);
}

TEST(ItemKinds, OptionBitRules) {
  TDVTextItemInfo text;
  // The checks compare the whole of ItemOptions, so they also prove that the earlier bit was
  // cleared: a new line, a join and a page break replace one another instead of adding up.
  text.SetNewLineInPara(true);
  EXPECT_EQ(text.ItemOptions, dvioNewLineInPara);
  text.SetJoinsPrevious(true);
  EXPECT_EQ(text.ItemOptions, dvioJoinsPrevious);
  text.SetPageBreakBefore(true);
  EXPECT_EQ(text.ItemOptions, dvioPageBreak);
  text.SetJoinsPrevious(true);
  EXPECT_EQ(text.ItemOptions, dvioJoinsPrevious);
  EXPECT_FALSE(text.StartsParagraph());
  TDVBreakItemInfo line;
  line.SetNewLineInPara(true);  // refused for whole-line items
  EXPECT_EQ(line.ItemOptions, 0);
  EXPECT_TRUE(line.StartsParagraph());
}

TEST(ItemKinds, ItemFlagsByClass) {
  TDVTextItemInfo text;
  TDVBreakItemInfo line;
  TDVTabItemInfo tab;
  // The same class without and with a bitmap: kinds 1 and 8 are false for empty and true for
  // picture, so they depend on the image.
  TDVGraphicItemInfo empty;
  TDVGraphicItemInfo picture(Picture(4, 3), 0);
  TDVBulletItemInfo bullet;
  TDVControlItemInfo control;
  struct Row {
    const TCustomDVItemInfo* item;
    int kind;
    bool expected;
  };
  for (const Row& row : {
           Row{&text, 0, false},    Row{&line, 0, true},     Row{&text, 1, true},     Row{&text, 2, true},
           Row{&line, 2, false},    Row{&text, 3, false},    Row{&picture, 3, true},  Row{&bullet, 3, true},
           Row{&control, 3, true},  Row{&tab, 3, false},     Row{&picture, 4, true},  Row{&tab, 4, true},
           Row{&bullet, 4, false},  Row{&tab, 6, true},      Row{&picture, 6, false}, Row{&control, 7, true},
           Row{&control, 9, true},  Row{&tab, 7, false},     Row{&tab, 13, true},     Row{&text, 13, true},
           Row{&empty, 1, false},   Row{&picture, 1, true},  Row{&bullet, 1, false},  Row{&control, 1, false},
           Row{&picture, 8, true},  Row{&empty, 8, false},   Row{&control, 8, false}, Row{&text, 8, false},
       })
    EXPECT_EQ(row.item->GetItemFlag(row.kind), row.expected) << row.item->ClassName() << " kind " << row.kind;
  control.ResizableControl = true;
  EXPECT_TRUE(control.GetItemFlag(dvifResizable));
  // A percentage width overrides ResizableControl, which is still true here: the width now follows
  // the line, so the item no longer reports itself as resizable.
  control.PercentWidth = 50;
  EXPECT_FALSE(control.GetItemFlag(dvifResizable));
  EXPECT_TRUE(control.GetItemFlagForStyle(dvisfWidthFollowsLine, nullptr));
}

TEST(ItemKinds, StyleFlagsOfLinks) {
  TDVStyle sheet(nullptr);
  // Style 1 becomes a jump style, which is what makes link a link. Hotspots and hot graphics are
  // links by their class and need no such style.
  sheet.TextStyles().Items(1)->SetJump(true);
  TDVTextItemInfo plain, link;
  link.StyleNo = 1;
  TDVHotspotItemInfo hotspot;
  TDVHotGraphicItemInfo hot;
  TDVBreakItemInfo line;
  TDVTabItemInfo tab;
  for (int kind : {dvisfHyperlink, dvisfActive, dvisfJump}) {
    EXPECT_FALSE(plain.GetItemFlagForStyle(kind, &sheet));
    EXPECT_TRUE(link.GetItemFlagForStyle(kind, &sheet));
    EXPECT_TRUE(hotspot.GetItemFlagForStyle(kind, &sheet));
    EXPECT_TRUE(hot.GetItemFlagForStyle(kind, &sheet));
  }
  EXPECT_FALSE(hotspot.GetItemFlagForStyle(dvisfHoverSensitive, &sheet));
  hotspot.HotImageIndex = 2;
  EXPECT_TRUE(hotspot.GetItemFlagForStyle(dvisfHoverSensitive, &sheet));
  EXPECT_TRUE(plain.GetItemFlagForStyle(dvisfSplitOnPages, &sheet));
  EXPECT_TRUE(hot.GetItemFlagForStyle(dvisfSplitOnPages, &sheet));
  EXPECT_FALSE(line.GetItemFlagForStyle(dvisfSplitOnPages, &sheet));
  EXPECT_FALSE(tab.GetItemFlagForStyle(dvisfSplitOnPages, &sheet));
  EXPECT_TRUE(tab.GetItemFlagForStyle(dvisfWidthFollowsLine, &sheet));
}

TEST(ItemKinds, PropertyLinesWrittenWhenNotDefault) {
  TDVGraphicItemInfo picture(Picture(4, 3), 0);
  EXPECT_TRUE(Lines(picture).empty());  // ImageWidth 0 writes no width line
  picture.Hint = "h";
  picture.DeleteProtect = true;
  picture.VShift = -2;
  picture.VShiftAbs = true;
  picture.SetSpacing(3);
  picture.ImageWidth = 10;
  picture.ImageHeight = 7;
  picture.MinHeightOnPage = 5;
  picture.NoHTMLImageSize = true;
  picture.Image()->SetTransparent(true);
  picture.ImageFileName = "a.bmp";
  picture.Alt = "alt";
  // The order of the lines is part of the check. Setting Transparent brings a tmode line with it,
  // even though the mode was left alone and is 0.
  EXPECT_EQ(Lines(picture), (std::vector<std::string>{"hint=h", "unremovable=1", "vshift=-2", "vshiftabs=1",
                                                     "spacing=3", "width=10", "height=7", "minheightonpage=5",
                                                     "nohtmlsize=1", "transparent=1", "tmode=0", "filename=a.bmp",
                                                     "alt=alt"}));
  // Fixed mode adds a tcolor line straight after tmode, at index 11, where filename stood before.
  // The colour is written in decimal: 0x123456 is 1193046.
  static_cast<TBitmap*>(picture.Image())->SetTransparentMode(tmFixed);
  static_cast<TBitmap*>(picture.Image())->SetTransparentColor(0x123456);
  EXPECT_EQ(Lines(picture)[10], "tmode=1");
  EXPECT_EQ(Lines(picture)[11], "tcolor=1193046");

  TDVControlItemInfo control;
  control.MinHeightOnPage = 4;
  control.ResizableControl = true;
  EXPECT_EQ(Lines(control), (std::vector<std::string>{"minheightonpage=4", "resizable=1"}));
  TDVBulletItemInfo bullet;
  bullet.NoHTMLImageSize = true;
  EXPECT_EQ(Lines(bullet), (std::vector<std::string>{"nohtmlsize=1"}));
  TDVTextItemInfo text;
  text.Hint = "x";
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"hint=x"}));
}

TEST(ItemKinds, PropertyLinesReadBack) {
  TDVGraphicItemInfo picture(Picture(4, 3), 0);
  // A value that is no number, or an unknown name such as bogus, must not stop later lines from
  // being read; the transparency lines come last and are checked below.
  for (const char* line : {"spacing=-3", "width=12", "height=x", "alt=a=b", "hint=", "unremovable=1", "bogus=1",
                           "transparent=1", "tmode=1", "tcolor=255"})
    picture.ReadPropertyLine(line);
  EXPECT_EQ(picture.Spacing(), 0);  // negative spacing reads as 0
  EXPECT_EQ(picture.ImageWidth, 12);
  EXPECT_EQ(picture.ImageHeight, 0);  // not a number
  EXPECT_EQ(picture.Alt, "a=b");      // split at the first "="
  EXPECT_TRUE(picture.DeleteProtect);
  const auto* bitmap = static_cast<const TBitmap*>(picture.Image());
  EXPECT_TRUE(bitmap->Transparent());
  EXPECT_EQ(bitmap->TransparentMode(), tmFixed);
  EXPECT_EQ(bitmap->TransparentColor(), 255u);
  // Transparency settings are refused for pictures that are not bitmaps.
  TDVGraphicItemInfo none;
  EXPECT_FALSE(none.SetIntProperty(dvipTransparent, 1));
  EXPECT_FALSE(none.SetIntProperty(dvipTransparentMode, 1));
  EXPECT_FALSE(none.SetIntProperty(dvipTransparentColor, 1));
  int32_t value = 0;
  EXPECT_TRUE(none.GetIntProperty(dvipSpacing, value));
  EXPECT_EQ(value, 1);
}

TEST(ItemKinds, AsText) {
  TDVBreakItemInfo line;
  EXPECT_EQ(line.AsText(5, nullptr), "-----");
  line.LineWidth = 3;
  EXPECT_EQ(line.AsText(5, nullptr), "=====");
  EXPECT_EQ(line.AsText(0, nullptr), "=");  // at least one
  EXPECT_EQ(TDVTabItemInfo().AsText(5, nullptr), "\t");
  EXPECT_EQ(TDVGraphicItemInfo().AsText(5, nullptr), "");
  EXPECT_EQ(TDVControlItemInfo().AsText(5, nullptr), "");
}

TEST(ItemKinds, AssignAndCopy) {
  TDVHotspotItemInfo hotspot;
  hotspot.ParaNo = 2;
  hotspot.Hint = "h";
  hotspot.ImageIndex = 3;
  hotspot.HotImageIndex = 4;
  hotspot.SetSpacing(5);
  hotspot.VAlign = 1;
  hotspot.Tag.Text = "tag";
  auto cp = std::make_unique<TDVCPInfo>();
  cp->Name = "cp";
  cp->Tag.Text = "cptag";
  hotspot.SetCheckpoint(std::move(cp));
  auto copy = CreateItemCopy(hotspot, true, true);
  auto* same = dynamic_cast<TDVHotspotItemInfo*>(copy.get());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->ParaNo, 2);
  EXPECT_EQ(same->Hint, "h");
  EXPECT_EQ(same->ImageIndex, 3);
  EXPECT_EQ(same->HotImageIndex, 4);
  EXPECT_EQ(same->GetImageIndex(true), 4);
  EXPECT_EQ(same->Spacing(), 5);
  EXPECT_EQ(same->VAlign, 1);
  EXPECT_EQ(same->Tag.Text, "tag");
  ASSERT_NE(same->Checkpoint(), nullptr);
  // The checkpoint is cloned, not shared, and its ItemInfo points at the copy; a pointer left at
  // the source would dangle once the source is destroyed.
  EXPECT_NE(same->Checkpoint(), hotspot.Checkpoint());
  EXPECT_EQ(same->Checkpoint()->Name, "cp");
  EXPECT_EQ(same->Checkpoint()->Tag.Text, "cptag");
  EXPECT_EQ(same->Checkpoint()->ItemInfo, same);
  EXPECT_EQ(CreateItemCopy(hotspot, false, false)->Checkpoint(), nullptr);

  TDVGraphicItemInfo picture(Picture(6, 2), 0);
  picture.ImageWidth = 9;
  picture.Alt = "a";
  TDVGraphicItemInfo other;
  other.Assign(&picture);
  ASSERT_NE(other.Image(), nullptr);
  EXPECT_NE(other.Image(), picture.Image());  // a copy of its own
  EXPECT_EQ(other.Image()->Width(), 6);
  // ImageWidth 9 overrides the bitmap's 6, while ImageHeight is still 0, so the bitmap's own
  // height of 2 stands.
  EXPECT_EQ(other.GetWidth(), 9);
  EXPECT_EQ(other.GetHeight(), 2);
  EXPECT_EQ(other.Alt, "a");

  TDVBreakItemInfo line;
  line.LineWidth = 4;
  line.Color = 0xFF;
  line.Style = dvbs3d;
  TDVBreakItemInfo line2;
  line2.Assign(&line);
  EXPECT_EQ(line2.LineWidth, 4);
  EXPECT_EQ(line2.Color, 0xFFu);
  EXPECT_EQ(line2.Style, dvbs3d);
}

TEST(ItemKinds, SizesAndMinimumWidths) {
  // Draw is empty because only measurements are taken. The list is declared before bullet, which
  // is given a pointer to it, so it outlives that item.
  struct TList : TCustomImageList {
    TList() : TCustomImageList(nullptr) {}
    int Width() const override { return 16; }
    int Height() const override { return 12; }
    int Count() const override { return 2; }
    void Draw(TCanvas&, int, int, int) override {}
  } list;
  TDVBulletItemInfo bullet;
  EXPECT_EQ(bullet.GetWidth(), 0);
  bullet.ImageList = &list;
  // The default spacing of 1 counts on both sides: 16 + 2 = 18 and 12 + 2 = 14.
  EXPECT_EQ(bullet.GetWidthWithSpacing(), 18);
  EXPECT_EQ(bullet.GetHeightWithSpacing(), 14);
  EXPECT_EQ(bullet.GetMinWidth(nullptr), 18);
  TDVScreenAndDevice printer;
  // 192 pixels per inch is twice the 96 assumed without a device, so minimum widths double: 18
  // becomes 36 and 20 becomes 40.
  printer.DeviceX = printer.DeviceY = 192;
  EXPECT_EQ(bullet.GetMinWidth(&printer), 36);
  EXPECT_EQ(TDVTextItemInfo().GetMinWidth(nullptr), 20);
  EXPECT_EQ(TDVTextItemInfo().GetMinWidth(&printer), 40);
  TDVGraphicItemInfo picture(Picture(30, 10), 0);
  picture.SetSpacing(2);
  EXPECT_EQ(picture.GetMinWidth(nullptr), 34);
  EXPECT_EQ(picture.GetDescent(), 2);
  TDVControlItemInfo control;
  control.PercentWidth = 100;
  EXPECT_EQ(control.GetMinWidth(nullptr), 20);
}

TEST(ItemKinds, StylesInUseAndRenumbering) {
  TDVTabItemInfo tab;
  tab.ParaNo = 1;
  tab.TextStyleNo = 3;
  TDVTextItemInfo byPara;
  byPara.StyleNo = DVDefaultTextStyleNo;
  // One entry per style. The tab marks text style 3 through TextStyleNo, since its StyleNo is a
  // kind and not a style. byPara marks paragraph style 0 but no text style, because
  // DVDefaultTextStyleNo is no index into the list.
  std::vector<bool> text(5), para(3);
  tab.CollectUsedStyles(text, para);
  byPara.CollectUsedStyles(text, para);
  EXPECT_EQ(text, (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(para, (std::vector<bool>{true, true, false}));
  // The new number is the old one less its entry plus 1: text style 3 has entry 3 and becomes 3 -
  // 3 + 1 = 1, and paragraph style 1 has entry 1 and stays 1.
  tab.RenumberStyles({1, 1, 1, 3, 3}, {1, 1, 1});  // two styles before 3 went
  EXPECT_EQ(tab.TextStyleNo, 1);
  EXPECT_EQ(tab.ParaNo, 1);
  // The default-style marker must come through unchanged, so it may not be looked up in the list
  // like a real style number.
  byPara.RenumberStyles({1, 1, 1, 3, 3}, {1, 1, 1});
  EXPECT_EQ(byPara.StyleNo, DVDefaultTextStyleNo);
}
