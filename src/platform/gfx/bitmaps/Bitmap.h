#pragma once
// The component library's bitmap: a TDib behind a handle, with a canvas, pixel format, scan lines,
// transparency and BMP streaming.
#include <memory>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace platform {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TBitmapHandleType { bmDIB, bmDDB };

int PixelFormatBits(TPixelFormat format);      // pfDevice 32; pfCustom 0
TPixelFormat BitsToPixelFormat(int bitsPerPixel);

class TBitmap : public TGraphic {
public:
  TBitmap();
  ~TBitmap() override;

  int Width() const override;
  int Height() const override;
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  // Keeps the top-left content where the sizes overlap; new area is zero (black).
  void SetSize(int width, int height);
  bool Empty() const override { return Width() == 0 || Height() == 0; }
  const char* ClassName() const override { return "TBitmap"; }

  // A bitmap with no pixels yet reports the device format.
  TPixelFormat PixelFormat() const;
  // Converts the content to the new format (colours kept or mapped to the nearest entry).
  void SetPixelFormat(TPixelFormat value);
  bool Monochrome() const;
  void SetMonochrome(bool value);
  TBitmapHandleType HandleType() const { return FHandleType; }
  void SetHandleType(TBitmapHandleType value) { FHandleType = value; }

  // Row y (0 is the top) of the pixels; EInvalidGraphic for a row outside the bitmap.
  uint8_t* ScanLine(int y);
  // The handle of the pixel store; 0 while empty.
  HBITMAP Handle();
  // Takes over a bitmap handle (its object is shared, not copied).
  void SetHandle(HBITMAP value);
  // Gives up the handle: the caller owns it; the bitmap becomes empty.
  HBITMAP ReleaseHandle();
  HPALETTE Palette() const override;
  void SetPalette(HPALETTE value);
  const std::shared_ptr<TDib>& Dib();

  TCanvas& Canvas();
  // The colour treated as transparent: in tmAuto the bottom-left pixel (clDefault while empty),
  // or the fixed colour.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value);
  // Turns the bitmap into a monochrome mask: 1 where the pixel is the colour, 0 elsewhere.
  void Mask(TColor transparentColor);

  void LoadFromStream(TStream& stream) override;
  // Decoded straight from the file mapped (through a stream when it cannot be mapped).
  void LoadFromFile(const AnsiString& fileName) override;
  void SaveToStream(TStream& stream) override;
  void Assign(const TGraphic& source) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;

private:
  void LoadBmp(const uint8_t* data, size_t size);
  void EnsureDib();
  void SetDib(std::shared_ptr<TDib> dib);
  std::shared_ptr<TDib> FDib;
  HBITMAP FHandle = 0;  // registered on demand
  HPALETTE FPalette = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TBitmapHandleType FHandleType = bmDIB;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace platform
