// makepictures FOLDER   draws the pictures the screens' picture scroll bars and picture frames
// show (tracks, thumbs keyed on magenta, frame strips and corners) into FOLDER as 24-bit BMP files
// named <form class>.<control>.<property>.bmp, the pictures each screen keeps with its controls.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "ToolArgs.h"
#include "ToolDrawing.h"

using namespace platform;

namespace {

using tools::Bevel;
using tools::Dark;
using tools::Fill;
using tools::Gold;
using tools::Key;
using tools::Light;
using tools::Make;
using tools::Mid;
using tools::MixColour;
using tools::Page;
using tools::Picture;
using tools::Put;
using tools::Shade;

// Horizontal pictures are the vertical ones turned over their diagonal.
Picture Transposed(const TDib& p) {
  Picture t = TDib::Create(p.Height(), p.Width(), 24);
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) t->SetPixelValue(y, x, p.PixelValue(x, y));
  return t;
}

// A vertical groove: a dark channel down the middle of a beige bed, with rounded ends when asked.
Picture Groove(int width, int height, bool topEnd, bool bottomEnd) {
  Picture p = Make(width, height, Page);
  const int left = width / 2 - 2;
  const int top = topEnd ? 3 : 0;
  const int bottom = bottomEnd ? height - 3 : height;
  Fill(*p, {left, top, left + 4, bottom}, MixColour(Dark, Mid, 0.3));
  Fill(*p, {left, top, left + 1, bottom}, Dark);
  Fill(*p, {left + 4, top, left + 5, bottom}, Light);
  if (topEnd) Fill(*p, {left + 1, top, left + 4, top + 1}, Dark);
  if (bottomEnd) Fill(*p, {left, bottom, left + 5, bottom + 1}, Light);
  return p;
}

// A thumb: a rounded bevelled body shaded across, with three grip lines; outside it is the key.
Picture Thumb(int width, int height) {
  Picture p = Make(width, height, Key);
  Picture body = Make(width - 2, height, Key);
  Shade(*body, true, [](double t) { return MixColour(Gold, Dark, t * t); });
  Bevel(*body, body->Bounds(), Light, Dark);
  for (int i = -1; i <= 1; ++i) {
    const int y = height / 2 + 3 * i;
    Fill(*body, {3, y, body->Width() - 3, y + 1}, Dark);
    Fill(*body, {3, y + 1, body->Width() - 3, y + 2}, Light);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < body->Width(); ++x) Put(*p, x + 1, y, body->PixelColor(x, y));
  for (int x : {1, width - 2})
    for (int y : {0, height - 1}) Put(*p, x, y, Key);
  return p;
}

// Frame strips run dark at the outer edge to light at the inner one; acrossX says which way.
Picture Strip(int width, int height, bool acrossX, bool outerFirst) {
  Picture p = Make(width, height, Mid);
  Shade(*p, acrossX, [outerFirst](double t) {
    const double u = outerFirst ? t : 1 - t;
    return u > 0.85 ? Light : MixColour(Dark, Mid, u / 0.85);
  });
  return p;
}

// A corner or plate: the strip with a gold diamond set in it.
Picture Ornamented(Picture p, int cx, int cy, int radius) {
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      const int d = std::abs(x - cx) + std::abs(y - cy);
      if (d <= radius) Put(*p, x, y, d == radius ? Dark : MixColour(Light, Gold, static_cast<double>(d) / radius));
    }
  return p;
}

// The full-screen view's buttons stand on its top frame: six in a row from x 67 to 771 and the
// menu button 52 pixels from the right edge, all at y 17 and 23 high.
constexpr int RowLeft = 67, RowRight = 771, ButtonTop = 17, ButtonHeight = 23;
constexpr int MenuFromRight = 52, MenuWidth = 37;

// The picture drawn right after the top-left corner: the top strip with one groove for the whole
// row, since the buttons stand only 4 pixels apart.
Picture ButtonRow(int cornerWidth, int height) {
  Picture p = Strip(RowRight + tools::SlotMargin - cornerWidth, height, false, true);
  tools::Slot(*p, RowLeft - cornerWidth, ButtonTop, RowRight - RowLeft, ButtonHeight);
  return p;
}

// The top-right corner: the menu button's slot, and a small diamond beside it where the button
// cannot hide it.
Picture TopRightCorner(int width, int height) {
  Picture p = Strip(width, height, false, true);
  const int menuLeft = width - MenuFromRight;
  tools::Slot(*p, menuLeft, ButtonTop, MenuWidth, ButtonHeight);
  const int besideSlot = menuLeft + MenuWidth + tools::SlotMargin;
  return Ornamented(p, (besideSlot + width) / 2, ButtonTop + ButtonHeight / 2, 4);
}

Picture GripStrip(int width, int height) {
  Picture p = Strip(width, height, false, false);
  Put(*p, width / 2, height / 2 - 1, Light);
  Put(*p, width / 2 + 1, height / 2, Dark);
  return p;
}

void Save(const AnsiString& folder, const std::string& name, const Picture& p) { tools::SaveBmp(folder, name, *p); }

void SaveScrollBar(const AnsiString& folder, const std::string& prefix, int width, int length, int thumb) {
  Save(folder, prefix + ".Line", Groove(width, length, true, true));
  Save(folder, prefix + ".Scroll", Thumb(width, thumb));
}

void SaveSlider(const AnsiString& folder, const std::string& prefix, int length, int height) {
  Save(folder, prefix + ".Line", Transposed(*Groove(height, length, true, true)));
  Save(folder, prefix + ".Scroll", Transposed(*Thumb(height, 24)));
}

void SaveAll(const AnsiString& folder) {
  // The vertical bars beside the article page, the search results and the favourites.
  SaveScrollBar(folder, "TLevel2.DZScrollBar1", 17, 324, 40);
  SaveScrollBar(folder, "TSearchForm.DZScrollBar1", 15, 152, 30);
  SaveScrollBar(folder, "TFavForm.DZScrollBar1", 15, 310, 36);
  // The options screen's sliders.
  SaveSlider(folder, "TConfigForm.DZScrollBarGor1", 265, 14);
  SaveSlider(folder, "TConfigForm.DZScrollBarGor2", 292, 14);
  SaveSlider(folder, "TConfigForm.DZScrollBarGor3", 292, 14);
  // The full-screen view's three-piece bar and its frame: top (corner and tile), left (tile and
  // bottom-left corner), right (tile and top-right corner), bottom (tile and bottom-right corner)
  // and the holder's groove under the row of buttons.
  Save(folder, "TFullscreen.DZScrollBarGor21.Line", Groove(15, 24, true, false));
  Save(folder, "TFullscreen.DZScrollBarGor21.Line2", Groove(15, 16, false, false));
  Save(folder, "TFullscreen.DZScrollBarGor21.Line3", Groove(15, 24, false, true));
  Save(folder, "TFullscreen.DZScrollBarGor21.Scroll", Thumb(15, 40));
  constexpr int TopHeight = 48, Corner = 64, Side = 12, RightSide = 30, BottomHeight = 12;
  Save(folder, "TFullscreen.DZControl1.Picture1", Ornamented(Strip(Corner, TopHeight, false, true), 30, 24, 12));
  Save(folder, "TFullscreen.DZControl1.Picture2", Strip(8, TopHeight, false, true));
  Save(folder, "TFullscreen.DZControl2.Picture1", Strip(Side, 8, true, true));
  Save(folder, "TFullscreen.DZControl2.Picture2", Ornamented(Strip(32, BottomHeight, false, false), 6, 6, 4));
  Save(folder, "TFullscreen.DZControl3.Picture1", Strip(RightSide, 8, true, false));
  Save(folder, "TFullscreen.DZControl3.Picture2", TopRightCorner(Corner, TopHeight));
  Save(folder, "TFullscreen.DZControl4.Picture1", Strip(8, BottomHeight, false, false));
  Save(folder, "TFullscreen.DZControl4.Picture2", Ornamented(Strip(32, BottomHeight, false, false), 25, 6, 4));
  Save(folder, "TFullscreen.DZControl5.Picture1", ButtonRow(Corner, TopHeight));
  // The picture viewer's drag strip.
  Save(folder, "TimageForm.DZControl1.Picture1", GripStrip(8, 18));
}

}  // namespace

constexpr const char* Usage =
    "usage: makepictures FOLDER\n"
    "Draws the pictures of the screens' picture scroll bars and frames into FOLDER as BMP files.\n";

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {}, 1, 1);
  if (args.Done()) return args.Status();
  try {
    const AnsiString folder = FromNativePath(args.Names()[0]);
    ForceDirectories(folder);
    SaveAll(folder);
  } catch (const Exception& e) {
    std::fprintf(stderr, "makepictures: %s\n", Cp1251ToUtf8(e.Message()).c_str());
    return 1;
  }
  return 0;
}
