// The viewer's screen cursors, drawn from small patterns: '#' black, '.' white, ' ' transparent.
#include "htmlview/images/StockPictures.h"

#include <array>
#include <string_view>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {

namespace {

using TPattern = std::array<std::string_view, 16>;

constexpr TPattern kHand = {
    "     ##         ", "    #..#        ", "    #..#        ", "    #..#        ", "    #..###      ",
    "    #..#..###   ", " ## #..#..#..## ", "#..##........# ", "#...#........# ", " #...........# ",
    "  #..........# ", "  #.........#  ", "   #........#  ", "   #.......#   ", "    #......#   ",
    "    ########   "};
constexpr TPattern kText = {
    "  ### ###       ", "     #          ", "     #          ", "     #          ", "     #          ",
    "     #          ", "     #          ", "     #          ", "     #          ", "     #          ",
    "     #          ", "     #          ", "     #          ", "     #          ", "     #          ",
    "  ### ###       "};
constexpr TPattern kUpDown = {
    "       #        ", "      #.#       ", "     #...#      ", "    #.....#     ", "   ####.####    ",
    "      #.#       ", "      #.#       ", "      #.#       ", "      #.#       ", "      #.#       ",
    "      #.#       ", "   ####.####    ", "    #.....#     ", "     #...#      ", "      #.#       ",
    "       #        "};
constexpr TPattern kUpOnly = {
    "       #        ", "      #.#       ", "     #...#      ", "    #.....#     ", "   ####.####    ",
    "      #.#       ", "      #.#       ", "      #.#       ", "      ###       ", "                ",
    "                ", "                ", "                ", "                ", "                ",
    "                "};
constexpr TPattern kDownOnly = {
    "                ", "                ", "                ", "                ", "                ",
    "                ", "                ", "      ###       ", "      #.#       ", "      #.#       ",
    "      #.#       ", "   ####.####    ", "    #.....#     ", "     #...#      ", "      #.#       ",
    "       #        "};

platform::HCURSOR FromPattern(const TPattern& pattern, platform::TPoint hotSpot) {
  auto color = platform::TDib::Create(16, 16, 24);
  auto mask = platform::TDib::Create(16, 16, 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = pattern[static_cast<size_t>(y)][static_cast<size_t>(x)];
      color->SetPixelValue(x, y, color->ColorToValue(c == '.' ? platform::clWhite : platform::clBlack));
      mask->SetPixelValue(x, y, c == ' ' ? 1 : 0);  // 1 keeps the screen
    }
  const platform::HBITMAP colorHandle = platform::RegisterGdiObject(color);
  const platform::HBITMAP maskHandle = platform::RegisterGdiObject(mask);
  const platform::HCURSOR cursor = platform::CreateBitmapCursor(colorHandle, maskHandle, hotSpot);
  platform::DeleteObject(colorHandle);
  platform::DeleteObject(maskHandle);
  return cursor;
}

}  // namespace

platform::HCURSOR MakeStockCursor(int number) {
  switch (number) {
    case scLink: return FromPattern(kHand, {5, 0});
    case scText: return FromPattern(kText, {5, 8});
    case scUpDown: return FromPattern(kUpDown, {7, 8});
    case scUpOnly: return FromPattern(kUpOnly, {7, 4});
    case scDownOnly: return FromPattern(kDownOnly, {7, 11});
    default: return 0;
  }
}

void DestroyStockCursor(platform::HCURSOR cursor) { platform::DestroyCursor(cursor); }

}  // namespace htmlview
