#include "htmlview/images/DitherLookup.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace htmlview {

TFastColorLookup::TFastColorLookup(const std::vector<platform::PALETTEENTRY>& palette)
    : TColorLookup(static_cast<int>(std::min<size_t>(palette.size(), 256))),
      FTable{{palette.begin(), palette.begin() + Colors()}, {}, std::unique_ptr<int16_t[]>(new int16_t[32768])} {
  std::memset(FTable.Inverse.get(), 0xFF, 32768 * sizeof(int16_t));  // every entry -1
  for (int i = 0; i < Colors(); ++i) {
    const auto& e = FTable.Palette[static_cast<size_t>(i)];
    int16_t& slot = FTable.Inverse[static_cast<size_t>(Key(e.peRed, e.peGreen, e.peBlue))];
    if (slot < 0) slot = static_cast<int16_t>(i);
  }
  // Counted into order of red; within a red the indices stay in order.
  std::array<size_t, 257> start{};
  for (const auto& e : FTable.Palette) ++start[e.peRed + size_t{1}];
  for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  FTable.ByRed.resize(FTable.Palette.size());
  for (size_t i = 0; i < FTable.Palette.size(); ++i) FTable.ByRed[start[FTable.Palette[i].peRed]++] = static_cast<uint8_t>(i);
}

TLookupResult TFastColorLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue) {
  return FTable.Find(red, green, blue);
}

TLookupResult TFastColorLookup::TTable::Find(uint8_t red, uint8_t green, uint8_t blue) {
  if (Palette.empty()) return {};
  int16_t& slot = Inverse[static_cast<size_t>(Key(red, green, blue))];
  if (slot < 0) slot = static_cast<int16_t>(Nearest(red, green, blue));
  const auto& e = Palette[static_cast<size_t>(slot)];
  return {static_cast<uint8_t>(slot), e.peRed, e.peGreen, e.peBlue};
}

int TFastColorLookup::TTable::Nearest(uint8_t red, uint8_t green, uint8_t blue) const {
  // Outward from the entries of this red in both directions: further entries differ in red at
  // least as much, so a direction is done once its red difference alone exceeds the best distance.
  // Candidates compare by distance x 256 + index, so the least is the first entry of least distance.
  const size_t count = ByRed.size();
  const size_t from = static_cast<size_t>(
      std::lower_bound(ByRed.begin(), ByRed.end(), red, [&](uint8_t i, uint8_t r) { return Palette[i].peRed < r; }) -
      ByRed.begin());
  int best = INT_MAX;
  // False once the entry (and every one beyond it in its direction) is too far in red.
  auto consider = [&](size_t at) {
    const int i = ByRed[at];
    const auto& e = Palette[static_cast<size_t>(i)];
    const int redDistance = std::abs(e.peRed - red);
    if (redDistance << 8 > best) return false;
    const int d = redDistance + std::abs(e.peGreen - green) + std::abs(e.peBlue - blue);
    best = std::min(best, d << 8 | i);
    return true;
  };
  size_t up = from, down = from;  // the next candidates: up, and down - 1
  bool goUp = up < count, goDown = down > 0;
  while (goUp || goDown) {
    if (goUp) goUp = consider(up) && ++up < count;
    if (goDown) goDown = consider(down - 1) && --down > 0;
  }
  return best & 0xFF;
}

TLookupResult TNetscapeColorLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue) {
  const int r = Level(red), g = Level(green), b = Level(blue);
  return {static_cast<uint8_t>(36 * r + 6 * g + b), static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
          static_cast<uint8_t>(b * 51)};
}

}  // namespace htmlview
