// The text and paragraph styles of imported items: a fixed style, the closest existing one by a
// weighted score, or an exact match that adds a style when the sheet has none.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/base/CodePages.h"
#include "platform/base/Rounding.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/support/SimilarityWeights.h"
#include "richedit/import/RTFImport.h"

namespace richedit {

using richdoc::ColorSimilarityWeight;
using richdoc::IntSimilarityWeight;
using richdoc::TFontInfo;
using richdoc::TParaInfo;

namespace {

// Subscript below the line, superscript above it (percent of the font height).
int32_t ImportVShift(uint8_t rtfVShift) { return rtfVShift == 1 ? -25 : rtfVShift == 2 ? 45 : 0; }

// The jump rule: inside a hyperlink only jump styles; outside one, jump styles only when the
// settings allow them.
bool ImportJumpAllowed(const TFontInfo& style, bool jumpWanted, bool jumpAllowed) {
  return jumpWanted ? style.Jump() : (!style.Jump() || jumpAllowed);
}

// Dots, middle dots, hyphens, underline, equals.
platform::AnsiString ImportTabLeader(uint8_t leader) {
  // An unknown leader number gives an empty string, that is, a tab without a leader.
  switch (leader) {
    case 1: return ".";
    case 2: return "\xB7";
    case 3: return "-";
    case 4: return "_";
    case 5: return "=";
    default: return {};
  }
}

// The border of a paragraph from the first bordered side (top, left, bottom, right).
void ImportParaBorder(const TDVRTFParaBorder& source, richdoc::TDVBorder& border, double pixelsPerTwip) {
  const auto pixels = [pixelsPerTwip](int32_t twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  static constexpr int order[] = {1, 0, 3, 2};  // sides: 0 left, 1 top, 2 right, 3 bottom
  const TDVRTFBorderSide* first = nullptr;
  int firstSide = 0;
  // The document's border has one style, width and colour for all its sides, so the first bordered
  // side decides them. The other sides add just their visibility and offset.
  for (const int side : order)
    if (const TDVRTFBorderSide* s = source.FindSide(side); s && s->HasBorder()) {
      first = s;
      firstSide = side;
      break;
    }
  // Setting the style alone is enough here, since ImportBorderEqual looks at nothing else once
  // both styles are none.
  if (!first) {
    border.SetStyle(richdoc::dvbNone);
    return;
  }
  // A border never vanishes through rounding: 5 twips at 1/15 pixel each round to 0, and the line
  // is drawn with 1 pixel.
  const int width = std::max(1, pixels(first->Width));
  // True only when neither the top nor the left side has a border. The thin and thick lines of an
  // uneven border run the other way round on the right and bottom sides, so inside and outside
  // change places below.
  const bool swapped = firstSide == 2 || firstSide == 3;
  richdoc::TDVBorderStyle style = richdoc::dvbSingle;
  int32_t lineWidth = width, internal = 1;
  switch (first->Style) {
    case 2: lineWidth = width * 2; break;  // thick
    case 7: lineWidth = 1; break;          // hairline
    case 4:
    case 22:  // double, wavy double
      style = richdoc::dvbDouble;
      // The inner width grows with the line: a 1-pixel line gives 1, a 3-pixel line gives 5. The
      // uneven borders further down use the plain width instead.
      internal = 2 * width - 1;
      break;
    case 11:  // triple
      style = richdoc::dvbTriple;
      internal = 2 * width - 1;
      break;
    case 12:
    case 15:
    case 18:  // thin outside, thick inside
      style = swapped ? richdoc::dvbThickOutside : richdoc::dvbThickInside;
      internal = width;
      break;
    case 13:
    case 16:
    case 19:  // thick outside, thin inside
      style = swapped ? richdoc::dvbThickInside : richdoc::dvbThickOutside;
      internal = width;
      break;
    case 14:
    case 17:
    case 20:  // thin, thick, thin
      style = richdoc::dvbTriple;
      internal = width;
      break;
    default: break;
  }
  border.SetStyle(style);
  border.SetWidth(lineWidth);
  // The inner width is set for single borders too, where it stays at 1; ImportBorderEqual leaves
  // it out for those.
  border.SetInternalWidth(std::max(1, internal));
  border.SetColor(first->Color == platform::clNone ? platform::clWindowText : first->Color);
  const auto has = [&](int side) {
    const TDVRTFBorderSide* s = source.FindSide(side);
    return s && s->HasBorder();
  };
  // A side without a border gets offset 0 whatever spacing the file gives for it, so leftover
  // spacing cannot make two equal borders compare as different.
  const auto offset = [&](int side) {
    const TDVRTFBorderSide* s = source.FindSide(side);
    return s && s->HasBorder() ? pixels(s->Spacing) : 0;
  };
  border.VisibleBorders().SetLeft(has(0));
  border.VisibleBorders().SetTop(has(1));
  border.VisibleBorders().SetRight(has(2));
  border.VisibleBorders().SetBottom(has(3));
  border.BorderOffsets().SetLeft(offset(0));
  border.BorderOffsets().SetTop(offset(1));
  border.BorderOffsets().SetRight(offset(2));
  border.BorderOffsets().SetBottom(offset(3));
}

bool ImportBorderEqual(const richdoc::TDVBorder& a, const richdoc::TDVBorder& b) {
  if (a.Style() != b.Style()) return false;
  // Widths, colours and offsets of an absent border mean nothing, so two styles without a border
  // are equal even if those fields differ.
  if (a.Style() == richdoc::dvbNone) return true;
  return a.Width() == b.Width() && (a.Style() == richdoc::dvbSingle || a.InternalWidth() == b.InternalWidth()) &&
         a.Color() == b.Color() && a.VisibleBorders().IsEqual(b.VisibleBorders()) &&
         a.BorderOffsets().IsEqual(b.BorderOffsets());
}

// Tabs are paired by index, not by position. The counts cancel out when they are equal, and each
// tab without a partner costs 400: 3 wanted against 1 in the style gives 800 - 400 - 1200 = -800.
int64_t ImportTabScore(const richdoc::TDVTabInfos& wanted, const richdoc::TDVTabInfos& style) {
  const int compared = std::min(wanted.Count(), style.Count());
  int64_t score = 0;
  for (int i = 0; i < compared; ++i) score += wanted.Items(i)->SimilarityValue(*style.Items(i));
  return score + 800LL * compared - 400LL * style.Count() - 400LL * wanted.Count();
}

}  // namespace

// --- text styles --------------------------------------------------------------------------------

void TDVRTFImport::MakeWantedTextStyle(TFontInfo& wanted, bool unicode, bool jump) const {
  // Builds the style the text would have if the sheet held it exactly. The font name comes from
  // the run itself, then the file's font table, then the sheet's first style. When none of these
  // exists, the name stays as TFontInfo sets it.
  const TDVRTFCharProperties& chars = FReader->State().Chars;
  const TDVRTFFont* font = FontAt(chars.FontIndex);
  // Text in no font of the file's (a file without a font table) is in the sheet's default font.
  const TFontInfo* sheetFont = FStyle->TextStyles().Count() > 0 ? FStyle->TextStyles().Items(0) : nullptr;
  if (!chars.FontName.empty())
    wanted.SetFontName(chars.FontName);
  else if (font)
    wanted.SetFontName(font->Name);
  else if (sheetFont)
    wanted.SetFontName(sheetFont->FontName());
  // Sub- and superscript text is drawn at half its size.
  wanted.SetSize(chars.VShift != 0 ? std::max(1, chars.Size / 2) : chars.Size);
  wanted.SetColor(chars.Color);
  wanted.SetBackColor(chars.BackColor);
  // Only the low four style bits are passed on; anything above them must not reach the font style.
  wanted.SetStyle(static_cast<platform::TFontStyles>(chars.StyleBits & 0x0F));
  wanted.SetStyleEx((chars.SecondBits & rtfCaps) != 0 ? richdoc::dvfsAllCaps : 0);
  // Looks at the run's own font name only. A font from the table brings its charset with it, but a
  // name given on the run has none, and symbol text would otherwise get an ordinary charset.
  const bool symbolName = platform::SameText(chars.FontName, "Symbol") || platform::SameText(chars.FontName, "Wingdings");
  wanted.SetCharset(symbolName ? platform::SYMBOL_CHARSET
                    : font      ? font->Charset
                    : sheetFont ? sheetFont->Charset()
                                : platform::DEFAULT_CHARSET);
  wanted.SetCharScale(chars.Scale);
  wanted.SetCharSpacing(Pixels(chars.Spacing));
  wanted.SetVShift(ImportVShift(chars.VShift));
  wanted.SetUnicode(unicode);
  wanted.SetJump(jump);
}

// Returns the number of a style in the sheet. The mode decides how: a fixed number, an exact match
// that may add a style, or the best scored of the existing ones.
int TDVRTFImport::ChooseTextStyle(bool unicode) {
  if (!FStyle) return 0;
  // The fixed style is returned as it is: neither the jump rule nor StyleFilter is asked, and the
  // text's own properties are not looked at.
  if (FSettings.TextStyleMode() == richdoc::dvrsUseSpecified) return FSettings.TextStyleNo();
  const bool jumpWanted = InsideHyperlink();
  TFontInfo wanted;
  MakeWantedTextStyle(wanted, unicode, jumpWanted);
  if (FSettings.TextStyleMode() == richdoc::dvrsAddIfNeeded)
    return FindOrAddTextStyle(wanted, jumpWanted, FSettings.UseHypertextStyles());
  const int closest = ClosestTextStyle(wanted, jumpWanted, FSettings.UseHypertextStyles());
  // Text only a Unicode style holds, in a sheet with none to choose: one is added rather than the
  // text turned into question marks in an 8-bit one.
  if (closest < 0) return unicode ? FindOrAddTextStyle(wanted, jumpWanted, FSettings.UseHypertextStyles()) : 0;
  return closest;
}

int TDVRTFImport::FindOrAddTextStyle(const TFontInfo& wanted, bool jumpWanted, bool jumpAllowed) {
  richdoc::TFontInfos& styles = FStyle->TextStyles();
  // The index does the matching and adding; the lambda only rules candidates out. It goes through
  // the sheet's own list by number, so it must be given numbers that are valid there at the time
  // of the call.
  return FTextStyles.FindOrAdd(styles, wanted, [&](int i) {
    return ImportJumpAllowed(*styles.Items(i), jumpWanted, jumpAllowed) && StyleAllowed(i, true);
  });
}

int TDVRTFImport::ClosestTextStyle(const TFontInfo& wanted, bool jumpWanted, bool jumpAllowed) const {
  const richdoc::TFontInfos& styles = FStyle->TextStyles();
  int best = -1;
  int64_t bestScore = 0;
  for (int i = 0; i < styles.Count(); ++i) {
    const TFontInfo& style = *styles.Items(i);
    // These conditions are absolute: no score makes up for a style of the wrong Unicode kind, one
    // that breaks the jump rule or one the owner refuses.
    if (style.Unicode() != wanted.Unicode() || !ImportJumpAllowed(style, jumpWanted, jumpAllowed) || !StyleAllowed(i, true))
      continue;
    if (best < 0) best = 0;
    int64_t score = 0;
    if (platform::SameText(style.FontName(), wanted.FontName())) score += 10000;
    // An equal charset counts five times as much as an equal font name, so a style in another font
    // that has the right charset beats one with just the right name. The default charset on either
    // side earns a quarter of the points.
    if (style.Charset() == wanted.Charset())
      score += 50000;
    else if (style.Charset() == platform::DEFAULT_CHARSET || wanted.Charset() == platform::DEFAULT_CHARSET)
      score += 12500;
    score += IntSimilarityWeight(wanted.Size(), style.Size(), 10000);
    score += ColorSimilarityWeight(wanted.Color(), style.Color(), 3333, 3000);
    score += ColorSimilarityWeight(wanted.BackColor(), style.BackColor(), 10000, 50000);
    if ((style.StyleEx() & richdoc::dvfsAllCaps) == (wanted.StyleEx() & richdoc::dvfsAllCaps)) score += 50000;
    // Each of the four attributes that agrees, whether set or clear in both, earns the same
    // amount.
    for (const platform::TFontStyles bit : {platform::fsBold, platform::fsItalic, platform::fsUnderline, platform::fsStrikeOut})
      if ((style.Style() & bit) == (wanted.Style() & bit)) score += 50000;
    // Being plain or not counts once more. For plain text a bold style thus loses 100000 in all,
    // 50000 for the bold bit and 50000 here.
    if ((style.Style() == 0) == (wanted.Style() == 0)) score += 50000;
    // Equal scales earn 300, and 90 against 100 percent earns 270. A difference above 100 turns
    // negative: 250 against 100 costs 150.
    score += std::lround((1.0 - std::abs(style.CharScale() - wanted.CharScale()) / 100.0) * 300);
    score += IntSimilarityWeight(wanted.CharSpacing(), style.CharSpacing(), 10000);
    // Only the direction of the shift is compared, so any superscript style suits superscript text
    // whatever its height.
    if (TDVTextStyleIndex::VShiftSign(style.VShift()) == TDVTextStyleIndex::VShiftSign(wanted.VShift())) score += 50000;
    // A style with looks the text does not bring (overline) is a poor choice.
    if ((style.StyleEx() & ~richdoc::dvfsAllCaps) != 0) score /= 4;
    // The comparison is strict, so among equal scores the style with the lowest number wins, and a
    // style needs more than 0 points to be picked here.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

// --- paragraph styles ---------------------------------------------------------------------------

void TDVRTFImport::MakeWantedParaStyle(TParaInfo& wanted) const {
  const TDVRTFParaProperties& para = FReader->State().Para;
  // Alignments beyond justify are taken as justify, which keeps the cast inside the values the
  // document knows.
  wanted.SetAlignment(static_cast<richdoc::TDVAlignment>(std::min<int>(para.Alignment, richdoc::dvaJustify)));
  // A list paragraph's indents are its list level's (the marker's list style carries them).
  const bool listParagraph = IsListParagraph();
  // Only the left and first-line indents move to the list level. The right indent stays with the
  // paragraph style in a list too.
  int32_t left = listParagraph ? 0 : Pixels(para.LeftIndent), right = Pixels(para.RightIndent);
  int32_t before = Pixels(para.SpaceBefore), after = Pixels(para.SpaceAfter);
  if (const auto& border = para.FindBorder(); border && border->IsSet()) {
    ImportParaBorder(*border, wanted.Border(), FPixelsPerTwip);
    // The text keeps clear of the border's lines.
    const richdoc::TDVBorder& b = wanted.Border();
    // An indent is raised only as far as needed, not added to. With a border offset of 4 and a
    // total width of 3 the least indent is 4 + 2 = 6: an indent of 0 becomes 6, while one of 10
    // stays.
    const int32_t thickness = b.GetTotalWidth() - 1;
    if (b.IsLeftVisible()) left = std::max(left, b.BorderOffsets().Left() + thickness);
    if (b.IsRightVisible()) right = std::max(right, b.BorderOffsets().Right() + thickness);
    if (b.IsTopVisible()) before = std::max(before, b.BorderOffsets().Top() + thickness);
    if (b.IsBottomVisible()) after = std::max(after, b.BorderOffsets().Bottom() + thickness);
  }
  wanted.SetLeftIndent(left);
  wanted.SetRightIndent(right);
  wanted.SetFirstIndent(listParagraph ? 0 : Pixels(para.FirstIndent));
  wanted.SetSpaceBefore(before);
  wanted.SetSpaceAfter(after);
  wanted.Background().SetColor(para.BackColor);
  richdoc::TDVParaOptions options = 0;
  if (para.KeepTogether) options |= richdoc::dvpaoKeepLinesTogether;
  if (para.KeepWithNext) options |= richdoc::dvpaoKeepWithNext;
  wanted.SetOptions(options);
  // Spacing that is not a multiple is not carried over: the wanted style keeps its initial line
  // spacing, and both searches leave line spacing out of the comparison. In a multiple, 240 stands
  // for 100 percent, so 360 gives 150; the sign is dropped.
  if (para.LineSpacingMultiple) {
    wanted.SetLineSpacingType(richdoc::dvlsPercent);
    // Rounded, as the writer rounds back: truncating both ways lost a percent with every save.
    wanted.SetLineSpacing(platform::MulDiv(std::abs(para.LineSpacing), 100, 240));
  }
  // Tab stops are read only when the sheet does not replace tabs by spaces. Both searches test the
  // same setting before they compare tabs, and the three places must stay in step.
  if (FStyle->SpacesInTab() == 0)
    if (const auto& tabs = para.FindTabs())
      for (const TDVRTFTab& tab : *tabs) {
        richdoc::TDVTabInfo* info = wanted.Tabs().Add();
        // Alignments 1 and 3 both become right-aligned tabs, and any value other than 1, 2 and 3
        // becomes a left-aligned one.
        info->SetAlign(tab.Align == 1 || tab.Align == 3 ? richdoc::dvtaRight
                       : tab.Align == 2                 ? richdoc::dvtaCenter
                                                        : richdoc::dvtaLeft);
        info->SetLeader(ImportTabLeader(tab.Leader));
        info->SetPosition(Pixels(tab.Position));
      }
}

// IsListParagraph is true only in the mode that adds styles. When the closest style is sought, a
// list paragraph therefore keeps its own indents in the wanted style, as it gets no marker to
// carry them.
int TDVRTFImport::ChooseParaStyle() {
  if (!FStyle) return 0;
  if (FSettings.ParaStyleMode() == richdoc::dvrsUseSpecified) return FSettings.ParaStyleNo();
  TParaInfo wanted;
  MakeWantedParaStyle(wanted);
  if (FSettings.ParaStyleMode() == richdoc::dvrsAddIfNeeded) return FindOrAddParaStyle(wanted);
  return ClosestParaStyle(wanted);
}

// Takes the first style that agrees in everything compared, and adds one at the end of the sheet
// otherwise. Unlike the search for the closest style, a single difference rules a style out.
int TDVRTFImport::FindOrAddParaStyle(const TParaInfo& wanted) {
  richdoc::TParaInfos& styles = FStyle->ParaStyles();
  const TDVRTFParaProperties& para = FReader->State().Para;
  const bool tabsCount = FStyle->SpacesInTab() == 0;
  for (int i = 0; i < styles.Count(); ++i) {
    const TParaInfo& style = *styles.Items(i);
    // The options are masked to the two flags the import sets, so other options of a sheet style
    // do not prevent a match.
    if (style.Alignment() != wanted.Alignment() || style.LeftIndent() != wanted.LeftIndent() ||
        style.RightIndent() != wanted.RightIndent() || style.FirstIndent() != wanted.FirstIndent() ||
        style.SpaceBefore() != wanted.SpaceBefore() || style.SpaceAfter() != wanted.SpaceAfter() ||
        style.Background().Color() != wanted.Background().Color() ||
        (style.Options() & (richdoc::dvpaoKeepLinesTogether | richdoc::dvpaoKeepWithNext)) != wanted.Options())
      continue;
    if (para.LineSpacingMultiple) {
      const int32_t percent = wanted.LineSpacing();
      // Percentages below 100 count as equal to each other: 80 matches 90. A style with another
      // spacing type matches only if its value is below 2 and the text wants no more than 100
      // percent.
      const bool lineSpacingMatches = style.LineSpacingType() == richdoc::dvlsPercent
                                          ? style.LineSpacing() == percent || (style.LineSpacing() < 100 && percent < 100)
                                          : style.LineSpacing() < 2 && percent <= 100;
      if (!lineSpacingMatches) continue;
    }
    if (tabsCount && !style.Tabs().IsEqual(wanted.Tabs())) continue;
    if (!ImportBorderEqual(style.Border(), wanted.Border())) continue;
    // The owner's filter is asked last, so it is called only for styles that match in all else. If
    // it refuses one, the search goes on to the next.
    if (!StyleAllowed(i, false)) continue;
    return i;
  }
  TParaInfo* added = styles.Add();
  added->Assign(&wanted);
  added->SetStandard(false);
  // The copy would otherwise carry the initial spacing of the wanted style. Text without a
  // multiple gets plain 100 percent, written out.
  if (!para.LineSpacingMultiple) {
    added->SetLineSpacingType(richdoc::dvlsPercent);
    added->SetLineSpacing(100);
  }
  return styles.Count() - 1;
}

int TDVRTFImport::ClosestParaStyle(const TParaInfo& wanted) const {
  const richdoc::TParaInfos& styles = FStyle->ParaStyles();
  const TDVRTFParaProperties& para = FReader->State().Para;
  const bool wantsBorder = wanted.Border().Style() != richdoc::dvbNone;
  int best = 0;
  // Scores can be negative, through tabs or line spacing, so the start must lie below them all:
  // any allowed style then beats it. If the filter refuses every style, the result stays 0.
  int64_t bestScore = INT64_MIN;
  for (int i = 0; i < styles.Count(); ++i) {
    const TParaInfo& style = *styles.Items(i);
    if (!StyleAllowed(i, false)) continue;
    int64_t score = 0;
    score += IntSimilarityWeight(wanted.LeftIndent(), style.LeftIndent(), 1000);
    score += IntSimilarityWeight(wanted.RightIndent(), style.RightIndent(), 1000);
    score += IntSimilarityWeight(wanted.FirstIndent(), style.FirstIndent(), 1000);
    score += IntSimilarityWeight(wanted.SpaceBefore(), style.SpaceBefore(), 1000);
    score += IntSimilarityWeight(wanted.SpaceAfter(), style.SpaceAfter(), 1000);
    score += ColorSimilarityWeight(wanted.Background().Color(), style.Background().Color(), 10000, 50000);
    if (style.Alignment() == wanted.Alignment()) score += 50000;
    // The two flags weigh little: 500 each against 50000 for an equal alignment, so they mostly
    // settle near ties.
    for (const richdoc::TDVParaOptions flag : {richdoc::dvpaoKeepLinesTogether, richdoc::dvpaoKeepWithNext})
      if ((style.Options() & flag) == (wanted.Options() & flag)) score += 500;
    if (para.LineSpacingMultiple) {
      // A style that puts extra space between lines loses 20000 when that space is above 1. With 0
      // or 1 it earns 5000 for text of up to 100 percent. For the other types both values are
      // raised to at least 100, so 80 and 100 percent compare as equal.
      if (style.LineSpacingType() == richdoc::dvlsSpaceBetween)
        score += style.LineSpacing() > 1 ? -20000 : wanted.LineSpacing() <= 100 ? 5000 : 0;
      else
        score += IntSimilarityWeight(std::max(100, wanted.LineSpacing()), std::max(100, style.LineSpacing()), 5000);
    }
    const richdoc::TDVBorder& sb = style.Border();
    if (wantsBorder) {
      const richdoc::TDVBorder& wb = wanted.Border();
      score += IntSimilarityWeight(wb.BorderOffsets().Left(), sb.BorderOffsets().Left(), 1000);
      score += IntSimilarityWeight(wb.BorderOffsets().Top(), sb.BorderOffsets().Top(), 1000);
      score += IntSimilarityWeight(wb.BorderOffsets().Right(), sb.BorderOffsets().Right(), 1000);
      score += IntSimilarityWeight(wb.BorderOffsets().Bottom(), sb.BorderOffsets().Bottom(), 1000);
      const bool wantSides[] = {wb.IsLeftVisible(), wb.IsTopVisible(), wb.IsRightVisible(), wb.IsBottomVisible()};
      const bool haveSides[] = {sb.IsLeftVisible(), sb.IsTopVisible(), sb.IsRightVisible(), sb.IsBottomVisible()};
      for (int side = 0; side < 4; ++side) {
        // A side that neither border shows is a full agreement and earns a flat 20000. A side that
        // at least one of them shows is scored by the look of the lines, where another border
        // style costs only 1000.
        if (!wantSides[side] && !haveSides[side]) {
          score += 20000;
          continue;
        }
        score += IntSimilarityWeight(wb.Width(), sb.Width(), 1000);
        score += IntSimilarityWeight(wb.InternalWidth(), sb.InternalWidth(), 1000);
        score += ColorSimilarityWeight(wb.Color(), sb.Color(), 3333, 3000);
        score += wb.Style() == sb.Style() ? 6000 : 5000;
      }
    } else if (sb.Style() == richdoc::dvbNone) {
      // Text without a border favours styles without one. A bordered style is not ruled out, it
      // just misses these points.
      score += 20000;
    }
    if (FStyle->SpacesInTab() == 0) score += ImportTabScore(wanted.Tabs(), style.Tabs());
    // As with text styles, the strict comparison leaves the lowest number in place among equal
    // scores.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

}  // namespace richedit
