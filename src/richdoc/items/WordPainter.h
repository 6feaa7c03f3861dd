#pragma once
// Painters attached to words of a text item and drawn with it; the misspelling painter draws a
// wavy underline in the style sheet's live-spelling colour.
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Object.h"

namespace platform {
class TCanvas;
}

namespace richdoc {

class TDVStyle;

class TDVWordPainter : public platform::TObject {
public:
  virtual void Paint(platform::TCanvas& canvas, const platform::TRect& wordRect, const TDVStyle& style) = 0;
};

// Points of the wave at most this many.
constexpr int DVMisspellMaxPoints = 1024;

// The wave under a word: every 2 pixels from the left edge while below the right one, y
// alternating between bottom - 2 and bottom, the last point moved to the right edge. Fewer than 2
// points: empty.
std::vector<platform::TPoint> MisspellWavePoints(const platform::TRect& wordRect);

class TDVWordMisspellPainter : public TDVWordPainter {
public:
  TDVWordMisspellPainter(int wordStart, int wordLength) : WordStart(wordStart), WordLength(wordLength) {}
  void Paint(platform::TCanvas& canvas, const platform::TRect& wordRect, const TDVStyle& style) override;

  int WordStart;   // first character of the word in the item
  int WordLength;  // characters
};

}  // namespace richdoc
