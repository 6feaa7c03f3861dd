#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "richdoc/format/DVFormatter.h"
#include "richdoc/format/DVLayoutHost.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/ItemText.h"

using namespace richdoc;
using namespace platform;

namespace {

// Margins 5 left, 3 right, 4 top, 6 bottom; the text width is ViewWidth - 8. With ScrollBar set,
// a document taller than the view takes 16 pixels of the client width away.
class TFakeHost : public TDVLayoutHost {
public:
  explicit TFakeHost(TCanvas& canvas) : FCanvas(canvas) {}
  int GetLeftMargin() const override { return 5; }
  int GetRightMargin() const override { return 3; }
  int GetTopMargin() const override { return 4; }
  int GetBottomMargin() const override { return 6; }
  int GetMinTextWidth() const override { return 0; }
  int GetMaxTextWidth() const override { return 0; }
  int GetViewWidth() const override { return ScrollBarShown ? ViewWidth - 16 : ViewWidth; }
  int GetViewHeight() const override { return ViewHeight; }
  void SetDocumentAreaSize(int width, int height, bool) override {
    AreaCalls.push_back({width, height});
    if (ScrollBar) ScrollBarShown = height > ViewHeight;
  }
  TCanvas& GetCanvas() override { return FCanvas; }

  int ViewWidth = 48;
  int ViewHeight = 1000;
  bool ScrollBar = false;
  bool ScrollBarShown = false;
  std::vector<std::pair<int, int>> AreaCalls;

private:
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
class FormatterTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    TestStyle(0);
    TestStyle(1);
    Para().SetLineSpacing(100);
    Para().SetLineSpacingType(dvlsPercent);
    Host = std::make_unique<TFakeHost>(Canvas());
    Fmt = std::make_unique<TDVFormatter>(*Doc, *Host);
  }
  TParaInfo& Para(int n = 0) { return *Sheet->ParaStyles().Items(n); }
  std::vector<TFrag> Frags() const {
    std::vector<TFrag> out;
    const TDVDrawLines& lines = Fmt->DrawLines();
    for (int i = 0; i < lines.Count(); ++i) {
      const TDVDrawLineInfo& d = *lines.GetItem(i);
      out.push_back({d.Left, d.Top, d.Width, d.Height, d.Offs, d.Length});
    }
    return out;
  }

  std::unique_ptr<TFakeHost> Host;
  std::unique_ptr<TDVFormatter> Fmt;
};

}  // namespace

TEST_F(FormatterTest, EmptyDocumentHasNoFragmentsAndOnlyItsMargins) {
  Fmt->Format();
  EXPECT_EQ(Fmt->DrawLines().Count(), 0);
  EXPECT_EQ(Fmt->DocumentHeight(), 4 + 6);
  ASSERT_EQ(Host->AreaCalls.size(), 1u);
  EXPECT_EQ(Host->AreaCalls[0], std::make_pair(48, 10));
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
      // Without consuming, the space stays at the end of the first line.
      {"aaa bbb", 0, {{5, 4, 32, 16, 1, 4}, {5, 20, 24, 16, 5, 3}}},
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
    Fmt->Format();
    EXPECT_EQ(Frags(), c.frags);
    EXPECT_EQ(Fmt->DocumentHeight(), c.frags.back().Top + 16 + 6);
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
  Host->ViewWidth = 8 + 32;
  Fmt->Format();
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 16, 16, 4, 2}}));
}

TEST_F(FormatterTest, WordThatDoesNotFitMovesWholeToTheNextLine) {
  Doc->State = 0x2;
  Doc->AddText("ab", 0, 0);
  Doc->AddText("cde", 1, -1);
  Host->ViewWidth = 8 + 32;
  Fmt->Format();
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 24, 16, 1, 3}}));
  EXPECT_TRUE(Fmt->DrawLines().GetItem(1)->FromNewLine);
}

TEST_F(FormatterTest, TallerFragmentLowersTheLine) {
  TestStyle(1).SetSize(24);  // 32 pixels: ascent 26
  Doc->AddText("a", 0, 0);
  Doc->AddText("b", 1, -1);
  Fmt->Format();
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
    Fmt->Format();
    ASSERT_EQ(Fmt->DrawLines().Count(), 1);
    EXPECT_EQ(Fmt->DrawLines().GetItem(0)->Left, c.left);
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
  Host->ViewWidth = 8 + 114;
  Fmt->Format();
  const std::vector<TFrag> frags = Frags();
  ASSERT_EQ(frags.size(), 5u);
  EXPECT_EQ(frags[0], (TFrag{5, 4, 8, 16, 1, 1}));
  EXPECT_EQ(frags[1], (TFrag{13, 4, 32 + 3, 16, 2, 4}));
  EXPECT_EQ(frags[2], (TFrag{48, 4, 32 + 3, 16, 6, 4}));
  EXPECT_EQ(frags[3], (TFrag{83, 4, 32 + 4, 16, 10, 4}));
  EXPECT_EQ(Fmt->DrawLines().GetItem(3)->SpaceExtra, 4);
  EXPECT_EQ(frags[4].Left, 5);  // the box starts the next line
}

TEST_F(FormatterTest, JustifiedLineWithoutSpacedPiecesStaysAsItIs) {
  // Once a division by zero: no piece begins with a space.
  Para().SetAlignment(dvaJustify);
  Doc->AddText("abc", 0, 0);
  auto box = std::make_unique<TBoxItem>(100, 10);
  box->ItemOptions = dvioJoinsPrevious;
  Doc->AddItemAsIs("", std::move(box));
  Host->ViewWidth = 8 + 100;
  Fmt->Format();
  const std::vector<TFrag> frags = Frags();
  ASSERT_EQ(frags.size(), 2u);
  EXPECT_EQ(frags[0], (TFrag{5, 4, 24, 16, 1, 3}));
  EXPECT_EQ(Fmt->DrawLines().GetItem(0)->SpaceExtra, 0);
}

TEST_F(FormatterTest, JustifiedLastLineStaysLeftAndBiDiParagraphIsLeftAligned) {
  Doc->State = 0x2;
  Para().SetAlignment(dvaJustify);
  Doc->AddText("aa bb", 0, 0);
  Host->ViewWidth = 8 + 100;
  Fmt->Format();
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {21, 4, 24, 16, 3, 3}}));
  // A BiDi paragraph counts as left-aligned: the line before the box keeps its free space.
  Para().SetBiDiMode(dvbdLeftToRight);
  auto box = std::make_unique<TBoxItem>(100, 10);
  box->ItemOptions = dvioJoinsPrevious;
  Doc->AddItemAsIs("", std::move(box));
  Fmt->Format();
  ASSERT_EQ(Fmt->DrawLines().Count(), 3);
  EXPECT_EQ(Fmt->DrawLines().GetItem(1)->Left, 21);
  EXPECT_EQ(Fmt->DrawLines().GetItem(1)->SpaceExtra, 0);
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
    Fmt->Format();
    ASSERT_EQ(Fmt->DrawLines().Count(), 2);
    EXPECT_EQ(Fmt->DrawLines().GetItem(0)->ExtraSpaceBelow, c.extra);
    EXPECT_EQ(Fmt->DrawLines().GetItem(1)->Top, 4 + 16 + c.extra);
    EXPECT_EQ(Fmt->DocumentHeight(), 4 + 2 * (16 + c.extra) + 6);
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
  Fmt->Format();
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 8, 16, 1, 1}, {21, 4 + 16 + 3 + 7, 8, 16, 1, 1}}));
}

TEST_F(FormatterTest, ScrollBarAppearingFormatsExactlyTwice) {
  Host->ScrollBar = true;
  Host->ViewHeight = 30;
  Host->ViewWidth = 8 + 56;
  Doc->State = 0x2;
  Doc->AddText("aaaaa bbbbb", 0, 0);  // fits on one line at 56, not at 40
  Fmt->Format();
  EXPECT_EQ(Fmt->Passes(), 2);
  EXPECT_EQ(Fmt->DrawLines().Count(), 2);
  EXPECT_EQ(Fmt->TextWidth(), 40);
}

TEST_F(FormatterTest, UnchangedWidthsKeepTheLinesUnlessForced) {
  Doc->AddText("ab", 0, 0);
  Fmt->Format();
  Fmt->FormatDrawLines(true, false, false);
  EXPECT_EQ(Fmt->Passes(), 1);
  Host->ViewWidth = 100;
  Fmt->FormatDrawLines(true, false, false);
  EXPECT_EQ(Fmt->Passes(), 2);
}

TEST_F(FormatterTest, OnlyTailAppendsBelowTheFormattedItems) {
  Doc->AddText("ab", 0, 0);
  Fmt->Format();
  const int before = Fmt->DocumentHeight();
  Doc->AddText("cd", 0, 0);
  Fmt->FormatDrawLines(false, true, true);
  EXPECT_EQ(Frags(), (std::vector<TFrag>{{5, 4, 16, 16, 1, 2}, {5, 20, 16, 16, 1, 2}}));
  EXPECT_EQ(Fmt->DocumentHeight(), before + 16);
  EXPECT_EQ(Fmt->LastFormattedItem(), 1);
}

TEST_F(FormatterTest, PartialFormatGivesTheLinesOfAFullFormat) {
  // Three paragraphs of two lines each (text width 40); the middle one changes.
  struct Case {
    const char* name;
    std::function<void(TTestDVData&)> change;
    int itemDelta;
  } cases[] = {
      {"shorter", [](TTestDVData& d) { d.SetItemTextRaw(1, "cc"); }, 0},
      {"longer", [](TTestDVData& d) { d.SetItemTextRaw(1, "cc dd ee ff"); }, 0},
      {"inserted", [](TTestDVData& d) {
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
    Fmt->Format();
    ASSERT_EQ(Fmt->DrawLines().Count(), 6);
    c.change(*Doc);
    Fmt->FormatPartial(2, 3, c.itemDelta);
    const std::vector<TFrag> partial = Frags();
    const int height = Fmt->DocumentHeight();
    std::vector<int> items;
    for (int i = 0; i < Fmt->DrawLines().Count(); ++i) items.push_back(Fmt->DrawLines().GetItem(i)->ItemNo);
    Fmt->Format();
    EXPECT_EQ(partial, Frags());
    EXPECT_EQ(height, Fmt->DocumentHeight());
    for (int i = 0; i < Fmt->DrawLines().Count(); ++i) EXPECT_EQ(items[i], Fmt->DrawLines().GetItem(i)->ItemNo);
    EXPECT_EQ(Host->AreaCalls.back().second, Fmt->DocumentHeight());
  }
}
