#pragma once
// Metafile bytes for tests: the program carries metafiles without drawing them, so a header record
// and an end record are all a test needs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace dvtest {

inline void PutLE(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An enhanced metafile whose frame is frameW x frameH hundredths of a millimetre (2540 make 96
// pixels), bounds boundsR x boundsB pixels: the header record and the end-of-file record.
inline std::vector<uint8_t> EmfBytes(uint32_t frameW = 2540, uint32_t frameH = 1270, uint32_t boundsR = 95,
                                     uint32_t boundsB = 47) {
  std::vector<uint8_t> b(108, 0);
  PutLE(b, 0, 1);
  PutLE(b, 4, 88);
  PutLE(b, 16, boundsR);
  PutLE(b, 20, boundsB);
  PutLE(b, 32, frameW);
  PutLE(b, 36, frameH);
  PutLE(b, 40, 0x464D4520);
  PutLE(b, 44, 0x10000);
  PutLE(b, 48, static_cast<uint32_t>(b.size()));
  PutLE(b, 52, 2);
  PutLE(b, 88, 14);
  PutLE(b, 92, 20);
  return b;
}

// The graphic the program keeps for metafile bytes.
inline std::unique_ptr<platform::TGraphic> MetafileGraphic(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<platform::TGraphic> graphic = platform::CreateGraphicByClassName("TMetafile");
  platform::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  graphic->LoadFromStream(stream);
  return graphic;
}

}  // namespace dvtest
