#include "htmlview/images/GifLzw.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace htmlview {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kTableSize = 1u << kMaxCodeBits;

// Codes least-significant bit first. The sub-blocks (a length byte, then that many bytes; a 0
// length or the end of the buffer ends them) are joined a window at a time into one run of bytes,
// so a code is one unaligned load; past the last byte come zero bits.
class TCodeReader {
public:
  TCodeReader(const uint8_t* blocks, size_t size) : FPos(blocks), FEnd(blocks + size) { Refill(); }
  bool AtEnd() const { return FBit >= FEndBit; }
  // Only while not AtEnd: the code starts inside the data and ends at most in the zeros after it.
  uint32_t Read(int width) {
    if ((FBit >> 3) + sizeof(uint64_t) > FFill && !FDone) Refill();
    uint64_t word;
    std::memcpy(&word, FWindow + (FBit >> 3), sizeof word);
    const uint32_t code = static_cast<uint32_t>(word >> (FBit & 7)) & ((1u << width) - 1);
    FBit += static_cast<uint64_t>(width);
    return code;
  }

private:
  static constexpr size_t kWindow = 4096;

  // Keeps the bytes from the current one on and fills the window up from the sub-blocks; at their
  // end, zeros follow and the end is known.
  void Refill() {
    const size_t from = static_cast<size_t>(FBit >> 3);
    std::memmove(FWindow, FWindow + from, FFill - from);
    FFill -= from;
    FBit -= uint64_t(from) * 8;
    while (FFill < kWindow) {
      if (FBlockLeft == 0) {
        if (FPos >= FEnd || *FPos == 0) {
          FDone = true;
          break;
        }
        const size_t stated = *FPos++;
        FBlockLeft = std::min(stated, static_cast<size_t>(FEnd - FPos));
        if (FBlockLeft == 0) continue;
      }
      const size_t n = std::min(FBlockLeft, kWindow - FFill);
      std::memcpy(FWindow + FFill, FPos, n);
      FFill += n;
      FPos += n;
      FBlockLeft -= n;
    }
    if (FDone) {
      std::memset(FWindow + FFill, 0, sizeof(uint64_t));
      FEndBit = uint64_t(FFill) * 8;
    }
  }

  const uint8_t* FPos;
  const uint8_t* FEnd;
  size_t FBlockLeft = 0;
  uint8_t FWindow[kWindow + sizeof(uint64_t)];
  size_t FFill = 0;
  uint64_t FBit = 0;  // within the window
  uint64_t FEndBit = UINT64_MAX;
  bool FDone = false;
};

// Every root's one-byte string, with room after it for a 16-byte copy.
struct TRootBytes {
  uint8_t Bytes[256 + 16] = {};
  constexpr TRootBytes() {
    for (int i = 0; i < 256; ++i) Bytes[i] = static_cast<uint8_t>(i);
  }
};
constexpr TRootBytes kRootBytes;

// One string of the table. Besides prefix and suffix it remembers where the string stands in full
// (a root in kRootBytes, any other where it was first written), so while the output is still laid
// out linearly a code costs one short copy instead of a walk down its prefix chain.
struct TEntry {
  const uint8_t* Source;
  uint16_t Length;
  uint16_t Prefix;
  uint8_t First;
  uint8_t Suffix;
};

class TLzwDecoder {
public:
  TLzwDecoder(uint8_t* out, size_t count, bool wrap, uint32_t clear)
      : FOut(out), FCount(count), FWrap(wrap) {
    // Minimum code sizes 9 to 11 have roots past 255: each stands for its low byte, as a pixel of
    // an 8-bit picture can hold no more.
    for (uint32_t i = 0; i < clear; ++i) {
      const auto byte = static_cast<uint8_t>(i);
      FTable[i] = {kRootBytes.Bytes + byte, 1, 0, byte, byte};
    }
  }

  uint8_t First(uint32_t code) const { return FTable[code].First; }

  void Emit(uint32_t code) {
    const TEntry& e = FTable[code];
    const size_t len = e.Length;
    const size_t pos = FPos;
    if (!FSlow && pos + len + 15 <= FCount) {
      CopyChunks(FOut + pos, e.Source, len);
    } else if (!FSlow && pos + len <= FCount) {
      std::memcpy(FOut + pos, e.Source, len);
    } else {
      FSlow = true;
      EmitSlow(code, len);
    }
    FPrevPos = pos;
    FPos = pos + len;
  }

  // The code just added is the previous string plus its own first byte and is emitted at once: its
  // source ends where it starts, so the copy stops one byte short and the last byte is set.
  void EmitNew(uint32_t code, uint32_t prev) {
    const size_t len = FTable[code].Length;
    const size_t pos = FPos;
    if (!FSlow && pos + len + 15 <= FCount) {
      CopyChunks(FOut + pos, FOut + FPrevPos, len - 1);
      FOut[pos + len - 1] = FTable[prev].First;
    } else if (!FSlow && pos + len <= FCount) {
      std::memcpy(FOut + pos, FOut + FPrevPos, len - 1);
      FOut[pos + len - 1] = FTable[prev].First;
    } else {
      FSlow = true;
      EmitSlow(code, len);
    }
    FPrevPos = pos;
    FPos = pos + len;
  }

  void Add(uint32_t code, uint32_t prev, uint8_t suffix) {
    const TEntry& p = FTable[prev];
    // Once the output is no longer linear (FSlow) the strings are only walked, never copied.
    FTable[code] = {FSlow ? nullptr : FOut + FPrevPos, static_cast<uint16_t>(p.Length + 1),
                    static_cast<uint16_t>(prev), p.First, suffix};
  }

private:
  // 16 bytes at a time; the tail past len is rewritten by the codes that follow. The bytes that
  // matter (the first len of the source) all stand before the destination.
  static void CopyChunks(uint8_t* dst, const uint8_t* src, size_t len) {
    for (size_t i = 0; i < len; i += 16) {
      uint64_t a, b;
      std::memcpy(&a, src + i, 8);
      std::memcpy(&b, src + i + 8, 8);
      std::memcpy(dst + i, &a, 8);
      std::memcpy(dst + i + 8, &b, 8);
    }
  }

  void EmitSlow(uint32_t code, size_t len) {
    if (FCount == 0 || (!FWrap && FPos >= FCount)) return;  // every pixel is dropped
    uint32_t c = code;
    for (size_t i = len; i-- > 0;) {
      FStack[i] = FTable[c].Suffix;
      c = FTable[c].Prefix;
    }
    for (size_t i = 0; i < len; ++i) {
      size_t p = FPos + i;
      if (p >= FCount) {
        if (!FWrap) break;
        p %= FCount;
      }
      FOut[p] = FStack[i];
    }
  }

  std::unique_ptr<TEntry[]> FTable = std::make_unique_for_overwrite<TEntry[]>(kTableSize);
  uint8_t FStack[kTableSize];
  uint8_t* FOut;
  size_t FCount;
  bool FWrap;
  bool FSlow = false;
  size_t FPos = 0;
  size_t FPrevPos = 0;
};

}  // namespace

TGifLzwResult DecodeGifLzw(const uint8_t* blocks, size_t size, int minCodeSize, uint8_t* out, size_t count,
                           bool wrap) {
  if (minCodeSize < 0 || minCodeSize + 1 > kMaxCodeBits) return TGifLzwResult::glBadCodeSize;
  const uint32_t clear = 1u << minCodeSize;
  const uint32_t end = clear + 1;
  TCodeReader reader(blocks, size);
  TLzwDecoder decoder(out, count, wrap, clear);

  int width = 0;
  uint32_t limit = 0;
  uint32_t nextFree = 0;
  auto reset = [&] {
    width = minCodeSize + 1;
    limit = 1u << width;
    nextFree = end + 1;
  };
  reset();

  uint32_t prev = 0;
  bool started = false;
  while (!reader.AtEnd()) {
    uint32_t code = reader.Read(width);
    if (code == clear) {
      reset();
      do {
        if (reader.AtEnd()) return TGifLzwResult::glOk;
        code = reader.Read(width);
      } while (code == clear);
      if (code == end) return TGifLzwResult::glBadData;
      if (code >= nextFree) code = 0;
      decoder.Emit(code);
      prev = code;
      started = true;
      continue;
    }
    if (!started) {
      // A stream that does not open with a clear code is accepted only when it opens with 0.
      if (code != 0) return TGifLzwResult::glBadData;
      decoder.Emit(0);
      prev = 0;
      started = true;
      continue;
    }
    if (code == end) break;
    if (code < nextFree) {
      // The new entry starts where the previous string was written, so it goes in first.
      if (nextFree < kTableSize) decoder.Add(nextFree++, prev, decoder.First(code));
      decoder.Emit(code);
    } else if (code == nextFree && nextFree < kTableSize) {
      decoder.Add(nextFree++, prev, decoder.First(prev));
      decoder.EmitNew(code, prev);
    } else {
      return TGifLzwResult::glBadData;
    }
    if (nextFree >= limit && width < kMaxCodeBits) {
      ++width;
      limit <<= 1;
    }
    prev = code;
  }
  return TGifLzwResult::glOk;
}

}  // namespace htmlview
