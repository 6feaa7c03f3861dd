// RTF read into a document, saved, and read back as a file docedit saved is opened: into a fresh
// style sheet, styles added as the text needs them. What the save writes reads back to the same
// document (line spacing, a table's spacing, the styles of a default-charset font, an empty
// paragraph), so a second save writes the same bytes; and a file without a font table keeps its
// formatting.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "UndoFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richedit/import/RTFImport.h"
#include "richedit/import/RTFImportTables.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {
namespace {

class RtfSaveReadBackTest : public EditDataTest {
protected:
  // Opens rtf as a file: the document replaced, the sheet a fresh default one.
  void Open(std::string_view rtf) {
    FSheet = new richdoc::TDVStyle(Form);
    Editor->SetStyle(FSheet);
    Editor->ClearDocument();
    richdoc::TDVRTFReaderProperties settings;
    settings.SetUnicodeMode(richdoc::dvruMixed);
    settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
    settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
    platform::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    stream.SetPosition(0);
    TDVRTFImport import(settings);
    ASSERT_EQ(import.ReadRTFIntoData(stream, Ed(), 0).Code, rtf_ec_OK);
    Editor->FormatDocument();
  }
  std::string Save() {
    platform::TMemoryStream stream;
    EXPECT_TRUE(Ed().SaveRTFToStream(stream, "", nullptr, 0, platform::clWhite, false));
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
  const richdoc::TFontInfo& TextStyleOf(int itemNo) const { return *FSheet->TextStyles().Items(Ed().GetItem(itemNo)->StyleNo); }
  const richdoc::TParaInfo& ParaStyleOf(int itemNo) const { return *FSheet->ParaStyles().Items(Ed().GetItem(itemNo)->ParaNo); }
  const TDVTableItemInfo& Table(int itemNo) const { return *Ed().CheckItemClass<TDVTableItemInfo>(itemNo); }

  richdoc::TDVStyle* FSheet = nullptr;
};

// Opened, saved, the save opened and saved again: the same bytes.
TEST_F(RtfSaveReadBackTest, ASavedFileSavesAgainToTheSameBytes) {
  static constexpr std::string_view files[] = {
      // Lines 1.08 apart, a word processor's default.
      R"({\rtf1{\fonttbl{\f0 Arial;}}\pard\sl259\slmult1\f0 a\par})",
      // A table with a gap and no borders.
      R"({\rtf1{\fonttbl{\f0 Arial;}}\trowd\trgaph120\cellx3000\cellx6000\pard\intbl a\cell b\cell\row)"
      R"(\trowd\trgaph120\cellx3000\cellx6000\pard\intbl c\cell d\cell\row\pard\par})",
      // A font of no charset, holding 8-bit and Unicode text.
      R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 abc \u945? def\par})",
      // One empty paragraph.
      R"({\rtf1\par})",
  };
  for (const std::string_view file : files) {
    SCOPED_TRACE(file);
    Open(file);
    const std::string saved = Save();
    const int textStyles = FSheet->TextStyles().Count(), paraStyles = FSheet->ParaStyles().Count();
    Open(saved);
    EXPECT_EQ(FSheet->TextStyles().Count(), textStyles);
    EXPECT_EQ(FSheet->ParaStyles().Count(), paraStyles);
    EXPECT_EQ(Save(), saved);
  }
}

// The percentage of \slN\slmult1 is rounded, and written back as the N it came from.
TEST_F(RtfSaveReadBackTest, LineSpacingReadsAndWritesBackTheSame) {
  static constexpr struct {
    int Twips, Percent;
  } cases[] = {{259, 108}, {276, 115}, {250, 104}, {360, 150}, {264, 110}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Twips);
    const std::string words = "\\sl" + std::to_string(c.Twips) + "\\slmult1";
    Open("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard" + words + "\\f0 a\\par}");
    EXPECT_EQ(ParaStyleOf(0).LineSpacing(), c.Percent);
    const std::string saved = Save();
    EXPECT_NE(saved.find(words), std::string::npos) << saved;
    Open(saved);
    EXPECT_EQ(ParaStyleOf(0).LineSpacing(), c.Percent);
  }
}

// Rows without spacing between them (-1) and none around them (0): the save writes the 0 around
// them, which reads back as that alone.
TEST_F(RtfSaveReadBackTest, ATablesSpacingReadsBackTheSame) {
  Open(R"({\rtf1{\fonttbl{\f0 Arial;}}\trowd\trgaph120\cellx3000\cellx6000\pard\intbl a\cell b\cell\row)"
       R"(\trowd\trgaph120\cellx3000\cellx6000\pard\intbl c\cell d\cell\row)"
       R"(\trowd\trgaph120\cellx3000\cellx6000\pard\intbl e\cell f\cell\row\pard\par})");
  const auto measures = [this] {
    const TDVTableItemInfo& t = Table(0);
    return std::vector<int>{t.CellHSpacing, t.CellVSpacing, t.BorderHSpacing, t.BorderVSpacing,
                            t.BorderWidth,  t.CellBorderWidth, t.CellPadding};
  };
  const std::vector<int> read = measures();
  EXPECT_EQ(read, (std::vector<int>{-1, -1, 0, 0, 0, 0, 0}));
  const int height = Table(0).GetHeight();
  Open(Save());
  EXPECT_EQ(measures(), read);
  EXPECT_EQ(Table(0).GetHeight(), height);
}

// Given apart: the spacing between rows, and the one above the first and below the last.
TEST(RtfSaveTableMeasures, SpacingBetweenRowsAndAroundThemAreGivenApart) {
  constexpr double PixelsPerTwip = 96.0 / 1440.0;
  TDVRTFTableSums around;
  around.AddCellBorder(15);
  around.SetFirstTopSpacing(0);
  around.SetLastBottomSpacing(30);
  TDVRTFTableMeasures m = around.Finish(3, PixelsPerTwip);
  EXPECT_EQ(m.CellVSpacing, -1);
  EXPECT_EQ(m.BorderVSpacing, 2);
  EXPECT_EQ(m.BorderHSpacing, 2);  // the sides take the spacing around the rows
  EXPECT_EQ(m.CellBorderWidth, 1);
  TDVRTFTableSums between;
  between.AddVerticalSpacing(30);
  between.SetFirstTopSpacing(-8);
  between.SetLastBottomSpacing(-1);
  m = between.Finish(2, PixelsPerTwip);
  EXPECT_EQ(m.CellVSpacing, 2);
  EXPECT_EQ(m.BorderVSpacing, -1);
}

// The font a file's text is in names no charset: it reads back as the default one, not as the
// code page's own (a style apart, which the next save wrote as a font and a language of its own).
TEST_F(RtfSaveReadBackTest, AFontOfTheDefaultCharsetReadsBackAsItself) {
  Open(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 abc \u945? def\par})");
  ASSERT_EQ(Ed().GetItemCount(), 2);
  EXPECT_TRUE(TextStyleOf(1).Unicode());
  EXPECT_EQ(TextStyleOf(1).Charset(), platform::DEFAULT_CHARSET);
  const std::string saved = Save();
  EXPECT_EQ(saved.find("\\lang"), std::string::npos) << saved;
  Open(saved);
  ASSERT_EQ(Ed().GetItemCount(), 2);
  EXPECT_EQ(TextStyleOf(1).Charset(), platform::DEFAULT_CHARSET);
  EXPECT_EQ(TextStyleOf(0).Charset(), platform::DEFAULT_CHARSET);
}

// A document of one empty paragraph saves as that paragraph, which reads back.
TEST_F(RtfSaveReadBackTest, OneEmptyParagraphReadsBack) {
  Open(R"({\rtf1\par})");
  ASSERT_EQ(Ed().GetItemCount(), 1);
  const std::string saved = Save();
  EXPECT_EQ(saved.substr(saved.size() - 5), "\\par}");
  Open(saved);
  ASSERT_EQ(Ed().GetItemCount(), 1);
  EXPECT_EQ(Ed().GetItemTextRaw(0), "");
}

// Without a font table the text is in the sheet's default font, its formatting and its Unicode
// characters chosen styles as with one.
TEST_F(RtfSaveReadBackTest, WithoutAFontTableFormattingAndUnicodeAreKept) {
  Open(R"({\rtf1 {\b bold} {\i it} {\fs48 big}\par abc \u945? def\par})");
  ASSERT_EQ(Ed().GetItemCount(), 6) << Dump();
  EXPECT_EQ(Ed().GetItemTextRaw(0), "bold");
  EXPECT_EQ(TextStyleOf(0).Style(), platform::fsBold);
  EXPECT_EQ(TextStyleOf(2).Style(), platform::fsItalic);
  EXPECT_EQ(TextStyleOf(4).Size(), 24);
  EXPECT_EQ(TextStyleOf(4).FontName(), FSheet->TextStyles().Items(0)->FontName());
  // The paragraph holding a character of no code page is Unicode text (UTF-16LE here).
  EXPECT_TRUE(TextStyleOf(5).Unicode());
  EXPECT_EQ(Ed().GetItemTextRaw(5), std::string("a\0b\0c\0 \0\xB1\x03 \0d\0e\0f\0", 18));
}

}  // namespace
}  // namespace richedit
