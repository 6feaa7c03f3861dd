#pragma once
// The pixel store behind every bitmap handle: width, height, bits per pixel (1, 4, 8 with a colour
// table; 15, 16, 24, 32 direct), rows padded to 4 bytes and stored bottom-up as in a DIB.
// ScanLine(0) is the top row. 15-bit pixels are 5-5-5 and 16-bit ones 5-6-5 in 16-bit words;
// 24-bit pixels are B, G, R bytes and 32-bit ones 0x00RRGGBB words.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {

struct RGBQUAD {
  uint8_t rgbBlue = 0;
  uint8_t rgbGreen = 0;
  uint8_t rgbRed = 0;
  uint8_t rgbReserved = 0;
  constexpr bool operator==(const RGBQUAD&) const = default;
};

constexpr RGBQUAD RgbQuad(TColor c) { return {GetBValue(c), GetGValue(c), GetRValue(c), 0}; }
constexpr TColor QuadToColor(RGBQUAD q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// Bytes per row of a bitmap, padded to 4 bytes (15-bit rows count 16 bits a pixel).
int DibStride(int width, int bitsPerPixel);
bool IsValidDibDepth(int bitsPerPixel);
// The colour table a new bitmap of that depth gets: black and white, the 16 VGA colours, or the
// 20 static colours followed by a colour cube.
std::vector<RGBQUAD> DefaultColorTable(int bitsPerPixel);

// The most pixels a picture decoder gives out; larger claims are treated as corrupt data. Callers
// with a smaller budget pass their own limit, which the decoder checks before it allocates.
constexpr int64_t kMaxDecodedPixels = int64_t{1} << 26;

// The allocator of pixel stores: zeroed by calloc, which takes large blocks as fresh pages from the
// system without writing them, so a window-sized bitmap costs no pass of zeros before it is drawn.
// Elements it value-initialises are left as the allocation gave them, zero: a store is sized once,
// when it is made, never grown within its capacity.
template <typename T>
struct TZeroedAllocator {
  using value_type = T;
  TZeroedAllocator() = default;
  template <typename U>
  TZeroedAllocator(const TZeroedAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const TZeroedAllocator&, const TZeroedAllocator&) { return true; }
};

class TDib : public TGdiObject {
public:
  // Zero-filled; raises EOutOfResources for a bad depth or a size beyond 32767 x 32767 / 1 GB.
  TDib(int width, int height, int bitsPerPixel);
  static std::shared_ptr<TDib> Create(int width, int height, int bitsPerPixel) {
    return std::make_shared<TDib>(width, height, bitsPerPixel);
  }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int BitsPerPixel() const { return FBitsPerPixel; }
  int Stride() const { return FStride; }
  TRect Bounds() const { return {0, 0, FWidth, FHeight}; }
  bool IsPaletted() const { return FBitsPerPixel <= 8; }

  // Checked in every build: a row outside the bitmap raises ERangeError.
  uint8_t* ScanLine(int y) {
    if (y < 0 || y >= FHeight) [[unlikely]] RowOutOfRange(y);
    return FBits.data() + static_cast<size_t>(FHeight - 1 - y) * FStride;
  }
  const uint8_t* ScanLine(int y) const {
    if (y < 0 || y >= FHeight) [[unlikely]] RowOutOfRange(y);
    return FBits.data() + static_cast<size_t>(FHeight - 1 - y) * FStride;
  }
  // The bottom row first, as a DIB holds them.
  uint8_t* Bits() { return FBits.data(); }
  const uint8_t* Bits() const { return FBits.data(); }
  size_t ImageSize() const { return FBits.size(); }

  const std::vector<RGBQUAD>& ColorTable() const { return FColorTable; }
  // Paletted bitmaps only; the table is cut or padded with black to 2^bits entries.
  void SetColorTable(std::vector<RGBQUAD> table);

  // The stored value of a pixel (an index, a 16-bit word, 0x00RRGGBB); 0 outside the bitmap.
  uint32_t PixelValue(int x, int y) const;
  void SetPixelValue(int x, int y, uint32_t value);  // ignored outside the bitmap
  TColor PixelColor(int x, int y) const { return ValueToColor(PixelValue(x, y)); }
  // What a colour (already resolved to RGB) becomes in this bitmap: the nearest palette entry or
  // the packed channels; and back.
  uint32_t ColorToValue(TColor rgb) const;
  TColor ValueToColor(uint32_t value) const;

  void Fill(TColor rgb);
  std::shared_ptr<TDib> Clone() const { return std::make_shared<TDib>(*this); }
  // A copy in another depth: colours are kept, or mapped to the nearest entry of the table
  // (the default one for that depth when none is given).
  std::shared_ptr<TDib> ConvertTo(int bitsPerPixel, const std::vector<RGBQUAD>* table = nullptr) const;
  // A monochrome bitmap of the same size: 1 where the pixel holds the value the colour (already
  // resolved to RGB) becomes in this bitmap, 0 elsewhere.
  std::shared_ptr<TDib> MaskOf(TColor rgb) const;
  // New size; keep copies the overlapping top-left part, the rest is zero.
  void Resize(int width, int height, bool keep);

private:
  [[noreturn]] void RowOutOfRange(int y) const;
  int FWidth = 0;
  int FHeight = 0;
  int FBitsPerPixel = 32;
  int FStride = 0;
  std::vector<uint8_t, TZeroedAllocator<uint8_t>> FBits;
  std::vector<RGBQUAD> FColorTable;
};

// The bitmap behind a handle, or null.
std::shared_ptr<TDib> GetDib(HBITMAP handle);

// Handle-level bitmap calls.
struct BITMAP {
  int32_t bmType = 0;
  int32_t bmWidth = 0;
  int32_t bmHeight = 0;
  int32_t bmWidthBytes = 0;
  uint16_t bmPlanes = 1;
  uint16_t bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // negative: rows top-down
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
enum : uint32_t { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

// A header and its colour table (up to 256 entries, or the three masks for BI_BITFIELDS as
// 32-bit words in the first three entries).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256] = {};
};

// A bitmap of the given planes x bits (1 plane of 1, 4, 8, 16, 24 or 32 bits); bits, when given,
// are top-down rows padded to 2 bytes as the handle call expects.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits);
// The DC's device format (32 bits) or, for a memory DC, its selected bitmap's format.
class TDeviceContext;
HBITMAP CreateCompatibleBitmap(TDeviceContext* dc, int width, int height);
int GetObject(HGDIOBJ handle, int size, void* out);  // BITMAP or LOGFONT; bytes written or 0
// Rows [startScan, startScan + scanLines) counted from the bottom, in the header's depth
// (1, 4, 8, 16, 24, 32; BI_RGB or BI_BITFIELDS 5-6-5/8-8-8). GetDIBits with bits null only
// fills in the header (and colour table). Both return the number of rows moved, 0 on error.
int GetDIBits(TDeviceContext* dc, HBITMAP bitmap, unsigned startScan, unsigned scanLines, void* bits,
              BITMAPINFO* info, uint32_t usage);
int SetDIBits(TDeviceContext* dc, HBITMAP bitmap, unsigned startScan, unsigned scanLines, const void* bits,
              const BITMAPINFO* info, uint32_t usage);
// A bitmap described by a header and bits (bits read only within the size the header implies).
std::shared_ptr<TDib> DibFromBits(const BITMAPINFO& info, const void* bits, size_t bitsSize);

}  // namespace platform
