#include "htmlview/images/GifLzw.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace htmlview {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kTableSize = 1u << kMaxCodeBits;

// Codes least-significant bit first, straight from the sub-blocks (a length byte, then that many
// bytes; a 0 length or the end of the buffer ends them). Past the last byte come zero bits.
class TCodeReader {
public:
  TCodeReader(const uint8_t* blocks, size_t size) : FPos(blocks), FEnd(blocks + size) {}
  bool AtEnd() { return FDataBits == 0 && !MoreBytes(); }
  uint32_t Read(int width) {
    if (FBits < width && FBlockLeft >= 4) {
      // Most refills take four bytes from inside one sub-block.
      const uint64_t word = FPos[0] | uint32_t(FPos[1]) << 8 | uint32_t(FPos[2]) << 16 | uint32_t(FPos[3]) << 24;
      FAcc |= word << FBits;
      FBits += 32;
      FDataBits += 32;
      FPos += 4;
      FBlockLeft -= 4;
    }
    while (FBits < width) {
      uint64_t byte = 0;
      if (MoreBytes()) {
        byte = *FPos++;
        --FBlockLeft;
        FDataBits += 8;
      }
      FAcc |= byte << FBits;
      FBits += 8;
    }
    const uint32_t code = static_cast<uint32_t>(FAcc) & ((1u << width) - 1);
    FAcc >>= width;
    FBits -= width;
    FDataBits = FDataBits > width ? FDataBits - width : 0;
    return code;
  }

private:
  bool MoreBytes() {
    if (FBlockLeft > 0) return true;
    if (FPos >= FEnd) return false;
    const size_t len = *FPos++;
    if (len == 0) {
      FEnd = FPos;
      return false;
    }
    FBlockLeft = std::min<size_t>(len, static_cast<size_t>(FEnd - FPos));
    return FBlockLeft > 0;
  }

  const uint8_t* FPos;
  const uint8_t* FEnd;
  size_t FBlockLeft = 0;
  uint64_t FAcc = 0;
  int FBits = 0;      // bits in FAcc
  int FDataBits = 0;  // of them, bits that came from the data
};

// The string table. Besides prefix and suffix every entry remembers where its string was first
// written, so while the output is still laid out linearly a code costs one short copy instead of
// a walk down its prefix chain.
struct TStringTable {
  uint16_t Prefix[kTableSize];
  uint8_t Suffix[kTableSize];
  uint8_t First[kTableSize];
  uint16_t Length[kTableSize];
  size_t Offset[kTableSize];
};

class TLzwDecoder {
public:
  TLzwDecoder(uint8_t* out, size_t count, bool wrap, uint32_t clear)
      : FOut(out), FCount(count), FWrap(wrap) {
    for (uint32_t i = 0; i < clear; ++i) {
      FTable->Prefix[i] = 0;
      FTable->Suffix[i] = FTable->First[i] = static_cast<uint8_t>(i);
      FTable->Length[i] = 1;
      FTable->Offset[i] = 0;
    }
  }

  uint8_t First(uint32_t code) const { return FTable->First[code]; }

  void Emit(uint32_t code) {
    const size_t len = FTable->Length[code];
    const size_t pos = FPos;
    if (!FSlow && pos + len + 15 <= FCount) {
      if (len == 1)
        FOut[pos] = FTable->Suffix[code];
      else
        CopyChunks(FOut + pos, FOut + FTable->Offset[code], len);
    } else if (!FSlow && pos + len <= FCount) {
      if (len == 1)
        FOut[pos] = FTable->Suffix[code];
      else
        std::memcpy(FOut + pos, FOut + FTable->Offset[code], len);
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
    const size_t len = FTable->Length[code];
    const size_t pos = FPos;
    if (!FSlow && pos + len <= FCount) {
      std::memcpy(FOut + pos, FOut + FPrevPos, len - 1);
      FOut[pos + len - 1] = FTable->First[prev];
    } else {
      FSlow = true;
      EmitSlow(code, len);
    }
    FPrevPos = pos;
    FPos = pos + len;
  }

  void Add(uint32_t code, uint32_t prev, uint8_t suffix) {
    FTable->Prefix[code] = static_cast<uint16_t>(prev);
    FTable->Suffix[code] = suffix;
    FTable->First[code] = FTable->First[prev];
    FTable->Length[code] = static_cast<uint16_t>(FTable->Length[prev] + 1);
    FTable->Offset[code] = FPrevPos;
  }

private:
  // 16 bytes at a time; the tail past len is rewritten by the codes that follow. Source and
  // destination never overlap within the len bytes that matter.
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
      FStack[i] = FTable->Suffix[c];
      c = FTable->Prefix[c];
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

  std::unique_ptr<TStringTable> FTable = std::make_unique<TStringTable>();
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
