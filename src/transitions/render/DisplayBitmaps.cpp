/*
 * Prepares bitmaps for drawing and works out pixel depths and row sizes. Both functions that
 * return a new bitmap send it through SetupBitmap before any pixels go in. Depth and format of the
 * display are cached in the shared TransitionContext, where 0 and pfDevice mean not read yet;
 * DevicePixelFormat derives its value from DeviceBitsPerPixel, whose cached depth also decides the
 * palette and true-colour tests.
 */
#include "transitions/render/DisplayBitmaps.h"

#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/ui/forms/Control.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {

using namespace platform;

void SetupBitmap(TBitmap* bitmap, HPALETTE palette, int width, TPixelFormat pixelFormat, int height) {
  bitmap->SetPixelFormat(pixelFormat);
  if (pixelFormat == pf1bit) bitmap->SetMonochrome(true);
  // Without a palette of its own an 8-bit bitmap keeps the system palette it was made with.
  if (pixelFormat == pf8bit && palette) bitmap->SetPalette(palette);
  bitmap->SetSize(width, height);
}

std::unique_ptr<TBitmap> CreateSolidBitmap(TControl* control, int width, int height, TPixelFormat pixelFormat,
                                           HPALETTE palette, TColor color) {
  auto bitmap = std::make_unique<TBitmap>();
  SetupBitmap(bitmap.get(), palette, width, pixelFormat, height);
  if (color == clNone && control) color = control->Color();
  bitmap->Dib()->Fill(ColorToRGB(color));
  return bitmap;
}

std::unique_ptr<TBitmap> CaptureScreenRect(const TRect& rect, TPixelFormat pixelFormat) {
  auto bitmap = std::make_unique<TBitmap>();
  SetupBitmap(bitmap.get(), 0, rect.Width(), pixelFormat, rect.Height());
  BitBltFromScreen(bitmap->Canvas().Handle(), 0, 0, rect);
  return bitmap;
}

int DeviceBitsPerPixel(bool refresh) {
  int& bits = TransitionContext().DeviceBits;
  // Renews the depth alone: after a refresh here DeviceFormat keeps its old value until
  // DevicePixelFormat is asked to refresh too.
  if (refresh || bits == 0) bits = GetDeviceCaps(nullptr, PLANES) * GetDeviceCaps(nullptr, BITSPIXEL);
  return bits;
}

TPixelFormat DevicePixelFormat(bool refresh) {
  TTransitionContext& context = TransitionContext();
  if (refresh || context.DeviceFormat == pfDevice) {
    switch (DeviceBitsPerPixel(refresh)) {
      case 1: context.DeviceFormat = pf1bit; break;
      case 4: context.DeviceFormat = pf4bit; break;
      case 8: context.DeviceFormat = pf8bit; break;
      case 15: context.DeviceFormat = pf15bit; break;
      // Sixteen-bit pixels are 5-6-5 wherever this program draws them.
      case 16: context.DeviceFormat = pf16bit; break;
      case 32: context.DeviceFormat = pf32bit; break;
      default: context.DeviceFormat = pf24bit; break;
    }
  }
  return context.DeviceFormat;
}

int BitsPerPixel(TPixelFormat pixelFormat) {
  switch (pixelFormat) {
    case pfDevice: return 0;
    case pf15bit: return 16;
    // The switch in DevicePixelFormat stores neither pfCustom nor pfDevice, so this recursion ends
    // after one step.
    case pfCustom: return BitsPerPixel(DevicePixelFormat());
    default: return PixelFormatBits(pixelFormat);
  }
}

int ScanlineBytes(TBitmap* bitmap, TPixelFormat pixelFormat, int alignBits) {
  if (pixelFormat == pfDevice || pixelFormat == pfCustom || alignBits <= 0) return 0;
  // Rounds the row up to whole units of alignBits, in 64 bits so that the product cannot overflow
  // an int. Five pixels of pf24bit at 32 give 120 + 31 = 151, then 151 / 32 = 4 units, 128 bits,
  // 16 bytes.
  const int64_t bits = int64_t{bitmap->Width()} * BitsPerPixel(pixelFormat) + alignBits - 1;
  return static_cast<int>(bits / alignBits * alignBits / 8);
}

bool IsPaletteDevice() { return DeviceBitsPerPixel() == 8; }
bool IsTrueColorDevice() { return DeviceBitsPerPixel() > 8; }

const char* RenderVersion() { return "Version 3.3"; }

}  // namespace transitions
