#include "richdoc/dragdrop/DropReaders.h"

#include <cstdint>

#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DataObject.h"

namespace richdoc {

std::string_view DVFBlockPayload(std::string_view block) {
  if (block.size() < 4) return {};
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= uint32_t{static_cast<uint8_t>(block[static_cast<size_t>(i)])} << (8 * i);
  if (static_cast<int32_t>(n) < 0) return {};
  return block.substr(4, n);
}

platform::AnsiString TextBlockString(std::string_view block) { return platform::AnsiString(block.substr(0, block.find('\0'))); }

platform::AnsiString UnicodeTextBlockString(std::string_view block) {
  size_t end = 0;
  while (end + 1 < block.size() && (block[end] != 0 || block[end + 1] != 0)) end += 2;
  return platform::AnsiString(block.substr(0, end));
}

platform::HBITMAP DibBlockBitmap(std::string_view block) { return platform::BitmapFromPackedDib(block); }

std::vector<platform::AnsiString> DroppedFilesBlockNames(std::string_view block) {
  return platform::ReadDropFilesBlock(block);
}

}  // namespace richdoc
