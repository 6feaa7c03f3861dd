/*
 * Packs a stream into independently coded chunks and unpacks it again. CompressChunks cuts the
 * input and has LZRWCompress code each piece as groups of up to 16 items, each group led by a
 * control word whose bits, highest first, tell literals (0) from copies and runs (1). A chunk that
 * would not shrink is stored as it is. DecompressChunks reads the framing and hands each block to
 * LZRWDecompress, which checks each item against the input's end and the output's room before
 * using it.
 */
#include "controlkit/lists/LZRW.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace controlkit {

namespace {

constexpr int HashSize = 4096;
// A copy item is two bytes: 12 bits of offset, hence 4095, and 4 bits of length less 3, hence
// matches of 3 to 18. Offset 0 cannot occur in a copy and marks a run instead.
constexpr int MaxOffset = 4095;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;
constexpr int MinRun = 16;
// The length less 16 is at most 4079, or 0x0FEF, so the top four bits stay zero and the decoder
// still sees offset 0. A run of 5000 bytes becomes 4095 and 905.
constexpr int MaxRun = 4095;

void PutBigEndian(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value & 0xFF);
}

// Bytes past the end hash as zero; they never decide a match (a match cannot reach past n).
uint32_t Hash(const uint8_t* in, int p, int n) {
  uint32_t b0 = in[p];
  uint32_t b1 = p + 1 < n ? in[p + 1] : 0;
  uint32_t b2 = p + 2 < n ? in[p + 2] : 0;
  return ((40543u * ((b0 << 8) ^ (b1 << 4) ^ b2)) >> 4) & (HashSize - 1);
}

int RunLength(const uint8_t* in, int p, int n) {
  int limit = std::min(MaxRun, n - p);
  int r = 1;
  while (r < limit && in[p + r] == in[p]) ++r;
  return r;
}

// One candidate per position: the last position with the same hash. Returns the match length (0 when
// there is none) and the candidate in q. The table is updated whether or not a match follows.
int FindMatch(const uint8_t* in, int p, int n, int16_t* table, int& q) {
  uint32_t h = Hash(in, p, n);
  q = table[h];
  // Positions from 32768 up wrap to negative values. For these p - q far exceeds MaxOffset, so the
  // test below rejects them before they can index the input; none reaches the empty mark -1.
  table[h] = static_cast<int16_t>(static_cast<uint16_t>(p));
  if (q == -1 || p - q >= MaxOffset + 1) return 0;
  int len = 0;
  // Bound first: in[p + len] must not be read at the input's end.
  while (len < MaxMatch && p + len < n && in[p + len] == in[q + len]) ++len;
  return len >= MinMatch ? len : 0;
}

[[noreturn]] void Corrupt(const char* what) {
  throw ELZRWError(std::string("Corrupt compressed data: ") + what);
}

}  // namespace

uint16_t LZRWCompress(const uint8_t* source, uint8_t* destination, uint16_t count) {
  // A longer block would not decode: the decoder holds one chunk.
  if (count > LZRWChunkSize) throw platform::EInvalidArgument("LZRWCompress: more than one chunk");
  std::vector<int16_t> table;
  try {
    table.assign(HashSize, -1);
  } catch (const std::bad_alloc&) {
    throw platform::Exception("LZRW Error!");
  }
  const int n = count;
  const uint8_t* in = source;
  uint8_t* out = destination;
  out[0] = LZRWFlagCoded;
  int c = 1, o = 3, g = 0, p = 0;
  uint16_t w = 0;
  // Once the output passes n, coding gains nothing. A pass starts with o at most n and adds at
  // most a control word and a run, 6 bytes, which is what LZRWSlack covers.
  while (p < n && o <= n) {
    if (g == 16) {
      // The full word goes into the slot reserved for it ahead of its items, and a slot for the
      // next group is reserved at the current end.
      PutBigEndian(out + c, w);
      c = o;
      o += 2;
      g = 0;
    }
    int r = RunLength(in, p, n);
    int q = 0;
    int len = 0;
    if (r >= MinRun) {
      // A run of 300 stores 284 as the bytes 0, 1, 0x1C, followed by the repeated byte.
      out[o] = 0;
      out[o + 1] = static_cast<uint8_t>((r - MinRun) >> 8);
      out[o + 2] = static_cast<uint8_t>((r - MinRun) & 0xFF);
      out[o + 3] = in[p];
      o += 4;
      p += r;
      w = static_cast<uint16_t>(w * 2 + 1);
    } else if ((len = FindMatch(in, p, n, table.data(), q)) > 0) {
      // Offset 100 and length 7 give 1604, or 0x0644; the decoder gets 6 * 16 + 4 = 100 and 4 + 3
      // = 7 back.
      PutBigEndian(out + o, static_cast<uint16_t>((p - q) * 16 + (len - MinMatch)));
      o += 2;
      p += len;
      w = static_cast<uint16_t>(w * 2 + 1);
    } else {
      out[o++] = in[p++];
      w = static_cast<uint16_t>(w * 2);
    }
    ++g;
  }
  // Moves a partly filled group to the top bits, where decoding starts: three items with bits 101
  // become 0xA000.
  PutBigEndian(out + c, static_cast<uint16_t>(w << (16 - g)));
  // When o is at most n the loop has consumed all input, so the coded form is complete; otherwise
  // it is overwritten by a plain copy.
  if (o > n) {
    out[0] = LZRWFlagStored;
    if (n > 0) std::memmove(out + 1, in, static_cast<size_t>(n));
    return static_cast<uint16_t>(n + 1);
  }
  return static_cast<uint16_t>(o);
}

uint16_t LZRWDecompress(const uint8_t* source, uint8_t* destination, uint16_t length) {
  const int end = length;
  if (end == 0) Corrupt("empty block");
  // Any flag other than the stored one is decoded as coded.
  if (source[0] == LZRWFlagStored) {
    if (end - 1 > LZRWChunkSize) Corrupt("stored block too long");
    if (end > 1) std::memcpy(destination, source + 1, static_cast<size_t>(end - 1));
    return static_cast<uint16_t>(end - 1);
  }
  if (end < 3) Corrupt("block too short");
  uint16_t control = static_cast<uint16_t>(source[1] << 8 | source[2]);
  int bits = 16;
  int i = 3;
  int o = 0;
  auto need = [&](int bytes) {
    if (i + bytes > end) Corrupt("item past the end of the block");
  };
  auto room = [&](int bytes) {
    if (o + bytes > LZRWChunkSize) Corrupt("block decodes to more than one chunk");
  };
  while (i < end) {
    if (bits == 0) {
      need(2);
      control = static_cast<uint16_t>(source[i] << 8 | source[i + 1]);
      i += 2;
      bits = 16;
      // A control word at the very end carries no items.
      if (i >= end) break;
    }
    if ((control & 0x8000) == 0) {
      room(1);
      destination[o++] = source[i++];
    } else {
      need(2);
      int b0 = source[i], b1 = source[i + 1];
      int offset = b0 * 16 + (b1 >> 4);
      if (offset == 0) {
        need(4);
        int runCount = (b1 * 256 + source[i + 2]) + MinRun;
        room(runCount);
        std::memset(destination + o, source[i + 3], static_cast<size_t>(runCount));
        o += runCount;
        i += 4;
      } else {
        int len = (b1 & 15) + MinMatch;
        // An offset equal to o reaches the chunk's first byte; anything larger would read before
        // the buffer.
        if (offset > o) Corrupt("back reference before the start of the chunk");
        room(len);
        // Byte by byte: an offset below the length repeats the last bytes.
        for (int k = 0; k < len; ++k, ++o) destination[o] = destination[o - offset];
        i += 2;
      }
    }
    control = static_cast<uint16_t>(control << 1);
    --bits;
  }
  return static_cast<uint16_t>(o);
}

void CompressChunks(platform::TStream& source, platform::TStream& destination, int64_t size) {
  const int64_t start = destination.Position();
  int32_t total = 0;
  // Reserves the place of the total, which is known only after the last chunk. It is filled in
  // below, so the destination must be able to seek back; the total leaves out its own four bytes.
  destination.WriteBuffer(&total, 4);
  std::vector<uint8_t> in(LZRWChunkSize);
  std::vector<uint8_t> out(LZRWChunkSize + LZRWSlack);
  int64_t left = size;
  while (left > 0) {
    // A size of 70000 gives chunks of 32781, 32781 and 4438 bytes.
    auto n = static_cast<uint16_t>(std::min<int64_t>(left, LZRWChunkSize));
    source.ReadBuffer(in.data(), n);
    int32_t len = LZRWCompress(in.data(), out.data(), n);
    destination.WriteBuffer(&len, 4);
    destination.WriteBuffer(out.data(), len);
    total += 4 + len;
    left -= n;
  }
  const int64_t finish = destination.Position();
  destination.SetPosition(start);
  destination.WriteBuffer(&total, 4);
  destination.SetPosition(finish);
}

void DecompressChunks(platform::TStream& source, platform::TStream& destination, int64_t limit) {
  int32_t total = 0;
  source.ReadBuffer(&total, 4);
  if (total > source.Size() - source.Position()) Corrupt("chunk total past the end of the stream");
  std::vector<uint8_t> in(LZRWMaxBlock);
  std::vector<uint8_t> out(LZRWChunkSize);
  int64_t written = 0;
  while (total > 0) {
    int32_t len = 0;
    source.ReadBuffer(&len, 4);
    // Checked before the read because len sizes the read into a buffer of LZRWMaxBlock bytes and
    // is then narrowed to 16 bits.
    if (len <= 0 || len > LZRWMaxBlock) Corrupt("chunk length out of range");
    source.ReadBuffer(in.data(), len);
    uint16_t n = LZRWDecompress(in.data(), out.data(), static_cast<uint16_t>(len));
    written += n;
    // Tested before this chunk is written; chunks decoded earlier are already in the destination
    // when it throws.
    if (written > limit) Corrupt("decodes to more than its block may hold");
    destination.WriteBuffer(out.data(), n);
    total -= len + 4;
  }
}

}  // namespace controlkit
