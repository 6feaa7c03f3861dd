#pragma once
// Writing text and length-framed pictures to byte streams: the lines of stored records and the
// binary picture blocks that stored documents and undo records carry.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"

namespace platform {
class TGraphic;
class TStream;
}  // namespace platform

namespace richdoc {

// The text followed by CR LF; the text alone.
void WriteStreamLine(platform::TStream& stream, std::string_view text);
void WriteStreamText(platform::TStream& stream, std::string_view text);

// A 4-byte little-endian length, then the picture's own stream (the length is patched in once
// the picture is written).
void WriteGraphicBinary(platform::TStream& stream, platform::TGraphic& graphic);
// Reads the length and loads the picture from exactly that many bytes; the stream then stands
// after them. A length that is negative or beyond the bytes left raises EReadError; a picture
// that does not decode raises its decoder's error (both carry the bad-data mark).
void ReadGraphicBinary(platform::TStream& stream, platform::TGraphic& graphic);

// The bytes the picture writes to a stream of its own (its file image).
platform::AnsiString GraphicBytes(platform::TGraphic& graphic);

// The bytes from the stream's position to its end (the stream then stands at its end).
platform::AnsiString ReadStreamRest(platform::TStream& stream);
// The next count bytes of a stream held in memory, read where they lie (the position moves past
// them); false, nothing read, for another kind of stream or when fewer bytes are left.
bool ViewStreamBytes(platform::TStream& stream, int64_t count, std::string_view& bytes);

// The 4-byte length of a framed block at the stream's position, checked against the bytes left
// after it; EReadError when it does not fit.
int32_t ReadBlockLength(platform::TStream& stream);

}  // namespace richdoc
