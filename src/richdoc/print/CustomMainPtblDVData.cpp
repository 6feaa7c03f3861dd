/*
 * Breaks a laid-out document into pages and answers where each page lies on the paper. FormatPages
 * converts the header distances, lays the document out and fills FPages, which GetPageTop,
 * GetPageTop2 and GetDrawLineRange then read for the drawing done by the base class. Page numbers
 * are 1-based in these calls, while FPages is indexed from 0. Paper, margins, header distances and
 * canvas have to be set before FormatPages, since changing them later does not move the page
 * starts already stored.
 */
#include "richdoc/print/CustomMainPtblDVData.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/support/MultiDrawItemInfo.h"

namespace richdoc {

using platform::TRect;

// Negative sizes and margins count as 0. The left and top margins double as the page offsets used
// when a page is drawn.
void TCustomMainPtblDVData::SetPaper(int width, int height, const TRect& margins) {
  FPaperWidth = std::max(0, width);
  FPaperHeight = std::max(0, height);
  FMargins = TRect(std::max(0, margins.Left), std::max(0, margins.Top), std::max(0, margins.Right),
                   std::max(0, margins.Bottom));
  FPageLeftOffset = FMargins.Left;
  FPageTopOffset = FMargins.Top;
}

// Kept in screen pixels: PrintHeight and the page tops go on using the old device values until
// PrepareScaling runs again.
void TCustomMainPtblDVData::SetHeaderDistances(int headerY, int footerY) {
  FHeaderY = std::max(0, headerY);
  FFooterY = std::max(0, footerY);
}

void TCustomMainPtblDVData::PrepareScaling() {
  FSad = TDVScreenAndDevice{};
  if (platform::TCanvas* canvas = PrinterCanvas()) {
    FSad = GetScreenAndDevice(*canvas);
    if (DVScreenPixelsPerInch > 0) FSad.ScreenX = FSad.ScreenY = DVScreenPixelsPerInch;
  }
  FDevHeaderY = YToDevice(FHeaderY, FSad);
  FDevFooterY = YToDevice(FFooterY, FSad);
}

int TCustomMainPtblDVData::PrintWidth() const {
  return std::max(0, FPaperWidth - FMargins.Left - FMargins.Right);
}

// Needs the converted header distances, so PrepareScaling has to come first. Paper 3000 high with
// margins of 200 and distances of 100 at top and bottom leaves 2400. The result is held to at
// least 1, so page breaking never works with a room of zero or less.
int TCustomMainPtblDVData::PrintHeight() const {
  return std::max(1, FPaperHeight - FMargins.Top - FMargins.Bottom - FDevHeaderY - FDevFooterY);
}

int TCustomMainPtblDVData::FormatPages() {
  PrepareScaling();
  FPages.Clear();
  Format(false);
  const TDVDrawLines& lines = DrawLines();
  // A document without lines has no pages at all, not one empty page.
  if (lines.Count() == 0) return 0;
  const int room = PrintHeight();
  auto newPage = [&](int line, int y) {
    TDVPageInfo* page = FPages.Add();
    page->StartY = page->StartY2 = y;
    page->StartDrawItemNo = line;
    page->StartPart = 1;
    return page;
  };
  newPage(0, 0);
  // One screen line at a time: its band is the lowest top and bottom of its pieces. Lines below a
  // split piece's last part are measured from the page's second top.
  for (int i = 0; i < lines.Count();) {
    int end = i, top = lines.GetItem(i)->Top, bottom = 0;
    bool pageBreak = false;
    for (int k = i; k < lines.Count() && (k == i || !lines.GetItem(k)->FromNewLine); ++k) {
      const TDVDrawLineInfo& d = *lines.GetItem(k);
      end = k;
      top = std::min(top, d.Top);
      bottom = std::max(bottom, d.Top + d.Height + d.ExtraSpaceBelow);
      // Only the item's first draw line counts, or an item wrapped over several lines would start
      // a page at each of them.
      pageBreak = pageBreak || (GetItem(d.ItemNo)->DrawItemNo == k && HasPageBreakBefore(d.ItemNo) &&
                                PageBreaksAllowed());
    }
    TDVDrawLineInfo& piece = *lines.GetItem(i);
    // A line of one piece that may split (a picture, a control, a table) goes on over the pages
    // it needs.
    auto* multi = end == i ? dynamic_cast<TDVMultiDrawItemInfo*>(&piece) : nullptr;
    const bool splits = multi && multi->InitSplit();
    TDVPageInfo* page = FPages.Items(FPages.Count() - 1);
    // The line a page starts with is not moved on, so a line taller than the page cannot leave an
    // empty page behind it. With a room of 1000 and a StartY2 of 2000, a bottom of 3000 still fits
    // and 3001 does not.
    if (i > page->StartDrawItemNo && (pageBreak || bottom - page->StartY2 > room)) {
      const bool staysHere = splits && !pageBreak && piece.CanSplitFirst(room - (piece.Top - page->StartY2));
      if (!staysHere) page = newPage(i, top);
    }
    if (splits) {
      const int firstNewPage = FPages.Count();
      int available = room - (piece.Top - page->StartY2);
      int above = 0;  // device pixels of the parts on earlier pages
      const TDVMultiDrawItemPartsList& parts = multi->PartsList;
      // Each round cuts the last part to the space left and opens a page for the part added; the
      // count check ends the loop if no part was added. With a room of 1000, a piece at 100 that
      // is 2500 high may be cut into 900, 1000 and 600, and its further pages then get StartY 1000
      // and 2000.
      for (int count = parts.Count(); piece.SplitLast(available) && parts.Count() > count; count = parts.Count()) {
        above += parts.Items(parts.Count() - 2)->Height;
        TDVPageInfo* next = newPage(i, piece.Top + above);
        next->StartPart = parts.Count();
        available = room;
      }
      // The lines after the piece follow its last part.
      for (int p = firstNewPage; p < FPages.Count(); ++p) {
        TDVPageInfo& continued = *FPages.Items(p);
        // Puts the piece's bottom edge one part height below the second top: for a last part of
        // 600, 100 + 2500 - 600 gives 2000, and a line at 2600 stands right below that part.
        continued.StartY2 = piece.Top + piece.Height - parts.Items(continued.StartPart - 1)->Height;
      }
    }
    i = end + 1;
  }
  return FPages.Count();
}

// False means that no valid selection is set and the limits cover the whole document. Ends past
// the last item are pulled back: 8..20 in a document of 10 items becomes 8..9.
bool TCustomMainPtblDVData::GetItemRangeLimits(int& firstItemNo, int& lastItemNo) const {
  firstItemNo = 0;
  lastItemNo = GetItemCount() - 1;
  if (FPrintSelFirst < 0 || FPrintSelLast < FPrintSelFirst) return false;
  firstItemNo = std::min(FPrintSelFirst, lastItemNo);
  lastItemNo = std::min(FPrintSelLast, lastItemNo);
  return true;
}

void TCustomMainPtblDVData::SetPrintSelection(int firstItem, int lastItem) {
  FPrintSelFirst = firstItem;
  FPrintSelLast = lastItem;
}

// With StartY 5000, a top margin of 200 and a header distance of 100 this is 4700, so the page's
// first line is drawn at 300, the top of GetPrintRect. The extra margin pushes the lines of page 1
// further down.
int TCustomMainPtblDVData::GetPageTop(int pageNo) const {
  if (pageNo < 1 || pageNo > FPages.Count()) return 0;
  int top = FPages.Items(pageNo - 1)->StartY - FPageTopOffset - FDevHeaderY;
  if (pageNo == 1) top -= GetFirstPageTopMargin();
  return top;
}

// DrawPage asks for this only when a page begins with a continued part. Page 1 never does, so the
// first page's extra margin plays no role here.
int TCustomMainPtblDVData::GetPageTop2(int pageNo) const {
  if (pageNo < 1 || pageNo > FPages.Count()) return 0;
  return FPages.Items(pageNo - 1)->StartY2 - FPageTopOffset - FDevHeaderY;
}

// The range starts out empty (0 .. -1) and stays so for a page outside the collection. StartPart
// is 1-based and firstPart 0-based, so a firstPart above 0 means a continued piece.
void TCustomMainPtblDVData::GetDrawLineRange(int pageNo, int& firstLine, int& firstPart, int& lastLine) const {
  firstLine = 0;
  firstPart = -1;
  lastLine = -1;
  if (pageNo < 1 || pageNo > FPages.Count()) return;
  const TDVPageInfo& page = *FPages.Items(pageNo - 1);
  firstLine = page.StartDrawItemNo;
  firstPart = page.StartPart - 1;
  if (pageNo == FPages.Count()) {
    lastLine = DrawLines().Count() - 1;
    return;
  }
  // The 1-based pageNo is also the 0-based index of the page after it.
  const TDVPageInfo& next = *FPages.Items(pageNo);
  // The next page's first line is this page's last when the next page only continues it.
  lastLine = next.StartPart > 1 ? next.StartDrawItemNo : next.StartDrawItemNo - 1;
}

void TCustomMainPtblDVData::CheckPageNo(int pageNo) const {
  if (pageNo < 1 || pageNo > FPages.Count()) throw EDocViewError("Invalid page number is specified for printing");
}

TRect TCustomMainPtblDVData::GetPageRect(int) const { return TRect(0, 0, FPaperWidth, FPaperHeight); }

TRect TCustomMainPtblDVData::GetPrintRect(int) const {
  return TRect(FMargins.Left, FMargins.Top + FDevHeaderY, FMargins.Left + PrintWidth(),
               FMargins.Top + FDevHeaderY + PrintHeight());
}

void TCustomMainPtblDVData::DrawPage(int pageNo, platform::TCanvas& canvas, bool firstDrawing, bool secondDrawing) {
  if (pageNo < 1 || pageNo > FPages.Count()) return;
  TCustomPrintableDVData::DrawPage(pageNo, canvas, firstDrawing, secondDrawing);
}

void TCustomMainPtblDVData::Clear() {
  TCustomPrintableDVData::Clear();
  FPages.Clear();
  FPrintSelFirst = FPrintSelLast = -1;
}

}  // namespace richdoc
