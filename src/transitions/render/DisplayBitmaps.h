#pragma once
// Bitmaps the transitions work on and what they need to know of the display: its depth and pixel
// format, screen captures, solid and freshly set-up work bitmaps, row sizes. The display here is
// always the virtual screen's 32 bits a pixel, so palettes never need realising.
#include <memory>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Colour.h"

namespace platform {
class TControl;
}

namespace transitions {

// Sets a bitmap's format (1-bit also monochrome, 8-bit with the given palette or the system one)
// and then its size.
void SetupBitmap(platform::TBitmap* bitmap, platform::HPALETTE palette, int width, platform::TPixelFormat pixelFormat,
                 int height);
// A new bitmap filled with a colour; clNone (the default colour) stands for the control's own.
std::unique_ptr<platform::TBitmap> CreateSolidBitmap(platform::TControl* control, int width, int height,
                                                     platform::TPixelFormat pixelFormat, platform::HPALETTE palette,
                                                     platform::TColor color);
// A new bitmap of the rectangle's size holding what the screen shows there (layered windows too).
std::unique_ptr<platform::TBitmap> CaptureScreenRect(const platform::TRect& rect, platform::TPixelFormat pixelFormat);

// Planes times bits per pixel of the screen, and the pixel format that stands for it; both are
// read once and cached until asked again with refresh.
int DeviceBitsPerPixel(bool refresh = false);
platform::TPixelFormat DevicePixelFormat(bool refresh = false);
// Bits per pixel of a format (custom: the display's); 0 for the device-dependent one.
int BitsPerPixel(platform::TPixelFormat pixelFormat);
// Bytes of one row of the bitmap in the format with rows aligned to alignBits; 0 for the
// device-dependent and custom formats.
int ScanlineBytes(platform::TBitmap* bitmap, platform::TPixelFormat pixelFormat, int alignBits);
bool IsPaletteDevice();
bool IsTrueColorDevice();

// What the transition components show as their Version property.
const char* RenderVersion();

}  // namespace transitions
