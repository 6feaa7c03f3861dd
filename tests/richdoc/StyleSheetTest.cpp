/*
 * Checks a style sheet built in code against exact values: its defaults, its collections, its tab
 * and border arithmetic, and the pixels it leaves on a small white bitmap. The fixture supplies
 * the sheet and the canvas, and the canvas carries state from call to call. ApplyStyle selects the
 * font, ApplyStyleColor sets the font colour and brush, and DrawStyleText then draws with them, so
 * the tests that draw text keep that order. Event handlers run ahead of the default work and can
 * cancel it through doDefault. Expected pixels follow from the fixed glyph size, so a changed
 * width or offset shows up as a wrong coordinate.
 */
#include <gtest/gtest.h>

#include "StyleSheetFixture.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/Control.h"
#include "platform/ui/forms/Screen.h"

using namespace richdoc;
using namespace platform;

TEST_F(StyleSheetTest, MadeInCodeWithDefaults) {
  const TDVStyle& s = *Sheet;
  EXPECT_EQ(s.SpacesInTab(), 0);
  EXPECT_EQ(s.DefTabWidth(), 48);
  EXPECT_EQ(s.JumpCursor(), 101);
  EXPECT_EQ(s.LineSelectCursor(), 106);
  EXPECT_FALSE(s.FullRedraw());
  EXPECT_TRUE(s.UseSound());
  // Each pair holds the sheet's value first and the expected colour second. The comparison is of
  // raw TColor values, so a system colour must stay symbolic: clWindowText does not equal clBlack
  // here even where both draw black.
  const std::pair<TColor, TColor> colors[] = {{s.Color(), clWindow},
                                              {s.HoverColor(), clNone},
                                              {s.CurrentItemColor(), clNone},
                                              {s.SelColor(), clHighlight},
                                              {s.SelTextColor(), clHighlightText},
                                              {s.InactiveSelColor(), clHighlight},
                                              {s.InactiveSelTextColor(), clHighlightText},
                                              {s.CheckpointColor(), clGreen},
                                              {s.CheckpointEvColor(), clLime},
                                              {s.PageBreakColor(), clBtnShadow},
                                              {s.SoftPageBreakColor(), clBtnFace},
                                              {s.LiveSpellingColor(), clRed}};
  for (const auto& [value, expected] : colors) EXPECT_EQ(value, expected);
  EXPECT_EQ(s.SelectionMode(), dvsmWord);
  EXPECT_EQ(s.SelectionStyle(), dvssItems);
  EXPECT_EQ(s.DefUnicodeStyle(), -1);
  EXPECT_EQ(s.DefCodePage(), 0);
  EXPECT_EQ(s.ListStyles().Count(), 0);
  // Both cursors are in the screen's table.
  EXPECT_NE(Screen->Cursors(101), Screen->Cursors(crDefault));
  // Comparing with the crDefault entry shows that the number has a cursor of its own. The two
  // custom cursors are not compared with each other.
  EXPECT_NE(Screen->Cursors(106), Screen->Cursors(crDefault));

  // The row index is the style number, so the order of the rows is part of what is checked, not
  // only their content.
  struct Text {
    const char* name;
    TFontStyles style;
    TColor color;
    bool jump;
  } texts[] = {{"Normal text", 0, clWindowText, false}, {"Heading", fsBold, clBlue, false},
               {"Subheading", fsBold, clNavy, false},   {"Keywords", fsItalic, clMaroon, false},
               {"Jump 1", fsUnderline, clGreen, true},  {"Jump 2", fsUnderline, clGreen, true}};
  // This has to stop the test when it fails: an index past the end yields the spare style instead
  // of an error, so the loop would go on and compare the wrong object.
  ASSERT_EQ(s.TextStyles().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    const TFontInfo& f = *s.TextStyles().Items(i);
    EXPECT_EQ(f.StyleName(), texts[i].name);
    EXPECT_EQ(f.Style(), texts[i].style) << i;
    EXPECT_EQ(f.Color(), texts[i].color) << i;
    EXPECT_EQ(f.Jump(), texts[i].jump) << i;
    EXPECT_EQ(f.JumpCursor(), 101);
    EXPECT_EQ(f.FontName(), "Arial");
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.BackColor(), clNone);
    EXPECT_EQ(f.HoverColor(), clNone);
    EXPECT_EQ(f.HoverBackColor(), clNone);
    EXPECT_EQ(f.Charset(), 1);
    EXPECT_EQ(f.CharScale(), 100);
    EXPECT_EQ(f.CharSpacing(), 0);
    EXPECT_EQ(f.NextStyleNo(), -1);
    EXPECT_EQ(f.BaseStyleNo(), -1);
    EXPECT_TRUE(f.Standard());
    EXPECT_EQ(f.BiDiMode(), dvbdUnspecified);
  }
  ASSERT_EQ(s.ParaStyles().Count(), 2);
  const TParaInfo& p = *s.ParaStyles().Items(0);
  EXPECT_EQ(p.StyleName(), "Paragraph Style");
  EXPECT_EQ(s.ParaStyles().Items(1)->StyleName(), "Centered");
  EXPECT_EQ(s.ParaStyles().Items(1)->Alignment(), dvaCenter);
  EXPECT_EQ(p.Alignment(), dvaLeft);
  EXPECT_EQ(p.LineSpacing(), 100);
  EXPECT_EQ(p.LineSpacingType(), dvlsPercent);
  EXPECT_EQ(p.NextParaNo(), -1);
  EXPECT_EQ(p.DefStyleNo(), -1);
  EXPECT_EQ(p.Border().Style(), dvbNone);
  EXPECT_EQ(p.Border().Color(), clWindowText);
  EXPECT_EQ(p.Border().Width(), 1);
  EXPECT_EQ(p.Border().InternalWidth(), 1);
  // The four sides are switched on although the border style is dvbNone, so choosing a style is
  // enough to make the whole border appear.
  EXPECT_TRUE(p.Border().VisibleBorders().IsEqualToValues(true, true, true, true));
  EXPECT_EQ(p.Background().Color(), clNone);
  EXPECT_EQ(p.Tabs().Count(), 0);
}

TEST_F(StyleSheetTest, IndexOutsideACollectionGivesTheMarkedSpareStyle) {
  Sheet->TextStyles().Items(0)->SetFontName("Courier New");
  // The first index out of range creates the spare, which is why the font name is changed before
  // this line. White text on red makes it stand out from the style it was copied from.
  TFontInfo* invalid = Sheet->TextStyles().Items(-1);
  EXPECT_EQ(Sheet->TextStyles().Items(6), invalid);
  EXPECT_EQ(invalid->FontName(), "Courier New");  // a copy of style 0 at its first use
  EXPECT_EQ(invalid->Color(), clWhite);
  EXPECT_EQ(invalid->BackColor(), clRed);
  // Style 0 changes after the copy was taken, and the spare keeps the old name: it is made once
  // and not refreshed. Count stays 6 because it is not a member of the collection.
  Sheet->TextStyles().Items(0)->SetFontName("Arial");
  EXPECT_EQ(Sheet->TextStyles().Items(100)->FontName(), "Courier New");
  EXPECT_EQ(Sheet->TextStyles().Count(), 6);
  // It belongs to the sheet: its selection takes the sheet's colours.
  Sheet->SetSelColor(clBlue);
  // Style number -1 goes through the same lookup. The spare's own background is red, so a blue
  // brush can only have come from the sheet's SelColor.
  Sheet->ApplyStyleColor(Canvas(), -1, dvtsSelected | dvtsControlFocused, 0, false);
  EXPECT_EQ(Canvas().Brush()->Color(), clBlue);

  // As with the text styles, the alignment must be set before the first index out of range, or the
  // copy would miss it. With two paragraph styles, 2 is the first such index.
  Sheet->ParaStyles().Items(0)->SetAlignment(dvaJustify);
  const TParaInfo& p = *Sheet->ParaStyles().Items(2);
  EXPECT_EQ(Sheet->ParaStyles().Items(-5), &p);
  EXPECT_EQ(p.Alignment(), dvaJustify);
  EXPECT_EQ(p.SpaceBefore(), 1);
  EXPECT_EQ(p.SpaceAfter(), 1);
  EXPECT_EQ(p.LeftIndent(), 1);
  EXPECT_EQ(p.RightIndent(), 1);
  EXPECT_EQ(p.Border().Style(), dvbSingle);
  EXPECT_EQ(p.Border().Color(), clRed);
  EXPECT_EQ(p.Border().Width(), 2);
  const TDVRect& o = p.Border().BorderOffsets();
  EXPECT_EQ((std::vector<int>{o.Left(), o.Top(), o.Right(), o.Bottom()}), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(StyleSheetTest, TabsStayInPositionOrder) {
  TDVTabInfos& tabs = Sheet->ParaStyles().Items(0)->Tabs();
  // Setting a position moves the tab to its sorted place at once: 100, then 50 and 100, then 50,
  // 100 and 200. No separate sort call is needed.
  for (int position : {100, 50, 200}) tabs.Add()->SetPosition(position);
  auto positions = [&] {
    std::vector<int> p;
    for (int i = 0; i < tabs.Count(); ++i) p.push_back(tabs.Items(i)->Position());
    return p;
  };
  EXPECT_EQ(positions(), (std::vector<int>{50, 100, 200}));
  // The pointer follows the object, not the slot. Going from 200 to 10 moves this tab from index 2
  // to index 0 and shifts the others up by one, so an index must not be kept across SetPosition,
  // while the pointer stays usable.
  TDVTabInfo* last = tabs.Items(2);
  last->SetPosition(10);
  EXPECT_EQ(positions(), (std::vector<int>{10, 50, 100}));
  EXPECT_EQ(last->Index(), 0);
  EXPECT_EQ(tabs.Items(1)->Index(), 1);
  last->SetAlign(dvtaRight);
  last->SetLeader(".");
  // The name shows the leader repeated, six dots for ".", and leaves out the parentheses when
  // there is no leader.
  EXPECT_EQ(last->DisplayName(), "right at 10 (......)");
  EXPECT_EQ(tabs.Items(1)->DisplayName(), "left at 50");
}

TEST_F(StyleSheetTest, NextTabStop) {
  TParaInfo& para = *Sheet->ParaStyles().Add();  // style 2: tabs at 100 (right, dots) and 200 (centre)
  TDVTabInfo* tab = para.Tabs().Add();
  tab->SetPosition(100);
  tab->SetAlign(dvtaRight);
  tab->SetLeader(".");
  tab = para.Tabs().Add();
  tab->SetPosition(200);
  tab->SetAlign(dvtaCenter);
  TDVScreenAndDevice screen;
  TDVScreenAndDevice shifted;
  shifted.LeftOffset = 5;
  // Device resolution is twice the screen's, so style positions double: the tab at 100 lands on
  // 200 and the default step of 48 becomes 96.
  const TDVScreenAndDevice twice{96, 96, 192, 192, 0};
  // One call of GetNextTab with its expected results. The device is held by reference, so the
  // three device objects must be declared before the table and outlive it. With no tab left, the
  // result is the next multiple of 48: for x = 250 that is 6 * 48 = 288, since 240 is already
  // passed. A left offset of 5 moves that grid, giving 48 + 5 = 53.
  struct Case {
    int paraNo, x, a, b;
    TDVBiDiMode mode;
    const TDVScreenAndDevice& device;
    int position;
    TDVTabAlign align;
    const char* leader;
  } cases[] = {
      {2, 0, 0, 0, dvbdUnspecified, screen, 100, dvtaRight, "."},
      {2, 100, 0, 0, dvbdUnspecified, screen, 200, dvtaCenter, ""},
      {2, 250, 0, 0, dvbdUnspecified, screen, 288, dvtaLeft, ""},  // past the tabs: next default stop
      {2, 20, 0, 60, dvbdUnspecified, screen, 60, dvtaLeft, ""},   // the indent comes first
      {0, 10, 0, 0, dvbdUnspecified, screen, 48, dvtaLeft, ""},
      {0, 48, 0, 0, dvbdUnspecified, screen, 96, dvtaLeft, ""},  // strictly after x
      {0, 10, 0, 30, dvbdUnspecified, screen, 30, dvtaLeft, ""},
      {0, 15, 0, 0, dvbdUnspecified, shifted, 53, dvtaLeft, ""},    // relative to the left margin
      {2, 150, 0, 0, dvbdUnspecified, twice, 200, dvtaRight, "."},  // positions scaled to the device
      {0, 100, 0, 0, dvbdUnspecified, twice, 192, dvtaLeft, ""},
      {0, 10, 20, 0, dvbdRightToLeft, screen, 28, dvtaLeft, ""},
  };
  for (const Case& c : cases) {
    // Both results start with values the call must overwrite. No row expects the leader "x", so a
    // call that left it untouched would fail even on the row that expects dvtaCenter.
    TDVTabAlign align = dvtaCenter;
    AnsiString leader = "x";
    EXPECT_EQ(Sheet->GetNextTab(c.paraNo, c.x, c.a, c.b, c.mode, c.device, align, leader), c.position)
        << c.paraNo << " " << c.x;
    EXPECT_EQ(align, c.align) << c.paraNo << " " << c.x;
    EXPECT_EQ(leader, c.leader) << c.paraNo << " " << c.x;
  }
  // The paragraph's own direction counts when none is given.
  Sheet->ParaStyles().Items(0)->SetBiDiMode(dvbdRightToLeft);
  TDVTabAlign align;
  AnsiString leader;
  // Same numbers as the last row of the table, with the direction now taken from the paragraph.
  // Right to left, the grid is moved back by the 20 passed in: 48 - 20 = 28, the first stop after
  // 10.
  EXPECT_EQ(Sheet->GetNextTab(0, 10, 20, 0, dvbdUnspecified, screen, align, leader), 28);
}

TEST_F(StyleSheetTest, BorderWidthsAndDrawing) {
  TDVBorder border;
  border.SetWidth(2);
  border.SetInternalWidth(3);
  const std::pair<TDVBorderStyle, int> widths[] = {{dvbNone, 0},    {dvbSingle, 2},      {dvbDouble, 7},
                                                   {dvbTriple, 12}, {dvbThickInside, 9}, {dvbThickOutside, 9}};
  for (const auto& [style, width] : widths) {
    border.SetStyle(style);
    EXPECT_EQ(border.GetTotalWidth(), width) << int(style);
  }

  // The loop leaves the last style of the table in the border, so the style has to be set again
  // before drawing.
  border.SetStyle(dvbSingle);
  border.SetWidth(1);
  border.SetColor(clRed);
  border.BorderOffsets().SetLeft(2);
  // The lines lie on the rectangle's own coordinates, right and bottom included: x = 30 and y = 20
  // are painted, though a filled TRect would stop one pixel earlier. The offset of 2 takes the
  // left line from 10 to 8.
  border.Draw(TRect(10, 10, 30, 20), Canvas(), 0, nullptr);
  EXPECT_EQ(Pixel(15, 10), clRed);  // top
  EXPECT_EQ(Pixel(8, 15), clRed);   // left, moved out by its offset
  EXPECT_EQ(Pixel(30, 15), clRed);  // right
  EXPECT_EQ(Pixel(15, 20), clRed);  // bottom
  EXPECT_EQ(Pixel(15, 15), clWhite);
  Clear();
  // Hiding one side must not affect the others, so the bottom line is still checked. The bitmap is
  // cleared first because the red lines of the previous drawing would otherwise remain.
  border.VisibleBorders().SetTop(false);
  border.Draw(TRect(10, 10, 30, 20), Canvas(), 4, nullptr);  // black and white: black lines
  EXPECT_EQ(Pixel(15, 10), clWhite);
  EXPECT_EQ(Pixel(15, 20), clBlack);
}

TEST_F(StyleSheetTest, ColoursByDrawStateAndPrintMode) {
  TFontInfo& style = TestStyle();
  style.SetColor(clWindowText);
  style.SetBackColor(clBtnFace);
  // Returns the text colour and background that ApplyStyleColor left on the canvas. A clear brush
  // paints nothing whatever its colour, so it is reported as clNone.
  auto apply = [&](TDVTextDrawStates state, int mode, bool printing) {
    Sheet->ApplyStyleColor(Canvas(), 0, state, mode, printing);
    const TColor back = Canvas().Brush()->Style() == bsClear ? clNone : Canvas().Brush()->Color();
    return std::pair(Canvas().Font()->Color(), back);
  };
  using Colors = std::pair<TColor, TColor>;
  // The mode counts only when printing: mode 3 changes nothing here but turns the same colours
  // into black on white four lines below. Mode 1 resolves system colours to their RGB, and mode 2
  // gives the same result because black and silver are already grey.
  EXPECT_EQ(apply(0, 3, false), Colors(clWindowText, clBtnFace));  // on screen as they are
  EXPECT_EQ(apply(0, 0, true), Colors(clWindowText, clBtnFace));
  EXPECT_EQ(apply(0, 1, true), Colors(clBlack, clSilver));
  EXPECT_EQ(apply(0, 2, true), Colors(RGB(0, 0, 0), RGB(192, 192, 192)));
  EXPECT_EQ(apply(0, 3, true), Colors(clBlack, clWhite));  // the text is darker
  EXPECT_EQ(apply(0, 4, true), Colors(clBlack, clNone));
  style.SetColor(clWhite);
  style.SetBackColor(clNavy);
  EXPECT_EQ(apply(0, 3, true), Colors(clWhite, clBlack));  // the background is darker
  // Without a background there is nothing to compare the text with: white stays white, while
  // another colour, red here, is printed black.
  style.SetBackColor(clNone);
  EXPECT_EQ(apply(0, 3, true), Colors(clWhite, clNone));
  style.SetColor(clRed);
  EXPECT_EQ(apply(0, 3, true), Colors(clBlack, clNone));

  Sheet->SetSelColor(clBlue);
  Sheet->SetSelTextColor(clYellow);
  Sheet->SetInactiveSelColor(clGray);
  // Focus chooses between the two pairs of selection colours. With clNone as the inactive text
  // colour, the style's own colour shows through, which is red at this point.
  Sheet->SetInactiveSelTextColor(clNone);
  EXPECT_EQ(apply(dvtsSelected | dvtsControlFocused, 0, false), Colors(clYellow, clBlue));
  EXPECT_EQ(apply(dvtsSelected, 0, false), Colors(clRed, clGray));  // no text colour: the style's

  // The hover text colour is looked up in three steps: the style's hover colour, then the sheet's,
  // then the style's ordinary colour. The asserts walk from the last step to the first by filling
  // in one colour at a time.
  style.SetHoverBackColor(clLime);
  EXPECT_EQ(apply(dvtsHover, 0, false), Colors(clRed, clLime));  // no hover colour anywhere
  Sheet->SetHoverColor(clFuchsia);
  EXPECT_EQ(apply(dvtsHover, 0, false), Colors(clFuchsia, clLime));
  style.SetHoverColor(clTeal);
  EXPECT_EQ(apply(dvtsHover, 0, false), Colors(clTeal, clLime));
}

TEST_F(StyleSheetTest, HoverSensitivity) {
  EXPECT_EQ(Sheet->GetHoverColor(clNone), clNone);
  EXPECT_FALSE(Sheet->IsStyleHoverSensitive(0));
  // A hover background is enough to make a style sensitive, and only that style. A hover colour on
  // the sheet, set next, reaches styles that have none of their own, such as style 1.
  Sheet->TextStyles().Items(0)->SetHoverBackColor(clYellow);
  EXPECT_TRUE(Sheet->IsStyleHoverSensitive(0));
  EXPECT_FALSE(Sheet->IsStyleHoverSensitive(1));
  Sheet->SetHoverColor(clRed);
  EXPECT_EQ(Sheet->GetStyleHoverColor(1), clRed);
  EXPECT_TRUE(Sheet->IsStyleHoverSensitive(1));
  // The handler has the last word: style 1 was sensitive just before through the sheet's colour
  // and is now refused.
  Sheet->OnStyleHoverSensitive = [](TObject*, int styleNo, bool& sensitive) { sensitive = styleNo == 3; };
  EXPECT_FALSE(Sheet->IsStyleHoverSensitive(1));
  EXPECT_TRUE(Sheet->IsStyleHoverSensitive(3));
}

TEST_F(StyleSheetTest, CharScaleMakesANarrowerOrWiderFont) {
  TFontInfo& style = TestStyle();
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
  LOGFONT lf;
  ASSERT_TRUE(GetFontLogFont(Canvas().Font()->Handle(), &lf));
  EXPECT_EQ(lf.lfWidth, 0);  // no font of its own is made
  EXPECT_EQ(Canvas().TextWidth("x"), 8);

  // The scaled width is 8 * 150 / 100 = 12. The weight, height and face are checked as well,
  // because a font made for the new width must carry over the other attributes of the style. The
  // height is 12 points at 96 per inch, 16 pixels, negative as LOGFONT writes a character height.
  style.SetCharScale(150);
  style.SetStyle(fsBold);
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
  ASSERT_TRUE(GetFontLogFont(Canvas().Font()->Handle(), &lf));
  EXPECT_EQ(lf.lfWidth, 12);  // 150 % of the average width 8
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(LogFontFaceName(lf), TestFontName);
  EXPECT_EQ(Canvas().TextWidth("x"), 12);
  // A plain style of the same font after it draws plain again.
  TFontInfo& plain = TestStyle(1);
  // Bold too, so that the scale is the only difference from style 0. A canvas that kept its font
  // because name, size and style match would still measure 12.
  plain.SetStyle(fsBold);
  Sheet->ApplyStyle(Canvas(), 1, dvbdUnspecified, false);
  EXPECT_EQ(Canvas().TextWidth("x"), 8);

  // At the collection's resolution when asked for.
  style.SetCharScale(100);
  // The last argument of ApplyStyle chooses the resolution: 12 points at 192 per inch are 32
  // pixels, at the usual 96 they are 16. The second call also shows that the larger height does
  // not stick.
  Sheet->TextStyles().SetPixelsPerInch(192);
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, true);
  EXPECT_EQ(Canvas().Font()->Height(), -32);
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
  EXPECT_EQ(Canvas().Font()->Height(), -16);
}

TEST_F(StyleSheetTest, DirectionAndCharSpacing) {
  TFontInfo& style = TestStyle();
  style.SetCharSpacing(3);
  // Spacing and reading direction are state of the device context and outlast a call, so they are
  // read back from it. ApplyStyle must therefore reset the spacing to 0 and not merely skip
  // setting it, or the 3 from the first call would remain.
  HDC dc = Canvas().Handle();
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
  EXPECT_EQ(GetTextCharacterExtra(dc), 3);
  style.SetBiDiMode(dvbdLeftToRight);
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
  EXPECT_EQ(GetTextCharacterExtra(dc), 0);  // spacing acts only without a direction
  EXPECT_EQ(GetTextAlign(dc), 0u);
  style.SetBiDiMode(dvbdUnspecified);
  // The style has no direction of its own again, so the one passed in for the paragraph applies,
  // and it suppresses the spacing of 3 in the same way.
  Sheet->ApplyStyle(Canvas(), 0, dvbdRightToLeft, false);
  EXPECT_EQ(GetTextCharacterExtra(dc), 0);
  EXPECT_EQ(GetTextAlign(dc), static_cast<uint32_t>(TA_RTLREADING));
}

TEST_F(StyleSheetTest, EventsComeFirst) {
  TestStyle();
  int calls = 0;
  Sheet->OnApplyStyle = [&](TObject* sender, TCanvas&, int styleNo, bool& doDefault) {
    EXPECT_EQ(sender, Sheet.get());
    EXPECT_EQ(styleNo, 0);
    ++calls;
    doDefault = false;
  };
  // A font name other than the style's makes the default work visible: had it run after the
  // handler, the name would be that of the test font.
  Canvas().Font()->SetName("Arial");
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
  EXPECT_EQ(Canvas().Font()->Name(), "Arial");
  EXPECT_EQ(calls, 1);

  int drawnItem = -1;
  Sheet->OnDrawStyleText = [&](TObject*, const AnsiString& s, TCanvas&, int, int, int, int, int, int, TDVTextDrawStates,
                               bool& doDefault) {
    // The item number and offset reach the handler through the sheet, not through its parameters,
    // so they must be set before the event is raised. Here they are the 7 and 3 given to
    // DrawStyleText.
    drawnItem = Sheet->DrawItemNo();
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(Sheet->DrawOffs(), 3);
    doDefault = false;
  };
  Sheet->DrawStyleText("ab", Canvas(), 7, 3, nullptr, 0, 0, 10, 2, 16, 16, 0, 0, 0, dvbdUnspecified);
  EXPECT_EQ(drawnItem, 7);
  // This point lies inside the box that "a" would fill from (10, 2), so white means that nothing
  // was drawn.
  EXPECT_EQ(Pixel(12, 5), clWhite);

  bool backAsked = false;
  // The handler leaves doDefault alone and only notes that it arrives as true, so the default is
  // to draw unless a handler objects.
  Sheet->OnDrawTextBack = [&](TObject*, TCanvas&, int styleNo, int left, int, int width, int, TDVTextDrawStates,
                              bool& doDefault) { backAsked = styleNo == 2 && left == 4 && width == 9 && doDefault; };
  Sheet->DrawTextBack(Canvas(), 2, 4, 0, 9, 9, 0);
  EXPECT_TRUE(backAsked);
}

TEST_F(StyleSheetTest, DrawingText) {
  TFontInfo& style = TestStyle();
  // Draws one piece at (10, 2) from a clean start. Clear has to come first because it sets the
  // brush to solid white, which would wipe out the background chosen by ApplyStyleColor.
  auto draw = [&](std::string_view s, int spaceBefore, int width, TDVTextDrawStates state, TDVTextDrawFlags flags) {
    Clear();
    Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
    Sheet->ApplyStyleColor(Canvas(), 0, state, 0, false);
    Sheet->DrawStyleText(AnsiString(s), Canvas(), 0, 1, nullptr, 0, spaceBefore, 10, 2, width, 16, state, flags, 0,
                         dvbdUnspecified);
  };
  // Glyphs of the test font are solid boxes 8 wide over the whole 16-pixel cell.
  draw("ab", 4, 20, 0, 0);
  // The text starts at 10 + 4 = 14, and two glyphs of 8 end at 14 + 16 - 1 = 29.
  EXPECT_EQ(Pixel(13, 5), clWhite);
  EXPECT_EQ(Pixel(14, 5), clBlack);
  EXPECT_EQ(Pixel(29, 5), clBlack);
  EXPECT_EQ(Pixel(30, 5), clWhite);

  draw("a b", 0, 24, dvtsSpecialCharacters, 0);
  // The space takes the cell from 18 to 25, so the mark is looked for at 22. The same pixel stays
  // white without the state flag.
  EXPECT_EQ(Pixel(22, 8), clBlack);  // the space shows a mark
  draw("a b", 0, 24, 0, 0);
  EXPECT_EQ(Pixel(22, 8), clWhite);

  style.SetBackColor(clYellow);
  draw("a", 4, 12, 0, 0);
  EXPECT_EQ(Pixel(11, 5), clYellow);  // the gap before the piece is filled
  style.SetBackColor(clNone);

  style.SetStyle(fsUnderline);
  draw("a", 4, 12, 0, 0);
  // The underline is looked for in the gap, columns 10 to 13, because a solid glyph box would hide
  // it. It is one pixel above the bottom row of the cell, 17.
  EXPECT_EQ(Pixel(11, 16), clBlack);  // the underline goes on under the gap
  EXPECT_EQ(Pixel(11, 15), clWhite);
  style.SetStyle(0);

  style.SetStyleEx(dvfsOverline);
  // A space is drawn so that no glyph box covers the line. The overline takes the top row of the
  // cell, y = 2, and is one pixel thick.
  draw(" ", 0, 8, 0, 0);
  EXPECT_EQ(Pixel(12, 2), clBlack);
  EXPECT_EQ(Pixel(12, 3), clWhite);
  style.SetStyleEx(0);

  // Exact drawing: character spacing through explicit advances, or fitted to the formatted width.
  style.SetCharSpacing(2);
  // The second glyph starts at 10 + 8 + 2 = 20, leaving columns 18 and 19 white.
  draw("ab", 0, 20, 0, dvtdfExact);
  EXPECT_EQ(Pixel(19, 5), clWhite);
  EXPECT_EQ(Pixel(20, 5), clBlack);
  style.SetCharSpacing(0);
  // Fitting spreads the spare width over the glyphs: 30 - 16 = 14, or 7 after each. The second one
  // starts at 10 + 8 + 7 = 25 and ends at 32, and the last 7 pixels stay empty.
  draw("ab", 0, 30, 0, dvtdfExact | dvtdfFitted);
  EXPECT_EQ(Pixel(24, 5), clWhite);
  EXPECT_EQ(Pixel(25, 5), clBlack);
  EXPECT_EQ(Pixel(32, 5), clBlack);
  EXPECT_EQ(Pixel(33, 5), clWhite);
}

TEST_F(StyleSheetTest, UnicodeStyleDrawsUTF16) {
  TFontInfo& style = TestStyle();
  style.SetUnicode(true);
  Sheet->ApplyStyle(Canvas(), 0, dvbdUnspecified, false);
  Sheet->ApplyStyleColor(Canvas(), 0, 0, 0, false);
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  // The six bytes are three UTF-16 characters, low byte first, in cells starting at 10, 18 and 26.
  // Column 34 is just past the third.
  Sheet->DrawStyleText(AnsiString("a\0 \0b\0", 6), Canvas(), 0, 1, nullptr, 0, 0, 10, 2, 24, 16, 0, 0, 0,
                       dvbdUnspecified);
  EXPECT_EQ(Pixel(12, 5), clBlack);
  EXPECT_EQ(Pixel(22, 5), clWhite);
  EXPECT_EQ(Pixel(30, 5), clBlack);
  EXPECT_EQ(Pixel(34, 5), clWhite);
}

TEST_F(StyleSheetTest, ParagraphBackgroundAndMarks) {
  Sheet->ParaStyles().Items(1)->Background().SetColor(clBtnFace);
  Sheet->DrawParaBack(Canvas(), 1, TRect(2, 2, 10, 10), false, 0);
  EXPECT_EQ(Pixel(10, 10), clSilver);  // one pixel right and down too
  EXPECT_EQ(Pixel(11, 5), clWhite);
  Clear();
  // Mode 3 with printing on drops the fill. The bitmap is cleared before, since the fill from the
  // first call covers the same pixel.
  Sheet->DrawParaBack(Canvas(), 1, TRect(2, 2, 10, 10), true, 3);
  EXPECT_EQ(Pixel(5, 5), clWhite);  // not printed in black and white
  Sheet->DrawParaBack(Canvas(), 0, TRect(2, 2, 10, 10), false, 0);
  EXPECT_EQ(Pixel(5, 5), clWhite);  // no colour

  bool asked = false;
  Sheet->OnDrawCheckpoint = [&](TObject*, TCanvas&, int x, int y, int itemNo, int xShift, bool raiseEvent,
                                TControl* control, bool& doDefault) {
    // The conditions are joined so that one flag covers every argument. DrawItemNo must already
    // give the item's number while the handler runs, as it does for text.
    asked = x == 5 && y == 6 && itemNo == 2 && xShift == 1 && raiseEvent && !control && Sheet->DrawItemNo() == 2;
    doDefault = false;
  };
  Sheet->DrawCheckpoint(Canvas(), 5, 6, 2, 1, true, nullptr);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Pixel(5, 6), clWhite);
}

TEST_F(StyleSheetTest, CheckpointAndPageBreakMarks) {
  TControl control(nullptr);
  control.SetBounds(0, 0, 50, 30);
  // The control's width of 50 sets the right end of the mark, not the bitmap's 120. The line lies
  // at the y passed in, and the triangle reaches below it to row 16.
  Sheet->DrawPageBreak(Canvas(), 10, 0, dvpbPageBreak, &control);
  EXPECT_EQ(Pixel(20, 10), clGray);  // clBtnShadow, to the triangle at the right
  EXPECT_EQ(Pixel(42, 16), clGray);
  EXPECT_EQ(Pixel(44, 16), clWhite);
  Sheet->DrawPageBreak(Canvas(), 30, 0, dvpbSoftPageBreak, &control);
  EXPECT_EQ(Pixel(20, 30), clSilver);

  Sheet->DrawCheckpoint(Canvas(), 30, 20, 1, 0, true, &control);
  // Counts the lime pixels of one row. The limits are loose so that the test does not depend on
  // the dot pattern: a missing line fails the lower one and a solid line the upper. Lime, not
  // green, is expected because the checkpoint raises an event.
  int lime = 0;
  for (int x = 0; x < 50; ++x) lime += Pixel(x, 20) == clLime;
  EXPECT_GT(lime, 10);  // a dotted line across the control
  EXPECT_LT(lime, 45);
  EXPECT_EQ(Pixel(60, 20), clWhite);
}

TEST_F(StyleSheetTest, InvalidPictureIsAlwaysThere) {
  TPicture* picture = Sheet->GetInvalidPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 20);
  EXPECT_EQ(picture->Height(), 20);
  // Setting null does not leave the sheet without a picture: one 20 pixels wide is still returned.
  Sheet->SetInvalidPicture(nullptr);
  EXPECT_EQ(Sheet->InvalidPicture()->Width(), 20);
}

TEST_F(StyleSheetTest, StreamedCollectionsReplaceTheDefaults) {
  TDVStyle other(nullptr);
  // A new sheet starts with six text styles, so they are removed to leave a single one that cannot
  // be mistaken for a default.
  other.TextStyles().Clear();
  other.TextStyles().Add()->SetStyleName("Only");
  Sheet->SetTextStyles(other.TextStyles());
  ASSERT_EQ(Sheet->TextStyles().Count(), 1);
  EXPECT_EQ(Sheet->TextStyles().Items(0)->StyleName(), "Only");
  // The assigned style must point to the sheet that received it, not to the one it came from,
  // which is destroyed when the test ends.
  EXPECT_EQ(Sheet->TextStyles().Items(0)->StyleSheet(), Sheet.get());
  // Assigning a collection to itself must keep its content. Emptying the target before copying
  // would leave nothing to copy.
  Sheet->SetTextStyles(Sheet->TextStyles());
  EXPECT_EQ(Sheet->TextStyles().Count(), 1);
  TStringList names;
  Sheet->ParaStyles().AssignToStrings(names);
  EXPECT_EQ(names.Text(), "Paragraph Style\r\nCentered\r\n");
}
