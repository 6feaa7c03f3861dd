#include "htmlview/images/DitherEngine.h"

#include <algorithm>

namespace htmlview {

namespace {

// A channel plus its carried error clamped to 0..255 by sign bits, without a comparison a pixel.
inline int ClampByte(int v) {
  v &= ~(v >> 31);                       // negatives to 0
  return (v | ((255 - v) >> 31)) & 255;  // above 255 to 255
}

// Truncating division, as the carried errors may be negative.
inline int Carried(int ahead, int current) { return (ahead + current + 8) / 16; }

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

TFloydSteinbergEngine::TFloydSteinbergEngine(TColorLookup& lookup, int width)
    : TDitherEngine(lookup, width), FRow(static_cast<size_t>(std::max(width, 0)) + 2) {}

inline uint8_t TFloydSteinbergEngine::Step(TErrors* row, TCarried& carried, TColorLookup& lookup, int& pointer,
                                           int direction, uint8_t red, uint8_t green, uint8_t blue) {
  const TErrors& ahead = row[pointer + direction];
  const int r = ClampByte(red + Carried(ahead.Red, carried.Current.Red));
  const int g = ClampByte(green + Carried(ahead.Green, carried.Current.Green));
  const int b = ClampByte(blue + Carried(ahead.Blue, carried.Current.Blue));
  const TLookupResult chosen = lookup.Lookup(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  const TErrors error = {r - chosen.Red, g - chosen.Green, b - chosen.Blue};
  // 3/16 below behind, 5/16 below, 1/16 below ahead (pending until the next step), 7/16 ahead.
  TErrors& behind = row[pointer];
  behind.Red = carried.BelowPrevious.Red + 3 * error.Red;
  behind.Green = carried.BelowPrevious.Green + 3 * error.Green;
  behind.Blue = carried.BelowPrevious.Blue + 3 * error.Blue;
  carried.BelowPrevious.Red = carried.Below.Red + 5 * error.Red;
  carried.BelowPrevious.Green = carried.Below.Green + 5 * error.Green;
  carried.BelowPrevious.Blue = carried.Below.Blue + 5 * error.Blue;
  carried.Below = error;
  carried.Current.Red = 7 * error.Red;
  carried.Current.Green = 7 * error.Green;
  carried.Current.Blue = 7 * error.Blue;
  pointer += direction;
  return chosen.Index;
}

uint8_t TFloydSteinbergEngine::Dither(uint8_t red, uint8_t green, uint8_t blue) {
  // More pixels than the row holds get the nearest colour instead of running off the error rows.
  if (FColumn < 0 || FColumn >= FWidth) return TDitherEngine::Dither(red, green, blue);
  FColumn += FDirection;
  return Step(FRow.data(), FCarried, FLookup, FPointer, FDirection, red, green, blue);
}

void TFloydSteinbergEngine::DitherRow(const uint8_t* bgr, uint8_t* indices) {
  // The state in locals, as in the plain engine's row.
  TErrors* row = FRow.data();
  TCarried carried = FCarried;
  TColorLookup& lookup = FLookup;
  const int direction = FDirection;
  int pointer = FPointer;
  int column = FColumn;
  for (int n = RowRemaining(); n > 0; --n, column += direction) {
    const uint8_t* p = bgr + 3 * column;
    indices[column] = Step(row, carried, lookup, pointer, direction, p[2], p[1], p[0]);
  }
  FCarried = carried;
  FPointer = pointer;
  FColumn = column;
  NextLine();
}

void TFloydSteinbergEngine::NextLine() {
  FRow[static_cast<size_t>(std::clamp(FPointer, 0, FWidth + 1))] = FCarried.BelowPrevious;
  FCarried = TCarried();
  TDitherEngine::NextLine();
  FPointer = FDirection > 0 ? 0 : FWidth + 1;
}

}  // namespace htmlview
