#include "richdoc/format/CustomDVFormattedData.h"

#include <algorithm>
#include <memory>

#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/ListLevel.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/DisplayText.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/LineBreak.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/text/TextMeasure.h"

namespace richdoc {

bool DVUseExtentFitting = false;

namespace {

// Unscaled half height of a break line.
constexpr int BreakHalfHeight = 5;
constexpr char16_t SoftHyphen = 0x00AD;

// Clears a flag on every way out.
struct TFlagGuard {
  bool& Flag;
  explicit TFlagGuard(bool& flag) : Flag(flag) { Flag = true; }
  ~TFlagGuard() { Flag = false; }
};

bool IsRightToLeftChar(char16_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool IsMarker(const TCustomDVItemInfo& item) { return item.StyleNo == dvsListMarker; }

// Items that may keep windows of their own on the view: controls, and kinds registered by other
// layers (a table's cell editor).
bool HasOwnWindows(const TCustomDVItemInfo& item) {
  return item.StyleNo == dvsComponent || (item.StyleNo < dvsHotPicture && item.StyleNo != dvsListMarker &&
                                          item.StyleNo != dvsTab);
}

}  // namespace

TCustomDVFormattedData::~TCustomDVFormattedData() = default;

void TCustomDVFormattedData::GetDeviceScaling(TDVScreenAndDevice& sad) const { sad = TDVScreenAndDevice{}; }

void TCustomDVFormattedData::InvalidateRect(const platform::TRect& rect) {
  platform::TWinControl* control = GetParentControl();
  if (control && control->HandleAllocated()) platform::InvalidateRect(control->Handle(), &rect, false);
}

void TCustomDVFormattedData::InvalidateControl() {
  if (platform::TWinControl* control = GetParentControl()) control->Invalidate();
}

void TCustomDVFormattedData::UpdateControl() {
  if (platform::TWinControl* control = GetParentControl()) control->Update();
}

bool TCustomDVFormattedData::CanFormat() const {
  const TDVStyle* style = GetDVStyle();
  return style && style->TextStyles().Count() > 0 && style->ParaStyles().Count() > 0;
}

const TParaInfo& TCustomDVFormattedData::Para(int paraNo) const {
  const TParaInfos& paras = GetDVStyle()->ParaStyles();
  return *paras.Items(std::clamp(paraNo, 0, paras.Count() - 1));
}

void TCustomDVFormattedData::ClearDrawLines() {
  // The selection, hover and pressed link are kept in draw-line terms: they go with the lines.
  FSelStartLine = FSelEndLine = -1;
  FSelStartOffs = FSelEndOffs = 0;
  FSelecting = FLineSelecting = false;
  FWordRecord.reset();
  FHoverId = FHoverIndex = FPressedJump = FMouseItemNo = -1;
  FReportedCP = nullptr;
  FCaptureItem = nullptr;
  FInnerSelectionItem = nullptr;
  FHoverLit = false;
  FLines.Clear();
  FJumps.clear();
  FNextJumpId = 0;
  FLastFormattedItem = -1;
  FDocumentHeight = GetTopMargin() + GetBottomMargin();
}

void TCustomDVFormattedData::PlaceControls() {
  FHasControls = false;
  // The scroll positions of a nested document already hold its origin in the view.
  const int hpos = GetHScrollPos(), vpos = GetVScrollPos();
  for (int i = 0; i < GetItemCount(); ++i) {
    TCustomDVItemInfo* item = GetItem(i);
    if (item->StyleNo >= 0 || !HasOwnWindows(*item)) continue;
    FHasControls = true;
    if (item->DrawItemNo < 0 || item->DrawItemNo >= FLines.Count()) continue;
    const TDVDrawLineInfo& line = *FLines.GetItem(item->DrawItemNo);
    item->PlaceAt(line.Left - hpos, line.Top - vpos, this);
  }
}

void TCustomDVFormattedData::Clear() {
  TCustomDVData::Clear();
  ClearDrawLines();
}

// --- widths -------------------------------------------------------------------------------------

int TCustomDVFormattedData::GetRangeMinWidth(int first, int last) {
  TDVScreenAndDevice sad;
  GetDeviceScaling(sad);
  const bool scaled = sad.DeviceX != sad.ScreenX || sad.DeviceY != sad.ScreenY;
  return MinWidthOf(first, last, scaled ? &sad : nullptr, nullptr);
}

// With a canvas, list markers are measured on the way.
int TCustomDVFormattedData::MinWidthOf(int first, int last, const TDVScreenAndDevice* device,
                                       platform::TCanvas* canvas) {
  auto sx = [&](int v) { return device ? XToDevice(v, *device) : v; };
  int result = 0;
  int sum = 0, widest = 0, indent = 0;
  bool noWrap = false;
  auto close = [&] { result = std::max(result, indent + (noWrap ? sum : widest)); };
  for (int i = first; i <= last; ++i) {
    const TCustomDVItemInfo& item = *GetItem(i);
    if (i == first || !item.JoinsPrevious()) {
      if (i > first) close();
      const TParaInfo& para = Para(item.ParaNo);
      indent = sx(para.LeftIndent() + std::max(0, para.FirstIndent()));
      noWrap = (para.Options() & dvpaoNoWrap) != 0;
      sum = widest = 0;
    }
    int width = 0;
    if (IsMarker(item)) {
      auto& marker = static_cast<TDVMarkerItemInfo&>(*GetItem(i));
      if (canvas)
        marker.Measure(*canvas, *GetDVStyle(), device, GetParaBiDiMode(marker.ParaNo) == dvbdRightToLeft);
      width = marker.MinWidth();
    } else {
      width = item.GetMinWidth(device);
      // An item never leaves the line of the marker before it.
      if (i > 0 && item.JoinsPrevious() && IsMarker(*GetItem(i - 1)))
        width += static_cast<const TDVMarkerItemInfo*>(GetItem(i - 1))->MinWidth();
    }
    sum += width;
    widest = std::max(widest, width);
  }
  if (first <= last) close();
  return result;
}

int TCustomDVFormattedData::GetParaMinWidth(int itemNo) {
  int first = 0, last = 0;
  ExpandToParaSection(itemNo, itemNo, first, last);
  return GetRangeMinWidth(first, last);
}

int TCustomDVFormattedData::GetParaMinWidthOnCanvas(int itemNo) {
  int first = 0, last = 0;
  ExpandToParaSection(itemNo, itemNo, first, last);
  TDVScreenAndDevice sad;
  GetDeviceScaling(sad);
  const bool scaled = sad.DeviceX != sad.ScreenX || sad.DeviceY != sad.ScreenY;
  return MinWidthOf(first, last, scaled ? &sad : nullptr, GetDVStyle() ? GetCanvas() : nullptr);
}

int TCustomDVFormattedData::GetDocumentMinWidth(platform::TCanvas* canvas, const TDVScreenAndDevice* scale) {
  const bool scaled = scale && (scale->DeviceX != scale->ScreenX || scale->DeviceY != scale->ScreenY);
  FDocumentMinWidth = MinWidthOf(0, GetItemCount() - 1, scaled ? scale : nullptr, GetDVStyle() ? canvas : nullptr);
  return FDocumentMinWidth;
}

// --- formatting ---------------------------------------------------------------------------------

void TCustomDVFormattedData::FormatDrawLines(bool keepPosition, bool force, bool measureFlag, bool onlyTail,
                                             platform::TCanvas* canvas, int depth, bool noPositionRestore) {
  if (FIgnoreNextFormat) {
    FIgnoreNextFormat = false;
    return;
  }
  if (depth > 1 || !CanFormat() || FFormatting) return;
  if (!canvas) canvas = GetCanvas();
  if (!canvas) return;
  // Where the view stands, in item terms, so that the same text is at its top afterwards.
  int keepItem = -1, keepDistance = 0, tailPos = 0;
  bool again = false;
  {
    TFlagGuard formatting(FFormatting);
    FCanvas = canvas;
    FMeasureFlag = measureFlag;
    GetDeviceScaling(FSad);
    FScaled = FSad.DeviceX != FSad.ScreenX || FSad.DeviceY != FSad.ScreenY;
    if (depth == 0 && keepPosition && !noPositionRestore && FLines.Count() > 0) {
      const int y = GetVScrollPos();
      const TDVDrawLineInfo& line = *FLines.GetItem(FLines.FindLineAtY(y));
      keepItem = line.ItemNo;
      keepDistance = y - line.Top;
    }
    if (onlyTail) tailPos = GetVScrollPos();

    const int left = SX(GetLeftMargin()), right = SX(GetRightMargin());
    const int minW = SX(GetMinTextWidth()), maxW = SX(GetMaxTextWidth());
    const int viewW = GetViewWidth(), viewH = GetViewHeight();
    int areaWidth = std::max(viewW - left - right, GetDocumentMinWidth(canvas, &FSad));
    areaWidth = std::max(areaWidth, minW);
    int textWidth = areaWidth;
    if ((GetOptions() & dvoClientTextWidth) != 0)
      textWidth = std::max(viewW - left - right, minW);
    else if (GetMaxTextWidth() >= 1)
      textWidth = std::min(textWidth, maxW);
    const bool changed = areaWidth != FAreaWidth || textWidth != FTextWidth;
    FAreaWidth = areaWidth;
    FTextWidth = textWidth;
    if (!force && keepPosition && !changed) return;

    ++FPasses;
    FEditHint = {};
    FState = GetState();
    if (!onlyTail) FHasControls = false;
    FStyleNo = -1;
    FTextItem = -1;
    const int count = GetItemCount();
    int first = 0;
    if (onlyTail && FLastFormattedItem >= 0 && FLastFormattedItem < count) {
      first = FLastFormattedItem + 1;
      const int lastPara = GetItemPara(FLastFormattedItem);
      FLineTop = FDocumentHeight - SY(GetBottomMargin()) - SY(Para(lastPara).SpaceAfter());
      FPrevSpaceAfter = SY(Para(lastPara).SpaceAfter());
    } else {
      // An item holding a selection of its own (a table's selected cells) keeps it across the new
      // lines: forgotten here, the item would go on showing it with nothing left to end it.
      TCustomDVItemInfo* holder = FInnerSelectionItem;
      ClearDrawLines();
      if (holder && Items().IndexOfObject(holder) >= 0) FInnerSelectionItem = holder;
      FDocumentHeight = SY(GetTopMargin()) + SY(GetBottomMargin());
      FLineTop = SY(GetTopMargin());
      FPrevSpaceAfter = 0;
    }
    FLineAscent = FLineDescent = 0;
    FHaveLine = false;
    FInsertAt = FLines.Count();
    FLineStart = FInsertAt;
    const size_t jumpsBefore = FJumps.size();
    int last = count - 1;
    if (int limitFirst = 0, limitLast = 0; GetItemRangeLimits(limitFirst, limitLast)) {
      first = std::max(first, limitFirst);
      last = std::min(last, limitLast);
    }
    PlaceRange(first, last);
    FinishPendingTab();
    FinishLine(true);
    if (FHaveLine)
      FDocumentHeight = static_cast<int>(
          ClampLineTop(int64_t{SY(GetBottomMargin())} + LineBottom() + SY(Para(FParaNo).SpaceAfter())));
    AdjustVerticalStep();
    PlaceJumps(jumpsBefore);
    FLastFormattedItem = count - 1;

    FIgnoreNextFormat = true;
    SetDocumentAreaSize(left + FAreaWidth + right, FDocumentHeight, true);
    FIgnoreNextFormat = false;
    // Scroll bars came or went: the room changed, so once more.
    again = GetViewWidth() != viewW || GetViewHeight() != viewH;
  }
  if (again) FormatDrawLines(keepPosition, true, measureFlag, false, canvas, depth + 1, noPositionRestore);
  if (depth != 0) return;
  const int count = GetItemCount();
  if ((GetState() & dvstKeepControls) == 0 && FHasControls) PlaceControls();
  if (keepPosition && !noPositionRestore) {
    const TCustomDVItemInfo* item = keepItem >= 0 && keepItem < count ? GetItem(keepItem) : nullptr;
    const int line = item ? item->DrawItemNo : -1;
    ScrollTo(line >= 0 && line < FLines.Count() ? FLines.GetItem(line)->Top + keepDistance : 0, true);
  }
  if (onlyTail) ScrollTo((GetOptions() & dvoScrollToEnd) != 0 ? FDocumentHeight : tailPos, true);
  AfterFormatPartial(0, count - 1, false);
}

int TCustomDVFormattedData::LineBottom() const {
  int64_t bottom = int64_t{FLineTop} + FLineAscent + FLineDescent;
  if (FInsertAt > FLineStart) bottom += FLines.GetItem(FLineStart)->ExtraSpaceBelow;
  return static_cast<int>(ClampLineTop(bottom));
}

void TCustomDVFormattedData::PlaceRange(int first, int last) {
  for (int i = first; i <= last; ++i) {
    const TCustomDVItemInfo& item = *GetItem(i);
    const int styleNo = GetActualStyleNo(item);
    FJumpsAtItem = FJumps.size();
    if (styleNo < 0) {
      PlaceObject(i, FMeasureFlag);
    } else {
      const std::string_view text = GetItemTextRaw(i);
      const int length = ItemTextLength(text, item.ItemOptions);
      if (length > 0 && Para(item.ParaNo).Alignment() == dvaJustify) {
        // Word by word: each piece runs from a space to the next one, the first taking a
        // leading space with it.
        int from = 0;
        bool firstPiece = true;
        while (from < length) {
          int end = from + 1;
          while (end < length && !IsItemCharSpace(text, end + 1, item.ItemOptions)) ++end;
          PlaceText(i, from, end - from, firstPiece);
          if (FResync.Done) break;
          firstPiece = false;
          from = end;
        }
      } else {
        PlaceText(i, 0, length, true);
      }
    }
    EndItemJump(i);
    if (FResync.Done) return;
  }
}

// --- partial formatting -------------------------------------------------------------------------

void TCustomDVFormattedData::GetParaRangeForReformat(int& first, int& last) const {
  const int count = GetItemCount();
  if (count == 0) return;
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, first, count - 1);
  first = GetFirstParaItem(first);
  if (first > 0) first = GetFirstParaItem(first - 1);
  // To the end of the paragraph after the one holding last.
  for (int paras = 0; last + 1 < count; ++last) {
    if (IsParaStart(last + 1) && ++paras == 2) break;
  }
}

void TCustomDVFormattedData::ReformatLines(int first, int last, int itemDelta) {
  if (FLines.Count() == 0) return;
  first = std::clamp(first, 0, FLines.Count() - 1);
  last = std::clamp(last, first, FLines.Count() - 1);
  while (first > 0 && !FLines.GetItem(first)->FromNewLine) --first;
  while (last + 1 < FLines.Count() && !FLines.GetItem(last + 1)->FromNewLine) ++last;
  FormatPartial(first, last, itemDelta);
}

void TCustomDVFormattedData::FormatPartial(int firstLine, int lastLine, int itemDelta) {
  const TTextEditHint edit = FEditHint;
  FEditHint = {};
  if (FFormatting || !CanFormat() || GetItemCount() == 0) return;
  platform::TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  const int oldCount = FLines.Count();
  firstLine = std::clamp(firstLine, 0, std::max(0, oldCount - 1));
  lastLine = std::clamp(lastLine, firstLine, std::max(0, oldCount - 1));
  const int itemCount = GetItemCount();
  int firstItem = oldCount > 0 ? FLines.GetItem(firstLine)->ItemNo : 0;
  int lastItem = oldCount > 0 ? FLines.GetItem(lastLine)->ItemNo + itemDelta : itemCount - 1;
  firstItem = std::clamp(firstItem, 0, itemCount - 1);
  lastItem = std::clamp(lastItem, firstItem, itemCount - 1);
  ExpandToPara(firstItem, lastItem, firstItem, lastItem);
  // Whole paragraphs: the old lines of the widened item range (old numbering after the range).
  while (firstLine > 0 && FLines.GetItem(firstLine - 1)->ItemNo >= firstItem) --firstLine;
  while (lastLine + 1 < oldCount && FLines.GetItem(lastLine + 1)->ItemNo <= lastItem - itemDelta) ++lastLine;
  const int startFrom = ContinueBeforeEdit(edit, itemDelta, firstLine, lastLine, firstItem);
  TFlagGuard formatting(FFormatting);
  FCanvas = canvas;
  GetDeviceScaling(FSad);
  FScaled = FSad.DeviceX != FSad.ScreenX || FSad.DeviceY != FSad.ScreenY;
  FState = GetState();
  FStyleNo = -1;
  FTextItem = -1;

  // The start: below the screen line before the range.
  const int startY = oldCount > 0 && firstLine > 0 ? BottomOfLinesBefore(firstLine) : SY(GetTopMargin());
  const int oldNextTop = oldCount > 0 && lastLine + 1 < oldCount ? TopOfLinesFrom(lastLine + 1) : -1;
  const int vpos = GetVScrollPos();
  FRepaintBand = platform::TRect(0, startY - 10 - vpos, GetViewWidth(), startY - vpos);

  // The areas of the old lines make way for those of the new ones, which are collected apart.
  auto byLine = [](const TDVJumpInfo& j, int line) { return j.DrawLineNo < line; };
  const auto jumpFirst = std::lower_bound(FJumps.begin(), FJumps.end(), firstLine, byLine);
  const auto jumpLast = std::lower_bound(jumpFirst, FJumps.end(), oldCount > 0 ? lastLine + 1 : 0, byLine);
  const auto jumpPos = jumpFirst - FJumps.begin();
  const auto oldJumps = jumpLast - jumpFirst;
  std::vector<TDVJumpInfo> jumps;
  jumps.swap(FJumps);

  std::vector<std::unique_ptr<TDVDrawLineInfo>> oldLines;
  if (oldCount > 0) oldLines = FLines.TakeForReuse(firstLine, lastLine);
  FResync = {};
  // Jump areas of kept lines would be lost with the old ones: no resync where there are any.
  if (edit.ItemNo >= firstItem && edit.ItemNo <= lastItem && itemDelta == 0 && oldJumps == 0) {
    FResync.Old = &oldLines;
    FResync.OldIndex = firstLine;
    FResync.Edit = edit;
  }
  FInsertAt = oldCount > 0 ? firstLine : 0;
  FLineStart = FInsertAt;
  FLineTop = startY;
  if (startFrom == 0 && firstItem > 0 && IsParaStart(firstItem))
    AdvanceLineTop(SY(Para(GetItemPara(firstItem - 1)).SpaceAfter()));
  FPrevSpaceAfter = 0;
  FLineAscent = FLineDescent = 0;
  FHaveLine = false;
  if (startFrom > 0) {
    // On in the middle of the paragraph: its list level and a line that is not its first.
    const TCustomDVItemInfo& head = *GetItem(GetFirstParaItem(firstItem));
    FListLevel = IsMarker(head) ? static_cast<const TDVMarkerItemInfo&>(head).GetLevelInfo(*GetDVStyle()) : nullptr;
    StartLine(firstItem, false);
    PlaceText(firstItem, startFrom, ItemTextLength(GetItemTextRaw(firstItem), GetItemOptions(firstItem)) - startFrom,
              false);
    EndItemJump(firstItem);
    if (!FResync.Done) PlaceRange(firstItem + 1, lastItem);
  } else {
    PlaceRange(firstItem, lastItem);
  }
  const TResync resync = FResync;
  FResync = {};
  int newBottom = 0;
  if (resync.Done) {
    // The kept lines moved by as much as their start did, and so does all below them.
    const int shift = FLineTop - resync.Top;
    newBottom = (oldNextTop >= 0 ? oldNextTop : FDocumentHeight - SY(GetBottomMargin())) + shift;
  } else {
    // Before another paragraph the range's last line ends as in a full layout (the next line's
    // start ends it there): without the space at its end.
    if (FHaveLine && lastItem + 1 < itemCount) EndLineText();
    FinishPendingTab();
    const bool nextIsPara = lastItem + 1 >= itemCount || IsParaStart(lastItem + 1);
    FinishLine(nextIsPara);
    newBottom = LineBottom();
    if (nextIsPara) newBottom += SY(Para(FParaNo).SpaceAfter());
    if (lastItem + 1 < itemCount && IsParaStart(lastItem + 1))
      newBottom += SY(Para(GetItemPara(lastItem + 1)).SpaceBefore());
  }
  const int placed = FInsertAt - firstLine;
  FLines.FinishReuse();
  PlaceJumps(0);
  jumps.swap(FJumps);
  const auto newJumps = static_cast<std::ptrdiff_t>(jumps.size());
  ReplaceJumps(jumpPos, oldJumps, jumps);
  FRepaintBand.Bottom = std::max(FRepaintBand.Bottom, (resync.Done ? FLineTop : newBottom) - vpos);

  const int lineDelta = placed - (oldCount > 0 ? lastLine - firstLine + 1 : 0);
  const int oldHeight = FDocumentHeight;
  ShiftLinesBelow(itemDelta, lineDelta, newBottom, oldNextTop, vpos, jumpPos + newJumps);
  FLastFormattedItem = itemCount - 1;
  if (FDocumentHeight != oldHeight) {
    AdjustVerticalStep();
    FIgnoreNextFormat = true;
    SetDocumentAreaSize(SX(GetLeftMargin()) + FAreaWidth + SX(GetRightMargin()), FDocumentHeight, false);
    FIgnoreNextFormat = false;
    if (GetVScrollPos() != vpos) InvalidateControl();
  }
  if ((FState & dvstKeepControls) == 0 && FHasControls) PlaceControls();
  InvalidateRect(FRepaintBand);
  UpdateControl();
  AfterFormatPartial(firstItem, lastItem, true);
}

// The bottom of the screen line that ends before line.
int TCustomDVFormattedData::BottomOfLinesBefore(int line) const {
  int i = line - 1;
  while (i > 0 && !FLines.GetItem(i)->FromNewLine) --i;
  int bottom = 0;
  for (; i < line; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    bottom = std::max(bottom, d.Top + d.Height + d.ExtraSpaceBelow);
  }
  return bottom;
}

// The top of the screen line that starts at line.
int TCustomDVFormattedData::TopOfLinesFrom(int line) const {
  int top = FLines.GetItem(line)->Top;
  for (int i = line + 1; i < FLines.Count() && !FLines.GetItem(i)->FromNewLine; ++i)
    top = std::min(top, FLines.GetItem(i)->Top);
  return top;
}

// The jump areas of the new lines take the place of the count old ones from pos; in place when
// their number stayed, as it mostly does.
void TCustomDVFormattedData::ReplaceJumps(std::ptrdiff_t pos, std::ptrdiff_t count,
                                          const std::vector<TDVJumpInfo>& jumps) {
  if (static_cast<std::ptrdiff_t>(jumps.size()) == count) {
    std::copy(jumps.begin(), jumps.end(), FJumps.begin() + pos);
  } else {
    FJumps.erase(FJumps.begin() + pos, FJumps.begin() + pos + count);
    FJumps.insert(FJumps.begin() + pos, jumps.begin(), jumps.end());
  }
}

// The lines after the reformatted ones (from FInsertAt) and their jump areas (from jumpsBelow)
// move by as much as the range's bottom did and take their new numbers; the document's height
// and the band to repaint follow.
void TCustomDVFormattedData::ShiftLinesBelow(int itemDelta, int lineDelta, int newBottom, int oldNextTop, int vpos,
                                             std::ptrdiff_t jumpsBelow) {
  const int oldHeight = FDocumentHeight;
  int shift = 0;
  if (oldNextTop < 0) {
    FDocumentHeight = SY(GetBottomMargin()) + newBottom;
  } else if (itemDelta != 0 || lineDelta != 0 || newBottom != oldNextTop) {
    shift = newBottom - oldNextTop;
    int lowest = 0;
    for (int i = FInsertAt; i < FLines.Count(); ++i) {
      TDVDrawLineInfo& d = *FLines.GetItem(i);
      d.Top += shift;
      d.ItemNo += itemDelta;
      lowest = std::max(lowest, d.Top + d.Height + d.ExtraSpaceBelow);
      if (lineDelta != 0 && (i == 0 || FLines.GetItem(i - 1)->ItemNo != d.ItemNo) && !BorrowsItems())
        GetItem(d.ItemNo)->DrawItemNo = i;
    }
    FDocumentHeight += shift;
    const int bottom = std::max(lowest, oldHeight) - vpos;
    FRepaintBand.Bottom = std::min(std::max(FRepaintBand.Bottom, bottom), GetViewHeight());
  }
  if (lineDelta != 0 || shift != 0) {
    for (auto j = FJumps.begin() + jumpsBelow; j != FJumps.end(); ++j) {
      j->DrawLineNo += lineDelta;
      j->Top += shift;
    }
  }
}

// --- lines --------------------------------------------------------------------------------------

// The previous line loses a trailing space it kept (it would stick out past the room or spoil
// the alignment), and a soft hyphen it ends in takes the width of the hyphen drawn there.
void TCustomDVFormattedData::EndLineText() {
  if (FInsertAt <= FLineStart) return;
  const int index = FInsertAt - 1;
  TDVDrawLineInfo& last = *FLines.GetItem(index);
  if (last.Length == 0 || GetItemStyle(last.ItemNo) < 0) return;
  const int current = FTextItem;
  const int itemNo = last.ItemNo;
  const std::string_view raw = GetItemTextRaw(itemNo);
  const TDVItemOptions options = GetItemOptions(itemNo);
  if (!FKeepTrailingSpace && IsItemCharSpace(raw, last.Offs + last.Length - 1, options)) {
    TCustomDVItemInfo* item = GetItem(itemNo);
    if (last.Length == 1 && item->DrawItemNo == index) {
      // The item's only piece stays, empty: an item without a line has no place for the caret
      // (Enter before the last space of a paragraph left typing in the line above).
      last.Length = 0;
      last.Width = 0;
      return;
    }
    if (last.Length == 1) {
      if (!FJumps.empty() && FJumps.back().DrawLineNo == index) FJumps.pop_back();
      FJumpsAtItem = std::min(FJumpsAtItem, FJumps.size());
      if (FPendingTab.Index > index) FPendingTab.Index = -1;
      FLines.DeleteLine(index);
      --FInsertAt;
      return;
    }
    --last.Length;
    PrepareText(itemNo);
    last.Width = Measure(last.Offs - 1, last.Length);
  }
  if (IsUnicodeItem(options) && RawUnicodeChar(raw, last.Offs + last.Length - 1) == SoftHyphen) {
    PrepareText(itemNo);
    last.Width += FHyphenWidth;
  }
  if (current >= 0 && current != FTextItem) PrepareText(current);
}

// A text edit leaves the lines before the screen line above the one it touches as they were when
// that line starts after a space that comes before the edit: the words around that break are
// unchanged. Moves firstLine there and answers the characters of firstItem placed before it
// (0: from the paragraph's start as given).
int TCustomDVFormattedData::ContinueBeforeEdit(const TTextEditHint& edit, int itemDelta, int& firstLine, int lastLine,
                                               int& firstItem) {
  if (edit.ItemNo < 0 || itemDelta != 0 || FLines.Count() == 0 || GetItemStyle(edit.ItemNo) < 0) return 0;
  const TDVItemOptions options = GetItemOptions(edit.ItemNo);
  if (Para(GetItemPara(edit.ItemNo)).Alignment() == dvaJustify ||
      GetParaBiDiMode(GetItemPara(edit.ItemNo)) != dvbdUnspecified)
    return 0;
  const int changed = edit.Offs - std::max(edit.CharDelta, 0);  // first character the edit touched
  auto beforeEdit = [&](int i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    return d.ItemNo < edit.ItemNo || (d.ItemNo == edit.ItemNo && d.Offs < changed);
  };
  // The last line starting before the edit, by bisection.
  int lo = firstLine, hi = lastLine;
  if (!beforeEdit(lo)) return 0;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (beforeEdit(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  // Back over screen-line starts to one that follows a space before the edit; the line above it
  // is where breaking starts again. Only positions are read here, nothing is measured.
  const std::string_view raw = GetItemTextRaw(edit.ItemNo);
  auto screenStartAtOrBefore = [&](int i) {
    while (i > firstLine && !FLines.GetItem(i)->FromNewLine) --i;
    return i;
  };
  int next = screenStartAtOrBefore(lo), start = -1;
  while (next > firstLine) {
    const TDVDrawLineInfo& n = *FLines.GetItem(next);
    if (n.ItemNo != edit.ItemNo || n.Offs <= 1) return 0;
    start = screenStartAtOrBefore(next - 1);
    const TDVDrawLineInfo& s = *FLines.GetItem(start);
    if (s.ItemNo != edit.ItemNo || s.Offs <= 1) return 0;
    if (IsItemCharSpace(raw, n.Offs - 1, options)) break;  // before the edit: all starts here are
    next = start;
    start = -1;
  }
  if (start < 0) return 0;
  auto byLine = [](const TDVJumpInfo& j, int line) { return j.DrawLineNo < line; };
  const auto jump = std::lower_bound(FJumps.begin(), FJumps.end(), firstLine, byLine);
  if (jump != FJumps.end() && jump->DrawLineNo <= lastLine) return 0;
  firstLine = start;
  firstItem = edit.ItemNo;
  return FLines.GetItem(start)->Offs - 1;
}

// At the start of a line after the edit (not a paragraph's first): when an old line started at the
// same place of the same text, the old lines from it on are put back, moved to this line's top.
bool TCustomDVFormattedData::ResyncAt(int itemNo, int offs) {
  const TTextEditHint& edit = FResync.Edit;
  if (itemNo < edit.ItemNo || (itemNo == edit.ItemNo && offs < edit.Offs)) return false;
  std::vector<std::unique_ptr<TDVDrawLineInfo>>& old = *FResync.Old;
  const int oldEditOffs = edit.Offs - edit.CharDelta;
  // Old lines before the edit, or in text it replaced, have no place in the new text.
  auto before = [&](const TDVDrawLineInfo& d) {
    return d.ItemNo < edit.ItemNo || (d.ItemNo == edit.ItemNo && d.Offs < oldEditOffs);
  };
  auto newOffs = [&](const TDVDrawLineInfo& d) { return d.ItemNo == edit.ItemNo ? d.Offs + edit.CharDelta : d.Offs; };
  size_t& k = FResync.Next;
  while (k < old.size()) {
    const TDVDrawLineInfo& d = *old[k];
    if (!before(d) && (d.ItemNo > itemNo || (d.ItemNo == itemNo && newOffs(d) >= offs))) break;
    ++k;
  }
  if (k >= old.size()) {
    FResync.Old = nullptr;  // nothing left to meet
    return false;
  }
  const TDVDrawLineInfo& match = *old[k];
  if (!match.FromNewLine || match.ItemNo != itemNo || newOffs(match) != offs) return false;
  int oldTop = match.Top;
  for (size_t i = k + 1; i < old.size() && !old[i]->FromNewLine; ++i) oldTop = std::min(oldTop, old[i]->Top);
  const int shift = FLineTop - oldTop;
  const int moved = FInsertAt - (FResync.OldIndex + static_cast<int>(k));
  for (size_t i = k; i < old.size(); ++i) {
    TDVDrawLineInfo& d = *old[i];
    d.Top += shift;
    if (d.ItemNo == edit.ItemNo) d.Offs += edit.CharDelta;
  }
  const int first = FInsertAt;
  FLines.PutBack(first, old, k);
  FInsertAt += static_cast<int>(old.size() - k);
  if (moved != 0 && !BorrowsItems())
    for (int i = first; i < FInsertAt; ++i) {
      const TDVDrawLineInfo& d = *FLines.GetItem(i);
      if (FLines.GetItem(i - 1)->ItemNo != d.ItemNo) GetItem(d.ItemNo)->DrawItemNo = i;
    }
  FLineStart = FInsertAt;
  FHaveLine = false;
  FResync.Old = nullptr;
  FResync.Done = true;
  FResync.Top = oldTop;
  return true;
}

int64_t TCustomDVFormattedData::ClampLineTop(int64_t y) { return std::clamp<int64_t>(y, -MaxLineTop, MaxLineTop); }

void TCustomDVFormattedData::AdvanceLineTop(int64_t by) {
  FLineTop = static_cast<int>(ClampLineTop(int64_t{FLineTop} + by));
}

void TCustomDVFormattedData::StartLine(int itemNo, bool paraStart) {
  const TCustomDVItemInfo& item = *GetItem(itemNo);
  const int paraNo = item.ParaNo;
  if (FHaveLine) {
    EndLineText();
    FinishPendingTab();
    FinishLine(paraStart);
    FLineTop = LineBottom();
  }
  const TParaInfo& para = Para(paraNo);
  if (paraStart) {
    AdvanceLineTop(int64_t{FPrevSpaceAfter} + SY(para.SpaceBefore()));
    FParaFirstLine = true;
    FListLevel = nullptr;
    if (IsMarker(item)) FListLevel = static_cast<const TDVMarkerItemInfo&>(item).GetLevelInfo(*GetDVStyle());
  } else {
    FParaFirstLine = false;
  }
  FPrevSpaceAfter = SY(para.SpaceAfter());
  int indent = 0;
  if (FListLevel)
    indent = FParaFirstLine ? FListLevel->MarkerIndent() : FListLevel->LeftIndent();
  else
    indent = para.LeftIndent() + (FParaFirstLine ? para.FirstIndent() : 0);
  indent = SX(indent);
  const int room = (para.Options() & dvpaoNoWrap) != 0 ? FAreaWidth : FTextWidth;
  FLineLeft = SX(GetLeftMargin()) + indent;
  FLineRoom = std::max(0, room - indent - SX(para.RightIndent()));
  FX = 0;
  FLineAscent = FLineDescent = 0;
  FLineStart = FInsertAt;
  FParaNo = paraNo;
  FHaveLine = true;
  FKeepTrailingSpace = false;
  FLineFull = false;
  FMarkerShift = 0;
  FLastTab = -1;
  FPendingTab = {};
}

void TCustomDVFormattedData::FinishPendingTab() {
  if (FPendingTab.Index < 0) return;
  const int tab = FPendingTab.Index;
  FPendingTab.Index = -1;
  if (tab >= FInsertAt) return;
  const int stop = std::min(FPendingTab.Stop, FLineLeft + FLineRoom);
  TDVDrawLineInfo& tabLine = *FLines.GetItem(tab);
  const TDVDrawLineInfo& last = *FLines.GetItem(FInsertAt - 1);
  const int lastRight = last.Left + last.Width;
  int grow = FPendingTab.Align == dvtaRight ? stop - lastRight
                                            : (2 * stop - (tabLine.Left + tabLine.Width) - lastRight) / 2;
  if (grow <= 0) return;
  tabLine.Width += grow;
  for (int i = tab + 1; i < FInsertAt; ++i) FLines.GetItem(i)->Left += grow;
  FX += grow;
}

void TCustomDVFormattedData::FinishLine(bool paraEnds) {
  if (!FHaveLine || FInsertAt <= FLineStart || FLineFull) return;
  const TParaInfo& para = Para(FParaNo);
  const int last = FInsertAt - 1;
  const TDVDrawLineInfo& lastFrag = *FLines.GetItem(last);
  const TDVBiDiMode biDi = GetParaBiDiMode(FParaNo);
  TDVAlignment align = para.Alignment();
  if (align == dvaJustify && biDi != dvbdUnspecified) align = dvaLeft;
  int free = FLineLeft + FLineRoom - lastFrag.Left - lastFrag.Width;
  if (align == dvaLeft || (align == dvaJustify && paraEnds)) free = 0;
  // Content wider than its room stays at the line's left edge.
  free = std::max(0, align == dvaCenter ? free / 2 : free);

  int extra = 0;
  if (para.LineSpacingType() == dvlsSpaceBetween && para.LineSpacing() >= 0) {
    extra = static_cast<int>(ClampLineTop(SY(para.LineSpacing())));
  } else if (para.LineSpacingType() == dvlsPercent && para.LineSpacing() >= 50) {
    int top = 0, bottom = 0;
    bool any = false;
    for (int i = FLineStart; i <= last; ++i) {
      const TDVDrawLineInfo& d = *FLines.GetItem(i);
      if (GetItemStyle(d.ItemNo) < 0) continue;
      top = any ? std::min(top, d.Top) : d.Top;
      bottom = any ? std::max(bottom, d.Top + d.Height) : d.Top + d.Height;
      any = true;
    }
    if (any) extra = static_cast<int>(ClampLineTop(int64_t{bottom - top} * (para.LineSpacing() - 100) / 100));
  }
  for (int i = FLineStart; i <= last; ++i) FLines.GetItem(i)->ExtraSpaceBelow = extra;

  if (align == dvaRight || align == dvaCenter) {
    for (int i = FLineStart; i <= last; ++i) FLines.GetItem(i)->Left += free;
  } else if (align == dvaJustify && free > 0 && last > FLineStart) {
    Justify(free);
  }
  if (biDi != dvbdUnspecified) ReorderBiDi(biDi);
}

// The free space goes in equal shares to the text pieces after the last tab that begin with a
// space, the remainder to the later ones; a line with no such piece stays as it is.
void TCustomDVFormattedData::Justify(int free) {
  const int first = FLastTab >= FLineStart ? FLastTab + 1 : FLineStart;
  const int last = FInsertAt - 1;
  auto spaced = [&](const TDVDrawLineInfo& d) {
    return d.Length > 0 && GetItemStyle(d.ItemNo) >= 0 &&
           IsItemCharSpace(GetItemTextRaw(d.ItemNo), d.Offs, GetItemOptions(d.ItemNo));
  };
  int count = 0;
  for (int i = first; i <= last; ++i) count += spaced(*FLines.GetItem(i)) ? 1 : 0;
  if (count == 0) return;
  const int share = free / count;
  const int remainder = free % count;
  int k = 0;
  for (int i = first; i <= last; ++i) {
    TDVDrawLineInfo& d = *FLines.GetItem(i);
    if (i > first) {
      const TDVDrawLineInfo& prev = *FLines.GetItem(i - 1);
      d.Left = prev.Left + prev.Width;
    }
    if (spaced(d)) {
      const int add = share + (k >= count - remainder ? 1 : 0);
      d.SpaceExtra += add;
      d.Width += add;
      ++k;
    }
  }
}

// Fragments are grouped into runs of one direction by their first and last characters; the runs
// of a right-to-left paragraph are laid out from the right, and a right-to-left run inside a
// left-to-right paragraph is reversed. Widths stay as they are.
void TCustomDVFormattedData::ReorderBiDi(TDVBiDiMode mode) {
  const int first = FLineStart, last = FInsertAt - 1;
  const int n = last - first + 1;
  const bool paraRtl = mode == dvbdRightToLeft;
  std::vector<char> rtl(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(first + i);
    bool r = paraRtl;
    if (d.Length > 0 && GetItemStyle(d.ItemNo) >= 0) {
      const std::string_view raw = GetItemTextRaw(d.ItemNo);
      const TDVItemOptions options = GetItemOptions(d.ItemNo);
      auto charAt = [&](int pos) -> char16_t {
        if (IsUnicodeItem(options)) return RawUnicodeChar(raw, pos);
        const AnsiString wide = AnsiToRawUnicode(GetStyleCodePage(GetItemStyle(d.ItemNo)),
                                                 raw.substr(static_cast<size_t>(pos - 1), 1));
        return RawUnicodeChar(wide, 1);
      };
      const bool a = IsRightToLeftChar(charAt(d.Offs)), b = IsRightToLeftChar(charAt(d.Offs + d.Length - 1));
      r = a || b ? (a && b) || paraRtl : false;
    }
    rtl[static_cast<size_t>(i)] = r ? 1 : 0;
  }
  // Visual order: reverse runs against the paragraph's direction, then the whole line for a
  // right-to-left paragraph.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = first + i;
  const char against = paraRtl ? 0 : 1;
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && rtl[static_cast<size_t>(j)] == against) ++j;
    if (j > i) {
      std::reverse(order.begin() + i, order.begin() + j);
      i = j;
    } else {
      ++i;
    }
  }
  if (paraRtl) std::reverse(order.begin(), order.end());
  int x = FLines.GetItem(first)->Left;
  for (int i = first; i <= last; ++i) x = std::min(x, FLines.GetItem(i)->Left);
  if (paraRtl) x -= FMarkerShift;
  for (int index : order) {
    TDVDrawLineInfo& d = *FLines.GetItem(index);
    d.Left = x;
    x += d.Width;
  }
}

// --- fragments ----------------------------------------------------------------------------------

int TCustomDVFormattedData::AddFragment(int itemNo, int offs, int length, int leftShift, int width, int height,
                                        int ascent, int descent) {
  if (ascent > FLineAscent) {
    const int down = ascent - FLineAscent;
    for (int i = FLineStart; i < FInsertAt; ++i) FLines.GetItem(i)->Top += down;
    FLineAscent = ascent;
  }
  FLineDescent = std::max(FLineDescent, descent);
  const bool fromNewLine = FInsertAt == FLineStart;
  TCustomDVItemInfo& item = *GetItem(itemNo);
  std::unique_ptr<TDVDrawLineInfo> line =
      (FState & dvstItemsMakeDrawLines) != 0 ? item.CreateDrawLineInfo() : std::make_unique<TDVDrawLineInfo>();
  line->SetPosition(FLineLeft + FX + leftShift, FLineTop + FLineAscent - ascent, itemNo, fromNewLine);
  line->SetSize(width, height);
  line->Offs = offs;
  line->Length = length;
  const int index = FInsertAt++;
  FLines.InsertLine(index, std::move(line));
  FX += width + leftShift;
  FKeepTrailingSpace = false;
  if (!BorrowsItems() && (index == 0 || FLines.GetItem(index - 1)->ItemNo != itemNo || offs <= 1))
    item.DrawItemNo = index;
  return index;
}

void TCustomDVFormattedData::AddJump(int index, int16_t cursor) {
  if ((FState & dvstCollectJumps) == 0) return;
  TDVJumpInfo jump;
  jump.Id = FNextJumpId;
  jump.DrawLineNo = index;
  jump.Cursor = cursor;
  jump.Data = this;
  FJumps.push_back(jump);
}

// All pieces of one item share one id: the item takes it, and the next item the next one.
void TCustomDVFormattedData::EndItemJump(int itemNo) {
  if (FJumps.size() > FJumpsAtItem) GetItem(itemNo)->JumpID = FNextJumpId++;
}

// Areas take their pieces' final places (after alignment and raised lines), plus the origin.
void TCustomDVFormattedData::PlaceJumps(size_t from) {
  const platform::TPoint origin = GetOrigin();
  const int top = origin.Y - GetVAlignOffset();
  for (size_t k = from; k < FJumps.size(); ++k) {
    TDVJumpInfo& j = FJumps[k];
    const TDVDrawLineInfo& d = *FLines.GetItem(j.DrawLineNo);
    j.Left = d.Left + origin.X;
    j.Top = d.Top + top;
    j.Width = d.Width;
    j.Height = d.Height;
  }
}

// --- text ---------------------------------------------------------------------------------------

void TCustomDVFormattedData::SelectStyle(int styleNo) {
  styleNo = std::clamp(styleNo, 0, GetDVStyle()->TextStyles().Count() - 1);
  if (styleNo == FStyleNo) return;
  FStyleNo = styleNo;
  platform::TCanvas& canvas = *FCanvas;
  GetDVStyle()->ApplyStyle(canvas, styleNo, GetBiDiMode(), FScaled);
  platform::TEXTMETRIC tm;
  canvas.RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid);
  const TFontInfo& font = *GetDVStyle()->TextStyles().Items(styleNo);
  // Output scaled to a device keeps the style's character spacing in device pixels.
  if (FScaled) platform::SetTextCharacterExtra(canvas.Handle(), SX(font.CharSpacing()));
  platform::GetTextMetrics(canvas.Handle(), &tm);
  const int leading = (FState & dvstExternalLeading) != 0 ? tm.tmExternalLeading : 0;
  const int vShift = platform::MulDiv(tm.tmHeight, font.VShift(), 100);
  FAscent = tm.tmAscent + leading + vShift;
  FDescent = tm.tmDescent - vShift;
  ++FMeasureCount;
  FHyphenWidth = GetItemTextExtent(canvas, "-", 0).cx;
}

// Selects the item's text style and makes the form of its text that is measured and drawn.
void TCustomDVFormattedData::PrepareText(int itemNo) {
  const TCustomDVItemInfo& item = *GetItem(itemNo);
  const int styleNo = GetActualStyleNo(item);
  SelectStyle(styleNo);
  if (itemNo == FTextItem) return;
  FTextItem = itemNo;
  FOptions = item.ItemOptions;
  FRaw = GetItemTextRaw(itemNo);
  TDVDisplayTextFlags flags = 0;
  if ((GetDVStyle()->TextStyles().Items(FStyleNo)->StyleEx() & dvfsAllCaps) != 0) flags |= dvdtAllCaps;
  if ((GetOptions() & dvoShowSpecialCharacters) != 0) flags |= dvdtShowSpecialCharacters;
  if (flags != 0 || IsUnicodeItem(FOptions)) {
    FDisplayText = GetDisplayText(FRaw, FOptions, flags);
    FDisplay = FDisplayText;
  } else {
    FDisplay = FRaw;
  }
  if (IsUnicodeItem(FOptions))
    FDisplayW = RawUnicodeToWide(FDisplay);
  else
    FDisplayW.clear();
}

int TCustomDVFormattedData::Measure(int from, int count) {
  ++FMeasureCount;
  const size_t unit = IsUnicodeItem(FOptions) ? 2 : 1;
  const std::string_view piece = FDisplay.substr(static_cast<size_t>(from) * unit, static_cast<size_t>(count) * unit);
  return GetItemTextExtent(*FCanvas, piece, FOptions).cx;
}

bool TCustomDVFormattedData::IsSoftHyphen(int index) const {
  return IsUnicodeItem(FOptions) && RawUnicodeChar(FRaw, index + 1) == SoftHyphen;
}

// A prefix ending at a soft hyphen would be drawn with the hyphen.
int TCustomDVFormattedData::MeasurePrefix(int from, int count) {
  const int width = Measure(from, count);
  return count > 0 && IsSoftHyphen(from + count - 1) ? width + FHyphenWidth : width;
}

// The largest prefix of the piece no wider than avail, found by interpolation.
// The system's extent-with-fit measuring, with the soft-hyphen rules of the search below.
int TCustomDVFormattedData::FitByExtent(int from, int count, int avail, int& width) {
  const size_t unit = IsUnicodeItem(FOptions) ? 2 : 1;
  const std::string_view piece = FDisplay.substr(static_cast<size_t>(from) * unit, static_cast<size_t>(count) * unit);
  std::vector<int> extents(static_cast<size_t>(count));
  int fit = 0;
  ++FMeasureCount;
  GetItemTextExtentEx(*FCanvas, piece, avail, FOptions, &fit, extents.data(), nullptr);
  fit = std::clamp(fit, 0, count);
  while (fit > 0 && IsSoftHyphen(from + fit - 1) && extents[static_cast<size_t>(fit - 1)] + FHyphenWidth > avail) --fit;
  width = fit > 0 ? extents[static_cast<size_t>(fit - 1)] : 0;
  return fit;
}

int TCustomDVFormattedData::FitCount(int itemNo, int from, int count, int avail, int& width) {
  // Only a window of the piece is measured, doubled while it still fits: a line costs in
  // proportion to its own length, never to the rest of a long item. Prefix widths only grow, so
  // when the window overflows, the fit lies inside it.
  int window = std::min(count, avail / 4 + 16);
  while (window < count && (width = Measure(from, window)) <= avail) window = std::min(count, 2 * window);
  if (window < count) {
    count = window;
  } else {
    width = MeasurePrefix(from, count);
    if (width > 0 && width <= avail) return count;
  }
  int lo = 0, wlo = 0, hi = count, whi = width;
  if (DVUseExtentFitting) {
    hi = lo = FitByExtent(from, count, avail, wlo);
    if (lo > 0 && IsSoftHyphen(from + lo - 1)) wlo += FHyphenWidth;
  }
  while (hi - lo > 1) {
    const int span = whi == wlo ? 1 : whi - wlo;
    int guess = lo + static_cast<int>(static_cast<int64_t>(avail - wlo) * (hi - lo) / span);
    guess = std::clamp(guess, lo + 1, hi - 1);
    const int w = MeasurePrefix(from, guess);
    if (w <= avail) {
      lo = guess;
      wlo = w;
      if (w == avail) break;
    } else {
      hi = guess;
      whi = w;
    }
  }
  if (lo > 0 && lo < count && IsSoftHyphen(from + lo)) {
    --lo;
    wlo = MeasurePrefix(from, lo);
  }
  if (IsUnicodeItem(FOptions) && lo > 0 && lo < count) {
    // Never inside a character: on to the end of its cluster, or back to its start.
    const int caret = from + lo + 1;
    const int next = GetNextCharOffset(itemNo, caret - 1);
    if (next != caret) {
      const int ahead = std::min(next - 1 - from, count);
      const int w = MeasurePrefix(from, ahead);
      if (w <= avail) {
        lo = ahead;
        wlo = w;
      } else {
        lo = GetPrevCharOffset(itemNo, caret) - 1 - from;
        wlo = lo > 0 ? MeasurePrefix(from, lo) : 0;
      }
    }
  }
  width = wlo;
  return lo;
}

// Characters of the piece before the break (0: none); fit characters of it fit.
int TCustomDVFormattedData::FindBreak(int from, int count, int fit) {
  if (IsUnicodeItem(FOptions)) {
    const std::u16string_view piece = std::u16string_view(FDisplayW).substr(static_cast<size_t>(from),
                                                                           static_cast<size_t>(count));
    const bool trailing = fit < count && piece[static_cast<size_t>(fit)] == u' ' && fit == count - 1;
    return FindLineBreak(piece, fit, trailing);
  }
  const int limit = count - fit > 1 ? fit : fit - 1;
  for (int k = std::min(limit, count - 1); k >= 0; --k)
    if (FRaw[static_cast<size_t>(from + k)] == ' ') return k + 1;
  return 0;
}

void TCustomDVFormattedData::PlaceText(int itemNo, int from, int count, bool firstPiece) {
  const TCustomDVItemInfo& item = *GetItem(itemNo);
  if (firstPiece && (!FHaveLine || !item.JoinsPrevious() || FLineFull)) StartLine(itemNo, item.StartsParagraph());
  PrepareText(itemNo);
  const TFontInfo& font = *GetDVStyle()->TextStyles().Items(FStyleNo);
  const int16_t cursor = font.JumpCursor();
  const bool jump = font.Jump();
  const bool consume = (FState & dvstConsumeWrapSpace) != 0;
  if (count == 0) {
    const int index = AddFragment(itemNo, 1, 0, 0, 0, FAscent + FDescent, FAscent, FDescent);
    if (jump) AddJump(index, cursor);
    return;
  }
  bool wrapped = false;
  while (count > 0) {
    if (wrapped && consume && count > 1 && IsItemCharSpace(FRaw, from + 1, FOptions)) {
      ++from;
      --count;
    }
    wrapped = false;
    if (FResync.Old && FInsertAt == FLineStart && !FParaFirstLine && ResyncAt(itemNo, from + 1)) return;
    const int avail = std::max(0, FLineRoom - FX);
    int width = 0;
    int fit = FitCount(itemNo, from, count, avail, width);
    const bool emptyLine = FInsertAt == FLineStart;
    const bool afterMarker = !emptyLine && IsMarker(*GetItem(FLines.GetItem(FInsertAt - 1)->ItemNo));
    if (fit == 0) {
      if (!emptyLine && !afterMarker) {
        StartLine(itemNo, false);
        wrapped = true;
        continue;
      }
      fit = std::min(GetNextCharOffset(itemNo, from + 1) - 1 - from, count);
      width = Measure(from, fit);
    }
    int take = fit, skip = 0;
    bool spaceBreak = false;
    if (fit < count) {
      int brk = FindBreak(from, count, fit);
      if (brk == 0 && consume && IsItemCharSpace(FRaw, from + fit + 1, FOptions) &&
          (fit + 1 < count || (itemNo + 1 < GetItemCount() && !IsParaStart(itemNo + 1))))
        brk = fit + 1;
      if (brk > 0) {
        take = brk;
        if (consume && IsItemCharSpace(FRaw, from + brk, FOptions)) {
          if (brk > 1) {
            take = brk - 1;
            skip = 1;
          } else {
            spaceBreak = true;
          }
        }
      } else if (!emptyLine && !afterMarker) {
        StartLine(itemNo, false);
        wrapped = true;
        continue;
      }
      width = Measure(from, take);
    }
    const int index = AddFragment(itemNo, from + 1, take, 0, width, FAscent + FDescent, FAscent, FDescent);
    FKeepTrailingSpace = spaceBreak;
    if (jump) AddJump(index, cursor);
    from += take + skip;
    count -= take + skip;
    if (count > 0) {
      StartLine(itemNo, false);
      wrapped = skip == 0;
    }
  }
}

// --- objects ------------------------------------------------------------------------------------

void TCustomDVFormattedData::PlaceFullLine(int itemNo) {
  const TCustomDVItemInfo& item = *GetItem(itemNo);
  StartLine(itemNo, true);
  if (item.StyleNo == dvsBreak) {
    AdvanceLineTop(SY(Para(0).SpaceBefore()));
    const int h = SY(BreakHalfHeight);
    FLineLeft = SX(GetLeftMargin());
    FX = 0;
    AddFragment(itemNo, 0, 0, 0, FTextWidth, 2 * h + 1, 2 * h + 1, 0);
    FLineFull = true;
    return;
  }
  const TParaInfo& para = Para(item.ParaNo);
  int width = 0, height = 0;
  GetItem(itemNo)->MeasureInLine(FTextWidth - SX(para.LeftIndent() + para.RightIndent()), FMeasureFlag, FCanvas,
                                 FScaled, width, height);
  FStyleNo = -1;  // an item laying out documents of its own (a table's cells) leaves their fonts on the canvas
  if (width == 0 && height == 0) {
    const auto* object = dynamic_cast<const TDVNonTextItemInfo*>(&item);
    width = SX(object ? object->GetWidthWithSpacing() : item.GetWidth());
    height = SY(object ? object->GetHeightWithSpacing() : item.GetHeight());
  }
  FLineLeft = SX(GetLeftMargin() + para.LeftIndent());
  const int free = FTextWidth - SX(para.LeftIndent() + para.RightIndent()) - width;
  FX = para.Alignment() == dvaRight ? free : para.Alignment() == dvaCenter ? std::max(0, free / 2) : 0;
  FX = std::max(0, FX);
  AddFragment(itemNo, 0, 0, 0, width, height, height, 0);
  FLineFull = true;
  // Links inside the item (a table's cells) number on from those before it.
  if ((FState & dvstCollectJumps) != 0) GetItem(itemNo)->CollectSubDocJumps(FX, FLineTop, FJumps, FNextJumpId);
}

void TCustomDVFormattedData::PlaceTab(int itemNo) {
  auto& tab = static_cast<TDVTabItemInfo&>(*GetItem(itemNo));
  if (!FHaveLine || !tab.JoinsPrevious() || FLineFull) StartLine(itemNo, tab.StartsParagraph() || !FHaveLine);
  FinishPendingTab();
  SelectStyle(tab.TextStyleNo);  // out of the sheet's range: its last style
  const TParaInfo& para = Para(tab.ParaNo);
  TDVScreenAndDevice sad = FScaled ? FSad : TDVScreenAndDevice{};
  sad.LeftOffset = SX(GetLeftMargin());
  for (int attempt = 0; attempt < 2; ++attempt) {
    TDVTabAlign align = dvtaLeft;
    platform::AnsiString leader;
    const int x = FLineLeft + FX;
    const int stop = GetDVStyle()->GetNextTab(tab.ParaNo, x, SX(para.RightIndent()), SX(para.LeftIndent()),
                                              GetParaBiDiMode(tab.ParaNo), sad, align, leader);
    // A right or centred stop grows its tab later, when the text after it is known.
    const bool pending = align == dvtaRight || align == dvtaCenter;
    int width = pending ? 0 : std::max(0, stop - x);
    const bool emptyLine = FInsertAt == FLineStart;
    if (FX + width > FLineRoom && (para.Options() & dvpaoNoWrap) == 0) {
      if (!emptyLine && attempt == 0) {
        StartLine(itemNo, false);
        continue;
      }
      width = std::max(0, FLineRoom - FX);
    }
    tab.Leader = leader;
    const int index = AddFragment(itemNo, 0, 0, 0, width, FAscent + FDescent, FAscent, FDescent);
    FLastTab = index;
    if (pending) FPendingTab = {index, align, stop};
    return;
  }
}

void TCustomDVFormattedData::PlaceObject(int itemNo, bool measureFlag) {
  TCustomDVItemInfo& item = *GetItem(itemNo);
  // Line-filling items may keep windows too (a table's cell editor, controls in its cells).
  if (HasOwnWindows(item)) FHasControls = true;
  if (item.StyleNo == dvsBreak || item.GetItemFlag(dvifFullLine)) {
    FinishPendingTab();
    PlaceFullLine(itemNo);
    return;
  }
  if (item.StyleNo == dvsTab && dynamic_cast<TDVTabItemInfo*>(&item)) {
    PlaceTab(itemNo);
    return;
  }
  auto* rect = dynamic_cast<TDVRectItemInfo*>(&item);
  auto* marker = IsMarker(item) ? static_cast<TDVMarkerItemInfo*>(&item) : nullptr;
  int width = 0, height = 0, descent = 0, leftShift = 0;
  if (marker) {
    marker->Measure(*FCanvas, *GetDVStyle(), FScaled ? &FSad : nullptr,
                    GetParaBiDiMode(item.ParaNo) == dvbdRightToLeft);
    FStyleNo = -1;  // the marker's font is on the canvas now
    width = marker->Width();
    height = marker->Height();
    descent = marker->Descent();
    leftShift = marker->MarkerOffset();
  } else {
    // The item may take its size from the paragraph's line width; 0 and 0 leave it its own.
    const TParaInfo& para = Para(item.ParaNo);
    item.MeasureInLine(FTextWidth - SX(para.LeftIndent() + para.RightIndent()), measureFlag, FCanvas, FScaled, width,
                       height);
    const auto* object = dynamic_cast<const TDVNonTextItemInfo*>(&item);
    if (width == 0 && height == 0) {
      width = SX(object ? object->GetWidthWithSpacing() : item.GetWidth());
      height = SY(object ? object->GetHeightWithSpacing() : item.GetHeight());
    }
    descent = rect ? SY(rect->GetDescent()) : 0;
  }
  int shift = 0;
  if (rect && !marker) {
    const int textStyle = item.GetAssociatedTextStyleNo();
    if (textStyle >= 0 && textStyle < GetDVStyle()->TextStyles().Count())
      shift = platform::MulDiv(height, GetDVStyle()->TextStyles().Items(textStyle)->VShift(), 100);
    else if (rect->VShiftAbs)
      shift = SY(rect->VShift);
    else
      shift = platform::MulDiv(height, rect->VShift, 100);
  }
  const bool afterMarker = FHaveLine && FInsertAt > FLineStart &&
                           IsMarker(*GetItem(FLines.GetItem(FInsertAt - 1)->ItemNo));
  const bool joins = FHaveLine && !FLineFull && item.JoinsPrevious() &&
                     (FX + width <= FLineRoom || (Para(item.ParaNo).Options() & dvpaoNoWrap) != 0 || afterMarker);
  if (!joins) StartLine(itemNo, item.StartsParagraph() || !FHaveLine);
  if (marker && FInsertAt == FLineStart) FMarkerShift = leftShift;
  const int ascent = (rect && rect->VAlign != 0 ? height / 2 : height - descent) + shift;
  AddFragment(itemNo, 0, 0, leftShift, width, height, ascent, height - ascent);
  if (!marker && item.GetItemFlagForStyle(dvisfJump, GetDVStyle())) AddJump(FInsertAt - 1, GetDVStyle()->JumpCursor());
}

}  // namespace richdoc
