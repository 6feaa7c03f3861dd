#include <gtest/gtest.h>

#include "htmlview/layout/HorzLine.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"

using namespace htmlview;

namespace {

// One letter per section kind: S text (with its text), P paragraph space, H heading space, R rule.
std::string Shape(const TSectionList& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    TSectionBase& s = list.Items(i);
    if (auto* t = dynamic_cast<TSection*>(&s)) {
      if (t->Buff().empty()) continue;  // empty sections are kept, but say nothing here
      out += "S" + std::to_string(t->Justify()) + "(" + t->Buff() + ")";
    } else if (dynamic_cast<TParagraphSpace*>(&s)) out += "P";
    else if (auto* h = dynamic_cast<THeadingSpace*>(&s)) out += "H" + std::to_string(h->Level());
    else if (dynamic_cast<THorzLine*>(&s)) out += "R";
    out += " ";
  }
  return out;
}

struct TParsed {
  TSectionList List;
  ThlParser Parser;
  explicit TParsed(const std::string& page) { Parser.ParseHtml(page, &List, nullptr, nullptr, nullptr, nullptr); }
};

TEST(HtmlParserTest, BuildsSections) {
  struct TCase {
    const char* Page;
    const char* Shape;
  } cases[] = {
      {"Hello", "S1(Hello) "},
      {"<p>a<p align=right>b", "P S1(a) P S3(b) "},
      {"<p><p align=right>text", "P S3(text) "},
      {"a<br>b", "S1(a) S1(b) "},
      {"<p align=center>a<br>b", "P S2(a) S2(b) "},
      {"<h1>Title</h1>text", "H1 S1(Title) H1 S1(text) "},
      {"<h2 align=center>x</h2>", "H2 S2(x) H2 "},
      {"a<hr>b", "S1(a) R S1(b) "},
      {"<center>a</center>b", "S2(a) S1(b) "},
      {"<div align=right>a<center>b</div>c</center>d", "S3(a) S2(b) S3(c) S1(d) "},
      {"<b>bold</b> <unknown>x", "S1(bold x) "},
  };
  for (const TCase& c : cases) {
    TParsed p(c.Page);
    EXPECT_EQ(Shape(p.List), c.Shape) << c.Page;
  }
}

TEST(HtmlParserTest, HeadingFontsAndStyleBits) {
  TParsed p("<h1>T</h1><b><i>x");
  ASSERT_EQ(Shape(p.List), "H1 S1(T) H1 S1(x) ");
  const auto* heading = dynamic_cast<TSection*>(&p.List.Items(2));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->SectionFont().NormalSize(), 24);
  EXPECT_TRUE(heading->SectionFont().Style() & platform::fsBold);
  const auto* after = dynamic_cast<TSection*>(&p.List.Items(p.List.Count() - 1));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->SectionFont().NormalSize(), 12);
  EXPECT_EQ(p.Parser.StyleBits(), 3);
  EXPECT_EQ(p.Parser.FontStackCount(), 0);  // fonts are freed after the parse
}

TEST(HtmlParserTest, TooManyHeadingsOpenJoinTheCurrentSection) {
  std::string page;
  for (int i = 0; i < 30; ++i) page += "<h3>" + std::to_string(i);
  TParsed p(page);
  int headingSpaces = 0;
  for (int i = 0; i < p.List.Count(); ++i) headingSpaces += dynamic_cast<THeadingSpace*>(&p.List.Items(i)) != nullptr;
  EXPECT_EQ(headingSpaces, ThlParser::MaxFontStack - 1);
}

TEST(HtmlParserTest, DocumentTags) {
  TSectionList list(&list);  // owned by a "viewer": META may set the character set
  ThlParser parser;
  std::string metaSeen, sound;
  int loops = 0;
  parser.ParseHtml(
      "<title>The title</title><base href=\"http://x/\" target=main>"
      "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
      "<bgsound src=a.wav loop=3>"
      "<body text=red bgcolor=#00FF00 link=blue vlink=navy olink=yellow background=bg.bmp marginwidth=500>x"
      "<body bgcolor=black>",
      &list, [&](platform::TObject*, const platform::AnsiString& h, const platform::AnsiString&, const platform::AnsiString& c) { metaSeen = h + "|" + c; },
      [&](platform::TObject*, const platform::AnsiString& src, int loop, bool) {
        sound = src;
        loops = loop;
      },
      nullptr, nullptr);
  EXPECT_EQ(parser.Title(), "The title");
  EXPECT_EQ(parser.Base(), "http://x/");
  EXPECT_EQ(parser.BaseTarget(), "main");
  EXPECT_EQ(metaSeen, "Content-Type|text/html; charset=windows-1251");
  EXPECT_EQ(sound, "a.wav");
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(list.FontColor(), platform::clRed);
  EXPECT_EQ(list.Background(), platform::clLime);  // the second BODY is ignored
  EXPECT_EQ(list.VisitedColor(), platform::clNavy);
  EXPECT_TRUE(list.LinksActive());
  EXPECT_EQ(list.BackgroundName(), "bg.bmp");
  EXPECT_EQ(parser.MarginWidth(), 200);
  const auto* text = dynamic_cast<TSection*>(&list.Items(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->SectionFont().Color(), platform::clRed);
  EXPECT_EQ(text->SectionFont().Charset(), platform::RUSSIAN_CHARSET);
}

TEST(HtmlParserTest, BodyAfterTextIsIgnored) {
  TParsed p("text<body bgcolor=red text=blue>");
  EXPECT_EQ(p.List.Background(), platform::clWhite);
  EXPECT_EQ(p.List.FontColor(), platform::clBlack);
}

TEST(HtmlParserTest, ByteTwentySixIsNoEndOfInput) {
  TParsed p(std::string("a\x1A") + "b<hr>");
  EXPECT_EQ(Shape(p.List).back(), ' ');
  EXPECT_NE(Shape(p.List).find("b) R"), std::string::npos);
}

TEST(HtmlParserTest, DeepBlocksAreReadFlat) {
  std::string page;
  for (int i = 0; i < 100000; ++i) page += "<div>";
  page += "deep";
  for (int i = 0; i < 100000; ++i) page += "</div>";
  page += "after";
  TParsed p(page);
  const std::string shape = Shape(p.List);
  EXPECT_NE(shape.find("(deep)"), std::string::npos);
  EXPECT_NE(shape.find("(after)"), std::string::npos);
}

}  // namespace
