#pragma once
// The host the rich-document benchmarks format and paint in: a view ViewWidth x ViewHeight with
// 5-pixel margins, scrolled to VPos, measuring and drawing on a bitmap of its own.
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/styles/DVStyle.h"

class TBenchHostData : public richdoc::TCustomDVFormattedData {
public:
  TBenchHostData(richdoc::TDVStyle* style, int viewWidth, int viewHeight, richdoc::TDVOptions options = 0)
      : ViewWidth(viewWidth), ViewHeight(viewHeight), FStyle(style), FOptions(options) {
    FBitmap.SetSize(viewWidth, viewHeight);
  }
  richdoc::TDVStyle* GetDVStyle() const override { return FStyle; }
  richdoc::TDVOptions GetOptions() const override { return FOptions; }
  uint32_t GetState() const override { return 0x0503; }
  void SetState(uint32_t) override {}
  int GetAreaWidth() const override { return ViewWidth; }
  int GetLeftMargin() const override { return 5; }
  int GetRightMargin() const override { return 5; }
  int GetTopMargin() const override { return 5; }
  int GetBottomMargin() const override { return 5; }
  int GetMinTextWidth() const override { return 0; }
  int GetMaxTextWidth() const override { return 0; }
  int GetViewWidth() const override { return ViewWidth; }
  int GetViewHeight() const override { return ViewHeight; }
  void SetDocumentAreaSize(int, int, bool) override {}
  void AdjustVerticalStep() override {}
  int GetVScrollPos() const override { return VPos; }
  void ScrollTo(int, bool) override {}
  void SetHScrollPos(int) override {}
  int GetVSmallStep() const override { return 10; }
  richdoc::TDVBackground* GetBackground() override { return nullptr; }
  platform::TCanvas* GetCanvas() override { return &FBitmap.Canvas(); }
  platform::TColor GetColor() const override { return platform::clWhite; }

  int ViewWidth;
  int ViewHeight;
  int VPos = 0;

private:
  richdoc::TDVStyle* FStyle;
  richdoc::TDVOptions FOptions;
  platform::TBitmap FBitmap;
};
