/*
 * Turns text styles into canvas fonts and colours, draws text with them, and compares, scores,
 * stores and exports them as CSS. Drawing relies on state left on the canvas: ApplyToCanvas sets
 * the font and the device context's spacing, ApplyStyleColor sets the font and brush colours, and
 * DrawText reads these back, so both must run first. Selection and hover colours come from the
 * style sheet, the optional fixed resolution from the collection. For merging, styles are matched
 * through a number mapping or ranked by a similarity score. The collection answers a bad style
 * number with a visible placeholder.
 */
#include "richdoc/styles/FontInfo.h"

#include <algorithm>
#include <vector>

#include "platform/base/IniFile.h"
#include "platform/base/Rounding.h"
#include "platform/base/Stream.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/StyleIni.h"
#include "richdoc/support/SimilarityWeights.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextMeasure.h"
#include "richdoc/util/DeviceUtils.h"
#include "richdoc/util/HTMLUtils.h"
#include "richdoc/util/StrUtils.h"

namespace richdoc {

using namespace platform;

// --- TFontInfo ------------------------------------------------------------------------------

TFontInfo::TFontInfo() { FStyleName = "Font Style"; }

// The base class copies the common fields first; a source that is not a text style stops there and
// leaves the font fields alone. A field added to the class needs a line here, and usually also in
// IsEqualEx, SimilarityValue and the ini and CSS methods.
void TFontInfo::Assign(const TPersistent* source) {
  TCustomDVInfo::Assign(source);
  const auto* f = dynamic_cast<const TFontInfo*>(source);
  if (!f) return;
  FBiDiMode = f->FBiDiMode;
  FJump = f->FJump;
  FJumpCursor = f->FJumpCursor;
  FFontName = f->FFontName;
  FSize = f->FSize;
  FColor = f->FColor;
  FBackColor = f->FBackColor;
  FHoverColor = f->FHoverColor;
  FHoverBackColor = f->FHoverBackColor;
  FStyle = f->FStyle;
  FStyleEx = f->FStyleEx;
  FVShift = f->FVShift;
  FNextStyleNo = f->FNextStyleNo;
  FCharset = f->FCharset;
  FUnicode = f->FUnicode;
  FProtection = f->FProtection;
  FOptions = f->FOptions;
  FCharScale = f->FCharScale;
  FCharSpacing = f->FCharSpacing;
}

// Zero means no fixed resolution, which is also the answer for a style outside a TFontInfos
// collection. Callers test for it before dividing points into pixels.
int TFontInfo::PixelsPerInch() const {
  const auto* infos = dynamic_cast<const TFontInfos*>(Collection());
  return infos ? infos->PixelsPerInch() : 0;
}

// Starts from a zeroed structure, so lfWidth stays 0 and the font mapper picks the natural width;
// ApplyToCanvas relies on that to measure the unscaled font.
void TFontInfo::GetLogFont(LOGFONT& lf, TCanvas& canvas, bool useDeviceResolution) const {
  lf = LOGFONT{};
  const int ppi = useDeviceResolution && PixelsPerInch() != 0 ? PixelsPerInch() : canvas.Font()->PixelsPerInch();
  // A negative height asks for the character height without internal leading, which is what a
  // point size means. At 96 pixels per inch a size of 10 gives 10 * 96 / 72, rounded to 13, so
  // lfHeight is -13.
  lf.lfHeight = -MulDiv(FSize, ppi, 72);
  lf.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (FStyle & fsItalic) ? 1 : 0;
  lf.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = FCharset;
  SetLogFontFaceName(lf, FFontName);
}

// An unscaled style sets the font's properties one by one; a scaled one needs a font built by
// hand, because only a LOGFONT carries a width. Either way the device context's spacing is set
// last, on the handle that has the new font.
void TFontInfo::ApplyToCanvas(TCanvas& canvas, TDVBiDiMode defBiDiMode, bool useDeviceResolution) const {
  TFont& font = *canvas.Font();
  if (FCharScale == 100) {
    font.SetStyle(FStyle);
    if (useDeviceResolution && PixelsPerInch() != 0)
      font.SetHeight(-MulDiv(FSize, PixelsPerInch(), 72));
    else
      font.SetSize(FSize);
    font.SetName(FFontName);
    font.SetCharset(FCharset);
    // A font left narrowed or widened by another style describes itself the same way: make it
    // plain again.
    LOGFONT lf;
    // A nonzero width here is left over from a scaled style that used this canvas earlier; without
    // the reset this style would be drawn just as narrow or wide.
    if (GetFontLogFont(font.Handle(), &lf) && lf.lfWidth != 0) {
      lf.lfWidth = 0;
      font.SetHandle(CreateFontIndirect(lf));
    }
  } else {
    // The average character width of the plain font, scaled, makes the narrowed or widened one.
    LOGFONT lf;
    GetLogFont(lf, canvas, useDeviceResolution);
    font.SetHandle(CreateFontIndirect(lf));
    // The plain font has to be selected into the device context before its metrics are read,
    // otherwise the average width would belong to the previous font.
    canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
    TEXTMETRIC tm;
    const int average = GetTextMetrics(canvas.Handle(), &tm) ? tm.tmAveCharWidth : canvas.TextWidth("x");
    // Worked in 64 bits so a large scale cannot overflow before the clamp. An average width of 6
    // at a scale of 150 gives 6 * 150 / 100 = 9.
    lf.lfWidth = static_cast<int32_t>(std::clamp<int64_t>(int64_t{average} * FCharScale / 100, 0, DVIniMaxPixels));
    font.SetHandle(CreateFontIndirect(lf));
  }
  HDC dc = canvas.Handle();
  // The style's own direction wins over the caller's default. Character extra belongs to the
  // device context and not to the font, so each branch sets it, or the previous style's spacing
  // would carry over. FCharSpacing takes effect only when neither gives a direction.
  switch (FBiDiMode != dvbdUnspecified ? FBiDiMode : defBiDiMode) {
    case dvbdLeftToRight:
      SetTextCharacterExtra(dc, 0);
      SetTextAlign(dc, 0);
      break;
    case dvbdRightToLeft:
      SetTextCharacterExtra(dc, 0);
      SetTextAlign(dc, TA_RTLREADING);
      break;
    default: SetTextCharacterExtra(dc, FCharSpacing); break;
  }
}

// Selection takes precedence over hover, and hover over printing, so colorMode matters only for
// text that is neither selected nor hovered. Without a sheet, selected text falls back to the
// system highlight colours.
void TFontInfo::ApplyStyleColor(TCanvas& canvas, TDVTextDrawStates drawState, int colorMode, bool printing) const {
  const TDVStyle* sheet = StyleSheet();
  TColor text = FColor, back = FBackColor;
  if (drawState & dvtsSelected) {
    const bool focused = (drawState & dvtsControlFocused) != 0;
    back = sheet ? (focused ? sheet->SelColor() : sheet->InactiveSelColor()) : clHighlight;
    text = sheet ? (focused ? sheet->SelTextColor() : sheet->InactiveSelTextColor()) : clHighlightText;
    // A sheet may set its selected text colour to clNone, which keeps the style's own colour on
    // the selection background.
    if (text == clNone) text = FColor;
  } else if (drawState & dvtsHover) {
    // The style's hover colour comes first, then the sheet's; if both are clNone, the normal text
    // colour stays and only the background changes.
    text = sheet ? sheet->GetHoverColor(FHoverColor) : FHoverColor;
    if (text == clNone) text = FColor;
    back = FHoverBackColor;
  } else if (printing) {
    switch (colorMode) {
      case 0: break;
      case 1:
      case 2:
        text = ConvertTextColorByMode(FColor, colorMode);
        back = ConvertBackColorByMode(FBackColor, colorMode);
        break;
      case 3:
        // Mode 3 reduces to pure black and white while keeping text and background apart. With no
        // background, white text stays white and other colours turn black. With one, darker text
        // becomes black on white; text that is lighter or equally grey becomes white on black.
        if (FBackColor == clNone) {
          text = ColorToRGB(FColor) == clWhite ? clWhite : clBlack;
        } else if (ColorToGrayLevel(FColor) < ColorToGrayLevel(FBackColor)) {
          text = clBlack;
          back = clWhite;
        } else {
          text = clWhite;
          back = clBlack;
        }
        break;
      default:
        text = clBlack;
        back = clNone;
        break;
    }
  }
  canvas.Font()->SetColor(text);
  canvas.Brush()->SetColor(back);
  // A clear brush stands for no background. DrawText tests the brush style, not the colour, to
  // decide whether to fill its rectangles.
  canvas.Brush()->SetStyle(back == clNone ? bsClear : bsSolid);
}

namespace {

// Advances of the characters of s measured with no character extra.
std::vector<int> CharAdvances(TCanvas& canvas, std::string_view s, TDVItemOptions options) {
  const int count = ItemTextLength(s, options);
  std::vector<int> extents(static_cast<size_t>(count));
  // Leaving early also protects the loop below, where size() - 1 would wrap around for an empty
  // vector.
  if (count == 0) return extents;
  GetItemTextExtentEx(canvas, s, 0, options, nullptr, extents.data(), nullptr);
  // The measured extents are running totals, and going backwards keeps each predecessor a total
  // until it has been subtracted. Extents of 7, 12 and 20 become advances of 7, 5 and 8.
  for (size_t i = extents.size() - 1; i > 0; --i) extents[i] -= extents[i - 1];
  return extents;
}

void TextOutItem(TCanvas& canvas, int x, int y, std::string_view s, TDVItemOptions options, const int* dx) {
  // The drawing calls below bypass the canvas and use its raw handle, so the current font and
  // brush must be selected into it first.
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid | TCanvas::csBrushValid);
  if (IsUnicodeItem(options)) {
    const WideString w = RawUnicodeToWide(s);
    ExtTextOutW(canvas.Handle(), x, y, 0, nullptr, w.data(), static_cast<uint32_t>(w.size()), dx);
  } else {
    ExtTextOutA(canvas.Handle(), x, y, 0, nullptr, s.data(), static_cast<uint32_t>(s.size()), dx);
  }
}

// Draws s with explicit advances and no character extra: fitted, the measured advances with the
// difference to targetWidth spread over the characters (each gets what is left of it div the
// characters left), else the advances measured without the extra plus the extra. False, and
// nothing drawn, for one character or less or a fitted text without a difference.
bool DrawWithAdvances(TCanvas& canvas, int x, int y, std::string_view s, TDVItemOptions options, bool fitted,
                      int targetWidth) {
  if (ItemTextLength(s, options) <= 1) return false;
  HDC dc = canvas.Handle();
  const int extra = GetTextCharacterExtra(dc);
  // Unfitted text gets the extra added back by hand below, so it must not be in force while
  // measuring. Fitted text is measured with the extra still set, and the difference to the target
  // is taken from that total.
  if (!fitted) SetTextCharacterExtra(dc, 0);
  std::vector<int> dx = CharAdvances(canvas, s, options);
  if (fitted) {
    int64_t total = 0;
    for (int advance : dx) total += advance;
    int remaining = static_cast<int>(std::clamp<int64_t>(targetWidth - total, -DVIniMaxPixels, DVIniMaxPixels));
    // This early exit comes before the extra has been changed for fitted text, so there is nothing
    // to restore. The caller then draws the text normally.
    if (remaining == 0) return false;
    // Dividing what is left by the characters left makes the shares add up exactly, with no
    // rounding remainder. Seven pixels over three characters go out as 2, 2 and 3; a negative
    // difference narrows the text the same way.
    for (size_t i = 0; i < dx.size(); ++i) {
      const int share = remaining / static_cast<int>(dx.size() - i);
      dx[i] += share;
      remaining -= share;
    }
  } else {
    for (int& advance : dx) advance += extra;
  }
  // The advances already contain the spacing, so the extra is cleared to keep it from being added
  // a second time, and put back afterwards for later drawing with this style.
  SetTextCharacterExtra(dc, 0);
  TextOutItem(canvas, x, y, s, options, dx.data());
  SetTextCharacterExtra(dc, extra);
  return true;
}

// Spaces shown as middle dots and non-breaking spaces as degree signs, each centred on its
// advance. (Character placement is not available here, so the plain advances place them.)
void DrawSpecialCharacters(TCanvas& canvas, int x, int y, std::string_view s, TDVItemOptions options) {
  const std::vector<int> advances = CharAdvances(canvas, s, options);
  const TBrushStyle oldStyle = canvas.Brush()->Style();
  const TColor oldColor = canvas.Brush()->Color();
  // The marks are drawn over text that is already on the canvas; a solid brush could paint their
  // background over it. Colour and style are both put back at the end.
  canvas.Brush()->SetStyle(bsClear);
  const bool unicode = IsUnicodeItem(options);
  for (size_t i = 0; i < advances.size(); ++i) {
    // RawUnicodeChar counts from 1, hence the + 1. The cast to unsigned char keeps a non-breaking
    // space at 0xA0 where char is signed.
    const char16_t c = unicode ? RawUnicodeChar(s, static_cast<int>(i) + 1) : static_cast<unsigned char>(s[i]);
    if (c == 0x20 || c == 0xA0) {
      // The mark is built in the item's own encoding because it is measured and drawn with the
      // same options as the text.
      const AnsiString mark =
          unicode ? WideToRawUnicode(c == 0x20 ? u"\u00B7" : u"\u00B0") : AnsiString(c == 0x20 ? "\xB7" : "\xB0");
      const int markWidth = GetItemTextExtent(canvas, mark, options).cx;
      // In an advance of 12, a mark 4 wide starts 4 pixels in. Integer division puts an odd
      // leftover pixel on the right.
      TextOutItem(canvas, x + (advances[i] - markWidth) / 2, y, mark, options, nullptr);
    }
    x += advances[i];
  }
  canvas.Brush()->SetColor(oldColor);
  canvas.Brush()->SetStyle(oldStyle);
}

}  // namespace

// Expects the canvas already prepared by ApplyToCanvas and ApplyStyleColor. The width includes
// spaceBefore, so the text itself starts at left + spaceBefore. Text goes first, then the marks
// for spaces, then the leading gap, and the overline last.
void TFontInfo::DrawText(std::string_view s, TCanvas& canvas, int spaceBefore, int left, int top, int width, int height,
                         TDVTextDrawStates drawState, TDVTextDrawFlags flags, int colorMode,
                         TDVBiDiMode defBiDiMode) const {
  const TDVItemOptions options = FUnicode ? dvioUnicode : 0;
  const bool exact = (flags & dvtdfExact) != 0;
  const int x = left + spaceBefore;
  bool drawn = false;
  // Explicit advances are used only for text without a direction, matching ApplyToCanvas, which
  // applies character spacing only then. The whole rectangle is filled beforehand, gap included,
  // and the gap code below is skipped in exact mode.
  if (exact && (FBiDiMode != dvbdUnspecified ? FBiDiMode : defBiDiMode) == dvbdUnspecified) {
    if (canvas.Brush()->Style() != bsClear) canvas.FillRect(TRect(left, top, left + width, top + height));
    if (flags & dvtdfFitted)
      drawn = DrawWithAdvances(canvas, x, top, s, options, true, width - spaceBefore);
    else if (GetTextCharacterExtra(canvas.Handle()) != 0)
      drawn = DrawWithAdvances(canvas, x, top, s, options, false, 0);
  }
  // Reached with nothing drawn for inexact text, text with a direction, exact text that is neither
  // fitted nor spaced, and whatever DrawWithAdvances declined, such as a single character.
  if (!drawn) TextOutItem(canvas, x, top, s, options, nullptr);

  if (drawState & dvtsSpecialCharacters) DrawSpecialCharacters(canvas, x, top, s, options);

  if (spaceBefore != 0 && !exact) {
    // An empty selected item would otherwise show its leading gap as selected. The colours are
    // applied again without the selected flag, and they stay on the canvas for the overline below.
    if (s.empty() && (drawState & dvtsSelected))
      ApplyStyleColor(canvas, drawState & ~dvtsSelected, colorMode, (flags & dvtdfPrinting) != 0);
    if (canvas.Brush()->Style() != bsClear) canvas.FillRect(TRect(left, top, left + spaceBefore, top + height));
    if (canvas.Font()->Style() & fsUnderline) {
      canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
      OUTLINETEXTMETRIC otm;
      // Only outline fonts have these metrics; with a bitmap font the call fails and the gap gets
      // no underline.
      if (GetOutlineTextMetrics(canvas.Handle(), sizeof otm, &otm)) {
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetColor(canvas.Font()->Color());
        canvas.Pen()->SetWidth(otm.otmsUnderscoreSize);
        // Continues the font's underline through the gap. The position is measured up from the
        // baseline and is normally negative, so subtracting it moves down: ascent 12, thickness 2
        // and position -3 give top + 12 + 1 + 3 = top + 16.
        const int y = top + otm.otmTextMetrics.tmAscent + otm.otmsUnderscoreSize / 2 - otm.otmsUnderscorePosition;
        canvas.MoveTo(left, y);
        // LineTo leaves out its end point, so the extra pixel makes the line meet the underline of
        // the text.
        canvas.LineTo(left + spaceBefore + 1, y);
      }
    }
  }

  if (FStyleEx & dvfsOverline) {
    canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
    OUTLINETEXTMETRIC otm;
    // Unlike the gap's underline, the overline is still drawn without outline metrics, one pixel
    // thick.
    const int penWidth = GetOutlineTextMetrics(canvas.Handle(), sizeof otm, &otm) ? otm.otmsUnderscoreSize : 1;
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetColor(canvas.Font()->Color());
    canvas.Pen()->SetWidth(penWidth);
    canvas.MoveTo(left, top);
    canvas.LineTo(left + width, top);
  }
}

// --- comparison -----------------------------------------------------------------------------

bool TFontInfo::IsEqual(const TFontInfo& other, bool ignoreNextStyleNo) const {
  // The base style number is left out of the comparison, so two styles with the same properties
  // count as equal even when they derive from different bases.
  return IsEqualEx(other, dvfiBaseStyleNo | (ignoreNextStyleNo ? TDVFontInfoProperties{dvfiNextStyleNo} : 0));
}

// A property counts only when its bit is not in ignore. Font names are compared without regard to
// case, and FStyle and FStyleEx flag by flag so that each can be ignored separately. The style
// name is not compared here.
bool TFontInfo::IsEqualEx(const TFontInfo& o, TDVFontInfoProperties ignore) const {
  auto differs = [ignore](TDVFontInfoProperties p, bool different) { return !(ignore & p) && different; };
  auto bit = [](unsigned set, unsigned flag) { return (set & flag) != 0; };
  if (differs(dvfiFontName, !SameText(FFontName, o.FFontName)) || differs(dvfiSize, FSize != o.FSize) ||
      differs(dvfiCharset, FCharset != o.FCharset) || differs(dvfiUnicode, FUnicode != o.FUnicode) ||
      differs(dvfiBold, bit(FStyle, fsBold) != bit(o.FStyle, fsBold)) ||
      differs(dvfiItalic, bit(FStyle, fsItalic) != bit(o.FStyle, fsItalic)) ||
      differs(dvfiUnderline, bit(FStyle, fsUnderline) != bit(o.FStyle, fsUnderline)) ||
      differs(dvfiStrikeOut, bit(FStyle, fsStrikeOut) != bit(o.FStyle, fsStrikeOut)) ||
      differs(dvfiOverline, bit(FStyleEx, dvfsOverline) != bit(o.FStyleEx, dvfsOverline)) ||
      differs(dvfiAllCaps, bit(FStyleEx, dvfsAllCaps) != bit(o.FStyleEx, dvfsAllCaps)) ||
      differs(dvfiVShift, FVShift != o.FVShift) || differs(dvfiColor, FColor != o.FColor) ||
      differs(dvfiBackColor, FBackColor != o.FBackColor) || differs(dvfiJump, FJump != o.FJump) ||
      differs(dvfiNextStyleNo, FNextStyleNo != o.FNextStyleNo) ||
      differs(dvfiProtection, FProtection != o.FProtection) || differs(dvfiCharScale, FCharScale != o.FCharScale) ||
      differs(dvfiBaseStyleNo, BaseStyleNo() != o.BaseStyleNo()) || differs(dvfiBiDiMode, FBiDiMode != o.FBiDiMode) ||
      differs(dvfiCharSpacing, FCharSpacing != o.FCharSpacing) ||
      differs(dvfiHTMLCode, bit(FOptions, dvteoHTMLCode) != bit(o.FOptions, dvteoHTMLCode)) ||
      differs(dvfiRTFCode, bit(FOptions, dvteoRTFCode) != bit(o.FOptions, dvteoRTFCode)))
    return false;
  // The link look counts only for links.
  if (FJump && o.FJump &&
      (differs(dvfiHoverColor, FHoverColor != o.FHoverColor) ||
       differs(dvfiHoverBackColor, FHoverBackColor != o.FHoverBackColor) ||
       differs(dvfiJumpCursor, FJumpCursor != o.FJumpCursor)))
    return false;
  return true;
}

// A higher score means a closer match. It is only good for ranking candidates against one source,
// as equal styles do not reach a fixed maximum: two links also score their hover colours and
// cursor.
int64_t TFontInfo::SimilarityValue(const TFontInfo& o) const {
  int64_t value = int64_t{IntSimilarityWeight(FSize, o.FSize, 10000)} + IntSimilarityWeight(FVShift, o.FVShift, 1000) +
                  IntSimilarityWeight(FCharScale, o.FCharScale, 300) +
                  IntSimilarityWeight(FCharSpacing, o.FCharSpacing, 1000) +
                  ColorSimilarityWeight(FColor, o.FColor, 3333, 3000) +
                  ColorSimilarityWeight(FBackColor, o.FBackColor, 10000, 50000);
  if (FBiDiMode == o.FBiDiMode) value += 10000;
  if (SameText(FFontName, o.FFontName)) value += 10000;
  // Each agreeing flag earns the same amount, whether set or clear in both. Bold against plain
  // loses 50000 here for the one differing flag, and another 50000 below because only one of the
  // two is entirely plain.
  for (TFontStyles s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if ((FStyle & s) == (o.FStyle & s)) value += 50000;
  for (TDVFontStyles s : {dvfsOverline, dvfsAllCaps})
    if ((FStyleEx & s) == (o.FStyleEx & s)) value += 50000;
  if ((FStyle == 0 && FStyleEx == 0) == (o.FStyle == 0 && o.FStyleEx == 0)) value += 50000;
  if (FJump && o.FJump) {
    if (FJumpCursor == o.FJumpCursor) value += 5000;
    value += ColorSimilarityWeight(FHoverColor, o.FHoverColor, 3333, 3000) / 2;
    value += ColorSimilarityWeight(FHoverBackColor, o.FHoverBackColor, 10000, 50000) / 2;
  }
  // The only penalty in the sum, as large as two differing style flags, so it can push a score
  // below zero.
  if (FProtection != o.FProtection) value -= 100000;
  for (TDVTextOptions opt : {dvteoHTMLCode, dvteoRTFCode})
    if ((FOptions & opt) == (o.FOptions & opt)) value += 50000;
  // DEFAULT_CHARSET on one side earns a quarter of the points for an exact match; two different
  // specific charsets earn none.
  if (FCharset == o.FCharset)
    value += 50000;
  else if (FCharset == DEFAULT_CHARSET || o.FCharset == DEFAULT_CHARSET)
    value += 12500;
  return value;
}

// NextStyleNo is left out of the first comparison because the two styles number their sheets
// differently. It is then translated: if the source names 4 and mapping[4] is 7, this style must
// name 7. A value of -1 is compared unchanged.
bool TFontInfo::IsEqualForMerge(const TCustomDVInfo& source, const TDVIntegerList& mapping,
                                const TDVIntegerList*) const {
  const auto* s = dynamic_cast<const TFontInfo*>(&source);
  if (!s || !IsEqual(*s, true)) return false;
  // A style later in the source is not mapped yet: its number is compared as it stands.
  const int32_t next =
      s->FNextStyleNo >= 0 && s->FNextStyleNo < mapping.Count() ? mapping[s->FNextStyleNo] : s->FNextStyleNo;
  return FNextStyleNo == next;
}

// A style of another class gets the lowest possible value, so it cannot outrank a real text style.
int64_t TFontInfo::SimilarityTo(const TCustomDVInfo& other) const {
  const auto* f = dynamic_cast<const TFontInfo*>(&other);
  return f ? SimilarityValue(*f) : INT64_MIN;
}

// A text style's next style is itself a text style, so its number goes through mapping, the one
// for this same collection, and not through textStyleMapping.
void TFontInfo::TranslateReferences(const TDVIntegerList& mapping, const TDVIntegerList* textStyleMapping) {
  TCustomDVInfo::TranslateReferences(mapping, textStyleMapping);
  FNextStyleNo = TranslateStyleNo(FNextStyleNo, &mapping);
}

// --- ini ------------------------------------------------------------------------------------

void TFontInfo::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  // Puts each key name through the caller's format. The defaults passed below must stay equal to
  // those in LoadFromINI, so that a missing key reads back as the same value.
  auto key = [fmt](std::string_view k) { return DVIniKey(fmt, k); };
  SaveCommonToINI(ini, section, fmt);
  WriteDVIniString(ini, section, key("Name"), FFontName);
  // Written for both states, because LoadFromINI treats a missing key as the caller's default and
  // not as "No".
  ini.WriteString(section, key("Jump"), FJump ? "Yes" : "No");
  WriteDVIniInt(ini, section, key("Size"), FSize, 10);
  WriteDVIniColor(ini, section, key("Color"), FColor, clWindowText);
  WriteDVIniColor(ini, section, key("BackColor"), FBackColor, clNone);
  WriteDVIniColor(ini, section, key("HoverBackColor"), FHoverBackColor, clNone);
  WriteDVIniColor(ini, section, key("HoverColor"), FHoverColor, clNone);
  WriteDVIniInt(ini, section, key("JumpCursor"), FJumpCursor, crJump);
  WriteDVIniInt(ini, section, key("Charset"), FCharset, DEFAULT_CHARSET);
  WriteDVIniInt(ini, section, key("CharScale"), FCharScale, 100);
  WriteDVIniInt(ini, section, key("CharSpacing"), FCharSpacing, 0);
  WriteDVIniBool(ini, section, key("Underline"), (FStyle & fsUnderline) != 0, false);
  WriteDVIniBool(ini, section, key("StrikeOut"), (FStyle & fsStrikeOut) != 0, false);
  WriteDVIniBool(ini, section, key("Italic"), (FStyle & fsItalic) != 0, false);
  WriteDVIniBool(ini, section, key("Overline"), (FStyleEx & dvfsOverline) != 0, false);
  WriteDVIniBool(ini, section, key("Caps"), (FStyleEx & dvfsAllCaps) != 0, false);
  WriteDVIniInt(ini, section, key("Protection"), FProtection, 0);
  WriteDVIniBool(ini, section, key("RTFCode"), (FOptions & dvteoRTFCode) != 0, false);
  WriteDVIniBool(ini, section, key("HTMLCode"), (FOptions & dvteoHTMLCode) != 0, false);
  WriteDVIniInt(ini, section, key("VShift"), FVShift, 0);
  WriteDVIniInt(ini, section, key("NextStyleNo"), FNextStyleNo, -1);
  WriteDVIniBool(ini, section, key("Unicode"), FUnicode, false);
  WriteDVIniInt(ini, section, key("BiDiMode"), FBiDiMode, dvbdUnspecified);
  WriteDVIniBool(ini, section, key("Bold"), (FStyle & fsBold) != 0, false);
}

void TFontInfo::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt, bool defJump,
                            int16_t defJumpCursor) {
  auto key = [fmt](std::string_view k) { return DVIniKey(fmt, k); };
  LoadCommonFromINI(ini, section, fmt, "Font Style");
  FFontName = ini.ReadString(section, key("Name"), "Arial");
  // The question mark tells a missing key from a stored "No". When the key is missing, both the
  // link flag and the cursor come from the caller, and a stored JumpCursor is not read.
  const AnsiString jump = ini.ReadString(section, key("Jump"), "?");
  if (jump != "?") {
    FJump = SameText(jump, "YES");
    FJumpCursor = static_cast<int16_t>(ReadDVIniInt(ini, section, key("JumpCursor"), crJump, INT16_MIN, INT16_MAX));
  } else {
    FJump = defJump;
    FJumpCursor = defJumpCursor;
  }
  FSize = ReadDVIniInt(ini, section, key("Size"), 10, 1, 1638);
  FColor = ReadDVIniColor(ini, section, key("Color"), clWindowText);
  FBackColor = ReadDVIniColor(ini, section, key("BackColor"), clNone);
  FHoverBackColor = ReadDVIniColor(ini, section, key("HoverBackColor"), clNone);
  FHoverColor = ReadDVIniColor(ini, section, key("HoverColor"), clNone);
  FCharset = static_cast<TFontCharset>(ReadDVIniInt(ini, section, key("Charset"), DEFAULT_CHARSET, 0, 255));
  FCharScale = ReadDVIniInt(ini, section, key("CharScale"), 100, 1, 1000);
  FCharSpacing = ReadDVIniInt(ini, section, key("CharSpacing"), 0, -1000, 1000);
  // Cleared before the flags are read, so flags the object had earlier do not survive the load.
  // FStyleEx and FOptions are treated alike.
  FStyle = 0;
  if (ReadDVIniBool(ini, section, key("Bold"), false)) FStyle |= fsBold;
  if (ReadDVIniBool(ini, section, key("Italic"), false)) FStyle |= fsItalic;
  if (ReadDVIniBool(ini, section, key("Underline"), false)) FStyle |= fsUnderline;
  if (ReadDVIniBool(ini, section, key("StrikeOut"), false)) FStyle |= fsStrikeOut;
  FStyleEx = 0;
  if (ReadDVIniBool(ini, section, key("Overline"), false)) FStyleEx |= dvfsOverline;
  if (ReadDVIniBool(ini, section, key("Caps"), false)) FStyleEx |= dvfsAllCaps;
  FProtection = static_cast<TDVProtectOptions>(ini.ReadInteger(section, key("Protection"), 0) & DVProtectOptionsMask);
  // SaveToINI does not write this key; when present it is turned into two protection flags. It has
  // to follow the Protection line, which assigns the whole set and would wipe them.
  if (ReadDVIniBool(ini, section, key("SingleSymbols"), false)) FProtection |= dvprStyleProtect | dvprDoNotAutoSwitch;
  FOptions = 0;
  if (ReadDVIniBool(ini, section, key("RTFCode"), false)) FOptions |= dvteoRTFCode;
  if (ReadDVIniBool(ini, section, key("HTMLCode"), false)) FOptions |= dvteoHTMLCode;
  FVShift = ReadDVIniInt(ini, section, key("VShift"), 0, -1000, 1000);
  // -1 means no next style. The number is not checked against the count of styles here, so users
  // of it must allow for one out of range.
  FNextStyleNo = ReadDVIniInt(ini, section, key("NextStyleNo"), -1, -1, INT32_MAX);
  FUnicode = ReadDVIniBool(ini, section, key("Unicode"), false);
  FBiDiMode = static_cast<TDVBiDiMode>(ReadDVIniEnum(ini, section, key("BiDiMode"), dvbdUnspecified, 3));
}

// --- CSS ------------------------------------------------------------------------------------

namespace {

// The face name as a CSS string: quotes and backslashes escaped, control characters (line breaks
// among them) dropped, so a name from a file cannot end the declaration.
AnsiString CSSFontFamily(const AnsiString& name) {
  // Replaces this face with a list of general fonts, as a browser may not map ordinary character
  // codes to its glyphs.
  if (SameText(name, "Symbol")) return "'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial'";
  AnsiString quoted = "'";
  for (char c : name) {
    // Without the cast, characters above 127 would be negative where char is signed and would be
    // dropped along with the control characters.
    if (static_cast<unsigned char>(c) < 32) continue;
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// Only the sign of the shift survives in CSS: shifts of 20 and 50 both give "super", so a style
// differing from its base only in that amount writes no declaration. Empty stands for the
// baseline.
AnsiString CSSVerticalAlign(int vshift) { return vshift > 0 ? "super" : vshift < 0 ? "sub" : ""; }

// The lines are joined into one value because a second text-decoration declaration would replace
// the first instead of adding to it.
AnsiString CSSTextDecoration(TFontStyles style, TDVFontStyles styleEx) {
  AnsiString words;
  if (style & fsUnderline) AppendWithSpace(words, "underline");
  if (style & fsStrikeOut) AppendWithSpace(words, "line-through");
  if (styleEx & dvfsOverline) AppendWithSpace(words, "overline");
  return words.empty() ? "none" : words;
}

}  // namespace

// With a base, only the differences are written, and a setting the base turns on must be turned
// off explicitly. Without one, most properties are written in full, while those at the CSS
// default, such as zero spacing, may be left out.
void TFontInfo::SaveCSSToStream(TStream& stream, const TFontInfo* base, bool multiline) const {
  auto put = [&](const AnsiString& declaration) {
    stream.WriteString(" " + declaration + ";");
    if (multiline) stream.WriteString("\r\n");
  };
  if (!base || FSize != base->FSize) put("font-size: " + IntToStr(FSize) + "pt");
  if (!base || !SameText(FFontName, base->FFontName)) put("font-family: " + CSSFontFamily(FFontName));
  const bool italic = FStyle & fsItalic, bold = FStyle & fsBold;
  if (!base || italic != ((base->FStyle & fsItalic) != 0))
    put(italic ? "font-style: italic" : "font-style: normal");
  if (!base || bold != ((base->FStyle & fsBold) != 0)) put(bold ? "font-weight: bold" : "font-weight: normal");
  if (!base || FColor != base->FColor) put("color: " + ColorToCSSColor(FColor));
  if (base ? FCharSpacing != base->FCharSpacing : FCharSpacing != 0)
    put("letter-spacing: " + IntToStr(FCharSpacing) + "px");
  const bool caps = FStyleEx & dvfsAllCaps, baseCaps = base && (base->FStyleEx & dvfsAllCaps);
  if (caps && !baseCaps) put("text-transform: uppercase");
  if (!caps && baseCaps) put("text-transform: none");
  // Without a base, a missing background is left out of multiline output but still written in
  // single-line output.
  if (base ? FBackColor != base->FBackColor : (FBackColor != clNone || !multiline))
    put("background-color: " + ColorToCSSColor(FBackColor));
  const AnsiString align = CSSVerticalAlign(FVShift);
  if (base ? align != CSSVerticalAlign(base->FVShift) : !align.empty())
    put("vertical-align: " + (align.empty() ? AnsiString("baseline") : align));
  const AnsiString decoration = CSSTextDecoration(FStyle, FStyleEx);
  // A link with any decoration writes it even when it equals the base's; other styles write it
  // only when it differs.
  if (!base || decoration != CSSTextDecoration(base->FStyle, base->FStyleEx) || (FJump && decoration != "none"))
    put("text-decoration: " + decoration);
}

// --- TFontInfos -----------------------------------------------------------------------------

TFontInfos::TFontInfos(TFontInfoClass itemClass, TDVStyle* owner)
    : TCustomDVInfos([itemClass] { return std::unique_ptr<TDVCollectionItem>(itemClass()); }, owner),
      FItemClass(std::move(itemClass)) {}

// An index out of range, negative ones included, gets the placeholder, so callers can use the
// result without a null check. The cast holds because the collection's factory makes text styles
// only.
TFontInfo* TFontInfos::Items(int index) const {
  if (index < 0 || index >= Count()) return GetInvalidItem();
  return static_cast<TFontInfo*>(GetItem(index));
}

// Made on first use and then kept, so later changes to style 0 do not reach it. The colours are
// set after Assign, which would overwrite them; white on red makes a bad style number stand out.
// The collection owns the object and hands the same one to each caller.
TFontInfo* TFontInfos::GetInvalidItem() const {
  if (!FInvalidItem) {
    FInvalidItem = FItemClass();
    AttachSpare(*FInvalidItem);
    if (Count() > 0) FInvalidItem->Assign(GetItem(0));
    FInvalidItem->SetColor(clWhite);
    FInvalidItem->SetBackColor(clRed);
  }
  return FInvalidItem.get();
}

// Finds a non-Unicode style with the wanted charset, trying the given style first. Another style
// must match in everything IsEqualEx compares except charset and Unicode, which includes the base
// and next style numbers. A bad number or no match gives -1.
int TFontInfos::FindStyleWithCharset(int styleNo, TFontCharset charset) const {
  if (styleNo < 0 || styleNo >= Count()) return -1;
  const TFontInfo& style = *Items(styleNo);
  if (style.Charset() == charset && !style.Unicode()) return styleNo;
  for (int i = 0; i < Count(); ++i) {
    const TFontInfo& other = *Items(i);
    if (i != styleNo && !other.Unicode() && other.Charset() == charset &&
        other.IsEqualEx(style, dvfiCharset | dvfiUnicode))
      return i;
  }
  return -1;
}

int TFontInfos::FindClosest(const TCustomDVInfo& source) const {
  const auto* s = dynamic_cast<const TFontInfo*>(&source);
  if (!s) return -1;
  auto of = [](const TCustomDVInfo& style) -> const TFontInfo& { return static_cast<const TFontInfo&>(style); };
  // The filters run from strict to loose: same link state and Unicode, same link state, same
  // Unicode, then any style. A later one is tried only when the earlier ones find nothing, so a
  // non-link cannot replace a link just by scoring higher.
  const std::function<bool(const TCustomDVInfo&)> tiers[] = {
      [&](const TCustomDVInfo& d) { return of(d).Jump() == s->Jump() && of(d).Unicode() == s->Unicode(); },
      [&](const TCustomDVInfo& d) { return of(d).Jump() == s->Jump(); },
      [&](const TCustomDVInfo& d) { return of(d).Unicode() == s->Unicode(); },
      [](const TCustomDVInfo&) { return true; },
  };
  for (const auto& accept : tiers)
    if (const int found = FindClosestAmong(source, accept); found >= 0) return found;
  return -1;
}

}  // namespace richdoc
