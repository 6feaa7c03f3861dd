#include "platform/ui/windows/PatternCursor.h"

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

namespace {

constexpr TCursorPattern kHand = {"     ##         ", "    #..#        ", "    #..#        ", "    #..#        ",
                                  "    #..###      ", "    #..#..###   ", " ## #..#..#..## ", "#..##........#  ",
                                  "#...#........#  ", " #...........#  ", "  #..........#  ", "  #.........#   ",
                                  "   #........#   ", "   #.......#    ", "    #......#    ", "    ########    "};

}  // namespace

HCURSOR CreatePatternCursor(const TCursorPattern& pattern, TPoint hotSpot) {
  auto color = TDib::Create(16, 16, 24);
  auto mask = TDib::Create(16, 16, 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const std::string_view row = pattern[static_cast<size_t>(y)];
      const char c = static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : ' ';
      color->SetPixelValue(x, y, color->ColorToValue(c == '.' ? clWhite : clBlack));
      mask->SetPixelValue(x, y, c == ' ' ? 1 : 0);  // 1 keeps the screen
    }
  const HBITMAP colorHandle = RegisterGdiObject(color);
  const HBITMAP maskHandle = RegisterGdiObject(mask);
  const HCURSOR cursor = CreateBitmapCursor(colorHandle, maskHandle, hotSpot);
  DeleteObject(colorHandle);
  DeleteObject(maskHandle);
  return cursor;
}

HCURSOR CreateHandCursor() { return CreatePatternCursor(kHand, {5, 0}); }

}  // namespace platform
