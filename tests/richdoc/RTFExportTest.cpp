// RTF export: the header and its tables, paragraphs and runs, lists, links, bookmarks, Unicode,
// nested documents; golden files of the typical documents, and the output read back by unrtf.
#include <cstdio>

#include "ExportFixture.h"
#include "TempDir.h"
#include "platform/base/Stream.h"
#include "richdoc/export/ExportContext.h"
#include "richdoc/rtf/RTFExport.h"
#include "richdoc/export/TextExport.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/text/ItemText.h"

namespace richdoc {
namespace {

using platform::AnsiString;
using platform::Ru;

class RTFExportTest : public ExportTest {
protected:
  // Each call exports the document afresh, so a test can change options or styles between two
  // calls and compare the results.
  std::string RTF(bool selectionOnly = false) { return DocumentToRTF(*Doc, selectionOnly); }
};

TEST_F(RTFExportTest, OneParagraphGivesTheHeaderTablesAndTheTextWithoutParagraphMark) {
  Doc->AddText("abc", 0, 0);
  const std::string rtf = RTF();
  // A match at position 0 makes this a prefix test: nothing may come before the RTF signature.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0", 0), 0u);
  // Style 0's font is of the default charset: it names none, and readers take \ansicpg's.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Arial;}}"), std::string::npos);
  // The semicolon right after \colortbl is the empty entry 0, the automatic colour, so black is
  // entry 1 and blue entry 2. The colour numbers in the other tests count the same way.
  EXPECT_NE(rtf.find("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;"), std::string::npos);
  // \fs counts half points, so \fs20 is 10 points. The brace straight after abc closes the
  // document with no paragraph mark in between.
  EXPECT_NE(rtf.find("\\uc1\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 abc}"), std::string::npos)
      << rtf;
  // The trailing space matters: without it \pard would be counted too.
  EXPECT_EQ(Count(rtf, "\\par "), 0);
  ExpectGolden("abc.rtf", rtf);

  Doc->RTFOptions = 0;
  EXPECT_NE(RTF().find("\\uc0\r\n\\pard"), std::string::npos);
}

TEST_F(RTFExportTest, HeaderNamesTheCodePageInUseNotZero) {
  Doc->AddText("abc", 0, 0);
  // Pins the precondition: the style sheet holds 0, which the exporter must resolve to a real code
  // page. A code page set explicitly goes into the header as it is.
  ASSERT_EQ(Sheet->DefCodePage(), 0);
  EXPECT_NE(RTF().find("\\ansicpg1251\\"), std::string::npos);
  Sheet->SetDefCodePage(1252);
  EXPECT_NE(RTF().find("\\ansicpg1252\\"), std::string::npos);
}

TEST_F(RTFExportTest, ParagraphsLinesAndPageBreaks) {
  Doc->AddText("one", 0, 0);
  Doc->AddText("two", 0, 1);
  auto line = CreateItemByStyleNo(0);
  line->SetNewLineInPara(true);
  Doc->AddItem("three", std::move(line));
  auto paged = CreateItemByStyleNo(0);
  paged->SetPageBreakBefore(true);
  Doc->AddItem("four", std::move(paged));
  const std::string rtf = RTF();
  // The mark of "one" stands just before the next paragraph's \pard. Marks separate paragraphs,
  // which is why the last one normally has none.
  EXPECT_NE(rtf.find(" one\r\n\\par \\pard\\fi0\\li0\\qc"), std::string::npos) << rtf;
  // An item that starts a new line in its paragraph gives \line and no \pard, so the paragraph's
  // properties carry on. The page break comes after the mark of "two" and before the properties of
  // "four".
  EXPECT_NE(rtf.find("two\r\n\\line three\r\n\\par \\page \\pard"), std::string::npos) << rtf;
}

TEST_F(RTFExportTest, OneLevelListIsSimpleAndTwoLevelsWriteNine) {
  AddList(1, dvlstDecimal);
  AddList(2, dvlstBullet);
  // Markers name list and level from 0, while \ls counts from 1 and \ilvl from 0: list 1 at level
  // 1 is written as \ls2\ilvl1. The texts added with paragraph -1 continue the marker's paragraph.
  AddMarker(0, 0);
  Doc->AddText("first", 0, -1);
  AddMarker(1, 1);
  Doc->AddText("second", 0, -1);
  const std::string rtf = RTF();
  EXPECT_EQ(Count(rtf, "\\listsimple1"), 1);
  // A simple list writes its single level; any other RTF list has nine, so the two-level list is
  // filled up to nine.
  EXPECT_EQ(Count(rtf, "{\\listlevel"), 1 + 9);
  EXPECT_NE(rtf.find("{\\listtext\\pard\\plain\\f0\\fs16 1.\\tab}\\ls1\\ilvl0 "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\ls2\\ilvl1 "), std::string::npos);
  // The marker's paragraph takes the level's indents: 48 pixels are 720 twips.
  EXPECT_NE(rtf.find("\\pard\\li720\\fi-720\\jclisttab\\tx870"), std::string::npos) << rtf;
  ExpectGolden("lists.rtf", rtf);
}

TEST_F(RTFExportTest, RestartMarkersTakeTheOverridesAfterTheirList) {
  AddList(1, dvlstDecimal);
  AddList(1, dvlstDecimal);
  AddMarker(0, 0);
  Doc->AddText("a", 0, -1);
  // The last two arguments restart the numbering at 5. RTF expresses that through a list override
  // of its own, so each restart uses up one \ls number.
  AddMarker(0, 0, true, 5);
  Doc->AddText("b", 0, -1);
  AddMarker(0, 0, true, 7);
  Doc->AddText("c", 0, -1);
  AddMarker(1, 0);
  Doc->AddText("d", 0, -1);
  const std::string rtf = RTF();
  // Two lists and two restarts make four overrides. The first list takes \ls1, its restarts \ls2
  // and \ls3, and the second list moves on to \ls4. Numbering by list index alone would send "d"
  // to a restart of the first list.
  EXPECT_EQ(Count(rtf, "{\\listoverride"), 4);
  EXPECT_NE(rtf.find("\\levelstartat5}\\ls2}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\levelstartat7}\\ls3}"), std::string::npos);
  EXPECT_NE(rtf.find("\\listoverridecount0\\ls4}"), std::string::npos);
  // The position carries over from one search to the next, so the references must appear in the
  // order of the items, not merely exist.
  size_t at = 0;
  for (const char* ref : {"}\\ls1\\ilvl0 ", "}\\ls2\\ilvl0 ", "}\\ls3\\ilvl0 ", "}\\ls4\\ilvl0 "}) {
    at = rtf.find(ref, at);
    ASSERT_NE(at, std::string::npos) << ref << "\n" << rtf;
  }
  ExpectGolden("restarts.rtf", rtf);
}

TEST_F(RTFExportTest, CharacterPropertiesOfATextStyle) {
  TFontInfo& sub = *Sheet->TextStyles().Items(3);
  // A negative shift selects \sub. The size of 10 points is 20 half points, doubled to \fs40 for
  // shifted text, and 2 pixels of spacing at 15 twips each give \expndtw30.
  sub.SetVShift(-30);
  sub.SetSize(10);
  sub.SetStyle(platform::fsBold | platform::fsStrikeOut);
  sub.SetBackColor(platform::clYellow);
  sub.SetCharSpacing(2);
  TFontInfo& cyrillic = *Sheet->TextStyles().Items(2);
  // The face is still Arial, but another charset needs its own font table entry, so "y" refers to
  // \f1 and also gets the Russian language code 1049.
  cyrillic.SetCharset(204);
  Doc->AddText("x", 3, 0);
  Doc->AddText("y", 2, -1);
  const std::string rtf = RTF();
  // Shifted text is written at double size; yellow, maroon and navy are entries 7, 13 and 9.
  EXPECT_NE(rtf.find("\\plain \\f0\\b\\strike\\sub\\expndtw30\\fs40\\chcbpat7\\cf13 x"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\fcharset204 Arial;"), std::string::npos);
  EXPECT_NE(rtf.find("\\plain \\f1\\b\\lang1049\\fs20\\cf9 y"), std::string::npos) << rtf;
}

TEST_F(RTFExportTest, SelectionInsideOneTextItemWritesOnlyItsCharacters) {
  Doc->AddText("abcdef", 0, 0);
  Doc->AddText("ghi", 0, 0);
  // Stands in for a selection within item 0. Offsets count from 1 and the end is exclusive, so 2
  // to 4 of "abcdef" is "bc".
  Doc->SaveRange = [](int& s, int& so, int& e, int& eo) {
    s = e = 0;
    so = 2;
    eo = 4;
  };
  const std::string rtf = RTF(true);
  EXPECT_NE(rtf.find("\\fs20 bc}"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("ghi"), std::string::npos);
  // The range is still set here, yet a full export must ignore it.
  EXPECT_NE(RTF(false).find("ghi"), std::string::npos);
}

TEST_F(RTFExportTest, LinksBookmarksEscapesAndUnicode) {
  TFontInfo& greek = *Sheet->TextStyles().Items(3);
  // Must be set for the style whose items hold raw UTF-16 bytes; it makes the exporter read them
  // as Unicode instead of 8-bit text.
  greek.SetUnicode(true);
  // A pending checkpoint is written ahead of the item added next. The one created last has no item
  // after it and so lands at the very end, just before the closing brace.
  Doc->CreatePendingCheckpoint("top mark", false, TDVTag{});
  Doc->AddText("a\\b{c}", 0, 0);
  AddLink("link", "http://x.org/a\\b");
  Doc->AddText(WideToRawUnicode(u"\u03B1\u2014"), 3, -1);
  Doc->AddText(Ru("Ёж"), 0, -1);
  Doc->CreatePendingCheckpoint("", false, TDVTag{});
  const std::string rtf = RTF();
  EXPECT_NE(rtf.find("{\\*\\bkmkstart top_mark}{\\*\\bkmkend top_mark}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("a\\\\b\\{c\\}"), std::string::npos);
  // The single backslash of the address becomes four: the field instruction escapes it once, and
  // RTF escapes both results again.
  EXPECT_NE(rtf.find("{\\field{\\*\\fldinst HYPERLINK \"http://x.org/a\\\\\\\\b\"}{\\fldrslt \\plain \\f0\\b\\fs20\\cf2 "
                     "link}}"),
            std::string::npos)
      << rtf;
  // Alpha is U+03B1, decimal 945, and has no place in code page 1251, so its fallback is a
  // question mark. The dash has a control word and needs no number.
  EXPECT_NE(rtf.find("\\u945 ?\\emdash "), std::string::npos);
  EXPECT_NE(rtf.find("\\'a8\\'e6"), std::string::npos);
  EXPECT_NE(rtf.find("{\\*\\bkmkstart DocViewCheckpoint0}{\\*\\bkmkend DocViewCheckpoint0}}"), std::string::npos);
  ExpectGolden("sample.rtf", rtf);
}

TEST_F(RTFExportTest, StyleSheetIsWrittenAndReferredToWhenAsked) {
  // Added to the defaults rather than replacing them, so the other default output stays in force.
  Doc->RTFOptions = DVDefaultRTFOptions | dvrtfSaveStyleSheet;
  Doc->AddText("abc", 4, 1);
  const std::string rtf = RTF();
  EXPECT_NE(rtf.find("{\\stylesheet{\\s0\\fi0\\li0\\ql\\ri0\\sb0\\sa0 Paragraph Style;}"), std::string::npos) << rtf;
  // Character styles are numbered from 2 here, clear of the paragraph styles: text style 0 is
  // \cs2, so text style 4 below is \cs6, while paragraph style 1 keeps \s1.
  EXPECT_NE(rtf.find("{\\*\\cs2\\f0\\fs20 Normal text;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pard\\s1\\fi0\\li0\\qc"), std::string::npos);
  EXPECT_NE(rtf.find("\\plain \\cs6\\f0\\ul\\fs20\\cf11 abc"), std::string::npos);
}

TEST_F(RTFExportTest, NestedDocumentWritesItsItemsAtItsLevelWithoutHeader) {
  Doc->AddText("cell", 0, 0);
  Doc->AddText("more", 0, 0);
  TDVRTFTables tables;
  // A nested document writes no font table and relies on the caller's. Text style 0 must therefore
  // already have a font entry.
  tables.StyleFonts.AddValue(0);
  platform::TMemoryStream stream;
  ASSERT_TRUE(Doc->SaveRTFToStream(stream, "", &tables, 1, platform::clWindow, false));
  const std::string rtf(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  EXPECT_EQ(rtf.find("{\\rtf1"), std::string::npos);
  EXPECT_EQ(Count(rtf, "\\itap1\\intbl "), 2) << rtf;
  // The output ends with the last letter of "more": no paragraph mark and no closing brace, since
  // the surrounding document goes on after it.
  EXPECT_EQ(rtf.back(), 'e');
}

TEST_F(RTFExportTest, BreakTabAndPicturePieces) {
  Doc->AddText("a", 0, 0);
  auto tab = std::make_unique<TDVTabItemInfo>();
  tab->ParaNo = -1;
  Doc->AddItem("", std::move(tab));
  auto rule = std::make_unique<TDVBreakItemInfo>();
  rule->LineWidth = 2;
  rule->Color = platform::clRed;
  Doc->AddItem("", std::move(rule));
  AddPicture(Picture(platform::clRed, 2, 1));
  const std::string rtf = RTF();
  EXPECT_NE(rtf.find("a\\tab "), std::string::npos) << rtf;
  // A rule has no RTF item of its own, so it is an empty paragraph with a bottom border. Its width
  // of 2 pixels is 30 twips, and red is colour entry 6.
  EXPECT_NE(rtf.find("\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf6\\par\\pard"), std::string::npos) << rtf;
  // Two red pixels on a row of eight bytes.
  EXPECT_NE(rtf.find("{\\pict\\dibitmap0\\wbmwidthbytes8\\picw2\\pich1\\picwgoal30\\pichgoal15 28000000"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("0000FF0000FF0000}"), std::string::npos);
}

// Saved whole, a document without items is still RTF (the header, no paragraph); a selection of
// nothing writes nothing.
TEST_F(RTFExportTest, DocumentWithoutItemsWritesAnRTFOfNoParagraph) {
  const std::string rtf = RTF();
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u) << rtf;
  EXPECT_EQ(rtf.substr(rtf.size() - 5), "\\uc1}") << rtf;
  // Searched without a trailing space on purpose, so that zero rules out \pard as well as \par.
  EXPECT_EQ(Count(rtf, "\\par"), 0);
  platform::TMemoryStream stream;
  EXPECT_TRUE(Doc->SaveRTFToStream(stream, "", nullptr, 0, platform::clWindow, true));
  EXPECT_EQ(stream.Size(), 0);
}

// An empty last paragraph keeps its mark, or it would not read back: a document of one empty
// paragraph came back as none.
TEST_F(RTFExportTest, EmptyLastParagraphKeepsItsMark) {
  // Counts the mark before more text and the mark closing the document; neither pattern matches
  // \pard.
  const auto marks = [this] {
    const std::string rtf = RTF();
    return Count(rtf, "\\par ") + Count(rtf, "\\par}");
  };
  Doc->AddText("", 0, 0);
  EXPECT_EQ(marks(), 1) << RTF();
  Doc->AddText("", 0, 0);
  EXPECT_EQ(marks(), 2) << RTF();
  Doc->AddText("x", 0, 0);
  // Still two: both marks now separate paragraphs, and "x", being last and not empty, adds none.
  EXPECT_EQ(marks(), 2) << RTF();
}

// --- read back by unrtf -----------------------------------------------------------------------

// unrtf's HTML output (it keeps Unicode there) as text: line breaks for <br>, tags dropped,
// character references decoded, white space runs as one space.
std::string HTMLToText(const std::string& html) {
  const size_t body = html.find("<body>");
  const size_t end = html.rfind("</body>");
  std::string in = html.substr(body == std::string::npos ? 0 : body, end == std::string::npos ? std::string::npos : end - body);
  std::u16string text;
  for (size_t i = 0; i < in.size();) {
    if (in[i] == '<') {
      const size_t close = in.find('>', i);
      // A space is enough for a line break, because both sides are compared after NormalizeSpace.
      if (in.compare(i, 3, "<br") == 0) text += u' ';
      i = close == std::string::npos ? in.size() : close + 1;
    } else if (in[i] == '&') {
      const size_t semi = in.find(';', i);
      const std::string entity = in.substr(i + 1, semi - i - 1);
      // Decimal references only, each cast to one UTF-16 unit, which covers the characters this
      // test writes.
      if (entity[0] == '#') text += static_cast<char16_t>(std::stoi(entity.substr(1)));
      else if (entity == "amp") text += u'&';
      else if (entity == "lt") text += u'<';
      else if (entity == "gt") text += u'>';
      else if (entity == "quot") text += u'"';
      else text += u' ';
      i = semi + 1;
    } else {
      // Plain text is converted a whole run at a time. The delimiters are ASCII and cannot occur
      // inside a multi-byte UTF-8 sequence, so no character is split.
      const size_t next = in.find_first_of("<&", i);
      text += platform::Utf8ToUtf16(in.substr(i, next - i));
      i = next == std::string::npos ? in.size() : next;
    }
  }
  return platform::Utf16ToUtf8(text);
}

// Leading white space is never added, runs shrink to one space and a trailing one is removed: " a
// \r\n b " gives "a b".
std::string NormalizeSpace(const std::string& s) {
  std::string out;
  for (char c : s) {
    const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Asks the shell to run the program; exit status 0 means it is there.
bool HaveUnrtf() { return std::system("unrtf --version >/dev/null 2>&1") == 0; }

TEST_F(RTFExportTest, UnrtfReadsBackTheDocumentsText) {
  if (!HaveUnrtf()) GTEST_SKIP() << "unrtf is not installed";
  Sheet->TextStyles().Items(3)->SetUnicode(true);
  Doc->AddText("Plain text & {braces} \\ back", 0, 0);
  AddLink("a link", "http://example.org/?a=1&b=2");
  Doc->AddText(Ru("Кириллица: ёлка, Ж"), 2, 1);
  Doc->AddText(WideToRawUnicode(u"\u0416\u0419 \u4E2D"), 3, -1);
  auto line = CreateItemByStyleNo(0);
  line->SetNewLineInPara(true);
  Doc->AddItem("next line", std::move(line));
  Doc->AddText("last", 4, 0);

  TempDir dir;
  dir.Write("doc.rtf", RTF());
  const std::string command = "unrtf --html '" + dir.Native("doc.rtf") + "' > '" + dir.Native("doc.html") + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  // The expected text comes from the text exporter run on the same document, so the test compares
  // two exports and needs no golden file.
  TDVTextExportOptions options;
  options.Unicode = true;
  const AnsiString raw = DocumentToText(*Doc, "", options);
  const std::string expected = platform::Utf16ToUtf8(RawUnicodeToWide(raw));
  EXPECT_EQ(NormalizeSpace(HTMLToText(dir.Read("doc.html"))), NormalizeSpace(expected));
}

}  // namespace
}  // namespace richdoc
