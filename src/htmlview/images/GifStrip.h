#pragma once
// The frames of a decoded GIF composed one over the other: cell i shows the picture as it stands
// after frame i, at the size of the logical screen, with a monochrome mask (1 = transparent)
// when any frame has a transparent colour.
#include <memory>
#include <vector>

#include "htmlview/images/Gif.h"
#include "platform/gfx/bitmaps/Dib.h"

namespace htmlview {

class TGifStrip {
public:
  // Raises the decoder's bad-picture error when the cells together would pass GifMaxPixels or a
  // cell is wider or higher than a bitmap may be.
  explicit TGifStrip(const TGif& gif);

  int ScreenWidth() const { return FScreenWidth; }
  int ScreenHeight() const { return FScreenHeight; }
  int FrameCount() const { return static_cast<int>(FImages.size()); }
  bool HasMask() const { return !FMasks.empty(); }

  // 24-bit cells; masks are 1-bit with a black and white colour table (null without a mask).
  const std::shared_ptr<platform::TDib>& Image(int frame) const { return FImages.at(static_cast<size_t>(frame)); }
  std::shared_ptr<platform::TDib> Mask(int frame) const {
    return HasMask() ? FMasks.at(static_cast<size_t>(frame)) : nullptr;
  }

private:
  void DrawFrame(const TGif& gif, int frame);
  void ClearMaskRect(int frame, const TGifImageDescriptor& image);

  int FScreenWidth = 0;
  int FScreenHeight = 0;
  std::vector<std::shared_ptr<platform::TDib>> FImages;
  std::vector<std::shared_ptr<platform::TDib>> FMasks;
};

}  // namespace htmlview
