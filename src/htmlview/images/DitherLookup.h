#pragma once
// Colour lookups for colour reduction: from a red, green, blue triple to a palette index and the
// colour that index stands for.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/bitmaps/Palette.h"

namespace htmlview {

struct TLookupResult {
  uint8_t Index = 0;
  uint8_t Red = 0, Green = 0, Blue = 0;
};

class TColorLookup {
public:
  explicit TColorLookup(int colors) : FColors(colors) {}
  virtual ~TColorLookup() = default;
  int Colors() const { return FColors; }
  virtual TLookupResult Lookup(uint8_t red, uint8_t green, uint8_t blue) = 0;

private:
  int FColors = 0;
};

// Any palette of up to 256 entries. An inverse table indexed by the 15-bit colour remembers every
// answer, so the palette is searched once per distinct 15-bit colour.
class TFastColorLookup : public TColorLookup {
public:
  explicit TFastColorLookup(const std::vector<platform::PALETTEENTRY>& palette);
  TLookupResult Lookup(uint8_t red, uint8_t green, uint8_t blue) override;

  static int Key(uint8_t red, uint8_t green, uint8_t blue) { return red >> 3 | (green >> 3) << 5 | (blue >> 3) << 10; }

private:
  // The palette and the answers found so far, in a plain structure: a lookup then looks into the
  // object only once.
  struct TTable {
    std::vector<platform::PALETTEENTRY> Palette;
    std::vector<uint8_t> ByRed;          // the palette's indices in order of red, then of index
    std::unique_ptr<int16_t[]> Inverse;  // 32768 entries; -1: not known yet
    TLookupResult Find(uint8_t red, uint8_t green, uint8_t blue);
    // The first entry of least distance (red, green and blue differences added).
    int Nearest(uint8_t red, uint8_t green, uint8_t blue) const;
  };
  TTable FTable;
};

// The 216-colour cube of levels 0, 51, ..., 255: index 36 x red + 6 x green + blue level.
class TNetscapeColorLookup : public TColorLookup {
public:
  TNetscapeColorLookup() : TColorLookup(216) {}
  TLookupResult Lookup(uint8_t red, uint8_t green, uint8_t blue) override;
  static int Level(uint8_t value) { return (value + 3) / 51; }
};

}  // namespace htmlview
