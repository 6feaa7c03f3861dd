/*
 * Turns a plain description of a picture into the bytes of a GIF89a file. The caller fills in a
 * picture and its frames as palette indices, and one function writes header, colour tables,
 * optional loop and control blocks and the compressed image data in file order. Pixels pass
 * through an optional reordering for interlacing, then through LZW coding into a bit stream, and
 * are last cut into length-prefixed blocks. Input is taken as given with no checks, which lets a
 * test write odd pictures on purpose.
 */
#pragma once
// A small GIF encoder for the tests: builds pictures with exactly the blocks a case needs.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace gif_test {

// Pixels are listed in screen order even for an interlaced frame, since Encode reorders them. The
// list has to hold Width x Height entries: Interlace copies whole rows by position and would read
// past the end of a shorter one.
struct TFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;        // Width x Height indices, row by row
  std::vector<uint32_t> LocalPalette;  // 0x00BBGGRR; empty: use the global one
  bool Interlaced = false;
  bool GraphicControl = false;
  int Disposal = 0;
  int Delay = 0;               // hundredths of a second
  int TransparentIndex = -1;   // -1: no transparency
};

inline TFrame Frame(int left, int top, int width, int height, std::vector<uint8_t> pixels,
                    std::vector<uint32_t> localPalette = {}) {
  TFrame f;
  f.Left = left;
  f.Top = top;
  f.Width = width;
  f.Height = height;
  f.Pixels = std::move(pixels);
  f.LocalPalette = std::move(localPalette);
  return f;
}

struct TPicture {
  int Width = 0, Height = 0;
  std::vector<uint32_t> GlobalPalette;  // 0x00BBGGRR; empty: no global table
  int LoopCount = -1;                   // -1: no NETSCAPE block
  std::vector<TFrame> Frames;
  bool Trailer = true;
};

// Packs codes of varying width, lowest bit first, as GIF wants them. The codes 4, 1 and 5 at 3
// bits each add up to 0x14C, which gives the bytes 0x4C and 0x01.
class TBitWriter {
public:
  // The code must fit in width bits, as nothing masks it. At most 7 bits wait between calls, so a
  // 12-bit code needs 19 bits of the 32.
  void Put(uint32_t code, int width) {
    FAcc |= code << FCount;
    FCount += width;
    while (FCount >= 8) {
      FBytes.push_back(static_cast<uint8_t>(FAcc));
      FAcc >>= 8;
      FCount -= 8;
    }
  }
  std::vector<uint8_t> Finish() {
    if (FCount > 0) FBytes.push_back(static_cast<uint8_t>(FAcc));
    return FBytes;
  }

private:
  uint32_t FAcc = 0;
  int FCount = 0;
  std::vector<uint8_t> FBytes;
};

// Plain greedy LZW with a clear code whenever the table fills.
inline std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& pixels, int minCodeSize) {
  const uint32_t clear = 1u << minCodeSize, end = clear + 1;
  TBitWriter out;
  std::unordered_map<uint32_t, uint32_t> table;
  // Codes start one bit wider than the pixels to make room for the clear and end codes. For a
  // minimum size of 2 these are 4 and 5, the first free code is 6 and the width is 3.
  int width = minCodeSize + 1;
  uint32_t next = end + 1;
  out.Put(clear, width);
  int64_t prefix = -1;
  for (uint8_t px : pixels) {
    if (prefix < 0) {
      prefix = px;
      continue;
    }
    // Prefix codes stay below 4096 and a pixel takes 8 bits, so no two pairs share a key.
    const uint32_t key = static_cast<uint32_t>(prefix) << 8 | px;
    auto it = table.find(key);
    if (it != table.end()) {
      prefix = it->second;
      continue;
    }
    out.Put(static_cast<uint32_t>(prefix), width);
    if (next < 4096) {
      table[key] = next++;
      // A decoder adds its entries one code later than the encoder, so the width grows one entry
      // after the codes outgrow it. Starting from 6 at width 3, codes 6 and 7 change nothing;
      // assigning 8 makes next 9 and the width 4.
      if (next > (1u << width) && width < 12) ++width;
    } else {
      out.Put(clear, width);
      table.clear();
      width = minCodeSize + 1;
      next = end + 1;
    }
    prefix = px;
  }
  if (prefix >= 0) out.Put(static_cast<uint32_t>(prefix), width);
  out.Put(end, width);
  return out.Finish();
}

// Low byte first, and cut to 16 bits: 65535 becomes FF FF.
inline void PutWord(std::vector<uint8_t>& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// Table size field n for 2^(n+1) entries (the table is padded with black).
inline int TableBits(size_t colors) {
  // Four colours give 1 and five give 2; none, one or two give 0. The field is 3 bits wide, so a
  // palette may have 256 entries at most.
  int n = 0;
  while ((2u << n) < colors) ++n;
  return n;
}

inline void PutTable(std::vector<uint8_t>& b, const std::vector<uint32_t>& palette) {
  // The palette holds red in its low byte, so writing from the low byte up gives the file's red,
  // green, blue order.
  const size_t size = 2u << TableBits(palette.size());
  for (size_t i = 0; i < size; ++i) {
    const uint32_t c = i < palette.size() ? palette[i] : 0;
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
    b.push_back(static_cast<uint8_t>(c >> 16));
  }
}

inline void PutSubBlocks(std::vector<uint8_t>& b, const std::vector<uint8_t>& data) {
  // The length byte allows 255 at most: 300 bytes become blocks of 255 and 45. The closing zero
  // follows even when there is no data.
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
  }
  b.push_back(0);
}

// Rows of an image in the order an interlaced picture stores them.
inline std::vector<uint8_t> Interlace(const std::vector<uint8_t>& pixels, int width, int height) {
  std::vector<uint8_t> out;
  // Ten rows come out in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass])
      out.insert(out.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
  return out;
}

inline std::vector<uint8_t> Encode(const TPicture& pic) {
  std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
  PutWord(b, pic.Width);
  PutWord(b, pic.Height);
  const bool global = !pic.GlobalPalette.empty();
  b.push_back(static_cast<uint8_t>((global ? 0x80 | TableBits(pic.GlobalPalette.size()) : 0) | 0x70));
  b.push_back(0);  // background
  b.push_back(0);  // aspect
  if (global) PutTable(b, pic.GlobalPalette);
  if (pic.LoopCount >= 0) {
    b.insert(b.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
    PutWord(b, pic.LoopCount);
    b.push_back(0);
  }
  for (const TFrame& f : pic.Frames) {
    if (f.GraphicControl) {
      b.insert(b.end(), {0x21, 0xF9, 4});
      // Disposal sits above the transparency flag in bit 0, so disposal 2 with a transparent index
      // gives 9.
      b.push_back(static_cast<uint8_t>(f.Disposal << 2 | (f.TransparentIndex >= 0 ? 1 : 0)));
      PutWord(b, f.Delay);
      b.push_back(static_cast<uint8_t>(f.TransparentIndex >= 0 ? f.TransparentIndex : 0));
      b.push_back(0);
    }
    b.push_back(0x2C);
    PutWord(b, f.Left);
    PutWord(b, f.Top);
    PutWord(b, f.Width);
    PutWord(b, f.Height);
    const bool local = !f.LocalPalette.empty();
    b.push_back(static_cast<uint8_t>((local ? 0x80 | TableBits(f.LocalPalette.size()) : 0) |
                                     (f.Interlaced ? 0x40 : 0)));
    if (local) PutTable(b, f.LocalPalette);
    // With no table at all the count is taken as 2, so the file is still well formed apart from
    // the table it lacks.
    const size_t colors = local ? f.LocalPalette.size() : std::max<size_t>(pic.GlobalPalette.size(), 2);
    // This is the number of bits per index, but never below 2, the least the format allows: two or
    // four colours give 2, five give 3.
    const int minCodeSize = std::max(2, TableBits(colors) + 1);
    b.push_back(static_cast<uint8_t>(minCodeSize));
    PutSubBlocks(b, LzwEncode(f.Interlaced ? Interlace(f.Pixels, f.Width, f.Height) : f.Pixels, minCodeSize));
  }
  if (pic.Trailer) b.push_back(0x3B);
  return b;
}

}  // namespace gif_test
