#pragma once
// Dither engines turn a row of true-colour pixels into palette indices through a colour lookup.
// Rows alternate direction (serpentine): after each row NextLine reverses the engine.
#include <cstdint>
#include <vector>

#include "htmlview/images/DitherLookup.h"

namespace htmlview {

// The plain engine: every pixel gets the nearest colour.
class TDitherEngine {
public:
  TDitherEngine(TColorLookup& lookup, int width) : FLookup(lookup), FWidth(width) {}
  virtual ~TDitherEngine() = default;

  // The index for the pixel at Column(); the column then moves one step in the direction.
  virtual uint8_t Dither(uint8_t red, uint8_t green, uint8_t blue);
  virtual void NextLine();
  // The rest of the current row at once: bgr holds the row's pixels (blue, green, red), indices
  // gets one index a pixel; the pixels from Column() on are done in the direction, then NextLine.
  // The same indices as Dither pixel by pixel.
  virtual void DitherRow(const uint8_t* bgr, uint8_t* indices);

  int Column() const { return FColumn; }
  int Direction() const { return FDirection; }
  int Width() const { return FWidth; }

protected:
  // Pixels left in the current row from Column() on, in the direction.
  int RowRemaining() const { return FDirection > 0 ? FWidth - FColumn : FColumn + 1; }
  TColorLookup& FLookup;
  int FWidth = 0;
  int FDirection = 1;
  int FColumn = 0;
};

// Floyd-Steinberg error diffusion with one row of carried errors per channel: 7/16 to the next
// pixel, 3/16, 5/16 and 1/16 to the row below.
class TFloydSteinbergEngine : public TDitherEngine {
public:
  TFloydSteinbergEngine(TColorLookup& lookup, int width);
  uint8_t Dither(uint8_t red, uint8_t green, uint8_t blue) override;
  void NextLine() override;
  void DitherRow(const uint8_t* bgr, uint8_t* indices) override;

private:
  // The errors of red, green and blue.
  struct TErrors {
    int Red = 0, Green = 0, Blue = 0;
  };
  // What the row carries along as it goes: to the next pixel, pending for the entry behind the
  // pointer, and the error before that.
  struct TCarried {
    TErrors Current, BelowPrevious, Below;
  };
  // One pixel inside the row: the index, with the errors carried on and the pointer moved. Static,
  // so that a row's loop works on plain data rather than through the engine object.
  static uint8_t Step(TErrors* row, TCarried& carried, TColorLookup& lookup, int& pointer, int direction,
                      uint8_t red, uint8_t green, uint8_t blue);
  std::vector<TErrors> FRow;  // width + 2 entries; entry x + 1 belongs to column x
  TCarried FCarried;
  int FPointer = 0;
};

}  // namespace htmlview
