#pragma once
// The frames of a decoded GIF, composed one over the other on demand: the picture as it stands
// after frame i is frame 0 and each later frame drawn in turn over the one before, at the size of
// the logical screen, with a monochrome mask (1 = transparent) when any frame has a transparent
// colour. One canvas (and its mask) is enough to show the frames in order: moving on draws only
// the next frames' rectangles, and only going back starts over from frame 0. The strip itself
// holds the frames' colour indices, and is shared by every picture that shows them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "htmlview/images/Gif.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Dib.h"

namespace htmlview {

class TGifStrip {
public:
  // Takes the frames' pixels over. Raises the decoder's bad-picture error when the canvas would
  // pass GifMaxPixels or be wider or higher than a bitmap may be.
  explicit TGifStrip(TGif gif);

  int ScreenWidth() const { return FScreenWidth; }
  int ScreenHeight() const { return FScreenHeight; }
  int FrameCount() const { return static_cast<int>(FFrames.size()); }
  bool HasMask() const { return FHasMask; }

  // A new canvas: 24 bits, and a 1-bit mask with a black and white colour table (null without a
  // mask), showing nothing yet (shown = -1).
  std::shared_ptr<platform::TDib> NewImage() const;
  std::shared_ptr<platform::TDib> NewMask() const;
  // Brings a canvas that shows frame shown (0-based; -1 for none yet) to frame to.
  void ComposeTo(platform::TDib& image, platform::TDib* mask, int& shown, int to) const;

private:
  struct TFrame {
    platform::TRect Rect;  // the part on the screen
    int Left = 0, Top = 0, Width = 0;
    std::vector<uint8_t> Pixels;
    int Palette = 0;       // into FPalettes
    int Transparent = -1;  // the transparent index, -1 for none
    bool RestoreBackground = false;
  };
  using TBgrTable = std::array<std::array<uint8_t, 4>, 256>;  // blue, green, red, 0

  void Restart(platform::TDib& image, platform::TDib* mask) const;
  void Draw(int frame, platform::TDib& image, platform::TDib* mask) const;

  int FScreenWidth = 0;
  int FScreenHeight = 0;
  bool FHasMask = false;
  std::vector<TFrame> FFrames;
  std::vector<TBgrTable> FPalettes;
};

}  // namespace htmlview
