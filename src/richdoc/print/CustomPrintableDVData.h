#pragma once
// Document data laid out and drawn page by page on a printer (or any canvas standing for one):
// the page collection says where each page starts, DrawPage draws the draw lines of one page
// moved to the paper's offsets, with the page background and the paragraph backs of the page.
#include <memory>

#include "platform/base/Geometry.h"
#include "richdoc/support/DVCollection.h"
#include "richdoc/view/DocViewDVData.h"

namespace platform {
class TBitmap;
}

namespace richdoc {

// Where a page starts: the document y of its top, its first draw line and the part of that line
// (1-based; above 1 the line continues from the page before), and the y the page's lines take
// once that part is drawn.
class TDVPageInfo : public TDVCollectionItem {
public:
  std::string ClassName() const override { return "TDVPageInfo"; }
  // Copies StartY and StartDrawItemNo.
  void Assign(const platform::TPersistent* source) override;
  int32_t StartY = 0;
  int32_t StartDrawItemNo = 0;
  int32_t StartPart = 1;
  int32_t StartY2 = 0;
};

class TDVPageCollection : public TDVCollection {
public:
  TDVPageCollection() : TDVCollection([] { return std::make_unique<TDVPageInfo>(); }) {}
  TDVPageInfo* Items(int index) const { return static_cast<TDVPageInfo*>(GetItem(index)); }
  TDVPageInfo* Add() { return static_cast<TDVPageInfo*>(AddItem()); }
};

class TCustomPrintableDVData : public TDocViewDVData {
public:
  explicit TCustomPrintableDVData(TCustomDocView* view) : TDocViewDVData(view) {}
  std::string ClassName() const override { return "TCustomPrintableDVData"; }

  // --- what drawing a page asks (the page geometry of the print settings) ---------------------
  virtual int GetPrintableAreaLeft() const { return 0; }
  // Document y at the paper's top for a page (pages are 1-based), and the y used once the
  // page's first continued part is drawn.
  virtual int GetPageTop(int /*pageNo*/) const { return 0; }
  virtual int GetPageTop2(int /*pageNo*/) const { return 0; }
  // Extra top margin of the first page.
  virtual int GetFirstPageTopMargin() const { return 0; }
  virtual void DoPageStart(int /*pageNo*/) {}
  virtual void DoPageEnd(int /*pageNo*/) {}
  // The draw lines of a page: first (and the part of it the page starts with, -1 none) .. last.
  virtual void GetDrawLineRange(int pageNo, int& firstLine, int& firstPart, int& lastLine) const;
  virtual void CheckPageNo(int /*pageNo*/) const {}
  // 0 colours as they are, 1 printer colours, 2 grey, other values black on white.
  virtual int GetColorMode() const { return 1; }
  virtual void DoHyperlinkPrinted(int /*id*/, const platform::TRect& /*area*/) {}
  virtual void DoCheckpointPrinted(TDVCPInfo* /*checkpoint*/, int /*y*/, int /*x*/) {}
  // Added to every x drawn.
  virtual int GetPageLeftOffset() const { return 0; }
  // The paper area DrawPage fills with the page background and clips the lines to.
  virtual platform::TRect GetPageRect(int /*pageNo*/) const { return {}; }
  virtual platform::TRect GetPrintRect(int pageNo) const { return GetPageRect(pageNo); }
  virtual bool IsTransparent() const { return false; }
  // Draws page pageNo (the first drawing flag and the second are the print component's; they do
  // not change what is drawn here). A page that starts inside a piece split over pages draws that
  // part at the top of its printed area and its further lines below it (at the page's second
  // top); a split piece at the page's end draws its first part. Non-text items are printed at
  // the device's resolution: pictures, controls and bullets through a bitmap of their own size
  // stretched to their scaled box (in grey in the grey colour mode), the others by their Print. Raises EDocViewError without a
  // style sheet.
  virtual void DrawPage(int pageNo, platform::TCanvas& canvas, bool firstDrawing, bool secondDrawing);
  // Fills the bitmap a non-text item is printed through (at left, top of the paper): the colour
  // of its paragraph (paraNo, -1 none) when set, else the document colour (white for none);
  // then, when backItem is given and backKind is not 0, that item prints its background over it
  // (a table under the pieces of its printed cells).
  virtual void DrawBackToBitmap(int left, int top, platform::TBitmap& bitmap, int paraNo, int colorMode,
                                TCustomDVItemInfo* backItem, int backKind);

  // The view's state, except that this is not the view's own document, items make the draw line
  // records (pieces that split over pages), and controls stay where the view has them.
  uint32_t GetState() const override;

  // The device the document is laid out for (null: the view's canvas).
  platform::TCanvas* PrinterCanvas() const { return FPrinterCanvas; }
  void SetPrinterCanvas(platform::TCanvas* canvas) { FPrinterCanvas = canvas; }
  int DrawingPage() const { return FDrawingPage; }

  // Laid out for the paper (its margins are the page offsets), never scrolled, never focused,
  // repainting nothing.
  int GetLeftMargin() const override { return 0; }
  int GetRightMargin() const override { return 0; }
  int GetTopMargin() const override { return 0; }
  int GetBottomMargin() const override { return 0; }
  int GetMinTextWidth() const override { return 0; }
  int GetMaxTextWidth() const override { return 0; }
  platform::TCanvas* GetCanvas() override;
  int GetVAlignOffset() const override { return 0; }
  int GetHScrollPos() const override { return 0; }
  int GetVScrollPos() const override { return 0; }
  void ScrollTo(int, bool) override {}
  void SetHScrollPos(int) override {}
  void SetDocumentAreaSize(int, int, bool) override {}
  void AdjustVerticalStep() override {}
  bool IsControlFocused() const override { return false; }
  void InvalidateRect(const platform::TRect&) override {}
  void InvalidateControl() override {}
  void UpdateControl() override {}
  bool IsMainViewData() const override { return false; }

protected:
  // Fills the page area with the background picture or the document colour.
  void DrawPageBackground(int pageNo, platform::TCanvas& canvas);
  bool PrintItemPiece(platform::TCanvas& canvas, int line, int dx, int dy) override;

private:
  platform::TCanvas* FPrinterCanvas = nullptr;
  int FDrawingPage = 0;
  int FDrawFirstLine = 0;   // the page's first line while a page is drawn
  int FDrawFirstPart = -1;  // and the part of it the page starts with
};

}  // namespace richdoc
