/*
 * Pins down the CSS text that a style sheet writes. The tests change the text or paragraph styles
 * of the fixture's sheet, turn the sheet into a string with CSS(), and then compare either the
 * full text, one rule cut out by Rule(), or a fragment. Comparisons are exact to the byte, so the
 * order of properties, the indent of one space and the CR LF line ends are part of what is tested.
 * Where a test changes the sheet again, it must call CSS() anew, because the string is a snapshot.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "StyleSheetFixture.h"
#include "platform/base/Stream.h"

using namespace richdoc;
using namespace platform;

namespace {

AnsiString CSS(const TDVStyle& sheet, TDVSaveCSSOptions options) {
  TMemoryStream stream;
  sheet.SaveCSSToStream(stream, options);
  return AnsiString(stream.Bytes().begin(), stream.Bytes().end());
}

// The rule that starts with the selector line, up to its closing brace.
AnsiString Rule(const AnsiString& css, const AnsiString& selector) {
  const size_t at = css.find(selector + "\r\n");
  // Holds no CSS, so a fragment looked for in a missing rule is not found and the check fails.
  if (at == AnsiString::npos) return "(none)";
  // The 3 takes in the brace and its CR LF.
  return css.substr(at, css.find("}\r\n", at) + 3 - at);
}

}  // namespace

// The style sheet of the search screen: two text styles and two paragraph styles.
TEST_F(StyleSheetTest, SearchScreenStyleSheetAsCSS) {
  TFontInfos& texts = Sheet->TextStyles();
  texts.Clear();
  TFontInfo* normal = texts.Add();
  normal->SetStyleName("Normal text");
  normal->SetColor(clBlack);
  TFontInfo* link = texts.Add();
  link->SetStyle(fsUnderline);
  link->SetColor(clBlue);
  link->SetHoverColor(clGreen);
  link->SetJump(true);
  link->SetJumpCursor(crHandPoint);
  TParaInfos& paras = Sheet->ParaStyles();
  paras.Clear();
  paras.Add();
  TParaInfo* centered = paras.Add();
  centered->SetStyleName("Centered");
  centered->SetAlignment(dvaCenter);

  // Binary mode keeps the CR LF pairs as they are on platforms that translate line ends.
  std::ifstream file(LUDRA_TEST_DATA "/search_styles.css", std::ios::binary);
  const AnsiString golden((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that could not be opened also reads as empty; stopping here tells that apart from a
  // difference in the CSS.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(CSS(*Sheet, 0), golden);
}

TEST_F(StyleSheetTest, StyleZeroWithABackgroundIsNoBodyRule) {
  // Colours keep red in the low byte, CSS puts it first: yellow is $00FFFF as a number and #FFFF00
  // in the rule.
  Sheet->TextStyles().Items(0)->SetBackColor(clYellow);
  const AnsiString css = CSS(*Sheet, 0);
  EXPECT_EQ(css.find("BODY"), AnsiString::npos);
  EXPECT_EQ(Rule(css, "SPAN.DVTS0 /* Normal text */"),
            "SPAN.DVTS0 /* Normal text */\r\n{\r\n font-size: 10pt;\r\n font-family: 'Arial';\r\n"
            " font-style: normal;\r\n font-weight: normal;\r\n color: #000000;\r\n"
            " background-color: #FFFF00;\r\n text-decoration: none;\r\n}\r\n");
  // Without a BODY rule the other styles are written whole.
  EXPECT_NE(Rule(css, "SPAN.DVTS1 /* Heading */").find(" font-size: 10pt;"), AnsiString::npos);
}

TEST_F(StyleSheetTest, TextStylesAgainstTheirBase) {
  TFontInfos& texts = Sheet->TextStyles();
  // A raised style gives "vertical-align: super". Style 2 is not raised but builds on this one, so
  // its rule has to say "baseline" to undo it.
  texts.Items(1)->SetVShift(20);
  texts.Items(1)->SetFontName("Symbol");
  // A style that is not standard loses the name comment after its selector, hence the bare
  // "SPAN.DVTS1" below.
  texts.Items(1)->SetStandard(false);
  texts.Items(2)->SetBaseStyleNo(1);
  // The same face as the base, so the rule of style 2 has no font-family. In style 1 "Symbol"
  // comes out as a list of Unicode faces.
  texts.Items(2)->SetFontName("Symbol");
  texts.Items(2)->SetCharSpacing(3);
  texts.Items(2)->SetStyleEx(dvfsAllCaps);
  const AnsiString css = CSS(*Sheet, dvcssUseBaseStyles);
  EXPECT_EQ(Rule(css, "SPAN.DVTS1"),
            "SPAN.DVTS1\r\n{\r\n font-family: 'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial';\r\n"
            " font-weight: bold;\r\n color: #0000FF;\r\n vertical-align: super;\r\n}\r\n");
  EXPECT_EQ(Rule(css, "SPAN.DVTS2 /* Subheading */"),
            "SPAN.DVTS2 /* Subheading */\r\n{\r\n color: #000080;\r\n letter-spacing: 3px;\r\n"
            " text-transform: uppercase;\r\n vertical-align: baseline;\r\n}\r\n");
  // A link's hover rule names only what differs from its base link.
  texts.Items(5)->SetBaseStyleNo(4);
  texts.Items(4)->SetHoverColor(clRed);
  // Equal to the hover colour of style 4, so the hover rule of style 5 is left with the background
  // alone.
  texts.Items(5)->SetHoverColor(clRed);
  texts.Items(5)->SetHoverBackColor(clAqua);
  const AnsiString links = CSS(*Sheet, dvcssUseBaseStyles);
  EXPECT_NE(links.find("A.DVTS4:hover { color: #FF0000; }\r\n"), AnsiString::npos);
  EXPECT_NE(links.find("A.DVTS5:hover { background-color: #00FFFF; }\r\n"), AnsiString::npos);
  // The underline is written for style 5 although its base, style 4, is underlined too.
  EXPECT_NE(Rule(links, "A.DVTS5, SPAN.DVTS5 /* Jump 2 */").find(" text-decoration: underline;"), AnsiString::npos);
}

TEST_F(StyleSheetTest, ParagraphStylesAsCSS) {
  TParaInfos& paras = Sheet->ParaStyles();
  paras.Items(1)->SetLineSpacing(150);
  TParaInfo* p = paras.Add();  // 2
  // Percent become a factor with two decimals: 105 gives 1.05, with the zero kept.
  p->SetLineSpacing(105);
  p->SetOptions(dvpaoNoWrap | dvpaoKeepLinesTogether);
  TParaInfo* boxed = paras.Add();  // 3
  boxed->SetSpaceBefore(10);
  boxed->Border().SetStyle(dvbSingle);
  boxed->Border().SetColor(clRed);
  boxed->Border().SetWidth(2);
  boxed->Border().BorderOffsets().SetAll(3);
  // The hidden side becomes "border-top: none" after the border-style line. In the other order
  // border-style would set the top side again.
  boxed->Border().VisibleBorders().SetTop(false);
  boxed->Background().SetColor(clYellow);
  // Padding takes the larger offset of border and background per side: 5 against 3 at the top, 3
  // elsewhere. The margin is the paragraph's spacing less that padding: 10 - 5 = 5 at the top, 0 -
  // 3 = -3 on the other sides.
  boxed->Background().BorderOffsets().SetTop(5);
  TParaInfo* plain = paras.Add();  // 4: based on the boxed one
  // Style 4 has no box of its own, so its rule must cancel the border, background, padding and
  // margin that it would get from style 3.
  plain->SetBaseStyleNo(3);
  const AnsiString css = CSS(*Sheet, dvcssUseBaseStyles);
  EXPECT_EQ(Rule(css, ".DVPS1 /* Centered */"),
            ".DVPS1 /* Centered */\r\n{\r\n text-align: center;\r\n line-height: 1.50;\r\n}\r\n");
  EXPECT_EQ(Rule(css, ".DVPS2 /* Paragraph Style */"),
            ".DVPS2 /* Paragraph Style */\r\n{\r\n line-height: 1.05;\r\n white-space: nowrap;\r\n"
            " page-break-inside: avoid;\r\n}\r\n");
  EXPECT_EQ(Rule(css, ".DVPS3 /* Paragraph Style */"),
            ".DVPS3 /* Paragraph Style */\r\n{\r\n border-color: #FF0000;\r\n border-style: solid;\r\n"
            " border-width: 2px;\r\n border-top: none;\r\n background: #FFFF00;\r\n"
            " padding: 5px 3px 3px 3px;\r\n margin: 5px -3px -3px -3px;\r\n}\r\n");
  EXPECT_EQ(Rule(css, ".DVPS4 /* Paragraph Style */"),
            ".DVPS4 /* Paragraph Style */\r\n{\r\n border: none;\r\n background: transparent;\r\n"
            " padding: 0px 0px 0px 0px;\r\n margin: 0px 0px 0px 0px;\r\n}\r\n");

  // Without the default rules style 0 is a class of its own and the others stand alone.
  const AnsiString bare = CSS(*Sheet, dvcssNoDefaultRules | dvcssSkipLeftAlignment);
  EXPECT_EQ(bare.find("P,UL,OL"), AnsiString::npos);
  EXPECT_EQ(bare.find("BODY"), AnsiString::npos);
  // No text-align line appears, as left alignment is skipped by option.
  EXPECT_EQ(Rule(bare, ".DVPS0 /* Paragraph Style */"),
            ".DVPS0 /* Paragraph Style */\r\n{\r\n text-indent: 0px;\r\n padding: 0px 0px 0px 0px;\r\n"
            " margin: 0px 0px 0px 0px;\r\n}\r\n");
  // With no default rule to lean on, style 1 states its zero padding itself, right after the line
  // height.
  EXPECT_NE(Rule(bare, ".DVPS1 /* Centered */").find(" line-height: 1.50;\r\n padding: 0px"), AnsiString::npos);
  EXPECT_NE(Rule(bare, "SPAN.DVTS1 /* Heading */").find(" font-size: 10pt;"), AnsiString::npos);

  // A style whose base spaces its lines goes back to normal spacing.
  paras.Items(2)->SetBaseStyleNo(1);
  // 100 percent normally needs no line, but here the base has 150.
  paras.Items(2)->SetLineSpacing(100);
  EXPECT_NE(Rule(CSS(*Sheet, dvcssUseBaseStyles), ".DVPS2 /* Paragraph Style */").find(" line-height: normal;"),
            AnsiString::npos);
}

TEST_F(StyleSheetTest, NamesFromFilesCannotBreakTheCSS) {
  TFontInfo& style = *Sheet->TextStyles().Items(1);
  style.SetStyleName("a*/b\r\nc");
  // The quote and the backslash get a backslash in front and the line feed is dropped, so ";}"
  // stays inside the quoted face name.
  style.SetFontName("x';}\\\n");
  const AnsiString css = CSS(*Sheet, 0);
  EXPECT_EQ(Rule(css, "SPAN.DVTS1 /* a* /b  c */"),
            "SPAN.DVTS1 /* a* /b  c */\r\n{\r\n font-family: 'x\\';}\\\\';\r\n font-weight: bold;\r\n"
            " color: #0000FF;\r\n}\r\n");
}
