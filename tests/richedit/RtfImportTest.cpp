// RTF read into the editor's document: items (in the editing tests' dump form), the styles chosen
// or added, list markers and list styles, what a failed read leaves, and the undo of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "UndoFixture.h"
#include "richdoc/DocumentFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/import/RTFImport.h"
#include "richedit/import/RTFImportTables.h"

namespace richedit {
namespace {

using richdoc::TDVRTFReaderProperties;

constexpr std::string_view RtfHeader = R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fswiss\fcharset204 Arial;}{\f1\froman\fcharset0 Times New Roman;}{\f2\fnil\fcharset2 Symbol;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue0;})";

class RtfImportTest : public EditDataTest {
protected:
  TDVRTFImportResult Import(std::string_view rtf, int index = -1) {
    platform::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    stream.SetPosition(0);
    TDVRTFImport import(Settings);
    const TDVRTFImportResult result = import.ReadRTFIntoData(stream, Ed(), index < 0 ? Ed().GetItemCount() : index);
    Editor->FormatDocument();
    return result;
  }
  // The document body after RtfHeader, closed.
  TDVRTFImportResult ImportBody(std::string_view body, int index = -1) {
    return Import(std::string(RtfHeader) + std::string(body) + "}", index);
  }

  richdoc::TFontInfos& TextStyles() const { return Sheet->TextStyles(); }
  richdoc::TParaInfos& ParaStyles() const { return Sheet->ParaStyles(); }
  const richdoc::TDVMarkerItemInfo& Marker(int itemNo) const {
    return *Ed().CheckItemClass<richdoc::TDVMarkerItemInfo>(itemNo);
  }

  TDVRTFReaderProperties Settings;
};

TEST_F(RtfImportTest, ParagraphsLinesAndPageBreaksBecomeItemOptions) {
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  const TDVRTFImportResult r = ImportBody(R"(\pard ab\par cd\line ef\par\page gh {\b ij}\par\par kl)");
  EXPECT_EQ(r.Code, rtf_ec_OK);
  // Runs of one style inside a paragraph are one item.
  EXPECT_EQ(Dump(), R"(0 "ab" | 0 "cd" | 0n "ef" | 0b "gh ij" | 0 "" | 0 "kl")");
  EXPECT_EQ(r.FirstItemNo, 0);
  EXPECT_EQ(r.Count, 6);
  EXPECT_EQ(r.LastItemNo, 5);
  EXPECT_FALSE(r.Aborted);
}

TEST_F(RtfImportTest, LineBreaksAsParagraphsAndHiddenText) {
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetLineBreaksAsParagraphs(true);
  ImportBody(R"(ab\line cd\par {\v secret\par more}ef\par {\v gone}\par gh)");
  // Hidden text leaves nothing but the paragraph breaks before it.
  EXPECT_EQ(Dump(), R"(0 "ab" | 0 "cd" | 0 "ef" | 0 "" | 0 "gh")");
  Settings.SetSkipHiddenText(false);
  Editor->ClearDocument();
  ImportBody(R"(ab\par {\v secret}ef)");
  EXPECT_EQ(Dump(), R"(0 "ab" | 0 "secretef")");
}

TEST_F(RtfImportTest, InsertsAtAnIndexBetweenItems) {
  Load(R"(0 "x" | 0 "y")");
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  const TDVRTFImportResult r = ImportBody(R"(ab\par cd)", 1);
  EXPECT_EQ(Dump(), R"(0 "x" | 0 "ab" | 0 "cd" | 0 "y")");
  EXPECT_EQ(r.FirstItemNo, 1);
  EXPECT_EQ(r.Count, 2);
  EXPECT_EQ(r.LastItemNo, 2);
}

TEST_F(RtfImportTest, TabsAreItemsOrSpacesAsTheSheetSays) {
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  ImportBody(R"(a\tab b)");
  EXPECT_EQ(Dump(), R"(0 "a" | -12j "" | 0j "b")");
  Sheet->SetSpacesInTab(2);
  Editor->ClearDocument();
  ImportBody(R"(a\tab b)");
  EXPECT_EQ(Dump(), R"(0 "a  b")");
}

TEST_F(RtfImportTest, AddIfNeededAddsATextStyleOnceAndReusesIt) {
  Settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  const int before = TextStyles().Count();
  ImportBody(R"(\f0\fs24 plain {\b\cf1 red bold} plain {\b\cf1 again})");
  ASSERT_EQ(TextStyles().Count(), before + 2);  // Arial 12 once, bold red Arial 12 once
  const richdoc::TFontInfo& bold = *TextStyles().Items(before + 1);
  EXPECT_EQ(bold.FontName(), "Arial");
  EXPECT_EQ(bold.Size(), 12);
  EXPECT_EQ(bold.Color(), platform::clRed);
  EXPECT_EQ(bold.Style(), platform::fsBold);
  EXPECT_EQ(bold.Charset(), 204);
  EXPECT_FALSE(bold.Standard());
  const std::string plain = std::to_string(before), red = std::to_string(before + 1);
  EXPECT_EQ(Dump(), plain + " \"plain \" | " + red + "j \"red bold\" | " + plain + "j \" plain \" | " + red + "j \"again\"");
}

// The first style of the sheet that is the text's own is chosen, however the sheet grew or
// changed: its name in any case, the default charset for any, link styles passed over, a style
// the owner's filter refuses skipped. This guards the choice the import's index of text styles
// makes, which is the one a walk over the sheet made; what the index changes is the cost, and
// bench_richedit_rtf_import's BM_RtfImportManyTextStyles shows that (the time per style flat).
TEST_F(RtfImportTest, AddIfNeededTakesTheFirstStyleThatIsTheTextsOwn) {
  Settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  const auto addArial = [this](const char* name, platform::TFontCharset charset, bool jump) {
    richdoc::TFontInfo& style = *TextStyles().Add();
    style.Assign(TextStyles().Items(0));
    style.SetFontName(name);
    style.SetSize(12);
    style.SetColor(platform::clWindowText);
    style.SetCharset(charset);
    style.SetJump(jump);
    return TextStyles().Count() - 1;
  };
  const int link = addArial("ARIAL", platform::DEFAULT_CHARSET, true);
  const int cyrillic = addArial("arial", 204, false);
  const int anyCharset = addArial("Arial", platform::DEFAULT_CHARSET, false);
  (void)link;
  TDVRTFImport import(Settings);
  std::vector<int> refused;
  import.StyleFilter = [&refused](int styleNo, bool) {
    return std::find(refused.begin(), refused.end(), styleNo) == refused.end();
  };
  const auto read = [&] {
    const std::string rtf = std::string(RtfHeader) + R"(\f0\fs24 x})";
    platform::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    stream.SetPosition(0);
    Editor->ClearDocument();
    import.ReadRTFIntoData(stream, Ed(), 0);
    return Ed().GetItem(0)->StyleNo;
  };
  EXPECT_EQ(read(), cyrillic);
  refused = {cyrillic};
  EXPECT_EQ(read(), anyCharset);
  refused = {cyrillic, anyCharset};
  const int added = read();
  EXPECT_EQ(added, TextStyles().Count() - 1);
  EXPECT_EQ(read(), added);
  // A style made the text's own between reads is found before the later ones.
  refused.clear();
  TextStyles().Items(0)->Assign(TextStyles().Items(cyrillic));
  EXPECT_EQ(read(), 0);
}

// Caps text used to add a style for every run: the match asked for caps and an empty StyleEx at
// once. Caps is the StyleEx bit now, on both sides.
TEST_F(RtfImportTest, CapsTextMatchesItsStyle) {
  Settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  const int before = TextStyles().Count();
  ImportBody(R"(\f0\fs24 {\caps one} two {\caps three} {\caps four})");
  EXPECT_EQ(TextStyles().Count(), before + 2);
  EXPECT_EQ(TextStyles().Items(before)->StyleEx(), richdoc::dvfsAllCaps);
  EXPECT_EQ(Ed().GetItem(0)->StyleNo, Ed().GetItem(2)->StyleNo);
  EXPECT_EQ(Ed().GetItem(0)->StyleNo, Ed().GetItem(4)->StyleNo);
  // An overlined style is no match for caps text.
  TextStyles().Items(before)->SetStyleEx(richdoc::dvfsAllCaps | richdoc::dvfsOverline);
  ImportBody(R"(\f0\fs24 {\caps five})");
  EXPECT_EQ(TextStyles().Count(), before + 3);

  // The closest style of caps text is the caps style: its StyleEx costs it nothing.
  Settings.SetTextStyleMode(richdoc::dvrsUseClosest);
  richdoc::TFontInfo& caps = *TextStyles().Add();
  caps.Assign(TextStyles().Items(0));
  caps.SetStyleEx(richdoc::dvfsAllCaps);
  const int capsNo = TextStyles().Count() - 1;
  Editor->ClearDocument();
  Import(R"({\rtf1{\fonttbl{\f0 )" + std::string(platform::TestFontName) + R"(;}}\f0\fs24 {\caps x} y})");
  EXPECT_EQ(Dump(), std::to_string(capsNo) + R"( "x" | 0j " y")");
}

TEST_F(RtfImportTest, ClosestTextStyleKeepsOrdinaryTextOffLinks) {
  Settings.SetTextStyleMode(richdoc::dvrsUseClosest);
  // Only link styles: ordinary text still takes style 0, the closest link style none.
  for (int i = 0; i < TextStyles().Count(); ++i) TextStyles().Items(i)->SetJump(true);
  ImportBody(R"({\f0\fs24\ul\cf1 underlined})");
  EXPECT_EQ(Ed().GetItem(0)->StyleNo, 0);
  // A link style that matches the text best is still passed over for a plain one.
  for (int i = 0; i < TextStyles().Count(); ++i) TextStyles().Items(i)->SetJump(false);
  richdoc::TFontInfo& link = *TextStyles().Add();
  link.Assign(TextStyles().Items(0));
  link.SetStyle(platform::fsUnderline);
  link.SetJump(true);
  const int linkNo = TextStyles().Count() - 1;
  Editor->ClearDocument();
  ImportBody(R"({\f0\fs24\ul underlined})");
  EXPECT_NE(Ed().GetItem(0)->StyleNo, linkNo);
  EXPECT_FALSE(TextStyles().Items(Ed().GetItem(0)->StyleNo)->Jump());
  // Inside a hyperlink field a link style is chosen, and the field's hint is read.
  Editor->ClearDocument();
  TextStyles().Items(0)->SetJump(false);
  ImportBody(R"({\field{\*\fldinst HYPERLINK "http://example.org/a%20b" \\o "tip"}{\fldrslt {\ul link}}})");
  ASSERT_EQ(Ed().GetItemCount(), 1);
  EXPECT_TRUE(TextStyles().Items(Ed().GetItem(0)->StyleNo)->Jump());
  EXPECT_EQ(Ed().GetItem(0)->Hint, "tip");
}

TEST_F(RtfImportTest, CentredParagraphReusesACentredStyle) {
  Settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  richdoc::TParaInfo centred;
  centred.SetAlignment(richdoc::dvaCenter);
  int centredNo = ParaStyles().FindEqualStyle(
      0, centred,
      richdoc::dvpiAlignment | richdoc::dvpiLeftIndent | richdoc::dvpiRightIndent | richdoc::dvpiFirstIndent |
          richdoc::dvpiSpaceBefore | richdoc::dvpiSpaceAfter | richdoc::dvpiBorder_Style | richdoc::dvpiTabs);
  if (centredNo < 0) {
    ParaStyles().Add()->Assign(&centred);
    centredNo = ParaStyles().Count() - 1;
  }
  const int count = ParaStyles().Count();
  ImportBody(R"(\pard\qc mid\par\pard\qc\li720 indented\par\pard\qc again)");
  EXPECT_EQ(ParaStyles().Count(), count + 1);  // only the indented one is new
  const std::string c = std::to_string(centredNo), n = std::to_string(count);
  EXPECT_EQ(Dump(), "0/" + c + R"( "mid" | 0/)" + n + R"( "indented" | 0/)" + c + R"( "again")");
  EXPECT_EQ(ParaStyles().Items(count)->LeftIndent(), 48);
  EXPECT_EQ(ParaStyles().Items(count)->Alignment(), richdoc::dvaCenter);
}

TEST_F(RtfImportTest, ParagraphTabsCountOnlyWhenTabsAreItems) {
  Settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  const int count = ParaStyles().Count();
  ImportBody(R"(\pard\tqr\tldot\tx1440 a\tab b\par\pard\tx720 c)");
  ASSERT_EQ(ParaStyles().Count(), count + 2);
  const richdoc::TDVTabInfos& tabs = ParaStyles().Items(count)->Tabs();
  ASSERT_EQ(tabs.Count(), 1);
  EXPECT_EQ(tabs.Items(0)->Position(), 96);
  EXPECT_EQ(tabs.Items(0)->Align(), richdoc::dvtaRight);
  EXPECT_EQ(tabs.Items(0)->Leader(), ".");
  Sheet->SetSpacesInTab(4);
  Editor->ClearDocument();
  ImportBody(R"(\pard\tx1440 d\par\pard\tx720 e)");
  EXPECT_EQ(ParaStyles().Count(), count + 2);  // both paragraphs take style 0: tabs play no part
  EXPECT_EQ(Dump(), R"(0 "d" | 0 "e")");
}

TEST_F(RtfImportTest, UnicodeModes) {
  Settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  Settings.SetUnicodeMode(richdoc::dvruMixed);
  // Cyrillic in a Cyrillic font is 8-bit text; Chinese in a Western font stays UTF-16.
  ImportBody(R"(\f0 \u1055?\u1088?\par\f1 \u20013?\u25991?)");
  ASSERT_EQ(Ed().GetItemCount(), 2);
  EXPECT_FALSE(richdoc::IsUnicodeItem(Ed().GetItem(0)->ItemOptions));
  EXPECT_EQ(Ed().GetItemTextRaw(0), "\xCF\xF0");
  EXPECT_TRUE(richdoc::IsUnicodeItem(Ed().GetItem(1)->ItemOptions));
  EXPECT_TRUE(TextStyles().Items(Ed().GetItem(1)->StyleNo)->Unicode());
  EXPECT_EQ(Ed().GetItemTextRaw(1), std::string("\x2D\x4E\x87\x65", 4));
  // Without Unicode the replacement characters are read.
  Settings.SetUnicodeMode(richdoc::dvruNoUnicode);
  Editor->ClearDocument();
  ImportBody(R"(\f1 \u20013?)");
  EXPECT_EQ(Ed().GetItemTextRaw(0), "?");
}

// The closest style for text only Unicode holds, in a sheet with no Unicode style: one is added
// (once), the text kept.
TEST_F(RtfImportTest, ClosestChoiceAddsAUnicodeStyleWhereTheSheetHasNone) {
  Settings.SetUnicodeMode(richdoc::dvruMixed);
  const int before = TextStyles().Count();
  for (int i = 0; i < before; ++i) ASSERT_FALSE(TextStyles().Items(i)->Unicode());
  ImportBody(R"(\f1 \u20013?\u25991?\par \u20013?)");
  ASSERT_EQ(Ed().GetItemCount(), 2);
  EXPECT_EQ(Ed().GetItemTextRaw(0), std::string("\x2D\x4E\x87\x65", 4));
  EXPECT_EQ(TextStyles().Count(), before + 1);
  EXPECT_TRUE(TextStyles().Items(Ed().GetItem(0)->StyleNo)->Unicode());
  EXPECT_EQ(Ed().GetItem(1)->StyleNo, Ed().GetItem(0)->StyleNo);
}

TEST_F(RtfImportTest, ListTableParagraphsGetMarkersOfNewListStyles) {
  Settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  const int lists = Sheet->ListStyles().Count();
  // Two lists with the same levels, the first level without a size of its own.
  const std::string level =
      R"({\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720\jclisttab\tx720})";
  const std::string table = R"({\*\listtable{\list\listtemplateid1)" + level + R"(\listid10}{\list\listtemplateid2)" + level +
                            R"(\listid20}}{\*\listoverridetable{\listoverride\listid10\listoverridecount0\ls1}{\listoverride\listid20\listoverridecount0\ls2}})";
  ImportBody(table + R"(\pard\ls1\ilvl0\fs32 one\par\pard\ls1\ilvl0 two\par\pard plain\par\pard\ls2\ilvl0 other)");
  ASSERT_EQ(Sheet->ListStyles().Count(), lists + 2);  // a style serves one list of a read
  EXPECT_EQ(Dump(), R"(-11 "1." | 0j "one" | -11 "2." | 0j "two" | 0 "plain" | -11 "1." | 0j "other")");
  EXPECT_EQ(Marker(0).ListNo, lists);
  EXPECT_EQ(Marker(2).ListNo, lists);
  EXPECT_EQ(Marker(5).ListNo, lists + 1);
  EXPECT_EQ(Marker(0).DisplayString, "1.");
  EXPECT_EQ(Marker(2).DisplayString, "2.");
  EXPECT_EQ(Marker(5).DisplayString, "1.");
  richdoc::TDVListLevel& first = *Sheet->ListStyles().Items(lists)->Levels().Items(0);
  EXPECT_EQ(first.ListType(), richdoc::dvlstDecimal);
  EXPECT_EQ(first.FormatString(), "%0:s.");
  EXPECT_EQ(first.LeftIndent(), 48);
  EXPECT_EQ(first.MarkerIndent(), 24);
  EXPECT_EQ(first.FirstIndent(), 0);
  // The level gave no size: its first paragraph's text gives it.
  EXPECT_EQ(first.Font()->Size(), 16);

  // Read again, the lists find the styles just made (the first list asked takes the first).
  Editor->ClearDocument();
  ImportBody(table + R"(\pard\ls2\ilvl0 again\par\pard\ls1\ilvl0 more)");
  EXPECT_EQ(Sheet->ListStyles().Count(), lists + 2);
  EXPECT_EQ(Marker(0).ListNo, lists);
  EXPECT_EQ(Marker(2).ListNo, lists + 1);
}

TEST_F(RtfImportTest, OldNumberingBulletGetsABulletListStyle) {
  Settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  const int lists = Sheet->ListStyles().Count();
  ImportBody(
      R"({\pntext\f2\'b7\tab}\pard{\*\pn\pnlvlblt\pnf2\pnindent360{\pntxtb\'b7}}\fi-360\li360 first\par)"
      R"({\pntext\f2\'b7\tab}\pard{\*\pn\pnlvlblt\pnf2\pnindent360{\pntxtb\'b7}}\fi-360\li360 second\par\pard after)");
  ASSERT_EQ(Sheet->ListStyles().Count(), lists + 1);
  // The paragraphs' indents are the list level's: their paragraph style has none. The markers
  // show the bullet character itself.
  EXPECT_EQ(Dump(), "-11 \"\xB7\" | 0j \"first\" | -11 \"\xB7\" | 0j \"second\" | 0 \"after\"");
  EXPECT_EQ(Marker(0).ListNo, lists);
  EXPECT_EQ(Marker(0).Level, 0);
  const richdoc::TDVListLevel& level = *Sheet->ListStyles().Items(lists)->Levels().Items(0);
  EXPECT_EQ(level.ListType(), richdoc::dvlstBullet);
  EXPECT_EQ(level.FormatString(), "\xB7");
  EXPECT_EQ(level.LeftIndent(), 24);
  EXPECT_EQ(level.MarkerIndent(), 0);

  // Body level without a number type: bullets too.
  Editor->ClearDocument();
  ImportBody(R"(\pard{\*\pn\pnlvlbody{\pntxtb\'b7}}item\par)");
  ASSERT_EQ(Ed().GetItem(0)->StyleNo, richdoc::dvsListMarker);
  const richdoc::TDVListInfo& body = *Sheet->ListStyles().Items(Marker(0).ListNo);
  EXPECT_EQ(body.Levels().Items(0)->ListType(), richdoc::dvlstBullet);
  EXPECT_EQ(body.Levels().Items(0)->FormatString(), "\xB7");
}

TEST_F(RtfImportTest, NoListsUnlessParagraphStylesMayBeAdded) {
  Settings.SetParaStyleMode(richdoc::dvrsUseClosest);
  const int lists = Sheet->ListStyles().Count();
  ImportBody(
      R"({\*\listtable{\list{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}{\levelnumbers;}}\listid1}}{\*\listoverridetable{\listoverride\listid1\ls1}})"
      R"(\pard\ls1 item)");
  EXPECT_EQ(Sheet->ListStyles().Count(), lists);
  EXPECT_EQ(Ed().GetItemCount(), 1);
}

// A read that fails half way keeps what it placed and says exactly what: recording that range
// lets undo take all of it away again.
TEST_F(RtfImportTest, FailedReadReportsEveryItemItPlaced) {
  Load(R"(0 "x" | 0 "y")", 0, 1);
  const std::string before = Dump();
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  ASSERT_TRUE(Ed().BeginUndoSequence(2, false));
  const TDVRTFImportResult r = Import(R"({\rtf1 ab\par cd\par ef\'zz more})", 1);
  EXPECT_EQ(r.Code, rtf_ec_BadHex);
  // "ef" was still waiting when the read failed.
  EXPECT_EQ(Dump(), R"(0 "x" | 0 "ab" | 0 "cd" | 0 "y")");
  ASSERT_EQ(r.FirstItemNo, 1);
  ASSERT_EQ(r.Count, 2);
  bool full = false;
  Rec().FinishInsertItems(r.FirstItemNo, r.Count, full, Rec().RecordInsertItems(r.FirstItemNo, r.Count));
  Editor->FormatDocument();
  Ed().Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(RtfImportTest, PicturesBecomePictureItems) {
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  // A 1x1 24-bit bitmap (DIB) scaled to 200 percent wide.
  ImportBody(
      R"(a{\pict\dibitmap0\picw1\pich1\picscalex200 )"
      R"(28000000010000000100000001001800000000000400000000000000000000000000000000000000ff000000})");
  ASSERT_EQ(Ed().GetItemCount(), 2);
  EXPECT_EQ(Ed().GetItem(1)->StyleNo, richdoc::dvsPicture);
  EXPECT_TRUE(Ed().GetItem(1)->JoinsPrevious());
  EXPECT_EQ(Ed().GetItem(1)->GetWidth(), 2);
  // Pictures may be left out.
  Settings.SetIgnorePictures(true);
  Editor->ClearDocument();
  ImportBody(R"(a{\pict\dibitmap0 28000000010000000100000001001800000000000400000000000000000000000000000000000000ff000000})");
  EXPECT_EQ(Dump(), R"(0 "a")");
}

TEST_F(RtfImportTest, APictureThatDoesNotLoadCostsOnlyItself) {
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  // Damaged DIB data: the bad-picture placeholder stands in its place and the text after it stays.
  const TDVRTFImportResult r = ImportBody(R"(a{\pict\dibitmap0 0102}b\par c)");
  EXPECT_EQ(r.Code, rtf_ec_OK);
  EXPECT_EQ(r.BadPictures, 1);
  ASSERT_EQ(Ed().GetItemCount(), 4);
  EXPECT_EQ(Ed().GetItem(1)->StyleNo, richdoc::dvsPicture);
  EXPECT_EQ(Ed().GetItemTextRaw(2), "b");
  EXPECT_EQ(Ed().GetItemTextRaw(3), "c");
}

TEST_F(RtfImportTest, OneCallTakesTheViewsSettingsAndKeepsTheResultCode) {
  Editor->GetRTFReadProperties()->SetParaStyleMode(richdoc::dvrsUseSpecified);
  Editor->GetRTFReadProperties()->SetParaStyleNo(0);
  const std::string rtf = R"({\rtf1 ab\par cd)";
  platform::TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  stream.SetPosition(0);
  const TDVRTFImportResult r = ReadRTFIntoData(stream, Ed(), 0);
  EXPECT_EQ(r.Code, rtf_ec_EndInsideGroup);
  EXPECT_EQ(Editor->GetRTFReadProperties()->ErrorCode, rtf_ec_EndInsideGroup);
  EXPECT_EQ(Dump(), R"(0 "ab" | 0 "cd")");
}

// A file cut short, or with a group never closed, is damaged but read whole: its last text is
// there, and an open table ends as one whose row was never ended does. Groups nested too deep
// are left out and the rest is read, damaged too. A fault inside the file is
// a failure: the read stops at it.
TEST_F(RtfImportTest, AFileCutShortIsDamagedButReadWhole) {
  struct TCase {
    const char* Rtf;
    TDVRTFResult Code;
    bool Damaged;
    const char* Dump;
  } cases[] = {
      {R"({\rtf1 ab\par {\b cd)", rtf_ec_EndInsideGroup, true, R"(0 "ab" | 2 "cd")"},
      {R"({\rtf1 ab\par cd\)", rtf_ec_EndAfterBackslash, true, R"(0 "ab" | 0 "cd")"},
      {R"({\rtf1 ab\par\trowd\cellx1000\intbl x\cell y)", rtf_ec_EndInsideGroup, true, R"(0 "ab" | 0 "x")"},
      {R"({\rtf1 ab\par cd\'zz ef})", rtf_ec_BadHex, false, R"(0 "ab")"},
      {R"({\rtf1 ab})", rtf_ec_OK, false, R"(0 "ab")"},
  };
  const std::string deep = "{\\rtf1 ab\\par cd" + std::string(1100, '{') + "gone" + std::string(1100, '}') + "ef}";
  const TCase deepCase = {deep.c_str(), rtf_ec_GroupRefused, true, R"(0 "ab" | 0 "cdef")"};
  std::vector<TCase> all(std::begin(cases), std::end(cases));
  all.push_back(deepCase);
  for (const TCase& c : all) {
    Editor->ClearDocument();
    const std::string rtf = c.Rtf;
    platform::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    stream.SetPosition(0);
    const TDVRTFImportResult r = ReadRTFIntoData(stream, Ed(), 0);
    EXPECT_EQ(r.Code, c.Code) << c.Rtf;
    EXPECT_EQ(r.Damaged(), c.Damaged) << c.Rtf;
    EXPECT_EQ(Dump(), c.Dump) << c.Rtf;
  }
}

TEST_F(RtfImportTest, LoadingReplacesTheDocumentAndItsEmptyLineSoRoundTripsKeepTheirParagraphs) {
  Settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  *Editor->GetRTFReadProperties() = Settings;
  // The editor's own empty line, as focus or a key gives it.
  Editor->ClearDocument();
  Ed().EnsureCaretItem();
  ASSERT_EQ(Ed().GetItemCount(), 1);
  std::string rtf = R"({\rtf1 hello\par world\par})";
  for (int round = 0; round < 5; ++round) {
    platform::TMemoryStream in;
    in.WriteString(rtf);
    in.SetPosition(0);
    ASSERT_EQ(LoadRTFIntoData(in, Ed()).Code, rtf_ec_OK);
    Editor->FormatDocument();
    EXPECT_EQ(Dump(), R"(0 "hello" | 0 "world")") << "round " << round;
    platform::TMemoryStream out;
    ASSERT_TRUE(Ed().SaveRTFToStream(out, "", nullptr, 0, platform::clWhite, false));
    rtf.assign(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
  }
}

TEST_F(RtfImportTest, ClosestParagraphStyleByAlignmentAndIndents) {
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  const int count = ParaStyles().Count();
  richdoc::TParaInfo& indented = *ParaStyles().Add();
  indented.SetLeftIndent(48);
  const std::string i = std::to_string(count);
  // Centred text takes the centred style (1), text indented by about 48 pixels the indented one.
  ImportBody(R"(\pard\qc\li30 a\par\pard\li700 b\par\pard c)");
  EXPECT_EQ(Dump(), R"(0/1 "a" | 0/)" + i + R"( "b" | 0 "c")");
  EXPECT_EQ(ParaStyles().Count(), count + 1);
}

// The page header's text goes into a document of its own, with the offset in millimetres.
TEST_F(RtfImportTest, HeaderTextGoesToTheHeaderDocument) {
  Settings.SetTextStyleMode(richdoc::dvrsUseSpecified);
  Settings.SetParaStyleMode(richdoc::dvrsUseSpecified);
  richdoc::TTestDVData header(Sheet);
  header.AddText("old", 0, 0);
  TDVRTFImport import(Settings);
  import.HeaderData = &header;
  const std::string rtf = std::string(RtfHeader) + R"(\headery1440{\header\pard head\par}body})";
  platform::TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  stream.SetPosition(0);
  import.ReadRTFIntoData(stream, Ed(), 0);
  EXPECT_EQ(Dump(), R"(0 "body")");
  ASSERT_EQ(header.GetItemCount(), 1);
  EXPECT_EQ(header.GetItemTextRaw(0), "head");
  EXPECT_EQ(import.HeaderOffset(), 25);
  EXPECT_EQ(import.FooterOffset(), -1);
}

// A document that refuses the first item stops the read silently.
TEST_F(RtfImportTest, RefusedFirstItemAbortsTheRead) {
  class TRefusingData : public richdoc::TTestDVData {
  public:
    using TTestDVData::TTestDVData;
    bool InsertItem(int&, platform::AnsiString, richdoc::TCustomDVItemInfo*& item, bool& full, bool) override {
      delete item;
      item = nullptr;
      full = false;
      return false;
    }
  } data(Sheet);
  const std::string rtf = std::string(RtfHeader) + R"(ab\par cd})";
  platform::TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  stream.SetPosition(0);
  const TDVRTFImportResult r = TDVRTFImport(Settings).ReadRTFIntoData(stream, data, 0);
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(r.Code, rtf_ec_OK);
  EXPECT_EQ(r.Count, 0);
  EXPECT_EQ(data.GetItemCount(), 0);
}

// What the document's own RTF writer writes reads back to the same items and styles.
TEST_F(RtfImportTest, OwnRtfReadsBackToTheSameItemsAndStyles) {
  richdoc::TFontInfo& bold = *TextStyles().Add();
  bold.Assign(TextStyles().Items(0));
  bold.SetStyle(platform::fsBold);
  bold.SetColor(platform::clRed);
  const int boldNo = TextStyles().Count() - 1;
  richdoc::TParaInfo& centred = *ParaStyles().Add();
  centred.SetAlignment(richdoc::dvaCenter);
  centred.SetSpaceBefore(8);
  const int centredNo = ParaStyles().Count() - 1;
  richdoc::TDVListInfo& list = *Sheet->ListStyles().Add();
  richdoc::TDVListLevel& level = *list.Levels().Add();
  level.SetListType(richdoc::dvlstDecimal);
  level.SetFormatString("%0:s.");
  level.SetLeftIndent(48);
  level.SetMarkerIndent(24);
  level.SetFirstIndent(0);
  const int listNo = Sheet->ListStyles().Count() - 1;

  Load(R"(0 "plain" | )" + std::to_string(boldNo) + R"(j "bold" | 0/)" + std::to_string(centredNo) + R"( "centred" | 0 "a" | 0 "b")");
  for (const int at : {3, 5}) {
    std::unique_ptr<richdoc::TDVMarkerItemInfo> marker = richdoc::TDVMarkerItemInfo::CreateForList(listNo, 0, 1, false);
    Ed().InsertItemAt(at, {}, std::move(marker));
    Ed().GetItem(at + 1)->SetJoinsPrevious(true);
  }
  Editor->FormatDocument();
  const std::string before = Dump();
  const int texts = TextStyles().Count(), paras = ParaStyles().Count(), lists = Sheet->ListStyles().Count();
  platform::TMemoryStream rtf;
  ASSERT_TRUE(Ed().SaveRTFToStream(rtf, "", nullptr, 0, platform::clWhite, false));

  Editor->ClearDocument();
  Settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  Settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  Import(std::string(reinterpret_cast<const char*>(rtf.Memory()), static_cast<size_t>(rtf.Size())));
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(TextStyles().Count(), texts);
  EXPECT_EQ(ParaStyles().Count(), paras);
  EXPECT_EQ(Sheet->ListStyles().Count(), lists);
  EXPECT_EQ(Marker(5).DisplayString, "2.");
}

TEST(RtfImportTableMeasures, VerticalSpacingIsTheTotalOverTheGapsBetweenRows) {
  constexpr double PixelsPerTwip = 96.0 / 1440.0;
  TDVRTFTableSums sums;
  for (int i = 0; i < 3; ++i) sums.AddVerticalSpacing(300);
  // 900 twips over the 3 gaps of 4 rows: 300 twips, 20 pixels.
  EXPECT_EQ(sums.Finish(4, PixelsPerTwip).CellVSpacing, 20);
}

// A table without borders used to divide its border sums by a count of 0.
TEST(RtfImportTableMeasures, AveragesOverNothingAreZero) {
  constexpr double PixelsPerTwip = 96.0 / 1440.0;
  TDVRTFTableSums none;
  none.PreferredWidth = 1440;
  const TDVRTFTableMeasures m = none.Finish(3, PixelsPerTwip);
  EXPECT_EQ(m.BorderWidth, 0);
  EXPECT_EQ(m.CellBorderWidth, 0);
  EXPECT_EQ(m.CellPadding, 0);
  EXPECT_EQ(m.BestWidth, 96);
  EXPECT_EQ(m.CellHSpacing, -1);
  EXPECT_EQ(m.CellVSpacing, -1);
  EXPECT_EQ(TDVRTFTableSums().Finish(0, PixelsPerTwip).BorderWidth, 0);

  TDVRTFTableSums thin;
  thin.AddCellBorder(5);  // 5 twips round to 0 pixels, but above 4 twips a border shows
  thin.AddCellBorder(5);
  thin.AddTableBorder(30);
  thin.AddPadding(108);
  thin.AddHorizontalSpacing(30);
  thin.PreferredWidth = 1470;
  const TDVRTFTableMeasures t = thin.Finish(0, PixelsPerTwip);
  EXPECT_EQ(t.CellBorderWidth, 1);
  EXPECT_EQ(t.BorderWidth, 2);
  EXPECT_EQ(t.CellPadding, 7);
  EXPECT_EQ(t.CellHSpacing, 0);  // no rows: no division either
  EXPECT_EQ(t.BestWidth, 96);
}

}  // namespace
}  // namespace richedit
