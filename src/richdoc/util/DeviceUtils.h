#pragma once
// Screen and device resolutions, the colours used when printing, bitmaps drawn to a device, and
// the two replaceable graphic hooks.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace platform {
class TBitmap;
class TCanvas;
class TGraphic;
}  // namespace platform

namespace richdoc {

using platform::TColor;

// Pixels per inch of the screen the document was laid out for and of the device it goes to, and
// the left margin on the device that formatting measures from.
struct TDVScreenAndDevice {
  int32_t ScreenX = 96;
  int32_t ScreenY = 96;
  int32_t DeviceX = 96;
  int32_t DeviceY = 96;
  int32_t LeftOffset = 0;
};

int XToDevice(int x, const TDVScreenAndDevice& sad);
int YToDevice(int y, const TDVScreenAndDevice& sad);
int XToScreen(int x, const TDVScreenAndDevice& sad);
int YToScreen(int y, const TDVScreenAndDevice& sad);
// A device rectangle in screen pixels.
void ScaleRectByRatio(platform::TRect& r, const TDVScreenAndDevice& sad);
// The device's resolution from the canvas, the screen's from a memory DC.
TDVScreenAndDevice GetScreenAndDevice(platform::TCanvas& canvas);

// Used instead of the screen's resolution when above 0.
extern int DVScreenPixelsPerInch;
int GetScreenPixelsPerInch();

// left <= x < left + width and top <= y < top + height.
bool IsPointInBox(int x, int y, int left, int top, int width, int height);

// round(0.30 R + 0.59 G + 0.11 B) of the colour's RGB value; the grey colour of that level
// (clNone stays).
int ColorToGrayLevel(TColor color);
TColor ColorToGray(TColor color);
// System colours of window and button faces printed as they look on a default screen.
TColor GetPrintColor(TColor color);
// Colour modes: 0 as is, 1 print colours, 2 grey, any other black text on white.
TColor ConvertTextColorByMode(TColor color, int mode);
TColor ConvertBackColorByMode(TColor color, int mode);

// Draws the bitmap stretched to width x height at (x, y) through a 24-bit DIB of it, as a
// printer takes pictures.
void DrawBitmapToDevice(platform::HDC dc, int x, int y, platform::TBitmap& bitmap, int height, int width);
// Draws a graphic at (x, y), its size (its own for a negative width or height) scaled to the
// device: stretched on the canvas when asked, else a bitmap through DrawBitmapToDevice (other
// graphics are not drawn then).
void DrawGraphicScaled(platform::TCanvas& canvas, int x, int y, bool stretch, platform::TGraphic* graphic,
                       const TDVScreenAndDevice& sad, int height, int width);

// Makes a new empty graphic of a class (by class name) wherever a picture is copied; by default
// the class's own constructor. Null for an unknown class.
using TDVGraphicCreateHook = std::function<std::unique_ptr<platform::TGraphic>(const platform::AnsiString& className)>;
extern TDVGraphicCreateHook GraphicCreateHook;
// Called with every picture the RTF reader has read, when assigned.
extern std::function<void(platform::TGraphic* graphic)> GraphicLoadedHook;

}  // namespace richdoc
