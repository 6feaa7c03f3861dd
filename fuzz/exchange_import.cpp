// fuzz-library: platform_ui
// What another program hands over on the clipboard or in a drop: the first byte picks the target
// it is offered under, the rest are its bytes, and every format is made from it (text from UTF-8,
// Latin-1, UTF-16 or HTML, pictures from PNG, JPEG or BMP, files or a link from a URI list).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/windows/ExchangeFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kTargets[] = {"text/plain", "STRING",     "text/html",   "text/rtf",     "image/png",
                                         "image/jpeg", "image/bmp",  "text/uri-list", "image/x-emf", "application/x-ludra-docview"};
  if (size == 0) return 0;
  const std::vector<std::string> targets = {kTargets[data[0] % (sizeof kTargets / sizeof *kTargets)]};
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (platform::UINT format : platform::ImportFormats(targets))
    platform::ImportBlock(format, targets, [&bytes](const std::string&) { return bytes; });
  return 0;
}
