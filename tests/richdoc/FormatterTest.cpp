#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StyleSheetFixture.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/CustomItemInfo.h"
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
  int GetAreaWidth() const override { return AreaCalls.empty() ? 0 : AreaCalls.back().first; }
  int GetLeftMargin() const override { return 5; }
  int GetRightMargin() const override { return 3; }
  int GetTopMargin() const override { return 4; }
  int GetBottomMargin() const override { return 6; }
  int GetMinTextWidth() const override { return MinTextWidth; }
  int GetMaxTextWidth() const override { return MaxTextWidth; }
  int GetViewWidth() const override { return ScrollBarShown ? ViewWidth - 16 : ViewWidth; }
  int GetViewHeight() const override { return ViewHeight; }
  void SetDocumentAreaSize(int width, int height, bool) override {
    AreaCalls.push_back({width, height});
    if (ScrollBar) ScrollBarShown = height > ViewHeight;
  }
  void AdjustVerticalStep() override {}
  int GetVScrollPos() const override { return VPos; }
  void ScrollTo(int y, bool) override { VPos = std::clamp(y, 0, std::max(0, DocumentHeight() - ViewHeight)); }
  void SetHScrollPos(int) override {}
  int GetVSmallStep() const override { return 10; }
  TDVBackground* GetBackground() override { return nullptr; }
  TCanvas* GetCanvas() override { return &FCanvas; }
  TColor GetColor() const override { return clWhite; }
  void InvalidateRect(const TRect& rect) override { Invalidated.push_back(rect); }
  void InvalidateControl() override { Invalidated.push_back(TRect(0, 0, GetViewWidth(), ViewHeight)); }
  void AfterFormatPartial(int first, int last, bool partial) override { Formats.push_back({first, last, partial}); }

  TDVOptions Options = 0;
  uint32_t State = 0;
  TDVScreenAndDevice Scale;
  int ViewWidth = 48;
  int ViewHeight = 1000;
  int MinTextWidth = 0;
  int MaxTextWidth = 0;
  int VPos = 0;
  bool ScrollBar = false;
  bool ScrollBarShown = false;
  std::vector<std::pair<int, int>> AreaCalls;
  std::vector<TRect> Invalidated;
  struct TFormat {
    int First, Last;
    bool Partial;
    bool operator==(const TFormat&) const = default;
  };
  std::vector<TFormat> Formats;

private:
  TDVStyle* FStyle;
  TCanvas& FCanvas;
};

// A rectangle item of a given size.
class TBoxItem : public TDVRectItemInfo {
public:
  TBoxItem(int width, int height) : FWidth(width), FHeight(height) { StyleNo = dvsHotspot; }
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  int GetHorzSpacing() const override { return 0; }
  int GetVertSpacing() const override { return 0; }

private:
  int FWidth, FHeight;
};

// Left, top, width, height, offset and length of a fragment.
struct TFrag {
  int Left, Top, Width, Height, Offs, Length;
  bool operator==(const TFrag&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TFrag& f) {
  return os << "{" << f.Left << "," << f.Top << "," << f.Width << "," << f.Height << "," << f.Offs << ","
            << f.Length << "}";
}

// Test font 12 points: 16 pixels high, ascent 13, descent 3, every character 8 wide.
class FormatterTest : public StyleSheetTest {
protected:
  void SetUp() override {
    StyleSheetTest::SetUp();
    TestStyle(0);
    TestStyle(1).SetJump(true);
    Para().SetLineSpacing(100);
    Para().SetLineSpacingType(dvlsPercent);
    Doc = std::make_unique<TFakeData>(Sheet.get(), Canvas());
  }
  void TearDown() override {
    Doc.reset();
    StyleSheetTest::TearDown();
  }
  TParaInfo& Para(int n = 0) { return *Sheet->ParaStyles().Items(n); }
  std::vector<TFrag> Frags() const {
    std::vector<TFrag> out;
    const TDVDrawLines& lines = Doc->DrawLines();
    for (int i = 0; i < lines.Count(); ++i) {
      const TDVDrawLineInfo& d = *lines.GetItem(i);
      out.push_back({d.Left, d.Top, d.Width, d.Height, d.Offs, d.Length});
    }
    return out;
  }
  void AddUnicode(std::u16string_view text, int styleNo, int paraNo) {
    TestStyle(styleNo).SetUnicode(true);
    Doc->AddText(WideToRawUnicode(text), styleNo, paraNo);
  }

  std::unique_ptr<TFakeData> Doc;
};

}  // namespace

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
    EXPECT_EQ(Doc->DocumentHeight(), c.frags.back().Top + 16 + 6);
  }
}

TEST_F(FormatterTest, UnicodeTextBreaksByThePairTable) {
  Doc->State = 0x2;
  TestStyle(0).SetUnicode(true);
  Doc->AddItemAsIs(WideToRawUnicode(u"ab cd"), [] {
    auto item = std::make_unique<TCustomDVItemInfo>();
    item->ItemOptions = dvioUnicode;
    return item;
  }());
  Doc->ViewWidth = 8 + 32;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 16, 16, 4, 2}}));
}

TEST_F(FormatterTest, WordThatDoesNotFitMovesWholeToTheNextLine) {
  Doc->State = 0x2;
  Doc->AddText("ab", 0, 0);
  Doc->AddText("cde", 1, -1);
  Doc->ViewWidth = 8 + 32;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 24, 16, 1, 3}}));
  EXPECT_TRUE(Doc->DrawLines().GetItem(1)->FromNewLine);
}

TEST_F(FormatterTest, TallerFragmentLowersTheLine) {
  TestStyle(1).SetSize(24);  // 32 pixels: ascent 26
  Doc->AddText("a", 0, 0);
  Doc->AddText("b", 1, -1);
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4 + 13, 8, 16, 1, 1}, {13, 4, 16, 32, 1, 1}}));
}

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
  auto box = std::make_unique<TBoxItem>(20, 10);
  box->ParaNo = 0;
  box->ItemOptions = dvioJoinsPrevious;
  Doc->AddItemAsIs("", std::move(box));
  Doc->ViewWidth = 8 + 114;
  Doc->Format(true);
  const std::vector<TFrag> frags = Frags();
  ASSERT_EQ(frags.size(), 5u);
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

TEST_F(FormatterTest, JustifiedLastLineStaysLeftAndBiDiParagraphIsLeftAligned) {
  Doc->State = 0x2;
  Para().SetAlignment(dvaJustify);
  Doc->AddText("aa bb", 0, 0);
  Doc->ViewWidth = 8 + 100;
  Doc->Format(true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {21, 4, 24, 16, 3, 3}}));
  // A BiDi paragraph counts as left-aligned: the line before the box keeps its free space.
  Para().SetBiDiMode(dvbdLeftToRight);
  auto box = std::make_unique<TBoxItem>(100, 10);
  box->ItemOptions = dvioJoinsPrevious;
  Doc->AddItemAsIs("", std::move(box));
  Doc->Format(true);
  ASSERT_EQ(Doc->DrawLines().Count(), 3);
  EXPECT_EQ(Doc->DrawLines().GetItem(1)->Left, 21);
  EXPECT_EQ(Doc->DrawLines().GetItem(1)->SpaceExtra, 0);
}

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

TEST_F(FormatterTest, UnchangedWidthsKeepTheLinesUnlessForced) {
  Doc->AddText("ab", 0, 0);
  Doc->Format(true);
  Doc->FormatDrawLines(true, false, true, false, nullptr, 0, false);
  EXPECT_EQ(Doc->Passes(), 1);
  Doc->ViewWidth = 100;
  Doc->FormatDrawLines(true, false, true, false, nullptr, 0, false);
  EXPECT_EQ(Doc->Passes(), 2);
}

TEST_F(FormatterTest, OnlyTailAppendsBelowTheFormattedItems) {
  Doc->AddText("ab", 0, 0);
  Doc->Format(true);
  const int before = Doc->DocumentHeight();
  Doc->AddText("cd", 0, 0);
  Doc->FormatDrawLines(false, true, true, true, nullptr, 0, false);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 16, 16, 1, 2}}));
  EXPECT_EQ(Doc->DocumentHeight(), before + 16);
  EXPECT_EQ(Doc->LastFormattedItem(), 1);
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
         d.InsertItem(2, "gg", std::move(item));
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc->Clear();
    Doc->State = 0x2;
    Para().SetSpaceAfter(2);
    for (const char* text : {"aaa bbb", "ccc ddd", "eee fff"}) Doc->AddText(text, 0, 0);
    Doc->Format(true);
    ASSERT_EQ(Doc->DrawLines().Count(), 6);
    c.change(*Doc);
    Doc->FormatPartial(2, 3, c.itemDelta);
    const std::vector<TFrag> partial = Frags();
    const int height = Doc->DocumentHeight();
    std::vector<int> items;
    for (int i = 0; i < Doc->DrawLines().Count(); ++i) items.push_back(Doc->DrawLines().GetItem(i)->ItemNo);
    Doc->Format(true);
    EXPECT_EQ(partial, Frags());
    EXPECT_EQ(height, Doc->DocumentHeight());
    for (int i = 0; i < Doc->DrawLines().Count(); ++i) EXPECT_EQ(items[i], Doc->DrawLines().GetItem(i)->ItemNo);
    EXPECT_EQ(Doc->AreaCalls.back().second, Doc->DocumentHeight());
  }
}
