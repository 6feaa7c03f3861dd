/*
 * Copies pixels through 1-bit masks and combines, fills and inverts the masks themselves. A copy
 * goes from MaskedCopy, which checks the bitmaps and picks a pixel type, through CopyArea, which
 * splits the frame's area into bands, to CopyBand, which reads the mask byte by byte and leaves
 * the moving of pixels to the chosen type. That path only reads the mask, whereas AccumulateMask
 * rewrites both of its masks in place. A mask that fails HasBits makes a routine return without
 * changes.
 */
#include "transitions/pixels/MaskedCopy.h"

#include <cstring>

namespace transitions {

using namespace platform;

namespace {

// Copies pixel x of a row of Bytes-byte pixels.
template <int Bytes>
struct TWholePixels {
  static void CopyOne(uint8_t* dest, const uint8_t* source, int x) {
    std::memcpy(dest + x * Bytes, source + x * Bytes, Bytes);
  }
  static void CopyRun(uint8_t* dest, const uint8_t* source, int x, int count) {
    std::memcpy(dest + x * Bytes, source + x * Bytes, static_cast<size_t>(count) * Bytes);
  }
};

// Two pixels a byte, the left one in the high half.
struct TNibblePixels {
  // An odd x is the low half of its byte, so the high half is kept: for x = 5, dest 0xAB and
  // source 0xCD give 0xAD in byte 2.
  static void CopyOne(uint8_t* dest, const uint8_t* source, int x) {
    const uint8_t keep = (x & 1) ? 0xF0 : 0x0F;
    const size_t i = static_cast<size_t>(x) >> 1;
    dest[i] = static_cast<uint8_t>((dest[i] & keep) | (source[i] & ~keep));
  }
  // x is even here (runs start at mask bytes); an odd count ends on a half byte.
  static void CopyRun(uint8_t* dest, const uint8_t* source, int x, int count) {
    std::memcpy(dest + (x >> 1), source + (x >> 1), static_cast<size_t>(count) >> 1);
    // The last pixel goes alone, since copying its whole byte would also overwrite the right-hand
    // neighbour.
    if (count & 1) CopyOne(dest, source, x + count - 1);
  }
};

template <class TPixels>
void CopyBand(TBitmap* dest, TBitmap* source, TBitmap* mask, const TRect& band) {
  const TDib& maskDib = *mask->Dib();
  TDib& destDib = *dest->Dib();
  const TDib& sourceDib = *source->Dib();
  for (int y = band.Top; y < band.Bottom; ++y) {
    const uint8_t* bits = maskDib.ScanLine(y);
    uint8_t* to = destDib.ScanLine(y);
    const uint8_t* from = sourceDib.ScanLine(y);
    for (int x = band.Left; x < band.Right; x += 8) {
      const uint8_t byte = bits[x >> 3];
      if (byte == 0xFF) continue;
      // Fewer than 8 pixels remain where the band was cut to a bitmap's width: with Right 21 and x
      // 16, count is 5 and the mask byte's last three bits are ignored.
      const int count = std::min(8, band.Right - x);
      if (byte == 0) {
        TPixels::CopyRun(to, from, x, count);
        continue;
      }
      // Runs of black bits are copied at once.
      int i = 0;
      while (i < count) {
        if (byte & (0x80 >> i)) {
          ++i;
          continue;
        }
        int j = i + 1;
        while (j < count && !(byte & (0x80 >> j))) ++j;
        // A run starting on an odd pixel gives its first pixel to CopyOne because
        // TNibblePixels::CopyRun needs an even x. Mask byte 0x8F has black bits 1 to 3, so pixel 1
        // goes alone and 2 and 3 as a run.
        if (j - i == 1) TPixels::CopyOne(to, from, x + i);
        else if ((x + i) % 2 == 0) TPixels::CopyRun(to, from, x + i, j - i);
        else {
          TPixels::CopyOne(to, from, x + i);
          TPixels::CopyRun(to, from, x + i + 1, j - i - 1);
        }
        i = j;
      }
    }
  }
}

template <class TPixels>
void CopyArea(TBitmap* dest, TBitmap* source, TBitmap* mask, const TRect& inner, const TRect& outer) {
  const int width = std::min({dest->Width(), source->Width(), mask->Width()});
  const int height = std::min({dest->Height(), source->Height(), mask->Height()});
  ForEachAreaBand(inner, outer, 8, width, height,
                  [&](const TRect& band) { CopyBand<TPixels>(dest, source, mask, band); });
}

}  // namespace

bool HasBits(TBitmap* bitmap, int bitsPerPixel) {
  return bitmap && !bitmap->Empty() && bitmap->Dib()->BitsPerPixel() == bitsPerPixel;
}

void MaskedCopy(TBitmap* dest, TBitmap* source, TBitmap* mask, const TRect& inner, const TRect& outer,
                TPixelFormat pixelFormat) {
  // 15- and 16-bit pixels both take two bytes, so 15 is counted as 16 in all three depths
  // compared.
  const int bits = pixelFormat == pf15bit ? 16 : PixelFormatBits(pixelFormat);
  if (!HasBits(mask, 1) || !dest || !source || dest->Empty() || source->Empty()) return;
  const int destBits = dest->Dib()->BitsPerPixel() == 15 ? 16 : dest->Dib()->BitsPerPixel();
  const int sourceBits = source->Dib()->BitsPerPixel() == 15 ? 16 : source->Dib()->BitsPerPixel();
  if (destBits != bits || sourceBits != bits) return;
  switch (pixelFormat) {
    case pf4bit: CopyArea<TNibblePixels>(dest, source, mask, inner, outer); break;
    case pf8bit: CopyArea<TWholePixels<1>>(dest, source, mask, inner, outer); break;
    case pf15bit:
    case pf16bit: CopyArea<TWholePixels<2>>(dest, source, mask, inner, outer); break;
    case pf24bit: CopyArea<TWholePixels<3>>(dest, source, mask, inner, outer); break;
    case pf32bit: CopyArea<TWholePixels<4>>(dest, source, mask, inner, outer); break;
    default: break;  // 1-bit, device-dependent and custom pictures are not copied
  }
}

void AccumulateMask(TBitmap* mask, TBitmap* accumulated, const TRect& inner, const TRect& outer) {
  if (!HasBits(mask, 1) || !HasBits(accumulated, 1)) return;
  TDib& maskDib = *mask->Dib();
  TDib& accDib = *accumulated->Dib();
  // Words are whole in both masks: rows are padded to 32 bits.
  const int width = std::min(maskDib.Stride(), accDib.Stride()) * 8;
  const int height = std::min(maskDib.Height(), accDib.Height());
  ForEachAreaBand(inner, outer, 32, width, height, [&](const TRect& band) {
    for (int y = band.Top; y < band.Bottom; ++y) {
      uint8_t* m = maskDib.ScanLine(y);
      uint8_t* a = accDib.ScanLine(y);
      for (int i = band.Left >> 3; i < band.Right >> 3; ++i) {
        // The old byte is saved because the mask needs it after accumulated is overwritten. A bit
        // black in both masks turns white in the mask, as an earlier frame already revealed it.
        const uint8_t old = a[i];
        a[i] = static_cast<uint8_t>(m[i] & old);
        m[i] = static_cast<uint8_t>(m[i] | ~old);
      }
    }
  });
}

void FillMaskRect(TBitmap* mask, const TRect& r, bool white) {
  if (!HasBits(mask, 1)) return;
  TDib& dib = *mask->Dib();
  const TRect area = r.Intersect(dib.Bounds());
  if (area.IsEmpty()) return;
  const int first = area.Left >> 3;
  const int last = (area.Right - 1) >> 3;
  // Bit 7 is the leftmost pixel and Right itself is excluded: Left 3 and Right 13 give 0x1F for
  // byte 0 and 0xF8 for byte 1.
  const auto headBits = static_cast<uint8_t>(0xFF >> (area.Left & 7));
  const auto tailBits = static_cast<uint8_t>(0xFF << (7 - ((area.Right - 1) & 7)));
  const auto apply = [white](uint8_t& byte, uint8_t bits) {
    byte = static_cast<uint8_t>(white ? byte | bits : byte & ~bits);
  };
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint8_t* row = dib.ScanLine(y);
    // With both ends in one byte the two bit sets are combined: Left 3 and Right 7 give 0x1F &
    // 0xFE = 0x1E. This case must skip the memset below, whose length would be -1 turned into a
    // huge size.
    if (first == last) {
      apply(row[first], static_cast<uint8_t>(headBits & tailBits));
      continue;
    }
    apply(row[first], headBits);
    std::memset(row + first + 1, white ? 0xFF : 0x00, static_cast<size_t>(last - first - 1));
    apply(row[last], tailBits);
  }
}

void InvertMask(TBitmap* mask) {
  if (!HasBits(mask, 1)) return;
  TDib& dib = *mask->Dib();
  uint8_t* bits = dib.Bits();
  for (size_t i = 0, n = dib.ImageSize(); i < n; ++i) bits[i] = static_cast<uint8_t>(~bits[i]);
}

}  // namespace transitions
