/*
 * Stands in for a document view by answering the queries of TCustomDVFormattedData from plain
 * fields and constants. The constructor sizes the bitmap to the view and GetCanvas hands out that
 * bitmap's canvas, so what is drawn can be read back from Bitmap. Tests steer the host through its
 * public fields, since the scrolling and area-size setters do nothing.
 */
#pragma once
// A document host for tests and benchmarks: a view ViewWidth x ViewHeight with equal margins on
// every side, scrolled to VPos, measuring and drawing on a bitmap of its own.
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/styles/DVStyle.h"

class TBitmapHostData : public richdoc::TCustomDVFormattedData {
public:
  // The style is kept as a bare pointer and not freed here, so it must outlive the host's use of
  // it.
  TBitmapHostData(richdoc::TDVStyle* style, int viewWidth, int viewHeight, int margin = 0,
                  richdoc::TDVOptions options = 0)
      : ViewWidth(viewWidth), ViewHeight(viewHeight), FStyle(style), FMargin(margin), FOptions(options) {
    Bitmap.SetSize(viewWidth, viewHeight);
  }
  richdoc::TDVStyle* GetDVStyle() const override { return FStyle; }
  richdoc::TDVOptions GetOptions() const override { return FOptions; }
  richdoc::TDVFOptions GetDVFOptions() const override { return DVFOptions; }
  void SetDVFOptions(richdoc::TDVFOptions value) override { DVFOptions = value; }
  uint32_t GetState() const override { return 0x0503; }
  // Discarded, so GetState reports the same value throughout.
  void SetState(uint32_t) override {}
  int GetAreaWidth() const override { return ViewWidth; }
  int GetLeftMargin() const override { return FMargin; }
  int GetRightMargin() const override { return FMargin; }
  int GetTopMargin() const override { return FMargin; }
  int GetBottomMargin() const override { return FMargin; }
  int GetMinTextWidth() const override { return 0; }
  int GetMaxTextWidth() const override { return 0; }
  int GetViewWidth() const override { return ViewWidth; }
  int GetViewHeight() const override { return ViewHeight; }
  void SetDocumentAreaSize(int, int, bool) override {}
  void AdjustVerticalStep() override {}
  int GetVScrollPos() const override { return VPos; }
  // Scroll requests leave VPos as it is; a test moves the view by setting VPos itself.
  void ScrollTo(int, bool) override {}
  void SetHScrollPos(int) override {}
  int GetVSmallStep() const override { return 10; }
  richdoc::TDVBackground* GetBackground() override { return nullptr; }
  platform::TCanvas* GetCanvas() override { return &Bitmap.Canvas(); }
  platform::TColor GetColor() const override { return Back; }

  // Changing either size later does not resize Bitmap, which is sized once in the constructor.
  int ViewWidth;
  int ViewHeight;
  int VPos = 0;
  platform::TColor Back = platform::clWhite;
  richdoc::TDVFOptions DVFOptions = 0;
  platform::TBitmap Bitmap;

private:
  richdoc::TDVStyle* FStyle;
  int FMargin;
  richdoc::TDVOptions FOptions;
};
