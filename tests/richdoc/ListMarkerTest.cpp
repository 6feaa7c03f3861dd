/*
 * Follows list markers from numbering to drawing: counters become letters or numerals, format
 * strings are filled with the texts of the levels, marker lists are recounted, written and read
 * back, and single markers are measured and drawn. A numbering test first adds a list style to the
 * sheet, then adds markers that refer to it by list and level number, calls RecalcMarkerCounters,
 * and compares Counter and DisplayString. The counting fills both from the style as it stands, so
 * the tests count again after changing a style. Extreme values and malformed streams must end in
 * fixed limits or one known error.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "StyleSheetFixture.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/lists/MarkerText.h"
#include "richdoc/support/CustomImageList.h"

using namespace richdoc;
using namespace platform;

namespace {

// Stands in for a real image list and notes which images are asked for. Its 12 x 9 size differs
// from the 10 x 6 bitmap used in the same test, so a measured size tells which source it came
// from. With a count of 3, the valid indexes are 0 to 2.
struct TFakeImageList : TCustomImageList {
  TFakeImageList() : TCustomImageList(nullptr) {}
  int Width() const override { return 12; }
  int Height() const override { return 9; }
  int Count() const override { return 3; }
  void Draw(TCanvas&, int, int, int index) override { Drawn.push_back(index); }
  std::vector<int> Drawn;
};

// Markers owned by the test, in a marker list.
struct TMarkers {
  // Declared before List so that it is destroyed after it: the list holds plain pointers to these
  // markers and must not outlive them.
  std::vector<std::unique_ptr<TDVMarkerItemInfo>> Owned;
  TDVMarkerList List;
  // Takes the restart flag before the restart value, while CreateForList wants the value first.
  // The returned pointer stays good when Owned grows, since only the unique_ptrs move, not the
  // markers.
  TDVMarkerItemInfo* Add(int listNo, int level, bool reset = false, int resetTo = 0) {
    Owned.push_back(TDVMarkerItemInfo::CreateForList(listNo, level, resetTo, reset));
    List.Add(Owned.back().get());
    return Owned.back().get();
  }
  std::vector<int> Counters() const {
    std::vector<int> c;
    for (const auto& m : Owned) c.push_back(m->Counter);
    return c;
  }
  std::vector<AnsiString> Texts() const {
    std::vector<AnsiString> t;
    for (const auto& m : Owned) t.push_back(m->DisplayString);
    return t;
  }
};

class ListMarkerTest : public StyleSheetTest {
protected:
  // A list style whose level n counts in types[n] with the format "%0:s.%1:s. ... %n:s".
  TDVListInfo& AddList(std::vector<TDVListType> types, TDVListLevelOptions options = dvloContinuous | dvloLevelReset) {
    TDVListInfo& list = *Sheet->ListStyles().Add();
    AnsiString format;
    // The format grows by one field per level, so level 0 gets "%0:s" and level 1 "%0:s.%1:s". A
    // bullet level uses the default bullet instead, but its field still goes into the formats of
    // deeper levels.
    for (size_t n = 0; n < types.size(); ++n) {
      if (n > 0) format += ".";
      format += "%" + IntToStr(static_cast<int64_t>(n)) + ":s";
      TDVListLevel& level = *list.Levels().Add();
      level.SetListType(types[n]);
      level.SetFormatString(types[n] == dvlstBullet ? AnsiString(DVDefaultBullet) : format);
      level.SetOptions(options);
    }
    return list;
  }
  // Works on list 0 only, so the test must have added that style already. Markers are appended,
  // and the count starts at the first marker.
  std::vector<int> Number(TMarkers& markers, std::vector<int> levels) {
    for (int level : levels) markers.Add(0, level);
    RecalcMarkerCounters(markers.List, 0, *Sheet);
    return markers.Counters();
  }
};

}  // namespace

// Letters count without a zero digit: 26 is "z", 27 is "aa", 702 = 26 * 26 + 26 is "zz" and 703 is
// "aaa". Zero and negative values have no letters and give an empty text, whereas Roman numerals
// give "?". Bullet and picture types give an empty text whatever the value.
TEST(MarkerText, CounterTexts) {
  struct Case {
    int32_t value;
    TDVListType type;
    const char* text;
  } cases[] = {
      {27, dvlstLowerAlpha, "aa"},   {26, dvlstLowerAlpha, "z"},
      {52, dvlstUpperAlpha, "AZ"},   {702, dvlstLowerAlpha, "zz"},
      {703, dvlstLowerAlpha, "aaa"}, {0, dvlstLowerAlpha, ""},
      {-3, dvlstUpperAlpha, ""},     {0, dvlstLowerRoman, "?"},
      {-1, dvlstUpperRoman, "?"},    {1994, dvlstUpperRoman, "MCMXCIV"},
      {14, dvlstLowerRoman, "xiv"},  {4000, dvlstUpperRoman, "MMMM"},
      {-3, dvlstDecimal, "-3"},      {7, dvlstImageListCounter, "7"},
      {5, dvlstBullet, ""},          {5, dvlstPicture, ""},
      {5, dvlstUnicodeBullet, ""},
      // Every row of the Roman table: 40 .. 49 and their hundreds.
      {40, dvlstUpperRoman, "XL"},   {41, dvlstUpperRoman, "XLI"},
      {42, dvlstUpperRoman, "XLII"}, {43, dvlstUpperRoman, "XLIII"},
      {44, dvlstUpperRoman, "XLIV"}, {45, dvlstUpperRoman, "XLV"},
      {46, dvlstUpperRoman, "XLVI"}, {47, dvlstUpperRoman, "XLVII"},
      {48, dvlstUpperRoman, "XLVIII"}, {49, dvlstUpperRoman, "XLIX"},
      {400, dvlstUpperRoman, "CD"},  {444, dvlstUpperRoman, "CDXLIV"},
      {490, dvlstUpperRoman, "CDXC"}, {999, dvlstUpperRoman, "CMXCIX"},
      {3888, dvlstUpperRoman, "MMMDCCCLXXXVIII"}, {449, dvlstLowerRoman, "cdxlix"},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkerCounterToText(c.value, c.type), c.text) << c.value;
  // A huge restart value from a file gives a bounded numeral.
  EXPECT_EQ(MarkerCounterToText(INT32_MAX, dvlstUpperRoman), AnsiString(100, 'M'));
  // Letters need no such limit, because the length grows only with the logarithm: the largest
  // 32-bit value takes seven. In Roman numerals it would take over two million M's.
  EXPECT_EQ(MarkerCounterToText(INT32_MAX, dvlstLowerAlpha), "fxshrxw");
}

// An explicit index also moves the running one: in "%1:s%s" the first field takes text 1 and the
// next takes text 2, giving "1abc". Width pads and precision cuts, so "%2:-4.2s|" shortens "abc"
// to "ab" and fills up to four on the right. An index with no text gives an empty field. Anything
// that is not a complete string field, such as "%d" or "%*s", is copied as it stands.
TEST(MarkerText, FormatsAreFilledWithoutAPrintfFormatter) {
  const std::vector<AnsiString> texts = {"3", "1", "abc"};
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"%0:s.%1:s", "3.1"}, {"%s-%s", "3-1"},  {"%1:s%s", "1abc"}, {"100%%", "100%"},      {"%d%n%x", "%d%n%x"},
      {"%5s|", "    3|"},   {"%-3s|", "3  |"}, {"%.1:s", "%.1:s"}, {"%2:.1s", "a"},        {"%7:s.", "."},
      {"%300:s", ""},       {"%", "%"},        {"%0:", "%0:"},     {"%2:-4.2s|", "ab  |"}, {"%*s", "%*s"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMarkerText(c.format, texts), c.text) << c.format;
  // Two separate limits apply. One field is padded to 256 characters at most, and the whole text
  // stops at DVMaxMarkerTextLength, though 5000 such fields could ask for 1,280,000 characters.
  EXPECT_EQ(FormatMarkerText("%999999999s", texts).size(), 256u);
  AnsiString many;
  for (int i = 0; i < 5000; ++i) many += "%256s";
  EXPECT_EQ(FormatMarkerText(many, texts).size(), DVMaxMarkerTextLength);
}

TEST_F(ListMarkerTest, NumberingWithAndWithoutLevelReset) {
  AddList({dvlstDecimal, dvlstDecimal});
  TMarkers reset;
  EXPECT_EQ(Number(reset, {0, 1, 1, 0, 1}), (std::vector<int>{1, 1, 2, 2, 1}));
  EXPECT_EQ(reset.Texts(), (std::vector<AnsiString>{"1", "1.1", "1.2", "2", "2.1"}));

  // Dropping dvloLevelReset from the deeper level alone is enough: its third item then goes on to
  // 3 under the second parent instead of starting again at 1.
  Sheet->ListStyles().Items(0)->Levels().Items(1)->SetOptions(dvloContinuous);
  TMarkers continuing;
  EXPECT_EQ(Number(continuing, {0, 1, 1, 0, 1}), (std::vector<int>{1, 1, 2, 2, 3}));
  EXPECT_EQ(continuing.Texts().back(), "2.3");

  // The level-1 item has no parent, yet its text shows a 1 for level 0. That number counts as
  // used, so the level-0 item after it gets 2.
  TMarkers deepFirst;  // a level-0 item after only deeper items is the second
  EXPECT_EQ(Number(deepFirst, {1, 0}), (std::vector<int>{1, 2}));
  EXPECT_EQ(deepFirst.Texts(), (std::vector<AnsiString>{"1.1", "2"}));
}

TEST_F(ListMarkerTest, RestartsStartValuesAndOtherLists) {
  AddList({dvlstDecimal, dvlstDecimal});
  AddList({dvlstDecimal});
  Sheet->ListStyles().Items(0)->Levels().Items(0)->SetStartFrom(5);
  TMarkers markers;
  markers.Add(0, 0);
  TDVMarkerItemInfo* other = markers.Add(1, 0);
  // A value that counting would not produce here, to show that recounting list 0 leaves the
  // markers of other lists alone.
  other->Counter = 42;
  markers.Add(0, 0);
  markers.Add(0, 0, true, 10);
  markers.Add(0, 0);
  markers.Add(0, 2);  // deeper than the style: its last level
  RecalcMarkerCounters(markers.List, 0, *Sheet);
  // List 0 starts at 5 and goes on to 6, the restart sets 10, and 11 follows. The last marker asks
  // for level 2 of a two-level style, so it is counted and formatted as level 1 and reads "11.1".
  EXPECT_EQ(markers.Counters(), (std::vector<int>{5, 42, 6, 10, 11, 1}));
  EXPECT_EQ(markers.Owned[5]->DisplayString, "11.1");
  EXPECT_EQ(markers.Owned[5]->GetLevelInfo(*Sheet), Sheet->ListStyles().Items(0)->Levels().Items(1));
  // Counting again from the middle gives the same.
  for (auto& m : markers.Owned) m->Counter = 0;
  other->Counter = 42;
  RecalcMarkerCounters(markers.List, 0, *Sheet);
  const std::vector<int> whole = markers.Counters();
  // Only the marker at the starting index is spoiled. To get 11 back, the count has to pick up the
  // 10 from the marker before its starting point.
  markers.Owned[4]->Counter = 99;
  RecalcMarkerCounters(markers.List, 4, *Sheet);
  EXPECT_EQ(markers.Counters(), whole);
  // Restarting at the largest value saturates and stays a short Roman numeral.
  Sheet->ListStyles().Items(0)->Levels().Items(0)->SetListType(dvlstUpperRoman);
  // The marker after this one would need INT32_MAX + 1, which a signed 32-bit counter cannot hold,
  // so it keeps the largest value.
  markers.Owned[3]->ResetTo = INT32_MAX;
  RecalcMarkerCounters(markers.List, 0, *Sheet);
  EXPECT_EQ(markers.Owned[4]->Counter, INT32_MAX);
  EXPECT_EQ(markers.Owned[3]->DisplayString, AnsiString(100, 'M'));
}

TEST_F(ListMarkerTest, ListsCountedInOneWalkNumberAsEachCountedAlone) {
  AddList({dvlstDecimal, dvlstDecimal});
  AddList({dvlstDecimal, dvlstLowerAlpha}, dvloContinuous);
  AddList({dvlstDecimal});
  // Three lists interleaved, with nested levels and a restart, counted from the middle.
  const struct {
    int ListNo, Level;
    bool Reset;
  } layout[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {2, 0, false}, {1, 1, false}, {0, 0, true},
                {1, 1, false}, {2, 0, false}, {0, 1, false}, {1, 0, false}, {0, 1, false}, {2, 0, false}};
  // Two equal sets of markers: one is counted list by list as the reference, the other with
  // several lists in one pass. Every marker carries the restart value 3, but only the one with
  // Reset set uses it.
  TMarkers alone, together;
  for (const auto& m : layout) {
    alone.Add(m.ListNo, m.Level, m.Reset, 3);
    together.Add(m.ListNo, m.Level, m.Reset, 3);
  }
  // Without a list of numbers, the marker at the starting index decides which list is counted. The
  // indexes 0, 1 and 3 are where lists 0, 1 and 2 first appear in the layout.
  RecalcMarkerCounters(alone.List, 0, *Sheet);
  RecalcMarkerCounters(alone.List, 1, *Sheet);
  RecalcMarkerCounters(alone.List, 3, *Sheet);
  RecalcMarkerCounters(together.List, 0, *Sheet);  // list 0 only: the others are counted below
  // Out of order and with 2 given twice: neither may change the result, and a repeated list must
  // not be counted twice.
  const int32_t lists[] = {2, 1, 2};
  RecalcMarkerCounters(together.List, 1, *Sheet, lists);
  EXPECT_EQ(together.Counters(), alone.Counters());
  // Markers 0 to 3 keep their counters, and they include at least one of each list, so the pass
  // has to take up all three lists from there.
  EXPECT_EQ(together.Texts(), alone.Texts());
  // Counted again from the middle, all at once, nothing changes.
  for (size_t i = 4; i < together.Owned.size(); ++i) together.Owned[i]->Counter = 77;
  const int32_t all[] = {0, 1, 2};
  RecalcMarkerCounters(together.List, 4, *Sheet, all);
  EXPECT_EQ(together.Counters(), alone.Counters());
}

TEST_F(ListMarkerTest, TextsOfNestedLevels) {
  AddList({dvlstUpperRoman, dvlstDecimal});
  TMarkers markers;
  Number(markers, {0, 0, 0, 1});
  EXPECT_EQ(markers.Texts().back(), "III.1");
  // Legal-style numbering changes how the parent's number is shown at this level, from "III" to
  // "3"; the parent level itself stays Roman.
  Sheet->ListStyles().Items(0)->Levels().Items(1)->SetOptions(dvloLevelReset | dvloLegalStyleNumbering);
  RecalcMarkerCounters(markers.List, 0, *Sheet);
  EXPECT_EQ(markers.Texts().back(), "3.1");
  // The marker's own update finds the same parents.
  markers.Owned[3]->DisplayString.clear();
  markers.Owned[3]->UpdateDisplayString(*Sheet, markers.List);
  EXPECT_EQ(markers.Owned[3]->DisplayString, "3.1");
}

TEST_F(ListMarkerTest, NumberingGoesOnFromThePartBefore) {
  AddList({dvlstDecimal, dvlstLowerAlpha});
  TMarkers before, after;
  before.Add(0, 0, true, 4);
  RecalcMarkerCounters(before.List, 0, *Sheet);
  // The link must be set before counting. The second list has no level-0 marker of its own, so the
  // 4 in "4.a" can only come from the list before it.
  after.List.SetPrevMarkerList(&before.List);
  after.Add(0, 1);
  after.Add(0, 1);
  RecalcMarkerCounters(after.List, 0, *Sheet);
  EXPECT_EQ(after.Texts(), (std::vector<AnsiString>{"4.a", "4.b"}));
  int position = 0;
  const TDVMarkerList* where = nullptr;
  // The search passes over the level-1 marker at index 0 and goes on into the earlier list. The
  // position is an index in the list returned through the last argument, so the two must be used
  // together. A failed search overwrites both, with -1 and null, instead of leaving the old
  // answer.
  EXPECT_EQ(FindPreviousLowerLevelMarker(after.List, 1, *after.Owned[1], position, where), before.Owned[0].get());
  EXPECT_EQ(position, 0);
  EXPECT_EQ(where, &before.List);
  EXPECT_EQ(FindPreviousLowerLevelMarker(before.List, 0, *before.Owned[0], position, where), nullptr);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(where, nullptr);
}

TEST_F(ListMarkerTest, LevelsOfMarkersAndTheirTexts) {
  AddList({dvlstBullet, dvlstPicture, dvlstDecimal});
  TMarkers markers;
  // Level 7 is held to the last level, the decimal one. Its format has three fields, and the first
  // two are empty, which leaves only their dots before the 1.
  Number(markers, {0, 1, 7});
  // Bullets and pictures show no counter text in the numbers of the levels below them.
  EXPECT_EQ(markers.Texts(), (std::vector<AnsiString>{"\xB7", "", "..1"}));
  const struct {
    int listNo, level;
    bool hasLevel;
  } cases[] = {{0, 0, true}, {-1, 0, false}, {0, -1, false}, {1, 0, false}};
  // Negative numbers and a list that does not exist give no level at all, unlike a level that is
  // too deep, which falls back to the last one.
  for (const auto& c : cases) {
    TDVMarkerItemInfo marker;
    marker.ListNo = c.listNo;
    marker.Level = c.level;
    EXPECT_EQ(marker.GetLevelInfo(*Sheet) != nullptr, c.hasLevel) << c.listNo << " " << c.level;
  }
  // The counter starts at 1 even with a restart value of 9, because the restart takes effect only
  // when the list is counted. No style for list 3 is needed to create the marker.
  auto made = TDVMarkerItemInfo::CreateForList(3, 2, 9, true);
  EXPECT_EQ(made->StyleNo, dvsListMarker);
  EXPECT_EQ(made->Counter, 1);
  EXPECT_EQ(made->ItemOptions & dvioJoinsPrevious, 0);
  TDVMarkerItemInfo copy;
  made->NoHTMLImageSize = true;
  copy.Assign(made.get());
  EXPECT_EQ((std::vector<int>{copy.ListNo, copy.Level, copy.ResetTo, copy.Reset, copy.NoHTMLImageSize, copy.Counter}),
            (std::vector<int>{3, 2, 9, 1, 1, 1}));
}

// A record takes 17 bytes: four 32-bit numbers, low byte first, and one byte for Reset. The size
// field counts what follows it, 4 + 4 + 2 * 17 = 42, so the whole stream has 46 bytes. Without the
// size, the stream is the same from the fifth byte on. The second marker is left untouched, which
// pins the defaults of ListNo -1 and Counter 1 into the format.
TEST(MarkerList, RecordStream) {
  TDVMarkerItemInfo a, b;
  a.ListNo = 1;
  a.Level = 2;
  a.Reset = true;
  a.ResetTo = 5;
  a.Counter = 7;
  TDVMarkerList list;
  list.Add(&a);
  list.Add(&b);
  TMemoryStream sized, plain;
  list.SaveToStream(sized, true);
  list.SaveToStream(plain, false);
  const std::vector<uint8_t> expected = {
      0x2A, 0,    0,    0,    0, 0, 0, 0, 2, 0, 0, 0,                 // size 42, 0, count
      1,    0,    0,    0,    2, 0, 0, 0, 1, 5, 0, 0, 0, 7, 0, 0, 0,  // ListNo, Level, Reset, ResetTo, Counter
      0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(sized.Bytes(), expected);
  EXPECT_EQ(sized.Size(), 46);
  EXPECT_EQ(plain.Bytes(), std::vector<uint8_t>(expected.begin() + 4, expected.end()));

  sized.SetPosition(0);
  TDVMarkerList back;
  back.LoadFromStream(sized, true);
  ASSERT_EQ(back.Count(), 2);
  const TDVMarkerItemInfo& m = *back.Items(0);
  EXPECT_EQ((std::vector<int>{m.ListNo, m.Level, m.Reset, m.ResetTo, m.Counter}), (std::vector<int>{1, 2, 1, 5, 7}));
  EXPECT_EQ(back.Items(1)->ListNo, -1);
  EXPECT_EQ(back.Items(0)->GetIndexInList(back), 0);
}

TEST(MarkerList, BadRecordStreams) {
  auto load = [](std::vector<uint8_t> bytes, bool withSize) {
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    TDVMarkerList list;
    list.LoadFromStream(stream, withSize);
    return list.Count();
  };
  std::vector<uint8_t> record = {0, 0, 0, 0, 0xE8, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // Level 1000
  std::vector<uint8_t> one = {0, 0, 0, 0, 1, 0, 0, 0};
  one.insert(one.end(), record.begin(), record.end());
  EXPECT_EQ(load(one, false), 1);
  // Loaded a second time into a list that stays in scope, since the helper returns only the count
  // and its list is gone by then.
  TMemoryStream stream;
  stream.Write(one.data(), static_cast<int64_t>(one.size()));
  stream.SetPosition(0);
  TDVMarkerList list;
  list.LoadFromStream(stream, false);
  EXPECT_EQ(list.Items(0)->Level, DVMaxListLevels - 1);  // held

  const std::vector<std::pair<std::vector<uint8_t>, bool>> bad = {
      {{0, 0, 0}, false},                                        // no header
      {{0, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3}, false},                // two records promised, none there
      {{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false},             // a negative count
      {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}, true},  // size and count disagree
  };
  // A load that succeeds is reported as a failure. The error must be an EDocViewError with this
  // one message, whichever part of the stream is wrong.
  for (const auto& [bytes, withSize] : bad) {
    try {
      load(bytes, withSize);
      ADD_FAILURE() << "read " << bytes.size() << " bytes";
    } catch (const EDocViewError& e) {
      EXPECT_EQ(e.Message(), "Invalid DVF format");
    }
  }
}

TEST_F(ListMarkerTest, MeasuringAndDrawing) {
  TDVListInfo& list = AddList({dvlstDecimal, dvlstPicture, dvlstImageListCounter, dvlstUnicodeBullet});
  TDVListLevel& text = *list.Levels().Items(0);
  text.Font()->SetName(AnsiString(TestFontName));
  text.Font()->SetSize(12);
  text.Font()->SetColor(clRed);
  text.SetFormatString("%0:s.");
  text.SetLeftIndent(24);
  text.SetFirstIndent(0);
  TDVMarkerItemInfo marker;
  marker.ListNo = 0;
  marker.Counter = 1;
  // A level-0 marker shows no other level, so an empty list of parents is enough.
  marker.UpdateDisplayString(*Sheet, std::span<const TDVMarkerItemInfo* const>());
  ASSERT_EQ(marker.DisplayString, "1.");
  struct Case {
    TDVMarkerAlignment align;
    bool rightToLeft;
    int width, offset;
  } cases[] = {
      {dvmaLeft, false, 24, 0}, {dvmaRight, false, 40, -16}, {dvmaCenter, false, 32, -8}, {dvmaRight, true, 40, 16}};
  // The text "1." is 16 pixels wide and the indent 24. Right alignment moves the text back by its
  // full width, giving 24 + 16 = 40 and offset -16; centring moves it by half, giving 32 and -8.
  // Right-to-left turns the sign of the offset round. The minimum width stays at the indent.
  for (const Case& c : cases) {
    text.SetMarkerAlignment(c.align);
    marker.Measure(Canvas(), *Sheet, nullptr, c.rightToLeft);
    EXPECT_EQ(marker.Width(), c.width) << int(c.align);
    EXPECT_EQ(marker.MarkerOffset(), c.offset) << int(c.align);
    EXPECT_EQ(marker.MinWidth(), 24);
    EXPECT_EQ(marker.Height(), 16);
    EXPECT_EQ(marker.Descent(), 3);
  }
  text.SetMarkerAlignment(dvmaLeft);
  const TDVScreenAndDevice twice{96, 96, 192, 192, 0};
  marker.Measure(Canvas(), *Sheet, &twice, false);
  EXPECT_EQ(marker.Width(), 48);  // the indent scaled to the device

  // The text starts at x = 10 and is 16 pixels wide, so 25 is its last red column and 26 is
  // background again.
  marker.DrawMarker(Canvas(), 10, 5, 0, *Sheet, nullptr);
  EXPECT_EQ(Pixel(11, 6), clRed);
  EXPECT_EQ(Pixel(25, 6), clRed);
  EXPECT_EQ(Pixel(26, 6), clWhite);
  marker.DrawMarker(Canvas(), 40, 5, 4, *Sheet, nullptr);  // black text in black-and-white printing
  EXPECT_EQ(Pixel(41, 6), clBlack);

  // A picture.
  marker.Level = 1;
  TBitmap bitmap;
  bitmap.SetSize(10, 6);
  TPicture picture;
  picture.SetGraphic(&bitmap);
  list.Levels().Items(1)->SetPicture(&picture);
  marker.Measure(Canvas(), *Sheet, nullptr, false);
  EXPECT_EQ(marker.Width(), 10);
  EXPECT_EQ(marker.Height(), 6);

  // Images of an image list: the counter picks the image; one past the list draws nothing.
  marker.Level = 2;
  auto images = std::make_unique<TFakeImageList>();
  list.Levels().Items(2)->SetImageList(images.get());
  // The image drawn is the level's index plus the counter less one. Counter 2 gives 1 + 1 = 2, the
  // last image; counter 3 gives 3, which equals the count, so Draw must not be called.
  list.Levels().Items(2)->SetImageIndex(1);
  marker.Measure(Canvas(), *Sheet, nullptr, false);
  EXPECT_EQ(marker.Width(), 12);
  EXPECT_EQ(marker.Height(), 9);
  marker.Counter = 2;
  marker.DrawMarker(Canvas(), 0, 0, 0, *Sheet, nullptr);
  marker.Counter = 3;
  marker.DrawMarker(Canvas(), 0, 0, 0, *Sheet, nullptr);
  EXPECT_EQ(images->Drawn, (std::vector<int>{2}));
  images.reset();  // an image list that goes away is forgotten
  EXPECT_EQ(list.Levels().Items(2)->ImageList(), nullptr);
  marker.Measure(Canvas(), *Sheet, nullptr, false);
  EXPECT_EQ(marker.Height(), 0);

  marker.Level = 3;
  list.Levels().Items(3)->Font()->SetName(AnsiString(TestFontName));
  list.Levels().Items(3)->Font()->SetSize(12);
  // The level also has an ordinary format from AddList, but the wide string is what gets measured:
  // two characters of 8 pixels make 16.
  list.Levels().Items(3)->SetFormatStringW(u"\u2022\u2022");
  marker.Measure(Canvas(), *Sheet, nullptr, false);
  EXPECT_EQ(marker.Width(), 16);

  marker.ListNo = -1;  // no level: nothing
  marker.Measure(Canvas(), *Sheet, nullptr, false);
  EXPECT_EQ(marker.Width() + marker.Height() + marker.Descent() + marker.MinWidth(), 0);
}
