// fuzz-library: controlkit
// The list-file loader: the magic, count and offset table, whole-list loading and item N by offset.
#include <cstdint>
#include <memory>
#include <vector>

#include "controlkit/lists/SkinBitmapList.h"
#include "controlkit/lists/SkinImageList.h"
#include "controlkit/lists/SkinListFile.h"
#include "controlkit/lists/SkinStringList.h"
#include "controlkit/lists/SkinWave.h"

namespace {

// Picks the container class that matches a list type. Any type outside the four cases gives null,
// which callers must check before use.
std::unique_ptr<controlkit::TSkinCustomContainer> ContainerFor(controlkit::TSkinListType listType) {
  using namespace controlkit;
  switch (listType) {
    case ltImageList: return std::make_unique<TSkinImageList>();
    case ltBitmapList: return std::make_unique<TSkinBitmapList>();
    case ltWaveList: return std::make_unique<TSkinWaveList>();
    case ltStringList: return std::make_unique<TSkinStringList>();
    default: return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace controlkit;
  platform::TMemoryStream file;
  file.WriteBuffer(data, static_cast<int64_t>(size));
  // If the index read below throws, the assignment never happens and this stays ltUnknown, so
  // ContainerFor gives null and the input ends there.
  TSkinListType type = ltUnknown;
  std::vector<int32_t> positions;
  try {
    file.SetPosition(0);
    int32_t count = 0;
    type = ReadListIndex(file, count, &positions);
  } catch (const platform::Exception&) {
    positions.clear();
  }
  auto list = ContainerFor(type);
  if (!list) return 0;
  try {
    // The index read started at 0 and moved the position; the whole-list load starts just past the
    // magic instead.
    file.SetPosition(ListMagicSize);
    list->LoadFromStream(file, true);
  } catch (const platform::Exception&) {
  }
  // Random access, as a lazily loaded item reads it.
  for (size_t i = 0; i < positions.size() && i < 8; ++i) {
    // A fresh container for each offset keeps items independent: one that throws ends only its own
    // turn. A table of 20 offsets gets 8 such loads.
    auto one = ContainerFor(type);
    try {
      file.SetPosition(positions[i]);
      one->Add()->LoadFromStream(file);
    } catch (const platform::Exception&) {
    }
  }
  return 0;
}
