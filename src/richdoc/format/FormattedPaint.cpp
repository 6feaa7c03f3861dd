// Painting the draw lines: paragraph backs and borders, text pieces with the selection (in up to
// three parts) and the lit hyperlink, non-text selections, page breaks, checkpoints and the marks
// of special characters.
#include <algorithm>

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/WinControl.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/format/ItemPaint.h"
#include "richdoc/items/CPInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/DisplayText.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextMeasure.h"

namespace richdoc {

using platform::TCanvas;
using platform::TColor;
using platform::TRect;

// Fills rect from the background object if there is one, otherwise with the plain colour. The
// scroll position is handed over so that the background can place its picture relative to the
// document.
void TCustomDVFormattedData::PaintTo(TCanvas& canvas, const TRect& rect) {
  if (TDVBackground* background = GetBackground()) {
    background->Draw(canvas, rect, false, GetColor(), GetViewHeight(), GetViewWidth(), 0, 0, GetVScrollPos(),
                     GetHScrollPos());
    return;
  }
  const TColor color = GetColor();
  // No colour means that what is already on the canvas stays visible.
  if (color == platform::clNone) return;
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(rect);
}

// The display form of a text piece (8-bit, or UTF-16LE bytes for Unicode items).
platform::AnsiString TCustomDVFormattedData::FragmentText(int line) const {
  return FragmentText(line, FLines.GetItem(line)->Length);
}

platform::AnsiString TCustomDVFormattedData::FragmentText(int line, int length) const {
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  const TCustomDVItemInfo& item = *GetItem(d.ItemNo);
  const size_t unit = IsUnicodeItem(item.ItemOptions) ? 2 : 1;
  const platform::AnsiString& raw = GetItemTextRaw(d.ItemNo);
  // Offs counts from 1 and in characters, raw in bytes. For a Unicode item with Offs 5 and length
  // 3 this gives byte 8 and a piece of 6 bytes. The min is needed because substr throws when the
  // start is past the end.
  const size_t from = std::min(raw.size(), static_cast<size_t>(std::max(0, d.Offs - 1)) * unit);
  const std::string_view piece = std::string_view(raw).substr(from, static_cast<size_t>(std::max(0, length)) * unit);
  TDVDisplayTextFlags flags = 0;
  const TDVStyle* sheet = GetDVStyle();
  // A style number out of range falls back to the nearest existing one. The painting code clamps
  // the same way, so letters and look come from one style.
  const int styleNo = std::clamp(GetActualStyleNo(item), 0, sheet->TextStyles().Count() - 1);
  if ((sheet->TextStyles().Items(styleNo)->StyleEx() & dvfsAllCaps) != 0) flags |= dvdtAllCaps;
  if ((GetOptions() & dvoShowSpecialCharacters) != 0) flags |= dvdtShowSpecialCharacters;
  // Plain 8-bit text needs no conversion and is copied as it is; Unicode pieces go through
  // GetDisplayText even without flags.
  if (flags == 0 && !IsUnicodeItem(item.ItemOptions)) return platform::AnsiString(piece);
  return GetDisplayText(piece, item.ItemOptions, flags);
}

int TCustomDVFormattedData::ScreenLineStart(int line) const {
  while (line > 0 && !FLines.GetItem(line)->FromNewLine) --line;
  return line;
}

// Walks forward until the next piece begins a new screen line, or the lines run out.
int TCustomDVFormattedData::ScreenLineEnd(int line) const {
  while (line + 1 < FLines.Count() && !FLines.GetItem(line + 1)->FromNewLine) ++line;
  return line;
}

// Pieces on one screen line can have different tops, for instance with mixed font sizes. The
// smallest one is the top of the band that whole-line selections and page breaks use.
int TCustomDVFormattedData::LineBandTop(int line) const {
  int top = FLines.GetItem(line)->Top;
  for (int i = ScreenLineStart(line), e = ScreenLineEnd(line); i <= e; ++i) top = std::min(top, FLines.GetItem(i)->Top);
  return top;
}

int TCustomDVFormattedData::LineBandBottom(int line) const {
  int bottom = 0;
  for (int i = ScreenLineStart(line), e = ScreenLineEnd(line); i <= e; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    // The extra space below belongs to the band, so with pieces ending at 30 and 34 and 4 of extra
    // space under the second, the band ends at 38.
    bottom = std::max(bottom, d.Top + d.Height + d.ExtraSpaceBelow);
  }
  return bottom;
}

void TCustomDVFormattedData::PaintParagraphs(TCanvas& canvas, int first, int last, int dx, int dy) {
  TDVStyle& sheet = *GetDVStyle();
  for (int i = first; i <= last; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    // A printed page can begin in the middle of a paragraph. Its first line then opens a block of
    // its own, or the rest of the paragraph would have no back and border.
    const bool pageStart = FPrinting && i == first;
    // All three tests are needed: FromNewLine alone is also true for wrapped lines, and Offs above
    // 1 marks a later piece of the item that starts the paragraph.
    if (!(pageStart || (d.FromNewLine && IsParaStart(d.ItemNo) && d.Offs <= 1)) ||
        GetItem(d.ItemNo)->StyleNo == dvsBreak)
      continue;
    const int paraNo = std::clamp(GetItemPara(d.ItemNo), 0, sheet.ParaStyles().Count() - 1);
    const TParaInfo& para = *sheet.ParaStyles().Items(paraNo);
    const TDVBorder& border = para.Border();
    const bool hasBorder = border.IsLeftVisible() || border.IsTopVisible() || border.IsRightVisible() ||
                           border.IsBottomVisible();
    // The handler keeps the paragraph alive here, since it may draw something even when the style
    // shows no border or colour.
    if (!hasBorder && para.Background().Color() == platform::clNone && !sheet.OnDrawParaBack) continue;
    // The paragraph's pieces: up to the next paragraph start.
    int end = i;
    int rightmost = 0, bottom = d.Top + d.Height + d.ExtraSpaceBelow;
    // On screen the block runs to the paragraph's real end, even below the last line to be
    // painted, so its frame is not closed too early. In print it stops with the page's last line.
    for (int k = i, limit = FPrinting ? last : FLines.Count() - 1; k <= limit; ++k) {
      const TDVDrawLineInfo& f = *FLines.GetItem(k);
      if (k > i && f.FromNewLine && IsParaStart(f.ItemNo) && f.Offs <= 1) break;
      end = k;
      rightmost = std::max(rightmost, f.Left + f.Width);
      bottom = std::max(bottom, f.Top + f.Height + f.ExtraSpaceBelow);
    }
    // A negative first indent sticks out to the left and the frame must take it in: left indent 40
    // and first indent -20 give 20 from the margin. A positive one is ignored.
    int left = GetLeftMargin() + para.LeftIndent() + std::min(0, para.FirstIndent());
    int right;
    // The right edge follows the width the text is laid out in: the view, the whole area when
    // there is no maximum text width, or that maximum counted from the left margin.
    if (GetOptions() & dvoClientTextWidth)
      right = GetViewWidth() - GetRightMargin() - para.RightIndent();
    else if (GetMaxTextWidth() < 1)
      right = GetAreaWidth() - GetRightMargin() - para.RightIndent();
    else
      right = GetLeftMargin() + GetMaxTextWidth() - para.RightIndent();
    // Content wider than the text width, such as a large picture, widens the frame instead of
    // sticking out of it.
    right = std::max(right, rightmost);
    // The sheet fills and frames the rectangle with its bottom row included.
    const TRect r(left + dx, d.Top + dy, right + dx, bottom - 1 + dy);
    // Back first, then border, or the fill would cover the frame.
    sheet.DrawParaBack(canvas, paraNo, r, FPrinting, FPrintColorMode);
    border.Draw(r, canvas, FPrintColorMode, nullptr);
    // Go on after this paragraph's last piece; the loop adds the one.
    i = end;
  }
}

// The pilcrow after a paragraph's last piece, the return mark after a line broken inside one.
void TCustomDVFormattedData::PaintSpecialMark(TCanvas& canvas, int line, bool paraEnd, int dx, int dy) {
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  platform::TFont& font = *canvas.Font();
  // Saved because the mark may need another font; both values are put back before returning.
  const platform::AnsiString saveName = font.Name();
  const uint8_t saveCharset = font.Charset();
  const char* mark = "\266";
  if (!paraEnd) {
    mark = "\277";
    font.SetName("Symbol");
    font.SetCharset(platform::SYMBOL_CHARSET);
  } else if (platform::SameText(saveName, "Symbol") || platform::SameText(saveName, "Wingdings") ||
             saveCharset == platform::SYMBOL_CHARSET) {
    // In a symbol font the same character code shows a different sign, so the paragraph mark is
    // drawn in an ordinary font.
    font.SetName("Arial");
    font.SetCharset(platform::DEFAULT_CHARSET);
  }
  canvas.Brush()->SetStyle(platform::bsClear);
  // Measured after the font change, so that the mark stands on the bottom of the piece whichever
  // font it uses.
  const int h = canvas.TextHeight(mark);
  canvas.TextOut(d.Left + d.Width + dx, d.Top + d.Height - h + dy, mark);
  font.SetName(saveName);
  font.SetCharset(saveCharset);
}

// A page break a print layout found is drawn at the top of the screen line holding its position,
// or, inside an item with rows (a table), at the row the item gives.
void TCustomDVFormattedData::PaintSoftPageBreaks(TCanvas& canvas, int first, int last, int dx, int dy) {
  const std::vector<TDVSoftPageBreakInfo>* breaks = GetSoftPageBreaks();
  // Nothing to do in print, where the pages are real, or when the option is off. The check for an
  // empty range also protects the two line reads below.
  if (!breaks || FPrinting || !(GetOptions() & dvoShowPageBreaks) || first > last) return;
  const int firstItem = FLines.GetItem(first)->ItemNo, lastItem = FLines.GetItem(last)->ItemNo;
  for (const TDVSoftPageBreakInfo& b : *breaks) {
    // The early break relies on the list being in item order; an entry out of order could end the
    // loop before later breaks are drawn.
    if (b.ItemNo < firstItem) continue;
    if (b.ItemNo > lastItem) break;
    int line = -1, offs = 0;
    if (!ItemPosToDrawLinePos(b.ItemNo, b.Offset, line, offs)) continue;
    int y = LineBandTop(ScreenLineStart(line));
    // A row is used only if the entry names one and the item can give its top. Otherwise the break
    // stays at the top of the screen line.
    if (int rowTop = 0; b.Row >= 0 && GetItem(b.ItemNo)->GetSoftPageBreakRowTop(b.Row, rowTop))
      y = FLines.GetItem(line)->Top + rowTop;
    GetDVStyle()->DrawPageBreak(canvas, y + dy - 1, -dx, dvpbSoftPageBreak, GetParentControl());
  }
}

// What a paint pass holds for all its pieces, and the piece being painted.
struct TCustomDVFormattedData::TPiecePaint {
  // PaintFragments fills the members up to Dy by position, so their order must not change without
  // changing the initializer there.
  TDVStyle& Sheet;
  TDVOptions Options;
  bool Focused, HoverLit;
  bool Lines;  // the selection fills the bands of whole lines
  int Dx, Dy;
  int Line = 0;
  int Top = 0, Bottom = 0;     // the band a selection fills
  int SelFrom = 0, SelTo = 0;  // selected characters: [SelFrom, SelTo) in piece offsets
};

void TCustomDVFormattedData::PaintFragments(TCanvas& canvas, int first, int last, int dx, int dy) {
  TDVStyle& sheet = *GetDVStyle();
  TDVOptions options = GetOptions();
  const bool focused = !FPrinting && IsControlFocused();
  // A negative sl stands for no selection. Printing leaves it so, which is why a selection never
  // appears on paper.
  int sl = -1, so = 0, el = -1, eo = 0;
  if (!FPrinting && PaintsAllSelected() && FLines.Count() > 0) {
    // From before the first line's first character to after the last one's last.
    const TDVDrawLineInfo& lastLine = *FLines.GetItem(FLines.Count() - 1);
    sl = 0;
    so = GetItem(FLines.GetItem(0)->ItemNo)->StyleNo >= 0 ? 1 : 0;
    el = FLines.Count() - 1;
    eo = GetItem(lastLine.ItemNo)->StyleNo >= 0 ? lastLine.Length + 1 : 1;
  } else if (!FPrinting) {
    GetNormalizedSelection(sl, so, el, eo);
  }
  // Marks meant for editing are dropped from this local copy, so the document's own options stay
  // untouched.
  if (FPrinting) options &= ~(dvoShowPageBreaks | dvoShowCheckpoints);
  TPiecePaint piece{sheet, options, focused, FHoverLit && !FPrinting, sheet.SelectionStyle() == dvssLines && sl >= 0,
                    dx, dy};
  int bandTop = 0, bandBottom = 0;
  int selectedStyle = -1;  // the text style selected on the canvas
  for (int i = first; i <= last; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    TCustomDVItemInfo& item = *GetItem(d.ItemNo);
    // The band is worked out once per screen line and kept for its other pieces. The range should
    // therefore begin at the start of a screen line, as the one from PaintRect does.
    if (d.FromNewLine) {
      bandTop = LineBandTop(i);
      bandBottom = LineBandBottom(i);
    }
    // An item wrapped over several lines gets its page break and checkpoint once, at its first
    // piece.
    const bool firstPiece = item.DrawItemNo == i;
    // No break is drawn above the first line, as there is no page before it.
    if (firstPiece && (options & dvoShowPageBreaks) && HasPageBreakBefore(d.ItemNo) && i > 0)
      sheet.DrawPageBreak(canvas, bandTop + dy - 1, -dx, dvpbPageBreak, GetParentControl());
    if (firstPiece && (options & dvoShowCheckpoints) && item.Checkpoint())
      sheet.DrawCheckpoint(canvas, d.Left + dx, d.Top + dy, d.ItemNo, -dx, item.Checkpoint()->RaiseEvent,
                           GetParentControl());
    piece.Line = i;
    piece.Top = piece.Lines ? bandTop : d.Top;
    piece.Bottom = piece.Lines ? bandBottom : d.Top + d.Height;
    piece.SelFrom = piece.SelTo = 0;
    if (sl >= 0 && i >= sl && i <= el) {
      piece.SelFrom = i == sl ? so : (item.StyleNo >= 0 ? 1 : 0);
      piece.SelTo = i == el ? eo : (item.StyleNo >= 0 ? d.Length + 1 : 1);
    }
    if (item.StyleNo < 0) {
      // In print PrintItemPiece has the first chance; when it returns false the item is painted as
      // on screen.
      if (!FPrinting || !PrintItemPiece(canvas, i, dx, dy)) PaintItemPiece(canvas, piece);
      // The item may have changed the canvas font.
      selectedStyle = -1;
      continue;
    }
    const int styleNo = std::clamp(GetActualStyleNo(item), 0, sheet.TextStyles().Count() - 1);
    // Neighbouring pieces often share a style, so it is applied only when it changes. Whatever
    // alters the canvas font in between must set selectedStyle to -1.
    if (styleNo != selectedStyle) {
      sheet.ApplyStyle(canvas, styleNo, GetBiDiMode(), false);
      selectedStyle = styleNo;
    }
    const platform::AnsiString text = FragmentText(i);
    PaintTextPiece(canvas, piece, styleNo, text);
    // Must follow PaintTextPiece: the marks lie over the text and are measured with the font just
    // selected.
    if (item.WordPainters()) PaintWordMarks(canvas, piece, text);
    if ((options & dvoShowSpecialCharacters) != 0) {
      const bool lastOfLine = i + 1 >= FLines.Count() || FLines.GetItem(i + 1)->FromNewLine;
      if (lastOfLine) {
        // The end of the document also counts as a paragraph end.
        const bool paraEnd = i + 1 >= FLines.Count() || IsParaStart(FLines.GetItem(i + 1)->ItemNo);
        PaintSpecialMark(canvas, i, paraEnd, dx, dy);
        // The mark changed the font and brush, so the next text piece has to apply its style
        // again.
        selectedStyle = -1;
      }
    }
  }
}

// A piece of an item that is not text: the item paints itself in the state the view gives it.
void TCustomDVFormattedData::PaintItemPiece(TCanvas& canvas, const TPiecePaint& piece) {
  const TDVDrawLineInfo& d = *FLines.GetItem(piece.Line);
  TCustomDVItemInfo& item = *GetItem(d.ItemNo);
  TDVStyle& sheet = piece.Sheet;
  const int dx = piece.Dx, dy = piece.Dy;
  const bool selected = piece.SelTo > piece.SelFrom;
  uint16_t state = selected ? dvidsSelected : 0;
  // Only the item holding the inner selection gets this flag, so a table, say, can show its own
  // selection rather than appear selected as a whole.
  if (!FPrinting && &item == GetInnerSelectionItem()) state |= dvidsCurrentInner;
  // The id alone is not enough: an item that is no longer a link could still carry an old JumpID.
  if (piece.HoverLit && item.JumpID == FHoverId && item.GetItemFlagForStyle(dvisfJump, &sheet)) state |= dvidsHover;
  if (piece.Focused) state |= dvidsFocused;
  if (GetState() & 0x400) state |= dvidsStateBit10;
  if (GetParaBiDiMode(item.ParaNo) == dvbdRightToLeft) state |= dvidsRightToLeft;
  if (piece.Options & dvoShowSpecialCharacters) state |= dvidsSpecialCharacters;
  if (item.GetItemFlag(dvifFullLine)) {
    int right;
    if (piece.Options & dvoClientTextWidth) {
      right = GetViewWidth();
    } else {
      right = GetAreaWidth();
      // With area 900, both margins 10 and maximum 600, this is min(900, 620), and after the right
      // margin is taken off the item ends at 610.
      if (GetMaxTextWidth() > 0) right = std::min(right, GetLeftMargin() + GetMaxTextWidth() + GetRightMargin());
    }
    right -= GetRightMargin();
    item.PaintFullWidth(canvas, TRect(d.Left + dx, d.Top + dy, right + dx, d.Top + d.Height + dy), state, this);
    // A full-width item draws its own selection from the state flags, so the back fill and frames
    // below are skipped.
    return;
  }
  // Drawn before the item, so that it shows through where the item leaves gaps. List markers are
  // not coloured.
  if (selected && item.StyleNo != dvsListMarker) {
    const TColor back = piece.Focused ? sheet.SelColor() : sheet.InactiveSelColor();
    if (back != platform::clNone) {
      canvas.Brush()->SetStyle(platform::bsSolid);
      canvas.Brush()->SetColor(back);
      // The width is that of the item, while the height is the whole band when the selection works
      // by lines, to join up with the text beside it.
      canvas.FillRect(TRect(d.Left + dx, piece.Top + dy, d.Left + d.Width + dx, piece.Bottom + dy));
    }
  }
  const TRect box(d.Left + dx, d.Top + dy, d.Left + d.Width + dx, d.Top + d.Height + dy);
  if (const auto* tab = item.StyleNo == dvsTab ? dynamic_cast<const TDVTabItemInfo*>(&item) : nullptr)
    PaintTabItem(canvas, *tab, box, state, sheet, GetBiDiMode(), FPrintColorMode, FPrinting);
  else
    item.Paint(canvas, d.Left + dx, d.Top + dy, state, this);
  // After the item has painted, so the frames are not covered by its content.
  if (item.StyleNo != dvsListMarker && dynamic_cast<const TDVRectItemInfo*>(&item))
    PaintRectItemFrames(canvas, box, state, sheet);
}

// A text piece in style styleNo (selected on the canvas), in up to three parts: before, in and
// after the selection.
void TCustomDVFormattedData::PaintTextPiece(TCanvas& canvas, const TPiecePaint& piece, int styleNo,
                                            const platform::AnsiString& text) {
  const TDVDrawLineInfo& d = *FLines.GetItem(piece.Line);
  const TCustomDVItemInfo& item = *GetItem(d.ItemNo);
  TDVStyle& sheet = piece.Sheet;
  const int dx = piece.Dx, dy = piece.Dy;
  const TFontInfo& font = *sheet.TextStyles().Items(styleNo);
  TDVTextDrawStates base = piece.Focused ? dvtsControlFocused : 0;
  if (piece.Options & dvoShowSpecialCharacters) base |= dvtsSpecialCharacters;
  if (font.Jump() && piece.HoverLit && item.JumpID == FHoverId) base |= dvtsHover;
  const TDVItemOptions itemOptions = item.ItemOptions;
  const size_t unit = IsUnicodeItem(itemOptions) ? 2 : 1;
  // Part boundaries (0-based characters of the piece); empty parts are skipped.
  const int n = d.Length;
  // From offsets counted from 1 to positions counted from 0. With 10 characters and a selection
  // [4, 7), a is 3 and b is 6, giving the parts 0 to 3, 3 to 6 and 6 to 10.
  const int a = std::clamp(piece.SelFrom - 1, 0, n), b = std::clamp(piece.SelTo - 1, 0, n);
  const bool anySelected = piece.SelTo > piece.SelFrom && b > a;
  struct TPart {
    int From, To;
    // Without a selection the first part covers the whole piece and the last one is empty, so the
    // text is drawn in one go.
    bool Selected;
  } parts[3] = {{0, anySelected ? a : n, false}, {a, b, true}, {anySelected ? b : n, n, false}};
  // An empty piece (an empty text item) still gets drawn once, for its background.
  const bool empty = n == 0;
  for (const TPart& part : parts) {
    if (!(part.To > part.From || (empty && &part == &parts[0]))) continue;
    if (part.Selected && !anySelected) continue;
    const std::string_view all(text);
    const std::string_view before = all.substr(0, static_cast<size_t>(part.From) * unit);
    // The cuts are character positions of the draw line applied to the display text, so the
    // display form must keep one character for each character of the item.
    const std::string_view chars =
        all.substr(static_cast<size_t>(part.From) * unit, static_cast<size_t>(part.To - part.From) * unit);
    // SpaceExtra lies before the first character, so only later parts are shifted by it. With Left
    // 20, SpaceExtra 5 and 30 of text before, x is 55, just where the first part, 35 wide, ends.
    const int x = d.Left + (part.From > 0 ? d.SpaceExtra + GetItemTextExtent(canvas, before, itemOptions).cx : 0);
    // An undivided piece uses the width the layout gave it; only split parts are measured again.
    const int width = part.From == 0 && part.To == n ? d.Width
                                                      : GetItemTextExtent(canvas, chars, itemOptions).cx +
                                                            (part.From == 0 ? d.SpaceExtra : 0);
    TDVTextDrawStates state = base | (part.Selected ? dvtsSelected : 0);
    // These position flags are worked out only when a handler is there to read them.
    if (sheet.OnDrawStyleText) {
      if (part.From == 0) state |= dvtsDrawItemStart | (d.Offs <= 1 ? dvtsItemStart : 0);
      if (part.To == n) {
        state |= dvtsDrawItemEnd;
        // Offs counts from 1, so the last piece reaches one past the text: Offs 6 plus Length 5 is
        // 11, more than a text length of 10.
        if (d.Offs + d.Length > ItemTextLength(GetItemTextRaw(d.ItemNo), itemOptions)) state |= dvtsItemEnd;
      }
    }
    if (sheet.OnDrawTextBack) sheet.DrawTextBack(canvas, styleNo, x + dx, d.Top + dy, width, d.Height, state);
    // Must come before the fills below, which use the brush it leaves: a clear brush means no
    // background for this part.
    sheet.ApplyStyleColor(canvas, styleNo, state, FPrintColorMode, FPrinting);
    if (part.Selected && piece.Lines) {
      // The selection fills the line's band, a pixel wider on each side.
      canvas.FillRect(TRect(x + dx - 1, piece.Top + dy, x + width + dx + 1, piece.Bottom + dy));
    } else if (canvas.Brush()->Style() != platform::bsClear) {
      canvas.FillRect(TRect(x + dx, d.Top + dy, x + width + dx, d.Top + d.Height + dy));
    }
    const platform::AnsiString partText(chars);
    // The offset passed is that of the part within the item, not within the line: a piece at Offs
    // 11 whose part starts at 3 gives 14.
    sheet.DrawStyleText(partText, canvas, d.ItemNo, d.Offs + part.From, this, styleNo,
                        part.From == 0 ? d.SpaceExtra : 0, x + dx, d.Top + dy, width, d.Height, state, 0,
                        FPrintColorMode, GetBiDiMode());
  }
}

// Marked words: each painter over the characters of its range that lie in this text piece.
void TCustomDVFormattedData::PaintWordMarks(TCanvas& canvas, const TPiecePaint& piece,
                                            const platform::AnsiString& text) {
  const TDVDrawLineInfo& d = *FLines.GetItem(piece.Line);
  const TCustomDVItemInfo& item = *GetItem(d.ItemNo);
  const int dx = piece.Dx, dy = piece.Dy, n = d.Length;
  const TDVItemOptions itemOptions = item.ItemOptions;
  const size_t unit = IsUnicodeItem(itemOptions) ? 2 : 1;
  const std::string_view all(text);
  // Right edge of the first chars characters, in document coordinates. It measures the display
  // text in the current canvas font, so the piece's style must still be selected.
  const auto edge = [&](int chars) {
    return d.Left + d.SpaceExtra +
           GetItemTextExtent(canvas, all.substr(0, static_cast<size_t>(chars) * unit), itemOptions).cx;
  };
  for (const auto& painter : *item.WordPainters()) {
    const auto* mark = dynamic_cast<const TDVWordMisspellPainter*>(painter.get());
    if (!mark) continue;
    // Cuts the word to this piece, in 0-based positions. A word at 8 with length 6 and a piece at
    // Offs 10 with 20 characters give from 0 and to 4; the rest is marked with the piece before.
    const int from = std::max(mark->WordStart, d.Offs) - d.Offs;
    const int to = std::min(mark->WordStart + mark->WordLength, d.Offs + n) - d.Offs;
    // The word lies entirely on other lines.
    if (to <= from) continue;
    // At the start of the piece the mark begins at Left, so it also covers the extra space before
    // the first character.
    const int left = from == 0 ? d.Left : edge(from);
    painter->Paint(canvas, TRect(left + dx, d.Top + dy, edge(to) + dx, d.Top + d.Height + dy), piece.Sheet);
  }
}

void TCustomDVFormattedData::PaintRect(TCanvas& canvas, const TRect& rect) {
  // Added to document coordinates these give canvas ones. The rectangle itself is in document
  // coordinates, as it is compared with Top below.
  const int dx = -GetHScrollPos(), dy = -GetVScrollPos();
  const TDVStyle* sheet = GetDVStyle();
  // The painting methods clamp style numbers to the last one, which needs at least one style in
  // each list, so an empty list ends here.
  if (!sheet || sheet->TextStyles().Count() == 0 || sheet->ParaStyles().Count() == 0 || FLines.Count() == 0) {
    DrawAfterPaint(canvas, -dx, -1, -1, -dy);
    return;
  }
  canvas.Brush()->SetStyle(platform::bsClear);
  // First line: the piece at the rectangle's top, moved back to its paragraph's start.
  int first = std::max(0, FLines.FindLineAtY(rect.Top));
  while (first > 0) {
    const TDVDrawLineInfo& d = *FLines.GetItem(first);
    if (d.FromNewLine && IsParaStart(d.ItemNo) && d.Offs <= 1) break;
    --first;
  }
  int last = FLines.Count() - 1;
  for (int i = first; i < FLines.Count(); ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    // Stops only where a screen line begins, so a line is never painted in part. If even the first
    // line lies below the rectangle, last becomes first - 1 and PaintLineRange does nothing.
    if (d.FromNewLine && d.Top > rect.Bottom) {
      last = i - 1;
      break;
    }
  }
  PaintLineRange(canvas, first, last, dx, dy, false, 0);
  // This checkpoint belongs to no item, hence the -1, and it is shown below the last line, at the
  // document's height.
  if ((GetOptions() & dvoShowCheckpoints) && NotAddedCP())
    GetDVStyle()->DrawCheckpoint(canvas, 0, FDocumentHeight + dy, -1, -dx, NotAddedCP()->RaiseEvent,
                                 GetParentControl());
  DrawAfterPaint(canvas, -dx, last, first, -dy);
}

void TCustomDVFormattedData::PaintLineRange(TCanvas& canvas, int first, int last, int dx, int dy, bool printing,
                                            int colorMode) {
  // Callers may pass a range reaching past either end; it is cut to the existing lines, and an
  // empty one returns before the print state is set.
  first = std::max(0, first);
  last = std::min(last, FLines.Count() - 1);
  if (first > last) return;
  FPrinting = printing;
  FPrintColorMode = colorMode;
  // The painting methods read the print state from members, so it has to be put back even when one
  // of them throws; otherwise the next screen painting would act as a printout.
  platform::TScopeGuard reset([&] {
    FPrinting = false;
    FPrintColorMode = 0;
  });
  // The order is the layering: paragraph backs at the bottom, then page break lines, then text and
  // items. Another order would let the fills cover the text.
  PaintParagraphs(canvas, first, last, dx, dy);
  PaintSoftPageBreaks(canvas, first, last, dx, dy);
  PaintFragments(canvas, first, last, dx, dy);
}

}  // namespace richdoc
