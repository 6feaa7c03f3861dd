/*
 * Stores bitmaps as padded rows of 1 to 32 bits per pixel and provides the handle-based calls that
 * create, describe, read and write them. Pixels exist in two forms: stored values, which depend on
 * depth and colour table, and colours; ColorToValue and ValueToColor translate between them.
 * Whole-row helpers serve conversion and masks, while single-pixel access checks its coordinates.
 * Depth 15 means 5-5-5 and depth 16 means 5-6-5; both occupy 16 bits, so code that sizes memory
 * goes through StorageBits. The handle calls look the bitmap up first and return 0 when there is
 * none.
 */
#include "platform/gfx/bitmaps/Dib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/PictureBudget.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/FontObject.h"

namespace platform {

namespace {

// Needed wherever bytes are counted, since a 15-bit pixel still occupies two whole bytes.
int StorageBits(int bitsPerPixel) { return bitsPerPixel == 15 ? 16 : bitsPerPixel; }

// Repeats the top bits in the low ones so that full intensity stays full: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
constexpr uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
constexpr uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The stored values of a row's pixels (as PixelValue gives them), a whole row at a time.
void ReadRowValues(const uint8_t* row, int bitsPerPixel, int width, uint32_t* values) {
  // There are no bounds checks: row must hold width pixels and values must have width entries. In
  // the packed depths the leftmost pixel sits in the highest bits of its byte.
  switch (bitsPerPixel) {
    case 1:
      for (int x = 0; x < width; ++x) values[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
      break;
    case 4:
      for (int x = 0; x < width; ++x) values[x] = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
      break;
    case 8:
      for (int x = 0; x < width; ++x) values[x] = row[x];
      break;
    case 15:
    case 16:
      for (int x = 0; x < width; ++x, row += 2) values[x] = static_cast<uint32_t>(row[0] | (row[1] << 8));
      break;
    case 24:
      for (int x = 0; x < width; ++x, row += 3) values[x] = static_cast<uint32_t>(row[0] | (row[1] << 8) | (row[2] << 16));
      break;
    default: std::memcpy(values, row, static_cast<size_t>(width) * 4); break;
  }
}

// And back (as SetPixelValue stores them); the padding of the row is left alone.
void WriteRowValues(uint8_t* row, int bitsPerPixel, int width, const uint32_t* values) {
  switch (bitsPerPixel) {
    case 1:
      for (int x = 0; x < width; ++x) {
        // The top bit belongs to the leftmost pixel. Changing one bit at a time preserves those
        // past width in the last byte.
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>((values[x] & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
      }
      break;
    case 4:
      for (int x = 0; x < width; ++x) {
        uint8_t& b = row[x >> 1];
        // Odd columns use the low half of the byte and even ones the high half; the other half is
        // kept.
        b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (values[x] & 0x0F))
                    : static_cast<uint8_t>((b & 0x0F) | ((values[x] & 0x0F) << 4));
      }
      break;
    case 8:
      for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(values[x]);
      break;
    case 15:
    case 16:
      for (int x = 0; x < width; ++x, row += 2) {
        row[0] = static_cast<uint8_t>(values[x]);
        row[1] = static_cast<uint8_t>(values[x] >> 8);
      }
      break;
    case 24:
      for (int x = 0; x < width; ++x, row += 3) {
        row[0] = static_cast<uint8_t>(values[x]);
        row[1] = static_cast<uint8_t>(values[x] >> 8);
        row[2] = static_cast<uint8_t>(values[x] >> 16);
      }
      break;
    default: std::memcpy(row, values, static_cast<size_t>(width) * 4); break;
  }
}

}  // namespace

void TDib::RowOutOfRange(int y) const {
  throw ERangeError(Format("Scan line %d outside a bitmap of %d rows", y, FHeight));
}

// Rounds a row up to whole 32-bit units: three pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// units, so 12 bytes.
int DibStride(int width, int bitsPerPixel) {
  return static_cast<int>(((static_cast<int64_t>(width) * StorageBits(bitsPerPixel) + 31) / 32) * 4);
}

// Accepts 15 next to the usual depths because the two 16-bit layouts are told apart by this
// number.
bool IsValidDibDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: return true;
    default: return false;
  }
}

namespace {

// The position of an entry is the pixel value that shows it, so changing the order changes how
// existing pixels look. Depths above 8 get an empty table.
std::vector<RGBQUAD> MakeDefaultColorTable(int bitsPerPixel) {
  std::vector<RGBQUAD> table;
  if (bitsPerPixel == 1) {
    table = {RgbQuad(clBlack), RgbQuad(clWhite)};
  } else if (bitsPerPixel == 4) {
    for (TColor c : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver, clGray, clRed,
                     clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite})
      table.push_back(RgbQuad(c));
  } else if (bitsPerPixel == 8) {
    const auto& statics = StaticColors();
    table.resize(256);
    // The first ten static colours fill the bottom of the table and the next ten the top, 246 to
    // 255, leaving 10 to 245 for the cube and the greys.
    for (size_t i = 0; i < 10; ++i) {
      const PALETTEENTRY& lo = statics[i];
      const PALETTEENTRY& hi = statics[10 + i];
      table[i] = {lo.peBlue, lo.peGreen, lo.peRed, 0};
      table[246 + i] = {hi.peBlue, hi.peGreen, hi.peRed, 0};
    }
    // A 6 x 6 x 6 colour cube, then a grey ramp for the remaining 20 entries.
    size_t n = 10;
    // The cube takes entries 10 to 225. Its steps are 51 apart, so level 5 reaches 255.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          table[n++] = {static_cast<uint8_t>(b * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(r * 51), 0};
    // Twenty greys fill 226 to 245, from 8 up to 8 + 19 * 12 = 236.
    for (int i = 0; n < 246; ++i, ++n) {
      const auto v = static_cast<uint8_t>(8 + i * 12);
      table[n] = {v, v, v, 0};
    }
  }
  return table;
}

}  // namespace

std::vector<RGBQUAD> DefaultColorTable(int bitsPerPixel) {
  // Made once and never destroyed (bitmaps may still be made while statics go): every new
  // paletted bitmap starts with a copy.
  static const auto& tables = *new const std::array<std::vector<RGBQUAD>, 3>{
      MakeDefaultColorTable(1), MakeDefaultColorTable(4), MakeDefaultColorTable(8)};
  // Returned by value, so a bitmap can alter its table without touching the shared ones;
  // direct-colour depths get an empty table.
  switch (bitsPerPixel) {
    case 1: return tables[0];
    case 4: return tables[1];
    case 8: return tables[2];
    default: return {};
  }
}

TDib::TDib(int width, int height, int bitsPerPixel)
    : TGdiObject(TGdiObjectKind::Bitmap), FWidth(width), FHeight(height), FBitsPerPixel(bitsPerPixel) {
  // Zero width or height is allowed and gives a bitmap without pixels; the other methods have to
  // cope with that.
  if (!IsValidDibDepth(bitsPerPixel) || width < 0 || height < 0 || width > 32767 || height > 32767)
    throw EOutOfResources("Out of system resources");
  FStride = DibStride(width, bitsPerPixel);
  const size_t bytes = static_cast<size_t>(FStride) * static_cast<size_t>(height);
  // The side limits alone aren't enough: 32767 by 32767 pixels at 32 bits would need about 4 GiB,
  // against the 1 GiB allowed here.
  if (bytes > (size_t{1} << 30)) throw EOutOfResources("Out of system resources");
  // The budget is charged before the memory is requested, so the order of these two lines matters.
  TPictureBudget::Charge(static_cast<int64_t>(bytes));
  FBits.resize(bytes);  // zero, from the allocator
  if (IsPaletted()) FColorTable = DefaultColorTable(bitsPerPixel);
}

// Does nothing on a direct-colour bitmap. The table is cut or padded to exactly one entry per
// possible index, so a stored value always has an entry.
void TDib::SetColorTable(std::vector<RGBQUAD> table) {
  if (!IsPaletted()) return;
  table.resize(size_t{1} << FBitsPerPixel);
  FColorTable = std::move(table);
}

// Returns the raw stored value, an index for paletted depths. Coordinates outside the bitmap read
// as 0 instead of failing.
uint32_t TDib::PixelValue(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
  const uint8_t* row = ScanLine(y);
  switch (FBitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8: return row[x];
    case 15:
    case 16: return static_cast<uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8));
    case 24: return static_cast<uint32_t>(row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16));
    default: {
      uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      return v;
    }
  }
}

// The counterpart of PixelValue. Writes outside the bitmap are ignored, and bits of value beyond
// the depth are dropped.
void TDib::SetPixelValue(int x, int y, uint32_t value) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  uint8_t* row = ScanLine(y);
  switch (FBitsPerPixel) {
    case 1: {
      // Column 0 is bit 0x80 and column 7 is bit 0x01; the byte's other seven pixels are kept.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>((value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
      break;
    }
    case 4: {
      uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0x0F))
                  : static_cast<uint8_t>((b & 0x0F) | ((value & 0x0F) << 4));
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(value); break;
    case 15:
    case 16:
      row[x * 2] = static_cast<uint8_t>(value);
      row[x * 2 + 1] = static_cast<uint8_t>(value >> 8);
      break;
    case 24:
      row[x * 3] = static_cast<uint8_t>(value);
      row[x * 3 + 1] = static_cast<uint8_t>(value >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(value >> 16);
      break;
    default: std::memcpy(row + x * 4, &value, 4); break;
  }
}

// Direct-colour depths drop the low bits of each channel without rounding, so pure red becomes
// 0x7C00 at depth 15 and 0xF800 at depth 16. Paletted depths search the table for the nearest
// entry, which costs far more per call.
uint32_t TDib::ColorToValue(TColor rgb) const {
  const uint32_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  switch (FBitsPerPixel) {
    case 15: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case 16: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case 24:
    case 32: return ColorToXrgb(rgb & 0xFFFFFF);
    default: return NearestColorIndex(FColorTable.size(), rgb, [&](size_t i) { return QuadToColor(FColorTable[i]); });
  }
}

// Expanding and then cutting gives back the same bits, so at depth 15
// ColorToValue(ValueToColor(v)) returns v for any v up to 0x7FFF. An index past the table gives
// black.
TColor TDib::ValueToColor(uint32_t value) const {
  switch (FBitsPerPixel) {
    case 15: return RGB(Expand5((value >> 10) & 31), Expand5((value >> 5) & 31), Expand5(value & 31));
    case 16: return RGB(Expand5((value >> 11) & 31), Expand6((value >> 5) & 63), Expand5(value & 31));
    case 24:
    case 32: return XrgbToColor(value & 0xFFFFFF);
    default: return value < FColorTable.size() ? QuadToColor(FColorTable[value]) : clBlack;
  }
}

void TDib::Fill(TColor rgb) {
  if (FWidth <= 0 || FHeight <= 0) return;  // no rows to copy from
  const uint32_t v = ColorToValue(rgb);
  // Packs the colour into row 0 once; the other rows are copies of it, padding included.
  for (int x = 0; x < FWidth; ++x) SetPixelValue(x, 0, v);
  for (int y = 1; y < FHeight; ++y) std::memcpy(ScanLine(y), ScanLine(0), static_cast<size_t>(FStride));
}

// Produces a new bitmap and leaves this one as it is. Without a table, a paletted result uses the
// default one for its depth.
std::shared_ptr<TDib> TDib::ConvertTo(int bitsPerPixel, const std::vector<RGBQUAD>* table) const {
  auto out = Create(FWidth, FHeight, bitsPerPixel);
  if (out->IsPaletted() && table) out->SetColorTable(*table);
  // Equal depth isn't enough for paletted bitmaps: the same index may mean another colour, so the
  // tables must match before the bytes can be copied.
  if (bitsPerPixel == FBitsPerPixel && (!IsPaletted() || out->ColorTable() == FColorTable)) {
    out->FBits = FBits;
    return out;
  }
  // Row by row: a paletted source maps each index it meets once, true colour maps to true colour
  // by its channels, and true colour to a palette remembers the colours it met.
  std::vector<uint32_t> values(static_cast<size_t>(FWidth));
  constexpr uint32_t kUnmapped = UINT32_MAX;  // no stored value is that large
  // One slot per possible index, so an 8-bit source needs at most 256 colour lookups whatever its
  // size. The map is empty for direct colour.
  std::vector<uint32_t> indexMap(IsPaletted() ? size_t{1} << FBitsPerPixel : 0, kUnmapped);
  std::unordered_map<uint32_t, uint32_t> cache;
  for (int y = 0; y < FHeight; ++y) {
    ReadRowValues(ScanLine(y), FBitsPerPixel, FWidth, values.data());
    if (IsPaletted()) {
      for (uint32_t& v : values) {
        uint32_t& mapped = indexMap[v];
        if (mapped == kUnmapped) mapped = out->ColorToValue(ValueToColor(v));
        v = mapped;
      }
    } else if (!out->IsPaletted()) {
      for (uint32_t& v : values) v = out->ColorToValue(ValueToColor(v));
    } else {
      for (uint32_t& v : values) {
        // Keyed by the stored source value, so the palette search in ColorToValue runs once for
        // each distinct value.
        auto it = cache.find(v);
        if (it == cache.end()) it = cache.emplace(v, out->ColorToValue(ValueToColor(v))).first;
        v = it->second;
      }
    }
    WriteRowValues(out->ScanLine(y), bitsPerPixel, FWidth, values.data());
  }
  return out;
}

// Builds a 1-bit bitmap with 1 where the pixel has the given colour. Stored values are compared,
// so on a paletted bitmap the key is the index nearest to the colour, and another entry of the
// same colour doesn't match.
std::shared_ptr<TDib> TDib::MaskOf(TColor rgb) const {
  const uint32_t key = ColorToValue(rgb);
  auto mask = Create(FWidth, FHeight, 1);
  std::vector<uint32_t> values(static_cast<size_t>(FWidth));
  for (int y = 0; y < FHeight; ++y) {
    ReadRowValues(ScanLine(y), FBitsPerPixel, FWidth, values.data());
    uint8_t* row = mask->ScanLine(y);  // zero: only the set bits are written
    for (int x = 0; x < FWidth; ++x)
      if (values[static_cast<size_t>(x)] == key) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
  }
  return mask;
}

// Builds the new bitmap completely and only then replaces this one, so a size the constructor
// refuses leaves the old content intact. Kept pixels stay at the top left; added ones have the
// value 0.
void TDib::Resize(int width, int height, bool keep) {
  TDib resized(width, height, FBitsPerPixel);
  resized.FColorTable = FColorTable;
  if (keep) {
    const int rows = std::min(height, FHeight);
    const int w = std::min(width, FWidth);
    // Counts whole bytes only: five 4-bit pixels are 20 bits, so 2 bytes are copied as a block and
    // the loop below moves the fifth pixel alone.
    const size_t bytes = static_cast<size_t>((static_cast<int64_t>(w) * StorageBits(FBitsPerPixel)) / 8);
    for (int y = 0; y < rows; ++y) {
      if (bytes > 0) std::memcpy(resized.ScanLine(y), ScanLine(y), bytes);  // rows of a 0-wide store have no data
      for (int x = static_cast<int>(bytes * 8 / StorageBits(FBitsPerPixel)); x < w; ++x)
        resized.SetPixelValue(x, y, PixelValue(x, y));
    }
  }
  *this = std::move(resized);
}

std::shared_ptr<TDib> GetDib(HBITMAP handle) { return GetGdiObjectAs<TDib>(handle); }

// Depth 16 here means 5-5-5 and is stored as 15. Planes other than 1, negative sizes, unknown
// depths and failed allocations give 0.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits) {
  if (planes != 1 || width < 0 || height < 0) return 0;
  int depth = static_cast<int>(bitsPerPixel);
  if (depth == 16) depth = 15;
  if (!IsValidDibDepth(depth)) return 0;
  std::shared_ptr<TDib> dib;
  try {
    dib = TDib::Create(width, height, depth);
  } catch (const EOutOfResources&) {
    return 0;
  }
  if (bits) {
    // Rows of the handle call are top-down and padded to 2 bytes.
    const size_t rowBytes = static_cast<size_t>(((static_cast<int64_t>(width) * StorageBits(depth) + 15) / 16) * 2);
    const auto* src = static_cast<const uint8_t*>(bits);
    // A row padded to 2 bytes is never longer than the stored one padded to 4: one 8-bit pixel
    // takes 2 bytes against 4. Copying the shorter length therefore stays inside the row.
    for (int y = 0; y < height; ++y) std::memcpy(dib->ScanLine(y), src + rowBytes * static_cast<size_t>(y), rowBytes);
  }
  return RegisterGdiObject(dib);
}

// Without a context the bitmap gets 32 bits.
HBITMAP CreateCompatibleBitmap(TDeviceContext* dc, int width, int height) {
  const int depth = dc ? dc->BitsPerPixel() : 32;
  HBITMAP h = CreateBitmap(width, height, 1, static_cast<unsigned>(depth == 15 ? 16 : depth), nullptr);
  // Taking over the surface's table makes equal indexes mean equal colours, which StretchBlt
  // requires before it copies paletted rows as bytes.
  if (h && depth <= 8 && dc && dc->Surface()) GetDib(h)->SetColorTable(dc->Surface()->ColorTable());
  return h;
}

namespace {

// The depth and table a header asks for; 16 bits means 5-5-5 unless bit fields say 5-6-5.
int HeaderDepth(const BITMAPINFO& info) {
  const BITMAPINFOHEADER& h = info.bmiHeader;
  if (h.biBitCount == 16) {
    if (h.biCompression == BI_BITFIELDS) {
      uint32_t green;
      // With bit fields the colour array holds the masks, and entry 1 is green. Six green bits,
      // 0x07E0, mark 5-6-5.
      std::memcpy(&green, &info.bmiColors[1], 4);
      return green == 0x07E0 ? 16 : 15;
    }
    return 15;
  }
  return h.biBitCount;
}

}  // namespace

// Fills a LOGFONT for fonts and a BITMAP for bitmaps. A null out asks for the size needed, and a
// buffer smaller than that gives 0 with nothing written.
int GetObject(HGDIOBJ handle, int size, void* out) {
  if (GetObjectType(handle) == OBJ_FONT) {
    LOGFONT lf;
    if (!out) return static_cast<int>(sizeof lf);
    if (size < static_cast<int>(sizeof lf) || !GetFontLogFont(handle, &lf)) return 0;
    std::memcpy(out, &lf, sizeof lf);
    return static_cast<int>(sizeof lf);
  }
  auto dib = GetDib(handle);
  if (!dib) return 0;
  if (!out) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP bm;
  bm.bmWidth = dib->Width();
  bm.bmHeight = dib->Height();
  bm.bmWidthBytes = dib->Stride();
  bm.bmBitsPixel = static_cast<uint16_t>(StorageBits(dib->BitsPerPixel()));
  // Points at the bitmap's own storage and not at a copy, so it must not be used after the bitmap
  // is gone or resized.
  bm.bmBits = dib->Bits();
  std::memcpy(out, &bm, sizeof bm);
  return static_cast<int>(sizeof bm);
}

// Works in up to three ways: a biBitCount of 0 asks for a description, null bits fill in header
// and table only, and otherwise rows are copied in the depth the header requests.
int GetDIBits(TDeviceContext*, HBITMAP bitmap, unsigned startScan, unsigned scanLines, void* bits,
              BITMAPINFO* info, uint32_t) {
  auto dib = GetDib(bitmap);
  if (!dib || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount == 0) {
    // Only the description is asked for.
    h.biWidth = dib->Width();
    h.biHeight = dib->Height();
    h.biBitCount = static_cast<uint16_t>(StorageBits(dib->BitsPerPixel()));
    h.biCompression = dib->BitsPerPixel() == 16 ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<uint32_t>(dib->ImageSize());
    return 1;
  }
  const int depth = HeaderDepth(*info);
  if (!IsValidDibDepth(depth) || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)) return 0;
  // The stored bitmap is used directly when the depth already fits, and a converted copy
  // otherwise.
  std::shared_ptr<TDib> converted = depth == dib->BitsPerPixel() ? dib : dib->ConvertTo(depth);
  h.biWidth = dib->Width();
  // The sign of the caller's biHeight has to be read before the field is overwritten with the real
  // height.
  const bool topDown = h.biHeight < 0;
  h.biHeight = topDown ? -dib->Height() : dib->Height();
  h.biSizeImage = static_cast<uint32_t>(converted->ImageSize());
  if (converted->IsPaletted()) {
    // Writes the complete table, 256 entries for 8 bits, so the caller's structure must have room
    // for it. The biClrUsed of 0 then stands for a full table.
    std::copy(converted->ColorTable().begin(), converted->ColorTable().end(), info->bmiColors);
    h.biClrUsed = 0;
  } else if (h.biCompression == BI_BITFIELDS) {
    const uint32_t masks[3] = {depth == 16 ? 0xF800u : depth == 15 ? 0x7C00u : 0xFF0000u,
                               depth == 16 ? 0x07E0u : depth == 15 ? 0x03E0u : 0x00FF00u,
                               depth <= 16 ? 0x001Fu : 0x0000FFu};
    // The three masks take the place of the first three colour entries, in red, green, blue order.
    std::memcpy(info->bmiColors, masks, sizeof masks);
  }
  if (!bits) return static_cast<int>(dib->Height());
  const int height = dib->Height();
  if (startScan >= static_cast<unsigned>(height)) return 0;
  // Subtracting is valid because startScan was just checked to be below height, and it avoids the
  // overflow that startScan + scanLines could cause.
  const unsigned rows = std::min<unsigned>(scanLines, static_cast<unsigned>(height) - startScan);
  const size_t stride = static_cast<size_t>(converted->Stride());
  auto* dst = static_cast<uint8_t*>(bits);
  for (unsigned i = 0; i < rows; ++i) {
    // Row i of the output counts from the bottom (or the top for a top-down header).
    const int fromBottom = static_cast<int>(startScan + i);
    const uint8_t* src = converted->Bits() + stride * static_cast<size_t>(fromBottom);
    const size_t outRow = topDown ? static_cast<size_t>(height - 1 - fromBottom) - startScan : i;
    std::memcpy(dst + outRow * stride, src, stride);
  }
  return static_cast<int>(rows);
}

// Decodes the given rows into a temporary bitmap, then stores them by colour, so depth and colour
// table may differ from the target's. Returns the number of rows set.
int SetDIBits(TDeviceContext*, HBITMAP bitmap, unsigned startScan, unsigned scanLines, const void* bits,
              const BITMAPINFO* info, uint32_t) {
  auto dib = GetDib(bitmap);
  if (!dib || !info || !bits) return 0;
  BITMAPINFO part = *info;
  const int height = dib->Height();
  if (startScan >= static_cast<unsigned>(height)) return 0;
  const unsigned rows = std::min<unsigned>(scanLines, static_cast<unsigned>(height) - startScan);
  // The header describes the full image while bits holds only some rows, so the height is lowered
  // to that number before DibFromBits works out how much to read.
  part.bmiHeader.biHeight = info->bmiHeader.biHeight < 0 ? -static_cast<int>(rows) : static_cast<int>(rows);
  std::shared_ptr<TDib> source;
  try {
    source = DibFromBits(part, bits, SIZE_MAX);
  } catch (const EDataError&) {
    return 0;
  }
  // Columns beyond the narrower of the two bitmaps are left alone.
  const int width = std::min(dib->Width(), source->Width());
  for (unsigned i = 0; i < rows; ++i) {
    // Scan lines count from the bottom: with height 100, startScan 10 and 20 rows, i = 0 writes
    // row 100 - 1 - 10 = 89 from row 19 of the source, its lowest.
    const int targetY = height - 1 - static_cast<int>(startScan + i);
    const int sourceY = static_cast<int>(rows) - 1 - static_cast<int>(i);
    for (int x = 0; x < width; ++x)
      dib->SetPixelValue(x, targetY, dib->ColorToValue(source->PixelColor(x, sourceY)));
  }
  return static_cast<int>(rows);
}

}  // namespace platform
