#pragma once
// What the search and favourites screens share: a document view listing numbered links ("n. " in
// text style 0 starting a paragraph, the title in the link style 1) on the page colour, and the
// picture scroll bar beside it kept in step with the view.
#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/ui/forms/Form.h"

namespace richdoc {
class TDocView;
class TDVStyle;
}  // namespace richdoc

namespace app {

class TDZScrollBar;

// The view's colour.
constexpr platform::TColor ListBackColor = platform::RGB(217, 205, 190);
// Text style 0 "Normal text" (Arial, black) and 1 "Font Style" (Arial, underlined blue, green under
// the pointer, a jump with the hand cursor).
richdoc::TDVStyle* MakeListStyle(platform::TComponent* owner);
// A view without a border or scroll bars, on the page colour, at bounds of form.
richdoc::TDocView* MakeListView(platform::TForm* form, richdoc::TDVStyle* style, const platform::TRect& bounds);
// Appends entry n: "n. " starting a paragraph and the title as a link (the view is not formatted).
void AddListEntry(richdoc::TDocView* view, int n, const platform::AnsiString& title);
// A bar drawn from "<name>.Line.bmp" and "<name>.Scroll.bmp" of the "\pdata\" folder.
TDZScrollBar* MakeListScrollBar(platform::TForm* form, const platform::AnsiString& name, const platform::TRect& bounds);
// Scrolling the view moves the bar (quietly); moving the bar scrolls the view. A list that fits
// the view keeps the bar at the top.
void LinkScrollBar(richdoc::TDocView* view, TDZScrollBar* bar);

}  // namespace app
