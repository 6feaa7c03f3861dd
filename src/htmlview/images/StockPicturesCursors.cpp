// The viewer's screen cursors, drawn from small patterns: '#' black, '.' white, ' ' transparent.
#include "htmlview/images/StockPictures.h"

#include "platform/ui/windows/PatternCursor.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {

namespace {

// The stem stands in column 5 of all rows but the first and last, which leave that column open
// between the serifs. The hot spot {5, 8} in MakeStockCursor lies on it, so moving the stem means
// moving that point.
constexpr platform::TCursorPattern kText = {
    "  ### ###       ", "     #          ", "     #          ", "     #          ", "     #          ",
    "     #          ", "     #          ", "     #          ", "     #          ", "     #          ",
    "     #          ", "     #          ", "     #          ", "     #          ", "     #          ",
    "  ### ###       "};
// The tips are in column 7 of rows 0 and 15, and the hot spot {7, 8} lies in the white shaft
// between the heads.
constexpr platform::TCursorPattern kUpDown = {
    "       #        ", "      #.#       ", "     #...#      ", "    #.....#     ", "   ####.####    ",
    "      #.#       ", "      #.#       ", "      #.#       ", "      #.#       ", "      #.#       ",
    "      #.#       ", "   ####.####    ", "    #.....#     ", "     #...#      ", "      #.#       ",
    "       #        "};
// Fills rows 0 to 8, so its hot spot {7, 4} is the middle of the drawn part and not of the 16-row
// grid.
constexpr platform::TCursorPattern kUpOnly = {
    "       #        ", "      #.#       ", "     #...#      ", "    #.....#     ", "   ####.####    ",
    "      #.#       ", "      #.#       ", "      #.#       ", "      ###       ", "                ",
    "                ", "                ", "                ", "                ", "                ",
    "                "};
// The mirror image of kUpOnly in rows 7 to 15, which puts the middle at row 11.
constexpr platform::TCursorPattern kDownOnly = {
    "                ", "                ", "                ", "                ", "                ",
    "                ", "                ", "      ###       ", "      #.#       ", "      #.#       ",
    "      #.#       ", "   ####.####    ", "    #.....#     ", "     #...#      ", "      #.#       ",
    "       #        "};

}  // namespace

// Makes a new cursor on each call for a known number; TViewerContext::Cursor keeps the result so
// that each is made once per context.
platform::HCURSOR MakeStockCursor(int number) {
  switch (number) {
    case scLink: return platform::CreateHandCursor();
    case scText: return platform::CreatePatternCursor(kText, {5, 8});
    case scUpDown: return platform::CreatePatternCursor(kUpDown, {7, 8});
    case scUpOnly: return platform::CreatePatternCursor(kUpOnly, {7, 4});
    case scDownOnly: return platform::CreatePatternCursor(kDownOnly, {7, 11});
    default: return 0;
  }
}

// The handle goes on unchecked, so the context's destructor skips its empty slots before calling
// this.
void DestroyStockCursor(platform::HCURSOR cursor) { platform::DestroyCursor(cursor); }

}  // namespace htmlview
