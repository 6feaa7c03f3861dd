#pragma once
// The variable-length LZW code stream of a GIF image: codes least-significant bit first, 2 to 12
// bits wide, with clear and end codes.
#include <cstddef>
#include <cstdint>

namespace htmlview {

enum class TGifLzwResult {
  glOk,           // end code reached or the data used up
  glBadCodeSize,  // the minimum code size asks for codes wider than 12 bits
  glBadData,      // a code that cannot occur at its place in the stream
};

// Decodes the data sub-blocks of one image as stored (length byte, bytes, ..., a 0 length; the
// end of the buffer also ends them). Decoded pixel p goes to out[p] while p < count; later
// pixels are dropped, or, with wrap set, land on out[p % count] (an interlaced image whose passes
// start over). Bytes past the end of the data read as 0.
TGifLzwResult DecodeGifLzw(const uint8_t* blocks, size_t size, int minCodeSize, uint8_t* out, size_t count,
                           bool wrap);

}  // namespace htmlview
