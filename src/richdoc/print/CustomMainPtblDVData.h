#pragma once
// A whole document printed on pages: the paper's size and margins, the page collection made by
// breaking the formatted document into pages, and the draw line range and paper position of
// every page.
#include "richdoc/print/CustomPrintableDVData.h"

namespace richdoc {

class TCustomMainPtblDVData : public TCustomPrintableDVData {
public:
  explicit TCustomMainPtblDVData(TCustomDocView* view) : TCustomPrintableDVData(view) {}
  std::string ClassName() const override { return "TCustomMainPtblDVData"; }

  TDVPageCollection& Pages() { return FPages; }
  const TDVPageCollection& Pages() const { return FPages; }
  int PageCount() const { return FPages.Count(); }

  // The paper (device pixels) and the margins of its printed area.
  void SetPaper(int width, int height, const platform::TRect& margins);
  int PaperWidth() const { return FPaperWidth; }
  int PaperHeight() const { return FPaperHeight; }
  // Header and footer distances (screen pixels; converted to the device by PrepareScaling).
  void SetHeaderDistances(int headerY, int footerY);
  // Reads the device scaling from the printer canvas (the screen resolution from the
  // document-wide setting when one is made) and converts the header distances.
  void PrepareScaling();
  // Lays the document out on the printer canvas for the printed area and breaks it into pages:
  // a screen line that does not fit below the lines of a page starts the next one, and so does
  // an item with a page break before it. A line that is one piece that may split (a picture, a
  // control, a table) is cut where its record allows: its first part stays on the page it starts
  // when the record says so, else it starts the next page; the rest goes on over as many pages
  // as it needs, each starting with the next part at the top of its printed area, the lines after
  // it following its last part. Answers the page count.
  int FormatPages();

  // Printing a selection: only items first..last are laid out (-1 -1: the whole document).
  bool GetItemRangeLimits(int& firstItemNo, int& lastItemNo) const override;
  int PrintSelFirstItem() const { return FPrintSelFirst; }
  int PrintSelLastItem() const { return FPrintSelLast; }
  void SetPrintSelection(int firstItem, int lastItem);
  void SetTransparent(bool value) { FTransparent = value; }
  bool IsTransparent() const override { return FTransparent; }
  void SetColorMode(int value) { FColorMode = value; }
  int GetColorMode() const override { return FColorMode; }
  int PageLeftOffset() const { return FPageLeftOffset; }
  int PageTopOffset() const { return FPageTopOffset; }

  void GetDeviceScaling(TDVScreenAndDevice& sad) const override { sad = FSad; }
  int GetPageLeftOffset() const override { return FPageLeftOffset; }
  int GetPageTop(int pageNo) const override;
  int GetPageTop2(int pageNo) const override;
  void GetDrawLineRange(int pageNo, int& firstLine, int& firstPart, int& lastLine) const override;
  // Raises EDocViewError outside 1 .. page count.
  void CheckPageNo(int pageNo) const override;
  platform::TRect GetPageRect(int pageNo) const override;
  platform::TRect GetPrintRect(int pageNo) const override;
  // Does nothing unless 1 <= pageNo <= page count.
  void DrawPage(int pageNo, platform::TCanvas& canvas, bool firstDrawing, bool secondDrawing) override;
  // Also forgets the pages and the print-selection range.
  void Clear() override;

  // The printed area is the document's room; the paper's margins are the page offsets.
  int GetAreaWidth() const override { return PrintWidth(); }
  int GetViewWidth() const override { return PrintWidth(); }
  int GetViewHeight() const override { return PrintHeight(); }

private:
  int PrintWidth() const;
  int PrintHeight() const;

  TDVPageCollection FPages;
  int FPrintSelFirst = -1;
  int FPrintSelLast = -1;
  bool FTransparent = false;
  int FPageLeftOffset = 0;
  int FPageTopOffset = 0;
  int FColorMode = 1;
  TDVScreenAndDevice FSad;
  int FHeaderY = 0, FFooterY = 0;              // screen pixels
  int FDevHeaderY = 0, FDevFooterY = 0;        // device pixels
  int FPaperWidth = 0, FPaperHeight = 0;
  platform::TRect FMargins;
};

}  // namespace richdoc
