#pragma once
// Export tests: a document whose hyperlinks have targets (item number -> target), built from a
// handful of paragraphs, lists and pictures; golden files under data/golden (LUDRA_UPDATE_GOLDEN=1
// in the environment writes them anew).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "DocumentFixture.h"
#include "platform/base/CodePage.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/lists/MarkerItem.h"

namespace richdoc {

class TExportDVData : public TTestDVData {
public:
  using TTestDVData::TTestDVData;
  TDVRTFOptions GetRTFOptions() const override { return RTFOptions; }
  void DoWriteHyperlink(int, TCustomDVData*, int itemNo, TDVSaveFormat, platform::AnsiString& target,
                        platform::AnsiString&) override {
    if (auto it = Targets.find(itemNo); it != Targets.end()) target = it->second;
  }
  TDVRTFOptions RTFOptions = DVDefaultRTFOptions;
  std::map<int, platform::AnsiString> Targets;
};

class ExportTest : public StyleSheetTest {
protected:
  void SetUp() override {
    StyleSheetTest::SetUp();
    Sheet->TextStyles().Items(1)->SetJump(true);
    Doc = std::make_unique<TExportDVData>(Sheet.get());
  }
  void TearDown() override {
    Doc.reset();
    StyleSheetTest::TearDown();
  }

  // A list style with levels of the given type, each formatted "%0:s." (bullets: the bullet).
  TDVListInfo& AddList(int levels, TDVListType type) {
    TDVListInfo& list = *Sheet->ListStyles().Add();
    for (int n = 0; n < levels; ++n) {
      TDVListLevel& level = *list.Levels().Add();
      level.SetListType(type);
      if (type != dvlstBullet) level.SetFormatString("%" + platform::IntToStr(n) + ":s.");
      level.SetLeftIndent(24 * (n + 1));
    }
    return list;
  }
  void AddMarker(int listNo, int level, bool reset = false, int resetTo = 0) {
    Doc->AddItem("", TDVMarkerItemInfo::CreateForList(listNo, level, resetTo, reset));
  }
  // A text item with a link target.
  void AddLink(const platform::AnsiString& text, const platform::AnsiString& target, int paraNo = -1) {
    Doc->AddText(text, 1, paraNo);
    Doc->Targets[Doc->GetItemCount() - 1] = target;
  }
  // A small picture of one colour.
  static std::unique_ptr<platform::TBitmap> Picture(platform::TColor color, int width = 4, int height = 3) {
    auto bitmap = std::make_unique<platform::TBitmap>();
    bitmap->SetPixelFormat(platform::pf24bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas().Brush()->SetColor(color);
    bitmap->Canvas().FillRect(platform::TRect(0, 0, width, height));
    return bitmap;
  }
  void AddPicture(std::unique_ptr<platform::TGraphic> graphic, const platform::AnsiString& alt = "") {
    auto item = std::make_unique<TDVGraphicItemInfo>(std::move(graphic), 0);
    item->Alt = alt;
    item->ParaNo = -1;
    Doc->AddItem("picture", std::move(item));
  }

  // Compares text with the golden file name, or writes it when asked to.
  static void ExpectGolden(const std::string& name, const std::string& text) {
    const std::filesystem::path file = std::filesystem::path(LUDRA_TEST_DATA) / "golden" / name;
    if (std::getenv("LUDRA_UPDATE_GOLDEN")) {
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << text;
      return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << file;
    const std::string expected((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, expected) << "differs from " << file;
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
  }

  std::unique_ptr<TExportDVData> Doc;
};

}  // namespace richdoc
