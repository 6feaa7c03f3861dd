/*
 * Checks how styles are compared, scored, searched for and merged between sheets. Comparison with
 * an ignore mask comes first, then the similarity score, and then the merges, which use both: an
 * equal style is reused, and in map mode the nearest one is taken. A merge fills a mapping with
 * one entry per source style, holding its index in the target, and the links between styles are
 * translated through it. The fixture's sheet is the usual target, and a second sheet is the
 * source.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StyleSheetFixture.h"
#include "richdoc/support/DVIntegerList.h"

using namespace richdoc;
using namespace platform;

namespace {

// A style collection of a second sheet, for merging into the test's sheet.
struct TSourceSheet {
  // A new sheet starts with the same six text styles and two paragraph styles as the fixture's,
  // and with no list styles. Tests that need other source styles clear or extend these.
  TDVStyle Sheet{nullptr};
};

}  // namespace

TEST_F(StyleSheetTest, TextStyleIgnoreMask) {
  // Pairs a flag with a change to that one property. Font styles are therefore combined with the
  // present ones: a plain SetStyle(fsBold) would also remove the link's underline, and ignoring
  // the bold flag would no longer be enough.
  struct Row {
    TDVFontInfoProperties flag;
    std::function<void(TFontInfo&)> change;
  } rows[] = {
      {dvfiFontName, [](TFontInfo& f) { f.SetFontName("Times New Roman"); }},
      {dvfiSize, [](TFontInfo& f) { f.SetSize(11); }},
      {dvfiCharset, [](TFontInfo& f) { f.SetCharset(204); }},
      {dvfiUnicode, [](TFontInfo& f) { f.SetUnicode(true); }},
      {dvfiBold, [](TFontInfo& f) { f.SetStyle(f.Style() | fsBold); }},
      {dvfiItalic, [](TFontInfo& f) { f.SetStyle(f.Style() | fsItalic); }},
      {dvfiUnderline, [](TFontInfo& f) { f.SetStyle(f.Style() & ~fsUnderline); }},
      {dvfiStrikeOut, [](TFontInfo& f) { f.SetStyle(f.Style() | fsStrikeOut); }},
      {dvfiOverline, [](TFontInfo& f) { f.SetStyleEx(dvfsOverline); }},
      {dvfiAllCaps, [](TFontInfo& f) { f.SetStyleEx(dvfsAllCaps); }},
      {dvfiVShift, [](TFontInfo& f) { f.SetVShift(5); }},
      {dvfiColor, [](TFontInfo& f) { f.SetColor(clRed); }},
      {dvfiBackColor, [](TFontInfo& f) { f.SetBackColor(clRed); }},
      {dvfiJump, [](TFontInfo& f) { f.SetJump(false); }},
      {dvfiHoverBackColor, [](TFontInfo& f) { f.SetHoverBackColor(clRed); }},
      {dvfiHoverColor, [](TFontInfo& f) { f.SetHoverColor(clRed); }},
      {dvfiJumpCursor, [](TFontInfo& f) { f.SetJumpCursor(5); }},
      {dvfiNextStyleNo, [](TFontInfo& f) { f.SetNextStyleNo(3); }},
      {dvfiProtection, [](TFontInfo& f) { f.SetProtection(dvprModifyProtect); }},
      {dvfiCharScale, [](TFontInfo& f) { f.SetCharScale(90); }},
      {dvfiBaseStyleNo, [](TFontInfo& f) { f.SetBaseStyleNo(2); }},
      {dvfiBiDiMode, [](TFontInfo& f) { f.SetBiDiMode(dvbdRightToLeft); }},
      {dvfiCharSpacing, [](TFontInfo& f) { f.SetCharSpacing(1); }},
      {dvfiHTMLCode, [](TFontInfo& f) { f.SetOptions(dvteoHTMLCode); }},
      {dvfiRTFCode, [](TFontInfo& f) { f.SetOptions(dvteoRTFCode); }},
  };
  // A link is needed as the base, since hover colours and cursor are compared for links only and
  // their rows would otherwise show no difference.
  const TFontInfo& link = *Sheet->TextStyles().Items(4);
  TFontInfo copy;
  for (const Row& row : rows) {
    // Starts again from the base, so that the change of the row before does not add a second
    // difference.
    copy.Assign(&link);
    row.change(copy);
    EXPECT_FALSE(copy.IsEqualEx(link, 0)) << std::hex << row.flag;
    // Together with the line above this ties flag and property: the change is seen with nothing
    // ignored and vanishes when this flag alone is ignored.
    EXPECT_TRUE(copy.IsEqualEx(link, row.flag)) << std::hex << row.flag;
  }
  // IsEqual leaves BaseStyleNo out, NextStyleNo when asked; face names in any case.
  copy.Assign(&link);
  copy.SetBaseStyleNo(1);
  copy.SetNextStyleNo(2);
  copy.SetFontName("ARIAL");
  // Three properties differ here, yet the styles count as equal: the base style is left out, the
  // next style is left out on request, and the face differs in case only.
  EXPECT_TRUE(copy.IsEqual(link, true));
  EXPECT_FALSE(copy.IsEqual(link, false));
  // The link look counts only for links.
  const TFontInfo& plain = *Sheet->TextStyles().Items(0);
  copy.Assign(&plain);
  copy.SetHoverColor(clRed);
  copy.SetJumpCursor(7);
  EXPECT_TRUE(copy.IsEqual(plain, false));
}

TEST_F(StyleSheetTest, ParagraphStyleIgnoreMask) {
  // Works like the text style table: one flag and one change per row, applied to a fresh copy of
  // paragraph style 0. Colours, offsets and visible sides have a flag for each part, so a mask can
  // leave out a single side of a border.
  struct Row {
    TDVParaInfoProperties flag;
    std::function<void(TParaInfo&)> change;
  } rows[] = {
      {dvpiFirstIndent, [](TParaInfo& p) { p.SetFirstIndent(1); }},
      {dvpiLeftIndent, [](TParaInfo& p) { p.SetLeftIndent(1); }},
      {dvpiRightIndent, [](TParaInfo& p) { p.SetRightIndent(1); }},
      {dvpiSpaceBefore, [](TParaInfo& p) { p.SetSpaceBefore(1); }},
      {dvpiSpaceAfter, [](TParaInfo& p) { p.SetSpaceAfter(1); }},
      {dvpiAlignment, [](TParaInfo& p) { p.SetAlignment(dvaRight); }},
      {dvpiNextParaNo, [](TParaInfo& p) { p.SetNextParaNo(1); }},
      {dvpiDefStyleNo, [](TParaInfo& p) { p.SetDefStyleNo(1); }},
      {dvpiLineSpacing, [](TParaInfo& p) { p.SetLineSpacing(150); }},
      {dvpiLineSpacingType, [](TParaInfo& p) { p.SetLineSpacingType(dvlsSpaceBetween); }},
      {dvpiBackground_Color, [](TParaInfo& p) { p.Background().SetColor(clRed); }},
      {dvpiBackground_BOLeft, [](TParaInfo& p) { p.Background().BorderOffsets().SetLeft(1); }},
      {dvpiBackground_BOTop, [](TParaInfo& p) { p.Background().BorderOffsets().SetTop(1); }},
      {dvpiBackground_BORight, [](TParaInfo& p) { p.Background().BorderOffsets().SetRight(1); }},
      {dvpiBackground_BOBottom, [](TParaInfo& p) { p.Background().BorderOffsets().SetBottom(1); }},
      {dvpiBorder_Color, [](TParaInfo& p) { p.Border().SetColor(clRed); }},
      {dvpiBorder_Style, [](TParaInfo& p) { p.Border().SetStyle(dvbDouble); }},
      {dvpiBorder_Width, [](TParaInfo& p) { p.Border().SetWidth(3); }},
      {dvpiBorder_InternalWidth, [](TParaInfo& p) { p.Border().SetInternalWidth(3); }},
      {dvpiBorder_BOLeft, [](TParaInfo& p) { p.Border().BorderOffsets().SetLeft(1); }},
      {dvpiBorder_BOTop, [](TParaInfo& p) { p.Border().BorderOffsets().SetTop(1); }},
      {dvpiBorder_BORight, [](TParaInfo& p) { p.Border().BorderOffsets().SetRight(1); }},
      {dvpiBorder_BOBottom, [](TParaInfo& p) { p.Border().BorderOffsets().SetBottom(1); }},
      {dvpiBorder_Vis_Left, [](TParaInfo& p) { p.Border().VisibleBorders().SetLeft(false); }},
      {dvpiBorder_Vis_Top, [](TParaInfo& p) { p.Border().VisibleBorders().SetTop(false); }},
      {dvpiBorder_Vis_Right, [](TParaInfo& p) { p.Border().VisibleBorders().SetRight(false); }},
      {dvpiBorder_Vis_Bottom, [](TParaInfo& p) { p.Border().VisibleBorders().SetBottom(false); }},
      {dvpiNoWrap, [](TParaInfo& p) { p.SetOptions(dvpaoNoWrap); }},
      {dvpiReadOnly, [](TParaInfo& p) { p.SetOptions(dvpaoReadOnly); }},
      {dvpiStyleProtect, [](TParaInfo& p) { p.SetOptions(dvpaoStyleProtect); }},
      {dvpiDoNotWantReturns, [](TParaInfo& p) { p.SetOptions(dvpaoDoNotWantReturns); }},
      {dvpiKeepLinesTogether, [](TParaInfo& p) { p.SetOptions(dvpaoKeepLinesTogether); }},
      {dvpiKeepWithNext, [](TParaInfo& p) { p.SetOptions(dvpaoKeepWithNext); }},
      {dvpiTabs, [](TParaInfo& p) { p.Tabs().Add()->SetPosition(40); }},
      {dvpiBiDiMode, [](TParaInfo& p) { p.SetBiDiMode(dvbdLeftToRight); }},
  };
  const TParaInfo& base = *Sheet->ParaStyles().Items(0);
  TParaInfo copy;
  for (const Row& row : rows) {
    copy.Assign(&base);
    row.change(copy);
    EXPECT_FALSE(copy.IsEqualEx(base, 0)) << std::hex << row.flag;
    EXPECT_TRUE(copy.IsEqualEx(base, row.flag)) << std::hex << row.flag;
  }
  copy.Assign(&base);
  copy.SetNextParaNo(1);
  copy.SetDefStyleNo(0);
  EXPECT_TRUE(copy.IsEqual(base, true));
  // Now the next paragraph number counts, and it differs.
  EXPECT_FALSE(copy.IsEqual(base, false));
  // Tabs compare by position, alignment and leader.
  TParaInfo other;
  copy.Tabs().Add()->SetPosition(40);
  other.Tabs().Add()->SetPosition(40);
  EXPECT_TRUE(copy.IsEqual(other, true));
  // The positions still agree; the leader alone makes the two styles differ.
  other.Tabs().Items(0)->SetLeader("-");
  EXPECT_FALSE(copy.IsEqual(other, true));
}

TEST_F(StyleSheetTest, SimilarityValues) {
  TFontInfo a, b;
  // The score of two equal styles, from which the expected values below are worked out.
  EXPECT_EQ(a.SimilarityValue(b), 615300);
  b.SetSize(15);
  b.SetProtection(dvprStyleProtect);
  b.SetCharset(204);
  // The three differences are taken off separately and add up: 615300 - 142500 = 472800.
  EXPECT_EQ(a.SimilarityValue(b), 615300 - 5000 - 100000 - 37500);
  // Clears the three differences, so that the next score shows the effect of the jump flag alone.
  b.Assign(&a);
  a.SetJump(true);
  b.SetJump(true);
  // Two equal links score higher than two equal plain styles, as their link properties now count
  // as well. The halves are integer divisions: 12999 / 2 is 6499, which makes 666799 in all.
  EXPECT_EQ(a.SimilarityValue(b), 615300 + 5000 + 12999 / 2 + 80000 / 2);

  TParaInfo p, q;
  EXPECT_EQ(p.SimilarityValue(q), 343400);
  p.Tabs().Add()->SetPosition(100);
  q.Tabs().Add()->SetPosition(100);
  q.Tabs().Add()->SetPosition(200);
  // The tab at 100 is in both styles and adds to the score, the one at 200 is in one style and
  // takes off more: the sum is 343350, just below that of styles without tabs.
  EXPECT_EQ(p.SimilarityValue(q), 343400 + 350 + 800 - 400 - 800);
  p.Tabs().Clear();
  q.Tabs().Clear();
  q.SetLineSpacingType(dvlsSpaceBetween);
  q.SetLineSpacing(0);
  EXPECT_EQ(p.SimilarityValue(q), 343400 - 5000);  // neither in effect
  q.SetLineSpacing(5);
  // The type still costs 5000; now that the spacing of 5 has an effect, it costs another 20000.
  EXPECT_EQ(p.SimilarityValue(q), 343400 - 5000 - 20000);
  // A border side visible in one style only costs.
  q.Assign(&p);
  q.Border().SetStyle(dvbSingle);
  // Leaves the top as the one visible side, so the 40000 below is the price of a single side.
  q.Border().VisibleBorders().SetAll(false);
  q.Border().VisibleBorders().SetTop(true);
  EXPECT_EQ(p.SimilarityValue(q), 343400 - 40000);

  // List styles: 5000 for the type, 100 for each of eleven agreeing properties, 200 for the
  // first indent, 100 for the preview flag, 50 for the same list id, 100 off per level too many.
  TDVListInfo x, y;
  x.Levels().Add();
  y.Levels().Add();
  x.SetListID(1);
  y.SetListID(2);
  // 6300 is 5000 + 11 * 100 + 200 for the one level. The 100 is for the equal preview flags; the
  // ids 1 and 2 differ and earn nothing.
  EXPECT_EQ(x.SimilarityValue(y), 100 + 6300);
  y.SetListID(1);
  y.Levels().Add();
  y.Levels().Items(0)->SetStartFrom(3);
  // Equal ids now give 50. The start number differs, so ten of the eleven properties agree and the
  // level gives 6200; the second level of y costs 100. That makes 6250.
  EXPECT_EQ(x.SimilarityValue(y), 50 + 100 + 6200 - 100);
}

TEST_F(StyleSheetTest, MergingAnEqualCollectionAddsNothing) {
  TSourceSheet source;
  TDVIntegerList mapping;
  Sheet->TextStyles().MergeWith(source.Sheet.TextStyles(), dvsmmMerge, mapping, nullptr);
  // Position is the source index and value the target index: each source style found its equal at
  // the same place, so nothing was added.
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Sheet->TextStyles().Count(), 6);
  Sheet->ParaStyles().MergeWith(source.Sheet.ParaStyles(), dvsmmMerge, mapping, nullptr);
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Sheet->ParaStyles().Count(), 2);
}

TEST_F(StyleSheetTest, MergeMapAndAppend) {
  TSourceSheet source;
  TFontInfos& from = source.Sheet.TextStyles();
  from.Clear();
  from.Add()->Assign(Sheet->TextStyles().Items(3));  // equal to "Keywords"
  TFontInfo* big = from.Add();                       // new: 20 points, bold
  big->SetSize(20);
  big->SetStyle(fsBold);
  big->SetColor(clBlue);
  // This and the base below are indexes into the source collection. The base is the style itself,
  // which at that moment has no place in the target yet.
  big->SetNextStyleNo(0);
  big->SetBaseStyleNo(1);
  TFontInfo* link = from.Add();  // a link of 11 points
  link->SetJump(true);
  link->SetSize(11);
  link->SetStyle(fsUnderline);

  TDVIntegerList mapping;
  TDVStyle map(nullptr);
  // Map mode never adds: a source style without an equal gets the most similar style of the
  // target, so the count stays at 6.
  map.TextStyles().MergeWith(from, dvsmmMap, mapping, nullptr);
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{3, 1, 4}));  // ties keep the earliest
  EXPECT_EQ(map.TextStyles().Count(), 6);

  // A global setting, so it is put back right after the merge; the append further down and other
  // tests rely on it being off.
  DVClearStandardOnMerge = true;
  Sheet->TextStyles().MergeWith(from, dvsmmMerge, mapping, nullptr);
  DVClearStandardOnMerge = false;
  // "Keywords" is reused as 3; the other two have no equal and are added at the end as 6 and 7.
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{3, 6, 7}));
  ASSERT_EQ(Sheet->TextStyles().Count(), 8);
  const TFontInfo& added = *Sheet->TextStyles().Items(6);
  EXPECT_EQ(added.Size(), 20);
  EXPECT_EQ(added.NextStyleNo(), 3);  // source style 0 became 3
  // The style was its own base at source index 1 and still is at its new index 6.
  EXPECT_EQ(added.BaseStyleNo(), 6);
  EXPECT_FALSE(added.Standard());
  // The setting clears the flag of added styles and leaves the reused one alone.
  EXPECT_TRUE(Sheet->TextStyles().Items(3)->Standard());

  TDVStyle append(nullptr);
  append.TextStyles().MergeWith(from, dvsmmAppend, mapping, nullptr);
  // Append does not look for equals: "Keywords" is added again, and links to source style 0 now
  // lead to 6.
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{6, 7, 8}));
  EXPECT_EQ(append.TextStyles().Items(7)->NextStyleNo(), 6);
  EXPECT_TRUE(append.TextStyles().Items(7)->Standard());

  // Paragraph styles take their default text style through the text-style mapping.
  TParaInfos& paras = source.Sheet.ParaStyles();
  paras.Items(1)->SetDefStyleNo(1);
  paras.Items(1)->SetNextParaNo(0);
  TDVIntegerList paraMapping;
  // The last argument is the mapping left by the append above, {6, 7, 8}, which turns default text
  // style 1 into 7. The next paragraph goes through the paragraph mapping instead, where 0 became
  // 2.
  Sheet->ParaStyles().MergeWith(paras, dvsmmAppend, paraMapping, &mapping);
  EXPECT_EQ(paraMapping.Values(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Sheet->ParaStyles().Items(3)->DefStyleNo(), 7);
  EXPECT_EQ(Sheet->ParaStyles().Items(3)->NextParaNo(), 2);
}

TEST_F(StyleSheetTest, NumberedListStyleIsChosenOnce) {
  auto addList = [](TDVListInfos& lists, TDVListType type) {
    TDVListInfo* list = lists.Add();
    list->Levels().Add()->SetListType(type);
    return list;
  };
  TSourceSheet source;
  addList(source.Sheet.ListStyles(), dvlstDecimal);
  addList(source.Sheet.ListStyles(), dvlstDecimal);
  addList(source.Sheet.ListStyles(), dvlstBullet);
  addList(source.Sheet.ListStyles(), dvlstBullet);
  // An id of its own makes this list differ from the source lists in strict comparison, while the
  // merge must still match it.
  addList(Sheet->ListStyles(), dvlstDecimal)->SetListID(77);
  addList(Sheet->ListStyles(), dvlstBullet);
  TDVIntegerList mapping;
  Sheet->ListStyles().MergeWith(source.Sheet.ListStyles(), dvsmmMerge, mapping, nullptr);
  // The first decimal list takes target 0. The second is just as equal but may not take the same
  // one, as two separate numberings would become one, so it is added as 2. Bullets have no count
  // to keep apart, and both go to 1.
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{0, 2, 1, 1}));  // list ids do not count
  // The added list keeps the id it had in the source.
  EXPECT_EQ(Sheet->ListStyles().Items(2)->ListID(), source.Sheet.ListStyles().Items(1)->ListID());
  EXPECT_FALSE(Sheet->ListStyles().Items(0)->IsEqualTo(*source.Sheet.ListStyles().Items(0), false));
  EXPECT_TRUE(Sheet->ListStyles().Items(0)->IsEqualTo(*source.Sheet.ListStyles().Items(0), true));
  TDVStyle empty(nullptr);
  empty.ListStyles().MergeWith(source.Sheet.ListStyles(), dvsmmMap, mapping, nullptr);
  // With no list style in the target there is nothing to map to, and map mode adds none; -1 says
  // so.
  EXPECT_EQ(mapping.Values(), (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST_F(StyleSheetTest, FindStylesByCharsetAndProperties) {
  TFontInfos& texts = Sheet->TextStyles();
  // Style 0 has the charset asked for and is its own answer; -1 means that no style fits.
  EXPECT_EQ(texts.FindStyleWithCharset(0, 1), 0);
  EXPECT_EQ(texts.FindStyleWithCharset(0, 204), -1);
  TFontInfo* cyrillic = texts.Add();  // 6
  cyrillic->Assign(texts.Items(0));
  cyrillic->SetCharset(204);
  EXPECT_EQ(texts.FindStyleWithCharset(0, 204), 6);
  // Style 6 is a copy of style 0, so it differs from style 1 in more than the charset.
  EXPECT_EQ(texts.FindStyleWithCharset(1, 204), -1);
  texts.Items(0)->SetUnicode(true);  // a Unicode style is never the answer
  // Style 0 now differs from style 6 in the Unicode flag too, but that does not count, so 6 is
  // still found.
  EXPECT_EQ(texts.FindStyleWithCharset(0, 204), 6);
  EXPECT_EQ(texts.FindStyleWithCharset(0, 1), -1);

  TParaInfos& paras = Sheet->ParaStyles();
  TParaInfo centered;
  centered.SetAlignment(dvaCenter);
  EXPECT_EQ(paras.FindEqualStyle(0, centered, DVAllParaInfoProperties), 1);
  // The mask names the properties to compare, the reverse of the ignore mask of IsEqualEx. With
  // alignment taken out, styles 0 and 1 both fit, and the style given as the first argument is
  // preferred.
  EXPECT_EQ(paras.FindEqualStyle(0, centered, DVAllParaInfoProperties & ~dvpiAlignment), 0);
  EXPECT_EQ(paras.FindEqualStyle(1, centered, DVAllParaInfoProperties & ~dvpiAlignment), 1);
  centered.SetLeftIndent(5);
  EXPECT_EQ(paras.FindEqualStyle(0, centered, DVAllParaInfoProperties), -1);
  // With alignment as the only property compared, the left indent of 5 no longer matters.
  EXPECT_EQ(paras.FindEqualStyle(0, centered, dvpiAlignment), 1);
}
