// RTF files read into the editor's document, each compared with the dump beside it
// (data/rtfimport_*.expected): the items with their text in UTF-8, then the styles the read
// added. The fixtures are written by hand (rtfimport_lists, rtfimport_styles; rtfimport_foreign as
// a word processor writes its files) and by a word processor from the HTML documents beside them
// (rtfimport_lo_*). LUDRA_UPDATE_RTF_FIXTURES=1
// writes the dumps anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "UndoFixture.h"
#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richedit/import/RTFImport.h"
#include "RtfImportTableDump.h"

namespace richedit {
namespace {

// Imports each fixture and turns the resulting document into one text, so that a single string
// comparison covers items, tables and styles. DumpItems walks the items and calls itself for the
// cells of a table; FixtureDump then adds the styles whose index is at or above the counts taken
// before the read, so those counts must be taken before the import. The same stream is read a
// second time to check that no style is added twice. Files are read as plain bytes, so line ends
// count in the comparison, and a file that can't be opened gives an empty string.
std::string ReadFixtureFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Pads to six digits, so 0xFF becomes "0000FF". A value with its top byte set takes eight digits,
// which still fit the buffer.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", v);
  return buf;
}

// The parameter is the fixture's name without extension; the test adds ".rtf" and ".expected" to
// it.
class RtfImportFixtureTest : public EditDataTest, public ::testing::WithParamInterface<const char*> {
protected:
  // Item text as UTF-8.
  static std::string Utf8Text(const richdoc::TCustomDVData& data, int itemNo) {
    const std::string& raw = data.GetItemTextRaw(itemNo);
    const richdoc::TCustomDVItemInfo& item = *data.GetItem(itemNo);
    // An item's raw text is either UTF-16 kept as bytes or one-byte text in the code page of its
    // style. The option bit tells which; both are brought to raw UTF-16 first, so the dump reads
    // the same whichever way the text is stored.
    const std::string wide = richdoc::IsUnicodeItem(item.ItemOptions)
                                 ? raw
                                 : richdoc::AnsiToRawUnicode(data.GetStyleCodePage(item.StyleNo), raw);
    return platform::Utf16ToUtf8(richdoc::RawUnicodeToWide(wide));
  }

  // One line per item; a table's cells follow it, indented, each with its slot and span.
  static void DumpItems(const richdoc::TCustomDVData& data, const std::string& indent, std::string& out) {
    for (int i = 0; i < data.GetItemCount(); ++i) {
      const richdoc::TCustomDVItemInfo& item = *data.GetItem(i);
      // The line begins with the style number, then the paragraph style if it isn't 0, then the
      // flag letters in a fixed order: style 0 in paragraph style 2, joined to the item before and
      // Unicode, gives "0/2ju".
      out += indent + std::to_string(item.StyleNo);
      if (item.ParaNo != 0) out += "/" + std::to_string(item.ParaNo);
      if (item.JoinsPrevious()) out += "j";
      if (item.NewLineInPara()) out += "n";
      if (item.PageBreakBefore()) out += "b";
      if (richdoc::IsUnicodeItem(item.ItemOptions)) out += "u";
      // Markers are tested before the style number, so that they show their list, level and
      // displayed text whatever StyleNo they carry. The display string is one-byte text, read in
      // page 1251, the default page the test sets on the sheet.
      if (const auto* marker = dynamic_cast<const richdoc::TDVMarkerItemInfo*>(&item)) {
        out += " list " + std::to_string(marker->ListNo) + " level " + std::to_string(marker->Level) + " \"" +
               platform::Utf16ToUtf8(richdoc::RawUnicodeToWide(richdoc::AnsiToRawUnicode(1251, marker->DisplayString))) +
               "\"";
      } else if (item.StyleNo >= 0) {
        // Only a style number of 0 or more is an index into the text styles, and Utf8Text needs
        // one to find the code page. Items with a negative number are not read as text.
        out += " \"" + Utf8Text(data, i) + "\"";
      } else if (const auto* picture = dynamic_cast<const richdoc::TDVGraphicItemInfo*>(&item)) {
        out += " " + std::to_string(picture->GetWidth()) + "x" + std::to_string(picture->GetHeight());
      }
      if (!item.Hint.empty()) out += " hint \"" + item.Hint + "\"";
      if (item.Tag.Value != 0) out += " @" + std::to_string(item.Tag.Value);
      // Kept out of the chain above so that a table's hint and tag are written before its
      // description, on the same line.
      const auto* table = dynamic_cast<const TDVTableItemInfo*>(&item);
      if (table) out += " table " + DescribeImportedTable(*table);
      out += "\n";
      if (!table) continue;
      for (int r = 0; r < table->Rows().RowCount(); ++r)
        for (int c = 0; c < table->Rows().GetColCount(); ++c)
          if (const TDVTableCellData* cell = table->GetCell(r, c)) {
            // A slot covered by a merged cell has no cell object and is skipped, so row and column
            // name the slot that holds the cell. With a cell spanning two columns at 0,0, the next
            // line in that row is for 0,2.
            out += indent + "  cell " + std::to_string(r) + "," + std::to_string(c) + " " + DescribeImportedCell(*cell) + "\n";
            // A cell is itself a document of items, so the same walk serves it, four spaces
            // deeper, and tables nested in cells come out at any depth.
            DumpItems(*cell, indent + "    ", out);
          }
    }
  }

  std::string FixtureDump(int textBefore, int paraBefore, int listBefore) const {
    std::string out;
    DumpItems(Ed(), "", out);
    const richdoc::TFontInfos& texts = Sheet->TextStyles();
    // New styles go to the end of the collection, so with 5 styles before the read and 7 after it,
    // numbers 5 and 6 are written. The paragraph and list loops work the same way.
    for (int i = textBefore; i < texts.Count(); ++i) {
      const richdoc::TFontInfo& s = *texts.Items(i);
      out += "text style " + std::to_string(i) + ": " + s.FontName() + " " + std::to_string(s.Size()) + " #" +
             Hex(s.Color()) + " style " + std::to_string(s.Style()) + " ex " + std::to_string(s.StyleEx()) + " charset " +
             std::to_string(s.Charset()) + " vshift " + std::to_string(s.VShift()) + (s.Unicode() ? " unicode" : "") +
             (s.Jump() ? " jump" : "") + "\n";
    }
    const richdoc::TParaInfos& paras = Sheet->ParaStyles();
    for (int i = paraBefore; i < paras.Count(); ++i) {
      const richdoc::TParaInfo& s = *paras.Items(i);
      out += "para style " + std::to_string(i) + ": align " + std::to_string(s.Alignment()) + " indents " +
             std::to_string(s.LeftIndent()) + "," + std::to_string(s.RightIndent()) + "," + std::to_string(s.FirstIndent()) +
             " spacing " + std::to_string(s.SpaceBefore()) + "," + std::to_string(s.SpaceAfter()) + " line " +
             std::to_string(s.LineSpacing()) + " border " + std::to_string(s.Border().Style()) + " tabs";
      // A tab is written as position, colon, alignment and then its leader with nothing between:
      // position 96, alignment 1 and leader "." give " 96:1.".
      for (int t = 0; t < s.Tabs().Count(); ++t)
        out += " " + std::to_string(s.Tabs().Items(t)->Position()) + ":" + std::to_string(s.Tabs().Items(t)->Align()) +
               s.Tabs().Items(t)->Leader();
      out += "\n";
    }
    const richdoc::TDVListInfos& lists = Sheet->ListStyles();
    for (int i = listBefore; i < lists.Count(); ++i) {
      const richdoc::TDVListInfo& list = *lists.Items(i);
      out += "list style " + std::to_string(i) + ":";
      for (int l = 0; l < list.Levels().Count(); ++l) {
        richdoc::TDVListLevel& level = *list.Levels().Items(l);
        // A level of the Unicode bullet type keeps its text in the wide string. For the other
        // types the one-byte format string is read in page 1252, whatever default page the sheet
        // has.
        const std::string format =
            level.ListType() == richdoc::dvlstUnicodeBullet
                ? platform::Utf16ToUtf8(level.FormatStringW())
                : platform::Utf16ToUtf8(richdoc::RawUnicodeToWide(richdoc::AnsiToRawUnicode(1252, level.FormatString())));
        out += " [" + std::to_string(level.ListType()) + " \"" + format + "\" " + std::to_string(level.LeftIndent()) + "," +
               std::to_string(level.MarkerIndent()) + "," + std::to_string(level.FirstIndent()) + " from " +
               std::to_string(level.StartFrom()) + " " + std::string(level.Font()->Name()) + " " +
               std::to_string(level.Font()->Size()) + "]";
      }
      out += "\n";
    }
    return out;
  }
};

TEST_P(RtfImportFixtureTest, ImportsToTheExpectedItemsAndStyles) {
  const std::filesystem::path dir(LUDRA_TEST_DATA);
  const std::string name = GetParam();
  const std::string rtf = ReadFixtureFile(dir / (name + ".rtf"));
  // Stops the test at a fixture that is missing or empty, before an empty dump could be compared
  // or written out.
  ASSERT_FALSE(rtf.empty()) << name;
  richdoc::TDVRTFReaderProperties& settings = *Editor->GetRTFReadProperties();
  // In this mode the read reuses a style that is already there and adds one only when none
  // matches. The second read below depends on it.
  settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  settings.SetUnicodeMode(richdoc::dvruMixed);
  Sheet->SetDefCodePage(1251);
  // Marks where the sheet's own styles end. Taken after the clearing of nothing but before the
  // import, so everything past these counts came from the file.
  const int textBefore = Sheet->TextStyles().Count(), paraBefore = Sheet->ParaStyles().Count(),
            listBefore = Sheet->ListStyles().Count();
  platform::TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  // Writing leaves the position at the end of the stream, and the reader starts from the current
  // position.
  stream.SetPosition(0);
  Editor->ClearDocument();
  const TDVRTFImportResult r = ReadRTFIntoData(stream, Ed(), 0);
  EXPECT_EQ(r.Code, rtf_ec_OK);
  // The document was cleared just before, so the number of items read must equal the number it now
  // holds. Items inside table cells are not part of either count.
  EXPECT_EQ(r.Count, Ed().GetItemCount());
  Editor->FormatDocument();
  const std::string dump = FixtureDump(textBefore, paraBefore, listBefore);
  const std::filesystem::path expectedPath = dir / (name + ".expected");
  // Only the value "1" rewrites the dump; with any other value the test compares as usual. An
  // updating run returns here, so it makes neither the comparison nor the check of the second
  // read.
  if (const char* update = std::getenv("LUDRA_UPDATE_RTF_FIXTURES"); update && std::string(update) == "1") {
    std::ofstream(expectedPath, std::ios::binary) << dump;
    return;
  }
  EXPECT_EQ(dump, ReadFixtureFile(expectedPath)) << name;

  // A second read finds every style the first one added.
  const int texts = Sheet->TextStyles().Count(), paras = Sheet->ParaStyles().Count(), lists = Sheet->ListStyles().Count();
  // The first read has moved the position, so the stream is rewound to give the reader the same
  // bytes again.
  stream.SetPosition(0);
  Editor->ClearDocument();
  ReadRTFIntoData(stream, Ed(), 0);
  // An unchanged count shows that each style built from the file equals the one stored by the
  // first read. A property lost or rounded on the way into the sheet would make the match fail and
  // add a duplicate.
  EXPECT_EQ(Sheet->TextStyles().Count(), texts);
  EXPECT_EQ(Sheet->ParaStyles().Count(), paras);
  EXPECT_EQ(Sheet->ListStyles().Count(), lists);
}

// Each name needs its ".rtf" in the test data directory; the ".expected" beside it can be made by
// an updating run. The cases are numbered by their place in this list, 0 to 7, so a name added at
// the end leaves the numbers of the others as they are.
INSTANTIATE_TEST_SUITE_P(Fixtures, RtfImportFixtureTest,
                         ::testing::Values("rtfimport_lists", "rtfimport_styles", "rtfimport_lo_article", "rtfimport_lo_table",
                                           "rtfimport_tables", "rtfimport_nested", "rtfimport_lo_merged",
                                           "rtfimport_foreign"));

}  // namespace
}  // namespace richedit
