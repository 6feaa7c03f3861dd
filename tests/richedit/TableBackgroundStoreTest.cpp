// Background pictures of the table and its cells in the stored table ("BackgroundImg"): a round
// trip in hex and binary DVF with the class and pixels kept, and damaged properties (a class that
// is not a picture class, a name or picture length past the data, bytes after the picture) that
// refuse the stream and leave the table as it was.
#include "TableItemFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "richdoc/dvf/DVFFormat.h"

namespace richedit {
namespace {

std::unique_ptr<platform::TBitmap> TableBackPicture(platform::TColor color) {
  auto bmp = std::make_unique<platform::TBitmap>();
  bmp->SetPixelFormat(platform::pf24bit);
  bmp->SetSize(4, 3);
  bmp->Canvas().Brush()->SetColor(color);
  bmp->Canvas().FillRect(platform::TRect(0, 0, 4, 3));
  return bmp;
}

TEST_F(TableItemTest, BackgroundPicturesRoundTripThroughDVF) {
  for (bool binary : {false, true}) {
    MakeDoc(400, 300);
    Doc->DVFOptions = binary ? richdoc::dvfoSaveBinary : 0;
    TDVTableItemInfo& t = AddTable(1, 2, {"a", "b"});
    const auto tableBack = TableBackPicture(platform::clRed);
    const auto cellBack = TableBackPicture(platform::clBlue);
    t.SetBackgroundImage(tableBack.get());
    t.SetBackgroundStyle(richdoc::dvbsTiled);
    t.GetCell(0, 1)->SetBackgroundImage(cellBack.get());
    t.GetCell(0, 1)->SetBackgroundStyle(richdoc::dvbsStretched);
    const platform::AnsiString dvf = richdoc::SaveDVFToString(*Doc);
    TTableHostData copy(Sheet.get(), 400, 300);
    copy.DVFOptions = Doc->DVFOptions;
    int index = 0, count = 0;
    ASSERT_TRUE(richdoc::InsertDVF(copy, dvf, index, count)) << binary;
    auto* read = dynamic_cast<TDVTableItemInfo*>(copy.GetItem(0));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->BackgroundImage(), nullptr);
    EXPECT_STREQ(read->BackgroundImage()->ClassName(), "TBitmap");
    EXPECT_EQ(read->BackgroundStyle(), richdoc::dvbsTiled);
    auto* cellPicture = dynamic_cast<platform::TBitmap*>(read->GetCell(0, 1)->BackgroundImage());
    ASSERT_NE(cellPicture, nullptr);
    EXPECT_EQ(cellPicture->Width(), 4);
    EXPECT_EQ(cellPicture->Canvas().Pixels(2, 1), platform::clBlue);
    EXPECT_EQ(read->GetCell(0, 1)->BackgroundStyle(), richdoc::dvbsStretched);
    EXPECT_EQ(read->GetCell(0, 0)->Background(), nullptr);
    EXPECT_EQ(richdoc::SaveDVFToString(copy), dvf) << binary;
  }
}

TEST_F(TableItemTest, TableBackgroundPicturePaints) {
  TDVTableItemInfo& t = AddTable(1, 1, {""});
  t.BorderWidth = 0;
  t.Color = platform::clNone;
  const auto back = TableBackPicture(platform::clLime);
  t.SetBackgroundImage(back.get());
  t.SetBackgroundStyle(richdoc::dvbsTiled);
  FormatAndPaint();
  EXPECT_EQ(Pixel(1, 1), platform::clLime);
}

TEST_F(TableItemTest, DamagedBackgroundPicturesAreRefused) {
  TDVTableItemInfo& source = AddTable(1, 1, {"x"});
  const auto back = TableBackPicture(platform::clRed);
  source.SetBackgroundImage(back.get());
  const std::string good = source.SaveTableStream();
  const size_t name = good.find("T.BackgroundImg");
  ASSERT_NE(name, std::string::npos);
  // The property's value: kind, int32 block length, int32 name length, "TBitmap", int32 picture length.
  const size_t block = name + 15 + 1 + 4;
  auto withBytes = [&](size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  const struct {
    const char* Name;
    std::string Stream;
  } cases[] = {
      {"not a picture class", withBytes(block + 4, "TButton")},
      {"name length past the block", withBytes(block, std::string("\xff\x00\x00\x00", 4))},
      {"negative name length", withBytes(block, std::string("\xff\xff\xff\xff", 4))},
      {"picture length past the block", withBytes(block + 11, std::string("\xff\xff\x00\x00", 4))},
      {"picture shorter than its block", withBytes(block + 11, std::string("\x01\x00\x00\x00", 4))},
      {"picture bytes damaged", withBytes(block + 15, "XX")},
  };
  for (const auto& c : cases) {
    TDVTableItemInfo& t = AddTable(1, 2, {"p", "q"});
    // EReadError, or the decoder's own bad-data error; the DVF reader refuses the record on either.
    EXPECT_THROW(t.LoadTableStream(c.Stream), platform::EDataError) << c.Name;
    EXPECT_EQ(t.Rows().GetColCount(), 2) << c.Name;
    EXPECT_EQ(t.BackgroundImage(), nullptr) << c.Name;
  }
}

}  // namespace
}  // namespace richedit
