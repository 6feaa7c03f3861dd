/*
 * Converts lengths between screen and device pixels, maps colours for printing and draws pictures
 * at device size. The conversions take a TDVScreenAndDevice, which GetScreenAndDevice fills from a
 * canvas; DrawGraphicScaled sizes a picture with them before it goes to the canvas or to
 * DrawBitmapToDevice. The grey mode builds on the print colours, picking one first and then
 * greying it. The resolution override and the two graphic hooks are globals.
 */
#include "richdoc/util/DeviceUtils.h"

#include <algorithm>
#include <vector>

#include "platform/base/Rounding.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/drawing/Canvas.h"

namespace richdoc {

using namespace platform;

// Lengths scale by the ratio of the resolutions: 100 pixels at 96 per inch become 100 * 600 / 96 =
// 625 at 600. Going back loses detail: 1 device pixel is then 0.16 of a screen pixel and gives 0.
int XToDevice(int x, const TDVScreenAndDevice& sad) { return MulDiv(x, sad.DeviceX, sad.ScreenX); }
int YToDevice(int y, const TDVScreenAndDevice& sad) { return MulDiv(y, sad.DeviceY, sad.ScreenY); }
int XToScreen(int x, const TDVScreenAndDevice& sad) { return MulDiv(x, sad.ScreenX, sad.DeviceX); }
int YToScreen(int y, const TDVScreenAndDevice& sad) { return MulDiv(y, sad.ScreenY, sad.DeviceY); }

void ScaleRectByRatio(TRect& r, const TDVScreenAndDevice& sad) {
  r.Left = XToScreen(r.Left, sad);
  r.Right = XToScreen(r.Right, sad);
  r.Top = YToScreen(r.Top, sad);
  r.Bottom = YToScreen(r.Bottom, sad);
}

TDVScreenAndDevice GetScreenAndDevice(TCanvas& canvas) {
  TDVScreenAndDevice sad;
  HDC device = canvas.Handle();
  sad.DeviceX = GetDeviceCaps(device, LOGPIXELSX);
  sad.DeviceY = GetDeviceCaps(device, LOGPIXELSY);
  HDC screen = CreateCompatibleDC(nullptr);
  sad.ScreenX = GetDeviceCaps(screen, LOGPIXELSX);
  sad.ScreenY = GetDeviceCaps(screen, LOGPIXELSY);
  DeleteDC(screen);
  return sad;
}

int DVScreenPixelsPerInch = 0;

int GetScreenPixelsPerInch() {
  // The override counts here only; GetScreenAndDevice still asks the system.
  if (DVScreenPixelsPerInch > 0) return DVScreenPixelsPerInch;
  HDC screen = CreateCompatibleDC(nullptr);
  const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
  DeleteDC(screen);
  return ppi;
}

bool IsPointInBox(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

int ColorToGrayLevel(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // The weights add up to 1, so a grey keeps its level; pure green gives 0.59 * 255 = 150.45, so
  // 150.
  return static_cast<int>(Round(0.30 * GetRValue(rgb) + 0.59 * GetGValue(rgb) + 0.11 * GetBValue(rgb)));
}

TColor ColorToGray(TColor color) {
  if (color == clNone) return color;
  const auto level = static_cast<uint8_t>(std::min(ColorToGrayLevel(color), 255));
  return RGB(level, level, level);
}

TColor GetPrintColor(TColor color) {
  switch (color) {
    case clScrollBar:
    case clBtnFace: return clSilver;
    case clWindow:
    case clBtnHighlight: return clWhite;
    case clWindowText: return clBlack;
    case clBtnShadow: return clGray;
    default: return color;
  }
}

TColor ConvertTextColorByMode(TColor color, int mode) {
  if (color == clNone) return color;
  switch (mode) {
    case 0: return color;
    case 1: return GetPrintColor(color);
    case 2: return ColorToGray(GetPrintColor(color));
    // Only text whose print colour resolves to pure white stays white; even a pale grey turns
    // black.
    default: return ColorToRGB(GetPrintColor(color)) == clWhite ? clWhite : clBlack;
  }
}

TColor ConvertBackColorByMode(TColor color, int mode) {
  if (color == clNone) return color;
  switch (mode) {
    case 0: return color;
    case 1: return GetPrintColor(color);
    case 2: return ColorToGray(GetPrintColor(color));
    default: return clWhite;
  }
}

void DrawBitmapToDevice(HDC dc, int x, int y, TBitmap& bitmap, int height, int width) {
  if (!dc || bitmap.Empty()) return;
  BITMAPINFO info;
  info.bmiHeader.biWidth = bitmap.Width();
  info.bmiHeader.biHeight = bitmap.Height();
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // DIB rows are padded to 4 bytes: 5 pixels take 120 bits, (120 + 31) / 32 * 4 = 16 bytes rather
  // than 15.
  const size_t stride = (static_cast<size_t>(bitmap.Width()) * 24 + 31) / 32 * 4;
  std::vector<uint8_t> bits(stride * static_cast<size_t>(bitmap.Height()));
  const auto rows = static_cast<unsigned>(bitmap.Height());
  if (GetDIBits(dc, bitmap.Handle(), 0, rows, bits.data(), &info, DIB_RGB_COLORS) == 0) return;
  StretchDIBits(dc, x, y, width, height, 0, 0, bitmap.Width(), bitmap.Height(), bits.data(), &info, DIB_RGB_COLORS,
                SRCCOPY);
}

void DrawGraphicScaled(TCanvas& canvas, int x, int y, bool stretch, TGraphic* graphic, const TDVScreenAndDevice& sad,
                       int height, int width) {
  if (!graphic) return;
  // The graphic's own size is put in before scaling, so it is scaled like a given one; x and y are
  // device pixels already and stay as they are.
  if (width < 0) width = graphic->Width();
  if (height < 0) height = graphic->Height();
  width = XToDevice(width, sad);
  height = YToDevice(height, sad);
  if (stretch) {
    canvas.StretchDraw(Rect(x, y, x + width, y + height), graphic);
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
    // DrawBitmapToDevice draws on the bare handle, past the canvas's own methods, so the canvas is
    // told of the change here.
    canvas.Changing();
    DrawBitmapToDevice(canvas.Handle(), x, y, *bitmap, height, width);
    canvas.Changed();
  }
}

TDVGraphicCreateHook GraphicCreateHook = [](const AnsiString& className) {
  return CreateGraphicByClassName(className);
};
std::function<void(TGraphic* graphic)> GraphicLoadedHook;

}  // namespace richdoc
