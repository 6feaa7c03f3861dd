/*
 * Pins down a block compressor and the chunk framing built on it, using exact bytes, round trips
 * and damaged input. Thin wrappers turn the raw pointer calls into functions from byte vector to
 * byte vector. The first group of tests works on single blocks; the second goes through memory
 * streams, where a 32-bit total is followed by length-prefixed blocks. Test data comes from fixed
 * seeds, so a failure repeats exactly.
 */
#include "controlkit/lists/LZRW.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/LittleEndian.h"

using namespace controlkit;
using platform::TMemoryStream;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Sized exactly, so a read past the input or output shows under the address sanitizer.
Bytes Compress(const Bytes& in) {
  Bytes out(in.size() + LZRWSlack);
  uint16_t len = LZRWCompress(in.data(), out.data(), static_cast<uint16_t>(in.size()));
  out.resize(len);
  return out;
}

Bytes Decompress(const Bytes& block) {
  // A block doesn't record its decoded size, so the buffer takes a full chunk and the returned
  // count trims it.
  Bytes out(LZRWChunkSize);
  uint16_t n = LZRWDecompress(block.data(), out.data(), static_cast<uint16_t>(block.size()));
  out.resize(n);
  return out;
}

// Text-like data with repeats, runs and noise, from a fixed seed.
Bytes Sample(size_t size, uint32_t seed) {
  Bytes b(size);
  uint32_t x = seed;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    uint32_t r = (x >> 16) & 0xFF;
    // The distance is 1 to 20, so i must be at least 20 to keep the index in range: i = 20 with r
    // = 19 reads b[0].
    if (r < 40 && i >= 20) b[i] = b[i - 1 - (r % 20)];
    else if (r < 60 && i > 0) b[i] = b[i - 1];
    else b[i] = static_cast<uint8_t>('a' + r % 20);
  }
  return b;
}

Bytes Noise(size_t size, uint32_t seed) {
  Bytes b(size);
  uint32_t x = seed;
  for (auto& v : b) {
    x = x * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat in short cycles, which
    // the coder could match.
    v = static_cast<uint8_t>(x >> 24);
  }
  return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

struct CodecVector {
  const char* name;
  Bytes input;
  Bytes block;
};

TEST(LZRW, EncodesVectorsByteForByte) {
  // After the flag come groups of up to 16 items behind a two-byte control word, read from its top
  // bit down: 0 is a literal, 1 a copy or run. A copy packs a 12-bit distance and a 4-bit length
  // less 3, so 00 33 goes back 3 and copies 6. Distance 0 marks a run, with a 12-bit length less
  // 16 and the fill byte: 00 0F EF 61 is 4079 + 16 = 4095 times 'a'.
  const std::vector<CodecVector> cases = {
      {"stored when coding is longer", FromText("abc"), {0x80, 0x61, 0x62, 0x63}},
      {"run of twenty", Bytes(20, 'a'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 0x61}},
      {"overlapping copy", FromText("abcabcabc"), {0x40, 0x10, 0x00, 0x61, 0x62, 0x63, 0x00, 0x33}},
      {"fifteen equal bytes are no run", Bytes(15, 'a'), {0x40, 0x40, 0x00, 0x61, 0x00, 0x1B}},
      {"sixteen equal bytes are a run", Bytes(16, 'a'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 0x61}},
      {"long run split at 4095", Bytes(4100, 'a'),
       {0x40, 0xA0, 0x00, 0x00, 0x0F, 0xEF, 0x61, 0x61, 0x00, 0x11}},
      {"match capped at 18", FromText("abababababababababababababababababababab"),
       {0x40, 0x30, 0x00, 0x61, 0x62, 0x00, 0x2F, 0x01, 0x2F, 0x61, 0x62}},
      {"match ending at the input's end", FromText("abcdefabcdef"),
       {0x40, 0x02, 0x00, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x00, 0x63}},
      {"candidate 4095 back is taken", Concat({FromText("abc"), Bytes(4092, 'z'), FromText("abc")}),
       {0x40, 0x18, 0x00, 0x61, 0x62, 0x63, 0x00, 0x0F, 0xEC, 0x7A, 0xFF, 0xF0}},
      {"candidate 4096 back is ignored", Concat({FromText("abc"), Bytes(4093, 'z'), FromText("abc")}),
       {0x40, 0x10, 0x00, 0x61, 0x62, 0x63, 0x00, 0x0F, 0xED, 0x7A, 0x61, 0x62, 0x63}},
      {"empty", {}, {0x80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing both directions with fixed bytes catches a coder and decoder that drift together,
    // which a round trip would miss.
    EXPECT_EQ(Compress(c.input), c.block);
    EXPECT_EQ(Decompress(c.block), c.input);
  }
}

TEST(LZRW, DecodesAnyFlagButStoredAsCoded) {
  // The bodies are the copy and run vectors from the test above, with 00 or FF in place of the
  // flag 40.
  EXPECT_EQ(Decompress({0x00, 0x10, 0x00, 0x61, 0x62, 0x63, 0x00, 0x33}), FromText("abcabcabc"));
  EXPECT_EQ(Decompress({0xFF, 0x80, 0x00, 0x00, 0x00, 0x04, 0x61}), Bytes(20, 'a'));
}

TEST(LZRW, RoundTripsAndNeverGrowsPastOneByte) {
  for (size_t size : {1u, 2u, 3u, 17u, 1000u, 4097u, 32781u}) {
    for (const Bytes& in : {Sample(size, static_cast<uint32_t>(size)), Noise(size, 7)}) {
      SCOPED_TRACE(size);
      Bytes block = Compress(in);
      // The extra byte is the flag of a stored block, the fallback when coding would be longer.
      EXPECT_LE(block.size(), in.size() + 1);
      EXPECT_EQ(Decompress(block), in);
    }
  }
}

TEST(LZRW, RejectsCorruptBlocks) {
  // In 40 40 00 61 00 23, one literal has been written when the copy asks for distance 2, so it
  // would read before the output. The run cut short lacks its fill byte.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty block", {}},
      {"coded block without its control word", {0x40, 0x80}},
      {"copy item cut short", {0x40, 0x80, 0x00, 0x00}},
      {"run item cut short", {0x40, 0x80, 0x00, 0x00, 0x00, 0x05}},
      {"back reference before the start", {0x40, 0x80, 0x00, 0x00, 0x13}},
      {"back reference one past the output", {0x40, 0x40, 0x00, 0x61, 0x00, 0x23}},
      {"run decoding past one chunk", {0x40, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x61}},
      {"second control word cut short",
       Concat({{0x40, 0x00, 0x00}, Bytes(16, 'x'), {0x00}})},
  };
  for (const auto& [name, block] : cases) {
    SCOPED_TRACE(name);
    Bytes out(LZRWChunkSize);
    EXPECT_THROW(LZRWDecompress(block.data(), out.data(), static_cast<uint16_t>(block.size())), ELZRWError);
  }
  // Literals, copies and runs that together pass one chunk.
  Bytes runs = {0x40, 0xFF, 0xFF};
  // Eight runs of 4095 make 32760 bytes and still fit; the ninth reaches 36855 and crosses 32781,
  // so the limit must hold for the running output, not per item.
  for (int i = 0; i < 9; ++i) runs.insert(runs.end(), {0x00, 0x0F, 0xEF, 0x61});
  Bytes out(LZRWChunkSize);
  EXPECT_THROW(LZRWDecompress(runs.data(), out.data(), static_cast<uint16_t>(runs.size())), ELZRWError);
  Bytes stored(LZRWMaxBlock + 1, 0x61);
  stored[0] = LZRWFlagStored;
  EXPECT_THROW(LZRWDecompress(stored.data(), out.data(), static_cast<uint16_t>(stored.size())), ELZRWError);
  // Nor does the coder make a block the decoder would refuse.
  Bytes big(LZRWChunkSize + 1, 0x62), coded(LZRWChunkSize + 1 + LZRWSlack);
  EXPECT_THROW(LZRWCompress(big.data(), coded.data(), static_cast<uint16_t>(big.size())), platform::EInvalidArgument);
}

namespace {

Bytes Framing(const Bytes& src) {
  TMemoryStream in, out;
  in.WriteBuffer(src.data(), static_cast<int64_t>(src.size()));
  in.SetPosition(0);
  // These four bytes make the framing start at a non-zero position, so a total written at the
  // stream's start would land in the wrong place. The writer must also finish at the stream's end.
  out.WriteString("HEAD");
  CompressChunks(in, out, static_cast<int64_t>(src.size()));
  EXPECT_EQ(out.Position(), out.Size());
  return Bytes(out.Bytes().begin() + 4, out.Bytes().end());
}

Bytes Unframe(const Bytes& framing) {
  TMemoryStream in, out;
  in.WriteBuffer(framing.data(), static_cast<int64_t>(framing.size()));
  in.SetPosition(0);
  DecompressChunks(in, out);
  return out.Bytes();
}

int32_t Int32At(const Bytes& b, size_t at) { return platform::GetI32(b.data() + at); }

}  // namespace

TEST(Chunks, EmptySourceIsFourZeroBytes) {
  EXPECT_EQ(Framing({}), Bytes(4, 0));
  EXPECT_TRUE(Unframe(Bytes(4, 0)).empty());
}

TEST(Chunks, SplitsAt32781Bytes) {
  Bytes src = Noise(32782, 3);
  Bytes f = Framing(src);
  // Noise is stored: a full chunk of 32782 bytes, then a 1-byte chunk of 2.
  ASSERT_EQ(f.size(), 4u + 4 + 32782 + 4 + 2);
  // The total leaves out its own four bytes but counts both length fields: 32792 in a framing of
  // 32796 bytes.
  EXPECT_EQ(Int32At(f, 0), 4 + 32782 + 4 + 2);
  EXPECT_EQ(Int32At(f, 4), 32782);
  EXPECT_EQ(Int32At(f, 8 + 32782), 2);
  EXPECT_EQ(f.back(), src.back());
  EXPECT_EQ(Unframe(f), src);
}

TEST(Chunks, RoundTripsSeveralChunks) {
  Bytes src = Sample(100000, 11);
  Bytes f = Framing(src);
  EXPECT_LT(f.size(), src.size());
  EXPECT_EQ(Unframe(f), src);
}

TEST(Chunks, RejectsCorruptFraming) {
  // Total and length are given apart from the block, so the headers can contradict the bytes that
  // follow.
  auto chunk = [](int32_t total, int32_t len, Bytes block) {
    Bytes b(8);
    for (int i = 0; i < 4; ++i) {
      b[i] = static_cast<uint8_t>(static_cast<uint32_t>(total) >> (8 * i));
      b[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(len) >> (8 * i));
    }
    b.insert(b.end(), block.begin(), block.end());
    return b;
  };
  Bytes big(LZRWMaxBlock + 1, 0x61);
  big[0] = LZRWFlagStored;
  EXPECT_THROW(Unframe(chunk(4 + 32783, 32783, big)), ELZRWError);
  // A zero length is refused, since even empty input codes to one byte, the flag.
  EXPECT_THROW(Unframe(chunk(4, 0, {})), ELZRWError);
  EXPECT_THROW(Unframe(chunk(8, -4, {0x80, 0x61, 0x62, 0x63})), ELZRWError);
  EXPECT_THROW(Unframe(chunk(1000, 4, {0x80, 0x61, 0x62, 0x63})), ELZRWError);
  // Len claims more than the stream holds: the stream's own read error.
  EXPECT_THROW(Unframe(chunk(4, 40, {0x80, 0x61})), platform::EReadError);
}

// Runs inflate a few bytes into a whole chunk: a framing decodes no more than its limit allows,
// by default the block limit, and refuses with the format's error before writing that much.
TEST(Chunks, OutputIsLimited) {
  const Bytes zeros(LZRWChunkSize, 0);
  const Bytes block = Compress(zeros);
  ASSERT_LT(block.size(), 64u);
  auto framing = [&](int64_t chunks) {
    TMemoryStream s;
    const auto total = static_cast<int32_t>(chunks * (4 + static_cast<int64_t>(block.size())));
    const auto len = static_cast<int32_t>(block.size());
    s.WriteBuffer(&total, 4);
    for (int64_t i = 0; i < chunks; ++i) {
      s.WriteBuffer(&len, 4);
      s.WriteBuffer(block.data(), len);
    }
    s.SetPosition(0);
    return s;
  };
  {
    TMemoryStream in = framing(3), out;
    DecompressChunks(in, out, 3 * LZRWChunkSize);
    EXPECT_EQ(out.Size(), 3 * LZRWChunkSize);
  }
  {
    TMemoryStream in = framing(3), out;
    // With room for one byte less than three chunks, the third must be refused before it is
    // written.
    EXPECT_THROW(DecompressChunks(in, out, 3 * LZRWChunkSize - 1), ELZRWError);
    EXPECT_LE(out.Size(), 2 * LZRWChunkSize);
  }
  // Integer division drops the remainder, so one chunk more is the smallest count whose output
  // exceeds the limit.
  const int64_t overLimit = LZRWOutputLimit / LZRWChunkSize + 1;
  TMemoryStream in = framing(overLimit), out;
  try {
    DecompressChunks(in, out);
    ADD_FAILURE() << "a framing past the limit decoded";
  } catch (const platform::EDataError&) {
  }
  EXPECT_LE(out.Size(), LZRWOutputLimit);
}
