// fuzz-library: archive
// The content archive reader: the first two bytes give the index length, the index follows and
// the rest is the data file. Opening, every entry, a missing name and searches in every mode.
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/archive/DZFile.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"

namespace {

std::unique_ptr<platform::TMemoryStream> Memory(const uint8_t* data, size_t size) {
  auto stream = std::make_unique<platform::TMemoryStream>();
  stream->WriteBuffer(data, static_cast<int64_t>(size));
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t indexSize = (data[0] | size_t(data[1]) << 8) % (size - 1);
  const uint8_t* index = data + 2;
  const uint8_t* bytes = index + indexSize;
  size_t bytesSize = size - 2 - indexSize;

  std::string_view text(reinterpret_cast<const char*>(bytes), bytesSize);
  app::StripTags(text);
  app::ExtractTitle(text);
  app::TWord words;
  app::SplitWords(platform::AnsiString(text.substr(0, 64)), words);

  app::TDZFile dz;
  try {
    dz.OpenStreams(Memory(index, indexSize), Memory(bytes, bytesSize));
  } catch (const platform::EInOutError&) {
    return 0;
  }
  for (const app::TDZEntry& entry : dz.Entries()) dz.GetStream(entry.Name);
  dz.GetStream("no such entry");
  const char* queries[] = {"A B", "title", "  ", "<"};
  for (const char* q : queries)
    for (uint8_t mode = 1; mode <= 2; ++mode)
      for (int flags = 0; flags < 4; ++flags) dz.Search(q, mode, flags & 1, flags & 2);
  dz.Close();
  return 0;
}
