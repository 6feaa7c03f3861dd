#pragma once
// Drives a masked effect frame by frame without the engine: old and new pictures with a pattern
// that differs in every pixel, a work bitmap, and a "screen" bitmap that the effect's frames are
// copied to as the engine would copy them. After every frame it checks that no pixel of the
// screen moved away from the new picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "transitions/engine/MaskedTransition.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

inline uint32_t OldPixel(int x, int y) { return 0xA00000u | static_cast<uint32_t>((x + y * 5) & 0xFF); }
inline uint32_t NewPixel(int x, int y) { return 0x004400u | static_cast<uint32_t>((x * 3 + y) & 0xFF); }

// Opens up the frame protocol of an effect class.
template <class TEffect>
class TDriven : public TEffect {
public:
  using TEffect::DirtyRects;
  using TEffect::DrawFrame;
  using TEffect::Finalize;
  using TEffect::GetFrameCount;
  using TEffect::Initialize;
  using TEffect::Mask;
  using TEffect::PaintEnabled;
  using TEffect::SetUnUpdateRect;
  using TEffect::SetUpdateRect;
  using TEffect::UnUpdateRect;
  using TEffect::UpdateRect;
  // One frame's shape and rectangles, drawn with black.
  void DrawMaskForTest(TBitmap* mask, int frame, int step, TTETransitionData& data) {
    mask->Canvas().Brush()->SetColor(clBlack);
    mask->Canvas().Pen()->SetColor(clBlack);
    this->DrawMask(mask, frame, step, 0, frame - step, data, true, true);
  }
};

struct TDrivenRun {
  int FrameCount = 0;
  int Regressions = 0;                  // pixels that moved away from the new picture
  std::vector<TPoint> Unrevealed;      // not the new picture after the last frame drawn
};

class TMaskedDriver {
public:
  TMaskedDriver(int width, int height) : FWidth(width), FHeight(height) {}

  // Runs frames step, 2 step, ... below the frame count (as the engine does, which leaves the
  // last position to its final copy of the new picture).
  // inspect sees the run before the pass ends.
  template <class TEffect>
  TDrivenRun Run(TDriven<TEffect>& effect, int step, const std::function<void(const TDrivenRun&)>& inspect = {}) {
    const int aligned = effect.AlignWorkWidth(FWidth);
    const TPixelFormat format = effect.GetWorkPixelFormat();
    auto old = Picture(aligned, format, OldPixel);
    auto neu = Picture(aligned, format, NewPixel);
    TBitmap work;
    SetupBitmap(&work, 0, aligned, format, FHeight);
    Screen = Picture(FWidth, pf32bit, OldPixel);
    TTETransitionData data;
    data.Bitmap = &work;
    data.SrcImage = old.get();
    data.DstImage = neu.get();
    data.RenderCanvas = &Screen->Canvas();
    data.Width = FWidth;
    data.Height = FHeight;
    data.PixelFormat = format;
    TDrivenRun run;
    effect.Initialize(data, run.FrameCount);
    std::vector<int> distance(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
    Measure(distance, nullptr);
    int prev = 0;
    for (int frame = step; frame < run.FrameCount; frame += step) {
      effect.DrawFrame(data, frame, frame - prev, run.FrameCount, prev);
      prev = frame;
      Paint(effect, work);
      Measure(distance, &run.Regressions);
    }
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x)
        if (Screen->Dib()->PixelValue(x, y) != NewPixel(x, y)) run.Unrevealed.push_back({x, y});
    if (inspect) inspect(run);
    effect.Finalize(data);
    return run;
  }

  std::unique_ptr<TBitmap> Screen;

private:
  std::unique_ptr<TBitmap> Picture(int width, TPixelFormat format, uint32_t (*pixel)(int, int)) {
    auto bitmap = std::make_unique<TBitmap>();
    SetupBitmap(bitmap.get(), 0, width, format, FHeight);
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < width; ++x) bitmap->Dib()->SetPixelValue(x, y, pixel(x, y));
    return bitmap;
  }

  // What the engine copies of a frame to the render window.
  template <class TEffect>
  void Paint(TDriven<TEffect>& effect, TBitmap& work) {
    if (!effect.PaintEnabled()) return;
    const TRect all{0, 0, FWidth, FHeight};
    const auto copy = [&](const TRect& r, const TRect& leaveOut) {
      const TRect area = r.Intersect(all);
      for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
          if (!(x >= leaveOut.Left && x < leaveOut.Right && y >= leaveOut.Top && y < leaveOut.Bottom))
            Screen->Dib()->SetPixelValue(x, y, work.Dib()->PixelValue(x, y));
    };
    TFCDirtyRects* dirty = effect.DirtyRects();
    if (dirty && dirty->Count() >= 2) {
      for (int i = 0; i < dirty->Count(); ++i) copy(dirty->GetRect(i), TRect());
    } else {
      copy(effect.UpdateRect() == TRect() ? all : effect.UpdateRect(), effect.UnUpdateRect());
    }
    effect.SetUpdateRect(TRect());
    effect.SetUnUpdateRect(TRect());
    if (dirty && dirty->AutoClear()) dirty->Clear();
  }

  // Per pixel, how far the screen is from the new picture; counts pixels that got farther.
  void Measure(std::vector<int>& distance, int* regressions) {
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x) {
        const uint32_t s = Screen->Dib()->PixelValue(x, y);
        const uint32_t n = NewPixel(x, y);
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
          d += std::abs(static_cast<int>((s >> shift) & 0xFF) - static_cast<int>((n >> shift) & 0xFF));
        int& before = distance[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)];
        if (regressions && d > before) ++*regressions;
        before = d;
      }
  }

  int FWidth;
  int FHeight;
};

}  // namespace transitions
