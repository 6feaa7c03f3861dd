/*
 * Gives a paragraph style its copying, comparing, similarity scoring, ini storage and CSS output,
 * and gives the collection of such styles its lookups. Equality works property by property under a
 * mask of ignored bits, and both merging and FindEqualStyle build on it; the similarity score
 * serves where no exact match is needed. A style refers to other styles by index, so a style moved
 * between collections needs TranslateReferences before its references hold again. CSS is written
 * either whole or as the difference from a base style, with padding and margins derived together
 * from indents, spacing and offsets. An index outside the collection yields one shared, visibly
 * marked spare style instead of null.
 */
#include "richdoc/styles/ParaInfo.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/base/IniFile.h"
#include "platform/base/Stream.h"
#include "richdoc/styles/StyleIni.h"
#include "richdoc/support/SimilarityWeights.h"
#include "richdoc/util/HTMLUtils.h"

namespace richdoc {

using namespace platform;

// LoadFromINI passes this same name as its default, so keep the two in step.
TParaInfo::TParaInfo() { FStyleName = "Paragraph Style"; }

// The base part is handed over first; a source that is null or not a TParaInfo then leaves all
// fields below as they were. FNextParaNo and FDefStyleNo are copied as plain indices, so they keep
// their meaning only beside the same collections. A new field has to be added here as well as to
// the comparisons and the ini methods.
void TParaInfo::Assign(const TPersistent* source) {
  TCustomDVInfo::Assign(source);
  const auto* p = dynamic_cast<const TParaInfo*>(source);
  if (!p) return;
  FFirstIndent = p->FFirstIndent;
  FLeftIndent = p->FLeftIndent;
  FRightIndent = p->FRightIndent;
  FSpaceBefore = p->FSpaceBefore;
  FSpaceAfter = p->FSpaceAfter;
  FLineSpacing = p->FLineSpacing;
  FLineSpacingType = p->FLineSpacingType;
  FAlignment = p->FAlignment;
  FBorder.Assign(&p->FBorder);
  FNextParaNo = p->FNextParaNo;
  FBackground.Assign(&p->FBackground);
  FOptions = p->FOptions;
  FBiDiMode = p->FBiDiMode;
  FDefStyleNo = p->FDefStyleNo;
  FTabs.Assign(&p->FTabs);
}

// At 100 percent, or at 0 or less for the other spacing types, the setting changes nothing.
// SimilarityValue uses this to compare styles whose spacing types differ.
bool TParaInfo::LineSpacingInEffect() const {
  return FLineSpacingType == dvlsPercent ? FLineSpacing != 100 : FLineSpacing > 0;
}

// The two references are left out on request because indices from different collections cannot be
// compared directly; IsEqualForMerge relies on that and checks them itself after mapping.
bool TParaInfo::IsEqual(const TParaInfo& other, bool ignoreNextAndDef) const {
  return IsEqualEx(other, ignoreNextAndDef ? TDVParaInfoProperties{dvpiNextParaNo | dvpiDefStyleNo} : 0);
}

// A difference counts only when its bit is absent from ignore. Options are compared flag by flag,
// and border and background part by part, so a property without a line here never makes two styles
// unequal. The style name is one such property: styles that differ only in name are equal.
bool TParaInfo::IsEqualEx(const TParaInfo& o, TDVParaInfoProperties ignore) const {
  auto differs = [ignore](TDVParaInfoProperties p, bool different) { return !(ignore & p) && different; };
  auto option = [&](TDVParaOptions flag) { return (FOptions & flag) != (o.FOptions & flag); };
  const TDVRect& bo = FBackground.BorderOffsets();
  const TDVRect& obo = o.FBackground.BorderOffsets();
  const TDVRect& ro = FBorder.BorderOffsets();
  const TDVRect& oro = o.FBorder.BorderOffsets();
  const TDVBooleanRect& vis = FBorder.VisibleBorders();
  const TDVBooleanRect& ovis = o.FBorder.VisibleBorders();
  return !(
      differs(dvpiFirstIndent, FFirstIndent != o.FFirstIndent) ||
      differs(dvpiLeftIndent, FLeftIndent != o.FLeftIndent) ||
      differs(dvpiRightIndent, FRightIndent != o.FRightIndent) ||
      differs(dvpiSpaceBefore, FSpaceBefore != o.FSpaceBefore) ||
      differs(dvpiSpaceAfter, FSpaceAfter != o.FSpaceAfter) || differs(dvpiAlignment, FAlignment != o.FAlignment) ||
      differs(dvpiNextParaNo, FNextParaNo != o.FNextParaNo) || differs(dvpiDefStyleNo, FDefStyleNo != o.FDefStyleNo) ||
      differs(dvpiLineSpacing, FLineSpacing != o.FLineSpacing) ||
      differs(dvpiLineSpacingType, FLineSpacingType != o.FLineSpacingType) ||
      differs(dvpiBackground_Color, FBackground.Color() != o.FBackground.Color()) ||
      differs(dvpiBackground_BOLeft, bo.Left() != obo.Left()) || differs(dvpiBackground_BOTop, bo.Top() != obo.Top()) ||
      differs(dvpiBackground_BORight, bo.Right() != obo.Right()) ||
      differs(dvpiBackground_BOBottom, bo.Bottom() != obo.Bottom()) ||
      differs(dvpiBorder_Color, FBorder.Color() != o.FBorder.Color()) ||
      differs(dvpiBorder_Style, FBorder.Style() != o.FBorder.Style()) ||
      differs(dvpiBorder_Width, FBorder.Width() != o.FBorder.Width()) ||
      differs(dvpiBorder_InternalWidth, FBorder.InternalWidth() != o.FBorder.InternalWidth()) ||
      differs(dvpiBorder_BOLeft, ro.Left() != oro.Left()) || differs(dvpiBorder_BOTop, ro.Top() != oro.Top()) ||
      differs(dvpiBorder_BORight, ro.Right() != oro.Right()) ||
      differs(dvpiBorder_BOBottom, ro.Bottom() != oro.Bottom()) ||
      differs(dvpiBorder_Vis_Left, vis.Left() != ovis.Left()) || differs(dvpiBorder_Vis_Top, vis.Top() != ovis.Top()) ||
      differs(dvpiBorder_Vis_Right, vis.Right() != ovis.Right()) ||
      differs(dvpiBorder_Vis_Bottom, vis.Bottom() != ovis.Bottom()) || differs(dvpiNoWrap, option(dvpaoNoWrap)) ||
      differs(dvpiReadOnly, option(dvpaoReadOnly)) || differs(dvpiStyleProtect, option(dvpaoStyleProtect)) ||
      differs(dvpiDoNotWantReturns, option(dvpaoDoNotWantReturns)) ||
      differs(dvpiKeepLinesTogether, option(dvpaoKeepLinesTogether)) ||
      differs(dvpiKeepWithNext, option(dvpaoKeepWithNext)) || differs(dvpiTabs, !FTabs.IsEqual(o.FTabs)) ||
      differs(dvpiBiDiMode, FBiDiMode != o.FBiDiMode));
}

int64_t TParaInfo::SimilarityValue(const TParaInfo& o) const {
  // The first term is widened so that the whole sum is added in 64 bits.
  int64_t value =
      int64_t{IntSimilarityWeight(FFirstIndent, o.FFirstIndent, 1000)} +
      IntSimilarityWeight(FLeftIndent, o.FLeftIndent, 1000) + IntSimilarityWeight(FRightIndent, o.FRightIndent, 1000) +
      IntSimilarityWeight(FSpaceBefore, o.FSpaceBefore, 1000) + IntSimilarityWeight(FSpaceAfter, o.FSpaceAfter, 1000);
  // Background.
  const TDVRect& bo = FBackground.BorderOffsets();
  const TDVRect& obo = o.FBackground.BorderOffsets();
  value += ColorSimilarityWeight(FBackground.Color(), o.FBackground.Color(), 10000, 50000) +
           IntSimilarityWeight(bo.Left(), obo.Left(), 100) + IntSimilarityWeight(bo.Top(), obo.Top(), 100) +
           IntSimilarityWeight(bo.Right(), obo.Right(), 100) + IntSimilarityWeight(bo.Bottom(), obo.Bottom(), 100);
  // Tabs.
  const int common = std::min(FTabs.Count(), o.FTabs.Count());
  // Tabs are paired by position in the list, not by nearest match.
  for (int i = 0; i < common; ++i) value += FTabs.Items(i)->SimilarityValue(*o.FTabs.Items(i));
  // This comes to minus 400 for each tab without a partner. With 3 tabs against 1 it is 800 - 1200
  // - 400 = -800, for two unmatched tabs.
  value += 800 * common - 400 * FTabs.Count() - 400 * o.FTabs.Count();
  // Border, side by side.
  const TDVBorder& b = FBorder;
  const TDVBorder& ob = o.FBorder;
  // Colour, width and style belong to the border as a whole, so their score is worked out once and
  // then added for each side that both styles show.
  const int64_t sideValue =
      ColorSimilarityWeight(b.Color(), ob.Color(), 3333, 3000) + IntSimilarityWeight(b.Width(), ob.Width(), 1000) +
      IntSimilarityWeight(b.InternalWidth(), ob.InternalWidth(), 1000) + (b.Style() == ob.Style() ? 1000 : 0);
  // These four arrays share the order left, top, right, bottom; the loop below pairs them by
  // index, so the order must stay the same in all of them.
  const bool visible[4] = {b.IsLeftVisible(), b.IsTopVisible(), b.IsRightVisible(), b.IsBottomVisible()};
  const bool otherVisible[4] = {ob.IsLeftVisible(), ob.IsTopVisible(), ob.IsRightVisible(), ob.IsBottomVisible()};
  const int offsets[4] = {b.BorderOffsets().Left(), b.BorderOffsets().Top(), b.BorderOffsets().Right(),
                          b.BorderOffsets().Bottom()};
  const int otherOffsets[4] = {ob.BorderOffsets().Left(), ob.BorderOffsets().Top(), ob.BorderOffsets().Right(),
                               ob.BorderOffsets().Bottom()};
  // A side hidden in both styles counts as agreement, and a side shown in only one as a clear
  // mismatch. If one style shows all four sides and the other only the top, the top adds its score
  // and the other three take off 60000.
  for (int side = 0; side < 4; ++side) {
    if (visible[side] && otherVisible[side])
      value += sideValue + IntSimilarityWeight(offsets[side], otherOffsets[side], 100);
    else if (!visible[side] && !otherVisible[side])
      value += 20000;
    else
      value -= 20000;
  }
  if (FAlignment == o.FAlignment) value += 50000;
  if (FBiDiMode == o.FBiDiMode) value += 10000;
  // An option scores when both styles have it or both lack it. Read-only weighs most, twice as
  // much as equal alignment, so a match that changes whether text can be edited is strongly
  // disfavoured.
  const std::pair<TDVParaOptions, int> options[] = {{dvpaoNoWrap, 1000},           {dvpaoReadOnly, 100000},
                                                    {dvpaoStyleProtect, 1000},     {dvpaoDoNotWantReturns, 10000},
                                                    {dvpaoKeepLinesTogether, 500}, {dvpaoKeepWithNext, 500}};
  for (const auto& [flag, weight] : options)
    if ((FOptions & flag) == (o.FOptions & flag)) value += weight;
  // Values of different spacing types have no common unit, so they are not compared. The penalty
  // falls only when one style has spacing in effect and the other does not: 100 percent against 0
  // of another type costs nothing.
  if (FLineSpacingType == o.FLineSpacingType)
    value += IntSimilarityWeight(FLineSpacing, o.FLineSpacing, 5000);
  else if (LineSpacingInEffect() != o.LineSpacingInEffect())
    value -= 20000;
  return value;
}

// Asks whether this style can stand for source once source's references are renumbered. If source
// names next style 2 and mapping[2] is 5, this style must name 5. An index outside mapping, such
// as -1, is compared unchanged.
bool TParaInfo::IsEqualForMerge(const TCustomDVInfo& source, const TDVIntegerList& mapping,
                                const TDVIntegerList* textStyleMapping) const {
  const auto* s = dynamic_cast<const TParaInfo*>(&source);
  if (!s || !IsEqual(*s, true)) return false;
  const int32_t next =
      s->FNextParaNo >= 0 && s->FNextParaNo < mapping.Count() ? mapping[s->FNextParaNo] : s->FNextParaNo;
  // Without a text style mapping the text styles keep their numbers, so the index is compared as
  // it is.
  const int32_t def = textStyleMapping ? TranslateStyleNo(s->FDefStyleNo, textStyleMapping) : s->FDefStyleNo;
  return FNextParaNo == next && FDefStyleNo == def;
}

int64_t TParaInfo::SimilarityTo(const TCustomDVInfo& other) const {
  const auto* p = dynamic_cast<const TParaInfo*>(&other);
  // A style of another class gets the lowest possible value, so it cannot rank above a real
  // paragraph style.
  return p ? SimilarityValue(*p) : INT64_MIN;
}

// The next paragraph style is an index among paragraph styles and goes through mapping; the
// default text style is an index among text styles and changes only when their own mapping is
// given. Running this twice would map already translated indices again.
void TParaInfo::TranslateReferences(const TDVIntegerList& mapping, const TDVIntegerList* textStyleMapping) {
  TCustomDVInfo::TranslateReferences(mapping, textStyleMapping);
  FNextParaNo = TranslateStyleNo(FNextParaNo, &mapping);
  if (textStyleMapping) FDefStyleNo = TranslateStyleNo(FDefStyleNo, textStyleMapping);
}

// --- ini ------------------------------------------------------------------------------------

void TParaInfo::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  // Keys are built from the caller's fmt. Those made from "Border%s", "Background%s" and "Tab%s"
  // serve in turn as the fmt of the nested objects, which build their own keys from them.
  auto key = [fmt](std::string_view k) { return DVIniKey(fmt, k); };
  SaveCommonToINI(ini, section, fmt);
  // The last argument of each write is the property's default and must equal the one LoadFromINI
  // reads with; otherwise a value could come back changed.
  WriteDVIniInt(ini, section, key("SpaceBefore"), FSpaceBefore, 0);
  WriteDVIniInt(ini, section, key("SpaceAfter"), FSpaceAfter, 0);
  WriteDVIniInt(ini, section, key("LeftIndent"), FLeftIndent, 0);
  WriteDVIniInt(ini, section, key("RightIndent"), FRightIndent, 0);
  WriteDVIniInt(ini, section, key("FirstIndent"), FFirstIndent, 0);
  WriteDVIniInt(ini, section, key("LineSpacing"), FLineSpacing, 100);
  WriteDVIniInt(ini, section, key("LSType"), FLineSpacingType, dvlsPercent);
  WriteDVIniInt(ini, section, key("NextParaNo"), FNextParaNo, -1);
  WriteDVIniInt(ini, section, key("DefStyleNo"), FDefStyleNo, -1);
  WriteDVIniInt(ini, section, key("Alignment"), FAlignment, dvaLeft);
  WriteDVIniInt(ini, section, key("BiDiMode"), FBiDiMode, dvbdUnspecified);
  WriteDVIniBool(ini, section, key("NoWrap"), FOptions & dvpaoNoWrap, false);
  WriteDVIniBool(ini, section, key("ReadOnly"), FOptions & dvpaoReadOnly, false);
  WriteDVIniBool(ini, section, key("StyleProtect"), FOptions & dvpaoStyleProtect, false);
  WriteDVIniBool(ini, section, key("DoNotWantReturns"), FOptions & dvpaoDoNotWantReturns, false);
  WriteDVIniBool(ini, section, key("KeepLinesTogether"), FOptions & dvpaoKeepLinesTogether, false);
  WriteDVIniBool(ini, section, key("KeepWithNext"), FOptions & dvpaoKeepWithNext, false);
  FBorder.SaveToINI(ini, section, key("Border%s"));
  FBackground.SaveToINI(ini, section, key("Background%s"));
  FTabs.SaveToINI(ini, section, key("Tab%s"));
}

void TParaInfo::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt) {
  auto key = [fmt](std::string_view k) { return DVIniKey(fmt, k); };
  // Both limits are symmetric because indents may be negative, as with a hanging first line.
  auto pixels = [&](std::string_view k, int32_t def) {
    return ReadDVIniInt(ini, section, key(k), def, -DVIniMaxPixels, DVIniMaxPixels);
  };
  LoadCommonFromINI(ini, section, fmt, "Paragraph Style");
  FSpaceBefore = pixels("SpaceBefore", 0);
  FSpaceAfter = pixels("SpaceAfter", 0);
  FLeftIndent = pixels("LeftIndent", 0);
  FRightIndent = pixels("RightIndent", 0);
  FFirstIndent = pixels("FirstIndent", 0);
  FLineSpacing = ReadDVIniInt(ini, section, key("LineSpacing"), 100, 0, 10000);
  FLineSpacingType = static_cast<TDVLineSpacingType>(ReadDVIniEnum(ini, section, key("LSType"), dvlsPercent, 2));
  // Only the lower limit restricts these two indices; neither is compared with the size of its
  // collection here. TParaInfos::Items answers an index beyond its end with the spare style.
  FNextParaNo = ReadDVIniInt(ini, section, key("NextParaNo"), -1, -1, INT32_MAX);
  FDefStyleNo = ReadDVIniInt(ini, section, key("DefStyleNo"), -1, -1, INT32_MAX);
  FAlignment = static_cast<TDVAlignment>(ReadDVIniEnum(ini, section, key("Alignment"), dvaLeft, 4));
  FBiDiMode = static_cast<TDVBiDiMode>(ReadDVIniEnum(ini, section, key("BiDiMode"), dvbdUnspecified, 3));
  // The loop below only sets bits, so without this reset options from before the load would
  // survive.
  FOptions = 0;
  const std::pair<const char*, TDVParaOptions> options[] = {{"NoWrap", dvpaoNoWrap},
                                                            {"ReadOnly", dvpaoReadOnly},
                                                            {"StyleProtect", dvpaoStyleProtect},
                                                            {"DoNotWantReturns", dvpaoDoNotWantReturns},
                                                            {"KeepLinesTogether", dvpaoKeepLinesTogether},
                                                            {"KeepWithNext", dvpaoKeepWithNext}};
  for (const auto& [name, flag] : options)
    if (ReadDVIniBool(ini, section, key(name), false)) FOptions |= flag;
  FBorder.LoadFromINI(ini, section, key("Border%s"));
  FBackground.LoadFromINI(ini, section, key("Background%s"));
  FTabs.LoadFromINI(ini, section, key("Tab%s"));
}

// --- CSS ------------------------------------------------------------------------------------

namespace {

// The fields stand in the order of the CSS shorthand, top, right, bottom, left. Padding and
// Margins fill them by position, so reordering them would silently swap sides.
struct TSides {
  int Top = 0, Right = 0, Bottom = 0, Left = 0;
  bool operator==(const TSides&) const = default;
};

// The border's offsets (none without a border), grown to the background's where there is a
// background colour.
TSides Padding(const TParaInfo& p) {
  TSides pad;
  if (p.Border().Style() != dvbNone) {
    const TDVRect& o = p.Border().BorderOffsets();
    pad = {o.Top(), o.Right(), o.Bottom(), o.Left()};
  }
  // The larger offset wins on each side; the two are not added. A border offset of 2 with a
  // background offset of 5 gives 5, and without a background colour it stays 2.
  if (p.Background().Color() != clNone) {
    const TDVRect& o = p.Background().BorderOffsets();
    pad = {std::max(pad.Top, o.Top()), std::max(pad.Right, o.Right()), std::max(pad.Bottom, o.Bottom()),
           std::max(pad.Left, o.Left())};
  }
  return pad;
}

// Padding takes up room inside the indents and spacing, so it is taken off them to keep the text
// where it was: a left indent of 20 with a left padding of 5 gives a margin of 15. The result may
// be negative, which CSS allows for margins.
TSides Margins(const TParaInfo& p) {
  const TSides pad = Padding(p);
  return {p.SpaceBefore() - pad.Top, p.RightIndent() - pad.Right, p.SpaceAfter() - pad.Bottom,
          p.LeftIndent() - pad.Left};
}

// A border without a colour is not written to CSS, though Padding still counts its offsets, since
// it looks at the style alone.
bool HasCSSBorder(const TParaInfo& p) { return p.Border().Style() != dvbNone && p.Border().Color() != clNone; }

// Total thickness of the lines and the gaps between them, as CSS has a single width for both. A
// triple border of width 1 and internal width 2 gives 1 + 2 * 2 = 5. The thick styles use
// whole-number division: width 3 and internal width 2 give 9 / 2 + 2 = 6.
int CSSBorderWidth(const TDVBorder& b) {
  switch (b.Style()) {
    case dvbDouble: return b.Width() + b.InternalWidth();
    case dvbTriple: return b.Width() + 2 * b.InternalWidth();
    case dvbThickInside:
    case dvbThickOutside: return 3 * b.Width() / 2 + b.InternalWidth();
    default: return b.Width();
  }
}

// Percent spacing as CSS wants it ("1.50"); empty when the style has none in effect.
AnsiString CSSLineHeight(const TParaInfo& p) {
  // Two digits are forced for the remainder, so that 105 becomes "1.05" and not "1.5". Spacing
  // types other than percent yield an empty string and so no line-height value.
  if (p.LineSpacingType() != dvlsPercent || p.LineSpacing() == 100 || p.LineSpacing() <= 0) return {};
  return IntToStr(p.LineSpacing() / 100) + "." + Format("%02d", p.LineSpacing() % 100);
}

}  // namespace

void TParaInfo::SaveCSSToStream(TStream& stream, const TParaInfo* base, bool skipLeftAlignment,
                                bool noLeftAndIndent) const {
  auto put = [&](const AnsiString& declaration) { stream.WriteString(" " + declaration + ";\r\n"); };
  // A null base counts as having every option off, so a style written on its own gets only the
  // "on" declarations below.
  auto option = [](const TParaInfo* p, TDVParaOptions flag) { return p && (p->FOptions & flag); };
  // Indexed by the alignment value, so the order must follow TDVAlignment.
  static constexpr const char* kAlign[] = {"left", "right", "center", "justify"};
  // skipLeftAlignment matters only without a base. Against a base, a change back to left has to be
  // written, or the base's alignment would still apply.
  if (base ? FAlignment != base->FAlignment : !(skipLeftAlignment && FAlignment == dvaLeft))
    put(AnsiString("text-align: ") + kAlign[FAlignment]);
  if (!noLeftAndIndent && (!base || FFirstIndent != base->FFirstIndent))
    put("text-indent: " + IntToStr(FFirstIndent) + "px");
  const AnsiString lineHeight = CSSLineHeight(*this);
  const AnsiString baseLineHeight = base ? CSSLineHeight(*base) : AnsiString();
  if (!lineHeight.empty() && lineHeight != baseLineHeight) put("line-height: " + lineHeight);
  // The base's line height would otherwise carry over to a style that has none in effect.
  if (lineHeight.empty() && !baseLineHeight.empty()) put("line-height: normal");
  const std::tuple<TDVParaOptions, const char*, const char*> switches[] = {
      {dvpaoNoWrap, "white-space: nowrap", "white-space: normal"},
      {dvpaoKeepLinesTogether, "page-break-inside: avoid", "page-break-inside: auto"},
      {dvpaoKeepWithNext, "page-break-after: avoid", "page-break-after: auto"}};
  for (const auto& [flag, on, off] : switches) {
    if (option(this, flag) && !option(base, flag)) put(on);
    if (!option(this, flag) && option(base, flag)) put(off);
  }
  if (!base || !FBorder.IsEqual(base->FBorder)) {
    // Without a base, a style lacking a drawable border writes nothing; with one, "none" is
    // written only if the base had a border to cancel.
    if (HasCSSBorder(*this)) {
      put("border-color: " + ColorToCSSColor(FBorder.Color()));
      // CSS output knows just two looks here: every style but the single one becomes "double".
      put(AnsiString("border-style: ") + (FBorder.Style() == dvbSingle ? "solid" : "double"));
      put("border-width: " + IntToStr(CSSBorderWidth(FBorder)) + "px");
      const TDVBooleanRect& vis = FBorder.VisibleBorders();
      // Hidden sides must come after the declarations for all four sides, because in CSS the later
      // declaration wins.
      if (!vis.Top()) put("border-top: none");
      if (!vis.Right()) put("border-right: none");
      if (!vis.Bottom()) put("border-bottom: none");
      if (!vis.Left()) put("border-left: none");
    } else if (base && HasCSSBorder(*base)) {
      put("border: none");
    }
  }
  if (base ? FBackground.Color() != base->FBackground.Color() : FBackground.Color() != clNone)
    put("background: " + ColorToCSSColor(FBackground.Color()));
  const TSides pad = Padding(*this), margin = Margins(*this);
  if (!base || pad != Padding(*base))
    put("padding: " + IntToStr(pad.Top) + "px " + IntToStr(pad.Right) + "px " + IntToStr(pad.Bottom) + "px " +
        IntToStr(pad.Left) + "px");
  // Margins depend on the padding too, so a changed offset alone can bring them out even when
  // indents and spacing equal the base's.
  if (!base || margin != Margins(*base)) {
    // The shorthand would set the left margin as well, so the other three are written one by one
    // and the left one is left to the caller.
    if (noLeftAndIndent) {
      put("margin-top: " + IntToStr(margin.Top) + "px");
      put("margin-right: " + IntToStr(margin.Right) + "px");
      put("margin-bottom: " + IntToStr(margin.Bottom) + "px");
    } else {
      put("margin: " + IntToStr(margin.Top) + "px " + IntToStr(margin.Right) + "px " + IntToStr(margin.Bottom) + "px " +
          IntToStr(margin.Left) + "px");
    }
  }
}

// --- TParaInfos -----------------------------------------------------------------------------

TParaInfos::TParaInfos(TParaInfoClass itemClass, TDVStyle* owner)
    : TCustomDVInfos([itemClass] { return std::unique_ptr<TDVCollectionItem>(itemClass()); }, owner),
      FItemClass(std::move(itemClass)) {}

// Every bad index gets the same spare object, so a change made through the returned pointer shows
// up for all later bad indices. The collection keeps ownership.
TParaInfo* TParaInfos::Items(int index) const {
  if (index < 0 || index >= Count()) return GetInvalidItem();
  return static_cast<TParaInfo*>(GetItem(index));
}

TParaInfo* TParaInfos::GetInvalidItem() const {
  if (!FInvalidItem) {
    FInvalidItem = FItemClass();
    AttachSpare(*FInvalidItem);
    // The copy has to come before the setters below, which it would otherwise overwrite. It is
    // taken once, when the spare is made, so later changes to style 0 do not reach it through this
    // method.
    if (Count() > 0) FInvalidItem->Assign(GetItem(0));
    FInvalidItem->SetSpaceBefore(1);
    FInvalidItem->SetSpaceAfter(1);
    FInvalidItem->SetLeftIndent(1);
    FInvalidItem->SetRightIndent(1);
    TDVBorder& border = FInvalidItem->Border();
    border.SetStyle(dvbSingle);
    border.SetColor(clRed);
    border.SetWidth(2);
    border.BorderOffsets().SetAll(1);
  }
  return FInvalidItem.get();
}

// Here properties names what must match, the opposite of IsEqualEx, hence the complement. The
// suggested index is tried first and kept if it fits, even when a lower one would too; otherwise
// the first match wins, and -1 means none. A suggested index out of range is simply passed over.
int TParaInfos::FindEqualStyle(int suggested, const TParaInfo& style, TDVParaInfoProperties properties) const {
  const TDVParaInfoProperties ignore = DVAllParaInfoProperties & ~properties;
  if (suggested >= 0 && suggested < Count() && Items(suggested)->IsEqualEx(style, ignore)) return suggested;
  for (int i = 0; i < Count(); ++i)
    if (i != suggested && Items(i)->IsEqualEx(style, ignore)) return i;
  return -1;
}

}  // namespace richdoc
