#pragma once
// Measuring item strings on a canvas with its current font, 8-bit or raw Unicode alike.
//
// Zero-width spaces (U+200B) mark break opportunities in Unicode text and must take no room; the
// font may still give them an advance, so Unicode widths and extents are corrected by it (measured
// once per call, and only when the text holds one).
//
// Character placement (reordering, shaping) gives exact caret positions and drawing for complex
// scripts. It fails when the system cannot place the text or places it at a width other than the
// one the text was formatted at; callers then measure and draw with the ordinary calls.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"
#include "richdoc/base/ItemOptions.h"

namespace platform {
class TCanvas;
}

namespace richdoc {

// Width and height of the whole string.
platform::TSize GetItemTextExtent(platform::TCanvas& canvas, std::string_view s, TDVItemOptions options);

// fit (when given) receives how many leading characters fit in maxExtent, extents (when given,
// ItemTextLength entries) the extent of every prefix, size (when given) the whole string's size.
// An empty string fits 0 characters.
void GetItemTextExtentEx(platform::TCanvas& canvas, std::string_view s, int maxExtent, TDVItemOptions options, int* fit,
                         int* extents, platform::TSize* size);

// A placement of a string, as the system reports it.
struct TDVPlacement {
  std::vector<uint32_t> Order;  // visual position of each character, in logical order
  std::vector<int> Dx;          // advance of the glyph at each visual position
  std::vector<char> Classes;    // class of each character, in logical order (GCPCLASS_*)
};

// Caret x of every character boundary, from a placement: entry 0 is the caret before the first
// character, entry k + 1 the caret after character k (0-based). A right-to-left character has its
// "after" caret at its left edge. Empty when the glyphs are not one per character.
std::vector<int> CaretPositionsFromPlacement(const TDVPlacement& placement);

// A piece of a placed string that is contiguous both on the screen and in the text.
struct TDVPlacedRun {
  int First = 0;  // first character in logical order (0-based)
  int Count = 0;
  int X = 0;      // left edge, relative to the string's
  int Width = 0;
};
// The runs showing characters first..last (1-based), in visual order.
std::vector<TDVPlacedRun> PlacedRuns(const TDVPlacement& placement, int first, int last);

// positions receives ItemTextLength + 1 caret positions (see CaretPositionsFromPlacement); false
// when the text cannot be placed at expectedWidth (give or take a pixel).
bool GetCaretPositionsByPlacement(platform::TCanvas& canvas, std::string_view s, std::vector<int>& positions,
                                  int expectedWidth, TDVItemOptions options);
// Left and right of characters first..first+count-1 (1-based), ordered left to right.
bool GetSelectionBoundsByPlacement(platform::TCanvas& canvas, std::string_view s, int first, int count,
                                   int expectedWidth, TDVItemOptions options, int& left, int& right);
// Draws characters first..last (1-based) of the string placed at (x, y), run by run, each run
// opaque and clipped to its own box. False (and nothing drawn) when the text cannot be placed.
bool DrawTextByPlacement(int x, int y, int first, int last, platform::TCanvas& canvas, std::string_view s,
                         int expectedWidth, TDVItemOptions options);

}  // namespace richdoc
