/*
 * Prints a borrowed document inside a rectangle of a parent page. The rectangle's position serves
 * as the page offset, so the inherited DrawPage places the lines directly in paper coordinates.
 * Canvas, scaling and print notices go through the parent when there is one.
 */
#include "richdoc/print/RectPtblDVData.h"

#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/ParaInfo.h"

namespace richdoc {

// Parent and source are held as plain pointers, so both must outlive this object; the parent may
// be null.
TRectPtblDVData::TRectPtblDVData(TCustomDocView* view, TCustomPrintableDVData* parent, TCustomDVData& source)
    : TCustomPrintableDVData(view), FParent(parent), FSource(&source) {
  BorrowItemsOf(source);
}

// The rectangle has no pages of its own: whatever the page number, the range holds all lines.
void TRectPtblDVData::GetDrawLineRange(int, int& firstLine, int& firstPart, int& lastLine) const {
  TCustomPrintableDVData::GetDrawLineRange(0, firstLine, firstPart, lastLine);
}

platform::TColor TRectPtblDVData::GetColor() const { return Color; }

// GetPrintRect falls back to this rectangle, so it is both filled and clipped to. X 100, DX 5 and
// Width 50 give 105 to 155.
platform::TRect TRectPtblDVData::GetPageRect(int) const {
  const int left = X + DX, top = Y + DY;
  return platform::TRect(left, top, left + Width, top + Height);
}

void TRectPtblDVData::GetDeviceScaling(TDVScreenAndDevice& sad) const {
  if (FParent) FParent->GetDeviceScaling(sad);
  else TCustomPrintableDVData::GetDeviceScaling(sad);
}

platform::TCanvas* TRectPtblDVData::GetCanvas() {
  return FParent ? FParent->GetCanvas() : TCustomPrintableDVData::GetCanvas();
}

// The area already includes this rectangle's offsets, so it is passed on unchanged.
void TRectPtblDVData::DoHyperlinkPrinted(int id, const platform::TRect& area) {
  if (FParent) FParent->DoHyperlinkPrinted(id, area);
}

void TRectPtblDVData::DoCheckpointPrinted(TDVCPInfo* checkpoint, int y, int x) {
  if (FParent) FParent->DoCheckpointPrinted(checkpoint, y, x);
}

void TRectPtblDVData::DoPageStart(int pageNo) {
  if (FParent) FParent->DoPageStart(pageNo);
}

void TRectPtblDVData::DoPageEnd(int pageNo) {
  if (FParent) FParent->DoPageEnd(pageNo);
}

void TRectPtblDVData::DrawBackToBitmap(int left, int top, platform::TBitmap& bitmap, int paraNo, int colorMode,
                                       TCustomDVItemInfo* backItem, int backKind) {
  const TDVStyle* sheet = GetDVStyle();
  const bool paraColor = sheet && paraNo >= 0 && paraNo < sheet->ParaStyles().Count() &&
                         sheet->ParaStyles().Items(paraNo)->Background().Color() != platform::clNone;
  // The paragraph has no colour to offer, so -1 goes to the parent, and this rectangle's
  // BackgroundItem replaces the caller's backItem. left and top are paper coordinates and hold for
  // the parent as well.
  if (!paraColor && Transparent && FParent) {
    FParent->DrawBackToBitmap(left, top, bitmap, -1, colorMode, BackgroundItem, BackgroundKind);
    return;
  }
  TCustomPrintableDVData::DrawBackToBitmap(left, top, bitmap, paraNo, colorMode, backItem, backKind);
}

}  // namespace richdoc
