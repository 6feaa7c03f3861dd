#pragma once
// The pixel engine under the blits and the drawing calls: raster-operation row functions, span
// loads and stores per pixel format, brush patterns and a span painter that clips to a DC.
// All values here are pixel values of the target's format.
#include <cstdint>
#include <vector>

#include "platform/gfx/drawing/DeviceContext.h"

namespace platform::raster {

using TRopRowFn = void (*)(uint32_t* dest, const uint32_t* source, const uint32_t* pattern, int count);
// One function per truth table, generated from the table's bits.
TRopRowFn RopRow(uint8_t ropIndex);
// The ternary equivalent of a binary mix mode (the pen or brush is the pattern).
uint8_t Rop2ToRop3(int rop2);
constexpr uint8_t kPatCopy = 0xF0;

uint32_t ValueMask(int bitsPerPixel);
// Sets count 32-bit values. A long row is copied from its own filled start, doubling: the C
// library's copy writes whole cache lines, several times faster than a loop of stores.
void FillValues32(uint32_t* out, size_t count, uint32_t value);
// A rectangle of a 32-bit store (clipped to it): the first row filled, the others copied from it.
void FillRect32(TDib& dib, const TRect& r, uint32_t value);
void LoadSpan(const TDib& dib, int y, int x0, int count, uint32_t* out);
void GatherSpan(const TDib& dib, int y, const int32_t* xs, int count, uint32_t* out);
// mask (optional): only positions with a non-zero byte are written.
void StoreSpan(TDib& dib, int y, int x0, int count, const uint32_t* in, const uint8_t* mask = nullptr);

// Turns source pixel values into target pixel values, following the monochrome rules: a
// monochrome source's 0 bits become the target DC's text colour and 1 bits its background
// colour; a colour source into a monochrome target gives 1 where it equals the source DC's
// background colour.
class TValueConverter {
public:
  TValueConverter(const TDib& source, TColor sourceBk, const TDib& target, TColor targetText, TColor targetBk);
  bool IsIdentity() const { return FIdentity; }
  void Convert(uint32_t* values, int count);

private:
  const TDib& FSource;
  const TDib& FTarget;
  bool FIdentity = false;
  bool FToMono = false;
  uint32_t FSourceBkValue = 0;
  std::vector<uint32_t> FTable;  // for paletted sources
};

// The selected brush (or a solid colour) as target values, aligned to the brush origin.
class TPatternSource {
public:
  TPatternSource(const TDeviceContext& dc, const TGdiBrush& brush, const TDib& target);
  TPatternSource(uint32_t solidValue) : FSolid(solidValue) {}
  bool IsNull() const { return FNull; }
  bool HasMask() const { return !FMask.empty(); }
  bool IsSolid() const { return !FNull && FTile.empty(); }
  uint32_t SolidValue() const { return FSolid; }
  // Values (and the write mask when HasMask) for device pixels [x0, x0 + count) of row y.
  void Row(int y, int x0, int count, uint32_t* out, uint8_t* mask) const;

private:
  bool FNull = false;
  uint32_t FSolid = 0;
  int FWidth = 0;
  int FHeight = 0;
  TPoint FOrigin;
  std::vector<uint32_t> FTile;
  std::vector<uint8_t> FMask;  // hatches in transparent mode
};

class TSpanPainter {
public:
  // pattern may be null when the operation does not use it.
  TSpanPainter(TDeviceContext& dc, uint8_t ropIndex, const TPatternSource* pattern);
  bool CanPaint() const { return FSurface != nullptr; }
  // Device coordinates, already clipped; source holds target values for the span (or null).
  void Span(int y, int x0, int x1, const uint32_t* source);
  // Pixels (x, y0) .. (x, y1 - 1), a one-pixel span a row (device coordinates, already clipped).
  void Column(int x, int y0, int y1);
  // Device coordinates, clipped here.
  void FillRegion(const TRegion& region);
  void FillRect(const TRect& r) { FillRegion(TRegion(r)); }
  void Pixel(int x, int y);
  TDib* Surface() const { return FSurface; }

private:
  TDeviceContext& FDc;
  TDib* FSurface = nullptr;
  TPoint FOffset;
  uint8_t FRop;
  TRopRowFn FRow;
  const TPatternSource* FPattern;
  bool FNeedsPattern;
  bool FNeedsDest;
  std::vector<uint32_t> FDest, FPat, FZero;
  std::vector<uint8_t> FMask;
};

}  // namespace platform::raster
