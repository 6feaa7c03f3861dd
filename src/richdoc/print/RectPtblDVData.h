#pragma once
// A document printed inside a rectangle of another printed page (a table cell, say): it shows the
// items of a source document, laid out for its own width, at the parent page's offsets plus its
// own, with the parent's canvas, colour mode and scaling; what it prints is reported to the parent.
#include "richdoc/print/CustomPrintableDVData.h"

namespace richdoc {

class TRectPtblDVData : public TCustomPrintableDVData {
public:
  // Takes over the source's items (they stay the source's).
  TRectPtblDVData(TCustomDocView* view, TCustomPrintableDVData* parent, TCustomDVData& source);
  std::string ClassName() const override { return "TRectPtblDVData"; }

  TCustomDVData* Source() const { return FSource; }
  TCustomPrintableDVData* ParentPrintable() const { return FParent; }
  int X = 0, Y = 0, DX = 0, DY = 0;
  int Width = 0, Height = 0;
  bool Transparent = false;
  platform::TColor Color = platform::clNone;
  // The item under the rectangle (a table under its cell) and the kind of background it prints
  // under pieces printed through bitmaps when the rectangle is transparent.
  TCustomDVItemInfo* BackgroundItem = nullptr;
  int BackgroundKind = 0;

  bool BorrowsItems() const override { return true; }
  TCustomDVData* GetParentData() const override { return FParent; }
  int GetPageLeftOffset() const override { return X + DX; }
  int GetPageTop(int) const override { return -(Y + DY); }
  void GetDrawLineRange(int pageNo, int& firstLine, int& firstPart, int& lastLine) const override;
  bool IsTransparent() const override { return Transparent; }
  platform::TColor GetColor() const override;
  platform::TRect GetPageRect(int pageNo) const override;
  int GetColorMode() const override { return FParent ? FParent->GetColorMode() : 1; }
  void GetDeviceScaling(TDVScreenAndDevice& sad) const override;
  platform::TCanvas* GetCanvas() override;
  void DoHyperlinkPrinted(int id, const platform::TRect& area) override;
  void DoCheckpointPrinted(TDVCPInfo* checkpoint, int y, int x) override;
  void DoPageStart(int pageNo) override;
  void DoPageEnd(int pageNo) override;
  // Transparent and without a paragraph colour: the parent's background, with the item under the
  // rectangle printing its own over it.
  void DrawBackToBitmap(int left, int top, platform::TBitmap& bitmap, int paraNo, int colorMode,
                        TCustomDVItemInfo* backItem, int backKind) override;

  int GetAreaWidth() const override { return Width; }
  int GetViewWidth() const override { return Width; }
  int GetViewHeight() const override { return Height; }

private:
  TCustomPrintableDVData* FParent;
  TCustomDVData* FSource;
};

}  // namespace richdoc
