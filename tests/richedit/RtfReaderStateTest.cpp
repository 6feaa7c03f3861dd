// The RTF reader's property model: what a group saves and restores, what carries across groups,
// the finalising of paragraph properties before text is reported, rows, markers, and the font and
// colour tables as the reader fills them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfReadEvents.h"

using namespace richedit;
using rtf_test::ReadRtfWith;

namespace {

// The state the reader had when it reported each text.
struct TStateAtText {
  std::vector<std::string> Texts;
  std::vector<TDVRTFCharProperties> Chars;
  std::vector<TDVRTFParaProperties> Paras;
  std::vector<TDVRTFSectionProperties> Sections;
  TDVRTFResult Result = rtf_ec_OK;
};

// The lists grow together, one entry for each reported text, so index i in Texts, Chars, Paras and
// Sections means the same run.
TStateAtText ReadStates(const std::string& rtf) {
  TStateAtText at;
  TDVRTFReader reader;
  // The state is copied inside the callback because the reader goes on changing the same object:
  // by the end of the read, later words and closing braces would have replaced what the run was
  // reported with.
  reader.OnNewText = [&at](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition) {
    at.Texts.push_back(text);
    at.Chars.push_back(r.State().Chars);
    at.Paras.push_back(r.State().Para);
    at.Sections.push_back(r.State().Section);
  };
  at.Result = ReadRtfWith(reader, rtf);
  return at;
}

TEST(RtfReaderState, GroupRestoresFormattingButNotTheLanguageOrTheHeaderOffset) {
  const TStateAtText at = ReadStates("{\\rtf1 {\\b\\lang1049\\headery100 a}b}");
  ASSERT_EQ(at.Texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(at.Chars[0].StyleBits, rtfBold);
  EXPECT_EQ(at.Chars[1].StyleBits, 0);
  // Set inside the group yet still standing after its brace, while bold has gone back to 0. The
  // header offset below carries over in the same way.
  EXPECT_EQ(at.Chars[1].Language, 1049);
  EXPECT_EQ(at.Sections[1].HeaderOffset, 100);
}

TEST(RtfReaderState, ShadingMixesTheForeColourIntoTheBackground) {
  // Red background, blue pattern, 50 %: each channel halfway, rounded down.
  const TStateAtText at = ReadStates(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cbpat1\\cfpat2\\shading5000 x}");
  ASSERT_EQ(at.Paras.size(), 1u);
  // Colours hold red in the low byte, so the background is 0x0000FF and the pattern 0xFF0000. At
  // 50 % both the red and the blue channel come to 255 / 2 = 127, or 0x7F.
  EXPECT_EQ(at.Paras[0].BackColor, 0x7F007Fu);
  // Once mixed into the background the shading reads 0, so a consumer of the paragraph must not
  // apply it again.
  EXPECT_EQ(at.Paras[0].Shading, 0);
}

TEST(RtfReaderState, ABorderSideGivenTwoStyleWordsKeepsTheFirst) {
  const TStateAtText at = ReadStates("{\\rtf1\\pard\\brdrt\\brdrdb\\brdrs\\brdrw30 x}");
  ASSERT_EQ(at.Paras.size(), 1u);
  ASSERT_TRUE(at.Paras[0].FindBorder());
  const TDVRTFBorderSide* top = at.Paras[0].FindBorder()->FindSide(1);  // top
  ASSERT_TRUE(top);
  EXPECT_EQ(top->Style, 4);  // \\brdrdb
  EXPECT_EQ(top->Width, 30);
}

TEST(RtfReaderState, TabStopsCollectAlignmentAndListTabsAreDropped) {
  // \tqr and \tldot describe the next \tx, so they reach 200 and not 100. \jclisttab likewise
  // marks the stop at 300 as a list tab, which leaves two of the three.
  const TStateAtText at = ReadStates("{\\rtf1 \\tx100\\tqr\\tldot\\tx200\\jclisttab\\tx300 a{\\b b}\\par}");
  ASSERT_EQ(at.Paras.size(), 2u);
  // The second run of the paragraph keeps the same stops.
  for (const TDVRTFParaProperties& para : at.Paras) {
    ASSERT_TRUE(para.FindTabs());
    const TDVRTFTabList& tabs = *para.FindTabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].Position, 100);
    EXPECT_EQ(tabs[0].Align, 0);
    EXPECT_EQ(tabs[1].Position, 200);
    EXPECT_EQ(tabs[1].Align, 1);
    EXPECT_EQ(tabs[1].Leader, 1);
  }
}

TEST(RtfReaderState, TabStopsAreBounded) {
  std::string rtf = "{\\rtf1 ";
  // The positions all differ, 0 to 9990, so merging duplicates could not keep the list short: only
  // the limit can.
  for (int i = 0; i < 1000; ++i) rtf += "\\tx" + std::to_string(i * 10);
  const TStateAtText at = ReadStates(rtf + " x}");
  ASSERT_EQ(at.Paras.size(), 1u);
  EXPECT_LE(at.Paras[0].FindTabs()->size(), MaxRTFTabs);
}

TEST(RtfReaderState, NestingDeeperThanTheLimitIsReadAsTheLimit) {
  const TStateAtText at = ReadStates("{\\rtf1\\pard\\intbl\\itap40 x\\nestcell\\nestrow\\pard\\itap0 y\\par}");
  ASSERT_GE(at.Paras.size(), 1u);
  // The level is cut from 40 to 32, and the text still counts as being in a table.
  EXPECT_EQ(at.Paras[0].NestingLevel, 32);
  EXPECT_TRUE(at.Paras[0].InTable);
}

TEST(RtfReaderState, CharacterWordsTakeTheirDefaultsAndParameters) {
  const TStateAtText at = ReadStates(
      "{\\rtf1{\\fonttbl{\\f3 Arial;}{\\f5 Courier;}}\\f5\\fs25\\super\\ul\\ulnone\\caps\\v x\\plain\\fs23 y\\fs-3 z}");
  ASSERT_EQ(at.Texts.size(), 4u);  // a forced empty run marks where hidden text begins
  EXPECT_EQ(at.Texts[0], "");
  // An index into the font table, not the number in the file: \f5 is the second font listed, so 1.
  EXPECT_EQ(at.Chars[1].FontIndex, 1);
  // \fs counts half points. 25 and 23 both giving 12 tells ties-to-even from rounding up, which
  // would make the first 13, and from cutting off, which would make the second 11.
  EXPECT_EQ(at.Chars[1].Size, 12);  // 12.5 points, ties to even
  EXPECT_EQ(at.Chars[1].VShift, 2);
  EXPECT_EQ(at.Chars[1].StyleBits, 0);
  EXPECT_EQ(at.Chars[1].SecondBits, rtfCaps);
  EXPECT_TRUE(at.Chars[1].Hidden);
  EXPECT_EQ(at.Chars[2].Size, 12);  // 11.5 points
  EXPECT_FALSE(at.Chars[2].Hidden);
  EXPECT_EQ(at.Chars[2].FontIndex, 0);  // the \deff font
  EXPECT_EQ(at.Chars[3].Size, -2);      // -1.5 points
}

TEST(RtfReaderState, ColourIndexesOutsideTheTableAreIgnored) {
  // \cf9 and \cf-1 leave the colour of \cf1 in force instead of resetting it. \highlight6 works
  // although the table has no entry 6: highlights do not look there.
  const TStateAtText at = ReadStates("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\cf1 a\\cf9 b\\cf-1 c\\highlight6 d}");
  ASSERT_EQ(at.Chars.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(at.Chars[static_cast<size_t>(i)].Color, 0x008000u);
  EXPECT_EQ(at.Chars[3].BackColor, 0x0000FFu);  // highlight 6: red
}

TEST(RtfReaderState, FontAndColourTables) {
  TDVRTFReader reader;
  ASSERT_EQ(ReadRtfWith(reader, "{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman Cyr;}"
                                "{\\f1\\fswiss\\fcharset300 Arial CE;}{\\f2\\fcharset238 Arial CE;}}"
                                "{\\colortbl;\\red1\\green2\\blue3;}}"),
            rtf_ec_OK);
  ASSERT_EQ(reader.Fonts().size(), 3u);
  // The suffix goes because it matches the charset, 204 with Cyr, as 238 does with CE in the third
  // font.
  EXPECT_EQ(reader.Fonts()[0].Name, "Times New Roman");
  EXPECT_EQ(reader.Fonts()[0].Family, 1);
  EXPECT_EQ(reader.Fonts()[1].Charset, 77);          // a charset beyond a byte
  EXPECT_EQ(reader.Fonts()[1].Name, "Arial CE");     // not its charset's suffix
  EXPECT_EQ(reader.Fonts()[2].Name, "Arial");
  // The empty first entry is the automatic colour, and so is the one that ends the list after the
  // last semicolon.
  EXPECT_EQ(reader.Colors(), (TDVRTFColorList{RTFAutoColor, 0x030201, RTFAutoColor}));
}

TEST(RtfReaderState, StyleSheetEntriesTakeTheirNumbersNamesAndFormatting) {
  TDVRTFReader reader;
  rtf_test::TRtfRead read;
  rtf_test::BindRtfEvents(reader, read, false);
  ASSERT_EQ(ReadRtfWith(reader, "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}"
                                "{\\stylesheet{\\s1\\f1\\b\\page Heading \\u1078?;}{\\*\\cs2\\sbasedon1 Emph;}}x}"),
            rtf_ec_OK);
  EXPECT_EQ(read.Events, (std::vector<std::string>{"N:x"}));  // no page break from the style sheet
  const TDVRTFStyleSheet& styles = reader.StyleSheet();
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].StyleNo, 1);
  EXPECT_EQ(styles[0].Kind, 1);
  // Character 1078 is a Cyrillic letter whose byte in Windows-1251 is E6, so the expected name
  // depends on that being the system code page.
  EXPECT_EQ(styles[0].Name, "Heading \xE6");  // \u in the system code page, its replacement dropped
  EXPECT_EQ(styles[0].Chars.FontIndex, 1);
  EXPECT_EQ(styles[0].Chars.StyleBits, rtfBold);
  EXPECT_EQ(styles[1].StyleNo, 2);
  EXPECT_EQ(styles[1].Kind, 0);
  // The position of the parent in the list, not its number: style 1 stands at index 0.
  EXPECT_EQ(styles[1].BasedOn, 0);
  // The \b of the heading style must not leak into the body text.
  EXPECT_EQ(reader.State().Chars.StyleBits, 0);
}

TEST(RtfReaderState, RowDropsItsTrailingCellAndCellsAreBounded) {
  TDVRTFRowProperties row;
  row.Reset();
  row.LastCell().Right = 1000;
  row.AddCell();
  row.LastCell().Right = 2000;
  row.LastCell().Shading = 5000;
  row.LastCell().Color = 0x0000FF;
  row.LastCell().ForeColor = 0xFF0000;
  // A cell is opened ahead of its words, so a row ends with one that was never filled. Finish
  // removes it, and also mixes the shading into the colour of the cells that stay.
  row.AddCell();
  row.Finish();
  ASSERT_EQ(row.Cells.size(), 2u);
  EXPECT_EQ(row.Cells[1].Right, 2000);
  EXPECT_EQ(row.Cells[1].Color, 0x7F007Fu);
  // Past the limit AddCell adds nothing more, and the count stops exactly there.
  for (int i = 0; i < 1000; ++i) row.AddCell();
  EXPECT_EQ(row.Cells.size(), MaxRTFRowCells);
}

TEST(RtfReaderState, SavedStateKeepsTheRowButNotTheFieldInstruction) {
  TDVRTFReaderState state;
  state.Row().Gap = 108;
  state.Row().Heading = true;
  state.FieldInstruction = "HYPERLINK";
  TDVRTFReaderState saved;
  state.SaveInto(saved);
  ASSERT_TRUE(saved.FindRow());
  EXPECT_EQ(saved.FindRow()->Gap, 108);
  // The saved row is not a plain copy: the gap comes along, the heading mark is cleared.
  EXPECT_FALSE(saved.FindRow()->Heading);
  EXPECT_TRUE(saved.FieldInstruction.empty());
  state.FieldInstruction = "SYMBOL";
  state.RestoreFrom(saved);
  // Restoring leaves the current instruction alone. Copying the saved one would have emptied it.
  EXPECT_EQ(state.FieldInstruction, "SYMBOL");
}

TEST(RtfReaderState, MarkersInheritOnlyWhatTheSourceDoesNotFix) {
  TDVRTFSectionProperties section;
  // A level out of range, below or above, gives null, so the result needs a check unless the level
  // is known to be good.
  EXPECT_EQ(section.DefaultMarker(0), nullptr);
  EXPECT_EQ(section.DefaultMarker(12), nullptr);
  TDVRTFMarkerProperties& source = *section.DefaultMarker(3);
  EXPECT_EQ(source.Level, 3);
  source.ListType = 4;
  source.FontSize = 20;
  source.FixedSize = true;
  source.Color = 0x0000FF;
  TDVRTFMarkerProperties marker;
  marker.Level = 7;
  marker.FontSize = 9;
  marker.Color = 0x00FF00;
  // With true, the marker keeps its own level, 7, and its own value for whatever the source marks
  // as fixed. The fixed mark itself is copied too, which decides the UpdateFrom below.
  marker.Assign(source, true);
  EXPECT_EQ(marker.ListType, 4);
  EXPECT_EQ(marker.Level, 7);
  EXPECT_EQ(marker.FontSize, 9);       // fixed in the source
  EXPECT_EQ(marker.Color, 0x0000FFu);  // not fixed

  TDVRTFCharProperties chars;
  chars.Size = 30;
  chars.StyleBits = rtfBold | rtfUnderline;
  marker.StyleBits = rtfItalic;
  marker.UpdateFrom(chars);
  EXPECT_EQ(marker.FontSize, 9);  // fixed now too
  // The style bits are replaced, not added to: italic is gone, bold is taken over, and underline
  // is left out.
  EXPECT_EQ(marker.StyleBits, rtfBold);
}

}  // namespace
