/*
 * Moves text, framed pictures and raw bytes between platform streams and strings.
 * WriteGraphicBinary and ReadGraphicBinary are the two ends of one format, a 4-byte length
 * followed by the picture's data, and ReadBlockLength checks that length before a buffer is sized
 * from it. The other helpers write plain text, or take bytes out by copying them or as a view into
 * a memory stream's own buffer.
 */
#include "richdoc/util/StreamText.h"

#include <algorithm>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace richdoc {

void WriteStreamLine(platform::TStream& stream, std::string_view text) {
  stream.WriteString(text);
  stream.WriteString("\r\n");
}

void WriteStreamText(platform::TStream& stream, std::string_view text) { stream.WriteString(text); }

void WriteGraphicBinary(platform::TStream& stream, platform::TGraphic& graphic) {
  const int64_t start = stream.Position();
  stream.WriteString(std::string_view("\0\0\0\0", 4));
  graphic.SaveToStream(stream);
  const int64_t end = stream.Position();
  std::string length;
  // The 4 subtracted is the placeholder itself: a block from position 10 to 114 stores 100.
  platform::Put32(length, static_cast<uint32_t>(end - start - 4));
  stream.SetPosition(start);
  stream.WriteString(length);
  // Back to the end, or the next write would overwrite the picture.
  stream.SetPosition(end);
}

int32_t ReadBlockLength(platform::TStream& stream) {
  const int64_t left = stream.Size() - stream.Position();
  if (left < 4) throw platform::EReadError("Stream read error");
  uint8_t head[4];
  stream.ReadBuffer(head, 4);
  const int32_t length = platform::GetI32(head);
  // With 10 bytes left, 6 is the longest length accepted.
  if (length < 0 || length > left - 4) throw platform::EReadError("Stream read error");
  return length;
}

void ReadGraphicBinary(platform::TStream& stream, platform::TGraphic& graphic) {
  const int32_t length = ReadBlockLength(stream);
  // The picture reads from its own bytes only, so a decoder cannot run past the block.
  platform::TMemoryStream block;
  block.SetSize(length);
  if (length > 0) stream.ReadBuffer(block.Memory(), length);
  block.SetPosition(0);
  graphic.LoadFromStream(block);
}

}  // namespace richdoc

namespace richdoc {

platform::AnsiString GraphicBytes(platform::TGraphic& graphic) {
  platform::TMemoryStream stream;
  graphic.SaveToStream(stream);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  return platform::AnsiString(bytes.begin(), bytes.end());
}

platform::AnsiString ReadStreamRest(platform::TStream& stream) {
  const int64_t left = stream.Size() - stream.Position();
  // A position past the end gives a negative difference, which becomes an empty result.
  platform::AnsiString bytes(static_cast<size_t>(std::max<int64_t>(left, 0)), '\0');
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

bool ViewStreamBytes(platform::TStream& stream, int64_t count, std::string_view& bytes) {
  auto* memory = dynamic_cast<platform::TMemoryStream*>(&stream);
  if (!memory) return false;
  const int64_t at = memory->Position();
  if (count < 0 || count > memory->Size() - at) return false;
  // No copy is made, so the view holds only while the stream keeps this buffer.
  bytes = std::string_view(reinterpret_cast<const char*>(memory->Memory()) + at, static_cast<size_t>(count));
  memory->SetPosition(at + count);
  return true;
}

}  // namespace richdoc
