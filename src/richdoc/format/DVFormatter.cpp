/*
 * Walks the items and cuts them into fragments, building one screen line at a time in fields that
 * outlive a single item, so a line can run on across items. Full, tail and partial passes all go
 * through PlaceRange, which hands text to PlaceText and the rest to PlaceObject; these open lines
 * with StartLine and add pieces at FInsertAt. Alignment and extra spacing wait for FinishLine,
 * since they need the whole line. A pass therefore resets the line fields first and calls
 * FinishLine before it reads LineBottom.
 */
#include "richdoc/format/DVFormatter.h"

#include <algorithm>
#include <memory>

#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/format/DVLayoutHost.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/LineBreak.h"
#include "richdoc/text/TextMeasure.h"

namespace richdoc {

namespace {

// Unscaled half height of a break line.
constexpr int BreakHalfHeight = 5;

// Offsets count characters from 0, so two-byte text doubles them: from 3 and count 2 give bytes 6
// to 9.
std::string_view CharBytes(std::string_view s, int from, int count, uint8_t options) {
  const size_t unit = IsUnicodeItem(options) ? 2 : 1;
  return s.substr(static_cast<size_t>(from) * unit, static_cast<size_t>(count) * unit);
}

}  // namespace

TDVFormatter::TDVFormatter(TCustomDVData& data, TDVLayoutHost& host) : FData(data), FHost(host) {
  FDocumentHeight = host.GetTopMargin() + host.GetBottomMargin();
}

// A number outside the style list falls back to the nearest valid one; the list must hold at least
// one style.
const TParaInfo& TDVFormatter::Para(int paraNo) const {
  const TParaInfos& paras = FData.GetDVStyle()->ParaStyles();
  return *paras.Items(std::clamp(paraNo, 0, paras.Count() - 1));
}

void TDVFormatter::ClearDrawLines() {
  FLines.Clear();
  FLastFormattedItem = -1;
  FDocumentHeight = FHost.GetTopMargin() + FHost.GetBottomMargin();
}

void TDVFormatter::FormatDrawLines(bool keepPosition, bool force, bool onlyTail, int depth) {
  // Set just before SetDocumentAreaSize, so a format request the host makes in answer is
  // swallowed, once.
  if (FIgnoreNextFormat) {
    FIgnoreNextFormat = false;
    return;
  }
  if (depth > 1 || !FData.GetDVStyle() || FFormatting) return;
  FFormatting = true;
  // Clears the flag on every way out, exceptions included; left set, it would make later passes
  // return at once.
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FFormatting};

  const int left = FHost.GetLeftMargin(), right = FHost.GetRightMargin();
  const int minW = FHost.GetMinTextWidth(), maxW = FHost.GetMaxTextWidth();
  const int viewW = FHost.GetViewWidth(), viewH = FHost.GetViewHeight();
  // With a view of 800, margins of 20 and a maximum of 600, the area is 760 wide and the text 600;
  // dvoClientTextWidth ignores the maximum and gives 760.
  const int areaWidth = std::max(viewW - left - right, minW);
  int textWidth = areaWidth;
  if ((FData.GetOptions() & dvoClientTextWidth) != 0)
    textWidth = std::max(viewW - left - right, minW);
  else if (maxW >= 1)
    textWidth = std::min(textWidth, maxW);
  const bool changed = areaWidth != FAreaWidth || textWidth != FTextWidth;
  FAreaWidth = areaWidth;
  FTextWidth = textWidth;
  if (!force && keepPosition && !changed) return;

  ++FPasses;
  FState = FData.GetState();
  // Forgetting the cached style makes the first text piece apply its font to the canvas again and
  // read fresh metrics.
  FStyleNo = -1;
  int first = 0;
  if (onlyTail && FLastFormattedItem >= 0) {
    first = FLastFormattedItem + 1;
    const int lastPara = FData.GetItemPara(FLastFormattedItem);
    FLineTop = FDocumentHeight - FHost.GetBottomMargin() - Para(lastPara).SpaceAfter();
    FPrevSpaceAfter = Para(lastPara).SpaceAfter();
  } else {
    ClearDrawLines();
    FLineTop = FHost.GetTopMargin();
    FPrevSpaceAfter = 0;
  }
  FLineAscent = FLineDescent = 0;
  FHaveLine = false;
  PlaceItems(first);

  FIgnoreNextFormat = true;
  FHost.SetDocumentAreaSize(left + FAreaWidth + right, FDocumentHeight, true);
  FIgnoreNextFormat = false;
  // The host may have shown or hidden scroll bars, which makes the widths used above out of date.
  // The flag is dropped by hand because the nested call would otherwise return at once, and the
  // pass is forced so that keepPosition cannot skip it.
  if (depth == 0 && (FHost.GetViewWidth() != viewW || FHost.GetViewHeight() != viewH)) {
    FFormatting = false;
    FormatDrawLines(keepPosition, true, false, depth + 1);
  }
}

void TDVFormatter::PlaceItems(int first) {
  const int count = FData.GetItemCount();
  FInsertAt = FLines.Count();
  PlaceRange(first, count - 1);
  FinishLine(true);
  // A tail pass without new items opens no line, and the height then stays as it was.
  if (FHaveLine) FDocumentHeight = FHost.GetBottomMargin() + LineBottom() + Para(FParaNo).SpaceAfter();
  FHost.AdjustVerticalStep();
  FLastFormattedItem = count - 1;
}

// Valid only after FinishLine, which fills in ExtraSpaceBelow. The fragment is read only if the
// line has one, as FLineStart may otherwise point past the end or at another line.
int TDVFormatter::LineBottom() const {
  int bottom = FLineTop + FLineAscent + FLineDescent;
  if (FInsertAt > FLineStart) bottom += FLines.GetItem(FLineStart)->ExtraSpaceBelow;
  return bottom;
}

void TDVFormatter::PlaceRange(int first, int last) {
  for (int i = first; i <= last; ++i) {
    const TCustomDVItemInfo& item = *FData.GetItem(i);
    const int styleNo = FData.GetActualStyleNo(item);
    if (styleNo < 0) {
      PlaceObject(i);
      continue;
    }
    const std::string_view text = FData.GetItemTextRaw(i);
    const int length = ItemTextLength(text, item.ItemOptions);
    // "a bc d" becomes "a", " bc" and " d". Separate fragments let FinishLine widen each gap on
    // its own.
    if (length > 0 && Para(item.ParaNo).Alignment() == dvaJustify) {
      // Word by word: each piece runs from a space to the next one, the first taking a leading
      // space with it.
      int from = 0;
      bool firstPiece = true;
      while (from < length) {
        int end = from + 1;
        while (end < length && !IsItemCharSpace(text, end + 1, item.ItemOptions)) ++end;
        PlaceText(i, from, end - from, firstPiece);
        firstPiece = false;
        from = end;
      }
    } else {
      PlaceText(i, 0, length, true);
    }
  }
}

void TDVFormatter::FormatPartial(int firstLine, int lastLine, int itemDelta) {
  if (FFormatting || !FData.GetDVStyle() || FData.GetItemCount() == 0) return;
  const int oldCount = FLines.Count();
  firstLine = std::clamp(firstLine, 0, std::max(0, oldCount - 1));
  lastLine = std::clamp(lastLine, firstLine, std::max(0, oldCount - 1));
  const int itemCount = FData.GetItemCount();
  int firstItem = oldCount > 0 ? FLines.GetItem(firstLine)->ItemNo : 0;
  // The old line carries the old item number: item 5 becomes 7 after two insertions.
  int lastItem = oldCount > 0 ? FLines.GetItem(lastLine)->ItemNo + itemDelta : itemCount - 1;
  firstItem = std::clamp(firstItem, 0, itemCount - 1);
  lastItem = std::clamp(lastItem, firstItem, itemCount - 1);
  FData.ExpandToPara(firstItem, lastItem, firstItem, lastItem);
  // Whole paragraphs: the old lines of the widened item range (old numbering after the range).
  while (firstLine > 0 && FLines.GetItem(firstLine - 1)->ItemNo >= firstItem) --firstLine;
  while (lastLine + 1 < oldCount && FLines.GetItem(lastLine + 1)->ItemNo <= lastItem - itemDelta) ++lastLine;
  FFormatting = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FFormatting};
  FState = FData.GetState();
  FStyleNo = -1;

  // The start: below the screen line before the range.
  int startY = FHost.GetTopMargin();
  // A screen line can hold several fragments of different heights, so this goes back to its first
  // one and takes the lowest bottom among them.
  if (firstLine > 0) {
    int i = firstLine - 1;
    while (i > 0 && !FLines.GetItem(i)->FromNewLine) --i;
    startY = 0;
    for (; i < firstLine; ++i) {
      const TDVDrawLineInfo& d = *FLines.GetItem(i);
      startY = std::max(startY, d.Top + d.Height + d.ExtraSpaceBelow);
    }
  }
  // Highest top in the screen line after the range, as its fragments may start at different
  // heights; -1 means nothing follows.
  int oldNextTop = -1;
  if (oldCount > 0 && lastLine + 1 < oldCount) {
    oldNextTop = FLines.GetItem(lastLine + 1)->Top;
    for (int i = lastLine + 2; i < oldCount && !FLines.GetItem(i)->FromNewLine; ++i)
      oldNextTop = std::min(oldNextTop, FLines.GetItem(i)->Top);
  }

  // The old slots are emptied but stay in the list, so new fragments overwrite them and the lines
  // below move only if more are needed.
  if (oldCount > 0) FLines.MarkForReuse(firstLine, lastLine);
  FInsertAt = oldCount > 0 ? firstLine : 0;
  FLineTop = startY;
  // StartLine adds the previous paragraph's space only when a line is already open, and none is
  // open here.
  if (firstItem > 0 && FData.IsParaStart(firstItem)) FLineTop += Para(FData.GetItemPara(firstItem - 1)).SpaceAfter();
  FLineAscent = FLineDescent = 0;
  FHaveLine = false;
  PlaceRange(firstItem, lastItem);
  // Brings newBottom to where the next line should start, so it can be compared with oldNextTop: a
  // bottom of 100, 6 after and 4 before give 110.
  const bool nextIsPara = lastItem + 1 >= itemCount || FData.IsParaStart(lastItem + 1);
  FinishLine(nextIsPara);
  int newBottom = LineBottom();
  if (nextIsPara) newBottom += Para(FParaNo).SpaceAfter();
  if (lastItem + 1 < itemCount && FData.IsParaStart(lastItem + 1))
    newBottom += Para(FData.GetItemPara(lastItem + 1)).SpaceBefore();
  const int placed = FInsertAt - firstLine;
  // Drops the slots left unfilled, after which FInsertAt is the index of the first line below the
  // range.
  FLines.FinishReuse();

  const int oldHeight = FDocumentHeight;
  if (oldNextTop < 0) {
    FDocumentHeight = FHost.GetBottomMargin() + newBottom;
  } else if (itemDelta != 0 || placed != lastLine - firstLine + 1 || newBottom != oldNextTop) {
    // If the next top was 98 and is now 110, the lines below and the height move by 12. Even with
    // a shift of 0 the loop is needed after insertions or deletions, to renumber the items.
    const int shift = newBottom - oldNextTop;
    for (int i = FInsertAt; i < FLines.Count(); ++i) {
      TDVDrawLineInfo& d = *FLines.GetItem(i);
      d.Top += shift;
      d.ItemNo += itemDelta;
    }
    FDocumentHeight += shift;
  }
  FLastFormattedItem = itemCount - 1;
  if (FDocumentHeight != oldHeight) {
    FHost.AdjustVerticalStep();
    FIgnoreNextFormat = true;
    FHost.SetDocumentAreaSize(FHost.GetLeftMargin() + FAreaWidth + FHost.GetRightMargin(), FDocumentHeight, false);
    FIgnoreNextFormat = false;
  }
}

void TDVFormatter::StartLine(int itemNo, bool paraStart) {
  const int paraNo = FData.GetItemPara(itemNo);
  if (FHaveLine) {
    // Must run before the fields below change: it aligns the old line by its own left, room and
    // paragraph, and sets the extra space that is added next.
    FinishLine(paraStart);
    FLineTop += FLineAscent + FLineDescent;
    if (FInsertAt > FLineStart) FLineTop += FLines.GetItem(FLineStart)->ExtraSpaceBelow;
  }
  const TParaInfo& para = Para(paraNo);
  if (paraStart) {
    if (FHaveLine) FLineTop += FPrevSpaceAfter;
    FLineTop += para.SpaceBefore();
    FParaFirstLine = true;
  } else {
    FParaFirstLine = false;
  }
  FPrevSpaceAfter = para.SpaceAfter();
  // The first indent moves the left edge and takes from the room: a text width of 500 with indents
  // of 20, 10 and 15 (first) leaves 455.
  const int first = FParaFirstLine ? para.FirstIndent() : 0;
  FLineLeft = FHost.GetLeftMargin() + para.LeftIndent() + first;
  FLineRoom = std::max(0, FTextWidth - para.LeftIndent() - para.RightIndent() - first);
  FX = 0;
  FLineAscent = FLineDescent = 0;
  // Equal to FInsertAt until a fragment is added, which is how PlaceText recognises an empty line.
  FLineStart = FInsertAt;
  FParaNo = paraNo;
  FHaveLine = true;
}

void TDVFormatter::FinishLine(bool paraEnds) {
  if (!FHaveLine || FInsertAt <= FLineStart) return;
  const TParaInfo& para = Para(FParaNo);
  const int last = FInsertAt - 1;
  TDVDrawLineInfo& lastFrag = *FLines.GetItem(last);
  TDVAlignment align = para.Alignment();
  // Paragraphs with an explicit reading direction are not justified.
  if (align == dvaJustify && FData.GetParaBiDiMode(FParaNo) != dvbdUnspecified) align = dvaLeft;
  int free = FLineLeft + FLineRoom - lastFrag.Left - lastFrag.Width;
  if (align == dvaLeft || (align == dvaJustify && paraEnds)) free = 0;
  if (align == dvaCenter) free = std::max(0, free / 2);

  int extra = 0;
  // Percent spacing is measured over text fragments only, so a tall picture does not inflate it.
  // Text from 100 to 120 at 150 percent gets 10 extra pixels, at 80 percent -4; values under 50
  // are ignored.
  if (para.LineSpacingType() == dvlsSpaceBetween && para.LineSpacing() >= 0) {
    extra = para.LineSpacing();
  } else if (para.LineSpacingType() == dvlsPercent && para.LineSpacing() >= 50) {
    int top = 0, bottom = 0;
    bool any = false;
    for (int i = FLineStart; i <= last; ++i) {
      const TDVDrawLineInfo& d = *FLines.GetItem(i);
      if (FData.GetItemStyle(d.ItemNo) < 0) continue;
      top = any ? std::min(top, d.Top) : d.Top;
      bottom = any ? std::max(bottom, d.Top + d.Height) : d.Top + d.Height;
      any = true;
    }
    if (any) extra = (bottom - top) * (para.LineSpacing() - 100) / 100;
  }
  for (int i = FLineStart; i <= last; ++i) FLines.GetItem(i)->ExtraSpaceBelow = extra;

  if (align == dvaRight || align == dvaCenter) {
    for (int i = FLineStart; i <= last; ++i) FLines.GetItem(i)->Left += free;
  } else if (align == dvaJustify && free > 0 && last > FLineStart) {
    // Shares go to the text pieces that begin with a space; a line with none stays as it is.
    int spaced = 0;
    for (int i = FLineStart; i <= last; ++i) {
      const TDVDrawLineInfo& d = *FLines.GetItem(i);
      if (d.Length > 0 && IsItemCharSpace(FData.GetItemTextRaw(d.ItemNo), d.Offs, FData.GetItemOptions(d.ItemNo)))
        ++spaced;
    }
    if (spaced > 0) {
      // With 11 free pixels and 4 spaced pieces the share is 2 and the remainder 3, so the pieces
      // get 2, 3, 3 and 3.
      const int share = free / spaced;
      const int remainder = free % spaced;
      int k = 0;
      for (int i = FLineStart; i <= last; ++i) {
        TDVDrawLineInfo& d = *FLines.GetItem(i);
        // Packing each piece against its neighbour's new right edge carries the earlier widening
        // along the line.
        if (i > FLineStart) {
          const TDVDrawLineInfo& prev = *FLines.GetItem(i - 1);
          d.Left = prev.Left + prev.Width;
        }
        if (d.Length > 0 && IsItemCharSpace(FData.GetItemTextRaw(d.ItemNo), d.Offs, FData.GetItemOptions(d.ItemNo))) {
          // The remainder goes to the last ones.
          const int add = share + (k >= spaced - remainder ? 1 : 0);
          d.SpaceExtra += add;
          d.Width += add;
          ++k;
        }
      }
    }
  }
}

void TDVFormatter::SelectStyle(int styleNo) {
  if (styleNo == FStyleNo) return;
  FStyleNo = styleNo;
  platform::TCanvas& canvas = FHost.GetCanvas();
  FData.GetDVStyle()->ApplyStyle(canvas, styleNo, FData.GetBiDiMode(), false);
  platform::TEXTMETRIC tm;
  // The handle and font must be in place before the metrics are read, or they could describe
  // another font.
  canvas.RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid);
  platform::GetTextMetrics(canvas.Handle(), &tm);
  const int leading = (FState & dvstExternalLeading) != 0 ? tm.tmExternalLeading : 0;
  // The shift is a percentage of the font height: 30 percent of 20 adds 6 to the ascent and takes
  // 6 from the descent, which raises the text on the common baseline while its height stays the
  // same.
  FVShift = platform::MulDiv(tm.tmHeight, FData.GetDVStyle()->TextStyles().Items(styleNo)->VShift(), 100);
  FAscent = tm.tmAscent + leading + FVShift;
  FDescent = tm.tmDescent - FVShift;
}

// Reads FOptions and the canvas font, so PlaceText must have set both for this item.
int TDVFormatter::Measure(std::string_view text, int from, int count) {
  ++FMeasureCount;
  return GetItemTextExtent(FHost.GetCanvas(), CharBytes(text, from, count, FOptions), FOptions).cx;
}

// Interpolates between a count that fits and one that does not. For 100 characters 500 wide and
// 210 available, the first guess is 42; if that measures 205, the next is 43, and if 43 is too
// wide the result is 42 with width 205. Returns 0 and width 0 when not even one character fits.
int TDVFormatter::FitCount(std::string_view text, int from, int count, int avail, int& width) {
  width = Measure(text, from, count);
  if (width > 0 && width <= avail) return count;
  int lo = 0, wlo = 0, hi = count, whi = width;
  while (hi - lo > 1) {
    const int span = whi == wlo ? 1 : whi - wlo;
    int guess = lo + static_cast<int>(static_cast<int64_t>(avail - wlo) * (hi - lo) / span);
    // Staying strictly between the bounds shrinks the range at each step, so the loop ends.
    guess = std::clamp(guess, lo + 1, hi - 1);
    const int w = Measure(text, from, guess);
    if (w == avail) {
      width = w;
      return guess;
    }
    if (w < avail) {
      lo = guess;
      wlo = w;
    } else {
      hi = guess;
      whi = w;
    }
  }
  width = wlo;
  return lo;
}

// Characters of the piece before the break (0: none); fit characters of it fit.
int TDVFormatter::FindBreak(std::string_view text, int from, int count, int fit) {
  if (IsUnicodeItem(FOptions)) {
    const WideString wide = RawUnicodeToWide(CharBytes(text, from, count, FOptions));
    const std::u16string_view piece(wide.data(), wide.size());
    // True when only the last character fails to fit and it is a space.
    const bool trailing = fit < count && piece[static_cast<size_t>(fit)] == u' ' && fit == count - 1;
    return FindLineBreak(piece, fit, trailing);
  }
  // The first character that does not fit may be the breaking space, unless it is the last of the
  // piece. In "ab cd ef" with 5 fitting, the space at index 5 gives 6; with 4 fitting, the one at
  // index 2 gives 3.
  const int limit = count - fit > 1 ? fit : fit - 1;
  for (int k = std::min(limit, count - 1); k >= 0; --k)
    if (text[static_cast<size_t>(from + k)] == ' ') return k + 1;
  return 0;
}

void TDVFormatter::PlaceText(int itemNo, int from, int count, bool firstPiece) {
  const TCustomDVItemInfo& item = *FData.GetItem(itemNo);
  const std::string_view text = FData.GetItemTextRaw(itemNo);
  FOptions = item.ItemOptions;
  SelectStyle(FData.GetActualStyleNo(item));
  const bool consume = (FState & dvstConsumeWrapSpace) != 0;
  if (firstPiece && (!FHaveLine || !item.JoinsPrevious())) StartLine(itemNo, item.StartsParagraph());
  // An empty item still gets a fragment of zero width, which gives its line the height of the
  // font.
  if (count == 0) {
    AddFragment(itemNo, 1, 0, 0, FAscent, FDescent, true);
    return;
  }
  bool wrapped = false;
  while (count > 0) {
    // A piece moved down whole, such as " two" in justified text, loses its space so the line
    // starts flush. A lone space is kept, so something remains to place.
    if (wrapped && consume && count > 1 && IsItemCharSpace(text, from + 1, FOptions)) {
      ++from;
      --count;
    }
    wrapped = false;
    const int avail = std::max(0, FLineRoom - FX);
    int width = 0;
    int fit = FitCount(text, from, count, avail, width);
    const bool emptyLine = FInsertAt == FLineStart;
    if (fit == 0) {
      if (!emptyLine) {
        StartLine(itemNo, false);
        wrapped = true;
        continue;
      }
      // On an empty line a new line would not help, so one character is placed even if it sticks
      // out; without this the loop would never end.
      fit = 1;
      width = Measure(text, from, 1);
    }
    int take = fit, skip = 0;
    if (fit < count) {
      int brk = FindBreak(text, from, count, fit);
      // The space just past the edge may end the line too, if more of the paragraph follows. For
      // "word " with 4 characters fitting, the break becomes 5, and the step below draws 4 and
      // skips the space.
      if (brk == 0 && consume && IsItemCharSpace(text, from + fit + 1, FOptions) &&
          (fit + 1 < count || (itemNo + 1 < FData.GetItemCount() && !FData.IsParaStart(itemNo + 1))))
        brk = fit + 1;
      if (brk > 0) {
        take = brk;
        if (consume && IsItemCharSpace(text, from + brk, FOptions) && brk > 1) {
          take = brk - 1;
          skip = 1;
        }
      } else if (!emptyLine) {
        // Nothing to break at: the rest of the piece moves down whole. On an empty line it is cut
        // at the fitting count instead.
        StartLine(itemNo, false);
        wrapped = true;
        continue;
      }
      width = Measure(text, from, take);
    }
    AddFragment(itemNo, from + 1, take, width, FAscent, FDescent, true);
    from += take + skip;
    count -= take + skip;
    if (count > 0) {
      StartLine(itemNo, false);
      // If the wrapping space was already skipped, a second one must stay visible on the new line.
      wrapped = skip == 0;
    }
  }
}

void TDVFormatter::PlaceObject(int itemNo) {
  const TCustomDVItemInfo& item = *FData.GetItem(itemNo);
  if (item.StyleNo == dvsBreak) {
    FinishLine(true);
    StartLine(itemNo, true);
    const int h = BreakHalfHeight;
    // Bypasses AddFragment, so the bar spans the text width from the left margin whatever the
    // indents; its height of 11 goes into the ascent by hand.
    FLines.InsertLine(FInsertAt++, std::make_unique<TDVDrawLineInfo>(FHost.GetLeftMargin(), FLineTop, itemNo, true,
                                                                     FTextWidth, 2 * h + 1));
    FLineAscent = 2 * h + 1;
    FLineDescent = 0;
    return;
  }
  const auto* object = dynamic_cast<const TDVNonTextItemInfo*>(&item);
  const int width = object ? object->GetWidthWithSpacing() : item.GetWidth();
  const int height = object ? object->GetHeightWithSpacing() : item.GetHeight();
  // With dvpaoNoWrap an object stays on the line even when it is too wide.
  const bool fits = FHaveLine && item.JoinsPrevious() &&
                    (FX + width <= FLineRoom || (Para(item.ParaNo).Options() & dvpaoNoWrap) != 0);
  if (!fits) StartLine(itemNo, item.StartsParagraph() || !FHaveLine);
  AddFragment(itemNo, 0, 0, width, height, 0, false);
}

void TDVFormatter::AddFragment(int itemNo, int offs, int length, int width, int ascent, int descent, bool text) {
  // Keeps the baselines level: after text with ascent 12 at top 100, an object 30 high pushes the
  // text down by 18 to 118 and itself starts at 100.
  if (ascent > FLineAscent) {
    const int down = ascent - FLineAscent;
    for (int i = FLineStart; i < FInsertAt; ++i) FLines.GetItem(i)->Top += down;
    FLineAscent = ascent;
  }
  FLineDescent = std::max(FLineDescent, descent);
  const bool fromNewLine = FInsertAt == FLineStart;
  auto line = std::make_unique<TDVDrawLineInfo>(FLineLeft + FX, FLineTop + FLineAscent - ascent, itemNo, fromNewLine,
                                                width, text ? ascent + descent : ascent);
  line->Offs = offs;
  line->Length = length;
  FLines.InsertLine(FInsertAt++, std::move(line));
  FX += width;
}

}  // namespace richdoc
