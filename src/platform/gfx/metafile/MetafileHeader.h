#pragma once
// What the headers of metafile bytes tell: whether the metafile is enhanced, and its size in
// screen pixels.
#include <cstdint>
#include <span>

namespace platform {

struct TMetafileHeader {
  bool Enhanced = false;   // an enhanced metafile (EMF); else an old-style one (WMF)
  bool Placeable = false;  // an old-style metafile with the 22-byte placeable header
  int Width = 0;           // pixels at 96 per inch; 0 when the header does not say
  int Height = 0;
};

// Sizes are held to 1..MetafileMaxSide pixels (a header says nothing we trust beyond that).
constexpr int MetafileMaxSide = 10000;
// The length of the placeable header an RTF picture leaves out.
constexpr size_t MetafilePlaceableHeaderSize = 22;

TMetafileHeader ReadMetafileHeader(std::span<const uint8_t> bytes);

}  // namespace platform
