/*
 * Decodes BMP files, embedded bitmaps and caller-supplied header and bits into TDib objects, and
 * writes TDib objects back out as BMP data. The reading entry points share one path: ParseHeader
 * checks sizes, depth and compression and collects the colour table, then DecodeDib chooses the
 * storage depth and copies, unpacks or converts the rows. Reads of input go through TReader, whose
 * range check raises the same exception as a bad header. DibFromBits rebuilds a file-style header
 * in memory so that it can use the same parser.
 */
#include "platform/gfx/bitmaps/Bmp.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/LittleEndian.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace platform {

namespace {

// Marked noreturn, so code after a failed check can rely on the condition without a return of its
// own.
[[noreturn]] void Invalid() { throw EBadData<EInvalidGraphic>(SInvalidBitmap); }

// Reads little-endian fields within a byte range; running past its end is an invalid bitmap.
class TReader {
public:
  TReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  uint8_t U8(size_t at) const { return Need(at, 1)[0]; }
  uint16_t U16(size_t at) const { return Get16(Need(at, 2)); }
  uint32_t U32(size_t at) const { return Get32(Need(at, 4)); }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  // Comparing count with FSize - at, after at itself is checked, avoids the wrap that at + count
  // could suffer. A count of 0 is allowed right at the end and then just validates the position.
  const uint8_t* Need(size_t at, size_t count) const {
    if (at > FSize || count > FSize - at) Invalid();
    return FData + at;
  }
  size_t Size() const { return FSize; }

private:
  const uint8_t* FData;
  size_t FSize;
};

// What ParseHeader has checked: Height is positive with its sign kept in TopDown, Masks are in
// red, green, blue order, and Table may hold fewer entries than the depth allows.
struct THeader {
  int32_t Width = 0;
  int32_t Height = 0;
  bool TopDown = false;
  int BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t Masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> Table;
  size_t BitsOffset = 0;  // from the start of the info header
};

// Accepts the 12-byte header and those of 40 to 1024 bytes; offsets count from the header's first
// byte. Checks run before anything is sized by the file's numbers.
THeader ParseHeader(const TReader& in, int64_t maxPixels) {
  THeader h;
  const uint32_t headerSize = in.U32(0);
  size_t tableAt = headerSize;
  size_t entrySize = 4;
  uint32_t clrUsed = 0;
  // This header has 16-bit dimensions, no compression field and colour entries of three bytes
  // instead of four.
  if (headerSize == 12) {  // the old core header
    h.Width = in.U16(4);
    h.Height = in.U16(6);
    h.BitCount = in.U16(10);
    entrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 1024) {
    h.Width = in.I32(4);
    h.Height = in.I32(8);
    h.BitCount = in.U16(14);
    h.Compression = in.U32(16);
    clrUsed = in.U32(32);
    if (h.Compression == BI_BITFIELDS || h.Compression == 6 /* alpha bit fields */) {
      // The masks sit at offset 40 either way: behind a 40-byte header, or as part of a longer
      // one.
      for (int i = 0; i < 3; ++i) h.Masks[i] = in.U32(40 + 4 * static_cast<size_t>(i));
      // Behind a 40-byte header the masks take extra room, three or four words, so what follows
      // starts at 52 or 56.
      if (headerSize == 40) tableAt += h.Compression == 6 ? 16 : 12;
      h.Compression = BI_BITFIELDS;
    }
  } else {
    Invalid();
  }
  if (h.Height < 0) {
    // INT32_MIN has no positive counterpart, so negating it would overflow.
    if (h.Height == INT32_MIN) Invalid();
    h.TopDown = true;
    h.Height = -h.Height;
  }
  if (h.Width <= 0 || h.Height <= 0 || h.Width > 32767 || h.Height > 32767) Invalid();
  // Multiplied in 64 bits and held to the smaller of the caller's limit and the general one,
  // before any pixel memory is requested.
  if (static_cast<int64_t>(h.Width) * h.Height > std::min(maxPixels, kMaxDecodedPixels)) Invalid();
  switch (h.BitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Invalid();
  }
  if (h.Compression == BI_RLE8 && h.BitCount != 8) Invalid();
  if (h.Compression == BI_RLE4 && h.BitCount != 4) Invalid();
  if (h.Compression == BI_BITFIELDS && h.BitCount != 16 && h.BitCount != 32) Invalid();
  // Code 6 was already rewritten to BI_BITFIELDS above, so what remains beyond that value is a
  // compression this decoder doesn't handle.
  if (h.Compression > BI_BITFIELDS) Invalid();
  if ((h.Compression == BI_RLE8 || h.Compression == BI_RLE4) && h.TopDown) Invalid();
  if (h.BitCount <= 8) {
    const size_t full = size_t{1} << h.BitCount;
    // A count of 0 means the full table, 16 entries for 4 bits; larger counts are cut to what an
    // index can reach.
    size_t n = clrUsed == 0 ? full : std::min<size_t>(clrUsed, full);
    // A table cut short by the end of the data keeps what is there.
    const size_t available = tableAt < in.Size() ? (in.Size() - tableAt) / entrySize : 0;
    n = std::min(n, available);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* e = in.Need(tableAt + i * entrySize, entrySize);
      h.Table.push_back({e[0], e[1], e[2], 0});
    }
    // The bits follow the table the header declares, not the entries kept: a 4-bit image declaring
    // 20 colours keeps 16 but skips 20 * 4 = 80 bytes.
    tableAt += (clrUsed == 0 ? full : std::min<size_t>(clrUsed, 256)) * entrySize;
  } else if (clrUsed != 0 && clrUsed <= 256) {
    tableAt += clrUsed * entrySize;  // an optional table ahead of direct-colour bits
  }
  h.BitsOffset = tableAt;
  return h;
}

// For the mask 0x07E0 the shift is 5 and the width is 6 bits.
int MaskShift(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }
int MaskBits(uint32_t mask) { return mask ? std::popcount(mask) : 0; }

// Extracts one colour channel as 0 to 255. A missing mask gives 0, which also keeps the divisor
// below from being zero. With six bits the full value 63 becomes (63 * 255 + 31) / 63 = 255.
uint8_t Channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  const int bits = MaskBits(mask);
  const uint32_t c = (v & mask) >> MaskShift(mask);
  // Wider channels keep their top eight bits: 1023 of a ten-bit mask becomes 255.
  if (bits >= 8) return static_cast<uint8_t>(c >> (bits - 8));
  // Scale up so that full intensity stays full.
  return static_cast<uint8_t>((c * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

// Runs through pairs of bytes until an end marker or until y leaves the bitmap. Each round moves
// at forward and TReader throws at the end of the data, so the loop cannot run forever. Pixels
// that no run reaches keep the zero they were allocated with.
void DecodeRle(const TReader& in, size_t at, TDib& dib, bool four) {
  int x = 0, y = 0;  // y counts from the bottom
  const int w = dib.Width(), h = dib.Height();
  // The position never passes the end of its row: pixels beyond it are dropped, however many
  // runs and deltas a file strings together.
  auto put = [&](uint32_t v) {
    if (x >= w) return;
    dib.SetPixelValue(x, h - 1 - y, v);
    ++x;
  };
  while (true) {
    const uint8_t count = in.U8(at), value = in.U8(at + 1);
    at += 2;
    if (count > 0) {
      // A run is cut at the row's end. With 4 bits the two halves alternate, high one first: count
      // 5 with value 0x12 writes 1, 2, 1, 2, 1.
      const int n = std::min<int>(count, w - x);
      for (int i = 0; i < n; ++i) put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
      continue;
    }
    // A count of 0 introduces a command: 0 ends the row, 1 ends the image, 2 moves the position,
    // and larger values give the number of literal pixels that follow.
    if (value == 0) {
      x = 0;
      // Leaving at the top row is what keeps y valid for put, so both places that advance y test
      // it.
      if (++y >= h) return;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      x = std::min(w, x + in.U8(at));
      y += in.U8(at + 1);
      at += 2;
      if (y >= h) return;
    } else {
      const size_t bytes = four ? (value + 1u) / 2 : value;
      const uint8_t* p = in.Need(at, bytes);
      for (int i = 0; i < value; ++i) put(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
      // Literal data is padded to an even length: three 8-bit pixels take 3 bytes, but the
      // position moves by 4.
      at += (bytes + 1) & ~size_t{1};
    }
  }
}

// Rows are copied byte for byte when TDib has a matching format. Other mask layouts are marked
// generic and expanded to 32 bits pixel by pixel.
std::shared_ptr<TDib> DecodeDib(const TReader& in, const THeader& h, size_t bitsAt) {
  const bool masked = h.Compression == BI_BITFIELDS;
  int depth = h.BitCount;
  bool generic = false;
  if (depth == 16) {
    // Sixteen bits without masks means 5-5-5, which TDib calls depth 15; its depth 16 is reserved
    // for 5-6-5.
    if (!masked || (h.Masks[0] == 0x7C00 && h.Masks[1] == 0x03E0 && h.Masks[2] == 0x001F)) depth = 15;
    else if (h.Masks[0] == 0xF800 && h.Masks[1] == 0x07E0 && h.Masks[2] == 0x001F) depth = 16;
    else generic = true;
  } else if (depth == 32 && masked && !(h.Masks[0] == 0xFF0000 && h.Masks[1] == 0xFF00 && h.Masks[2] == 0xFF)) {
    generic = true;
  }
  const int storedBits = h.BitCount;
  const size_t stride = static_cast<size_t>(DibStride(h.Width, storedBits));
  if (h.Compression == BI_RGB || masked) {
    // Every row must be there; the last one may lack its padding.
    const size_t rowBytes = (static_cast<size_t>(h.Width) * static_cast<size_t>(storedBits) + 7) / 8;
    // Done before the bitmap is created, so large dimensions over little data fail without an
    // allocation. Two rows of three 24-bit pixels need 12 + 9 = 21 bytes.
    in.Need(bitsAt, stride * static_cast<size_t>(h.Height - 1) + rowBytes);
  }
  auto dib = TDib::Create(h.Width, h.Height, generic ? 32 : depth);
  if (dib->IsPaletted()) dib->SetColorTable(h.Table);
  if (h.Compression == BI_RLE8 || h.Compression == BI_RLE4) {
    DecodeRle(in, bitsAt, *dib, h.Compression == BI_RLE4);
    return dib;
  }
  const size_t rowBytes = (static_cast<size_t>(h.Width) * static_cast<size_t>(storedBits) + 7) / 8;
  for (int row = 0; row < h.Height; ++row) {
    // Just the pixel bytes are requested and copied, because the last row may end without padding.
    const uint8_t* src = in.Need(bitsAt + stride * static_cast<size_t>(row), rowBytes);
    // ScanLine counts from the top, while the first row in the data is the bottom one unless the
    // header says top-down.
    const int y = h.TopDown ? row : h.Height - 1 - row;
    if (!generic) {
      std::memcpy(dib->ScanLine(y), src, rowBytes);
      continue;
    }
    for (int x = 0; x < h.Width; ++x) {
      const uint32_t v = storedBits == 16 ? static_cast<uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))
                                          : static_cast<uint32_t>(src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16) |
                                                                  (static_cast<uint32_t>(src[4 * x + 3]) << 24));
      dib->SetPixelValue(x, y, ColorToXrgb(RGB(Channel(v, h.Masks[0]), Channel(v, h.Masks[1]), Channel(v, h.Masks[2]))));
    }
  }
  return dib;
}

// Parses relative to the header but decodes relative to the whole data, so the header's position
// is added to BitsOffset when no position for the bits is given.
std::shared_ptr<TDib> Decode(const TReader& in, size_t headerAt, size_t bitsAt, bool bitsGiven, int64_t maxPixels) {
  // The call to Need with a count of 0 throws if headerAt lies past the end, before the remaining
  // size could be used.
  const TReader info(in.Need(headerAt, 0), in.Size() - headerAt);
  const THeader h = ParseHeader(info, maxPixels);
  try {
    // Exhausted resources are reported as an invalid bitmap, so callers have one kind of failure
    // to handle.
    return DecodeDib(in, h, bitsGiven ? bitsAt : headerAt + h.BitsOffset);
  } catch (const EOutOfResources&) {
    Invalid();
  }
}

}  // namespace

// The info header follows the 14-byte file header, whose field at 10 holds the position of the
// pixels.
std::shared_ptr<TDib> ReadBmp(const uint8_t* data, size_t size, int64_t maxPixels) {
  const TReader in(data, size);
  if (in.U8(0) != 'B' || in.U8(1) != 'M') Invalid();
  const uint32_t offBits = in.U32(10);
  // Some writers leave the offset 0; the bits then follow the colour table.
  return Decode(in, 14, offBits, offBits != 0, maxPixels);
}

std::shared_ptr<TDib> ReadDib(const uint8_t* data, size_t size, size_t headerAt, size_t bitsAt, int64_t maxPixels) {
  const TReader in(data, size);
  return Decode(in, headerAt, bitsAt, bitsAt != SIZE_MAX, maxPixels);
}

// Header and bits come from separate memory, so the header is decoded from a rebuilt copy and the
// bits are read from position 0 of their own range.
std::shared_ptr<TDib> DibFromBits(const BITMAPINFO& info, const void* bits, size_t bitsSize) {
  // Lay the header out as the file holds it and decode with the same code as files.
  std::vector<uint8_t> header;
  const BITMAPINFOHEADER& h = info.bmiHeader;
  PutBmpInfoHeader(header, {.Width = h.biWidth,
                            .Height = h.biHeight,
                            .BitCount = h.biBitCount,
                            .Compression = h.biCompression,
                            .ColorsUsed = h.biBitCount <= 8 ? std::min<uint32_t>(h.biClrUsed, 256) : 0});
  if (h.biCompression == BI_BITFIELDS) {
    const auto* words = reinterpret_cast<const uint8_t*>(info.bmiColors);
    // With bit fields, the first 12 bytes of the colour array are the three masks.
    header.insert(header.end(), words, words + 12);
  } else if (h.biBitCount <= 8) {
    const size_t n = h.biClrUsed ? std::min<size_t>(h.biClrUsed, 256) : (size_t{1} << h.biBitCount);
    for (size_t i = 0; i < n; ++i) {
      const RGBQUAD& q = info.bmiColors[i];
      header.insert(header.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
    }
  }
  const TReader head(header.data(), header.size());
  const THeader parsed = ParseHeader(head, kMaxDecodedPixels);
  // The caller vouches for the size of its bits; a limit still guards the reads.
  const size_t stride = static_cast<size_t>(DibStride(parsed.Width, parsed.BitCount));
  size_t size = bitsSize;
  // SIZE_MAX stands for an unknown size. Uncompressed data has a length that follows from its
  // dimensions; for run-length data only the header's biSizeImage can tell.
  if (size == SIZE_MAX) {
    if (parsed.Compression == BI_RLE4 || parsed.Compression == BI_RLE8) {
      size = h.biSizeImage;
    } else {
      size = stride * static_cast<size_t>(parsed.Height);
    }
  }
  const TReader in(static_cast<const uint8_t*>(bits), size);
  try {
    return DecodeDib(in, parsed, 0);
  } catch (const EOutOfResources&) {
    Invalid();
  }
}

// The caller must append exactly TableBytes of table or masks and then ImageSize bytes of pixels,
// or the offsets written here won't match. A 256-colour table puts the pixels at 54 + 1024 = 1078.
void PutBmpFileHeader(std::vector<uint8_t>& out, const TBmpFileHeader& header) {
  const uint32_t offBits = 14 + 40 + header.TableBytes;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + header.ImageSize);
  Put32(out, 0);
  Put32(out, offBits);
  PutBmpInfoHeader(out, header);
}

void PutBmpInfoHeader(std::vector<uint8_t>& out, const TBmpFileHeader& header) {
  Put32(out, 40);
  // The casts keep the bit pattern, so a negative height survives and ParseHeader reads it back as
  // top-down.
  Put32(out, static_cast<uint32_t>(header.Width));
  Put32(out, static_cast<uint32_t>(header.Height));
  Put16(out, 1);
  Put16(out, header.BitCount);
  Put32(out, header.Compression);
  Put32(out, header.ImageSize);
  Put32(out, header.PixelsPerMeter);
  Put32(out, header.PixelsPerMeter);
  Put32(out, header.ColorsUsed);
  Put32(out, 0);
}

// A 15-bit bitmap is written as 16 bits without masks and a 16-bit one with 5-6-5 masks, so
// DecodeDib restores the same depth for each.
std::vector<uint8_t> WriteBmp(const TDib& dib) {
  const int bits = dib.BitsPerPixel();
  const uint32_t storedBits = bits == 15 ? 16 : static_cast<uint32_t>(bits);
  const bool fields = bits == 16;
  const size_t tableBytes = dib.IsPaletted() ? dib.ColorTable().size() * 4 : fields ? 12 : 0;
  std::vector<uint8_t> out;
  out.reserve(14 + 40 + tableBytes + dib.ImageSize());
  PutBmpFileHeader(out, {.Width = dib.Width(),
                         .Height = dib.Height(),
                         .BitCount = storedBits,
                         .Compression = fields ? BI_BITFIELDS : BI_RGB,
                         .ImageSize = static_cast<uint32_t>(dib.ImageSize()),
                         .PixelsPerMeter = 3780,  // 96 dpi
                         .ColorsUsed = dib.IsPaletted() ? static_cast<uint32_t>(dib.ColorTable().size()) : 0,
                         .TableBytes = static_cast<uint32_t>(tableBytes)});
  if (dib.IsPaletted()) {
    for (const RGBQUAD& q : dib.ColorTable()) out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  } else if (fields) {
    Put32(out, 0xF800);
    Put32(out, 0x07E0);
    Put32(out, 0x001F);
  }
  // The storage already has the file's layout, bottom row first and padded to four bytes, so it
  // goes out unchanged after the table.
  out.insert(out.end(), dib.Bits(), dib.Bits() + dib.ImageSize());
  return out;
}

}  // namespace platform
