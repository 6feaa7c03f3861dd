#pragma once
// Where the caret may stand on its screen line: one position a character boundary, kept while
// the caret stays on that line, and the caret's place among them.
#include <cstdint>
#include <vector>

namespace richedit {

struct TDVCharPos {
  int32_t X = 0;            // pixels
  int32_t DrawItemNo = -1;  // the draw line
  int32_t Offset = -1;      // within the draw line
  int32_t Shift = 1;        // the caret is drawn at X + Shift - 1
};

using TDVCharPosCollection = std::vector<TDVCharPos>;

struct TDVCaretState {
  // Forgets the line's positions and where the caret was drawn (the draw lines are gone).
  void Reset() {
    Positions.clear();
    CaretDrawItemNo = -1;
    CaretOffs = -1;
  }
  TDVCharPosCollection Positions;
  int32_t CaretDrawItemNo = -1;  // the draw line the caret is on
  int32_t CaretOffs = -1;        // its index into Positions
  int32_t CaretHeight = 0;
};

}  // namespace richedit
