/*
 * Tests the support types around the document view, mostly in memory and without a shared fixture:
 * the owning and integer lists, the colour table, the drawn lines with their reusable range, the
 * similarity weights and the RTF reading settings. Two further tests look at registrations shared
 * by the whole program, the clipboard formats and the theme library. Small helpers turn line lists
 * into plain vectors, so a failure shows the entire order instead of a single element.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/StringList.h"
#include "platform/ui/windows/Clipboard.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/support/ClipboardFormats.h"
#include "richdoc/support/DVColorList.h"
#include "richdoc/support/DVIntegerList.h"
#include "richdoc/support/DVList.h"
#include "richdoc/format/DrawLines.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/support/SimilarityWeights.h"
#include "richdoc/support/ThemeLibrary.h"
#include "richdoc/text/ItemText.h"

using namespace richdoc;
using namespace platform;

namespace {

// Counts how many of its kind are alive, so freeing shows.
struct TCounted : TObject {
  // The counter is kept by reference, so it must outlive the objects. That is why the test using
  // it declares the number outside the block that holds the list.
  explicit TCounted(int& alive) : Alive(alive) { ++Alive; }
  ~TCounted() override { --Alive; }
  int& Alive;
};

std::vector<int> Tops(const TDVDrawLines& lines) {
  std::vector<int> tops;
  // An emptied slot is reported as -1, which keeps a reserved place distinguishable from a removed
  // line.
  for (int i = 0; i < lines.Count(); ++i) tops.push_back(lines.Items(i) ? lines.Items(i)->Top : -1);
  return tops;
}

void FillLines(TDVDrawLines& lines, int count) {
  // Each line gets its index as Top, so the result of Tops tells which of the original lines are
  // left and where.
  for (int i = 0; i < count; ++i) lines.Add(std::make_unique<TDVDrawLineInfo>(0, i, i, true, 10, 10));
}

}  // namespace

TEST(DVList, OwnsItsObjects) {
  int alive = 0;
  {
    TDVList<TCounted> list;
    for (int i = 0; i < 4; ++i) list.Add(std::make_unique<TCounted>(alive));
    list.FreeAndDelete(1);
    EXPECT_EQ(alive, 3);
    // Ownership passes to the caller: the list shrinks to 2 while 3 objects are still alive, until
    // the pointer is reset.
    std::unique_ptr<TCounted> kept = list.RemoveWithoutFree(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(alive, 3);
    kept.reset();
    EXPECT_EQ(alive, 2);
    EXPECT_THROW(list.Items(2), EListError);
  }
  EXPECT_EQ(alive, 0);  // destruction clears
}

TEST(DVIntegerList, Operations) {
  TDVIntegerList list;
  EXPECT_EQ(list.AddValue(7), 0);
  EXPECT_EQ(list.AddValue(3), 1);
  list.InsertValue(0, 9);
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{9, 7, 3}));
  // AddUnique returns the place of the value in either case: 7 is found at index 1, while -5 is
  // new and is appended at index 3.
  EXPECT_EQ(list.AddUnique(7), 1);
  EXPECT_EQ(list.AddUnique(-5), 3);
  // Comparing by subtraction would overflow for INT32_MIN and 7, so the sort has to compare the
  // values themselves.
  list.SetValue(0, INT32_MIN);
  list.SortAscending();  // no overflow for far apart values
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{INT32_MIN, -5, 3, 7}));
  EXPECT_EQ(TDVIntegerList::CreateCopy(list).Values(), list.Values());
  // Fill takes the value first and the count second, and replaces the old content. CreateFilled
  // below takes them the other way round: the count 3, then the value -1.
  list.Fill(4, 2);
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{4, 4}));
  EXPECT_EQ(TDVIntegerList::CreateFilled(3, -1).Values(), (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_THROW(list.GetValue(2), EListError);

  TDVColorList colors;
  colors.AddUniqueColor(clRed);
  // clNone is not stored and the second red is a repeat, so the window text colour ends up at
  // index 1.
  colors.AddUniqueColor(clNone);
  colors.AddUniqueColor(clRed);
  colors.AddUniqueColor(clWindowText);
  EXPECT_EQ(colors.Count(), 2);
  EXPECT_EQ(colors.Colors(1), clWindowText);

  // As in an RTF colour table, the automatic colour first: a colour of another entry's RGB is
  // written as that entry, not repeated; the automatic entry stands for itself alone.
  TDVColorList table;
  // Seven colours leave four entries. Black is added although the automatic colour has the same
  // RGB; then clBtnFace falls on silver, clBtnText on black and clGray on clBtnShadow.
  for (const TColor color : {clWindowText, clBlack, clSilver, clBtnFace, clBtnText, clBtnShadow, clGray})
    table.AddUniqueColor(color);
  EXPECT_EQ(table.Values(), (std::vector<int32_t>{static_cast<int32_t>(clWindowText), clBlack, clSilver,
                                                  static_cast<int32_t>(clBtnShadow)}));
  EXPECT_EQ(table.IndexOfColor(clWindowText), 0);
  EXPECT_EQ(table.IndexOfColor(clBtnText), 1);
  EXPECT_EQ(table.IndexOfColor(clBtnFace), 2);
  EXPECT_EQ(table.IndexOfColor(clGray), 3);
  EXPECT_EQ(table.IndexOfColor(clGrayText), -1);  // of an entry's RGB, but never added
  // The same two colours shared an entry above, where silver came later in the table. As entry 0,
  // clBtnFace matches only itself, so silver gets its own entry.
  table.Clear();
  table.AddUniqueColor(clBtnFace);
  table.AddUniqueColor(clSilver);
  EXPECT_EQ(table.Count(), 2);  // the first entry keeps its RGB to itself
}

TEST(DrawLines, ReusedSlotsAreFilledThenTheRestRemoved) {
  TDVDrawLines lines;
  FillLines(lines, 8);
  // Both bounds are included: slots 3 to 5 are emptied but keep their places, so the lines after
  // them do not shift yet.
  lines.MarkForReuse(3, 5);
  EXPECT_EQ(Tops(lines), (std::vector<int>{0, 1, 2, -1, -1, -1, 6, 7}));
  lines.InsertLine(3, std::make_unique<TDVDrawLineInfo>(0, 30, 3, true, 1, 1));
  lines.InsertLine(4, std::make_unique<TDVDrawLineInfo>(0, 40, 4, true, 1, 1));
  // Each insertion filled the first free slot instead of pushing lines down, so the range shrank
  // from three slots at 3 to one at 5. FinishReuse then removes the slot left over.
  EXPECT_EQ(lines.ReuseStart(), 5);
  EXPECT_EQ(lines.ReuseCount(), 1);
  lines.FinishReuse();
  EXPECT_EQ(Tops(lines), (std::vector<int>{0, 1, 2, 30, 40, 6, 7}));  // one line shorter
  // Without a range lines are inserted and deleted.
  lines.InsertLine(0, std::make_unique<TDVDrawLineInfo>(0, 99, 0, true, 1, 1));
  // The line inserted at 0 pushed the old first line to index 1, and that one is deleted here.
  lines.DeleteLine(1);
  EXPECT_EQ(Tops(lines), (std::vector<int>{99, 1, 2, 30, 40, 6, 7}));
}

TEST(DrawLines, DeletedLineBeforeTheRangeJoinsIt) {
  TDVDrawLines lines;
  FillLines(lines, 6);
  lines.MarkForReuse(3, 4);
  // The line just before the range is emptied rather than removed, so the range grows from slots 3
  // to 4 into 2 to 4. One insertion fills slot 2, and FinishReuse drops the other two: 6 - 2 = 4
  // lines.
  lines.DeleteLine(2);
  EXPECT_EQ(lines.ReuseStart(), 2);
  EXPECT_EQ(lines.ReuseCount(), 3);
  lines.InsertLine(2, std::make_unique<TDVDrawLineInfo>(0, 20, 2, true, 1, 1));
  lines.FinishReuse();
  EXPECT_EQ(Tops(lines), (std::vector<int>{0, 1, 20, 5}));
  // A line deleted after the range is simply removed, and the range ends with FinishReuse.
  lines.MarkForReuse(0, 0);
  lines.DeleteLine(3);
  lines.FinishReuse();
  EXPECT_EQ(Tops(lines), (std::vector<int>{1, 20}));
  // A start of -1 means that no range is open, and insertions shift lines again.
  EXPECT_EQ(lines.ReuseStart(), -1);
}

TEST(DrawLines, TextOfAPieceInCharacters) {
  TStringList items;
  auto plain = std::make_unique<TCustomDVItemInfo>();
  auto wide = std::make_unique<TCustomDVItemInfo>();
  wide->ItemOptions = dvioUnicode;
  // The list gets bare pointers, while the two unique_ptrs keep ownership and must live as long as
  // the list is read.
  items.AddObject("Hello world", plain.get());
  items.AddObject(WideToRawUnicode(u"\u041F\u0440\u0438\u0432\u0435\u0442"), wide.get());
  TDVDrawLines lines;
  auto piece = std::make_unique<TDVDrawLineInfo>();
  piece->ItemNo = 0;
  // Offsets count from 1: characters 7 to 11 of "Hello world" are "world".
  piece->Offs = 7;
  piece->Length = 5;
  lines.Add(std::move(piece));
  piece = std::make_unique<TDVDrawLineInfo>();
  piece->ItemNo = 1;
  piece->Offs = 2;
  piece->Length = 3;
  lines.Add(std::move(piece));
  EXPECT_EQ(lines.GetDrawLineText(0, items), "world");
  // The length comes before the start, which also counts from 1. Ten characters from the second
  // are cut at the end of the piece, and a start of 6 in a piece of 5 gives an empty string.
  EXPECT_EQ(lines.GetDrawLineTextPart(0, items, 10, 2), "orld");  // never past the piece
  EXPECT_EQ(lines.GetDrawLineTextPart(0, items, 2, 2), "or");
  EXPECT_EQ(lines.GetDrawLineTextPart(0, items, 2, 6), "");
  EXPECT_EQ(lines.GetDrawLineText(1, items), WideToRawUnicode(u"\u0440\u0438\u0432"));
  // For a Unicode item, offset and length count characters, not bytes: the piece is characters 2
  // to 4, and its third one is returned.
  EXPECT_EQ(lines.GetDrawLineTextPart(1, items, 1, 3), WideToRawUnicode(u"\u0432"));
}

TEST(SimilarityWeights, IntWeight) {
  struct Case {
    // The rows fit weight * (1 - |a - b| / |a|): for 10 and 15 that is 1000 * (1 - 0.5) = 500.
    // Halves go to the even number, so 0.5 gives 0 while 1.5 and 2.5 both give 2. A zero first
    // value needs care because it would be the divisor, and the last row is held at INT32_MIN
    // instead of overflowing.
    int a, b, weight, value;
  } cases[] = {{10, 10, 1000, 1000},  {10, 15, 1000, 500},
               {10, 30, 1000, -1000}, {0, 0, 1000, 1000},
               {0, 2, 1000, -1000},   {4, 2, 1, 0},
               {4, 2, 3, 2},          {4, 2, 5, 2},
               {-10, -5, 100, 50},    {1, INT32_MAX, 10000, INT32_MIN}};
  for (const Case& c : cases)
    EXPECT_EQ(IntSimilarityWeight(c.a, c.b, c.weight), c.value) << c.a << " " << c.b << " " << c.weight;
}

TEST(SimilarityWeights, ColorWeight) {
  // Both light (a channel above 64) or both dark earn the extra; equal colours too.
  struct Case {
    TColor a, b;
    // Two clNone give three weights plus the extra, 3 * 3333 + 3000 = 12999, and a single clNone
    // gives 0. Otherwise the channel differences are summed, scaled by weight / 255 and
    // subtracted: 100 + 100 = 200 at weight 255, plus the extra 7, is -193. Black and white fall
    // on different sides of the limit and get no extra.
    int weight, extra, value;
  } cases[] = {{clNone, clNone, 3333, 3000, 12999},
               {clRed, clNone, 3333, 3000, 0},
               {clNone, clRed, 3333, 3000, 0},
               {clRed, clRed, 3333, 3000, 3000},
               {clBlack, clWhite, 255, 7, -765},
               {RGB(100, 0, 0), RGB(0, 100, 0), 255, 7, -193},
               {RGB(10, 0, 0), RGB(0, 20, 0), 255, 7, -23},
               {clWindowText, clBlack, 10, 5, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(ColorSimilarityWeight(c.a, c.b, c.weight, c.extra), c.value) << std::hex << c.a << " " << c.b;
}

TEST(SharedRegistrations, ClipboardFormatsByName) {
  ResetClipboard();
  RegisterDVClipboardFormats();
  // The table reads the format numbers, so it must be built after the registration.
  const std::pair<UINT, const char*> formats[] = {{CF_DVF(), "DocView Format"},
                                                  {CF_RTF(), "Rich Text Format"},
                                                  {CF_URL(), "UniformResourceLocator"},
                                                  {CF_HTML(), "HTML Format"}};
  for (const auto& [format, name] : formats) {
    // Windows gives registered formats numbers from 0xC000 up. Registering a name again returns
    // the same number, which is how separate programs agree on a format.
    EXPECT_GE(format, 0xC000u) << name;
    EXPECT_EQ(GetClipboardFormatName(format), name);
    EXPECT_EQ(RegisterClipboardFormat(name), format);
  }
  EXPECT_NE(CF_DVF(), CF_HTML());
}

TEST(SharedRegistrations, NoVisualStylesLibrary) {
  const TDVThemeLibrary& lib = DVThemeLibrary();
  EXPECT_FALSE(lib.Loaded);
  // Without the library, a lookup gives null for each known name instead of failing, so a caller
  // has to check before calling.
  for (std::string_view name : DVThemeFunctionNames) EXPECT_EQ(lib.Entry(name), nullptr) << name;
  EXPECT_EQ(lib.Entry("OpenThemeData"), nullptr);
  EXPECT_FALSE(DVThemesAvailable());
  EXPECT_EQ(DVThemeFunctionNames.front(), "IsThemeActive");
  EXPECT_EQ(DVThemeFunctionNames.back(), "IsThemeBackgroundPartiallyTransparent");
}

TEST(RTFReaderProperties, DefaultsNegativeNumbersAndAssign) {
  TDVRTFReaderProperties props;
  EXPECT_EQ(props.UnicodeMode(), dvruNoUnicode);
  EXPECT_EQ(props.TextStyleMode(), dvrsUseClosest);
  EXPECT_EQ(props.ParaStyleMode(), dvrsUseClosest);
  EXPECT_FALSE(props.IgnorePictures());
  EXPECT_FALSE(props.UseHypertextStyles());
  EXPECT_EQ(props.TextStyleNo(), 0);
  EXPECT_EQ(props.ParaStyleNo(), 0);
  EXPECT_TRUE(props.SkipHiddenText());
  EXPECT_FALSE(props.AutoHideTableGridLines());
  EXPECT_FALSE(props.LineBreaksAsParagraphs());
  EXPECT_TRUE(props.ExtractMetafileBitmaps());
  EXPECT_EQ(props.ConvertHighlight(), rtfhlColorTable);

  // A value other than the default shows below that the refused -1 left the old number in place.
  props.SetTextStyleNo(3);
  try {
    props.SetTextStyleNo(-1);
    // Reached only if no exception came. The try block is used instead of EXPECT_THROW because the
    // message is checked too.
    FAIL() << "no error";
  } catch (const EDocViewError& e) {
    EXPECT_EQ(e.Message(), "Value must not be negative");
  }
  EXPECT_EQ(props.TextStyleNo(), 3);
  EXPECT_THROW(props.SetParaStyleNo(-2), EDocViewError);

  // The source differs from the defaults in each setting but TextStyleNo. That one stays 0 while
  // the target holds 3, so the 0 found after Assign proves that it was copied as well.
  TDVRTFReaderProperties source;
  source.SetUnicodeMode(dvruOnlyUnicode);
  source.SetTextStyleMode(dvrsAddIfNeeded);
  source.SetParaStyleMode(dvrsUseSpecified);
  source.SetIgnorePictures(true);
  source.SetUseHypertextStyles(true);
  source.SetParaStyleNo(4);
  source.SetSkipHiddenText(false);
  source.SetAutoHideTableGridLines(true);
  source.SetLineBreaksAsParagraphs(true);
  source.SetExtractMetafileBitmaps(false);
  source.SetConvertHighlight(rtfhlIgnore);
  props.Assign(&source);
  EXPECT_EQ(props.UnicodeMode(), dvruOnlyUnicode);
  EXPECT_EQ(props.TextStyleMode(), dvrsAddIfNeeded);
  EXPECT_EQ(props.ParaStyleMode(), dvrsUseSpecified);
  EXPECT_TRUE(props.IgnorePictures());
  EXPECT_TRUE(props.UseHypertextStyles());
  EXPECT_EQ(props.ParaStyleNo(), 4);
  EXPECT_EQ(props.TextStyleNo(), 0);
  // Every setting is copied (the reading settings of a view copied to another read the same).
  EXPECT_FALSE(props.SkipHiddenText());
  EXPECT_TRUE(props.AutoHideTableGridLines());
  EXPECT_TRUE(props.LineBreaksAsParagraphs());
  EXPECT_FALSE(props.ExtractMetafileBitmaps());
  EXPECT_EQ(props.ConvertHighlight(), rtfhlIgnore);
}
