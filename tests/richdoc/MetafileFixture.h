#pragma once
// Metafile bytes for tests: a header record and an end record, and records to draw between them.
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

// An enhanced metafile of EmfBytes()'s size whose records fill the frame with a solid colour
// (given as 0x00BBGGRR) without an outline; or, with triangle, its lower left half below the
// diagonal from the top left corner.
inline std::vector<uint8_t> EmfFilledBytes(uint32_t color, bool triangle = false) {
  std::vector<uint8_t> b = EmfBytes();
  const std::vector<uint32_t> records[] = {
      {39, 24, 1, 0, color, 0},      // a solid brush as object 1
      {37, 12, 1},                   // selected
      {37, 12, 0x80000008},          // the null pen
      {43, 24, 0, 0, 97, 49}};       // a rectangle over the frame (a null pen leaves out the last row and column)
  const std::vector<uint32_t> lowerLeft = {3, 52, 0, 0, 0, 0, 3, 0, 0, 48, 48, 0, 48};
  std::vector<uint8_t> body;
  for (const std::vector<uint32_t>& r : records)
    for (uint32_t v : &r == &records[3] && triangle ? lowerLeft : r)
      body.insert(body.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  b.insert(b.begin() + 88, body.begin(), body.end());
  PutLE(b, 48, static_cast<uint32_t>(b.size()));
  PutLE(b, 56, 2, 2);  // object slots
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
