#include "htmlview/images/GifStrip.h"

#include <algorithm>
#include <cstring>

namespace htmlview {

namespace {

constexpr int kMaxCellSide = 32767;

}  // namespace

TGifStrip::TGifStrip(TGif gif) : FScreenWidth(gif.ScreenWidth()), FScreenHeight(gif.ScreenHeight()) {
  const int64_t pixels = int64_t(FScreenWidth) * FScreenHeight;
  if (pixels > GifMaxPixels || FScreenWidth > kMaxCellSide || FScreenHeight > kMaxCellSide)
    RaiseGifError(gifBadBitmapImage);
  std::vector<int> paletteOf;  // colour table handle -> FPalettes index
  std::vector<TGifImageDescriptor> images = gif.TakeImages();
  FFrames.reserve(images.size());
  for (TGifImageDescriptor& image : images) {
    TFrame frame;
    // Frames may be larger than the screen or placed partly outside it, and are cut to it.
    frame.Rect = platform::TRect(image.Left, image.Top, std::min<int>(image.Left + image.Width, FScreenWidth),
                                 std::min<int>(image.Top + image.Height, FScreenHeight));
    frame.Left = image.Left;
    frame.Top = image.Top;
    frame.Width = image.Width;
    frame.Pixels = std::move(image.Pixels);
    if (const TGifExtension* control = image.GraphicControl()) {
      if (control->Transparent) frame.Transparent = control->TransparentIndex;
      frame.RestoreBackground = control->Disposal == 2;
    }
    FHasMask = FHasMask || frame.Transparent >= 0;
    const size_t handle = static_cast<size_t>(image.ColorTable);
    if (handle >= paletteOf.size()) paletteOf.resize(handle + 1, -1);
    if (paletteOf[handle] < 0) {
      paletteOf[handle] = static_cast<int>(FPalettes.size());
      const TGifColorTable& table = gif.ColorTable(image.ColorTable);
      TBgrTable& bgr = FPalettes.emplace_back();
      for (size_t i = 0; i < bgr.size(); ++i) {
        const uint32_t c = table.Colors[i];
        bgr[i] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0};
      }
    }
    frame.Palette = paletteOf[handle];
    FFrames.push_back(std::move(frame));
  }
}

std::shared_ptr<platform::TDib> TGifStrip::NewImage() const {
  return platform::TDib::Create(FScreenWidth, FScreenHeight, 24);
}

std::shared_ptr<platform::TDib> TGifStrip::NewMask() const {
  if (!FHasMask) return nullptr;
  auto mask = platform::TDib::Create(FScreenWidth, FScreenHeight, 1);
  mask->SetColorTable({platform::RgbQuad(platform::clBlack), platform::RgbQuad(platform::clWhite)});
  return mask;
}

void TGifStrip::ComposeTo(platform::TDib& image, platform::TDib* mask, int& shown, int to) const {
  to = std::clamp(to, 0, FrameCount() - 1);
  if (to < shown || shown < 0) {
    Restart(image, mask);
    shown = -1;
  }
  while (shown < to) Draw(++shown, image, mask);
}

// Black and opaque, as before frame 0.
void TGifStrip::Restart(platform::TDib& image, platform::TDib* mask) const {
  // A picture of no pixels has no bits to clear.
  if (image.ImageSize() > 0) std::memset(image.Bits(), 0, image.ImageSize());
  if (mask && mask->ImageSize() > 0) std::memset(mask->Bits(), 0, mask->ImageSize());
}

// Frame i over the picture of frame i - 1. A pixel of the transparent index is black and
// transparent in frame 0 and leaves the picture as it was in later frames; when frame i - 1
// restores the background, its rectangle turns transparent first.
void TGifStrip::Draw(int index, platform::TDib& image, platform::TDib* mask) const {
  if (index > 0 && mask && FFrames[static_cast<size_t>(index) - 1].RestoreBackground) {
    const platform::TRect r = FFrames[static_cast<size_t>(index) - 1].Rect;
    for (int y = r.Top; y < r.Bottom; ++y) {
      uint8_t* row = mask->ScanLine(y);
      for (int x = r.Left; x < r.Right; ++x) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }
  const TFrame& frame = FFrames[static_cast<size_t>(index)];
  const TBgrTable& bgr = FPalettes[static_cast<size_t>(frame.Palette)];
  const platform::TRect& r = frame.Rect;
  const int transparent = frame.Transparent;
  const int n = r.Right - r.Left;
  if (n <= 0) return;  // a frame wholly off the screen draws nothing
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* src = frame.Pixels.data() + size_t(y - frame.Top) * size_t(frame.Width) + (r.Left - frame.Left);
    uint8_t* dst = image.ScanLine(y) + 3 * r.Left;
    if (transparent < 0 && n > 0) {
      // Four bytes a pixel, the fourth overwritten by the next one; the last pixel takes three.
      for (int i = 0; i < n - 1; ++i) std::memcpy(dst + 3 * i, bgr[src[i]].data(), 4);
      std::memcpy(dst + 3 * (n - 1), bgr[src[n - 1]].data(), 3);
    } else if (transparent >= 0) {
      for (int i = 0; i < n; ++i)
        if (src[i] != transparent) std::memcpy(dst + 3 * i, bgr[src[i]].data(), 3);
        else if (index == 0) std::memset(dst + 3 * i, 0, 3);
    }
    if (!mask) continue;
    uint8_t* maskRow = mask->ScanLine(y);
    for (int i = 0, x = r.Left; i < n; ++i, ++x) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      if (src[i] != transparent) maskRow[x >> 3] &= static_cast<uint8_t>(~bit);
      else if (index == 0) maskRow[x >> 3] |= bit;
    }
  }
}

}  // namespace htmlview
