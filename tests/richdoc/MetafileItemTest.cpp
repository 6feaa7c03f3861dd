// Metafile pictures, which the program carries without drawing: their size comes from their
// header, and their bytes go through the stored format and RTF unchanged.
#include <gtest/gtest.h>

#include "MetafileFixture.h"
#include "TempDir.h"

#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "richdoc/data/PictureWriter.h"
#include "richdoc/export/HTMLFile.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/rtf/RTFExport.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/util/HexText.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/gfx/metafile/MetafileHeader.h"

using namespace richdoc;
using platform::AnsiString;
using platform::MetafileMaxSide;
using platform::ReadMetafileHeader;
using platform::TMetafileHeader;

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { dvtest::PutLE(b, at, v, 2); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { dvtest::PutLE(b, at, v); }

using dvtest::EmfBytes;

// An old-style metafile behind a placeable header: 1440 units per inch, 720 x 360 units.
std::vector<uint8_t> PlaceableWmfBytes() {
  std::vector<uint8_t> b(22 + 18 + 6, 0);
  Put32(b, 0, 0x9AC6CDD7);
  Put16(b, 10, 720);
  Put16(b, 12, 360);
  Put16(b, 14, 1440);
  Put16(b, 22, 1);   // the metafile header proper
  Put16(b, 24, 9);
  Put16(b, 26, 0x300);
  Put32(b, 22 + 18, 3);  // the end record
  return b;
}

const std::vector<uint8_t>& DataOf(const TDVGraphicItemInfo& item) {
  return dynamic_cast<const platform::TRawGraphic&>(*item.Image()).Data();
}

TEST(MetafileHeaders, GiveKindAndSize) {
  const TMetafileHeader emf = ReadMetafileHeader(EmfBytes());
  EXPECT_TRUE(emf.Enhanced);
  EXPECT_EQ(emf.Width, 96);
  EXPECT_EQ(emf.Height, 48);
  const TMetafileHeader wmf = ReadMetafileHeader(PlaceableWmfBytes());
  EXPECT_FALSE(wmf.Enhanced);
  EXPECT_TRUE(wmf.Placeable);
  EXPECT_EQ(wmf.Width, 48);
  EXPECT_EQ(wmf.Height, 24);
  // Truncated or foreign bytes say nothing; huge frames are held to the limit.
  EXPECT_EQ(ReadMetafileHeader(std::vector<uint8_t>(10, 0)).Width, 0);
  std::vector<uint8_t> huge = EmfBytes();
  Put32(huge, 32, 0x7FFFFFFF);
  EXPECT_EQ(ReadMetafileHeader(huge).Width, MetafileMaxSide);
}

class MetafileItemTest : public ::testing::Test {
protected:
  void SetUp() override {
    Sheet = std::make_unique<TDVStyle>(nullptr);
    Doc = std::make_unique<TPlainDVData>(Sheet.get());
  }
  void AddMetafile(const std::vector<uint8_t>& bytes) {
    auto item = std::make_unique<TDVGraphicItemInfo>(dvtest::MetafileGraphic(bytes), 0);
    Doc->AddItem("mf", std::move(item));
  }
  std::unique_ptr<TDVStyle> Sheet;
  std::unique_ptr<TPlainDVData> Doc;
};

TEST_F(MetafileItemTest, StoredFormatKeepsTheBytes) {
  for (const TDVFOptions options : {TDVFOptions(dvfoSavePicturesBody), TDVFOptions(dvfoSavePicturesBody | dvfoSaveBinary)}) {
    Doc->Clear();
    AddMetafile(EmfBytes());
    AddMetafile(PlaceableWmfBytes());
    Doc->SetDVFOptions(options);
    platform::TMemoryStream stream;
    ASSERT_TRUE(SaveDVFToStream(*Doc, stream));
    stream.SetPosition(0);
    TPlainDVData back(Sheet.get());
    back.SetDVFOptions(options);
    platform::TColor color = platform::clNone;
    ASSERT_TRUE(LoadDVFFromStream(back, stream, color));
    ASSERT_EQ(back.GetItemCount(), 2);
    const auto* emf = dynamic_cast<const TDVGraphicItemInfo*>(back.GetItem(0));
    const auto* wmf = dynamic_cast<const TDVGraphicItemInfo*>(back.GetItem(1));
    ASSERT_TRUE(emf && wmf && emf->Image() && wmf->Image());
    EXPECT_STREQ(emf->Image()->ClassName(), "TMetafile");
    EXPECT_EQ(DataOf(*emf), EmfBytes());
    EXPECT_EQ(DataOf(*wmf), PlaceableWmfBytes());
    EXPECT_EQ(emf->GetWidth(), 96);
  }
}

TEST_F(MetafileItemTest, RTFCarriesTheRecords) {
  AddMetafile(EmfBytes());
  AddMetafile(PlaceableWmfBytes());
  const std::string rtf = DocumentToRTF(*Doc, false);
  const std::vector<uint8_t> emf = EmfBytes(), wmf = PlaceableWmfBytes();
  const AnsiString emfHex = BytesToHex(std::string_view(reinterpret_cast<const char*>(emf.data()), emf.size()));
  const AnsiString wmfHex = BytesToHex(std::string_view(reinterpret_cast<const char*>(wmf.data()) + 22, wmf.size() - 22));
  EXPECT_NE(rtf.find("{\\pict\\emfblip\\picw96\\pich48 " + emfHex + "}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\pict\\wmetafile8\\picw48\\pich24 " + wmfHex + "}"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("dibitmap"), std::string::npos);
  // A size override scales the header's size.
  static_cast<TDVGraphicItemInfo*>(Doc->GetItem(0))->ImageWidth = 48;
  EXPECT_NE(DocumentToRTF(*Doc, false).find("{\\pict\\picscalex50\\emfblip"), std::string::npos);
}

// An old-style metafile without the placeable header has no size of its own: the size it is shown
// at goes with it as the goal size (in twips), and without one nothing is added.
TEST_F(MetafileItemTest, RTFKeepsTheShownSizeOfAMetafileWithoutOne) {
  const std::vector<uint8_t> placeable = PlaceableWmfBytes();
  AddMetafile(std::vector<uint8_t>(placeable.begin() + 22, placeable.end()));
  EXPECT_NE(DocumentToRTF(*Doc, false).find("\\wmetafile8\\picw1\\pich1 "), std::string::npos);
  auto* item = static_cast<TDVGraphicItemInfo*>(Doc->GetItem(0));
  item->ImageWidth = 64;
  item->ImageHeight = 48;
  EXPECT_NE(DocumentToRTF(*Doc, false).find("\\wmetafile8\\picw1\\pich1\\picwgoal960\\pichgoal720 "), std::string::npos);
}

// A metafile whose header claims a size far beyond anything it draws is written for a page as a
// picture within the pixel budget, its shape and drawing kept, and the page shows it at its own
// size; a small one is written as it is.
TEST_F(MetafileItemTest, HTMLWritesALargeMetafileWithinThePixelBudget) {
  std::vector<uint8_t> large = dvtest::EmfFilledBytes(0x0000FF);
  Put32(large, 32, 2540 * 40);  // the frame: 3840 x 1920 pixels, and the rectangle over it
  Put32(large, 36, 2540 * 20);
  Put32(large, 16, 3839);
  Put32(large, 20, 1919);
  Put32(large, 152, 3841);
  Put32(large, 156, 1921);
  AddMetafile(large);
  AddMetafile(dvtest::EmfFilledBytes(0x0000FF));
  TempDir dir;
  TDVHTMLSaveParams params;
  params.Path = dir.Program("");
  params.ImagesPrefix = "doc_";
  ASSERT_TRUE(SaveHTMLFile(*Doc, dir.Program("doc.htm"), params, false));
  const std::string page = dir.Read("doc.htm");
  EXPECT_NE(page.find("width=3840 height=1920"), std::string::npos) << page;
  EXPECT_EQ(page.find("width=96"), std::string::npos) << page;
  struct TWritten {
    const char* Name;
    int Width, Height;
  };
  for (const TWritten& w : {TWritten{"doc_1.jpg", 1448, 724}, TWritten{"doc_2.jpg", 96, 48}}) {
    SCOPED_TRACE(w.Name);
    platform::TJPEGImage jpeg;
    jpeg.LoadFromFile(dir.Program(w.Name));
    EXPECT_LE(int64_t{jpeg.Width()} * jpeg.Height(), DVMaxSavedMetafilePixels);
    EXPECT_NEAR(jpeg.Width(), w.Width, 1);
    EXPECT_NEAR(jpeg.Height(), w.Height, 1);
    if (platform::MetafilesDrawable()) {
      const platform::TColor middle = jpeg.Bitmap().Canvas().Pixels(jpeg.Width() / 2, jpeg.Height() / 2);
      EXPECT_GT(platform::GetRValue(middle), 200);
      EXPECT_LT(platform::GetGValue(middle), 60);
    }
  }
}

}  // namespace
