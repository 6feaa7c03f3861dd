/*
 * Checks layout, painting, hit testing, selection, hovering and animation of a document made of
 * sections. A helper holds a section list and a 200 x 200 bitmap; tests add sections, lay them
 * out, and then paint or query. Layout has to come first, since it gives sections the positions,
 * line breaks and character numbers that later calls rely on. Small section classes stand in for
 * links, failures, huge heights and nested cells. Expected numbers follow from the fixed-size test
 * font.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GifTestWriter.h"
#include "htmlview/layout/Cell.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/layout/HorzLine.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Timer.h"
#include "platform/ui/windows/UiDriver.h"

using namespace htmlview;
using platform::TRect;

namespace {

// Test font at 12 points: 16 pixels high, 8 wide, lines of 18.
struct TDoc {
  TSectionList List;
  platform::TBitmap Bitmap;
  // Fonts are applied before any section exists, because AddText takes name and size from the
  // list. The canvas starts white, so any other colour found later was painted.
  TDoc(int fontSize = 12) {
    const platform::AnsiString face(platform::TestFontName);
    List.ApplyFonts(face, face, platform::DEFAULT_CHARSET, platform::clBlack, platform::clBlue,
                    platform::clPurple, platform::clRed, true, platform::clWhite, fontSize);
    Bitmap.SetPixelFormat(platform::pf32bit);
    Bitmap.SetWidth(200);
    Bitmap.SetHeight(200);
    Canvas()->Brush()->SetColor(platform::clWhite);
    Canvas()->FillRect({0, 0, 200, 200});
  }
  platform::TCanvas* Canvas() { return &Bitmap.Canvas(); }
  TSection& AddText(const char* text, TJustify justify = jsLeft) {
    TMyFont font;
    font.SetName(List.FontName());
    // The second number is the size on the scale where the document font is 12 points, so the text
    // grows and shrinks with the document.
    font.SetNormalSize(List.FontSize(), 12);
    auto s = std::make_unique<TSection>(&List, 0, font, nullptr, justify);
    TokenObj t;
    // Source positions start at 100 for each text, so they cannot be confused with character
    // numbers: character 6 of the first text maps to 106.
    t.AddRun(text, std::strlen(text), 100);
    s->AddText(t, false);
    // Taken before the move. The list owns the section from then on, and the reference lasts only
    // as long as the list keeps it.
    TSection& ref = *s;
    List.Add(std::move(s));
    return ref;
  }
  TAttributeList Attrs(std::initializer_list<TAttribute> list) {
    TAttributeList a;
    for (const TAttribute& x : list) a.Add(x);
    return a;
  }
  THorzLine& AddRule(std::initializer_list<TAttribute> attrs) {
    auto r = std::make_unique<THorzLine>(&List, Attrs(attrs));
    THorzLine& ref = *r;
    List.Add(std::move(r));
    return ref;
  }
  // Returns the total height. Character numbering starts at 0, and the widest extent is dropped
  // because the tests don't need it.
  int32_t LayOut(int width) {
    int32_t curs = 0, maxWidth = 0;
    return List.DoLayout(Canvas(), 0, curs, maxWidth, width);
  }
  void Paint() { List.DoPaint(Canvas(), {0, 0, 200, 200}, 0); }
};

TEST(SectionTest, SpacesScaleWithTheBaseFontSize) {
  // Heights are given for a 12-point base and scale with it: a paragraph space goes from 14 to 28
  // at 24 points, a level 1 heading from 16 to 32. Level 0, which is no real heading, gets 8.
  struct TCase {
    int FontSize, Level;  // Level -1: paragraph space
    int32_t Height;
  } cases[] = {{12, -1, 14}, {24, -1, 28}, {12, 1, 16}, {12, 2, 12}, {12, 3, 10}, {12, 4, 8},
               {12, 5, 6},   {12, 6, 4},   {12, 0, 8},  {24, 1, 32}};
  for (const TCase& c : cases) {
    TDoc doc(c.FontSize);
    if (c.Level < 0) doc.List.Add(std::make_unique<TParagraphSpace>(&doc.List));
    else doc.List.Add(std::make_unique<THeadingSpace>(&doc.List, c.Level));
    // Read without a layout: the height must be set once the section is built.
    EXPECT_EQ(doc.List.Items(0).SectionHeight, c.Height) << c.FontSize << " " << c.Level;
  }
}

TEST(SectionTest, RuleAttributes) {
  struct TCase {
    const char* Name;
    std::initializer_list<TAttribute> Attrs;
    int32_t Thickness, Width;
    bool Percent;
    int Align;
    int32_t From, To;  // extent between edges 0 and 200
  } cases[] = {
      {"plain", {}, 2, -1, false, 2, 10, 190},
      {"150% keeps full width", {{WidthAttr, 150, "150%"}}, 2, -1, true, 2, 10, 190},
      {"50% centred", {{WidthAttr, 50, "50%"}}, 2, 50, true, 2, 50, 150},
      {"pixels left", {{WidthAttr, 60, "60"}, {AlignAttr, 0, "LEFT"}}, 2, 60, false, 1, 0, 60},
      {"pixels right", {{WidthAttr, 60, "60"}, {AlignAttr, 0, "right"}}, 2, 60, false, 3, 140, 200},
      {"size 30 ignored", {{SizeAttr, 30, "30"}}, 2, -1, false, 2, 10, 190},
      {"size 5", {{SizeAttr, 5, "5"}, {AlignAttr, 0, "middle"}}, 5, -1, false, 2, 10, 190},
  };
  for (const TCase& c : cases) {
    TDoc doc;
    THorzLine& r = doc.AddRule(c.Attrs);
    EXPECT_EQ(r.VSize(), c.Thickness) << c.Name;
    EXPECT_EQ(r.HWidth(), c.Width) << c.Name;
    EXPECT_EQ(r.AsPercent(), c.Percent) << c.Name;
    EXPECT_EQ(r.Align(), c.Align) << c.Name;
    // A rule of thickness 2 takes 20 pixels, and each further pixel adds one: thickness 5 gives
    // 23.
    EXPECT_EQ(r.SectionHeight, 20 + c.Thickness - 2) << c.Name;
    int32_t from = 0, to = 0;
    r.Extent(0, 200, from, to);
    EXPECT_EQ(from, c.From) << c.Name;
    EXPECT_EQ(to, c.To) << c.Name;
  }
}

TEST(SectionTest, RuleColours) {
  struct TCase {
    std::initializer_list<TAttribute> Attrs;
    platform::TColor Background, Top, Bottom;
  } cases[] = {
      {{}, platform::clWhite, platform::ColorToRGB(platform::clBtnShadow), platform::clSilver},
      {{}, platform::clYellow, platform::ColorToRGB(platform::clBtnShadow),
       platform::ColorToRGB(platform::clBtnHighlight)},
      {{{NoShadeAttr, 0, ""}}, platform::clWhite, platform::clBlack, platform::clBlack},
      {{{ColorAttr, 0, "red"}, {SizeAttr, 4, "4"}}, platform::clWhite, platform::clRed, platform::clRed},
  };
  for (const TCase& c : cases) {
    TDoc doc;
    doc.List.SetBackground(c.Background);
    THorzLine& r = doc.AddRule(c.Attrs);
    doc.LayOut(200);
    doc.Paint();
    // The line stands in the middle of its section: (20 - 2) / 2 and (22 - 4) / 2 both give 9.
    const int lineY = (r.SectionHeight - r.VSize()) / 2;
    EXPECT_EQ(doc.Canvas()->Pixels(100, lineY), c.Top);
    EXPECT_EQ(doc.Canvas()->Pixels(100, lineY + r.VSize() - 1), c.Bottom);
    // White even in the yellow case, as painting the sections does not fill the background; the
    // canvas keeps the white from its setup.
    EXPECT_EQ(doc.Canvas()->Pixels(5, lineY), platform::clWhite);  // inset 10 from the left
  }
}

TEST(SectionTest, LaysOutAndHitTestsADocument) {
  TDoc doc;
  doc.List.Add(std::make_unique<TParagraphSpace>(&doc.List));  // 0..14
  TSection& text = doc.AddText("Hello world");                   // 14..50, two lines of 18
  doc.AddRule({});                                               // 50..70
  TSection& centred = doc.AddText("ab", jsCenter);                      // 70..88
  // At 8 pixels a character, 60 pixels hold 7, so "Hello world" breaks after the space, at
  // character 6. The heights add up to 14 + 36 + 20 + 18 = 88.
  EXPECT_EQ(doc.LayOut(60), 88);
  EXPECT_EQ(text.LineStarts(), (std::vector<int>{0, 6}));
  // 11 characters and 2; spaces and rules add none, so "ab" starts at 11.
  EXPECT_EQ(doc.List.Len(), 13);
  EXPECT_EQ(centred.StartCurs, 11);
  doc.Paint();

  int32_t top = 0;
  EXPECT_EQ(doc.List.FindSectionAtY(55, top), 2);
  EXPECT_EQ(top, 50);
  // The bottom edge is exclusive: 88 is the first row below the document.
  EXPECT_EQ(doc.List.FindSectionAtY(88, top), -1);
  // Y 37 is in the second text line, which covers 32 to 50. X 20 is two whole characters in, so
  // the result is 6 + 2.
  EXPECT_EQ(doc.List.CursorAt(doc.Canvas(), 20, 14 + 18 + 5), 8);  // "wo|rld"
  EXPECT_EQ(doc.List.CellFound, &doc.List);
  // The line starts at (60 - 16) / 2 = 22, so X 30 is one character in: 11 + 1.
  EXPECT_EQ(doc.List.CursorAt(doc.Canvas(), 30, 75), 12);  // centred "ab" starts at 22
  EXPECT_EQ(doc.List.CursorAt(doc.Canvas(), 5, 60), -1);   // a rule has no characters
  int32_t x = 0, y = 0;
  // The way back from character 8: two characters into the second line is X 16, and that line
  // starts at 14 + 18 = 32.
  ASSERT_TRUE(doc.List.CursorToPoint(8, x, y));
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 32);
  char ch = 0;
  EXPECT_TRUE(doc.List.CharAt(6, ch));
  EXPECT_EQ(ch, 'w');
  // Valid characters run from 0 to 12; the length itself is already outside.
  EXPECT_FALSE(doc.List.CharAt(13, ch));
  EXPECT_EQ(doc.List.CursorToSource(6), 106);
  // Positions outside the source are clamped: one before any text gives the first character, one
  // behind it all gives the last.
  EXPECT_EQ(doc.List.SourceToCursor(50, false), 0);
  EXPECT_EQ(doc.List.SourceToCursor(500, true), 12);
  EXPECT_EQ(doc.List.FindText("WORLD", 0, false), 6);
  EXPECT_EQ(doc.List.FindText("zz", 0, false), -1);
  // The height of everything above the section with that index, not of the section itself.
  EXPECT_EQ(doc.List.GetHeightOf(2), 14 + 36);
  EXPECT_EQ(doc.Canvas()->Pixels(1, 20), platform::clBlack);  // 'H' of the first line
}

TEST(SectionTest, NewDocumentFontsReachTheSections) {
  TDoc doc;
  TSection& text = doc.AddText("abc");
  doc.List.Add(std::make_unique<TParagraphSpace>(&doc.List));
  EXPECT_EQ(doc.LayOut(200), 18 + 14);
  const platform::AnsiString face(platform::TestFontName);
  doc.List.ApplyFonts(face, face, platform::DEFAULT_CHARSET, platform::clBlack, platform::clBlue,
                      platform::clPurple, platform::clRed, false, platform::clWhite, 24);
  // The normal size stays on the 12-point scale; only the size used for drawing follows the
  // document.
  EXPECT_EQ(text.SectionFont().NormalSize(), 12);
  EXPECT_EQ(doc.LayOut(200), 36 + 28);  // 32-pixel glyphs with 4 of leading, and a doubled space
}

// Runs in one font are measured once for the document and make no font object each; layout and
// painting keep the canvas's font object while the font stays the same.
TEST(SectionTest, RunsOfOneFontMakeNoFontObjectEach) {
  TDoc doc;
  // One text is laid out and painted before counting, so the objects that the first use needs are
  // already in the baseline.
  doc.AddText("first");
  doc.LayOut(200);
  doc.Paint();
  const int before = platform::GdiObjectCount();
  for (int i = 0; i < 40; ++i) doc.AddText("one two three");
  doc.LayOut(200);
  doc.Paint();
  EXPECT_EQ(platform::GdiObjectCount(), before);
  // 41 texts share a single metrics entry.
  EXPECT_EQ(doc.List.FontDocument().Metrics.Count(), 1u);
}

// A font or text colour put into the device context behind the canvas's back does not stay for
// the runs painted next.
TEST(SectionTest, RunsReselectAFontChangedBehindTheCanvas) {
  TDoc doc;
  doc.AddText("Hello world");
  doc.LayOut(200);
  doc.Paint();
  // The first paint is the reference. The text is 88 pixels wide and one line high, so 100 x 18
  // covers it.
  std::vector<platform::TColor> expected;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 100; ++x) expected.push_back(doc.Canvas()->Pixels(x, y));
  // Cleared before the context is changed, so that no canvas call comes between the change and the
  // paint under test.
  doc.Canvas()->FillRect({0, 0, 200, 200});
  const platform::HDC dc = doc.Canvas()->Handle();
  platform::SelectObject(dc, platform::StockFont(platform::SYSTEM_FONT));
  platform::SetTextColor(dc, platform::clRed);
  doc.Paint();
  std::vector<platform::TColor> painted;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 100; ++x) painted.push_back(doc.Canvas()->Pixels(x, y));
  EXPECT_EQ(painted, expected);
}

TEST(SectionTest, CellMinAndMaxWidths) {
  TDoc doc;
  doc.AddText("Hello wide world");
  doc.AddText("abc");
  doc.List.Add(std::make_unique<TParagraphSpace>(&doc.List));
  int32_t mn = -1, mx = -1;
  doc.List.MeasureWidths(doc.Canvas(), mn, mx);
  // The narrowest width must hold the longest word, five letters of 8 pixels. The widest is the
  // longest text unbroken: 16 characters, 128 pixels. Both are maxima over the sections of the
  // cell.
  EXPECT_EQ(mn, 40);
  EXPECT_EQ(mx, 128);
}

TEST(SectionTest, SelectionText) {
  TDoc doc;
  doc.AddText("Hello");
  doc.List.Add(std::make_unique<TParagraphSpace>(&doc.List));
  doc.AddText("world");
  doc.LayOut(200);
  char buf[32];
  EXPECT_EQ(doc.List.SelectionLength(), 0);
  // The end is exclusive. "Hello" has characters 0 to 4 and "world" 5 to 9, so 3 to 7 takes "lo"
  // and "wo", with two line ends of two characters between them: 8 in all.
  doc.List.SetSelection(3, 7);
  EXPECT_EQ(doc.List.SelectionLength(), 8);  // the paragraph's line end, then the space's
  doc.List.CopySelection(buf, sizeof buf);
  EXPECT_STREQ(buf, "lo\r\n\r\nwo");
  // A buffer of 4 takes 3 characters and the terminator, even when that splits a line end.
  doc.List.CopySelection(buf, 4);
  EXPECT_STREQ(buf, "lo\r");

  TDoc spaces;
  for (int i = 0; i < 3; ++i) spaces.List.Add(std::make_unique<TParagraphSpace>(&spaces.List));
  spaces.LayOut(200);
  // These sections hold no characters, yet a selection across them still yields a line end for
  // each.
  spaces.List.SetSelection(0, 1);
  spaces.List.CopySelection(buf, sizeof buf);
  EXPECT_STREQ(buf, "\r\n\r\n\r\n");
}

// A section that answers hit tests with a link run and counts font refreshes.
class TLinkSection : public TSectionBase {
public:
  // The run stays with the caller. The height is set here so that hit tests at Y 5 find the
  // section and Y 50 lies below it.
  TLinkSection(TSectionList* owner, TFontObj* run) : TSectionBase(owner), FRun(run) { SectionHeight = 20; }
  // Ignores the coordinates, so every point of the section hits the same run.
  bool LinkAt(int32_t, int32_t, TLinkHit& hit) override {
    hit.LinkRun = FRun;
    hit.Target = &FRun->UrlTarget();
    return true;
  }
  void Refresh() override { ++Refreshed; }
  int Refreshed = 0;

private:
  TFontObj* FRun;
};

TEST(SectionTest, ColoursLinksAndHover) {
  TDoc doc;
  int backgroundCalls = 0, invalidations = 0;
  doc.List.OnBackgroundChange = [&](platform::TObject*) { ++backgroundCalls; };
  doc.List.OnInvalidate = [&](const TRect&) { ++invalidations; };
  doc.List.SetBackground(platform::clAqua);
  EXPECT_EQ(doc.List.Background(), platform::clAqua);
  EXPECT_EQ(backgroundCalls, 1);

  TMyFont font;
  TFontObj run(nullptr, font, 0, &doc.List.FontDocument());
  run.UrlTarget().Assign("page.htm", "");
  auto section = std::make_unique<TLinkSection>(&doc.List, &run);
  TLinkSection& link = *section;
  doc.List.Add(std::move(section));
  doc.LayOut(200);
  doc.Paint();

  // Applying fonts to a filled list has to refresh its sections, once for each call.
  doc.List.ApplyFonts(doc.List.FontName(), doc.List.PreFontName(), platform::DEFAULT_CHARSET,
                      platform::clBlack, platform::clGreen, platform::clPurple, platform::clRed, true,
                      platform::clWhite, 14);
  EXPECT_EQ(link.Refreshed, 1);
  EXPECT_EQ(doc.List.FontSize(), 14);
  EXPECT_EQ(doc.List.LinkColor(), platform::clGreen);

  TLinkHit hit;
  // Entering a link marks its run as hovered, makes it the active link and asks for one repaint.
  // Moving within the run asks for none, and leaving it asks for one more.
  EXPECT_TRUE(doc.List.LinkAtHover(5, 5, hit));
  EXPECT_EQ(hit.Target->Url, "page.htm");
  EXPECT_TRUE(run.Hover());
  EXPECT_EQ(doc.List.ActiveLink(), &run);
  EXPECT_EQ(invalidations, 1);
  EXPECT_TRUE(doc.List.LinkAtHover(6, 6, hit));  // same run: nothing to repaint
  EXPECT_EQ(invalidations, 1);
  EXPECT_FALSE(doc.List.LinkAtHover(5, 50, hit));  // below the document
  EXPECT_FALSE(run.Hover());
  EXPECT_EQ(invalidations, 2);
  // Nothing is hovered any more, so clearing again must not cause a repaint.
  doc.List.ClearHover();
  EXPECT_EQ(invalidations, 2);

  // With links inactive the hit is still reported, but the run no longer takes the hover state.
  doc.List.SetLinksActive(false);
  EXPECT_TRUE(doc.List.LinkAtHover(5, 5, hit));
  EXPECT_FALSE(run.Hover());
}

// A section that cannot be laid out.
class TBadSection : public TSectionBase {
public:
  using TSectionBase::TSectionBase;
  int32_t LayOut(platform::TCanvas*, int32_t, int32_t&, int32_t&, IndentManagerBasic&) override {
    throw EProcessError("Too many columns");
  }
};

TEST(SectionTest, ASectionThatCannotBeLaidOutIsReportedAndDropped) {
  TDoc doc;
  platform::AnsiString reported;
  doc.List.OnLayoutError = [&](const platform::AnsiString& m) { reported = m; };
  doc.AddText("a");
  doc.List.Add(std::make_unique<TBadSection>(&doc.List));
  doc.AddText("b");
  // The two good lines of 18 remain. The failing section adds no height, its message reaches the
  // handler, and it is removed from the list, so the count falls from 3 to 2.
  EXPECT_EQ(doc.LayOut(200), 36);
  EXPECT_EQ(reported, "Too many columns");
  EXPECT_EQ(doc.List.Count(), 2);
}

// A section of the height a test gives it.
class TTallSection : public TSectionBase {
public:
  TTallSection(TSectionList* owner, int32_t height) : TSectionBase(owner), FHeight(height) {}
  int32_t LayOut(platform::TCanvas*, int32_t, int32_t&, int32_t&, IndentManagerBasic&) override {
    SectionHeight = DrawHeight = FHeight;
    return FHeight;
  }

private:
  int32_t FHeight;
};

// A page taller than a layout can count is still laid out to its end: what lies past the count
// stands at its last Y.
TEST(SectionTest, APageTallerThanTheLayoutCountsIsLaidOutWhole) {
  TDoc doc;
  // Each is 1,073,741,823 high. Two add up to 2,147,483,646, one short of the 32-bit maximum, so
  // the third would overflow unless the sum is held at INT32_MAX.
  for (int i = 0; i < 3; ++i) doc.List.Add(std::make_unique<TTallSection>(&doc.List, INT32_MAX / 2));
  TSection& end = doc.AddText("end");
  EXPECT_EQ(doc.LayOut(200), INT32_MAX);
  EXPECT_TRUE(doc.List.LaidOut());
  EXPECT_EQ(end.YValue, INT32_MAX);
}

// A section that holds a cell, as a table does, to nest cells.
class TNestSection : public TSectionBase {
public:
  explicit TNestSection(TSectionList* owner) : TSectionBase(owner), Inner(owner) {}
  int32_t LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth, IndentManagerBasic&) override {
    // Passes the canvas, Y and character count on to the inner cell, so each level of nesting goes
    // one call deeper. The width is fixed at 100 whatever the outer cell offers.
    SectionHeight = DrawHeight = Inner.LayOut(canvas, y, curs, maxWidth, 100);
    return SectionHeight;
  }
  int32_t Paint(platform::TCanvas* canvas, const TRect& clip, int32_t y, int32_t x, IndentManagerBasic&) override {
    ++Painted;
    Inner.Paint(canvas, clip, y, x);
    return y + SectionHeight;
  }
  TCell Inner;
  // Shared by all instances, since the test wants the total over all levels; it must be set to 0
  // before a count.
  static inline int Painted = 0;
};

TEST(SectionTest, LayoutAndPaintingStopAtTheNestingCap) {
  TDoc doc;
  TCell* cell = &doc.List;
  for (int i = 0; i < 1000; ++i) {
    auto nest = std::make_unique<TNestSection>(&doc.List);
    // Taken before the section moves into the list. The move hands over ownership but leaves the
    // object in place, so the pointer stays good for the next level.
    TCell* inner = &nest->Inner;
    if (i < 5) inner->Add(std::make_unique<TParagraphSpace>(&doc.List));
    cell->Add(std::move(nest));
    cell = inner;
  }
  TNestSection::Painted = 0;
  EXPECT_EQ(doc.LayOut(200), 5 * 14);  // the spaces of the outer levels; nothing past the cap is visited
  doc.Paint();
  // Each level paints one nested section, so the count equals the depth reached. The depth counter
  // must be back at 0 afterwards, or later passes would stop too early.
  EXPECT_EQ(TNestSection::Painted, MaxNestingDepth);
  EXPECT_EQ(doc.List.NestingDepth, 0);
}

TEST(SectionTest, AnimationTicksEvery50MillisecondsWhileAnimatedPicturesShow) {
  // UI state is shared by the whole process, so it is reset before and after. The inner block
  // makes sure that the clock, driver and document are gone before the last reset.
  platform::ResetUi();
  {
    platform::TVirtualClockScope clock;
    platform::TUiDriver driver;
    gif_test::TPicture pic;
    pic.Width = pic.Height = 1;
    pic.GlobalPalette = {0, 0xFFFFFF};
    for (int i = 0; i < 3; ++i) {
      auto f = gif_test::Frame(0, 0, 1, 1, {static_cast<uint8_t>(i % 2)});
      f.GraphicControl = true;
      f.Delay = 3;  // 30 ms
      pic.Frames.push_back(f);
    }
    const auto bytes = gif_test::Encode(pic);
    platform::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    bool single = false;
    // The stream stands at its end after the write, so the reader has to go back to the first byte
    // by itself.
    auto gif = CreateAGifFromStream(single, stream);
    ASSERT_NE(gif, nullptr);
    gif->SetAnimate(true);

    TDoc doc;
    doc.LayOut(200);
    ASSERT_NE(doc.List.Timer(), nullptr);
    EXPECT_EQ(doc.List.Timer()->Interval(), 50u);
    EXPECT_FALSE(doc.List.Timer()->Enabled());  // nothing animated yet

    // The list holds a bare pointer. The picture is declared before the document, so it is
    // destroyed after it. The next layout sees the entry and enables the timer.
    doc.List.AGifList().push_back(gif.get());
    doc.LayOut(200);
    EXPECT_TRUE(doc.List.Timer()->Enabled());
    int invalidated = 0;
    doc.List.OnInvalidate = [&](const TRect&) { ++invalidated; };
    doc.Paint();
    driver.Advance(49);
    EXPECT_EQ(gif->CurrentFrame(), 1);
    // Only visible pictures move on. At 49 ms no tick has come; the one at 50 ms finds the 30 ms
    // frame overdue, shows frame 2 and asks for one repaint.
    gif->SetVisible(true);  // drawn by its section in the paint
    driver.Advance(1);
    EXPECT_EQ(gif->CurrentFrame(), 2);
    EXPECT_EQ(invalidated, 1);
    gif->SetVisible(false);  // scrolled out of sight: stays
    // Two more ticks pass, but a hidden picture keeps its frame.
    driver.Advance(100);
    EXPECT_EQ(gif->CurrentFrame(), 2);
    // Clearing the document must also drop the timer, so that no tick arrives for sections that
    // are gone.
    doc.List.Clear();
    EXPECT_EQ(doc.List.Timer(), nullptr);
  }
  platform::ResetUi();
}

}  // namespace
