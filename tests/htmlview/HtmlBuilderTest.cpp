// Test pages for the document builder: each builds the section tree it should.
#include <gtest/gtest.h>

#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/HorzLine.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/HtmlTable.h"
#include "htmlview/layout/ListItem.h"
#include "htmlview/layout/PreFormated.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionDump.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"

using namespace htmlview;

namespace {

// Declared ahead because Item and Tree call each other: a table prints its cells through Tree,
// which prints the sections in them through Item.
std::string Tree(const TCell& cell);

// One item per section: S text section (alignment), Pre a preformatted line, U/O/D list items
// (level, number label), P paragraph space, H heading space, R rule, T[...] a table with its
// rows and cells. Empty plain text sections are left out.
std::string Item(TSectionBase& s) {
  // The more special kinds are asked for first. List items and preformatted lines are text
  // sections as well, so a check for TSection placed above them would print them as S items.
  if (auto* o = dynamic_cast<TOListItem*>(&s))
    return "O" + std::to_string(o->Level()) + ":" + ListLabel(o->Number(), o->NumType()) + "(" + o->Buff() + ")";
  if (auto* d = dynamic_cast<TDListItem*>(&s)) return "D" + std::to_string(d->Level()) + "(" + d->Buff() + ")";
  if (auto* u = dynamic_cast<TUListItem*>(&s))
    return "U" + std::to_string(u->Level()) + (u->Plain() ? "p" : "") + "(" + u->Buff() + ")";
  if (auto* pre = dynamic_cast<TPreFormated*>(&s)) return "Pre(" + pre->Buff() + ")";
  if (auto* t = dynamic_cast<TSection*>(&s)) {
    // An empty text section gives an empty string, which Tree leaves out together with its
    // separator. An empty preformatted line does not take this path and shows as Pre().
    if (t->Buff().empty()) return "";
    // The digit after S is the alignment value; the level is added when it is not 0. S1L1(quoted)
    // is thus text at alignment 1, one level in.
    return "S" + std::to_string(t->Justify()) + (t->Level() ? "L" + std::to_string(t->Level()) : "") + "(" +
           t->Buff() + ")";
  }
  if (dynamic_cast<TParagraphSpace*>(&s)) return "P";
  if (auto* h = dynamic_cast<THeadingSpace*>(&s)) return "H" + std::to_string(h->Level());
  if (dynamic_cast<THorzLine*>(&s)) return "R";
  if (auto* table = dynamic_cast<ThtmlTable*>(&s)) {
    // Rows go in braces and their cells are parted by bars, as in T[{Pre(in cell)|S1(next)}].
    // Nested tables come out of the same recursion. Captions are not printed.
    std::string out = "T[";
    for (const auto& row : table->Rows()) {
      out += "{";
      for (int c = 0; c < row->Count(); ++c) out += (c ? "|" : "") + Tree(*row->Items(c)->Cell);
      out += "}";
    }
    return out + "]";
  }
  // A kind of section unknown here prints as a question mark, so it breaks the comparison instead
  // of slipping by.
  return "?";
}

std::string Tree(const TCell& cell) {
  std::string out;
  for (int i = 0; i < cell.Count(); ++i) {
    const std::string item = Item(cell.Items(i));
    if (item.empty()) continue;
    if (!out.empty()) out += " ";
    out += item;
  }
  return out;
}

// Parses a page when it is made and keeps the result for the checks. The list is declared first
// and so is destroyed last, after the parser that filled it and the anchors that point at its
// sections.
struct TParsed {
  TSectionList List;
  ThlParser Parser;
  platform::TStringList Anchors;
  explicit TParsed(const std::string& page) { Parser.ParseHtml(page, &List, nullptr, nullptr, nullptr, &Anchors); }
  // The first text section that holds text.
  TSection& Text(int skip = 0) {
    // Counts sections that hold text, list items among them, and passes over skip of those; empty
    // ones do not use up the count. Only the top level is searched, not the cells of tables.
    // Running out throws, which fails the test with a message.
    for (int i = 0; i < List.Count(); ++i)
      if (auto* t = dynamic_cast<TSection*>(&List.Items(i)))
        if (!t->Buff().empty() && skip-- == 0) return *t;
    throw std::runtime_error("no such text section");
  }
};

TEST(HtmlBuilderTest, BuildsTrees) {
  // The expected strings use the notation of Item. For example, an OL of type a starting at 3
  // labels its items c and d, giving O1:c(x) O1:d(y), and a UL with PLAIN inside another gives
  // U2p. Entity names are taken in the case they are written, so &LT; stays as text while &lt;
  // becomes a sign.
  struct TCase {
    const char* Page;
    const char* Tree;
  } cases[] = {
      // Entities and comments.
      {"a &lt; b &amp;&frac12;&#65;&#1103;&LT;&hellip;", "S1(a < b &1/2A\xFF&LT;...)"},  // a 1251 page
      {"a<!-- x -- y -->b<!DOCTYPE html>c<!---->d", "S1(abcd)"},
      // Lists of every type.
      {"<ol type=a start=3><li>x<li><p>y</ol>z", "O1:c(x) O1:d(y) S1(z)"},
      {"<ol start=-2><li>x</ol><ol type=I><li>a<li>b</ol>", "O1:1(x) O1:I(a) O1:II(b)"},
      {"<ol start=2147483647><li>x<li>y</ol>", "O1:32767(x) O1:32768(y)"},  // a start is held in range
      {"<ul><li>a<ul plain><li>b</ul><li>c</ul>", "U1(a) U2p(b) U1(c)"},
      {"<dir><li>a</dir><menu><li>b</menu>", "U1(a) U1(b)"},
      {"<dl><dt>term<dd>def</dl>", "D0(term) D1(def)"},
      {"<blockquote>quoted<p>more</blockquote>after", "S1L1(quoted) P S1L1(more) S1(after)"},
      {"<ul><li>a</ol>b", "U1(a) S1(b)"},  // any list end closes any list
      {"<ul></ul>x", "S1(x)"},
      {"<ul><li>a<hr><center>c</center><li>d</ul>", "U1(a) R S2L1(c) U1(d)"},
      {"<li>stray <b>bold</b><br>next", "U1(stray bold) S1(next)"},
      {"<ul><li>a<table><tr><td>cell</table>b</ul>", "U1(a) T[{S1L1(cell)}] S1L1(b)"},
      // Preformatted text: blanks and line ends kept, tabs read as one blank, tags inside.
      {"<pre>a  b\tc <b>d</b>\r\nline&amp;2<br>\n<h1>x</pre>after",
       "Pre(a  b c d) Pre(line&2) Pre(x) S1(after)"},
      {"<pre>a<p>b</pre>", "Pre(a) Pre(b)"},
      {"<table><tr><td><pre>in cell</td><td>next</table>", "T[{Pre(in cell)|S1(next)}]"},
      // Tables with captions and nesting.
      {"<table><caption>cap</caption><tr><td>a<table><tr><td>b</table></table>",
       "T[{S1(a) T[{S1(b)}]}]"},
      // Headings, rules and blocks around lists.
      {"<h2>T</h2><ul><li>x</ul>", "H2 S1(T) H2 U1(x)"},
      // Unknown, stray and broken markup.
      {"</b></a></font></ul></table></td>x<foo bar=1>y</foo>", "S1(xy)"},
      {"a < b <3 &nosuch; &#7; &#000065;", "S1(a < b <3 &nosuch; &#7; &#000065;)"},
      {"<table>", "T[]"},
      {"<pre>open", "Pre(open)"},
      {"<ol><li>open<ul><li>nested", "O1:1(open) U2(nested)"},
      // A page that ends inside a comment keeps what was built, in tables and lines too.
      {"<table><tr><td>cell<table><tr><td>inner<b><!-- open", "T[{S1(cell) T[{S1(inner)}]}]"},
      {"<pre>line<!-- open", "Pre(line)"},
      // The text just before the open comment is read as well.
      {"<p>one</p><p>two three<!-- open", "P S1(one) P S1(two three)"},
      {"a<b>bold<!DOCTYPE", "S1(abold)"},
  };
  for (const TCase& c : cases) {
    // A new list and parser for each page, so that nothing a broken page leaves open can reach the
    // next case.
    TParsed p(c.Page);
    EXPECT_EQ(Tree(p.List), c.Tree) << c.Page;
  }
}

TEST(HtmlBuilderTest, InlineFormattingMakesFontRuns) {
  TParsed p("n<b>b<i>bi</b>i<u>u</u><s>s</s></i><strike>x</strike><tt>t</tt><sub>2</sub><sup>3</sup>e");
  EXPECT_EQ(p.Text().Buff(), "nbbiiusxt23e");
  EXPECT_EQ(DescribeFontRuns(p.Text()), "0:12 1:12b 2:12bi 4:12i 5:12iu 6:12is 7:12s 8:10f 9:9_ 10:9^ 11:12");
}

TEST(HtmlBuilderTest, FontsAndBaseFont) {
  // Without BASEFONT the size is 3, shown as 12 points. Size 5 is 18, so +1 on top of it is size 6
  // at 24, and -1 from the default is size 2 at 10. Values outside the range are held at its ends:
  // 9 acts as 7 with 36 points, 0 as 1 with 8.
  struct TCase {
    const char* Page;
    const char* Runs;
  } cases[] = {
      {"<basefont size=5>a<font size=+1>b</font>c", "0:18 1:24 2:18"},
      {"<font size=-1>a</font><font size=7>b</font><font size=9>c</font><font size=0>d", "0:10 1:36 2:36 3:8"},
      {"x<basefont size=7><font size=+1>late basefont is ignored", "0:12 1:14"},
      {"<font>a</font>b", "0:12 1:12"},                 // a FONT without attributes pushes all the same
      {"<b><font>a</b></font>b", "0:12b 1:12"},
      {"<big>a<big>b</big></big><small>c<small>d<small>e", "0:14 1:18 2:10 3:8 4:8"},
      {"<tt>a<big>b</big><font size=2>c</font></tt>", "0:10f 1:12f 2:10f 3:12"},
      {"<h1>heading <big>x</big> <small>y</small>", "0:24b 8:36b 9:24b 10:18b 11:24b"},
  };
  for (const TCase& c : cases) {
    TParsed p(c.Page);
    EXPECT_EQ(DescribeFontRuns(p.Text()), c.Runs) << c.Page;
  }
  // The first name of a FACE list is used with its blanks cut off. If that name is empty, as
  // before the comma in the second FONT, the document's own font is expected and the x behind the
  // comma is not tried.
  TParsed p("<font face=\" Arial , Helvetica\" color=red>a</font><font face=\",x\">b");
  const TSection& s = p.Text();
  EXPECT_EQ(s.Fonts().Items(0).TheFont().Name(), "Arial");
  EXPECT_EQ(s.Fonts().Items(0).TheFont().Color(), platform::clRed | platform::PaletteRelativeBit);
  EXPECT_EQ(s.Fonts().Items(1).TheFont().Name(), p.List.FontName());
}

TEST(HtmlBuilderTest, AFontColourInsideALinkWins) {
  TParsed p("<a href=x.htm>a<font color=red>b</font>c<br><font color=green>d</font></a>e");
  const platform::TColor link = p.List.LinkColor() | platform::PaletteRelativeBit;
  const TSection& first = p.Text();
  // The three runs are a, b and c. The check stops the test on another count, since the lines
  // below index the runs.
  ASSERT_EQ(first.Fonts().Count(), 3);
  EXPECT_EQ(first.Fonts().Items(0).TheFont().Color(), link);
  EXPECT_FALSE(first.Fonts().Items(0).OwnColor());
  EXPECT_EQ(first.Fonts().Items(1).TheFont().Color(), platform::clRed | platform::PaletteRelativeBit);
  EXPECT_TRUE(first.Fonts().Items(1).OwnColor());
  EXPECT_EQ(first.Fonts().Items(1).UrlTarget().Url, "x.htm");
  EXPECT_EQ(first.Fonts().Items(2).TheFont().Color(), link);
  const TSection& second = p.Text(1);  // after the line break, still in the link
  ASSERT_EQ(second.Fonts().Count(), 2);
  // Green is set inside the link on the new line, so it wins over the link's colour while the run
  // still leads to the link's address.
  EXPECT_EQ(second.Fonts().Items(0).TheFont().Color(), platform::clGreen | platform::PaletteRelativeBit);
  EXPECT_EQ(second.Fonts().Items(0).UrlTarget().Url, "x.htm");
  EXPECT_EQ(second.Fonts().Items(1).TheFont().Color(), p.List.FontColor());
}

// Sections that start in the same plain font share that run: a change at a section's start
// (a font, a link, a script) is that section's alone.
TEST(HtmlBuilderTest, ARunAfterALineBreakIsTheSectionsOwn) {
  // The runs of the text sections are joined with bars, so one string covers a whole page. In
  // 0:12b 1:12 the section holds the one letter b: the run at 1 lies behind the text and records
  // the font left after the closing tag. The sections before and after must keep their plain 0:12.
  struct TCase {
    const char* Page;
    const char* Runs;  // of each text section
  } cases[] = {
      {"a<br><b>b</b><br>c", "0:12 | 0:12b 1:12 | 0:12"},
      {"a<br><a href=x>b</a><br>c", "0:12 | 0:12u@x 1:12 | 0:12"},
      {"a<br><sub>b</sub><br>c", "0:12 | 0:9_ 1:12 | 0:12"},
      {"<b>a<br></b>b<br><br>c", "0:12b | 0:12 | 0:12 | 0:12"},
  };
  for (const TCase& c : cases) {
    TParsed p(c.Page);
    std::string runs;
    for (int i = 0; i < p.List.Count(); ++i)
      if (auto* t = dynamic_cast<TSection*>(&p.List.Items(i)); t && !t->Buff().empty())
        runs += (runs.empty() ? "" : " | ") + DescribeFontRuns(*t);
    EXPECT_EQ(runs, c.Runs) << c.Page;
  }
  TParsed p("a<br><br>b");
  // Addresses are compared, not values: both sections must hold the very same run object. The
  // second BR makes a section that counts as text too, which puts b third, at Text(2).
  EXPECT_EQ(&p.Text().Fonts().Items(0), &p.Text(2).Fonts().Items(0));
  EXPECT_EQ(&p.Text().SectionFont(), &p.Text(2).SectionFont());
}

TEST(HtmlBuilderTest, FontStackHoldsTwentyFiveFonts) {
  std::string page;
  // Forty opening tags overrun the stack of 25, and as many closing tags then ask for more than it
  // holds. The a must still be 8 points, the b must be back at 12, and TT must still work
  // afterwards; its run at 2 lies just behind the text ab.
  for (int i = 0; i < 40; ++i) page += "<font size=1>";
  page += "a";
  for (int i = 0; i < 40; ++i) page += "</font>";
  page += "b<tt>";
  TParsed p(page);
  EXPECT_EQ(DescribeFontRuns(p.Text()), "0:8 1:12 2:10f");
}

TEST(HtmlBuilderTest, LinksAndAnchors) {
  TParsed p("<a name=\"#Top\">t</a><a href=x.htm target=main>li<font color=red>nk</a>after"
            "<a href=\"\">not a link</a><a href=a><a href=b>b</a>");
  const TSection& s = p.Text();
  // The text is t, li, nk, after, not a link, b, which puts the starts at 0, 1, 3, 5, 10 and 20.
  // The empty HREF makes no link, so no run begins at 10. The second of two nested links takes
  // over from the first, and the b leads to b alone.
  EXPECT_EQ(DescribeFontRuns(s), "0:12 1:12u@x.htm 3:12u@x.htm 5:12 20:12u@b 21:12");
  EXPECT_EQ(s.Fonts().Items(1).UrlTarget().Target, "main");
  // The font left open inside the link ends with it.
  EXPECT_EQ(s.Fonts().Items(3).TheFont().Color(), p.List.FontColor());
  ASSERT_EQ(p.Anchors.Count(), 1);
  // Anchor names are kept without the leading # and in upper case, and the object stored with a
  // name is the section it stands in.
  EXPECT_EQ(p.Anchors.Strings(0), "TOP");
  EXPECT_EQ(p.Anchors.Objects(0), &s);
  EXPECT_EQ(p.List.LinkList().size(), 3u);
}

TEST(HtmlBuilderTest, NoBreakAndWordBreaks) {
  TParsed p("a b <nobr>c d<wbr>e</nobr> f");
  // Inside NOBR the blank turns into the no-break character A0, and WBR leaves an ordinary blank
  // where a line may break. The literal is split because the d after \xA0 would otherwise be read
  // as another hex digit.
  EXPECT_EQ(p.Text().Buff(), "a b c\xA0" "d e f");
}

TEST(HtmlBuilderTest, ImagesAndMaps) {
  TParsed p("<img src=a.gif usemap=#m><map name=m><area shape=rect coords=0,0,9,9 href=r.htm>text"
            "<area shape=circ coords=5,5,5 nohref></map>"
            "<map name=broken><b><i>x<u>y</map>");
  const TSection& s = p.Text();
  ASSERT_EQ(s.Images().size(), 1u);
  EXPECT_EQ(s.Images()[0]->Source, "a.gif");
  // An image takes one character in the text, so the mark is at 0 and y at 1.
  EXPECT_EQ(s.Buff(), std::string(1, ImageMark) + "y");  // the map's text is not shown
  // The broken map is not kept, and the good one is stored under its name in upper case. Its area
  // with NOHREF counts as well as the one with an address.
  ASSERT_EQ(p.List.MapList().size(), 1u);
  EXPECT_EQ(p.List.MapList()[0]->MapName, "M");
  EXPECT_EQ(p.List.MapList()[0]->AreaCount(), 2);
  // The abandoned map leaves its third tag to the page: the U underlines y.
  EXPECT_EQ(DescribeFontRuns(s), "0:12 1:12u");
}

TEST(HtmlBuilderTest, Scripts) {
  std::string seen;
  TSectionList list;
  // Records each script as name, language and text parted by bars and closed with #, so one string
  // shows what was passed on and in what order.
  list.OnScript = [&](platform::TObject*, const platform::AnsiString& name, const platform::AnsiString& language,
                      const platform::AnsiString& script) { seen += name + "|" + language + "|" + script + "#"; };
  ThlParser parser;
  parser.ParseHtml("a<script language=js name=s1>\nif (a<b) x = '</b>';\n<!-- c -->\n</SCRIPT >b"
                   "<script>\n<!-- never closed",
                   &list, nullptr, nullptr, nullptr, nullptr);
  // The script's text arrives untouched by the markup reader: a<b, the quoted closing tag and the
  // comment are all still there, and line ends come as CR LF. The closing tag is found in upper
  // case and with a blank before its bracket. A script that the page never closes is handed over
  // too, up to the end of the page.
  EXPECT_EQ(seen, "s1|js|\r\nif (a<b) x = '</b>';\r\n<!-- c -->\r\n#||\r\n<!-- never closed#");
  EXPECT_EQ(Tree(list), "S1(ab)");

  // With no handler set, the scripts' text must be dropped just the same and not show up on the
  // page.
  TParsed without("a<script>x<y</script>b<script><!-- c --></script>d");
  EXPECT_EQ(Tree(without.List), "S1(abd)");
}

TEST(HtmlBuilderTest, CyrillicPages) {
  const std::string text = platform::Ru("Привет, мир");
  for (bool meta : {false, true}) {
    TSectionList list(&list);  // a document of a viewer: META may set the character set
    ThlParser parser;
    const std::string head = meta ? "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">" : "";
    parser.ParseHtml(head + "<p>" + text, &list, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Tree(list), "P S1(" + text + ")");
    // The P puts a paragraph space in front, so the text is the last section.
    const auto& s = dynamic_cast<const TSection&>(list.Items(list.Count() - 1));
    // The text comes out alike in both rounds; META changes just the character set of the font,
    // which otherwise is the list's own.
    EXPECT_EQ(s.Fonts().Items(0).TheFont().Charset(), meta ? platform::RUSSIAN_CHARSET : list.Charset()) << meta;
  }
}

TEST(HtmlBuilderTest, PlainText) {
  TSectionList list;
  ThlParser parser;
  // The parser reads a page with a title first, so that the check on Title below can show that the
  // next page starts afresh.
  parser.ParseHtml("<title>old</title>", &list, nullptr, nullptr, nullptr, nullptr);
  list.Clear();
  parser.ParsePlainText("a <b>&amp;\tc\r\n\r\nlast<!-- gone -->\x01", &list, nullptr);
  // Tags and entities stay as they are written and a tab turns into one blank. The two line ends
  // in a row give the empty Pre() in the middle. The comment is left out even in plain text, and
  // so is the control character after it.
  EXPECT_EQ(Tree(list), "Pre(a <b>&amp; c) Pre() Pre(last)");
  EXPECT_EQ(DescribeFontRuns(dynamic_cast<TSection&>(list.Items(0))), "0:10f");
  EXPECT_EQ(parser.Title(), "");  // nothing of the last page stays
  list.Clear();
  parser.ParsePlainText("a<!-- open comment", &list, nullptr);
  EXPECT_EQ(Tree(list), "Pre(a)");
}

TEST(HtmlBuilderTest, LongPreformattedLinesAndRuns) {
  const std::string line(450, 'x');
  // Long enough to tell if a line or a run of text were cut in pieces: each has to come back
  // whole, in one section.
  TParsed p("<pre>" + line + "</pre>" + std::string(250, 'y'));
  EXPECT_EQ(Tree(p.List), "Pre(" + line + ") S1(" + std::string(250, 'y') + ")");
}

TEST(HtmlBuilderTest, FormsOfEveryControl) {
  // The user interface is state shared by the whole process. It is reset here and again at the
  // end, so neither earlier tests nor this one can affect the others.
  platform::ResetUi();
  TParsed p("<form action=go.cgi method=post>"
            "<input name=t value=hi> <input type=password name=p> <input type=checkbox name=c checked>"
            "<input type=radio name=r value=1 checked><input type=hidden name=h value=x>"
            "<input type=submit name=s value=Send><input type=reset><input type=image src=b.gif name=i>"
            "<select name=s1><option value=1>One<option selected>  Two  <b>bold</b></select>"
            "<select name=m multiple size=3><option>A<option selected value=bv>B</option>text</select>"
            "<textarea name=ta>line1\na &lt; b <b>\n<tail</textarea>after"
            "</form><input name=outside><textarea name=empty></TEXTAREA  >");
  // After the three controls parted by blanks come the radio, submit and reset marks, the image
  // mark, then two selects and the text area. The hidden field leaves no mark in the text, though
  // it counts among the form's 11 controls. The last two marks are the controls outside the form.
  EXPECT_EQ(p.Text().Buff(), std::string(1, ControlMark) + " " + ControlMark + " " + ControlMark +
                                        std::string(3, ControlMark) + ImageMark + std::string(3, ControlMark) +
                                        "after" + std::string(2, ControlMark));
  ASSERT_EQ(p.List.HtmlFormList().size(), 2u);  // the FORM, and the form of the controls outside it
  ThtmlForm& form = *p.List.HtmlFormList()[0];
  EXPECT_EQ(form.Action(), "go.cgi");
  EXPECT_EQ(form.ControlList().size(), 11u);
  EXPECT_EQ(p.List.HtmlFormList()[1]->ControlList().size(), 2u);

  // Controls are numbered in page order from 0, the hidden one included, so the first SELECT is 8
  // and the second 9.
  auto* combo = dynamic_cast<TComboFormControlObj*>(form.ControlList()[8].get());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->Options().Count(), 2);
  // Blanks around an option are cut off, double ones inside become one, and the B tags are dropped
  // while their text stays.
  EXPECT_EQ(combo->Options().Strings(1), "Two bold");
  auto* list = dynamic_cast<TListBoxFormControlObj*>(form.ControlList()[9].get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Options().Count(), 2);

  std::vector<std::string> lines;
  // Collects the name=value lines in the order they are sent. The submit, reset and image controls
  // add none here, while the empty password does. A checked box without a value sends on, and an
  // option without one sends its text.
  p.List.OnFormSubmit = [&](const platform::AnsiString&, const platform::AnsiString&, const platform::AnsiString&,
                            const platform::AnsiString&, std::unique_ptr<platform::TStringList> results) {
    for (int i = 0; i < results->Count(); ++i) lines.push_back(results->Strings(i));
  };
  // Laid out on a window, the controls take the page's values.
  platform::TForm* window = platform::TForm::Create<platform::TForm>(&*platform::Application);
  // The controls need a window to stand on before the layout, and Submit reads their values
  // afterwards, so the order of these calls matters.
  p.List.SetControlParent(window);
  platform::TBitmap bitmap;
  bitmap.SetSize(1, 1);
  int32_t curs = 0, maxWidth = 0;
  p.List.DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 600);
  form.Submit();
  EXPECT_EQ(lines, (std::vector<std::string>{"t=hi", "p=", "c=on", "r=1", "h=x", "s1=Two bold", "m=bv",
                                             "ta=line1\r\na < b <b>\r\n<tail"}));
  // The list goes first: its controls stand on the window, which must not be taken down by the
  // reset while they are still in use.
  p.List.Clear();
  platform::ResetUi();
}

TEST(HtmlBuilderTest, ListItemsLayOutOneLineHigh) {
  TParsed p("<ul><li>a<ol><li>b</ol><li>c</ul><blockquote>d</blockquote>x<li>e<p>f");
  ASSERT_EQ(Tree(p.List), "U1(a) O2:1(b) U1(c) S1L1(d) S1(x) U1(e) P S1(f)");
  platform::TBitmap bitmap;
  bitmap.SetSize(1, 1);
  int32_t curs = 0, maxWidth = 0;
  const int32_t height = p.List.DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 600);
  // The six text sections before f are a, b, c, d, x and e. Each must be as high as f, which shows
  // that a list mark or indent adds nothing to a line.
  const int32_t line = p.Text(6).SectionHeight;  // f, outside any list
  ASSERT_GT(line, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.Text(i).SectionHeight, line) << i;
  // Seven lines of text and two paragraph spaces have to fit in less than ten line heights.
  EXPECT_LT(height, 10 * line);
  // A list item is indented 35 pixels a level, a stray LI 15.
  ASSERT_FALSE(p.Text(1).Lines().empty());
  ASSERT_FALSE(p.Text(5).Lines().empty());
  // Item b is at level 2, so 2 x 35 gives 70.
  EXPECT_EQ(p.Text(1).Lines()[0].LineX, 70);
  EXPECT_EQ(p.Text(5).Lines()[0].LineX, 15);
}

TEST(HtmlBuilderTest, ParserIsReusedPageAfterPage) {
  TSectionList list;
  ThlParser parser;
  // Answers an include comment with its own command in bold. The tree below shows inc without the
  // tags, so the returned text is read as markup and not shown as it is.
  auto include = [](platform::TObject*, const platform::AnsiString& command, platform::TStringList*,
                    platform::AnsiString& text) { text = "<b>" + command + "</b>"; };
  parser.ParseHtml("<title>One</title><form action=one><input name=a><!--#inc-->", &list, nullptr, nullptr, include,
                   nullptr);
  EXPECT_EQ(Tree(list), std::string("S1(") + ControlMark + "inc)");
  list.Clear();
  // The last page's form went with it: a control now makes a form of its own.
  parser.ParseHtml("<input name=b><a href=x>open link", &list, nullptr, nullptr, nullptr, nullptr);
  // The first page had a title and this one has none; the old title must not remain.
  EXPECT_EQ(parser.Title(), "");
  ASSERT_EQ(list.HtmlFormList().size(), 1u);
  EXPECT_EQ(list.HtmlFormList()[0]->Action(), "");
  list.Clear();
  // The page before ended inside a link. Plain text must now come out as 0:12, without underline
  // or address.
  parser.ParseHtml("plain", &list, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(DescribeFontRuns(dynamic_cast<TSection&>(list.Items(0))), "0:12");  // no link left open
}

}  // namespace

// Lengths a page gives are held in range where they are read: the widest table is laid out and
// painted at once, its border lines and all.
TEST(HtmlBuilderTest, HugeLengthsAreHeldInRange) {
  TParsed p("<table width=2147483647 border=10 cellspacing=99999><tr><td height=2147483647>x</table>"
            "<img width=2147483647 height=-2147483648><hr width=2147483647>");
  platform::TBitmap bitmap;
  bitmap.SetPixelFormat(platform::pf32bit);
  bitmap.SetSize(64, 64);
  int32_t curs = 0, maxWidth = 0;
  // The canvas is only 64 pixels wide, yet the width the page asks for counts, up to its limit.
  const int32_t height = p.List.DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 64);
  const ThtmlTable* table = nullptr;
  for (int i = 0; i < p.List.Count() && !table; ++i) table = dynamic_cast<const ThtmlTable*>(&p.List.Items(i));
  ASSERT_NE(table, nullptr);
  // 2147483647 is held at 32767.
  EXPECT_EQ(table->TableWidth(), 32767);
  // The cell's height alone is held near 32767, and borders, spacing, image and rule come on top.
  // The upper bound shows that the sum stays a few limits high and does not run away or wrap round
  // to a negative number.
  EXPECT_GT(height, 32767);
  EXPECT_LT(height, 4 * 32767);
  p.List.DoPaint(&bitmap.Canvas(), {0, 0, 64, 64}, 0);
}
