#pragma once
// Small bitmaps for the pixel routines' tests, filled from a function of the pixel position, with
// a fresh transition context around each test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

class PixelsTest : public ::testing::Test {
protected:
  void SetUp() override { ResetTransitionContext(); }
  void TearDown() override { ResetTransitionContext(); }

  // A bitmap whose pixel (x, y) stores value(x, y) as the format packs it.
  static std::unique_ptr<TBitmap> Make(int width, int height, TPixelFormat format,
                                       const std::function<uint32_t(int x, int y)>& value) {
    auto bitmap = std::make_unique<TBitmap>();
    SetupBitmap(bitmap.get(), 0, width, format, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bitmap->Dib()->SetPixelValue(x, y, value(x, y));
    return bitmap;
  }
  static uint32_t Value(TBitmap& bitmap, int x, int y) { return bitmap.Dib()->PixelValue(x, y); }
  // The same byte in every byte of a 32-bit word (the fourth included).
  static constexpr uint32_t Bytes(uint32_t b) { return b * 0x01010101u; }
};

}  // namespace transitions
