#include "htmlview/images/DitherEngine.h"

#include <algorithm>
#include <array>

namespace htmlview {

namespace {

// A channel plus its carried error always lies in [-255, 510]: errors are at most 255 either way
// and the weights of one pixel's carried errors sum to 16/16. The table clamps that range to a
// byte without a comparison a pixel.
constexpr int kClampOffset = 255;
constexpr std::array<uint8_t, 766> kClamp = [] {
  std::array<uint8_t, 766> table{};
  for (int i = 0; i < 766; ++i) table[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(i - kClampOffset, 0, 255));
  return table;
}();

}  // namespace

uint8_t TDitherEngine::Dither(uint8_t red, uint8_t green, uint8_t blue) {
  const TLookupResult r = FLookup.Lookup(red, green, blue);
  FColumn += FDirection;
  return r.Index;
}

void TDitherEngine::NextLine() {
  FDirection = -FDirection;
  FColumn = FDirection > 0 ? 0 : FWidth - 1;
}

void TDitherEngine::DitherRow(const uint8_t* bgr, uint8_t* indices) {
  // The lookup may remember its first answer for a whole cell of colours, so the order stays.
  // The loop keeps the engine's state in locals: the pixels then cost no look at the object.
  TColorLookup& lookup = FLookup;
  const int direction = FDirection;
  int column = FColumn;
  for (int n = RowRemaining(); n > 0; --n, column += direction) {
    const uint8_t* p = bgr + 3 * column;
    indices[column] = lookup.Lookup(p[2], p[1], p[0]).Index;
  }
  FColumn = column;
  NextLine();
}

TFloydSteinbergEngine::TFloydSteinbergEngine(TColorLookup& lookup, int width) : TDitherEngine(lookup, width) {
  for (TChannel& c : FChannels) c.Row.assign(static_cast<size_t>(std::max(width, 0)) + 2, 0);
}

int TFloydSteinbergEngine::TChannel::Value(uint8_t channel, int pointer, int direction) const {
  // Truncating division, as the carried errors may be negative.
  const int carried = (Row[static_cast<size_t>(pointer + direction)] + Current + 8) / 16;
  return kClamp[static_cast<size_t>(channel + carried + kClampOffset)];
}

void TFloydSteinbergEngine::TChannel::Carry(int error, int pointer) {
  Row[static_cast<size_t>(pointer)] = BelowPrevious + 3 * error;
  BelowPrevious = Below + 5 * error;
  Below = error;
  Current = 7 * error;
}

inline uint8_t TFloydSteinbergEngine::Step(TChannel* channels, TColorLookup& lookup, int& pointer, int direction,
                                           uint8_t red, uint8_t green, uint8_t blue) {
  const int r = channels[0].Value(red, pointer, direction);
  const int g = channels[1].Value(green, pointer, direction);
  const int b = channels[2].Value(blue, pointer, direction);
  const TLookupResult chosen = lookup.Lookup(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  channels[0].Carry(r - chosen.Red, pointer);
  channels[1].Carry(g - chosen.Green, pointer);
  channels[2].Carry(b - chosen.Blue, pointer);
  pointer += direction;
  return chosen.Index;
}

uint8_t TFloydSteinbergEngine::Dither(uint8_t red, uint8_t green, uint8_t blue) {
  // More pixels than the row holds get the nearest colour instead of running off the error rows.
  if (FColumn < 0 || FColumn >= FWidth) return TDitherEngine::Dither(red, green, blue);
  FColumn += FDirection;
  return Step(FChannels, FLookup, FPointer, FDirection, red, green, blue);
}

void TFloydSteinbergEngine::DitherRow(const uint8_t* bgr, uint8_t* indices) {
  // The state in locals, as in the plain engine's row.
  TChannel* channels = FChannels;
  TColorLookup& lookup = FLookup;
  const int direction = FDirection;
  int pointer = FPointer;
  int column = FColumn;
  for (int n = RowRemaining(); n > 0; --n, column += direction) {
    const uint8_t* p = bgr + 3 * column;
    indices[column] = Step(channels, lookup, pointer, direction, p[2], p[1], p[0]);
  }
  FPointer = pointer;
  FColumn = column;
  NextLine();
}

void TFloydSteinbergEngine::NextLine() {
  for (TChannel& c : FChannels) {
    c.Row[static_cast<size_t>(std::clamp(FPointer, 0, FWidth + 1))] = c.BelowPrevious;
    c.Current = c.BelowPrevious = c.Below = 0;
  }
  TDitherEngine::NextLine();
  FPointer = FDirection > 0 ? 0 : FWidth + 1;
}

}  // namespace htmlview
