#include "htmlview/images/GifStrip.h"

#include <algorithm>

namespace htmlview {

namespace {

constexpr int kMaxCellSide = 32767;

bool FrameTransparent(const TGifImageDescriptor& image) {
  const TGifExtension* control = image.GraphicControl();
  return control && control->Transparent;
}

void SetMaskBit(uint8_t* row, int x, bool transparent) {
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  if (transparent)
    row[x >> 3] |= bit;
  else
    row[x >> 3] &= static_cast<uint8_t>(~bit);
}

// The part of a frame inside the logical screen: frames may be larger than the screen or placed
// partly outside it, and are cut to it.
platform::TRect ClippedFrame(const TGifImageDescriptor& image, int screenWidth, int screenHeight) {
  return platform::TRect(image.Left, image.Top, std::min<int>(image.Left + image.Width, screenWidth),
                         std::min<int>(image.Top + image.Height, screenHeight));
}

}  // namespace

TGifStrip::TGifStrip(const TGif& gif) : FScreenWidth(gif.ScreenWidth()), FScreenHeight(gif.ScreenHeight()) {
  const int frames = gif.ImageCount();
  const int64_t pixels = int64_t(FScreenWidth) * FScreenHeight * frames;
  if (pixels > GifMaxPixels || FScreenWidth > kMaxCellSide || FScreenHeight > kMaxCellSide)
    RaiseGifError(gifBadBitmapImage);
  bool mask = false;
  for (int i = 0; i < frames; ++i) mask = mask || FrameTransparent(gif.Image(i));
  for (int i = 0; i < frames; ++i) {
    // Each frame shows on top of the one before it.
    if (i == 0) {
      FImages.push_back(platform::TDib::Create(FScreenWidth, FScreenHeight, 24));
      if (mask) {
        FMasks.push_back(platform::TDib::Create(FScreenWidth, FScreenHeight, 1));
        FMasks.back()->SetColorTable({platform::RgbQuad(platform::clBlack), platform::RgbQuad(platform::clWhite)});
      }
    } else {
      FImages.push_back(FImages.back()->Clone());
      if (mask) {
        FMasks.push_back(FMasks.back()->Clone());
        // Restore to background: what the previous frame covered is transparent again.
        const TGifExtension* control = gif.Image(i - 1).GraphicControl();
        if (control && control->Disposal == 2) ClearMaskRect(i, gif.Image(i - 1));
      }
    }
    DrawFrame(gif, i);
  }
}

void TGifStrip::ClearMaskRect(int frame, const TGifImageDescriptor& image) {
  const platform::TRect r = ClippedFrame(image, FScreenWidth, FScreenHeight);
  platform::TDib& mask = *FMasks[static_cast<size_t>(frame)];
  for (int y = r.Top; y < r.Bottom; ++y) {
    uint8_t* row = mask.ScanLine(y);
    for (int x = r.Left; x < r.Right; ++x) SetMaskBit(row, x, true);
  }
}

void TGifStrip::DrawFrame(const TGif& gif, int frame) {
  const TGifImageDescriptor& image = gif.Image(frame);
  const TGifColorTable& table = gif.ColorTable(image.ColorTable);
  const TGifExtension* control = image.GraphicControl();
  const int transparent = control && control->Transparent ? control->TransparentIndex : -1;
  uint8_t bgr[256][3];
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = table.Colors[static_cast<size_t>(i)];
    bgr[i][0] = static_cast<uint8_t>(c >> 16);
    bgr[i][1] = static_cast<uint8_t>(c >> 8);
    bgr[i][2] = static_cast<uint8_t>(c);
  }
  platform::TDib& cell = *FImages[static_cast<size_t>(frame)];
  platform::TDib* mask = HasMask() ? FMasks[static_cast<size_t>(frame)].get() : nullptr;
  const platform::TRect r = ClippedFrame(image, FScreenWidth, FScreenHeight);
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* src = image.Pixels.data() + size_t(y - image.Top) * image.Width;
    uint8_t* dst = cell.ScanLine(y);
    uint8_t* maskRow = mask ? mask->ScanLine(y) : nullptr;
    for (int x = r.Left; x < r.Right; ++x) {
      const uint8_t index = src[x - image.Left];
      if (index == transparent) {
        // The first frame shows black under a transparent pixel; later ones leave it as it was.
        if (frame == 0) {
          dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = 0;
          SetMaskBit(maskRow, x, true);
        }
        continue;
      }
      dst[3 * x] = bgr[index][0];
      dst[3 * x + 1] = bgr[index][1];
      dst[3 * x + 2] = bgr[index][2];
      if (maskRow) SetMaskBit(maskRow, x, false);
    }
  }
}

}  // namespace htmlview
