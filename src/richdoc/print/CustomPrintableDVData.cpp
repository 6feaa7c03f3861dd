#include "richdoc/print/CustomPrintableDVData.h"

#include <algorithm>

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/util/DeviceUtils.h"

namespace richdoc {

using platform::TCanvas;
using platform::TRect;

void TDVPageInfo::Assign(const platform::TPersistent* source) {
  if (const auto* page = dynamic_cast<const TDVPageInfo*>(source)) {
    StartY = page->StartY;
    StartDrawItemNo = page->StartDrawItemNo;
    return;
  }
  TDVCollectionItem::Assign(source);
}

void TCustomPrintableDVData::GetDrawLineRange(int, int& firstLine, int& firstPart, int& lastLine) const {
  firstLine = 0;
  firstPart = -1;
  lastLine = DrawLines().Count() - 1;
}

TCanvas* TCustomPrintableDVData::GetCanvas() {
  return FPrinterCanvas ? FPrinterCanvas : TDocViewDVData::GetCanvas();
}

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

void TCustomPrintableDVData::DrawPage(int pageNo, TCanvas& canvas, bool, bool) {
  if (!GetDVStyle()) throw EDocViewError("Style of printable TDocView component is not assigned");
  int first = 0, firstPart = -1, last = -1;
  GetDrawLineRange(pageNo, first, firstPart, last);
  const int pageTop = GetPageTop(pageNo);
  const int left = GetPageLeftOffset();
  FDrawingPage = pageNo;
  canvas.RequiredState(TCanvas::csHandleValid);
  const platform::HDC dc = canvas.Handle();
  const int saved = platform::SaveDC(dc);
  platform::TScopeGuard restore([&] {
    platform::RestoreDC(dc, saved);
    FDrawingPage = 0;
  });
  DoPageStart(pageNo);
  DrawPageBackground(pageNo, canvas);
  canvas.Brush()->SetStyle(platform::bsClear);
  // Lines wider than the paper's printable area are cut at its edges.
  if (const TRect area = GetPrintRect(pageNo); !area.IsEmpty())
    platform::IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
  PaintLineRange(canvas, first, last, left, -pageTop, true, GetColorMode());
  // What the print component hears of the page: its hyperlinks and the checkpoints it starts.
  for (int i = std::max(0, first); i <= last && i < DrawLines().Count(); ++i) {
    const TDVDrawLineInfo& d = *DrawLines().GetItem(i);
    TCustomDVItemInfo& item = *GetItem(d.ItemNo);
    if (item.GetItemFlagForStyle(dvisfJump, GetDVStyle()))
      DoHyperlinkPrinted(FirstJumpNo + item.JumpID,
                         TRect(d.Left + left, d.Top - pageTop, d.Left + d.Width + left, d.Top + d.Height - pageTop));
    if (item.Checkpoint() && item.DrawItemNo == i && (i != first || firstPart <= 0))
      DoCheckpointPrinted(item.Checkpoint(), d.Top - pageTop, d.Left + left);
  }
  DoPageEnd(pageNo);
}

}  // namespace richdoc
