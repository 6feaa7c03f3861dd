// fuzz-library: controlkit
// The chunk decoder on arbitrary framings and blocks, and the coder's round trip on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controlkit/lists/LZRW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace controlkit;
  try {
    platform::TMemoryStream in, out;
    in.WriteBuffer(data, static_cast<int64_t>(size));
    in.SetPosition(0);
    DecompressChunks(in, out);
  } catch (const platform::Exception&) {
  }
  if (size > 0 && size <= LZRWMaxBlock) {
    // Exactly sized copies, so any read past either buffer is caught.
    std::vector<uint8_t> block(data, data + size);
    std::vector<uint8_t> decoded(LZRWChunkSize);
    try {
      LZRWDecompress(block.data(), decoded.data(), static_cast<uint16_t>(size));
    } catch (const platform::Exception&) {
    }
  }
  const size_t n = size < LZRWChunkSize ? size : LZRWChunkSize;
  std::vector<uint8_t> source(data, data + n);
  std::vector<uint8_t> coded(n + LZRWSlack);
  uint16_t len = LZRWCompress(source.data(), coded.data(), static_cast<uint16_t>(n));
  if (len > n + 1) std::abort();
  coded.resize(len);
  std::vector<uint8_t> back(LZRWChunkSize);
  // Compared only when there is something to compare: an empty vector's data may be null.
  if (LZRWDecompress(coded.data(), back.data(), len) != n || (n > 0 && std::memcmp(back.data(), source.data(), n) != 0))
    std::abort();
  return 0;
}
