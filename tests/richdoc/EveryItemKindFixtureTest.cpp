// The stored document with every item kind that build/tools/dvfrender is shown on (data/
// every_item_kind.dvf): text and a link, a rule, pictures (a bitmap, a linked one, a metafile),
// an image-list bullet and hotspot, a tab with a leader, numbered and Symbol-bullet lists, an
// embedded control, and a page break. LUDRA_WRITE_FIXTURES=1 writes it anew; otherwise the test
// checks that the file still loads with every kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DocViewFixture.h"
#include "MetafileFixture.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/ui/controls/Button.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/support/CustomImageList.h"

using namespace richdoc;
using namespace platform;

namespace {

// One list serves both the bullet and the hotspot. Draw() paints nothing, so only the size and
// count matter here, and the image numbers Build() uses, 1 to 3, stay below Count().
struct TFixtureImages : TCustomImageList {
  TFixtureImages() : TCustomImageList(nullptr) { SetTag(7); }
  int Width() const override { return 16; }
  int Height() const override { return 16; }
  int Count() const override { return 8; }
  void Draw(TCanvas&, int, int, int) override {}
};

// Fills bands four pixels high from the top: y = 0 gives navy, y = 4 sky blue, y = 8 navy again. A
// height of 24 makes six bands.
std::unique_ptr<TBitmap> Stripes(int w, int h) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(w, h);
  for (int y = 0; y < h; y += 4) {
    bmp->Canvas().Brush()->SetColor(y / 4 % 2 ? clSkyBlue : clNavy);
    bmp->Canvas().FillRect(TRect(0, y, w, y + 4));
  }
  return bmp;
}

class EveryItemKindFixture : public DocViewTest {
protected:
  static std::filesystem::path FixturePath() {
    return std::filesystem::path(LUDRA_TEST_DATA) / "every_item_kind.dvf";
  }
  // ParaNo -1 keeps the item in the current paragraph, and it has to be set before the item is
  // moved away. The rule and the control bypass this helper and keep the ParaNo they were made
  // with.
  template <class T>
  void Add(std::unique_ptr<T> item, const char* name = "") {
    item->ParaNo = -1;
    View->Data()->AddItem(name, std::move(item));
  }
  // Styles come first because the items name them by index; the items follow in reading order, and
  // formatting comes last.
  void Build() {
    Sheet->TextStyles().Items(0)->SetFontName("Arial");
    Sheet->TextStyles().Items(1)->SetFontName("Arial");
    while (Sheet->ParaStyles().Count() < 2) Sheet->ParaStyles().Add();
    Sheet->ParaStyles().Items(1)->SetAlignment(dvaLeft);
    // The "Name" paragraph below is added with paragraph style 1 to use this stop; the loop above
    // makes sure that style exists.
    TDVTabInfo& stop = *Sheet->ParaStyles().Items(1)->Tabs().Add();
    stop.SetPosition(220);
    stop.SetLeader(".");
    TDVListLevel& numbered = *Sheet->ListStyles().Add()->Levels().Add();
    numbered.SetListType(dvlstDecimal);
    numbered.SetFormatString("%0:s.");
    numbered.SetLeftIndent(24);
    TDVListLevel& symbol = *Sheet->ListStyles().Add()->Levels().Add();
    symbol.Font()->SetName("Symbol");
    symbol.SetLeftIndent(24);

    View->ClearDocument();
    View->AddTextParagraph("Every item kind, and ", 0);
    View->AddTextItem("a link", 1);
    auto rule = std::make_unique<TDVBreakItemInfo>();
    rule->Color = clMaroon;
    rule->LineWidth = 2;
    View->Data()->AddItem("", std::move(rule));
    View->AddTextParagraph("Pictures: ", 0);
    Add(std::make_unique<TDVGraphicItemInfo>(Stripes(40, 24), 0), "stripes");
    Add(std::make_unique<TDVHotGraphicItemInfo>(Stripes(24, 24), 0), "linked");
    Add(std::make_unique<TDVGraphicItemInfo>(dvtest::MetafileGraphic(dvtest::EmfBytes(1270, 847)), 0), "metafile");
    View->AddTextParagraph("Bullet and hotspot: ", 0);
    auto bullet = std::make_unique<TDVBulletItemInfo>();
    bullet->ImageList = &Images;
    bullet->ImageIndex = 1;
    Add(std::move(bullet));
    auto hotspot = std::make_unique<TDVHotspotItemInfo>();
    hotspot->ImageList = &Images;
    hotspot->ImageIndex = 2;
    hotspot->HotImageIndex = 3;
    Add(std::move(hotspot));
    View->AddTextParagraph("Name", 0, 1);
    auto tab = std::make_unique<TDVTabItemInfo>();
    Add(std::move(tab));
    View->AddTextItem("Value", 0);
    // Markers name list styles by position, 0 for the decimal one and 1 for the Symbol one, so
    // this depends on the order of the Add() calls above. The text after each marker joins the
    // marker's paragraph.
    for (int list = 0; list < 2; ++list)
      for (const char* text : {"first", "second"}) {
        View->Data()->AddItem("", TDVMarkerItemInfo::CreateForList(list, 0, 1, false));
        View->AddTextItem(text, 0);
      }
    View->AddTextParagraph("A control at half the width:", 0);
    auto button = std::make_unique<TButton>(nullptr);
    button->SetCaption("Button");
    button->SetBounds(0, 0, 80, 24);
    auto control = std::make_unique<TDVControlItemInfo>(std::move(button), 0);
    control->PercentWidth = 50;
    View->Data()->AddItem("", std::move(control));
    View->AddTextParagraph("After a page break.", 0);
    // The page break is a property of an item, so this has to follow directly after the text is
    // added, while that text is still the last item.
    View->GetItem(View->Data()->GetItemCount() - 1)->SetPageBreakBefore(true);
    View->FormatDocument();
  }
  TFixtureImages Images;
};

// When writing is asked for, the same run goes on to load the file it has just saved, so the
// checks below cover the new file too.
TEST_F(EveryItemKindFixture, LoadsWithEveryKind) {
  // Answers a request for an image list with the fixture's own, whatever number is asked for. The
  // handler has to be in place before the load.
  View->OnDVFImageListNeeded = [this](TObject*, int, TCustomImageList*& list) { list = &Images; };
  if (std::getenv("LUDRA_WRITE_FIXTURES")) {
    Build();
    View->SetDVFOptions(View->DVFOptions() | dvfoSaveTextStyles | dvfoSaveParaStyles);
    TMemoryStream stream;
    ASSERT_TRUE(SaveDVFToStream(*View->Data(), stream));
    stream.SaveToFile(FixturePath().string());
  }
  TMemoryStream stream;
  stream.LoadFromFile(FixturePath().string());
  TColor color = clNone;
  ASSERT_TRUE(LoadDVFFromStream(*View->Data(), stream, color));
  std::set<int32_t> kinds;
  // Text items have style numbers from 0 up, so min() folds them into one entry: the link's 1
  // becomes 0, while negative kinds keep their value. Comparing whole sets also catches a kind
  // that should not be there.
  for (int i = 0; i < View->Data()->GetItemCount(); ++i) kinds.insert(std::min(View->GetItem(i)->StyleNo, 0));
  EXPECT_EQ(kinds, (std::set<int32_t>{dvsTab, dvsListMarker, dvsHotPicture, dvsBullet, dvsComponent, dvsHotspot,
                                      dvsPicture, dvsBreak, 0}));
  // Build() does not run on a plain run, so the list styles it adds can then come only from the
  // file.
  EXPECT_EQ(Sheet->ListStyles().Count(), 2);
}

}  // namespace
