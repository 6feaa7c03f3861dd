/*
 * Builds small pages of text sections on an in-memory bitmap and checks how they wrap, align, flow
 * round floats, map cursors and source positions, find and copy text, and paint. Most tests go
 * through TDoc, which owns the section list and the canvas: text is added first, then laid out,
 * and only then painted, hit or searched, because those steps read the lines that layout made. Two
 * tests drive sections without the list, and two feed HTML through the parser. Expected numbers
 * follow from the fixed metrics of the built-in font, so they can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/ListItem.h"
#include "htmlview/layout/PreFormated.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"

using namespace htmlview;
using platform::AnsiString;

namespace {

// Test font at 12 points: glyphs 8 wide, 16 high (ascent 13, descent 3), lines of 18.
struct TDoc {
  // Declared before Fonts and handed to each section as its owner, so sections are created with a
  // pointer to this list even when a test never adds them to it.
  TSectionList List;
  platform::TBitmap Bitmap;
  TDoc() {
    const AnsiString face(platform::TestFontName);
    List.ApplyFonts(face, face, platform::DEFAULT_CHARSET, platform::clBlack, platform::clBlue,
                    platform::clPurple, platform::clRed, true, platform::clWhite, 12);
    Bitmap.SetPixelFormat(platform::pf32bit);
    Bitmap.SetWidth(200);
    Bitmap.SetHeight(100);
    // The bitmap starts white, so a pixel that reads white later means that nothing dark was drawn
    // there.
    Canvas()->Brush()->SetColor(platform::clWhite);
    Canvas()->FillRect({0, 0, 200, 100});
  }
  platform::TCanvas* Canvas() { return &Bitmap.Canvas(); }
  // Holds the fonts through pointers, so a reference returned by Font stays valid when later calls
  // make the vector grow.
  std::vector<std::unique_ptr<TMyFont>> Fonts;
  // Each call makes a new font. The size is passed together with the list's base size of 12, so 24
  // gives glyphs twice as large.
  const TMyFont& Font(int size = 12) {
    Fonts.push_back(std::make_unique<TMyFont>());
    Fonts.back()->SetName(List.FontName());
    Fonts.back()->SetNormalSize(List.FontSize(), size);
    return *Fonts.back();
  }
  // Makes one run of characters whose source positions count up from pos. With the default, cursor
  // 3 of a section built from one token comes from source position 103.
  static TokenObj Token(const AnsiString& text, int32_t pos = 100) {
    TokenObj t;
    t.AddRun(text.data(), text.size(), pos);
    return t;
  }
  // The text goes in before the section moves into the list. The returned reference stays good
  // after the move, since only the owning pointer changes hands, and it lasts as long as the list
  // keeps the section.
  template <class T, class... Args>
  T& Add(const AnsiString& text, Args&&... args) {
    auto s = std::make_unique<T>(&List, std::forward<Args>(args)...);
    s->AddText(Token(text), false);
    T& ref = *s;
    List.Add(std::move(s));
    return ref;
  }
  TSection& Text(const AnsiString& text, int level = 0, TJustify justify = jsLeft) {
    return Add<TSection>(text, level, Font(), nullptr, justify);
  }
  // Lays the page out from the top with cursor count and widest line starting at zero, and returns
  // the total height. It must run before Paint, hit tests or cursor lookups; maxWidth may be null.
  int32_t LayOut(int width, int32_t* maxWidth = nullptr) {
    int32_t curs = 0, mx = 0;
    const int32_t h = List.DoLayout(Canvas(), 0, curs, mx, width);
    if (maxWidth) *maxWidth = mx;
    return h;
  }
  void Paint() { List.DoPaint(Canvas(), {0, 0, 200, 100}, 0); }
  platform::TColor Pixel(int x, int y) { return Canvas()->Pixels(x, y); }
};

// At 8 pixels a character, a width of 60 holds seven. "Hello world" therefore breaks after the
// blank, at index 6, and the widest line is "Hello", 5 * 8 = 40.
TEST(TextSectionTest, LineBreaks) {
  struct TCase {
    const char* Text;
    int Width;
    std::vector<int> Starts;
    int32_t MaxWidth;
  } cases[] = {
      {"Hello world", 60, {0, 6}, 40},  // trailing spaces do not count
      {"ab cd ef", 40, {0, 6}, 40},             // "ab cd" fits exactly
      {"abcdefghij kl", 40, {0, 11}, 80},       // an overlong word stays whole and widens the page
      {"a   b", 8, {0, 4}, 8},                  // the spaces after a full line end it
      {"one two three", 200, {0}, 104},
      {"x", 1, {0}, 8},                         // at least one character a line
  };
  for (const TCase& c : cases) {
    TDoc doc;
    TSection& s = doc.Text(c.Text);
    int32_t maxWidth = 0;
    // Each line is 18 high, so the height also proves that there are as many laid-out lines as
    // line starts: two starts give 36.
    EXPECT_EQ(doc.LayOut(c.Width, &maxWidth), 18 * static_cast<int32_t>(c.Starts.size())) << c.Text;
    EXPECT_EQ(s.LineStarts(), c.Starts) << c.Text;
    EXPECT_EQ(maxWidth, c.MaxWidth) << c.Text;
  }
}

// Blanks collapse across tokens as well as inside them, and one at the very start of a section is
// dropped. Leading markers vanish too, and a pair becomes one non-breaking space. A plain blank
// after markers is swallowed within the same token, but kept when it arrives in the next one, as
// the third and fourth cases show.
TEST(TextSectionTest, BlanksCollapseAndNoBreakMarkersBecomeNonBreakingSpaces) {
  struct TCase {
    std::vector<const char*> Tokens;
    bool NoBreak;
    const char* Text;
  } cases[] = {
      {{" a ", " b", " "}, false, "a b "},
      {{" "}, false, ""},
      {{"\x05", "a", "\x05\x05 b"}, true, "a\xA0" "b"},
      {{"a", "\x05", " b"}, true, "a\xA0 b"},
      {{"a ", "\x05"}, true, "a "},  // a marker after a blank adds nothing
  };
  for (const TCase& c : cases) {
    TDoc doc;
    TSection s(&doc.List, 0, doc.Font(), nullptr, jsLeft);
    for (const char* t : c.Tokens) s.AddText(TDoc::Token(t), c.NoBreak);
    EXPECT_EQ(s.Buff(), c.Text);
  }
}

// The first break puts a single blank with source position 7 into the empty buffer, which gives
// the line its height of 18. The second break finds the buffer filled and adds nothing, so cursor
// 0 still maps to 7 and not to 9.
TEST(TextSectionTest, ABreakOnAnEmptyLineIsOneSpaceHigh) {
  TDoc doc;
  auto s = std::make_unique<TSection>(&doc.List, 0, doc.Font(), nullptr, jsLeft);
  s->AddBreak(7);
  s->AddBreak(9);  // only an empty section takes the space
  TSection& ref = *s;
  doc.List.Add(std::move(s));
  EXPECT_EQ(doc.LayOut(100), 18);
  EXPECT_EQ(ref.Buff(), " ");
  EXPECT_EQ(ref.CursorToSource(0), 7);
}

// Three runs share one right-aligned line: the section's own font, one of double size and a
// superscript. The line takes its height and descent from the largest run, and the raised small
// run must not make it taller.
TEST(TextSectionTest, LineMetricsFollowTheTallestRunAndAlignment) {
  TDoc doc;
  auto s = std::make_unique<TSection>(&doc.List, 0, doc.Font(), nullptr, jsRight);
  s->AddText(TDoc::Token("ab "), false);
  s->ChangeFont(doc.Font(24), scriptNone, nullptr);  // 32 high, descent 6, lines of 36
  s->AddText(TDoc::Token("CD"), false);
  s->ChangeFont(doc.Font(), scriptSuper, nullptr);    // 9 points: 12 high
  s->AddText(TDoc::Token(" e"), false);
  TSection& ref = *s;
  doc.List.Add(std::move(s));
  // The font given to the constructor counts as the first run, and each ChangeFont that is
  // followed by text adds another.
  EXPECT_EQ(ref.Fonts().Count(), 3);
  EXPECT_EQ(ref.Fonts().Items(2).TheFont().NormalSize(), 9);
  EXPECT_EQ(doc.LayOut(200), 36);
  const LineRec& line = ref.Lines().at(0);
  EXPECT_EQ(line.LineHt, 36);
  EXPECT_EQ(line.Descent, 6);
  // 24 + 32 + 12 = 68 wide, right-aligned: 200 - 68 - 1.
  EXPECT_EQ(line.LineX, 131);
}

// Where a centred or right-aligned line starts in a room of 40 pixels; a line wider than its room
// (a long word, a wide picture) starts at the left margin, which a float may have moved.
TEST(TextSectionTest, AlignedLinesWiderThanTheRoomStartAtTheLeftMargin) {
  struct TCase {
    const char* Page;
    int32_t LineX;
  } cases[] = {
      {"<div align=center>ab</div>", (40 - 16) / 2},
      {"<div align=right>ab</div>", 40 - 16 - 1},
      {"<div align=right>abcd</div>", 40 - 32 - 1},
      {"<div align=right>abcde</div>", 0},  // as wide as the room
      {"<div align=center>abcdefgh</div>", 0},
      {"<div align=right>abcdefgh</div>", 0},
      {"<div align=center><img src=none.gif width=60 height=10 border=0></div>", 0},
      {"<div align=right><img src=none.gif width=60 height=10 border=0></div>", 0},
      {"<img src=none.gif align=left width=20 height=40 hspace=0 border=0><div align=right>abcdefgh</div>", 20},
      {"<img src=none.gif align=left width=20 height=40 hspace=0 border=0><div align=center>ab</div>",
       (20 + 40 - 16) / 2},
  };
  // The page is parsed into the list and laid out in a room 40 wide. A line of "abcde" fills it
  // exactly, so right alignment would give 40 - 40 - 1 = -1, and the expected start is 0 instead.
  for (const TCase& c : cases) {
    TDoc doc;
    ThlParser parser;
    parser.ParseHtml(c.Page, &doc.List, nullptr, nullptr, nullptr, nullptr);
    doc.LayOut(40);
    // Pages may hold sections without lines or items that are not text, so the loop keeps the last
    // text section that has lines.
    const TSection* last = nullptr;
    for (int i = 0; i < doc.List.Count(); ++i)
      if (auto* t = dynamic_cast<const TSection*>(&doc.List.Items(i)); t && !t->Lines().empty()) last = t;
    ASSERT_NE(last, nullptr) << c.Page;
    EXPECT_EQ(last->Lines().back().LineX, c.LineX) << c.Page;
  }
}

// The float takes the left 50 pixels of a room of 100 down to 30. Lines at 0 and 18 begin above
// its bottom and start at 50, with room for one word each; the line at 36 is clear of it and
// starts at 0.
TEST(TextSectionTest, FloatsNarrowLinesAndClearMovesBelowThem) {
  TDoc doc;
  TSection s(&doc.List, 0, doc.Font(), nullptr, jsLeft);
  s.AddText(TDoc::Token("aaaa bbbb cccc"), false);
  // The section is laid out directly and not through the list, so the test itself calls Finish
  // between adding text and laying out.
  s.Finish();
  IndentManagerBasic im;
  im.Reset(0, 100);
  im.AddFloat(0, 50, isLeft, 30);
  int32_t curs = 0, maxWidth = 0;
  EXPECT_EQ(s.LayOut(doc.Canvas(), 0, curs, maxWidth, im), 54);
  ASSERT_EQ(s.Lines().size(), 3u);
  EXPECT_EQ(s.LineStarts(), (std::vector<int>{0, 5, 10}));
  EXPECT_EQ(s.Lines()[0].LineX, 50);
  EXPECT_EQ(s.Lines()[1].LineX, 50);
  EXPECT_EQ(s.Lines()[2].LineX, 0);
  // The cursor count grows by the section's length: three words of four characters and two blanks
  // make 14.
  EXPECT_EQ(curs, 14);

  // The same float is still in force and each section starts again at the top. Clearing the left
  // side or both moves the line down to 30, which adds to the height; clearing the right finds no
  // float there and changes nothing.
  struct TCase {
    TClearMode Mode;
    int32_t Height;
  } cases[] = {{cmNone, 18}, {cmLeft, 30 + 18}, {cmRight, 18}, {cmBoth, 30 + 18}};
  for (const TCase& c : cases) {
    TSection t(&doc.List, 0, doc.Font(), nullptr, jsLeft);
    t.AddText(TDoc::Token("ab"), false);
    t.SetClearMode(c.Mode);
    t.Finish();
    EXPECT_EQ(t.LayOut(doc.Canvas(), 0, curs, maxWidth, im), c.Height) << c.Mode;
    // The modes that clear the left side have odd values, so the remainder tells whether the line
    // is back at 0 or still beside the float at 50.
    EXPECT_EQ(t.Lines().back().LineX, c.Mode % 2 ? 0 : 50) << c.Mode;
  }
}

// Cursor positions run on through the page with no gap between sections: "plain" takes 0 to 4, "go
// " 5 to 7 and "there" starts at 8. Position 5 is thus both the end of the first line and the
// start of the link.
TEST(TextSectionTest, HitTestsAndLinks) {
  TDoc doc;
  doc.Text("plain");
  TUrlTarget link("page.htm", "");
  TSection& linked = doc.Add<TSection>("go there", 0, doc.Font(), &link, jsLeft);
  doc.LayOut(50);  // "plain" | "go " | "there"
  EXPECT_EQ(linked.LineStarts(), (std::vector<int>{0, 3}));
  // A click goes to the nearer edge of the glyph. The second glyph spans 8 to 16, so 12, its
  // middle, still gives cursor 1 and 13 gives 2. A click far right of a line gives that line's
  // end.
  struct TCase {
    int32_t X, Y, Cursor;
  } cases[] = {{0, 2, 0}, {11, 2, 1}, {12, 2, 1}, {13, 2, 2}, {199, 2, 5}, {9, 40, 9}};
  for (const TCase& c : cases) EXPECT_EQ(doc.List.CursorAt(doc.Canvas(), c.X, c.Y), c.Cursor) << c.X << "," << c.Y;
  TLinkHit hit;
  EXPECT_FALSE(doc.List.LinkAt(4, 4, hit));
  ASSERT_TRUE(doc.List.LinkAt(4, 20, hit));
  EXPECT_EQ(hit.Target->Url, "page.htm");
  // Compared by address: the hit must point at the section's own run, not at an equal copy.
  EXPECT_EQ(hit.LinkRun, &linked.Fonts().Items(0));
  EXPECT_FALSE(doc.List.LinkAt(45, 20, hit));  // past the line's end
  // The link is spread over two lines but is listed once.
  EXPECT_EQ(doc.List.LinkList().size(), 1u);
  // The run keeps its font's colour (the builder gives a link's font the link colour).
  EXPECT_EQ(linked.Fonts().Items(0).TheFont().Color(), doc.Font().Color());
  EXPECT_EQ(linked.Fonts().Items(0).TheFont().Style(), platform::fsUnderline);
  int32_t x = 0, y = 0;
  // Cursor 10 is the third character of "there", which starts at 8: two glyphs across is 16, and
  // the third line begins at 2 * 18 = 36.
  ASSERT_TRUE(doc.List.CursorToPoint(10, x, y));
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 36);
}

// Two tokens give source runs 100 to 103 and 200 to 203 with nothing between. A position in the
// gap, such as 150, goes forward to cursor 4, the start of the next run, or backwards to 3, the
// last character before it. The answer is -1 when no character lies in the asked direction.
TEST(TextSectionTest, CursorAndSourceThroughRunsWithGaps) {
  TDoc doc;
  auto s = std::make_unique<TSection>(&doc.List, 0, doc.Font(), nullptr, jsLeft);
  s->AddText(TDoc::Token("abcd", 100), false);
  s->AddText(TDoc::Token("efgh", 200), false);
  TSection& ref = *s;
  doc.List.Add(std::move(s));
  doc.LayOut(200);
  struct TCase {
    int32_t Source;
    bool Backwards;
    int32_t Cursor;
  } cases[] = {{102, false, 2}, {150, false, 4}, {150, true, 3}, {50, false, 0}, {50, true, -1},
               {203, true, 7},  {300, false, -1}, {300, true, 7}};
  for (const TCase& c : cases) EXPECT_EQ(ref.SourceToCursor(c.Source, c.Backwards), c.Cursor) << c.Source;
  EXPECT_EQ(ref.CursorToSource(5), 201);
  EXPECT_EQ(ref.CursorToSource(3), 103);
  // Cursor 8 is one past the last character and has no source position.
  EXPECT_EQ(ref.CursorToSource(8), -1);
}

// Positions count through the whole page: the first section has ten characters, so the second
// begins at 10 and its last word at 14. FindText here ignores case, for Cyrillic letters and for
// the letter outside the main alphabet block alike.
TEST(TextSectionTest, FindAndCopyCyrillic) {
  TDoc doc;
  doc.Text(platform::Ru("Привет мир"));
  doc.Text(platform::Ru("Ещё МИР"), 1);  // one list level: copies start with three spaces
  doc.LayOut(200);
  EXPECT_EQ(doc.List.FindText(platform::Ru("мир"), 0, false), 7);
  EXPECT_EQ(doc.List.FindText(platform::Ru("Мир"), 8, false), 14);
  EXPECT_EQ(doc.List.FindText(platform::Ru("ещё"), 0, false), 10);
  EXPECT_EQ(doc.List.FindText(platform::Ru("мира"), 0, false), -1);
  const auto& second = dynamic_cast<const TSection&>(doc.List.Items(1));
  // FindString is called on one section but takes and returns page positions. The third argument
  // searches backwards, the last one makes case count.
  EXPECT_EQ(second.FindString(platform::Ru("МИР"), 10, false, true), 14);
  EXPECT_EQ(second.FindString(platform::Ru("мир"), 10, false, true), -1);
  // Backwards, a match has to end at or before the start position: the word at 14 to 17 is found
  // from 17 but not from 14.
  EXPECT_EQ(second.FindString(platform::Ru("мир"), 17, true, false), 14);
  EXPECT_EQ(second.FindString(platform::Ru("мир"), 14, true, false), -1);
  // The end of a selection is exclusive, and 17 is the end of the second section. Each selected
  // line end adds a line break, and a line copied from its beginning gets the indent of its list
  // level.
  doc.List.SetSelection(7, 17);
  char buf[64];
  doc.List.CopySelection(buf, sizeof buf);
  EXPECT_EQ(AnsiString(buf), platform::Ru("мир\r\n   Ещё МИР\r\n"));
  doc.List.SetSelection(11, 13);
  doc.List.CopySelection(buf, sizeof buf);
  EXPECT_EQ(AnsiString(buf), platform::Ru("щё"));  // no prefix inside a line, no line end
}

// Selection 1 to 3 covers the second and third glyphs, pixels 8 to 23. Their background is filled
// over the full line height, leading included, so pixel 12 is dark in row 0 and light inside the
// glyph box.
TEST(TextSectionTest, SelectionPaintsInverted) {
  TDoc doc;
  doc.Text("abcd");
  doc.LayOut(200);
  doc.List.SetSelection(1, 3);
  doc.Paint();
  // Rows 0-1 are the line's leading, rows 2-17 the glyph boxes.
  EXPECT_EQ(doc.Pixel(4, 0), platform::clWhite);   // a: not selected
  EXPECT_EQ(doc.Pixel(4, 8), platform::clBlack);
  EXPECT_EQ(doc.Pixel(12, 0), platform::clBlack);  // b: selected, drawn on the text colour
  EXPECT_EQ(doc.Pixel(12, 8), platform::clWhite);
  // Column 23 is the last one selected; the next glyph begins at 24.
  EXPECT_EQ(doc.Pixel(23, 8), platform::clWhite);  // c
  EXPECT_EQ(doc.Pixel(28, 8), platform::clBlack);  // d
  EXPECT_EQ(doc.Pixel(28, 0), platform::clWhite);
}

// A superscript of 12 rows that ends at row 10 begins at -1, so its first visible row is 0. A
// subscript from row 7 would end at 18, just below the line, and is checked down to 17. Neither
// changes the line height of 18.
TEST(TextSectionTest, SubscriptsAreLoweredAndSuperscriptsRaised) {
  // The line: 18 high, baseline at 15. A 9-point run: 12 high, ascent 10, descent 2.
  struct TCase {
    int Script;
    int32_t Top, Bottom;  // rows of the second glyph
  } cases[] = {{scriptNone, 2, 17}, {scriptSuper, 0, 10}, {scriptSub, 7, 17}};
  for (const TCase& c : cases) {
    TDoc doc;
    auto s = std::make_unique<TSection>(&doc.List, 0, doc.Font(), nullptr, jsLeft);
    s->AddText(TDoc::Token("a"), false);
    s->ChangeFont(doc.Font(), c.Script, nullptr);
    s->AddText(TDoc::Token("b"), false);
    doc.List.Add(std::move(s));
    EXPECT_EQ(doc.LayOut(200), 18);
    doc.Paint();
    // The second glyph starts at column 8, so column 9 lies inside it at both the normal and the
    // reduced size.
    EXPECT_EQ(doc.Pixel(9, c.Top), platform::clBlack) << c.Script;
    EXPECT_EQ(doc.Pixel(9, c.Bottom), platform::clBlack) << c.Script;
    // At the upper edge of the bitmap there is no row above to look at.
    if (c.Top > 0) {
      EXPECT_EQ(doc.Pixel(9, c.Top - 1), platform::clWhite) << c.Script;
    }
    if (c.Bottom < 17) {
      EXPECT_EQ(doc.Pixel(9, c.Bottom + 1), platform::clWhite) << c.Script;
    }
  }
}

// On white the bullet is filled in navy; on another background its centre shows the background and
// its outline is black.
TEST(TextSectionTest, ListMarkers) {
  struct TCase {
    const char* Name;
    platform::TColor Background;
    platform::TColor Bullet;  // at the bullet's centre
  } cases[] = {{"white", platform::clWhite, platform::clNavy}, {"yellow", platform::clYellow, platform::clYellow}};
  for (const TCase& c : cases) {
    TDoc doc;
    // The list's background decides the bullet's style. The canvas is filled again to match it,
    // because the fixture has already painted it white.
    doc.List.SetBackground(c.Background);
    doc.Canvas()->Brush()->SetColor(c.Background);
    doc.Canvas()->FillRect({0, 0, 200, 100});
    doc.Add<TUListItem>("ab", 1, doc.Font(), nullptr);
    doc.LayOut(200);
    doc.Paint();
    // Text at 35; the bullet 5 across from 27, centred at half the line height.
    EXPECT_EQ(doc.Pixel(29, 9), c.Bullet) << c.Name;
    EXPECT_EQ(doc.Pixel(27, 9), c.Background == platform::clWhite ? platform::clNavy : platform::clBlack) << c.Name;
    EXPECT_EQ(doc.Pixel(24, 9), c.Background) << c.Name;
    EXPECT_EQ(doc.Pixel(36, 9), platform::clBlack) << c.Name;
  }
  TDoc doc;
  // Item 27 is past the end of the alphabet and is labelled "Z". With its dot it is 16 wide, and
  // it ends at 35 - 5 = 30, so it starts at 14.
  doc.Add<TOListItem>("ab", 1, doc.Font(), nullptr, 27, 'A');
  doc.Add<TDListItem>("cd", 1, doc.Font(), nullptr);
  doc.LayOut(200);
  doc.Paint();
  // "Z." right-aligned 5 pixels left of the text: 14 to 30.
  EXPECT_EQ(doc.Pixel(13, 8), platform::clWhite);
  EXPECT_EQ(doc.Pixel(15, 8), platform::clBlack);
  EXPECT_EQ(doc.Pixel(29, 8), platform::clBlack);
  EXPECT_EQ(doc.Pixel(32, 8), platform::clWhite);
  for (int x = 0; x < 35; ++x) EXPECT_EQ(doc.Pixel(x, 18 + 8), platform::clWhite) << x;  // no marker
}

// Numbers past the end of a table get its last entry: 27 gives the letter Z and 21 gives XX. Zero
// and negative numbers have no letter or numeral and are written as plain digits.
TEST(TextSectionTest, ListLabelsStayInsideTheirTables) {
  struct TCase {
    int Number;
    char Type;
    const char* Label;
  } cases[] = {{1, 'A', "A"}, {27, 'A', "Z"},  {3, 'a', "c"},   {100, 'a', "z"}, {0, 'A', "0"},
               {-2, 'a', "-2"}, {4, 'I', "IV"}, {21, 'I', "XX"}, {19, 'i', "xix"}, {0, 'I', "0"},
               {0, '1', "0"},  {12, '1', "12"}};
  for (const TCase& c : cases) EXPECT_EQ(ListLabel(c.Number, c.Type), c.Label) << c.Number << c.Type;
}

// Preformatted text is cut at MaxLength, while an ordinary section keeps its whole word. The
// widest line is therefore the word, 25000 * 8, and not the preformatted line. Neither is broken
// to the width of 100, so the page is two lines, 36 high.
TEST(TextSectionTest, LongPreformattedLineAndLongWord) {
  TDoc doc;
  const AnsiString line(25000, 'x');
  TPreFormated& pre = doc.Add<TPreFormated>(line + " y", 0, doc.Font(), nullptr, jsLeft);
  TSection& word = doc.Text(line);
  EXPECT_EQ(pre.Length(), TPreFormated::MaxLength);
  int32_t maxWidth = 0;
  EXPECT_EQ(doc.LayOut(100, &maxWidth), 36);
  EXPECT_EQ(pre.Lines().size(), 1u);
  EXPECT_EQ(word.Lines().size(), 1u);
  EXPECT_EQ(maxWidth, 25000 * 8);
  int32_t mn = 0, mx = 0;
  pre.MeasureWidths(doc.Canvas(), mn, mx);
  // The least width reported for the long line is held at 2000, while the greatest is its full
  // width after the cut.
  EXPECT_EQ(mn, 2000);
  EXPECT_EQ(mx, 20000 * 8);
  TPreFormated empty(&doc.List, 1, doc.Font(), nullptr, jsLeft);
  empty.MeasureWidths(doc.Canvas(), mn, mx);
  // An empty section still needs the indent of its one list level, 35 pixels, as both least and
  // greatest width.
  EXPECT_EQ(mn, 35);
  EXPECT_EQ(mx, 35);
}

// A line of one endless word: its source positions are one run, not one per character, and
// painting draws what shows in the clip, placed as if the whole line were drawn.
TEST(TextSectionTest, ALineOfOneEndlessWordCostsWhatShows) {
  // The word has 10000 characters. Its first 40 are 320 pixels wide, more than the bitmap, so the
  // short page must look the same wherever it is compared.
  AnsiString word;
  for (int i = 0; i < 5000; ++i) word += "ab";
  TDoc whole, shown;
  TSection& s = whole.Text(word);
  shown.Text(word.substr(0, 40));
  whole.LayOut(200);
  shown.LayOut(200);
  ASSERT_EQ(s.SourceRuns().size(), 1u);
  // One run is enough to work out any position by adding the cursor to the run's start.
  EXPECT_EQ(s.CursorToSource(9999), 100 + 9999);
  // The second clip begins and ends inside glyphs (101 is 12 glyphs and 5 pixels), so it shows
  // whether drawing only the visible part shifts the text.
  for (const platform::TRect clip : {platform::TRect{0, 0, 200, 100}, platform::TRect{101, 0, 157, 100}}) {
    whole.List.DoPaint(whole.Canvas(), clip, 0);
    shown.List.DoPaint(shown.Canvas(), clip, 0);
    for (int y = 0; y < 20; ++y)
      for (int x = clip.Left; x < clip.Right; ++x) ASSERT_EQ(whole.Pixel(x, y), shown.Pixel(x, y)) << x << "," << y;
  }
}

// The first BR ends the opening section, and the second leaves a line of its own. Its clear
// attribute takes effect on the section that follows the break.
TEST(TextSectionTest, TheBuilderFeedsRunsBreaksClearAndPictures) {
  TSectionList list;
  ThlParser parser;
  parser.ParseHtml("a <b>bold</b> c<br><br clear=left><img src=x.gif align=left>d", &list, nullptr, nullptr, nullptr,
                   nullptr);
  ASSERT_EQ(list.Count(), 3);
  // A cast to a reference throws if the item is of another type, which fails the test.
  const auto& first = dynamic_cast<const TSection&>(list.Items(0));
  EXPECT_EQ(first.Buff(), "a bold c");
  ASSERT_EQ(first.Fonts().Count(), 3);
  // Run positions are indexes into the collapsed text: "a " takes 0 and 1, the bold word 2 to 5,
  // and the blank before "c" belongs to the third run at 6.
  EXPECT_EQ(first.Fonts().Items(1).Pos(), 2);
  EXPECT_EQ(first.Fonts().Items(1).TheFont().Style(), platform::fsBold);
  EXPECT_EQ(first.Fonts().Items(2).Pos(), 6);
  EXPECT_EQ(first.Fonts().Items(2).TheFont().Style(), 0);
  const auto& empty = dynamic_cast<const TSection&>(list.Items(1));
  EXPECT_EQ(empty.Buff(), " ");  // the second BR's empty line
  const auto& last = dynamic_cast<const TSection&>(list.Items(2));
  EXPECT_EQ(last.ClearMode(), 1);
  // The picture stands in the text as one character. The literal is split because "d" is a hex
  // digit and would otherwise be read as part of the escape.
  EXPECT_EQ(last.Buff(), "\x04" "d");
  ASSERT_EQ(last.Images().size(), 1u);
  EXPECT_EQ(last.Images()[0]->ObjAlign, iaLeft);
  EXPECT_EQ(last.Images()[0]->Source, "x.gif");
}

}  // namespace
