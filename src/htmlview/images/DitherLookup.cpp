#include "htmlview/images/DitherLookup.h"

#include <cstdlib>
#include <cstring>

namespace htmlview {

TFastColorLookup::TFastColorLookup(const std::vector<platform::PALETTEENTRY>& palette)
    : TColorLookup(static_cast<int>(std::min<size_t>(palette.size(), 256))),
      FTable{{palette.begin(), palette.begin() + Colors()}, std::unique_ptr<int16_t[]>(new int16_t[32768])} {
  std::memset(FTable.Inverse.get(), 0xFF, 32768 * sizeof(int16_t));  // every entry -1
  for (int i = 0; i < Colors(); ++i) {
    const auto& e = FTable.Palette[static_cast<size_t>(i)];
    int16_t& slot = FTable.Inverse[static_cast<size_t>(Key(e.peRed, e.peGreen, e.peBlue))];
    if (slot < 0) slot = static_cast<int16_t>(i);
  }
}

TLookupResult TFastColorLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue) {
  return FTable.Find(red, green, blue);
}

TLookupResult TFastColorLookup::TTable::Find(uint8_t red, uint8_t green, uint8_t blue) {
  if (Palette.empty()) return {};
  int16_t& slot = Inverse[static_cast<size_t>(Key(red, green, blue))];
  if (slot < 0) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < Palette.size(); ++i) {
      const auto& e = Palette[i];
      const int d = std::abs(e.peRed - red) + std::abs(e.peGreen - green) + std::abs(e.peBlue - blue);
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    slot = static_cast<int16_t>(best);
  }
  const auto& e = Palette[static_cast<size_t>(slot)];
  return {static_cast<uint8_t>(slot), e.peRed, e.peGreen, e.peBlue};
}

TLookupResult TNetscapeColorLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue) {
  const int r = Level(red), g = Level(green), b = Level(blue);
  return {static_cast<uint8_t>(36 * r + 6 * g + b), static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
          static_cast<uint8_t>(b * 51)};
}

}  // namespace htmlview
