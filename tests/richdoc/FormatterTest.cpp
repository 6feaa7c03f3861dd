/*
 * Checks how a document is laid out in lines, by exact pixel positions. A fake data class answers
 * the formatter's questions about view, margins and scaling from plain fields and logs what the
 * formatter reports back. A test sets styles, State, Options and ViewWidth, adds items, calls
 * Format() or one of the partial calls, and compares the draw lines, copied into small records,
 * with worked-out numbers. Those settings are read while formatting, so a change shows only after
 * the next format call. Tests of partial and tail formatting then format in full and expect the
 * same lines, which is the rule those shortcuts must keep.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StyleSheetFixture.h"
#include "platform/base/CodePage.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/BreakItemInfo.h"
#include "platform/ui/controls/Button.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/items/FullLineItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/ItemText.h"

using namespace richdoc;
using namespace platform;

namespace {

// Margins 5 left, 3 right, 4 top, 6 bottom; the text width is ViewWidth - 8. With ScrollBar set,
// a document taller than the view takes 16 pixels of the client width away.
class TFakeData : public TCustomDVFormattedData {
public:
  TFakeData(TDVStyle* style, TCanvas& canvas) : FStyle(style), FCanvas(canvas) {}
  TDVStyle* GetDVStyle() const override { return FStyle; }
  TDVOptions GetOptions() const override { return Options; }
  void SetOptions(TDVOptions value) override { Options = value; }
  uint32_t GetState() const override { return State; }
  void SetState(uint32_t value) override { State = value; }
  void GetDeviceScaling(TDVScreenAndDevice& sad) const override { sad = Scale; }
  // The width last reported through SetDocumentAreaSize(), or 0 before the first format.
  int GetAreaWidth() const override { return AreaCalls.empty() ? 0 : AreaCalls.back().first; }
  int GetLeftMargin() const override { return 5; }
  int GetRightMargin() const override { return 3; }
  int GetTopMargin() const override { return 4; }
  int GetBottomMargin() const override { return 6; }
  int GetMinTextWidth() const override { return MinTextWidth; }
  int GetMaxTextWidth() const override { return MaxTextWidth; }
  // Depends on ScrollBarShown, which SetDocumentAreaSize() may change during a format, so two
  // calls within one format can give different widths.
  int GetViewWidth() const override { return ScrollBarShown ? ViewWidth - 16 : ViewWidth; }
  int GetViewHeight() const override { return ViewHeight; }
  // Logs the size and, with ScrollBar set, shows the bar only when the document is strictly taller
  // than the view. The narrower width is seen at the next GetViewWidth().
  void SetDocumentAreaSize(int width, int height, bool) override {
    AreaCalls.push_back({width, height});
    if (ScrollBar) ScrollBarShown = height > ViewHeight;
  }
  void AdjustVerticalStep() override {}
  int GetVScrollPos() const override { return VPos; }
  // Limits the position to what can be scrolled: a document 42 high in a view of 10 stops at 32.
  // The inner max() keeps the upper bound from falling below 0, which std::clamp does not allow.
  // Tests that assign VPos directly bypass this limit.
  void ScrollTo(int y, bool) override { VPos = std::clamp(y, 0, std::max(0, DocumentHeight() - ViewHeight)); }
  void SetHScrollPos(int) override {}
  int GetVSmallStep() const override { return 10; }
  TDVBackground* GetBackground() override { return nullptr; }
  TCanvas* GetCanvas() override { return &FCanvas; }
  TColor GetColor() const override { return clWhite; }
  void InvalidateRect(const TRect& rect) override { Invalidated.push_back(rect); }
  // Logged as a rectangle of the whole view, so full and partial repaints end up in one list in
  // the order they came.
  void InvalidateControl() override { Invalidated.push_back(TRect(0, 0, GetViewWidth(), ViewHeight)); }
  void AfterFormatPartial(int first, int last, bool partial) override { Formats.push_back({first, last, partial}); }

  TDVOptions Options = 0;
  // Bit 0x1 has link areas collected, and bit 0x2 has the space at a wrap consumed by the line
  // before; 0x3 asks for both.
  uint32_t State = 0;
  TDVScreenAndDevice Scale;
  // 48 less the side margins 5 and 3 leaves 40 pixels of text, five characters of the test font.
  // Tests write other widths as 8 + room.
  int ViewWidth = 48;
  int ViewHeight = 1000;
  int MinTextWidth = 0;
  int MaxTextWidth = 0;
  int VPos = 0;
  bool ScrollBar = false;
  bool ScrollBarShown = false;
  // One entry for each size report, the newest last; GetAreaWidth() reads that one.
  std::vector<std::pair<int, int>> AreaCalls;
  std::vector<TRect> Invalidated;
  struct TFormat {
    int First, Last;
    bool Partial;
    bool operator==(const TFormat&) const = default;
  };
  std::vector<TFormat> Formats;

private:
  // Both the style sheet and the canvas are borrowed, so they have to outlive this object.
  TDVStyle* FStyle;
  TCanvas& FCanvas;
};

// A rectangle item of a given size.
class TBoxItem : public TDVRectItemInfo {
public:
  // Reports exactly the size it is given, with no spacing around it, so expected positions can be
  // worked out from the two numbers alone. Its minimum width equals its width: a box cannot be
  // narrowed to fit a line.
  TBoxItem(int width, int height) : FWidth(width), FHeight(height) { StyleNo = dvsHotspot; }
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  int GetMinWidth(const TDVScreenAndDevice*) const override { return FWidth; }
  int GetHorzSpacing() const override { return 0; }
  int GetVertSpacing() const override { return 0; }

private:
  int FWidth, FHeight;
};

// A hotspot that is a link.
class TLinkBoxItem : public TBoxItem {
public:
  using TBoxItem::TBoxItem;
  // Answers yes for the link flag whatever the style says and leaves other flags to the base
  // class.
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override {
    return kind == dvisfJump || TBoxItem::GetItemFlagForStyle(kind, style);
  }
};

// An item filling whole lines, of a given size.
class TRuleItem : public TDVFullLineItemInfo {
public:
  TRuleItem(int width, int height) : FWidth(width), FHeight(height) { StyleNo = -50; }
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }

private:
  int FWidth, FHeight;
};

// Left, top, width, height, offset and length of a fragment.
struct TFrag {
  // For text, Offs counts from 1 within the item, in characters and not bytes: the second line of
  // "aaa bbb" has Offs 5 and Length 3. Boxes, tabs, rules and markers have 0 in both.
  int Left, Top, Width, Height, Offs, Length;
  bool operator==(const TFrag&) const = default;
};
// Lets a failed comparison print the numbers of a fragment instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TFrag& f) {
  return os << "{" << f.Left << "," << f.Top << "," << f.Width << "," << f.Height << "," << f.Offs << ","
            << f.Length << "}";
}

// Test font 12 points: 16 pixels high, ascent 13, descent 3, every character 8 wide.
class FormatterTest : public StyleSheetTest {
protected:
  // Style 0 is plain text and style 1 a link. Spacing of 100 percent adds nothing between lines,
  // so consecutive lines are 16 apart unless a test changes it. The document is made last because
  // it needs the sheet.
  void SetUp() override {
    StyleSheetTest::SetUp();
    TestStyle(0);
    TestStyle(1).SetJump(true);
    Para().SetLineSpacing(100);
    Para().SetLineSpacingType(dvlsPercent);
    Doc = std::make_unique<TFakeData>(Sheet.get(), Canvas());
  }
  // The document points into the sheet, so it goes before the base class tears down.
  void TearDown() override {
    Doc.reset();
    StyleSheetTest::TearDown();
  }
  TParaInfo& Para(int n = 0) { return *Sheet->ParaStyles().Items(n); }
  // Returns copies in draw line order, so a result taken after a partial format can still be
  // compared once a full format has replaced the lines.
  std::vector<TFrag> Frags() const {
    std::vector<TFrag> out;
    const TDVDrawLines& lines = Doc->DrawLines();
    for (int i = 0; i < lines.Count(); ++i) {
      const TDVDrawLineInfo& d = *lines.GetItem(i);
      out.push_back({d.Left, d.Top, d.Width, d.Height, d.Offs, d.Length});
    }
    return out;
  }
  // The style has to be marked Unicode before the raw two-byte text is added under it. The mark
  // stays on that style for the rest of the test.
  void AddUnicode(std::u16string_view text, int styleNo, int paraNo) {
    TestStyle(styleNo).SetUnicode(true);
    Doc->AddText(WideToRawUnicode(text), styleNo, paraNo);
  }

  std::unique_ptr<TFakeData> Doc;
};

}  // namespace

// Height 4 + 6 = 10 and the full view width of 48 are still reported, once, even though there is
// nothing to draw.
TEST_F(FormatterTest, EmptyDocumentHasNoFragmentsAndOnlyItsMargins) {
  Doc->Format(true);
  EXPECT_EQ(Doc->DrawLines().Count(), 0);
  EXPECT_EQ(Doc->DocumentHeight(), 4 + 6);
  ASSERT_EQ(Doc->AreaCalls.size(), 1u);
  EXPECT_EQ(Doc->AreaCalls[0], std::make_pair(48, 10));
}

TEST_F(FormatterTest, TextWiderThanItsRoomWraps) {
  // Text width 40: five characters a line.
  struct Case {
    std::string text;
    uint32_t state;
    std::vector<TFrag> frags;
  } cases[] = {
      // The space the line wraps at is drawn on neither line.
      {"aaa bbb", 0x2, {{5, 4, 24, 16, 1, 3}, {5, 20, 24, 16, 5, 3}}},
      // Without consuming, the space ends the first line and is dropped from it when the next
      // line starts.
      {"aaa bbb", 0, {{5, 4, 24, 16, 1, 3}, {5, 20, 24, 16, 5, 3}}},
      {"aaaaa bbb", 0, {{5, 4, 40, 16, 1, 5}, {5, 20, 24, 16, 7, 3}}},
      // A word longer than the line is cut at the fitting count.
      {"abcdefghijkl", 0x2, {{5, 4, 40, 16, 1, 5}, {5, 20, 40, 16, 6, 5}, {5, 36, 16, 16, 11, 2}}},
      // A fitting piece is taken whole.
      {"abcde", 0x2, {{5, 4, 40, 16, 1, 5}}},
      // An empty text item keeps a line of its font's height.
      {"", 0x2, {{5, 4, 0, 16, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " state " + std::to_string(c.state));
    Doc->Clear();
    Doc->State = c.state;
    Doc->AddText(c.text, 0, 0);
    Doc->Format(true);
    EXPECT_EQ(Frags(), c.frags);
    // No space is left below the last line: three lines of "abcdefghijkl" end at 36 + 16, and the
    // bottom margin makes 58.
    EXPECT_EQ(Doc->DocumentHeight(), c.frags.back().Top + 16 + 6);
  }
}

// Room for four characters and a text of five: the line breaks at the space and "cd" starts at
// offset 4. Counted in bytes it would be 7, so this also shows that offsets are in characters.
TEST_F(FormatterTest, UnicodeTextBreaksByThePairTable) {
  Doc->State = 0x2;
  TestStyle(0).SetUnicode(true);
  // AddItemAsIs() gets a ready item, so the Unicode option is set here by hand, in addition to the
  // style's.
  Doc->AddItemAsIs(WideToRawUnicode(u"ab cd"), [] {
    auto item = std::make_unique<TCustomDVItemInfo>();
    item->ItemOptions = dvioUnicode;
    return item;
  }());
  Doc->ViewWidth = 8 + 32;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 16, 16, 4, 2}}));
}

// "ab" leaves 16 of the 32 pixels, enough for "cd" but not for "cde". The word is not cut, because
// a line of its own can hold it. FromNewLine is set although the item continues the paragraph: the
// flag is about lines, not paragraphs.
TEST_F(FormatterTest, WordThatDoesNotFitMovesWholeToTheNextLine) {
  Doc->State = 0x2;
  Doc->AddText("ab", 0, 0);
  Doc->AddText("cde", 1, -1);
  Doc->ViewWidth = 8 + 32;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 24, 16, 1, 3}}));
  EXPECT_TRUE(Doc->DrawLines().GetItem(1)->FromNewLine);
}

// Fragments share a baseline: the larger font has ascent 26 and the smaller 13, so "a" is moved
// down by 13 while "b" stays at the line's top.
TEST_F(FormatterTest, TallerFragmentLowersTheLine) {
  TestStyle(1).SetSize(24);  // 32 pixels: ascent 26
  Doc->AddText("a", 0, 0);
  Doc->AddText("b", 1, -1);
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4 + 13, 8, 16, 1, 1}, {13, 4, 16, 32, 1, 1}}));
}

// "ab" takes 16 of 40 pixels, leaving 24 free: none, all or half of that goes to the left of the
// text.
TEST_F(FormatterTest, AlignmentMovesTheLine) {
  struct Case {
    TDVAlignment align;
    int left;
  } cases[] = {{dvaLeft, 5}, {dvaRight, 5 + 24}, {dvaCenter, 5 + 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.align));
    Doc->Clear();
    Para().SetAlignment(c.align);
    Doc->AddText("ab", 0, 0);
    Doc->Format(true);
    ASSERT_EQ(Doc->DrawLines().Count(), 1);
    EXPECT_EQ(Doc->DrawLines().GetItem(0)->Left, c.left);
  }
}

TEST_F(FormatterTest, JustifiedLineSharesTheFreeSpaceAmongPiecesStartingWithASpace) {
  // "a bbb ccc ddd" is 104 wide and the box after it does not fit in 114: the line's 10 free
  // pixels go to the three pieces that begin with a space as 3, 3, 4.
  Doc->State = 0x2;
  Para().SetAlignment(dvaJustify);
  Doc->AddText("a bbb ccc ddd", 0, 0);
  // The box has to belong to the text's paragraph. Otherwise the text would be on the paragraph's
  // last line, which is not stretched.
  auto box = std::make_unique<TBoxItem>(20, 10);
  box->ParaNo = 0;
  box->ItemOptions = dvioJoinsPrevious;
  Doc->AddItemAsIs("", std::move(box));
  Doc->ViewWidth = 8 + 114;
  Doc->Format(true);
  const std::vector<TFrag> frags = Frags();
  ASSERT_EQ(frags.size(), 5u);
  // "a" has no leading space and keeps its 8 pixels. The others carry their share in Width, which
  // pushes the next one right: 13 + 35 = 48, 48 + 35 = 83, and 83 + 36 = 119, the right edge at 5
  // + 114.
  EXPECT_EQ(frags[0], (TFrag{5, 4, 8, 16, 1, 1}));
  EXPECT_EQ(frags[1], (TFrag{13, 4, 32 + 3, 16, 2, 4}));
  EXPECT_EQ(frags[2], (TFrag{48, 4, 32 + 3, 16, 6, 4}));
  EXPECT_EQ(frags[3], (TFrag{83, 4, 32 + 4, 16, 10, 4}));
  EXPECT_EQ(Doc->DrawLines().GetItem(3)->SpaceExtra, 4);
  EXPECT_EQ(frags[4].Left, 5);  // the box starts the next line
}

TEST_F(FormatterTest, JustifiedLineWithoutSpacedPiecesStaysAsItIs) {
  // Once a division by zero: no piece begins with a space.
  Para().SetAlignment(dvaJustify);
  Doc->AddText("abc", 0, 0);
  // The box needs the whole room of 100, so it wraps and leaves "abc" on a line with 76 free
  // pixels and nowhere to put them.
  auto box = std::make_unique<TBoxItem>(100, 10);
  box->ItemOptions = dvioJoinsPrevious;
  Doc->AddItemAsIs("", std::move(box));
  Doc->ViewWidth = 8 + 100;
  Doc->Format(true);
  const std::vector<TFrag> frags = Frags();
  ASSERT_EQ(frags.size(), 2u);
  EXPECT_EQ(frags[0], (TFrag{5, 4, 24, 16, 1, 3}));
  EXPECT_EQ(Doc->DrawLines().GetItem(0)->SpaceExtra, 0);
}

// First the text is the paragraph's last line, with 60 free pixels that must stay unused. It is
// still split before the space, as justified text is: "aa" and then " bb" at offset 3.
TEST_F(FormatterTest, JustifiedLastLineStaysLeftAndBiDiParagraphIsLeftAligned) {
  Doc->State = 0x2;
  Para().SetAlignment(dvaJustify);
  Doc->AddText("aa bb", 0, 0);
  Doc->ViewWidth = 8 + 100;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {21, 4, 24, 16, 3, 3}}));
  // A BiDi paragraph counts as left-aligned: the line before the box keeps its free space.
  Para().SetBiDiMode(dvbdLeftToRight);
  // With the box on a line below, the text is no longer on the last line, so only the BiDi mode
  // keeps it from being stretched. The three draw lines are two text pieces and the box.
  auto box = std::make_unique<TBoxItem>(100, 10);
  box->ItemOptions = dvioJoinsPrevious;
  Doc->AddItemAsIs("", std::move(box));
  Doc->Format(true);
  ASSERT_EQ(Doc->DrawLines().Count(), 3);
  EXPECT_EQ(Doc->DrawLines().GetItem(1)->Left, 21);
  EXPECT_EQ(Doc->DrawLines().GetItem(1)->SpaceExtra, 0);
}

// Percent spacing adds the part above 100 of the line's height: 150 gives 16 * 50 / 100 = 8. A
// percentage of 49 and a negative space both give 0, so lines never overlap here. The extra goes
// below the last line too: at 150 the height is 4 + 2 * 24 + 6 = 58.
TEST_F(FormatterTest, LineSpacing) {
  struct Case {
    TDVLineSpacingType type;
    int spacing, extra;
  } cases[] = {
      {dvlsPercent, 100, 0}, {dvlsPercent, 49, 0}, {dvlsPercent, 150, 8}, {dvlsPercent, 200, 16},
      {dvlsSpaceBetween, 5, 5}, {dvlsSpaceBetween, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.spacing));
    Doc->Clear();
    Doc->State = 0x2;
    Para().SetLineSpacingType(c.type);
    Para().SetLineSpacing(c.spacing);
    Doc->AddText("aaaaa bbb", 0, 0);
    Doc->Format(true);
    ASSERT_EQ(Doc->DrawLines().Count(), 2);
    EXPECT_EQ(Doc->DrawLines().GetItem(0)->ExtraSpaceBelow, c.extra);
    EXPECT_EQ(Doc->DrawLines().GetItem(1)->Top, 4 + 16 + c.extra);
    EXPECT_EQ(Doc->DocumentHeight(), 4 + 2 * (16 + c.extra) + 6);
  }
}

// Spacing as large as a document can ask for, line after line: the lines go down in order to a
// depth where they stop, and none wraps round above the first.
TEST_F(FormatterTest, HugeSpacingKeepsLinesInOrder) {
  for (const TDVLineSpacingType type : {dvlsPercent, dvlsSpaceBetween}) {
    SCOPED_TRACE(type);
    Doc->Clear();
    Doc->State = 0x2;
    Para().SetLineSpacingType(type);
    Para().SetLineSpacing(INT32_MAX);
    // With space-between spacing, the space below the first line and the space before the second
    // add up to about four thirds of INT32_MAX, so an unlimited int sum would already overflow at
    // the second line.
    Para().SetSpaceBefore(INT32_MAX / 3);
    for (int i = 0; i < 40; ++i) Doc->AddText("a", 0, 0);
    Doc->Format(true);
    const TDVDrawLines& lines = Doc->DrawLines();
    ASSERT_EQ(lines.Count(), 40);
    // Equal tops are accepted, since lines past the depth limit all stay there; only a step
    // upwards fails.
    for (int i = 1; i < lines.Count(); ++i) ASSERT_GE(lines.GetItem(i)->Top, lines.GetItem(i - 1)->Top) << i;
    EXPECT_GT(lines.GetItem(0)->Top, 0);
    EXPECT_GE(Doc->DocumentHeight(), lines.GetItem(lines.Count() - 1)->Top);
  }
}

// Space after one paragraph and before the next are added, not merged: 4 + 16 + 3 + 7 = 30. The
// left indent of 16 gives 5 + 16 = 21.
TEST_F(FormatterTest, ParagraphSpacingAndIndents) {
  Para(1).SetSpaceBefore(7);
  Para(1).SetLeftIndent(16);
  Para(1).SetFirstIndent(0);
  Para(1).SetAlignment(dvaLeft);  // centred by default
  Para(0).SetSpaceAfter(3);
  Doc->AddText("a", 0, 0);
  Doc->AddText("b", 0, 1);
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 8, 16, 1, 1}, {21, 4 + 16 + 3 + 7, 8, 16, 1, 1}}));
}

// The first pass gives two lines and a height of 4 + 32 + 6 = 42, above the view's 30, so the bar
// appears and the room drops from 56 to 40. The second pass uses that width; the height is still
// 42, so the bar stays and no third pass is needed.
TEST_F(FormatterTest, ScrollBarAppearingFormatsExactlyTwice) {
  Doc->ScrollBar = true;
  Doc->ViewHeight = 30;
  Doc->ViewWidth = 8 + 56;
  Doc->State = 0x2;
  Doc->AddText("aaaaa bbbbb", 0, 0);  // fits on one line at 56, not at 40
  Doc->Format(true);
  EXPECT_EQ(Doc->Passes(), 2);
  EXPECT_EQ(Doc->DrawLines().Count(), 2);
  EXPECT_EQ(Doc->TextWidth(), 40);
}

// With the same view width the second call keeps the lines and the pass count stays at 1. Widening
// the view to 100 changes the room from 40 to 92, and the lines are made again.
TEST_F(FormatterTest, UnchangedWidthsKeepTheLinesUnlessForced) {
  Doc->AddText("ab", 0, 0);
  Doc->Format(true);
  Doc->FormatDrawLines(true, false, true, false, nullptr, 0, false);
  EXPECT_EQ(Doc->Passes(), 1);
  Doc->ViewWidth = 100;
  Doc->FormatDrawLines(true, false, true, false, nullptr, 0, false);
  EXPECT_EQ(Doc->Passes(), 2);
}

// The second paragraph starts at 4 + 16 + 3 = 23. The space after a final paragraph counts in the
// height, so it goes from 29 to 48, one line and one space more. LastFormattedItem() is an index
// from 0.
TEST_F(FormatterTest, OnlyTailAppendsBelowTheFormattedItems) {
  Para().SetSpaceAfter(3);
  Doc->AddText("ab", 0, 0);
  Doc->Format(true);
  const int before = Doc->DocumentHeight();
  Doc->AddText("cd", 0, 0);
  Doc->FormatDrawLines(false, true, true, true, nullptr, 0, false);
  const std::vector<TFrag> tail = Frags();
  EXPECT_EQ(tail, (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 23, 16, 16, 1, 2}}));
  EXPECT_EQ(Doc->DocumentHeight(), before + 3 + 16);
  EXPECT_EQ(Doc->LastFormattedItem(), 1);
  Doc->Format(true);
  EXPECT_EQ(tail, Frags());
}

TEST_F(FormatterTest, PartialFormatGivesTheLinesOfAFullFormat) {
  // Three paragraphs of two lines each (text width 40); the middle one changes.
  struct Case {
    const char* name;
    std::function<void(TFakeData&)> change;
    int itemDelta;
  } cases[] = {
      {"shorter", [](TFakeData& d) { d.SetItemTextRaw(1, "cc"); }, 0},
      {"longer", [](TFakeData& d) { d.SetItemTextRaw(1, "cc dd ee ff"); }, 0},
      {"inserted", [](TFakeData& d) {
         auto item = std::make_unique<TCustomDVItemInfo>();
         item->ItemOptions = dvioJoinsPrevious;
         d.InsertItemAt(2, "gg", std::move(item));
       }, 1},
      {"deleted", [](TFakeData& d) { d.DeleteItems(1, 1); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc->Clear();
    Doc->State = 0x3;
    Para().SetSpaceAfter(2);
    Doc->AddText("aaa bbb", 1, 0);  // links before and after the change
    Doc->AddText("ccc ddd", 0, 0);
    Doc->AddText("eee fff", 1, 0);
    Doc->Format(true);
    ASSERT_EQ(Doc->DrawLines().Count(), 6);
    c.change(*Doc);
    Doc->FormatPartial(2, 3, c.itemDelta);
    const std::vector<TFrag> partial = Frags();
    const int height = Doc->DocumentHeight();
    const std::vector<TDVJumpInfo> jumps = Doc->Jumps();
    std::vector<int> items;
    // Lines, link areas and item numbers are all copied before the full format below replaces
    // them.
    for (int i = 0; i < Doc->DrawLines().Count(); ++i) items.push_back(Doc->DrawLines().GetItem(i)->ItemNo);
    Doc->Format(true);
    EXPECT_EQ(partial, Frags());
    ASSERT_EQ(jumps.size(), Doc->Jumps().size());
    for (size_t i = 0; i < jumps.size(); ++i) {
      EXPECT_EQ(jumps[i].DrawLineNo, Doc->Jumps()[i].DrawLineNo);
      EXPECT_EQ(jumps[i].Top, Doc->Jumps()[i].Top);
    }
    EXPECT_EQ(height, Doc->DocumentHeight());
    for (int i = 0; i < Doc->DrawLines().Count(); ++i) EXPECT_EQ(items[i], Doc->DrawLines().GetItem(i)->ItemNo);
    EXPECT_EQ(Doc->AreaCalls.back().second, Doc->DocumentHeight());
  }
}

TEST_F(FormatterTest, HyperlinkAreasFollowTheirFragments) {
  // "ab" plain, then the link "cd ef" wrapped after "cd", then a second link "gh".
  Doc->State = 0x3;
  Doc->AddText("ab", 0, 0);
  Doc->AddText("cd ef", 1, -1);
  Doc->AddText("gh", 1, 0);
  Doc->ViewWidth = 8 + 40;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{
                         {5, 4, 16, 16, 1, 2}, {21, 4, 16, 16, 1, 2}, {5, 20, 16, 16, 4, 2}, {5, 36, 16, 16, 1, 2}}));
  const int16_t cursor = TestStyle(1).JumpCursor();
  // The fields after the rectangle are the link's ID, its draw line, the cursor and the owning
  // data. A wrapped link has one area for each piece, and both pieces share ID 0, so three areas
  // use only two IDs.
  EXPECT_EQ(Doc->Jumps(), (std::vector<TDVJumpInfo>{{21, 4, 16, 16, 0, 1, cursor, Doc.get()},
                                                    {5, 20, 16, 16, 0, 2, cursor, Doc.get()},
                                                    {5, 36, 16, 16, 1, 3, cursor, Doc.get()}}));
  EXPECT_EQ(Doc->GetItem(1)->JumpID, 0);
  EXPECT_EQ(Doc->GetItem(2)->JumpID, 1);
  EXPECT_EQ(Doc->NextJumpId(), 2);
  // Centred: the areas move with the line.
  Para().SetAlignment(dvaCenter);
  Doc->Format(true);
  EXPECT_EQ(Doc->Jumps()[0].Left, Doc->DrawLines().GetItem(1)->Left);
  EXPECT_EQ(Doc->Jumps()[2].Left, 5 + 12);
  // Without the state bit no areas are collected.
  Doc->State = 0x2;
  Doc->Format(true);
  EXPECT_TRUE(Doc->Jumps().empty());
  EXPECT_EQ(Doc->NextJumpId(), 0);
}

TEST_F(FormatterTest, TabsStopAtTheNextStop) {
  // "ab" ends at 21; the default stops are every 48 pixels from the left margin.
  struct Case {
    const char* name;
    int position;  // 0: no stop of the paragraph
    TDVTabAlign align;
    int tabWidth, textLeft;
  } cases[] = {
      {"default", 0, dvtaLeft, 32, 53},
      {"left", 100, dvtaLeft, 84, 105},
      {"right", 100, dvtaRight, 68, 89},   // "cd" ends at the stop
      {"centre", 100, dvtaCenter, 76, 97},  // "cd" is centred on it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc->Clear();
    // The cases share one paragraph style, so the stop of the previous case has to go first. With
    // position 0 none is added, and the default stops apply.
    Para().Tabs().Clear();
    if (c.position > 0) {
      TDVTabInfo& tab = *Para().Tabs().Add();
      tab.SetPosition(c.position);
      tab.SetAlign(c.align);
      tab.SetLeader(".");
    }
    Doc->AddText("ab", 0, 0);
    auto tab = std::make_unique<TDVTabItemInfo>();
    tab->ParaNo = -1;
    Doc->AddItem("", std::move(tab));
    Doc->AddText("cd", 0, -1);
    Doc->ViewWidth = 8 + 200;
    Doc->Format(true);
    // Stop 100 is at x = 105, 84 pixels past the end of "ab" at 21. A left tab takes all 84, a
    // right tab leaves out the 16 of "cd", giving 68, and a centred one leaves out half, giving
    // 76. By default the stop at 5 + 48 gives 32.
    EXPECT_EQ(Frags(), (std::vector<TFrag>{
                           {5, 4, 16, 16, 1, 2}, {21, 4, c.tabWidth, 16, 0, 0}, {c.textLeft, 4, 16, 16, 1, 2}}));
    // The leader is copied to the tab item when it is formatted, so the default stop leaves it
    // empty.
    EXPECT_EQ(Doc->CheckItemClass<TDVTabItemInfo>(1)->Leader, c.position > 0 ? "." : "");
  }
}

// The tab starts the next line, but its stop at 48 is out of reach there as well, so its width is
// limited to the room of 40.
TEST_F(FormatterTest, TabBeyondTheLineMovesToTheNextOne) {
  Doc->AddText("abcd", 0, 0);
  auto tab = std::make_unique<TDVTabItemInfo>();
  tab->ParaNo = -1;
  Doc->AddItem("", std::move(tab));
  Doc->ViewWidth = 8 + 40;  // the stop at 48 is past the line's end
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 32, 16, 1, 4}, {5, 20, 40, 16, 0, 0}}));
}

TEST_F(FormatterTest, ListMarkerTakesItsLevelsIndents) {
  Doc->State = 0x2;
  TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
  level.SetListType(dvlstDecimal);
  level.SetFormatString("%0:s.");
  level.Font()->SetName(AnsiString(TestFontName));
  level.Font()->SetSize(12);
  level.SetLeftIndent(24);
  level.SetFirstIndent(0);
  Doc->AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 0, false));
  Doc->AddText("aaa bbb", 0, -1);
  Doc->ViewWidth = 8 + 64;
  // The marker's fragment spans the whole indent, 24, not just its 16 pixels of text. That leaves
  // 64 - 24 = 40 for the text, so "aaa bbb" wraps after "aaa".
  Doc->Format(true);
  // "1." is 16 wide; the text starts at the level's indent 24 on every line.
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 24, 16, 0, 0}, {29, 4, 24, 16, 1, 3}, {29, 20, 24, 16, 5, 3}}));
  // Right-aligned at marker indent 16: the marker's box ends there.
  level.SetMarkerIndent(16);
  level.SetMarkerAlignment(dvmaRight);
  Doc->Format(true);
  // A 16-pixel marker ending at 16 begins at 0, so the fragment stays as it was and the text still
  // starts at 24.
  EXPECT_EQ(Frags()[0], (TFrag{5, 4, 24, 16, 0, 0}));
  EXPECT_EQ(Frags()[1].Left, 5 + 24);
}

TEST_F(FormatterTest, SoftHyphenShowsOnlyAtALineEnd) {
  Doc->State = 0x2;
  AddUnicode(u"aaa\u00ADbbb", 0, 0);
  Doc->ViewWidth = 8 + 40;
  Doc->Format(true);
  // The line ends after the soft hyphen, which takes the width of "-" there.
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 24 + 8, 16, 1, 4}, {5, 20, 24, 16, 5, 3}}));
  Doc->ViewWidth = 8 + 100;
  Doc->Format(true);
  // On one line the fragment covers seven characters but is only 48 wide, because the hidden soft
  // hyphen takes no width.
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 48, 16, 1, 7}}));
}

TEST_F(FormatterTest, UnicodeLineIsNeverCutInsideACharacter) {
  // "c" with a combining accent is one character of two code units.
  Doc->State = 0x2;
  AddUnicode(u"abc\u0301de", 0, 0);
  Doc->ViewWidth = 8 + 24;
  Doc->Format(true);
  // Three code units fit a line, but "abc" would part the "c" from its accent, so the first line
  // stops after "ab". The second takes "c", the accent and "d", units 3 to 5, and "e" is left for
  // the third.
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 24, 16, 3, 3}, {5, 36, 8, 16, 6, 1}}));
}

TEST_F(FormatterTest, VerticalShiftRaisesTheLine) {
  TestStyle(1).SetVShift(50);  // half the font's height up: ascent 13 + 8
  Doc->AddText("a", 0, 0);
  Doc->AddText("b", 1, -1);
  auto box = std::make_unique<TBoxItem>(20, 10);
  box->SetSpacing(0);
  box->VShift = -50;  // 5 pixels down
  box->ParaNo = -1;
  Doc->AddItem("", std::move(box));
  Doc->ViewWidth = 8 + 100;
  Doc->Format(true);
  // Raising "b" by 8 makes the ascent 21, so the baseline is at 4 + 21 = 25. Plain "a" starts at
  // 25 - 13 = 12, and the box, 10 high and lowered by 5, covers 20 to 30.
  EXPECT_EQ(Frags(),
            (std::vector<TFrag>{{5, 4 + 8, 8, 16, 1, 1}, {13, 4, 8, 16, 1, 1}, {21, 4 + 21 - 5, 20, 10, 0, 0}}));
  EXPECT_EQ(Doc->DocumentHeight(), 4 + 21 + 5 + 6);  // the box reaches 5 below the baseline
}

// The rule takes the full 40 pixels of room. "cd" starts a new line below it, at 20 + 11 = 31,
// even though it is added with ParaNo -1.
TEST_F(FormatterTest, BreakLineFillsItsOwnLine) {
  Doc->AddText("ab", 0, 0);
  Doc->AddItem("", std::make_unique<TDVBreakItemInfo>());
  Doc->AddText("cd", 0, -1);
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 40, 11, 0, 0}, {5, 31, 16, 16, 1, 2}}));
  EXPECT_EQ(Doc->DocumentHeight(), 31 + 16 + 6);
}

TEST_F(FormatterTest, KeepPositionKeepsTheItemAtTheTopOfTheView) {
  Doc->State = 0x2;
  Doc->ViewHeight = 50;
  for (int i = 0; i < 10; ++i) Doc->AddText("aaa bbb", 0, 0);
  Doc->ViewWidth = 8 + 56;  // one line a paragraph
  Doc->Format(true);
  // Three pixels into paragraph 5, counted from 0. When each paragraph takes two lines, its top
  // moves from 4 + 80 to 4 + 160, and the same three pixels are added again, giving 167.
  Doc->VPos = 4 + 16 * 5 + 3;
  Doc->ViewWidth = 8 + 40;  // two lines a paragraph
  Doc->FormatDrawLines(true, false, true, false, nullptr, 0, false);
  EXPECT_EQ(Doc->VPos, 4 + 32 * 5 + 3);
  Doc->ViewWidth = 8 + 56;
  Doc->FormatDrawLines(true, false, true, false, nullptr, 0, true);
  EXPECT_EQ(Doc->VPos, 4 + 32 * 5 + 3);  // not restored
  // A full format reports the whole item range, 0 to 9 for ten paragraphs, and is marked as not
  // partial.
  EXPECT_EQ(Doc->Formats.back(), (TFakeData::TFormat{0, 9, false}));
}

TEST_F(FormatterTest, OnlyTailScrollsToTheEndWhenAsked) {
  Doc->ViewHeight = 10;
  Doc->AddText("ab", 0, 0);
  Doc->Format(true);
  Doc->AddText("cd", 0, 0);
  Doc->Options = dvoScrollToEnd;
  Doc->FormatDrawLines(false, true, true, true, nullptr, 0, false);
  // Two lines make a height of 42, and a view of 10 can scroll no further than 32.
  EXPECT_EQ(Doc->VPos, 4 + 32 + 6 - 10);
  Doc->AddText("ef", 0, 0);
  Doc->Options = 0;
  Doc->VPos = 7;
  Doc->FormatDrawLines(false, true, true, true, nullptr, 0, false);
  EXPECT_EQ(Doc->VPos, 7);
  EXPECT_EQ(Doc->DrawLines().Count(), 3);
}

// The box cannot shrink to the room of 40, so the area grows to 100 and the reported width
// includes the margins, 108. This lets the view scroll sideways to the rest of the box.
TEST_F(FormatterTest, ContentWiderThanTheViewWidensTheArea) {
  auto box = std::make_unique<TBoxItem>(100, 10);
  box->SetSpacing(0);
  Doc->AddItem("", std::move(box));
  Doc->Format(true);
  EXPECT_EQ(Doc->AreaWidth(), 100);
  EXPECT_EQ(Doc->AreaCalls.back().first, 5 + 100 + 3);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 100, 10, 0, 0}}));
  // The minimum text width widens it too; the maximum limits the text, not the area.
  Doc->Clear();
  Doc->AddText("aaaaaaaaaa", 0, 0);
  Doc->MinTextWidth = 64;
  Doc->Format(true);
  EXPECT_EQ(Doc->AreaWidth(), 64);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 64, 16, 1, 8}, {5, 20, 16, 16, 9, 2}}));
  // The maximum wins over the minimum of 64 that is still set: 24 pixels hold three characters, so
  // ten take four lines.
  Doc->MaxTextWidth = 24;
  Doc->Format(true);
  EXPECT_EQ(Doc->TextWidth(), 24);
  EXPECT_EQ(Doc->DrawLines().Count(), 4);
  // A right-aligned box wider than the limited room stays at the line's left edge.
  Doc->Clear();
  Para().SetAlignment(dvaRight);
  auto wide = std::make_unique<TBoxItem>(100, 10);
  wide->SetSpacing(0);
  Doc->AddItem("", std::move(wide));
  Doc->Format(true);
  // The free space is negative here, 24 - 100. Taken as it is, right alignment would push the box
  // off the left side, so it counts as none.
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 100, 10, 0, 0}}));
}

TEST_F(FormatterTest, MinimumWidths) {
  Para().SetLeftIndent(10);
  Para().SetFirstIndent(4);
  for (int i = 0; i < 2; ++i) {
    auto box = std::make_unique<TBoxItem>(30, 10);
    box->SetSpacing(0);
    box->ParaNo = i == 0 ? 0 : -1;
    Doc->AddItem("", std::move(box));
  }
  Doc->AddText("a", 0, 1);  // a text item's own minimum is 20
  // The argument is an item, and the answer is for its whole paragraph. The boxes may wrap, so
  // only the widest counts, next to both indents: 10 + 4 + 30 = 44. A range gives the largest of
  // its paragraphs.
  EXPECT_EQ(Doc->GetParaMinWidth(1), 10 + 4 + 30);
  EXPECT_EQ(Doc->GetParaMinWidth(2), 20);
  EXPECT_EQ(Doc->GetRangeMinWidth(0, 2), 44);
  // Without wrapping both boxes must stand side by side, so their widths add up: 10 + 4 + 60 = 74.
  Para().SetOptions(dvpaoNoWrap);
  EXPECT_EQ(Doc->GetParaMinWidth(0), 10 + 4 + 60);
  EXPECT_EQ(Doc->GetDocumentMinWidth(nullptr, nullptr), 74);
}

TEST_F(FormatterTest, DeviceScalingScalesMarginsAndSpacing) {
  // 192 over 96 doubles the margins and the space after, to 10, 8, 6, 12 and 6. The view width and
  // the text size are not scaled: the lines stay 16 high.
  Doc->Scale = TDVScreenAndDevice{96, 96, 192, 192, 0};
  Para().SetSpaceAfter(3);
  Doc->AddText("ab", 0, 0);
  Doc->AddText("cd", 0, 0);
  Doc->ViewWidth = 100;
  Doc->Format(true);
  EXPECT_EQ(Doc->TextWidth(), 100 - 10 - 6);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{10, 8, 16, 16, 1, 2}, {10, 8 + 16 + 6, 16, 16, 1, 2}}));
  EXPECT_EQ(Doc->DocumentHeight(), 30 + 16 + 6 + 12);
}

// Fragments keep the order in which the text was added; only Left shows where each one is drawn.
// In the left-to-right case the two Hebrew letters swap, 29 before 21, while "ab" and "cd" stay
// put. With no mode set nothing is reordered.
TEST_F(FormatterTest, BiDiParagraphsAreReordered) {
  Para().SetAlignment(dvaLeft);
  struct Case {
    TDVBiDiMode mode;
    std::vector<std::u16string> texts;
    std::vector<int> lefts;
  } cases[] = {
      // Right to left: the runs are laid out from the right.
      {dvbdRightToLeft, {u"ab", u"\u05D0\u05D1", u"cd"}, {37, 21, 5}},
      // Left to right: a right-to-left run is reversed in place.
      {dvbdLeftToRight, {u"ab", u"\u05D0", u"\u05D1", u"cd"}, {5, 29, 21, 37}},
      {dvbdUnspecified, {u"ab", u"\u05D0", u"\u05D1", u"cd"}, {5, 21, 29, 37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Doc->Clear();
    Para().SetBiDiMode(c.mode);
    for (size_t i = 0; i < c.texts.size(); ++i) AddUnicode(c.texts[i], 0, i == 0 ? 0 : -1);
    Doc->ViewWidth = 8 + 100;
    Doc->Format(true);
    std::vector<int> lefts;
    for (const TFrag& f : Frags()) lefts.push_back(f.Left);
    EXPECT_EQ(lefts, c.lefts);
  }
}

TEST_F(FormatterTest, PartialFormatRepaintsTheBandThatChanged) {
  // Three paragraphs of two lines; the middle one becomes one line and the last moves up 16.
  Doc->State = 0x3;
  Doc->AddText("aaa bbb", 0, 0);
  Doc->AddText("ccc ddd", 0, 0);
  Doc->AddText("eee fff", 1, 0);
  Doc->Format(true);
  const std::vector<TDVJumpInfo> before = Doc->Jumps();
  ASSERT_EQ(before.size(), 2u);
  Doc->SetItemTextRaw(1, "cc");
  Doc->Invalidated.clear();
  Doc->ReformatLines(3, 3, 0);
  // The last paragraph moves up from 68 to 52, so the band has to reach the old document end at 4
  // + 96 + 6 = 106 to clear what it leaves behind. The top is 10 above the changed paragraph's 36.
  EXPECT_EQ(Doc->RepaintBand(), TRect(0, 4 + 32 - 10, 48, 4 + 96 + 6));
  ASSERT_FALSE(Doc->Invalidated.empty());
  EXPECT_EQ(Doc->Invalidated.back(), Doc->RepaintBand());
  EXPECT_EQ(Doc->Formats.back(), (TFakeData::TFormat{1, 1, true}));
  // The link's areas moved up with their lines and point at their new draw lines.
  ASSERT_EQ(Doc->Jumps().size(), 2u);
  EXPECT_EQ(Doc->Jumps()[0].Top, before[0].Top - 16);
  EXPECT_EQ(Doc->Jumps()[0].DrawLineNo, 3);
  EXPECT_EQ(Doc->Jumps()[1].DrawLineNo, 4);
  const std::vector<TFrag> partial = Frags();
  Doc->Format(true);
  EXPECT_EQ(partial, Frags());
  EXPECT_EQ(Doc->Jumps()[0].Top, before[0].Top - 16);
}

// Both arguments are changed in place. The range grows by one paragraph on each side and stops at
// the document's ends; "f" continues the paragraph of "e", so the last item becomes 5, not 4.
TEST_F(FormatterTest, ParagraphRangeForReformatTakesANeighbourEachSide) {
  for (const char* text : {"a", "b", "c", "d", "e"}) Doc->AddText(text, 0, 0);
  Doc->AddText("f", 0, -1);
  int first = 2, last = 2;
  Doc->GetParaRangeForReformat(first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  first = 0, last = 4;
  Doc->GetParaRangeForReformat(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 5);
}

TEST_F(FormatterTest, LinkedObjectsGetAreasToo) {
  Doc->State = 0x1;
  Doc->AddText("ab", 1, 0);
  auto box = std::make_unique<TLinkBoxItem>(20, 10);
  box->SetSpacing(0);
  box->ParaNo = -1;
  Doc->AddItem("", std::move(box));
  Doc->ViewWidth = 8 + 100;
  Doc->Format(true);
  ASSERT_EQ(Doc->Jumps().size(), 2u);
  // The box stands on the baseline: 4 + 13 - 10 = 7. Having no text style, it takes the sheet's
  // cursor, where a text link takes the one of its own style.
  EXPECT_EQ(Doc->Jumps()[1], (TDVJumpInfo{21, 7, 20, 10, 1, 1, Sheet->JumpCursor(), Doc.get()}));
  EXPECT_EQ(Doc->GetItem(1)->JumpID, 1);
}

TEST_F(FormatterTest, FullLineItemsTakeTheirParagraphsAlignment) {
  struct Case {
    TDVAlignment align;
    int left, textLeft;
  } cases[] = {{dvaLeft, 5 + 4, 9}, {dvaRight, 5 + 4 + 16, 9 + 20}, {dvaCenter, 5 + 4 + 8, 9 + 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.align));
    Doc->Clear();
    Para().SetAlignment(c.align);
    Para().SetLeftIndent(4);
    Doc->AddText("ab", 0, 0);
    Doc->AddItem("", std::make_unique<TRuleItem>(20, 6));
    Doc->AddText("cd", 0, -1);
    Doc->Format(true);  // room 40 - 4 for the rule
    // The left indent leaves 36 pixels. The rule has 16 of them free and the text 20, and right
    // and centre alignment shift each by all or half of its own free space. The rule adds only its
    // height of 6 between the text lines.
    EXPECT_EQ(Frags(), (std::vector<TFrag>{
                           {c.textLeft, 4, 16, 16, 1, 2}, {c.left, 20, 20, 6, 0, 0}, {c.textLeft, 26, 16, 16, 1, 2}}));
  }
}

TEST_F(FormatterTest, EmbeddedControlsGoToTheirLines) {
  auto button = std::make_unique<TButton>(nullptr);
  button->SetBounds(0, 0, 20, 10);
  // Taken before the button is moved into its item; it stays valid while the document holds that
  // item.
  TControl* control = button.get();
  Doc->AddText("ab", 0, 0);
  auto item = std::make_unique<TDVControlItemInfo>(std::move(button), 0);  // spacing 1
  item->ParaNo = -1;
  Doc->AddItem("", std::move(item));
  Doc->ViewWidth = 8 + 100;
  Doc->VPos = 5;
  Doc->Format(true);
  // The fragment is 22 x 12 at (21, 4 + 13 - 11).
  EXPECT_EQ(Frags()[1], (TFrag{21, 6, 22, 12, 0, 0}));
  // Spacing of 1 on each side puts the control at 21 + 1 and 6 + 1. Controls are placed in view
  // coordinates, so the scroll position 5 is taken off the top, leaving 2, and Tag holds the same
  // value.
  EXPECT_EQ(control->Left(), 22);
  EXPECT_EQ(control->Top(), 7 - 5);
  EXPECT_EQ(control->Tag(), 7 - 5);
  // With this state the control must not be moved: scrolled to 0 it would otherwise go to 7.
  Doc->State = dvstKeepControls;
  Doc->VPos = 0;
  Doc->Format(true);
  EXPECT_EQ(control->Top(), 7 - 5);
}

// Formats each text with both ways of measuring how much fits a line and expects identical
// fragments. The plain texts come first, because AddUnicode() leaves style 0 marked Unicode.
TEST_F(FormatterTest, ExtentFittingGivesTheSameLines) {
  struct Case {
    std::u16string text;
    bool unicode;
    int width;
  } cases[] = {
      {u"aaa bbb ccc", false, 40}, {u"abcdefghijkl", false, 24}, {u"aaa\u00ADbbb", true, 40},
      {u"abc\u0301de", true, 24},  {u"aa bb\u00ADcc dd", true, 48},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<TFrag>> results;
    for (bool extent : {false, true}) {
      DVUseExtentFitting = extent;
      Doc->Clear();
      Doc->State = 0x2;
      if (c.unicode)
        AddUnicode(c.text, 0, 0);
      else
        Doc->AddText(WideToCp1251(c.text), 0, 0);
      Doc->ViewWidth = 8 + c.width;
      Doc->Format(true);
      results.push_back(Frags());
    }
    // The switch is global, so it has to be put back for the tests that run after this one.
    DVUseExtentFitting = false;
    EXPECT_EQ(results[0], results[1]) << c.width;
  }
}

// The soft hyphen is in the middle of the line, where it normally has no width; shown, it counts
// as a character, and five times 8 gives 40.
TEST_F(FormatterTest, ShownSpecialCharactersGiveTheSoftHyphenItsWidth) {
  Doc->Options = dvoShowSpecialCharacters;
  AddUnicode(u"aa\u00ADbb", 0, 0);
  Doc->ViewWidth = 8 + 100;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 40, 16, 1, 5}}));
}

namespace {

// Adds nothing; it only gives dynamic_cast a type of its own to recognise.
class TPageLineInfo : public TDVDrawLineInfo {};

class TPageBoxItem : public TBoxItem {
public:
  using TBoxItem::TBoxItem;
  std::unique_ptr<TDVDrawLineInfo> CreateDrawLineInfo() const override { return std::make_unique<TPageLineInfo>(); }
};

}  // namespace

// Without the state bit the item's CreateDrawLineInfo() is not used and the record is a plain one.
// With it the record is the item's own type, and its position and size must come out as usual.
TEST_F(FormatterTest, ItemsMakeTheirOwnRecordsWhenTheStateSaysSo) {
  auto box = std::make_unique<TPageBoxItem>(20, 10);
  box->SetSpacing(0);
  Doc->AddItem("", std::move(box));
  Doc->Format(true);
  EXPECT_EQ(dynamic_cast<TPageLineInfo*>(Doc->DrawLines().GetItem(0)), nullptr);
  Doc->State = dvstItemsMakeDrawLines;
  Doc->Format(true);
  ASSERT_NE(dynamic_cast<TPageLineInfo*>(Doc->DrawLines().GetItem(0)), nullptr);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 20, 10, 0, 0}}));
}

TEST(DrawLinesAtY, LastLineAtOrAboveAPoint) {
  TDVDrawLines lines;
  EXPECT_EQ(lines.FindLineAtY(10), -1);
  for (int top : {4, 4, 20, 36})
    lines.InsertLine(lines.Count(), std::make_unique<TDVDrawLineInfo>(0, top, 0, true, 8, 16));
  struct Case {
    int y, line;
  } cases[] = {{0, 0}, {4, 1}, {19, 1}, {20, 2}, {35, 2}, {100, 3}};
  for (const Case& c : cases) EXPECT_EQ(lines.FindLineAtY(c.y), c.line) << c.y;
}

TEST_F(FormatterTest, StylesTheSheetLacksNeverBreakFormatting) {
  Doc->AddText("ab", 0, 0);
  Doc->GetItem(0)->StyleNo = 99;  // as a damaged file might give: the sheet's last style
  Doc->Format(true);
  ASSERT_EQ(Doc->DrawLines().Count(), 1);
  EXPECT_EQ(Doc->DrawLines().GetItem(0)->Length, 2);
  // Even with no paragraph styles at all, a format has to finish in a single pass. Para() cannot
  // be used after this, as the style it refers to is gone.
  Sheet->ParaStyles().Clear();
  Doc->Format(true);
  EXPECT_EQ(Doc->Passes(), 1);
}
