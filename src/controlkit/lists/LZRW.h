#pragma once
// The chunk codec of list files: a byte-oriented LZ coder with a run-length code, applied to a block
// in independent chunks. The coded format is fixed byte for byte; files written by other builds of the
// kit must load here and the other way round.
#include <cstdint>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/Stream.h"

namespace controlkit {

// Largest number of source bytes one chunk encodes, and the largest coded block (flag + stored bytes).
constexpr uint16_t LZRWChunkSize = 32781;
constexpr uint16_t LZRWMaxBlock = LZRWChunkSize + 1;
// The encoder may run this many bytes past n before it gives up and stores the chunk.
constexpr uint16_t LZRWSlack = 6;

constexpr uint8_t LZRWFlagCoded = 0x40;
constexpr uint8_t LZRWFlagStored = 0x80;

// Raised for a corrupt coded block or chunk framing. A read error, so loaders treat it like a short file.
class ELZRWError : public platform::EReadError {
public:
  explicit ELZRWError(std::string message) : platform::EReadError(std::move(message)) {}
};

// Encodes n (0 .. LZRWChunkSize, EInvalidArgument above) bytes; destination must hold n + LZRWSlack
// bytes. Returns the block length, at most n + 1.
uint16_t LZRWCompress(const uint8_t* source, uint8_t* destination, uint16_t n);

// Decodes one block of `length` bytes into destination, which must hold LZRWChunkSize bytes; returns
// the decoded count. A block that would read past its end, reach before the start of its output or
// decode to more than LZRWChunkSize bytes raises ELZRWError.
uint16_t LZRWDecompress(const uint8_t* source, uint8_t* destination, uint16_t length);

// Writes the chunk framing of `size` bytes read from source's position at destination's position and
// leaves destination after the last chunk.
void CompressChunks(platform::TStream& source, platform::TStream& destination, int64_t size);

// The most one chunk framing may decode to unless its caller knows less: a data block of a list
// file is one picture, sound or text, and nothing the kit keeps comes near this size.
constexpr int64_t LZRWOutputLimit = int64_t{64} << 20;

// Reads one chunk framing at source's position and appends the decoded bytes to destination. A
// framing that would decode to more than `limit` bytes raises ELZRWError before that much is written.
void DecompressChunks(platform::TStream& source, platform::TStream& destination, int64_t limit = LZRWOutputLimit);

}  // namespace controlkit
