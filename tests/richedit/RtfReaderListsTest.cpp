// The RTF reader's list tables, list overrides and paragraph-numbering markers, and the bad list
// references a stream may hold.
#include <gtest/gtest.h>

#include <string>

#include "RtfReadEvents.h"

using namespace richedit;
using rtf_test::ReadRtfWith;

namespace {

// Feeds short RTF streams to the reader and checks what it keeps of list tables, overrides and
// numbering markers, either through its accessors after the read or by copying the paragraph state
// inside OnNewText. Two tests share this prefix, which leaves the outermost group open so that a
// test can append its own paragraphs and must add the closing brace. It defines list 77 with two
// levels, override 4 that refers to it, and override 6 that names an absent list.
constexpr const char* RtfListTables =
    "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
    "{\\*\\listtable{\\list\\listtemplateid1\\listsimple0"
    "{\\listlevel\\levelnfc2\\leveljc1\\levelstartat3\\levelfollow1{\\leveltext\\'02\\'00.xyz;}{\\levelnumbers\\'01;}"
    "\\fi-360\\li720\\f1\\fs20}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}}"
    "{\\listname Bullets;}\\listid77}}"
    "{\\*\\listoverridetable{\\listoverride\\listid77\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls4}"
    "{\\listoverride\\listid99\\ls6}}";

// Properties are copied because the reader's state moves on. The levels stay pointers, so that a
// test can compare them with the reader's own table, and are valid only while that reader lives.
struct TParaAtText {
  std::vector<TDVRTFParaProperties> Paras;
  std::vector<const TDVRTFListLevel97*> Levels;
};

TEST(RtfReaderLists, ListTableAndOverridesAreCollected) {
  TDVRTFReader reader;
  ASSERT_EQ(ReadRtfWith(reader, std::string(RtfListTables) + "}"), rtf_ec_OK);
  ASSERT_EQ(reader.ListTable().size(), 1u);
  const TDVRTFList97& list = reader.ListTable()[0];
  EXPECT_EQ(list.ListId, 77);
  EXPECT_EQ(list.Name, "Bullets");
  ASSERT_EQ(list.Levels.size(), 2u);
  const TDVRTFListLevel97& first = list.Levels[0];
  EXPECT_EQ(first.ListType, 4);   // lower roman
  EXPECT_EQ(first.Alignment, 2);  // centre
  EXPECT_EQ(first.Start, 3);
  EXPECT_EQ(first.Follow, 1);
  // The first byte of a level text counts the characters after it: 2 keeps the zero placeholder
  // and the dot, and drops xyz. The explicit length is needed because the expected string holds a
  // zero byte.
  EXPECT_EQ(first.Text, std::string("\x02\x00.", 3));  // cut to its count
  EXPECT_EQ(first.Numbers[0], '\x01');
  EXPECT_EQ(first.FirstIndent, -360);
  EXPECT_EQ(first.LeftIndent, 720);
  EXPECT_EQ(first.FontIndex, 1);
  // RTF gives font sizes in half points, so \fs20 is 10 points.
  EXPECT_EQ(first.FontSize, 10);
  const TDVRTFListLevel97& bullet = list.Levels[1];
  EXPECT_EQ(bullet.ListType, 6);
  EXPECT_EQ(bullet.WideText, std::u16string(u"\x01\x2022"));

  ASSERT_EQ(reader.ListOverrides().size(), 2u);
  const TDVRTFListOverride97& over = reader.ListOverrides()[0];
  // A position in ListTable, not the list id 77.
  EXPECT_EQ(over.ListIndex, 0);
  EXPECT_EQ(over.Number, 4);
  EXPECT_EQ(over.OverrideCount, 1);
  ASSERT_EQ(over.Levels.size(), 1u);
  EXPECT_TRUE(over.Levels[0].StartAtOverride);
  // The 5 belongs to the override alone; the level in the list table still starts at 3, as checked
  // above.
  EXPECT_EQ(over.Levels[0].Start, 5);
  EXPECT_EQ(reader.ListOverrides()[1].ListIndex, -1);  // its list id is unknown
}

// Paragraphs that name lists badly: each is read, and ListLevelOf answers nothing or a level
// that exists.
TEST(RtfReaderLists, BadListReferencesAreCheckedNotFollowed) {
  struct TCase {
    const char* Para;
    // The expected index into ListOverrides, not the number after \ls: \ls4 is entry 0 and \ls6 is
    // entry 1.
    int32_t Override;
    int Level;  // the level ListLevelOf gives; -1 none
  } cases[] = {
      {"\\ls4\\ilvl1", 0, 1},
      {"\\ls5", -1, -1},            // \ls naming no override
      {"\\ls6", 1, -1},             // an override whose list is unknown
      {"\\ls4\\ilvl7", 0, 1},       // beyond the list's two levels: its last
      {"\\ls4\\ilvl-3", 0, 0},      // clamped where read
      {"\\ls4\\ilvl2000000000", 0, 1},
  };
  for (const TCase& c : cases) {
    TDVRTFReader reader;
    TParaAtText at;
    // Both values are taken inside the event, while the state still describes the paragraph being
    // reported.
    reader.OnNewText = [&at](TDVRTFReader& r, const AnsiString&, TDVRTFPosition) {
      at.Paras.push_back(r.State().Para);
      at.Levels.push_back(r.ListLevelOf(r.State().Para));
    };
    ASSERT_EQ(ReadRtfWith(reader, std::string(RtfListTables) + "\\pard" + c.Para + " text\\par}"), rtf_ec_OK) << c.Para;
    ASSERT_EQ(at.Paras.size(), 1u) << c.Para;
    EXPECT_EQ(at.Paras[0].ListOverride, c.Override) << c.Para;
    EXPECT_GE(at.Paras[0].ListLevel, 0) << c.Para;
    // The stored level only has to fit the general limit. Fitting it to the two levels this list
    // really has is left to ListLevelOf.
    EXPECT_LT(at.Paras[0].ListLevel, static_cast<int32_t>(MaxRTFListLevels)) << c.Para;
    // Comparing addresses shows that the answer is an entry of the table itself and not a copy.
    if (c.Level < 0)
      EXPECT_EQ(at.Levels[0], nullptr) << c.Para;
    else
      EXPECT_EQ(at.Levels[0], &reader.ListTable()[0].Levels[static_cast<size_t>(c.Level)]) << c.Para;
  }
}

TEST(RtfReaderLists, EmptyLevelTextAndLevelsBeyondNineAreSafe) {
  std::string rtf = "{\\rtf1{\\*\\listtable{\\list\\listid1";
  for (int i = 0; i < 12; ++i) rtf += "{\\listlevel{\\leveltext}{\\levelnumbers}}";
  // The first stray text stands in the list but outside its levels, and promises five characters
  // where only three follow; the second comes after the table has closed.
  rtf += "{\\leveltext\\'05ab;}}}{\\leveltext\\'01x;}}";  // out of place: skipped
  TDVRTFReader reader;
  ASSERT_EQ(ReadRtfWith(reader, rtf), rtf_ec_OK);
  ASSERT_EQ(reader.ListTable().size(), 1u);
  ASSERT_EQ(reader.ListTable()[0].Levels.size(), MaxRTFListLevels);
  for (const TDVRTFListLevel97& level : reader.ListTable()[0].Levels) {
    // Also shows that the stray text did not land in the last level kept.
    EXPECT_TRUE(level.Text.empty());
    EXPECT_TRUE(level.Numbers.empty());
  }
}

// A table cleared by its own word nested inside one of its entries leaves that entry's words
// nothing to fill.
TEST(RtfReaderLists, TablesClearedFromInsideTheirEntries) {
  // In both streams the table's word comes before words that still belong to the open entry, so
  // those words arrive when the entry is already gone. Only a normal end of the read is required.
  for (const char* rtf : {"{\\rtf1{\\listoverridetable{\\listoverride{\\listoverridetable}{\\lfolevel\\levelstartat2}\\ls3}}x}",
                          "{\\rtf1{\\listtable{\\list{\\listtable}{\\listlevel{\\leveltext\\'01a;}}{\\listname n;}\\listid4}}x}"}) {
    TDVRTFReader reader;
    EXPECT_EQ(ReadRtfWith(reader, rtf), rtf_ec_OK) << rtf;
  }
}

TEST(RtfReaderLists, ParagraphNumberingMarkerReachesTheParagraph) {
  TDVRTFReader reader;
  std::vector<TDVRTFParaProperties> paras;
  reader.OnNewText = [&paras](TDVRTFReader& r, const AnsiString&, TDVRTFPosition) { paras.push_back(r.State().Para); };
  const char* rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f3 Symbol;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\pnseclvl2\\pnucrm\\pnstart4\\pnindent300{\\pntxta )}}"
      "{\\*\\pnseclvl0\\pndec}{\\*\\pnseclvl12\\pndec}"  // no such section levels: skipped
      "\\pard{\\*\\pn\\pnlvl2\\pncf1\\pnf3\\pnb{\\pntxtb \\u-3913 ?}}one\\par}";
  ASSERT_EQ(ReadRtfWith(reader, rtf), rtf_ec_OK);
  ASSERT_EQ(paras.size(), 1u);
  ASSERT_TRUE(paras[0].FindMarker());
  const TDVRTFMarkerProperties& marker = *paras[0].FindMarker();
  EXPECT_EQ(marker.Level, 2);
  EXPECT_EQ(marker.ListType, 5);  // from the section's level 2
  EXPECT_EQ(marker.Start, 4);
  EXPECT_EQ(marker.TextAfter, ")");
  EXPECT_EQ(marker.TextBefore, "\xB7");  // the Symbol font's glyph
  // The colour table opens with an empty entry, so \pncf1 is the red one. Red is kept in the
  // lowest byte.
  EXPECT_EQ(marker.Color, 0x0000FFu);
  EXPECT_TRUE(marker.FixedColor);
  // The stream calls the font 3, but FontIndex is its position in the font table, where Symbol
  // comes second.
  EXPECT_EQ(marker.FontIndex, 1);
  EXPECT_EQ(marker.StyleBits & rtfBold, rtfBold);
}

TEST(RtfReaderLists, SectionBulletDefaultReachesALaterBulletParagraph) {
  TDVRTFReader reader;
  std::vector<TDVRTFParaProperties> paras;
  reader.OnNewText = [&paras](TDVRTFReader& r, const AnsiString&, TDVRTFPosition) { paras.push_back(r.State().Para); };
  const char* rtf = "{\\rtf1{\\*\\pnseclvl11\\pnindent360{\\pntxtb \\'b7}}\\pard plain\\par"
                    "\\pard{\\*\\pn\\pnlvlblt}item\\par}";
  ASSERT_EQ(ReadRtfWith(reader, rtf), rtf_ec_OK);
  ASSERT_EQ(paras.size(), 2u);
  // A section default alone gives a paragraph no marker; the paragraph needs a \pn group of its
  // own.
  EXPECT_FALSE(paras[0].FindMarker());
  ASSERT_TRUE(paras[1].FindMarker());
  // The paragraph says only \pnlvlblt, which selects section level 11 and with it the text and
  // indent set there.
  EXPECT_EQ(paras[1].FindMarker()->Level, 11);
  EXPECT_EQ(paras[1].FindMarker()->TextBefore, "\xB7");
  EXPECT_EQ(paras[1].FindMarker()->Indent, 360);
}

}  // namespace
