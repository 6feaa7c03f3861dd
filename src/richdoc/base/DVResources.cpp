#include "richdoc/base/DVResources.h"

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/windows/PatternCursor.h"

namespace richdoc {

using namespace platform;

namespace {

// The arrow pointing up and to the right, as over a line's left margin.
constexpr TCursorPattern kFlipArrow = {"           #    ", "          ##    ", "         #.#    ", "        #..#    ",
                                       "       #...#    ", "      #....#    ", "     #.....#    ", "    #......#    ",
                                       "   #.......#    ", "  #....#####    ", "     #.#        ", "    #..#        ",
                                       "    #.#         ", "   #..#         ", "   ###          ", "                "};

// A black arrow pointing right, as over the left edge of a table (selects the row), and one
// pointing down, as over its top edge (selects the column).
constexpr TCursorPattern kSelectRow = {"                ", "                ", "                ", "                ",
                                       "          #     ", "          ##    ", "          #.#   ", " ##########..#  ",
                                       " #...........#  ", " ##########..#  ", "          #.#   ", "          ##    ",
                                       "          #     ", "                ", "                ", "                "};
constexpr TCursorPattern kSelectCol = {"      ###       ", "      #.#       ", "      #.#       ", "      #.#       ",
                                       "      #.#       ", "      #.#       ", "      #.#       ", "      #.#       ",
                                       "      #.#       ", "  #####.#####   ", "   #.......#    ", "    #.....#     ",
                                       "     #...#      ", "      #.#       ", "       #        ", "                "};

}  // namespace

HCURSOR LoadDVCursor(std::string_view name) {
  if (name == "DV_JUMP_CURSOR") return CreateHandCursor();
  if (name == "DV_FLIPARROW_CURSOR") return CreatePatternCursor(kFlipArrow, {11, 0});
  if (name == "DV_SELECTROW_CURSOR") return CreatePatternCursor(kSelectRow, {13, 8});
  if (name == "DV_SELECTCOL_CURSOR") return CreatePatternCursor(kSelectCol, {7, 14});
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
