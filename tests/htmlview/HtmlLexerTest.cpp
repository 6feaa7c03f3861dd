#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "htmlview/parser/HtmlLexer.h"
#include "htmlview/layout/HtmlTables.h"
#include "platform/base/CodePages.h"

using namespace htmlview;
using platform::AnsiString;

namespace {

struct Sym {
  Symb sy;
  std::string text;
  std::vector<int32_t> positions;
};

std::vector<Sym> Lex(THtmlLexer& lexer, const std::string& page) {
  lexer.BeginDocument(page);
  lexer.NextChar();
  std::vector<Sym> out;
  do {
    lexer.NextSymbol();
    out.push_back({lexer.Sy(), lexer.Token().Text(), lexer.Token().Positions()});
  } while (lexer.Sy() != EofSy);
  return out;
}

std::vector<Sym> Lex(const std::string& page) {
  THtmlLexer lexer;
  return Lex(lexer, page);
}

// The text of all text symbols, joined.
std::string TextOf(const std::vector<Sym>& symbols) {
  std::string s;
  for (const Sym& x : symbols)
    if (x.sy == TextSy) s += x.text;
  return s;
}

std::string Names(const std::vector<Sym>& symbols) {
  std::string s;
  for (const Sym& x : symbols) s += std::string(SymbolName(x.sy)) + " ";
  return s;
}

// Reads one tag and returns the attributes the lexer kept.
TAttributeList AttributesOf(const std::string& tag) {
  THtmlLexer lexer;
  lexer.BeginDocument(tag);
  lexer.NextChar();
  lexer.NextSymbol();
  return lexer.Attributes();
}

}  // namespace

TEST(HtmlLexer, Entities) {
  struct Case {
    const char* page;
    const char* text;
  } cases[] = {
      {"a &lt; b", "a < b"},
      {"a &LT; b", "a &LT; b"},  // names are case-sensitive
      {"&amp&quot;&gt;", "&\">"},
      {"&#65;", "A"},
      {"&#65", "A"},
      {"&#000065;", "&#000065;"},  // a sixth digit makes it literal
      {"&#0000655", "&#0000655"},
      {"&#7;", "&#7;"},
      {"&#31;", "&#31;"},
      {"&#9;", " "},
      {"&#10;", "\n"},
      {"&#233;", "\xE9"},     // a Latin-1 code stays that byte
      {"&#1040;", "\xC0"},    // a 16-bit code goes through the code page
      {"&#8212;", "\x97"},
      {"&#8364;", "\x88"},
      {"&#20013;", "?"},      // not in the code page
      {"&#65601;", "A"},      // wraps to 16 bits (65601 - 65536 = 65)
      {"&#65538;", "&#65538;"},  // wrapping to a control character stays literal
      {"&#;", "&#;"},
      {"&#x41;", "&#x41;"},
      {"&frac12;", "\xBD"},
      {"&nbsp;x", "\xA0x"},
      {"&hellip;", "..."},
      {"&trade;", "\x99"},
      {"&yuml", "\xFF"},
      {"&AElig;&aelig;", "\xC6\xE6"},
      {"&unknown;", "&unknown;"},
      {"&frac12x;", "&frac12x;"},  // a seventh letter makes it literal
      {"& x", "& x"},
      {"&", "&"},
      {"&;", "&;"},
  };
  // A page in ISO 8859-1 gets the named characters' own bytes.
  for (const Case& c : cases) {
    THtmlLexer lexer;
    lexer.SetEntityCodePage(1252);
    EXPECT_EQ(TextOf(Lex(lexer, c.page)), c.text) << c.page;
  }
}

// The Latin-1 names in a page of another code page: the character where the code page has it,
// else the nearest plain text.
TEST(HtmlLexer, Latin1EntitiesFollowThePagesCodePage) {
  struct Case {
    int codePage;
    const char* page;
    const char* text;
  } cases[] = {
      {1251, "\xEA\xEC&sup2;", "\xEA\xEC" "2"},  // km2
      {1251, "3&times;4", "3x4"},
      {1251, "caf&eacute;", "cafe"},
      {1251, "&frac12;&frac14;&frac34;", "1/21/43/4"},
      {1251, "&copy;&laquo;&raquo;&deg;&plusmn;&nbsp;&sect;&reg;&middot;&micro;",
       "\xA9\xAB\xBB\xB0\xB1\xA0\xA7\xAE\xB7\xB5"},
      {1251, "&AElig;&szlig;&THORN;&Ntilde;&yuml;&iquest;", "AEssThNy?"},
      {1251, "&trade;&hellip;&amp;", "\x99...&"},  // the other rows are as they were
      {1250, "&eacute;&times;&sup2;", "\xE9\xD7" "2"},
      {1253, "&sup2;&eacute;", "\xB2" "e"},
      {1257, "&Auml;&auml;", "\xC4\xE4"},
      {1252, "&sup2;&times;&eacute;", "\xB2\xD7\xE9"},
      {platform::CP_SYMBOL, "&sup2;", "\xB2"},
  };
  for (const Case& c : cases) {
    THtmlLexer lexer;
    lexer.SetEntityCodePage(c.codePage);
    EXPECT_EQ(TextOf(Lex(lexer, c.page)), c.text) << c.codePage << " " << c.page;
  }
  THtmlLexer lexer;
  EXPECT_EQ(lexer.EntityCodePage(), 1251);
  // Several characters for one entity carry consecutive positions, as hellip's do.
  auto symbols = Lex(lexer, "x&frac12;");
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_EQ(symbols[1].text, "1/2");
  EXPECT_EQ(symbols[1].positions, (std::vector<int32_t>{1, 2, 3}));
}

TEST(HtmlLexer, EntityCharactersCarryTheAmpersandPosition) {
  auto symbols = Lex("x&hellip;&lt;&bogus;");
  ASSERT_EQ(symbols.size(), 5u);
  EXPECT_EQ(symbols[1].positions, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(symbols[2].text, "<");
  EXPECT_EQ(symbols[2].positions, (std::vector<int32_t>{9}));
  EXPECT_EQ(symbols[3].text, "&bogus;");
  EXPECT_EQ(symbols[3].positions, std::vector<int32_t>(7, 13));
}

TEST(HtmlLexer, CommentsAndDeclarationsVanish) {
  struct Case {
    const char* page;
    const char* text;
  } cases[] = {
      {"a<!DOCTYPE html PUBLIC \"x\">b", "ab"},
      {"a<!-- x -- y -->b", "ab"},  // a double hyphen inside does not end it
      {"a<!-- x -- >b", "ab"},      // blanks between the hyphens and '>'
      {"a<!-- x --\r\n >b", "ab"},
      {"a<!-- x - >b-->c", "ac"},
      {"a<!-- x -- -y-->b", "ab"},
      {"a<!-- x -> y -->b", "ab"},  // one hyphen before '>' does not end it
      {"a<!---> x -->b", "ab"},
      {"a<!-- x --->b-->c", "ab-->c"},  // three hyphens end it too
      {"a<!---->b", "ab"},
      {"a<!-->b-->c", "ac"},
      {"a<!--1--><!--2--><!x>b", "ab"},
      {"a<!>b", "ab"},
      {"a<!-x>b", "ab"},
      {"a< b", "a< b"},  // a less-than sign before a blank is text
      {"a <3", "a <3"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(Lex(c.page)), c.text) << c.page;
}

// The symbols before the comment come first, the text just before it included; the symbol
// after them reports the open comment.
TEST(HtmlLexer, EndOfInputInsideACommentFails) {
  struct TCase {
    const char* Page;
    const char* Text;
  } cases[] = {{"a<!-- open", "a"}, {"a b<!DOCTYPE", "a b"}, {"<p>a<!-- x --", "a"}, {"<!", ""}, {"x<!-#y", "x"}};
  for (const TCase& c : cases) {
    THtmlLexer lexer;
    lexer.BeginDocument(c.Page);
    lexer.NextChar();
    std::string text;
    try {
      for (lexer.NextSymbol(); lexer.Sy() != EofSy; lexer.NextSymbol())
        if (lexer.Sy() == TextSy) text += lexer.Token().Text();
      ADD_FAILURE() << c.Page;
    } catch (const EParseError& e) {
      EXPECT_EQ(e.Message(), "Open Comment at End of HTML File");
    }
    EXPECT_EQ(text, c.Text) << c.Page;
  }
}

TEST(HtmlLexer, CommentSuppressionReadsCommentsAsText) {
  THtmlLexer lexer;
  lexer.BeginDocument("<!--x-->");
  lexer.SetCommentSuppression(true);
  lexer.NextChar();
  std::string text;
  for (lexer.NextSymbol(); lexer.Sy() != EofSy; lexer.NextSymbol()) text += lexer.Token().Text();
  EXPECT_EQ(text, "<!--x-->");
}

TEST(HtmlLexer, Tags) {
  struct Case {
    const char* page;
    const char* names;
  } cases[] = {
      {"<B>x</b>", "B Text /B Eof "},
      {"<li></li>", "LI UnknownTag Eof "},
      {"<foo bar=1></foo>", "UnknownTag UnknownTag Eof "},
      {"</ >", "UnknownTag Eof "},
      {"<table border><tr><td>", "TABLE TR TD Eof "},
      {"<wrap><selected>", "WRAP SELECTED Eof "},
      {"<b\r\n>x", "B Text Eof "},
      {"<b", "B Eof "},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(Lex(c.page)), c.names) << c.page;
}

TEST(HtmlLexer, HeadingLevels) {
  struct Case {
    const char* page;
    Symb sy;
    int level;
  } cases[] = {{"<h2>", HSy, 2}, {"<H 3>", HSy, 3}, {"</h6>", HEndSy, 6},
               {"<h7>", HSy, 0}, {"<h>", HSy, 0},   {"<h0>", HSy, 0}};
  for (const Case& c : cases) {
    THtmlLexer lexer;
    lexer.BeginDocument(c.page);
    lexer.NextChar();
    lexer.NextSymbol();
    EXPECT_EQ(lexer.Sy(), c.sy) << c.page;
    EXPECT_EQ(lexer.HeadingLevel(), c.level) << c.page;
    lexer.NextSymbol();
    EXPECT_EQ(lexer.Sy(), EofSy) << c.page;
  }
}

TEST(HtmlLexer, LowerCaseHeadingWithAlignment) {
  auto attrs = AttributesOf("<h2 align=center>");
  const TAttribute* align = nullptr;
  ASSERT_TRUE(attrs.Find(AlignAttr, align));
  EXPECT_EQ(AlignmentFromWord(align->Text), 2);
}

TEST(HtmlLexer, Attributes) {
  struct Expect {
    Symb symbol;
    const char* text;
    int32_t value;
  };
  struct Case {
    const char* tag;
    std::vector<Expect> attributes;
  } cases[] = {
      {"<td width=\"50%\">", {{WidthAttr, "50%", 50}}},
      {"<td width=50%>", {{WidthAttr, "50%", 50}}},
      {"<td width=50 %>", {{WidthAttr, "50%", 50}}},
      {"<td width=\"50%%\">", {{WidthAttr, "50%%", 0}}},
      {"<td width=\" 30 \">", {{WidthAttr, " 30 ", 30}}},
      {"<table border>", {{BorderAttr, "", 1}}},
      {"<table border=0 cellpadding=4>", {{BorderAttr, "0", 0}, {CellPaddingAttr, "4", 4}}},
      {"<table border=yes>", {{BorderAttr, "yes", 1}}},
      {"<img width=20px>", {{WidthAttr, "20px", 0}}},
      {"<input value=-5 size=+2>", {{ValueAttr, "-5", -5}, {SizeAttr, "+2", 2}}},
      {"<input value=99999999999>", {{ValueAttr, "99999999999", 0}}},
      {"<table width=2147483647 height=\"-2147483648\">", {{WidthAttr, "2147483647", 32767}, {HeightAttr, "-2147483648", -32767}}},
      {"<ol start=32768>", {{StartAttr, "32768", 32767}}},
      {"<img alt='say \"hi\"' src=a.gif>", {{AltAttr, "say \"hi\"", 0}, {SrcAttr, "a.gif", 0}}},
      {"<a href=\"p.htm?a=1&amp;b=2\">", {{HrefAttr, "p.htm?a=1&b=2", 0}}},
      {"<a href=\"a&b\">", {{HrefAttr, "a&b", 0}}},
      {"<a href=\"line\r\nbreak\tx\">", {{HrefAttr, "linebreak x", 0}}},
      {"<a href=page.htm target=_top>", {{HrefAttr, "page.htm", 0}, {TargetAttr, "_top", 0}}},
      {"<p align = right>", {{AlignAttr, "right", 0}}},
      {"<input checked type=radio>", {{CheckedAttr, "", 0}, {TypeAttr, "radio", 0}}},
      {"<font class=x color=red>", {{UnknownAttr, "x", 0}, {ColorAttr, "red", 0}}},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html\">",
       {{HttpEquivAttr, "Content-Type", 0}, {ContentAttr, "text/html", 0}}},
      {"<td width2=3>", {{WidthAttr, "", 0}}},  // a digit ends the name; the rest is junk
      {"<img src=a \"junk\" alt=b>", {{SrcAttr, "a", 0}}},
      {"<a href=\"open", {{HrefAttr, "open", 0}}},
      {"<td nowrap>", {{NoWrapAttr, "", 0}}},
  };
  for (const Case& c : cases) {
    auto attrs = AttributesOf(c.tag);
    ASSERT_EQ(attrs.Count(), static_cast<int>(c.attributes.size())) << c.tag;
    for (int i = 0; i < attrs.Count(); ++i) {
      EXPECT_EQ(attrs.Items(i).Symbol, c.attributes[i].symbol) << c.tag << " #" << i;
      EXPECT_EQ(attrs.Items(i).Text, c.attributes[i].text) << c.tag << " #" << i;
      EXPECT_EQ(attrs.Items(i).Value, c.attributes[i].value) << c.tag << " #" << i;
    }
  }
}

TEST(HtmlLexer, OnlySomeTagsReplaceTheKeptAttributes) {
  THtmlLexer lexer;
  lexer.BeginDocument("<p align=right><b class=x><li type=a></p><td width=5>");
  lexer.NextChar();
  const TAttribute* a = nullptr;
  for (Symb expected : {PSy, BSy, LISy, PEndSy}) {
    lexer.NextSymbol();
    EXPECT_EQ(lexer.Sy(), expected);
    ASSERT_TRUE(lexer.Attributes().Find(AlignAttr, a)) << SymbolName(expected);
    EXPECT_EQ(a->Text, "right");
  }
  lexer.NextSymbol();
  EXPECT_FALSE(lexer.Attributes().Find(AlignAttr, a));
  EXPECT_TRUE(lexer.Attributes().Find(WidthAttr, a));
}

TEST(HtmlLexer, LineEndsAndSourcePositions) {
  THtmlLexer lexer;
  lexer.BeginDocument("a\r\nb\nc\rd\n\re\r\n\r\nf\t");
  lexer.SetInPreformatted(true);
  lexer.NextChar();
  EXPECT_EQ(lexer.SourcePos(), 0);
  lexer.NextSymbol();
  EXPECT_EQ(lexer.Sy(), TextSy);
  EXPECT_EQ(lexer.Token().Text(), "a\rb\rc\rd\re\r\rf ");
  EXPECT_EQ(lexer.Token().Positions(),
            (std::vector<int32_t>{0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 13, 15, 16}));
  lexer.NextSymbol();
  EXPECT_EQ(lexer.Sy(), EofSy);
  EXPECT_EQ(lexer.SourcePos(), 16);  // end of input does not advance the position
}

TEST(HtmlLexer, BlanksCollapseOutsidePreformattedText) {
  struct Case {
    bool pre;
    bool noBreak;
    const char* page;
    const char* text;
  } cases[] = {{false, false, "a \t\r\n  b", "a b"},
               {false, false, "\r\n a", " a"},
               {false, true, "a   b", "a\x05" "b"},
               {true, false, "a \t b", "a   b"},
               // single blanks between words, and a blank before a comment joining the one after it
               {false, false, "one two three", "one two three"},
               {false, false, "a <!-- c --> b", "a b"},
               {false, true, "a b", "a\x05" "b"},
               {true, false, "a b  c", "a b  c"}};
  for (const Case& c : cases) {
    THtmlLexer lexer;
    lexer.BeginDocument(c.page);
    lexer.SetInPreformatted(c.pre);
    lexer.SetNoBreak(c.noBreak);
    lexer.NextChar();
    lexer.NextSymbol();
    EXPECT_EQ(lexer.Token().Text(), c.text) << c.page;
  }
}

TEST(HtmlLexer, TagPositionAndTextPositions) {
  THtmlLexer lexer;
  lexer.BeginDocument("ab <i>cd</i>");
  lexer.NextChar();
  lexer.NextSymbol();
  EXPECT_EQ(lexer.Token().Positions(), (std::vector<int32_t>{0, 1, 2}));
  lexer.NextSymbol();
  EXPECT_EQ(lexer.Sy(), ISy);
  EXPECT_EQ(lexer.TagPos(), 3);
  lexer.NextSymbol();
  EXPECT_EQ(lexer.Token().Positions(), (std::vector<int32_t>{6, 7}));
  lexer.NextSymbol();
  EXPECT_EQ(lexer.TagPos(), 8);
}

TEST(HtmlLexer, WordsAndTheirBlanksKeepTheirPositions) {
  auto symbols = Lex("ab cd  e\r\nf");
  ASSERT_EQ(Names(symbols), "Text Eof ");
  EXPECT_EQ(symbols[0].text, "ab cd e f");
  EXPECT_EQ(symbols[0].positions, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 7, 8, 10}));
}

TEST(HtmlLexer, LongTextArrivesInRunsOfAtMostHundredCharacters) {
  std::string page(250, 'x');
  page += "<b>";
  auto symbols = Lex(page);
  ASSERT_EQ(Names(symbols), "Text Text Text B Eof ");
  EXPECT_EQ(symbols[0].text.size(), 100u);
  EXPECT_EQ(symbols[1].text.size(), 100u);
  EXPECT_EQ(symbols[2].text.size(), 50u);
  EXPECT_EQ(symbols[1].positions.front(), 100);
  EXPECT_EQ(symbols[2].positions.back(), 249);
}

TEST(HtmlLexer, ByteTwentySixIsAnOrdinaryCharacter) {
  auto symbols = Lex(std::string("a\x1A" "b<a href=\"x\x1Ay\">c"));
  EXPECT_EQ(Names(symbols), "Text OtherChar Text A Text Eof ");
  EXPECT_EQ(symbols[1].text, "\x1A");
  EXPECT_EQ(symbols[1].positions, std::vector<int32_t>{1});
  THtmlLexer lexer;
  lexer.BeginDocument(std::string("<a href=\"x\x1Ay\">"));
  lexer.NextChar();
  lexer.NextSymbol();
  EXPECT_EQ(lexer.Attributes().Items(0).Text, "x\x1Ay");
  EXPECT_EQ(TextOf(Lex(std::string("<!-- \x1A -->z<!\x1A>"))), "z");
}

TEST(HtmlLexer, ControlCharactersAreLoneCharacters) {
  auto symbols = Lex(std::string("a\x01\0b", 4));
  EXPECT_EQ(Names(symbols), "Text OtherChar OtherChar Text Eof ");
  EXPECT_EQ(symbols[2].text, std::string(1, '\0'));
}

TEST(HtmlLexer, PageEndingInParagraphEndOrBreakReadsOneMoreBlank) {
  EXPECT_EQ(Names(Lex("a</p>")), "Text /P Text Eof ");
  EXPECT_EQ(Names(Lex("a<br>")), "Text BR Text Eof ");
  EXPECT_EQ(Names(Lex("a<b>")), "Text B Eof ");
  EXPECT_EQ(Names(Lex("a<br> ")), "Text BR Text Eof ");
  EXPECT_EQ(Lex("a</p>")[2].text, " ");
}

TEST(HtmlLexer, IncludeCommentsReadTheHandlersText) {
  THtmlLexer lexer;
  std::vector<std::string> calls;
  lexer.OnInclude = [&](platform::TObject*, const AnsiString& command, platform::TStringList* params,
                        AnsiString& text) {
    calls.push_back(command + "|" + params->Text());
    if (command == "include") text = "<i>in</i><!--#include file=nested-->";
  };
  auto symbols = Lex(lexer, "a<!--#include file=\"x.htm\" Virtual='v' -->b<!--#echo-->c");
  EXPECT_EQ(Names(symbols), "Text I Text /I Text Eof ");
  EXPECT_EQ(TextOf(symbols), "ainbc");
  // Included characters carry the position of the comment's '>' in the main text.
  EXPECT_EQ(symbols[2].positions, (std::vector<int32_t>{41, 41}));
  EXPECT_EQ(symbols[4].positions, (std::vector<int32_t>{42, 55}));
  ASSERT_EQ(calls.size(), 2u);  // not searched again inside the included text
  EXPECT_EQ(calls[0], "include|FILE=\"x.htm\"\r\nVIRTUAL=\"v\"\r\n");
  EXPECT_EQ(calls[1], "echo|");
}

TEST(HtmlLexer, IncludeCommentsWithoutAHandlerAreComments) {
  EXPECT_EQ(TextOf(Lex("a<!--#include file=x -->b")), "ab");
}

TEST(HtmlLexer, ContentClearsTheParagraphFlag) {
  struct Case {
    const char* page;
    bool stillSet;
  } cases[] = {{"<b>", true},   {"<p>", true},      {"</p>x", true}, {"<!-- -->", true},
               {"x", false},    {"<br>", false},    {"<h1>", false}, {"<hr>", false},
               {"<img>", false}, {"<table>", false}, {"<input>", false}, {"<textarea>", false},
               {"<select>", false}, {"&amp;", false}};
  for (const Case& c : cases) {
    THtmlLexer lexer;
    lexer.BeginDocument(c.page);
    lexer.NextChar();
    lexer.SetParagraphJustOpened(true);
    lexer.NextSymbol();
    EXPECT_EQ(lexer.ParagraphJustOpened(), c.stillSet) << c.page;
  }
}

TEST(HtmlLexer, DeepAndLongInputDoesNotExhaustTheStack) {
  std::string page;
  for (int i = 0; i < 100000; ++i) page += "<!---->";
  for (int i = 0; i < 100000; ++i) page += "<div>";
  page += std::string(1000, 'Z') + "x";
  auto symbols = Lex(page);
  EXPECT_EQ(symbols.size(), 100000u + 11u + 1u);
  EXPECT_EQ(symbols.front().sy, DivSy);
  EXPECT_EQ(symbols[100000].sy, TextSy);
}

TEST(HtmlLexer, ReusedForAnotherDocument) {
  THtmlLexer lexer;
  EXPECT_THROW(Lex(lexer, "<p align=left>x<!-- open"), EParseError);
  auto symbols = Lex(lexer, "y");
  EXPECT_EQ(Names(symbols), "Text Eof ");
  EXPECT_EQ(symbols[0].positions, std::vector<int32_t>{0});
  EXPECT_EQ(lexer.Attributes().Count(), 0);
}

TEST(HtmlLexer, TokensConcatenateWithTheirPositions) {
  TokenObj a, b;
  a.AddChar('x', 4);
  b.AddRun("yz", 2, 10);
  a.Concat(b);
  EXPECT_EQ(a.Text(), "xyz");
  EXPECT_EQ(a.Positions(), (std::vector<int32_t>{4, 10, 11}));
  a.Clear();
  EXPECT_TRUE(a.Empty());
  EXPECT_TRUE(a.Positions().empty());
}
