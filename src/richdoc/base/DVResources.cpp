#include "richdoc/base/DVResources.h"

#include <array>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/windows/WinApi.h"

namespace richdoc {

using namespace platform;

namespace {

// 16 x 16 patterns: '#' black, '.' white, ' ' transparent.
using TPattern = std::array<std::string_view, 16>;

constexpr TPattern kJump = {"     ##         ", "    #..#        ", "    #..#        ", "    #..#        ",
                            "    #..###      ", "    #..#..###   ", " ## #..#..#..## ", "#..##........# ",
                            "#...#........# ",  " #...........# ",  "  #..........# ",  "  #.........#  ",
                            "   #........#  ",  "   #.......#   ",  "    #......#   ",  "    ########   "};
// The arrow pointing up and to the right, as over a line's left margin.
constexpr TPattern kFlipArrow = {"           #    ", "          ##    ", "         #.#    ", "        #..#    ",
                                 "       #...#    ", "      #....#    ", "     #.....#    ", "    #......#    ",
                                 "   #.......#    ", "  #....#####    ", "     #.#        ", "    #..#        ",
                                 "    #.#         ", "   #..#         ", "   ###          ", "                "};

// A black arrow pointing right, as over the left edge of a table (selects the row), and one
// pointing down, as over its top edge (selects the column).
constexpr TPattern kSelectRow = {"                ", "                ", "                ", "                ",
                                 "          #     ", "          ##    ", "          #.#   ", " ##########..#  ",
                                 " #...........#  ", " ##########..#  ", "          #.#   ", "          ##    ",
                                 "          #     ", "                ", "                ", "                "};
constexpr TPattern kSelectCol = {"      ###       ", "      #.#       ", "      #.#       ", "      #.#       ",
                                 "      #.#       ", "      #.#       ", "      #.#       ", "      #.#       ",
                                 "      #.#       ", "  #####.#####   ", "   #.......#    ", "    #.....#     ",
                                 "     #...#      ", "      #.#       ", "       #        ", "                "};

HCURSOR FromPattern(const TPattern& pattern, TPoint hotSpot) {
  auto color = TDib::Create(16, 16, 24);
  auto mask = TDib::Create(16, 16, 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = pattern[static_cast<size_t>(y)][static_cast<size_t>(x)];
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

}  // namespace

HCURSOR LoadDVCursor(std::string_view name) {
  if (name == "DV_JUMP_CURSOR") return FromPattern(kJump, {5, 0});
  if (name == "DV_FLIPARROW_CURSOR") return FromPattern(kFlipArrow, {11, 0});
  if (name == "DV_SELECTROW_CURSOR") return FromPattern(kSelectRow, {13, 8});
  if (name == "DV_SELECTCOL_CURSOR") return FromPattern(kSelectCol, {7, 14});
  return 0;
}

std::unique_ptr<TBitmap> LoadDVBitmap(std::string_view name) {
  if (name != "DV_BAD_PICTURE") return nullptr;
  // A framed white square crossed in red.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(20, 20);
  TCanvas& canvas = bitmap->Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(TRect(0, 0, 20, 20));
  canvas.Brush()->SetColor(clGray);
  canvas.FrameRect(TRect(0, 0, 20, 20));
  canvas.Pen()->SetColor(clRed);
  canvas.Pen()->SetWidth(2);
  canvas.MoveTo(4, 4);
  canvas.LineTo(16, 16);
  canvas.MoveTo(15, 4);
  canvas.LineTo(3, 16);
  return bitmap;
}

}  // namespace richdoc
