/*
 * Draws one page of a laid-out document onto a canvas. DrawPage asks the virtual geometry methods
 * for the page's lines and offsets, paints the background, clips to the print rectangle and hands
 * the lines to PaintLineRange; afterwards it reports hyperlinks and checkpoints in paper
 * coordinates. PrintItemPiece draws a single piece and depends on the page, first line and first
 * part that DrawPage stores while it runs. Items flagged for it go through a bitmap that
 * DrawBackToBitmap fills first.
 */
#include "richdoc/print/CustomPrintableDVData.h"

#include <algorithm>

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/items/ImagePrintInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/util/DeviceUtils.h"

namespace richdoc {

using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;
using platform::TRect;

// A source that is not a page record, null included, is left to the base class.
void TDVPageInfo::Assign(const platform::TPersistent* source) {
  if (const auto* page = dynamic_cast<const TDVPageInfo*>(source)) {
    StartY = page->StartY;
    StartDrawItemNo = page->StartDrawItemNo;
    return;
  }
  TDVCollectionItem::Assign(source);
}

// Without page breaks the whole document is one page with no starting part. An empty document
// gives a last line of -1, so a loop over the range does nothing.
void TCustomPrintableDVData::GetDrawLineRange(int, int& firstLine, int& firstPart, int& lastLine) const {
  firstLine = 0;
  firstPart = -1;
  lastLine = DrawLines().Count() - 1;
}

TCanvas* TCustomPrintableDVData::GetCanvas() {
  return FPrinterCanvas ? FPrinterCanvas : TDocViewDVData::GetCanvas();
}

// An empty page rectangle gets no background. A visible picture takes the place of the plain fill
// and is handed the document colour as it is; the plain fill converts the colour for the colour
// mode first and is skipped when that gives clNone.
void TCustomPrintableDVData::DrawPageBackground(int pageNo, TCanvas& canvas) {
  const TRect page = GetPageRect(pageNo);
  if (page.IsEmpty()) return;
  TDVBackground* background = GetBackground();
  if (background && background->HasVisibleImage()) {
    TDVScreenAndDevice sad;
    GetDeviceScaling(sad);
    background->Print(canvas, page, this, 0, IsTransparent() ? platform::clNone : GetColor(), sad, page);
    return;
  }
  if (IsTransparent()) return;
  const platform::TColor color = ConvertBackColorByMode(GetColor(), GetColorMode());
  if (color == platform::clNone) return;
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(page);
}

namespace {

// The grey printing mode turns what an item drew into grey levels, one row at a time.
void GreyPrintedBitmap(TBitmap& bitmap) {
  platform::TDib& dib = *bitmap.Dib();
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x)
      dib.SetPixelValue(x, y, dib.ColorToValue(ColorToGray(dib.PixelColor(x, y))));
}

}  // namespace

uint32_t TCustomPrintableDVData::GetState() const {
  return (TDocViewDVData::GetState() & ~dvstMainViewData) | dvstItemsMakeDrawLines | dvstKeepControls;
}

// The colour is looked up in steps, paragraph, document, then white, so the bitmap has a defined
// fill before the item is drawn. left and top only tell backItem where the bitmap lies on the
// paper: 50 by 20 pixels at 300, 400 stand for the rectangle 300, 400, 350, 420.
void TCustomPrintableDVData::DrawBackToBitmap(int left, int top, TBitmap& bitmap, int paraNo, int colorMode,
                                              TCustomDVItemInfo* backItem, int backKind) {
  const TDVStyle* sheet = GetDVStyle();
  TColor color = platform::clNone;
  if (sheet && paraNo >= 0 && paraNo < sheet->ParaStyles().Count())
    color = sheet->ParaStyles().Items(paraNo)->Background().Color();
  if (color == platform::clNone) color = IsTransparent() ? platform::clNone : GetColor();
  if (color == platform::clNone) color = platform::clWhite;
  const TRect area(0, 0, bitmap.Width(), bitmap.Height());
  bitmap.Canvas().Brush()->SetStyle(platform::bsSolid);
  bitmap.Canvas().Brush()->SetColor(ConvertBackColorByMode(color, colorMode));
  bitmap.Canvas().FillRect(area);
  if (backItem && backKind != 0)
    backItem->PrintBackground(bitmap.Canvas(), area, backKind, colorMode,
                              TRect(left, top, left + bitmap.Width(), top + bitmap.Height()));
}

bool TCustomPrintableDVData::PrintItemPiece(TCanvas& canvas, int line, int dx, int dy) {
  TDVDrawLineInfo& d = *DrawLines().GetItem(line);
  TCustomDVItemInfo& item = *GetItem(d.ItemNo);
  // The part of a piece split over pages this page shows: the one it starts with on its first
  // line, the first one anywhere else.
  auto* multi = dynamic_cast<TDVMultiDrawItemInfo*>(&d);
  int partNo = -1;
  // Parts are numbered from 0 here. When a page begins with StartPart 3, its first line shows part
  // 2; a split piece further down begins on this page and shows part 0. A piece that is not split
  // keeps -1.
  if (multi && multi->PartsList.Count() > 1) partNo = line == FDrawFirstLine && FDrawFirstPart > 0 ? FDrawFirstPart : 0;
  const TDVMultiDrawItemPart* part = multi ? multi->Part(partNo) : nullptr;
  if (!part) partNo = -1;
  // A continued part stands at the top of the printed area.
  const int y = partNo > 0 ? GetPrintRect(FDrawingPage).Top : d.Top + dy;
  const int x = d.Left + dx;
  if (!item.GetItemFlag(dvifPrintToBitmap)) {
    item.Print(canvas, x, y, partNo, &d, this);
    return true;
  }
  TDVScreenAndDevice sad;
  GetDeviceScaling(sad);
  // The spacing around the item is scaled to the device and kept out of the box the bitmap is
  // stretched into.
  const int sx = XToDevice(item.GetHorzSpacing(), sad), sy = YToDevice(item.GetVertSpacing(), sad);
  int rows = item.GetHeight();
  int top = y + sy, height = d.Height - 2 * sy;
  // Only the outer edges of a split piece carry spacing: the first part loses sy at its top, the
  // last one at its bottom. With sy 10 and parts of 500, 500 and 300 the drawn heights are 490,
  // 500 and 290.
  if (part) {
    const bool lastPart = partNo == multi->PartsList.Count() - 1;
    top = y + (partNo == 0 ? sy : 0);
    height = part->Height - (partNo == 0 ? sy : 0) - (lastPart ? sy : 0);
    // The bitmap gets just the rows of this slice, not the height of the whole picture.
    if (const auto* slice = dynamic_cast<const TDVImagePrintPart*>(part)) rows = slice->ImgHeight;
  }
  const int width = d.Width - 2 * sx;
  // An empty bitmap or box counts as printed, with nothing drawn.
  if (item.GetWidth() <= 0 || rows <= 0 || width <= 0 || height <= 0) return true;
  TBitmap bitmap;
  bitmap.SetSize(item.GetWidth(), rows);
  // The order matters: the fill goes under the item, and greying comes last so that it covers
  // both. No background item is passed here; a transparent TRectPtblDVData puts in its own.
  DrawBackToBitmap(x + sx, top, bitmap, item.ParaNo, GetColorMode(), nullptr, 0);
  item.DrawForPrint(bitmap, part, this);
  if (GetColorMode() == 2) GreyPrintedBitmap(bitmap);
  canvas.StretchDraw(TRect(x + sx, top, x + sx + width, top + height), &bitmap);
  return true;
}

void TCustomPrintableDVData::DrawPage(int pageNo, TCanvas& canvas, bool, bool) {
  if (!GetDVStyle()) throw EDocViewError("Style of printable TDocView component is not assigned");
  int first = 0, firstPart = -1, last = -1;
  GetDrawLineRange(pageNo, first, firstPart, last);
  const int pageTop = GetPageTop(pageNo);
  const int left = GetPageLeftOffset();
  FDrawingPage = pageNo;
  FDrawFirstLine = first;
  FDrawFirstPart = firstPart;
  // The handle has to exist before its state can be saved.
  canvas.RequiredState(TCanvas::csHandleValid);
  const platform::HDC dc = canvas.Handle();
  const int saved = platform::SaveDC(dc);
  // Runs on exceptions too. Restoring the device context lifts the clipping set below, and
  // resetting the first part keeps a later piece from being taken for a continued one.
  platform::TScopeGuard restore([&] {
    platform::RestoreDC(dc, saved);
    FDrawingPage = 0;
    FDrawFirstPart = -1;
  });
  DoPageStart(pageNo);
  DrawPageBackground(pageNo, canvas);
  // The page fill can leave a solid brush in the page colour, so the brush is cleared before the
  // lines are drawn.
  canvas.Brush()->SetStyle(platform::bsClear);
  // Lines wider than the paper's printable area are cut at its edges.
  if (const TRect area = GetPrintRect(pageNo); !area.IsEmpty())
    platform::IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
  // A page that goes on with a split piece: the piece's part first, then the lines below it.
  int from = first, top = pageTop;
  // The continued part and the lines after it need different tops. With 300 above the printed
  // area, a page whose StartY2 is 2000 has a second top of 1700, so a line at 2600 lands at 900,
  // right below a part of 600.
  if (firstPart > 0 && first <= last) {
    PaintLineRange(canvas, first, first, left, -pageTop, true, GetColorMode());
    ++from;
    top = GetPageTop2(pageNo);
  }
  PaintLineRange(canvas, from, last, left, -top, true, GetColorMode());
  // What the print component hears of the page: its hyperlinks and the checkpoints it starts.
  for (int i = std::max(0, from); i <= last && i < DrawLines().Count(); ++i) {
    // Starting at from leaves out a continued piece, so its link is reported only on the page
    // where the piece begins.
    const TDVDrawLineInfo& d = *DrawLines().GetItem(i);
    TCustomDVItemInfo& item = *GetItem(d.ItemNo);
    if (item.GetItemFlagForStyle(dvisfJump, GetDVStyle()))
      DoHyperlinkPrinted(FirstJumpNo + item.JumpID,
                         TRect(d.Left + left, d.Top - top, d.Left + d.Width + left, d.Top + d.Height - top));
    // An item broken over several lines has its checkpoint reported once, at its first draw line.
    if (item.Checkpoint() && item.DrawItemNo == i)
      DoCheckpointPrinted(item.Checkpoint(), d.Top - top, d.Left + left);
  }
  // Still inside the saved state: the guard restores the canvas after this call.
  DoPageEnd(pageNo);
}

}  // namespace richdoc
