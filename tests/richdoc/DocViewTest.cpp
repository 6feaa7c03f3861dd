/*
 * Drives a TDocView with simulated mouse, keyboard and window messages, then compares its pixels,
 * events, scroll positions and clipboard contents with numbers worked out from the fixture's fixed
 * metrics. The usual path is to fill the document, format it, act, let the message queue run dry
 * and read the result; Shot runs the queue itself. Fill makes two items per hit, so hit i has its
 * number at item 2 * (i - 1) and its title right after. Text offsets given to SelectRange count
 * from 1, and the end offset is exclusive. Vertical positions are scroll steps, normally of 10
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "DocViewFixture.h"
#include "MetafileFixture.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/forms/Menus.h"
#include "platform/ui/forms/PopupMenu.h"
#include "platform/ui/windows/GlobalMemory.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/support/ClipboardFormats.h"

using namespace richdoc;
using namespace platform;

namespace {

TEST_F(DocViewTest, DefaultsAreTheViewsOwn) {
  auto* fresh = new TDocView(Form);
  EXPECT_EQ(fresh->Options(), 0xFD25u);
  EXPECT_EQ(fresh->DVFOptions(), 0xC043u);
  EXPECT_EQ(fresh->DocumentState(), 0x0503u);
  // The view's own colour is unset, so the effective one falls back to clWindow until a style
  // sheet supplies its colour.
  EXPECT_EQ(fresh->Color(), clNone);
  EXPECT_EQ(fresh->EffectiveColor(), clWindow);
  EXPECT_EQ(fresh->LeftMargin(), 5);
  EXPECT_EQ(fresh->RightMargin(), 5);
  EXPECT_EQ(fresh->TopMargin(), 5);
  EXPECT_EQ(fresh->BottomMargin(), 5);
  EXPECT_EQ(fresh->MinTextWidth(), 0);
  EXPECT_EQ(fresh->MaxTextWidth(), 0);
  EXPECT_EQ(fresh->Width(), 100);
  EXPECT_EQ(fresh->Height(), 40);
  EXPECT_EQ(fresh->BorderStyle(), bsSingle);
  EXPECT_EQ(fresh->WheelStep(), 2);
  EXPECT_EQ(fresh->TabNavigation(), dvtnTab);
  EXPECT_EQ(fresh->CPEventKind(), cpeNone);
  EXPECT_EQ(fresh->FirstJumpNo(), 0);
  EXPECT_EQ(fresh->VAlign(), tlTop);
  EXPECT_TRUE(fresh->VScrollVisible() && fresh->HScrollVisible() && fresh->Tracking() && fresh->UseXPThemes());
  EXPECT_EQ(fresh->Delimiters(), AnsiString(" .;,:(){}\"/\\<>!?[]\x91\x92\x93\x94-+*=\xA0"));
  EXPECT_TRUE(fresh->AllowSelection());
  EXPECT_FALSE(fresh->SingleClick());
  // With a style sheet the sheet's colour shows.
  fresh->SetStyle(Sheet);
  EXPECT_EQ(fresh->EffectiveColor(), ViewBack);
}

TEST_F(DocViewTest, SearchListFormatsAParagraphAndALinkPerHit) {
  Fill(30);
  const TDVDrawLines& lines = View->Data()->DrawLines();
  ASSERT_EQ(lines.Count(), 60);
  EXPECT_EQ(View->Data()->NextJumpId(), 30);
  // Hits 9 and 10 stand on either side of the change in number width: "9. " is 24 pixels and puts
  // the title at 29, "10. " is 32 and puts it at 37.
  for (int i : {1, 9, 10, 30}) {
    SCOPED_TRACE(i);
    const TDVDrawLineInfo& number = *lines.GetItem(2 * (i - 1));
    const TDVDrawLineInfo& title = *lines.GetItem(2 * (i - 1) + 1);
    EXPECT_EQ(number.Left, 5);
    EXPECT_EQ(number.Top, LineTop(i));
    EXPECT_EQ(title.Left, TitleLeft(i));
    EXPECT_EQ(title.Top, LineTop(i));
    // Jump ids count links from 0 in document order, not items, so hit i has id i - 1.
    EXPECT_EQ(View->GetItem(2 * (i - 1) + 1)->JumpID, i - 1);
  }
  EXPECT_EQ(View->GetDocumentHeight(), 5 + 30 * 16 + 5);
  // 49 steps of 10 pixels, 10 to a page.
  EXPECT_EQ(View->DocumentUnits(), 49);
  // The largest position leaves one full page in view: 49 units less the 10 that a height of 100
  // shows.
  EXPECT_EQ(View->GetVScrollMax(), 39);
}

TEST_F(DocViewTest, ClearedDocumentIsOnlyItsMargins) {
  Fill(3);
  View->ClearDocument();
  View->FormatDocument();
  // Three hits were laid out before, so this also shows that nothing of the earlier height
  // survives the clearing.
  EXPECT_EQ(View->GetDocumentHeight(), 10);
  EXPECT_EQ(View->Data()->DrawLines().Count(), 0);
}

TEST_F(DocViewTest, NothingNewShowsBeforeTheNextFormat) {
  Fill(1);
  // Adding items changes the document but not what is drawn, so a batch of additions has to be
  // followed by FormatDocument.
  View->AddTextParagraph("2. ", 0);
  auto shot = Shot();
  EXPECT_EQ(Count(*shot, TRect(0, LineTop(2), 200, LineTop(2) + 16), clBlack), 0);
  View->FormatDocument();
  shot = Shot();
  EXPECT_GT(Count(*shot, TRect(0, LineTop(2), 200, LineTop(2) + 16), clBlack), 0);
}

TEST_F(DocViewTest, PaintsBackgroundNumbersAndLinks) {
  Fill(3);
  auto shot = Shot();
  EXPECT_EQ(shot->PixelColor(2, 2), ViewBack);
  // The last pixel of the 200 by 100 view: the background is painted right to the far corner, not
  // just behind the text.
  EXPECT_EQ(shot->PixelColor(199, 99), ViewBack);
  for (int i = 1; i <= 3; ++i) {
    const TRect number(5, LineTop(i), TitleLeft(i), LineTop(i) + 16);
    // A title such as "Title 1" has seven characters of 8 pixels, so its rectangle is 56 pixels
    // wide.
    const TRect title(TitleLeft(i), LineTop(i), TitleLeft(i) + 7 * 8, LineTop(i) + 16);
    EXPECT_GT(Count(*shot, number, clBlack), 0) << i;
    EXPECT_EQ(Count(*shot, number, LinkColor), 0) << i;
    EXPECT_GT(Count(*shot, title, LinkColor), 0) << i;
    EXPECT_EQ(Count(*shot, title, clBlack), 0) << i;
  }
}

TEST_F(DocViewTest, PartlySelectedPieceIsPaintedInThreeParts) {
  Fill(3);
  // Characters 5 and 6 of "Title 2" ("e "): glyphs of the test font fill their cells, the space
  // shows the selection's background.
  View->SelectRange(3, 5, 3, 7);
  auto shot = Shot();
  const int left = TitleLeft(2), top = LineTop(2);
  // "Title 2" is split at character cells: "Titl" takes 32 pixels, "e " the next 16 and "2" the
  // last 8.
  const TRect before(left, top, left + 32, top + 16), selected(left + 32, top, left + 48, top + 16),
      after(left + 48, top, left + 7 * 8, top + 16);
  EXPECT_EQ(Count(*shot, before, SelBack), 0);
  EXPECT_EQ(Count(*shot, before, LinkColor), 32 * 16);
  // The underline runs under the space in the selected text's colour.
  EXPECT_EQ(Count(*shot, selected, SelText), 8 * 16 + 8);
  // The cell of the space has 16 rows. The underline takes one of them, which leaves 15 rows of 8
  // pixels in the selection's background.
  EXPECT_EQ(Count(*shot, selected, SelBack), 8 * 15);
  EXPECT_EQ(Count(*shot, after, SelBack), 0);
  EXPECT_EQ(Count(*shot, after, LinkColor), 8 * 16);
  // Nothing else is selected.
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, top), SelBack), 0);
  EXPECT_EQ(Count(*shot, TRect(0, top + 16, 200, 100), SelBack), 0);
  EXPECT_EQ(View->GetSelectedText(), "e ");
}

TEST_F(DocViewTest, SelectionEndingAtThePiecesStartPaintsNothingSelected) {
  Fill(2);
  // The range runs from before the first character of "1. " to before the first character of the
  // title. It touches item 1 but holds none of its characters, so only the number is painted as
  // selected.
  View->SelectRange(0, 1, 1, 1);
  auto shot = Shot();
  EXPECT_EQ(Count(*shot, TRect(TitleLeft(1), LineTop(1), 200, LineTop(1) + 16), SelBack), 0);
  EXPECT_GT(Count(*shot, TRect(5, LineTop(1), TitleLeft(1), LineTop(1) + 16), SelBack), 0);
}

TEST_F(DocViewTest, ParagraphBackgroundsPageBreaksAndCheckpointsArePainted) {
  while (Sheet->ParaStyles().Count() < 2) Sheet->ParaStyles().Add();
  Sheet->ParaStyles().Items(1)->Background().SetColor(clYellow);
  Sheet->SetPageBreakColor(clRed);
  Sheet->SetCheckpointColor(clLime);
  // Only the checkpoint flag has to be added; page breaks are already shown under the default
  // options.
  View->SetOptions(View->Options() | dvoShowCheckpoints);
  View->ClearDocument();
  for (int i = 1; i <= 3; ++i) {
    // The checkpoint is created before its paragraph and attaches to the next item added, which is
    // the "3. " of the last hit. Created after AddTextParagraph, it would belong to the title
    // instead.
    if (i == 3) View->Data()->CreatePendingCheckpoint("third", false, TDVTag{});
    View->AddTextParagraph(std::to_string(i) + ". ", 0, i == 2 ? 1 : 0);
    View->AddTextItem("Title " + std::to_string(i), 1);
  }
  View->GetItem(4)->SetPageBreakBefore(true);  // "3. "
  View->FormatDocument();
  auto shot = Shot();
  // The second paragraph's back runs from the left margin to the right one.
  const int y2 = LineTop(2) + 8;
  EXPECT_EQ(shot->PixelColor(4, y2), ViewBack);
  EXPECT_EQ(shot->PixelColor(5 + 20, y2), clYellow);  // the space of "2. "
  EXPECT_EQ(shot->PixelColor(195, y2), clYellow);
  // The right margin starts at 200 - 5 = 195, and that pixel is still yellow: the back reaches one
  // pixel past the text area and stops there.
  EXPECT_EQ(shot->PixelColor(196, y2), ViewBack);
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, LineTop(2)), clYellow), 0);
  EXPECT_EQ(Count(*shot, TRect(0, LineTop(3), 200, 100), clYellow), 0);
  // The page break just above the third line, the checkpoint's dotted line along its top.
  EXPECT_GT(Count(*shot, TRect(0, LineTop(3) - 1, 200, LineTop(3)), clRed), 150);
  // The search starts at 85, where the title ends (29 + 56), so that only the line itself is
  // counted. It is dotted, so of these 115 pixels just more than 20 have to be lime.
  EXPECT_GT(Count(*shot, TRect(TitleLeft(3) + 7 * 8, LineTop(3), 200, LineTop(3) + 1), clLime), 20);
  // Both marks depend on the options at paint time, so clearing the flags and repainting removes
  // them without a new format.
  View->SetOptions(View->Options() & ~(dvoShowCheckpoints | dvoShowPageBreaks));
  View->Invalidate();
  shot = Shot();
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 100), clRed), 0);
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 100), clLime), 0);
}

TEST_F(DocViewTest, HoveredLinkIsLitAndReported) {
  Fill(3);
  std::vector<int> moves;
  View->OnDVMouseMove = [&](TObject*, int id) { moves.push_back(id); };
  // Four pixels into the title is its first character, and 8 below the line's top is the middle of
  // the 16-pixel line.
  Driver.MoveTo(At(TitleLeft(2) + 4, LineTop(2) + 8));
  auto shot = Shot();
  const TRect title2(TitleLeft(2), LineTop(2), 200, LineTop(2) + 16);
  const TRect title1(TitleLeft(1), LineTop(1), 200, LineTop(1) + 16);
  EXPECT_GT(Count(*shot, title2, LinkHover), 0);
  EXPECT_EQ(Count(*shot, title2, LinkColor), 0);
  EXPECT_EQ(Count(*shot, title1, LinkHover), 0);
  EXPECT_EQ(View->Cursor(), crJump);
  // Off the link: unlit again.
  Driver.MoveTo(At(150, 90));
  shot = Shot();
  EXPECT_EQ(Count(*shot, title2, LinkHover), 0);
  EXPECT_GT(Count(*shot, title2, LinkColor), 0);
  EXPECT_EQ(View->Cursor(), crDefault);
  // One report for each change of link and none for moves in between: 1 is the id of the second
  // link, -1 says that the pointer has left it.
  EXPECT_EQ(moves, (std::vector<int>{1, -1}));
}

TEST_F(DocViewTest, ClicksOnLinksJumpWithTheirNumbers) {
  Fill(5);
  std::vector<int> jumps;
  View->OnJump = [&](TObject* sender, int id) {
    EXPECT_EQ(sender, View);
    jumps.push_back(id);
  };
  auto link = [&](int i) { return At(TitleLeft(i) + 12, LineTop(i) + 8); };
  Driver.Click(link(3));
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{2}));
  // FirstJumpNo is added when a jump is reported, so it works on a document that is already laid
  // out: hit 1 has JumpID 0 and now reports 10.
  View->SetFirstJumpNo(10);
  Driver.Click(link(1));
  Driver.Click(At(8, LineTop(4) + 8));  // the number, no link
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{2, 10}));
  // Pressed on one link, released outside or on another: nothing.
  Driver.Press(link(2));
  Driver.Release(At(190, 95));
  // A second's pause keeps the next press on the same link from being taken as a double click.
  Driver.Advance(1000);
  Driver.Press(link(2));
  Driver.Release(link(4));
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{2, 10}));
}

TEST_F(DocViewTest, SelectingAcrossALinkAndReleasingOnItDoesNotJump) {
  Fill(4);
  int jumps = 0;
  View->OnJump = [&](TObject*, int) { ++jumps; };
  // The release lands on a link, but not on the one that was pressed; the drag has to end as a
  // selection.
  Driver.Drag(At(TitleLeft(1) + 12, LineTop(1) + 8), At(TitleLeft(3) + 12, LineTop(3) + 8));
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, 0);
  EXPECT_TRUE(View->HasSelection());
}

TEST_F(DocViewTest, MouseUpReportsTheItemUnderThePointer) {
  Fill(2);
  std::vector<int> items;
  View->OnDVMouseUp = [&](TObject*, TMouseButton, TShiftState, int itemNo, int x, int y) {
    items.push_back(itemNo);
    EXPECT_EQ(x, 8);
    EXPECT_GE(y, 0);
  };
  Driver.Click(At(8, LineTop(2) + 8));
  Driver.Click(At(8, 90));
  // Item 2 is the number of hit 2. The two lines end at 5 + 32 = 37, so the click at 90 hits no
  // item and reports -1.
  EXPECT_EQ(items, (std::vector<int>{2, -1}));
}

TEST_F(DocViewTest, DoubleClickSelectsTheWordAndKeepsIt) {
  Fill(2);
  std::vector<AnsiString> words;
  View->OnDVDblClick = [&](TObject*, const AnsiString& word, int styleNo) {
    words.push_back(word);
    EXPECT_EQ(styleNo, 1);
  };
  // Ten pixels in is the "i" of "Title 2". The word ends at the space, one of the default
  // delimiters, so the "2" is left out.
  Driver.DoubleClick(At(TitleLeft(2) + 10, LineTop(2) + 8));
  Driver.RunUntilIdle();
  EXPECT_EQ(View->GetSelectedText(), "Title");
  EXPECT_EQ(words, (std::vector<AnsiString>{"Title"}));
}

TEST_F(DocViewTest, SingleClickOptionFiresTheDoubleClickEvent) {
  Fill(2);
  View->SetSingleClick(true);
  std::vector<AnsiString> words;
  View->OnDVDblClick = [&](TObject*, const AnsiString& word, int) { words.push_back(word); };
  // A single press and release raises the event, with the same word a double click would give.
  Driver.Click(At(TitleLeft(1) + 10, LineTop(1) + 8));
  EXPECT_EQ(words, (std::vector<AnsiString>{"Title"}));
}

TEST_F(DocViewTest, LeftMarginSelectsWholeLines) {
  Fill(4);
  // An x of 2 lies in the 5-pixel left margin, where a drag takes lines instead of characters. The
  // copied text has a line break between the paragraphs and none after the last.
  Driver.Drag(At(2, LineTop(2) + 8), At(2, LineTop(3) + 8));
  Driver.RunUntilIdle();
  EXPECT_EQ(View->GetSelectedText(), "2. Title 2\r\n3. Title 3");
  Driver.Click(At(2, LineTop(1) + 8));
  EXPECT_EQ(View->GetSelectedText(), "1. Title 1");
}

TEST_F(DocViewTest, DraggingOutOfAWordTakesTheWholeWord) {
  Fill(3);
  // From inside "Title" of hit 1 back to the number of hit 1, then forward into hit 2.
  Driver.Drag(At(TitleLeft(1) + 18, LineTop(1) + 8), At(6, LineTop(1) + 8));
  EXPECT_EQ(View->GetSelectedText(), "1. Title");
  Driver.Advance(1000);  // not a double click
  View->Deselect();      // a press inside the selection would drag it
  // Both ends lie inside a word this time. The first word grows back to its start and the last one
  // forward to its end, so neither title word is cut.
  Driver.Drag(At(TitleLeft(1) + 18, LineTop(1) + 8), At(TitleLeft(2) + 18, LineTop(2) + 8));
  EXPECT_EQ(View->GetSelectedText(), "Title 1\r\n2. Title");
}

TEST_F(DocViewTest, ParagraphModeSelectsWholeParagraphsOnceItLeavesOne) {
  Sheet->SetSelectionMode(dvsmParagraph);
  View->ClearDocument();
  View->AddTextParagraph("1. ", 0);
  View->AddTextItem("Title two lines long words", 1);  // wraps after "long"
  View->AddTextParagraph("2. ", 0);
  View->AddTextItem("Short", 1);
  View->FormatDocument();
  const AnsiString first = "1. Title two lines long words";
  // Inside the first paragraph the selection is free.
  Driver.Drag(At(TitleLeft(1) + 8, LineTop(1) + 8), At(TitleLeft(1) + 40, LineTop(1) + 8));
  EXPECT_EQ(View->GetSelectedText(), "itle");
  Driver.Advance(1000);
  // The first paragraph wraps onto a second line, so hit 2 stands on the third: its left comes
  // from TitleLeft(2) but its top from LineTop(3).
  Driver.Drag(At(TitleLeft(1) + 8, LineTop(1) + 8), At(TitleLeft(2) + 8, LineTop(3) + 8));
  EXPECT_EQ(View->GetSelectedText(), first + "\r\n2. Short");
  // The margin takes the whole paragraph of the line.
  Driver.Advance(1000);
  // This is the wrapped second line of the first paragraph, and the text from its first line is
  // selected with it.
  Driver.Click(At(2, LineTop(2) + 8));
  EXPECT_EQ(View->GetSelectedText(), first);
}

TEST_F(DocViewTest, ScrollsByWheelKeysAndBars) {
  Fill(30);
  // Keys go to the focused window, so the view needs the focus before the key steps. The queue is
  // emptied before OnVScrolled is set, which keeps anything caused by focusing out of the count.
  View->SetFocus();
  Driver.RunUntilIdle();
  std::vector<int> scrolled;
  View->OnVScrolled = [&](TObject*) { scrolled.push_back(View->VPos()); };
  struct Step {
    const char* what;
    std::function<void()> act;
    int vpos;
  } steps[] = {
      {"wheel down", [&] { Driver.Wheel(-WHEEL_DELTA, At(50, 50)); }, 2},
      {"wheel up", [&] { Driver.Wheel(WHEEL_DELTA, At(50, 50)); }, 0},
      {"down", [&] { Driver.Key(VK_DOWN); }, 1},
      {"page down", [&] { Driver.Key(VK_NEXT); }, 11},
      {"page up", [&] { Driver.Key(VK_PRIOR); }, 1},
      {"end", [&] { Driver.Key(VK_END); }, 39},
      {"up", [&] { Driver.Key(VK_UP); }, 38},
      {"home", [&] { Driver.Key(VK_HOME); }, 0},
      {"bar line down", [&] { SendMessage(View->Handle(), WM_VSCROLL, SB_LINEDOWN, 0); }, 1},
      {"bar thumb", [&] { SendMessage(View->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 25), 0); }, 25},
      {"bar bottom", [&] { SendMessage(View->Handle(), WM_VSCROLL, SB_BOTTOM, 0); }, 39},
      {"app's ScrollTo", [&] { View->ScrollTo(7); }, 7},
  };
  for (const Step& s : steps) {
    s.act();
    Driver.RunUntilIdle();
    EXPECT_EQ(View->VPos(), s.vpos) << s.what;
  }
  // Each step changes the position, so each has to raise the event exactly once.
  EXPECT_EQ(scrolled.size(), std::size(steps));
  // Hit 7 (top 101) now shows 31 pixels down, the number of hit 5 (top 69) at the top.
  auto shot = Shot();
  // "Title 7" has six solid glyphs and a space, and the underline adds 8 pixels below the space.
  // The pointer still rests at (50, 50), over hit 8 (47 to 63), so hit 7 keeps the plain link
  // colour.
  EXPECT_EQ(Count(*shot, TRect(TitleLeft(7), 31, TitleLeft(7) + 7 * 8, 31 + 16), LinkColor), 6 * 8 * 16 + 8);
  // At position 7 the document is shifted by 70 pixels, so hit 5 starts at 69 - 70 = -1 and 15 of
  // the 16 rows of its digit are visible.
  EXPECT_EQ(Count(*shot, TRect(5, 0, 13, 15), clBlack), 8 * 15);
}

TEST_F(DocViewTest, ThumbDraggingScrollsLiveOnlyWithTracking) {
  Fill(30);
  View->SetVScrollVisible(true);
  View->FormatDocument();
  View->SetTracking(false);
  SendMessage(View->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 9), 0);
  // Without Tracking the view ignores the thumb while it is being dragged and moves only on the
  // final SB_THUMBPOSITION.
  EXPECT_EQ(View->VPos(), 0);
  SendMessage(View->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9), 0);
  EXPECT_EQ(View->VPos(), 9);
  View->SetTracking(true);
  SendMessage(View->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
  EXPECT_EQ(View->VPos(), 4);
}

TEST_F(DocViewTest, ChildControlsMoveWithTheDocument) {
  // One hit alone would not scroll. The large margin makes room for more than 2000 steps of 10
  // pixels.
  View->SetTopMargin(30000);
  Fill(1);
  auto* child = new TButton(Form);
  child->SetParent(View);
  child->SetBounds(10, 40, 30, 20);
  // Tag holds the child's true top in client pixels and is what scrolling counts from, so it has
  // to start equal to Top. Three steps then give 40 - 30 = 10.
  child->SetTag(40);
  View->ScrollTo(3);
  EXPECT_EQ(child->Top(), 10);
  EXPECT_EQ(child->Left(), 10);
  // Far above the view: the true place stays in Tag, Top stops at -10000.
  View->ScrollTo(2003);
  EXPECT_EQ(child->Tag(), 40 - 20030);
  EXPECT_EQ(child->Top(), -10000);
  // Going back 2000 steps adds 20000 to the true place, -19990, and gives 10 again. Counting from
  // the limited Top of -10000 would put the child at 10000.
  View->ScrollTo(3);
  EXPECT_EQ(child->Top(), 10);
}

TEST_F(DocViewTest, PaintEventFollowsEachPaint) {
  Fill(1);
  int paints = 0;
  View->OnPaint = [&](TObject* sender, TCanvas* canvas, bool prepaint) {
    EXPECT_EQ(sender, View);
    EXPECT_NE(canvas, nullptr);
    EXPECT_FALSE(prepaint);
    ++paints;
  };
  // Fill has already run the queue dry, so the paint caused by this call is the one that is
  // counted.
  View->Invalidate();
  Driver.RunUntilIdle();
  EXPECT_EQ(paints, 1);
}

TEST_F(DocViewTest, WheelStepZeroLeavesTheWheelAlone) {
  Fill(30);
  View->SetWheelStep(0);
  // The document is long enough to scroll, so staying at 0 is due to the wheel step and not to the
  // range.
  Driver.Wheel(-WHEEL_DELTA, At(50, 50));
  Driver.RunUntilIdle();
  EXPECT_EQ(View->VPos(), 0);
}

TEST_F(DocViewTest, ScrollingByCopyPaintsWhatAFullRepaintPaints) {
  Fill(30);
  View->SetVScrollVisible(true);
  View->FormatDocument();
  // A complete frame has to be on the window before the first scroll, so that there are painted
  // pixels to move.
  Shot();
  for (int code : {SB_LINEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP}) {
    SendMessage(View->Handle(), WM_VSCROLL, static_cast<WPARAM>(code), 0);
    auto scrolled = Shot();
    // The same position is now painted again in full. Any pixel that the scroll moved wrongly or
    // left stale shows up as a difference between the two shots.
    View->Invalidate();
    auto full = Shot();
    ASSERT_EQ(scrolled->Width(), full->Width());
    int differ = 0;
    for (int y = 0; y < full->Height(); ++y)
      for (int x = 0; x < full->Width(); ++x) differ += scrolled->PixelColor(x, y) != full->PixelColor(x, y);
    EXPECT_EQ(differ, 0) << "after code " << code << " at " << View->VPos();
  }
  // Down 1, down 1, down a page of 10 and up 1 make 11, which proves that the compared frames
  // really were scrolled.
  EXPECT_EQ(View->VPos(), 11);
}

TEST_F(DocViewTest, ResizingReformatsNarrowerAndRepagesTaller) {
  Fill(30);
  View->SetHeight(200);
  // A view 200 pixels high shows 20 units, so the largest position falls from 39 to 49 - 20 = 29.
  EXPECT_EQ(View->GetVScrollMax(), 29);
  // The count is read after the height change, so the increase checked below comes from the new
  // width alone.
  const int passes = View->Data()->Passes();
  // Narrower than a title: the titles wrap.
  View->SetWidth(70);
  EXPECT_GT(View->Data()->Passes(), passes);
  EXPECT_GT(View->Data()->DrawLines().Count(), 60);
  EXPECT_GT(View->GetDocumentHeight(), 5 + 30 * 16 + 5);
}

TEST_F(DocViewTest, ScrollsSidewaysInPixels) {
  // The width has to be set before Fill, which formats. With the two margins the document becomes
  // 500 + 10 = 510 pixels wide.
  View->SetMinTextWidth(500);
  Fill(3);
  ASSERT_EQ(View->DocumentWidth(), 510);
  View->SetFocus();
  std::vector<int> scrolled;
  View->OnHScrolled = [&](TObject*) { scrolled.push_back(View->HPos()); };
  Driver.Key(VK_RIGHT);
  Driver.Key(VK_RIGHT);
  Driver.Key(VK_LEFT);
  SendMessage(View->Handle(), WM_HSCROLL, SB_PAGERIGHT, 0);
  SendMessage(View->Handle(), WM_HSCROLL, SB_BOTTOM, 0);
  Driver.RunUntilIdle();
  // Sideways positions are pixels: a key moves 10 and a page the view's width of 200. The end is
  // 510 - 200 = 310, so the last step moves only 100.
  EXPECT_EQ(scrolled, (std::vector<int>{10, 20, 10, 210, 310}));
  SendMessage(View->Handle(), WM_HSCROLL, SB_TOP, 0);
  SendMessage(View->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
  // The numbers moved 10 pixels left: "1. " now starts at -5, its space at 11.
  auto shot = Shot();
  // "1." is two solid glyphs from -5 to 11, so 11 columns of them remain visible over 16 rows.
  EXPECT_EQ(Count(*shot, TRect(0, LineTop(1), 11, LineTop(1) + 16), clBlack), 11 * 16);
  EXPECT_EQ(Count(*shot, TRect(11, LineTop(1), 19, LineTop(1) + 16), clBlack), 0);
}

TEST_F(DocViewTest, ShortDocumentDoesNotScroll) {
  Fill(2);
  // Two hits are 5 + 32 + 5 = 42 pixels high in a view of 100, so the requested position is
  // brought back to 0.
  View->ScrollTo(5);
  EXPECT_EQ(View->VPos(), 0);
  EXPECT_LE(View->GetVScrollMax(), 1);
}

TEST_F(DocViewTest, HoldingTheButtonBelowTheViewScrollsEachTick) {
  Fill(60);
  struct Case {
    int below;
    int perTick;
  } cases[] = {{30, 10}, {10, 1}};
  // The distance below the view sets the speed: 30 pixels out scrolls ten steps per tick, 10
  // pixels out only one. A tick is 100 milliseconds on the virtual clock.
  for (const Case& c : cases) {
    View->ScrollTo(0);
    Driver.Press(At(TitleLeft(2), LineTop(2) + 8));
    Driver.MoveTo(At(50, View->ClientHeight() + c.below));
    Driver.RunUntilIdle();
    // The position is read only after the move has been handled, so a scroll made by the move
    // itself is not counted as a tick.
    const int start = View->VPos();
    Driver.Advance(100);
    EXPECT_EQ(View->VPos(), start + c.perTick) << c.below;
    Driver.Advance(100);
    EXPECT_EQ(View->VPos(), start + 2 * c.perTick) << c.below;
    Driver.Release(At(50, View->ClientHeight() + c.below));
    Driver.RunUntilIdle();
    EXPECT_FALSE(View->AutoScrollRunning());
    const int stopped = View->VPos();
    // Three more tick lengths pass after the release; a timer still running would move the view
    // here.
    Driver.Advance(300);
    EXPECT_EQ(View->VPos(), stopped);
  }
  // The selection followed the pointer into what scrolled in.
  EXPECT_TRUE(View->HasSelection());
}

TEST_F(DocViewTest, ScrollingReportsCheckpoints) {
  // Event checkpoints on hits 1, 10 and 20 (tops 5, 149, 309); a silent one on hit 15.
  View->ClearDocument();
  for (int i = 1; i <= 30; ++i) {
    // Hit 15 gets its checkpoint with the second argument false, which is what keeps it out of the
    // events.
    if (i == 1 || i == 10 || i == 15 || i == 20)
      View->Data()->CreatePendingCheckpoint("cp" + std::to_string(i), i != 15, TDVTag{});
    View->AddTextParagraph(std::to_string(i) + ". ", 0);
    View->AddTextItem("Title", 1);
  }
  View->FormatDocument();
  std::vector<AnsiString> reports;
  // The handler gets a null checkpoint when none applies any more, recorded here as "nil".
  View->OnCheckpointVisible = [&](TObject*, TDVCPInfo* cp) { reports.push_back(cp ? cp->Name : "nil"); };
  struct Step {
    TCPEventKind kind;
    int vpos;
    std::vector<AnsiString> reports;
  } steps[] = {
      {cpeWhenVisible, 16, {}},  // band 160..260: none
      {cpeWhenVisible, 14, {"cp10"}},
      {cpeWhenVisible, 12, {}},  // still the first one in the band
      {cpeWhenVisible, 20, {"nil"}},
      {cpeWhenVisible, 30, {"cp20"}},
      {cpeAsSectionStart, 14, {"cp1"}},
      {cpeAsSectionStart, 16, {"cp10"}},
      {cpeAsSectionStart, 25, {}},  // hit 15's is silent
      {cpeAsSectionStart, 31, {"cp20"}},
      {cpeNone, 0, {}},
  };
  // A report is sent only when the checkpoint changes, so the steps depend on their order. At 14
  // the view shows 140 to 240 and finds cp10 at 149; at 12 it finds the same one and stays quiet;
  // at 20 it shows 200 to 300, where only the silent one lies, and reports null.
  for (const Step& s : steps) {
    View->SetCPEventKind(s.kind);
    // Cleared after the kind is set, so that only reports made by ScrollTo are compared.
    reports.clear();
    View->ScrollTo(s.vpos);
    // As a section start, the nearest event checkpoint above the view's top counts, visible or
    // not. At 14 the top is 140, so cp10 at 149 is not reached and cp1 applies; at 31 the top is
    // 310, just past cp20 at 309.
    EXPECT_EQ(reports, s.reports) << int(s.kind) << " at " << s.vpos;
  }
}

TEST_F(DocViewTest, DeferredJumpFiresOnceWithItsNumber) {
  Fill(1);
  std::vector<int> jumps;
  View->OnJump = [&](TObject*, int id) { jumps.push_back(id); };
  auto* record = new TDVJumpMessageData;
  record->Id = 7;
  // The record's address travels in the message, so the record has to live until the message is
  // handled; a local variable freed earlier would not do.
  PostMessage(View->Handle(), DVM_DEFERREDEVENT, 0, reinterpret_cast<LPARAM>(record));
  // PostMessage only queues, so the jump must not have fired yet.
  EXPECT_TRUE(jumps.empty());
  Driver.RunUntilIdle();
  EXPECT_EQ(jumps, (std::vector<int>{7}));
}

TEST_F(DocViewTest, ViewWithoutStyleSheetShowsTheNote) {
  View->SetStyle(nullptr);
  View->AddTextParagraph("1. ", 0);
  View->FormatDocument();
  auto shot = Shot();
  // The note's text on the window colour, and the mouse does nothing.
  EXPECT_EQ(shot->PixelColor(199, 99), ColorToRGB(clWindow));
  // More than 50 of the 8000 pixels in the top 40 rows have to differ from the window colour;
  // those are the note's text.
  EXPECT_LT(Count(*shot, TRect(0, 0, 200, 40), ColorToRGB(clWindow)), 200 * 40 - 50);
  Driver.Click(At(10, 10));
  Driver.DoubleClick(At(10, 10));
  Driver.MoveTo(At(20, 20));
  Driver.RunUntilIdle();
  EXPECT_FALSE(View->HasSelection());
}

TEST_F(DocViewTest, FreeingTheStyleSheetLeavesTheViewWithout) {
  Fill(2);
  delete Sheet;
  // The fixture's pointer is cleared with the object, so nothing later in the test can reach the
  // freed sheet through it.
  Sheet = nullptr;
  EXPECT_EQ(View->Style(), nullptr);
  auto shot = Shot();
  EXPECT_EQ(shot->PixelColor(199, 99), ColorToRGB(clWindow));
}

TEST_F(DocViewTest, HoveredTwoLineLinkLightsBothPieces) {
  View->ClearDocument();
  View->AddTextParagraph("1. ", 0);
  // 190 - 10 = 180 pixels of text: "Title two lines long" wraps after "Title two lines".
  View->AddTextItem("Title two lines long words", 1);
  View->FormatDocument();
  // The number and the two pieces of the wrapped title. Both pieces belong to one item and so to
  // one link.
  ASSERT_EQ(View->Data()->DrawLines().Count(), 3);
  Driver.MoveTo(At(TitleLeft(1) + 4, LineTop(1) + 8));
  auto shot = Shot();
  // The pointer is on the first line only, yet neither line may keep the plain link colour.
  EXPECT_EQ(Count(*shot, TRect(0, LineTop(1), 200, LineTop(1) + 32), LinkColor), 0);
  EXPECT_GT(Count(*shot, TRect(0, LineTop(2), 200, LineTop(2) + 16), LinkHover), 0);
  EXPECT_GT(Count(*shot, TRect(0, LineTop(1), 200, LineTop(1) + 16), LinkHover), 0);
}

TEST_F(DocViewTest, CentredShortDocumentIsDrawnAndHitLower) {
  View->SetHeight(300);
  View->SetTopMargin(2);
  View->SetBottomMargin(2);
  View->SetVAlign(tlCenter);
  Fill(6);  // 2 + 96 + 2 = 100 pixels in 300
  ASSERT_EQ(View->GetDocumentHeight(), 100);
  std::vector<int> jumps;
  View->OnJump = [&](TObject*, int id) { jumps.push_back(id); };
  auto shot = Shot();
  // The free 200 pixels are halved, which moves the document down by 100. With the top margin of 2
  // the first line starts at 102; LineTop does not apply, as it assumes a margin of 5 and no
  // shift.
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 102), LinkColor), 0);
  EXPECT_GT(Count(*shot, TRect(TitleLeft(1), 102, 200, 118), LinkColor), 0);
  // Hit testing has to use the same shift as painting, or this click would miss the first link.
  Driver.Click(At(TitleLeft(1) + 4, 102 + 8));
  EXPECT_EQ(jumps, (std::vector<int>{0}));
  // Taller than the view: not moved.
  Fill(30);
  // Thirty hits need 2 + 480 + 2 = 484 pixels, more than the view's 300, so there is no free space
  // to share out.
  EXPECT_EQ(View->Data()->GetVAlignOffset(), 0);
}

TEST_F(DocViewTest, VerticalStepKeepsTheRangeWithin32000) {
  View->SetVScrollVisible(true);
  View->ClearDocument();
  View->SetTopMargin(400000 - 5);
  View->FormatDocument();
  ASSERT_EQ(View->GetDocumentHeight(), 400000);
  // The step grows until the units fit: 400000 / 12 is 33333 and too many, 400000 / 13 is 30769.
  // For short documents the step goes back to 10, as checked below.
  EXPECT_EQ(View->VSmallStep(), 13);
  EXPECT_LE(View->DocumentUnits(), 32000);
  View->SetTopMargin(5);
  View->FormatDocument();
  EXPECT_EQ(View->VSmallStep(), 10);
}

TEST_F(DocViewTest, SpecialCharactersMarkParagraphEnds) {
  View->SetOptions(View->Options() | dvoShowSpecialCharacters);
  // Each mark is looked for in the one cell after the seven-character title, pixels 85 to 93. It
  // may be drawn in black or in the link colour, so both are counted.
  Fill(2);
  auto shot = Shot();
  // The pilcrow (a box in the test font) right after each title.
  for (int i = 1; i <= 2; ++i)
    EXPECT_GT(Count(*shot, TRect(TitleLeft(i) + 7 * 8, LineTop(i), TitleLeft(i) + 8 * 8, LineTop(i) + 16),
                    clBlack) + Count(*shot, TRect(TitleLeft(i) + 7 * 8, LineTop(i), TitleLeft(i) + 8 * 8,
                                                  LineTop(i) + 16), LinkColor),
              0)
        << i;
  View->SetOptions(View->Options() & ~dvoShowSpecialCharacters);
  View->Invalidate();
  shot = Shot();
  // The whole rest of the line, 115 by 16 pixels, is background again after a mere repaint.
  EXPECT_EQ(Count(*shot, TRect(TitleLeft(1) + 7 * 8, LineTop(1), 200, LineTop(1) + 16), ViewBack),
            (200 - TitleLeft(1) - 7 * 8) * 16);
}

TEST_F(DocViewTest, FailurePaintingShowsTheErrorInstead) {
  Fill(2);
  // The handler throws while text is being drawn. The exception must be caught within the paint:
  // it does not come out of Shot, and the frame shows red on white in place of the document.
  Sheet->OnDrawStyleText = [](TObject*, const AnsiString&, TCanvas&, int, int, int, int, int, int, TDVTextDrawStates,
                              bool&) { throw EDocViewError("boom"); };
  View->Invalidate();
  auto shot = Shot();
  EXPECT_GT(Count(*shot, TRect(0, 0, 200, 20), clRed), 0);
  EXPECT_EQ(shot->PixelColor(199, 99), clWhite);
  // The next frame starts afresh.
  Sheet->OnDrawStyleText = nullptr;
  View->Invalidate();
  shot = Shot();
  EXPECT_EQ(shot->PixelColor(199, 99), ViewBack);
}

TEST_F(DocViewTest, ShowRectScrollsJustEnough) {
  Fill(60);
  // Already in view: nothing.
  View->Data()->ShowRect(10, 20, 10, 10);
  EXPECT_EQ(View->VPos(), 0);
  // Below: its bottom plus a step at the view's bottom.
  View->Data()->ShowRect(10, 300, 10, 16);
  // This is 226 / 10, cut to 22. The view then shows 220 to 320, and the rectangle ends at 316.
  EXPECT_EQ(View->VPos(), (300 + 16 + 10 - 100) / 10);
  // Above: its top at the view's top.
  View->Data()->ShowRect(10, 50, 10, 16);
  EXPECT_EQ(View->VPos(), 5);
}

TEST_F(DocViewTest, RightClickReportsTheItemThenOpensThePopup) {
  Fill(3);
  auto* menu = new TPopupMenu(Form);
  menu->Items()->Add(new TMenuItem(menu));
  View->SetPopupMenu(menu);
  // The mouse-up handler leaves the item number in the menu's Tag and OnPopup reads it back.
  // Finding 3, the title of hit 2, proves that the item is reported before the menu opens.
  View->OnDVMouseUp = [&](TObject*, TMouseButton, TShiftState, int itemNo, int, int) { menu->SetTag(itemNo); };
  std::vector<intptr_t> opened;
  menu->OnPopup = [&](TObject*) {
    EXPECT_EQ(menu->PopupComponent(), View);
    opened.push_back(menu->Tag());
  };
  Driver.Click(At(TitleLeft(2) + 4, LineTop(2) + 8), 1);
  Driver.RunUntilIdle();
  EXPECT_EQ(opened, (std::vector<intptr_t>{3}));
}

TEST_F(DocViewTest, RightClickReportsTheWordInScreenCoordinates) {
  Fill(2);
  // With the form at the origin, client and screen coordinates would be equal and the test could
  // not tell them apart.
  Form->SetBoundsRect({30, 40, 430, 340});
  Driver.RunUntilIdle();
  std::vector<std::string> clicks;
  View->OnDVRightClick = [&](TObject*, const AnsiString& word, int styleNo, int x, int y) {
    clicks.push_back(word + " " + std::to_string(styleNo) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  Driver.Click(At(TitleLeft(2) + 4, LineTop(2) + 8), 1);
  Driver.Click(At(150, 90), 1);  // over nothing
  const TPoint p = At(TitleLeft(2) + 4, LineTop(2) + 8);
  // "Title 1" here is the word "Title" followed by style number 1, not the title of hit 1; the
  // click was on hit 2. The click over nothing adds no entry.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Title 1 " + std::to_string(p.X) + "," + std::to_string(p.Y)}));
}

TEST_F(DocViewTest, RightClickOutsideTheSelectionCollapsesIt) {
  Fill(3);
  View->SelectRange(1, 1, 1, 6);
  // The first letter lies inside the selected "Title", so a right click there leaves the selection
  // alone.
  Driver.Click(At(TitleLeft(1) + 4, LineTop(1) + 8), 1);
  EXPECT_EQ(View->GetSelectedText(), "Title");
  Driver.Click(At(TitleLeft(3) + 4, LineTop(3) + 8), 1);
  EXPECT_FALSE(View->HasSelection());
}

// --- copying -----------------------------------------------------------------------------------

std::vector<UINT> ClipboardFormats() {
  std::vector<UINT> formats;
  OpenClipboard(0);
  // Passing 0 asks for the first format, and a result of 0 ends the walk. The order is kept, and
  // the tests compare it along with the formats.
  for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) formats.push_back(f);
  CloseClipboard();
  return formats;
}

std::string ClipboardBytes(UINT format) {
  OpenClipboard(0);
  // The bytes are copied while the clipboard is open, because the handle stays the clipboard's own
  // and must not be used after closing.
  const std::string bytes(GlobalBytes(GetClipboardData(format)));
  CloseClipboard();
  return bytes;
}

TEST_F(DocViewTest, PicturesAndBreaksPaintThemselves) {
  View->ClearDocument();
  View->AddTextParagraph("1. ", 0);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(10, 10);
  bitmap->Canvas().Brush()->SetColor(clRed);
  bitmap->Canvas().FillRect(TRect(0, 0, 10, 10));
  auto picture = std::make_unique<TDVGraphicItemInfo>(std::move(bitmap), 0);
  // A ParaNo of -1 continues the current paragraph, so the picture stands on the line of "1. ".
  picture->ParaNo = -1;
  View->Data()->AddItem("", std::move(picture));
  auto rule = std::make_unique<TDVBreakItemInfo>();
  rule->Color = clLime;
  rule->LineWidth = 2;
  View->Data()->AddItem("", std::move(rule));
  View->FormatDocument();
  const TDVDrawLines& lines = View->Data()->DrawLines();
  ASSERT_EQ(lines.Count(), 3);
  const TDVDrawLineInfo& pic = *lines.GetItem(1);
  const TDVDrawLineInfo& line = *lines.GetItem(2);
  auto shot = Shot();
  // The picture inside its 1-pixel spacing; the rule across the text width.
  EXPECT_EQ(Count(*shot, TRect(pic.Left + 1, pic.Top + 1, pic.Left + 11, pic.Top + 11), clRed), 100);
  // The count over the whole view equals that of the picture's own square, so the picture is drawn
  // once and nowhere else.
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 100), clRed), 100);
  const int y = line.Top + line.Height / 2;
  // The rule is 2 pixels thick and as wide as the text area, 200 less the two margins of 5.
  EXPECT_EQ(Count(*shot, TRect(0, y - 1, 200, y + 1), clLime), 2 * (200 - 10));
  // Selected, the picture stands on the selection colour and goes on the clipboard.
  View->SelectRange(1, 0, 1, 1);
  shot = Shot();
  // The picture covers its own square, so the selection colour shows in the 1-pixel spacing around
  // it.
  EXPECT_EQ(shot->PixelColor(pic.Left, pic.Top), SelBack);
  EXPECT_EQ(Count(*shot, TRect(0, 0, 200, 100), clRed), 100);
  ASSERT_NE(View->Data()->GetSelectedPicture(), nullptr);
  View->SetOptions(dvoAutoCopyImage);
  ASSERT_TRUE(View->CopySelectionToClipboard());
  EXPECT_EQ(ClipboardFormats(), (std::vector<UINT>{CF_BITMAP}));
}

TEST_F(DocViewTest, CopiesTheFormatsTheOptionsAskFor) {
  Fill(2);
  View->SelectAll();
  const AnsiString text = "1. Title 1\r\n2. Title 2";
  struct Case {
    TDVOptions options;
    std::vector<UINT> formats;
  } cases[] = {
      // The defaults: DVF, text and RTF (no picture is selected).
      {0xFD25, {CF_DVF(), CF_TEXT, CF_RTF()}},
      {dvoAutoCopyText, {CF_TEXT}},
      {dvoAutoCopyUnicodeText, {CF_UNICODETEXT}},
      {dvoAutoCopyText | dvoAutoCopyUnicodeText, {CF_UNICODETEXT}},
      {dvoAutoCopyDVF, {CF_DVF()}},
      {dvoAutoCopyRTF, {CF_RTF()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The options are replaced as a whole, so each case copies just what its own flags ask for.
    // The selection made before the loop stays in place.
    View->SetOptions(c.options);
    ASSERT_TRUE(View->CopySelectionToClipboard());
    EXPECT_EQ(ClipboardFormats(), c.formats);
    EXPECT_EQ(GetOpenClipboardWindow(), HWND(0));
    for (UINT f : c.formats) {
      const std::string bytes = ClipboardBytes(f);
      if (f == CF_TEXT) {
        // Clipboard text carries its terminating zero, so the block is one byte longer than the
        // text.
        EXPECT_EQ(bytes, text + std::string(1, '\0'));
      }
      if (f == CF_UNICODETEXT) {
        std::u16string wide(bytes.size() / 2, u'\0');
        std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
        EXPECT_EQ(wide, std::u16string(u"1. Title 1\r\n2. Title 2") + u'\0');
      }
      if (f == CF_RTF()) {
        TMemoryStream rtf;
        // The expected bytes come from the same writer, which checks that the copy passes the same
        // settings; the two checks after it look at the content itself.
        ASSERT_TRUE(View->Data()->SaveRTFToStream(rtf, "", nullptr, 0, ViewBack, true));
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(rtf.Memory()), static_cast<size_t>(rtf.Size())));
        EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
        EXPECT_NE(bytes.find("Title 2"), std::string::npos);
      }
      if (f == CF_DVF()) {
        ASSERT_GE(bytes.size(), 4u);
        // The DVF block begins with a 32-bit count of the bytes that follow. The rest has to equal
        // a save of the selection alone, with the view's background and the sheet's colour.
        const uint32_t n = platform::Get32(bytes.data());
        EXPECT_EQ(n, bytes.size() - 4);
        TDVFSaveOptions options;
        options.SelectionOnly = true;
        options.Background = View->Background();
        options.Color = ViewBack;
        EXPECT_EQ(bytes.substr(4), SaveDVFToString(*View->Data(), options));
      }
    }
  }
}

TEST_F(DocViewTest, NothingIsCopiedWithoutSelectionOrFormats) {
  Fill(1);
  EXPECT_FALSE(View->CopySelectionToClipboard());
  View->SelectAll();
  // Selecting is still allowed but no format is asked for, so there is nothing to put on the
  // clipboard.
  View->SetOptions(dvoAllowSelection);
  EXPECT_FALSE(View->CopySelectionToClipboard());
  int copies = 0;
  View->OnCopy = [&](TObject*) { ++copies; };
  // An OnCopy handler alone makes the copy succeed, even with no format chosen in the options.
  EXPECT_TRUE(View->CopySelectionToClipboard());
  EXPECT_EQ(copies, 1);
}

TEST_F(DocViewTest, FailingCopyStillClosesTheClipboard) {
  Fill(2);
  View->SelectAll();
  // A handler that throws ends the copy; the clipboard is closed and opens again.
  View->OnCopy = [](TObject*) { throw EDocViewError("copy refused"); };
  // The exception has to reach the caller, and the clipboard has to be closed on the way out, or
  // it would stay open for everyone.
  EXPECT_THROW(View->CopySelectionToClipboard(), EDocViewError);
  EXPECT_EQ(GetOpenClipboardWindow(), HWND(0));
  View->OnCopy = nullptr;
  EXPECT_TRUE(View->CopySelectionToClipboard());
  EXPECT_EQ(GetOpenClipboardWindow(), HWND(0));
}

TEST_F(DocViewTest, PictureTheClipboardCannotTakeIsLeftOut) {
  LoadTextAndPicture(std::make_unique<TRawGraphic>("TMetafile"));
  View->SelectRange(1, 0, 1, 1);
  View->SetOptions(dvoAutoCopyImage | dvoAutoCopyUnicodeText);
  // A picture that cannot be placed does not fail the copy; the other chosen format is still
  // delivered.
  ASSERT_TRUE(View->CopySelectionToClipboard());
  EXPECT_EQ(ClipboardFormats(), (std::vector<UINT>{CF_UNICODETEXT}));
  EXPECT_EQ(GetOpenClipboardWindow(), HWND(0));
}

// A picture selected alone goes on the clipboard in its own form, and other programs read it as
// image/png, whether the selection starts on the picture or at the end of the text before it
// (where the caret stands before a picture sharing its line).
TEST_F(DocViewTest, SelectedPictureIsCopiedAsAPictureOtherProgramsRead) {
  auto redBitmap = [] {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(96, 48);
    bitmap->Canvas().Brush()->SetColor(clRed);
    bitmap->Canvas().FillRect(TRect(0, 0, 96, 48));
    return bitmap;
  };
  const struct {
    const char* Kind;
    std::function<std::unique_ptr<TGraphic>()> Make;
    UINT Format;
  } kinds[] = {
      {"bitmap", [&] { return std::unique_ptr<TGraphic>(redBitmap()); }, CF_BITMAP},
      {"JPEG",
       [&] {
         auto jpeg = std::make_unique<TJPEGImage>();
         // Assigning the bitmap turns it into a JPEG of the same size, so all kinds show the same
         // 96 by 48 red picture.
         jpeg->Assign(*redBitmap());
         return std::unique_ptr<TGraphic>(std::move(jpeg));
       },
       CF_BITMAP},
      {"EMF", [] { return dvtest::MetafileGraphic(dvtest::EmfFilledBytes(0x0000FF)); }, CF_ENHMETAFILE},
  };
  for (const auto& kind : kinds)
    for (const int startItem : {0, 1}) {
      SCOPED_TRACE(std::string(kind.Kind) + (startItem == 0 ? ", from the text's end" : ", from the picture"));
      LoadTextAndPicture(kind.Make());
      // "1. " has three characters, so offset 4 is its end and takes no text. From the picture
      // itself the range starts at 0.
      View->SelectRange(startItem, startItem == 0 ? 4 : 0, 1, 1);
      View->SetOptions(dvoAutoCopyImage);
      ASSERT_TRUE(View->CopySelectionToClipboard());
      EXPECT_EQ(ClipboardFormats(), (std::vector<UINT>{kind.Format}));
      const std::optional<std::string> png = RenderClipboardTarget("image/png");
      ASSERT_TRUE(png.has_value());
      const std::shared_ptr<TDib> read = DecodePng(reinterpret_cast<const uint8_t*>(png->data()), png->size());
      ASSERT_EQ(read->Width(), 96);
      ASSERT_EQ(read->Height(), 48);
      const TColor middle = read->PixelColor(48, 24);
      // JPEG is lossy, so the middle pixel only has to be nearly red: red above 200, green and
      // blue together below 60.
      EXPECT_GT(GetRValue(middle), 200);
      EXPECT_LT(GetGValue(middle) + GetBValue(middle), 60);
    }
  // Text before the picture belongs to the selection: no picture goes.
  View->SelectRange(0, 3, 1, 1);
  EXPECT_EQ(View->Data()->GetSelectedPicture(), nullptr);
}

TEST_F(DocViewTest, CopyShortcutCopies) {
  Fill(2);
  View->SetFocus();
  View->SelectRange(1, 1, 1, 6);
  // Ctrl is held as a key of its own around the C, so the view sees the letter with Ctrl down. The
  // focus set above is what brings the keys to it.
  Driver.KeyDown(VK_CONTROL);
  Driver.Key('C');
  Driver.KeyUp(VK_CONTROL);
  Driver.RunUntilIdle();
  EXPECT_EQ(ClipboardBytes(CF_TEXT), std::string("Title") + '\0');
}

TEST(DocViewShortcuts, KeysOfCopyCutAndPaste) {
  struct Case {
    WORD key;
    TShiftState shift;
    bool copy, cut, paste;
  } cases[] = {
      {'C', ssCtrl, true, false, false},           {VK_INSERT, ssCtrl, true, false, false},
      {'C', ssCtrl | ssAlt, false, false, false},  {'X', ssCtrl, false, true, false},
      {VK_DELETE, ssShift, false, true, false},    {'V', ssCtrl, false, false, true},
      {VK_INSERT, ssShift, false, false, true},    {'V', ssCtrl | ssAlt, false, false, false},
      {'C', 0, false, false, false},
  };
  // The three functions are static and take only a key and a shift state, so no view is needed.
  // AltGr arrives as Ctrl+Alt on Windows, which is why that combination must match none of them.
  for (const Case& c : cases) {
    EXPECT_EQ(TCustomDocView::IsCopyShortcut(c.key, c.shift), c.copy) << c.key;
    EXPECT_EQ(TCustomDocView::IsCutShortcut(c.key, c.shift), c.cut) << c.key;
    EXPECT_EQ(TCustomDocView::IsPasteShortcut(c.key, c.shift), c.paste) << c.key;
  }
}

}  // namespace
