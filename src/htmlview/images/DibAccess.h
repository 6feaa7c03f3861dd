#pragma once
// Scan-line access to a bitmap in a chosen pixel format. The reader converts the bitmap and hands
// out its own rows; the writer works on a private device-independent copy (header, colour table
// and bits) that goes back into the bitmap when it is done.
#include <cstdint>
#include <vector>

#include "platform/base/Object.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace htmlview {

// The failures of colour reduction other than memory and row range.
class GIFException : public platform::EInvalidGraphic {
public:
  using EInvalidGraphic::EInvalidGraphic;
};
class EOutOfMemory : public platform::Exception {
public:
  using Exception::Exception;
};

// Bits per pixel of the formats this code works in (1, 4, 8, 24); GIFException otherwise.
int DibBitCount(platform::TPixelFormat format);
// A header for the bitmap in that format (40 bytes, 1 plane, the row stride rounded to 32 bits).
platform::BITMAPINFOHEADER DibHeader(platform::TBitmap& bitmap, platform::TPixelFormat format);
// Size of a header with its colour table: 40 + 4 x 2^bits up to 8 bits; above, 40 (52 with
// bit fields).
size_t DibInfoSize(const platform::BITMAPINFOHEADER& header);

class TDIB : public platform::TObject {
public:
  TDIB(platform::TBitmap& bitmap, platform::TPixelFormat pixelFormat) : FBitmap(bitmap), FPixelFormat(pixelFormat) {}
  platform::TBitmap& Bitmap() const { return FBitmap; }
  platform::TPixelFormat PixelFormat() const { return FPixelFormat; }

protected:
  platform::TBitmap& FBitmap;
  platform::TPixelFormat FPixelFormat;
};

class TDIBReader : public TDIB {
public:
  // Switches the bitmap to the format.
  TDIBReader(platform::TBitmap& bitmap, platform::TPixelFormat pixelFormat);
  const uint8_t* ScanLine(int row) const { return FBitmap.ScanLine(row); }
};

class TDIBWriter : public TDIB {
public:
  TDIBWriter(platform::TBitmap& bitmap, platform::TPixelFormat pixelFormat) : TDIB(bitmap, pixelFormat) {}
  // Writes back what was not written back yet; a copy the bitmap refuses or no memory for it is
  // dropped here (call UpdateBitmap to see the error).
  ~TDIBWriter() override;
  TDIBWriter(const TDIBWriter&) = delete;
  TDIBWriter& operator=(const TDIBWriter&) = delete;

  // Row 0 is the top row; EInvalidGraphicOperation "Scan line index out of range" outside.
  uint8_t* ScanLine(int row);
  // Loads the private copy into the bitmap (as a BMP file image).
  void UpdateBitmap();

  const platform::BITMAPINFO& Info() const { return FInfo; }
  size_t InfoSize() const { return FInfoSize; }
  size_t BitsSize() const { return FBits.size(); }

private:
  void CreateDIB();
  bool FMade = false;
  platform::BITMAPINFO FInfo;
  size_t FInfoSize = 0;
  std::vector<uint8_t> FBits;
};

}  // namespace htmlview
