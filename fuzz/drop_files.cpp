// fuzz-library: platform_ui
// File lists dropped or pasted by other programs (the CF_HDROP block): the header's offset and
// wide flag are theirs, so names are read within the block whatever they say.
#include <cstdint>
#include <string_view>

#include "platform/ui/windows/DataObject.h"
#include "platform/ui/windows/GlobalMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  const auto names = platform::ReadDropFilesBlock(block);
  const platform::HGLOBAL h = platform::GlobalFromBytes(block);
  char name[16];
  const platform::UINT count = platform::DragQueryFile(h, 0xFFFFFFFF, nullptr, 0);
  // Both readings walk the same block: they must agree.
  if (names.size() != count) __builtin_trap();
  for (platform::UINT i = 0; i <= count; ++i)
    if (platform::DragQueryFile(h, i, name, sizeof name) != (i < count ? names[i].size() : 0)) __builtin_trap();
  platform::GlobalFree(h);
  return 0;
}
