// makebuttons FOLDER   draws the skinned buttons and menu entries the screens load into FOLDER as
// chunk-compressed bitmap list files (<name>.bml): each button's pictures run from at rest to fully
// lit; the five menu entries r1..r5.bml hold six pictures (0 sets the size, 1 at rest, 5 lit). The
// corners outside the rounded face are the page colour, which the bottom-left pixel keys. The options
// screen's toggles share one list of three pictures: off, half (a dash) and on (a tick).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controlkit/lists/SkinBitmapList.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "ToolArgs.h"
#include "ToolDrawing.h"

using namespace platform;

namespace {

using tools::MixColour;
using tools::Page;
constexpr TColor DarkEdge = RGB(70, 48, 30);

struct Button {
  const char* File;
  int Width;
  int Height;
  const char* Caption;  // UTF-8
};

// Names and sizes as the screens place them.
const Button Buttons[] = {
    {"clos", 115, 23, "Выход"},          {"mini", 115, 23, "Свернуть"},
    {"Copy", 117, 24, "Копировать"},     {"Fav", 115, 23, "Избранное"},
    {"Back", 85, 23, "Назад"},           {"Up", 85, 23, "Вверх"},
    {"Speeh", 260, 23, "Прочитать вслух"}, {"Full", 205, 23, "Во весь экран"},
    {"Min", 37, 23, "Меню"},             {"ser", 116, 24, "Поиск"},
    {"cnf", 122, 27, "Настройки"},       {"ab", 140, 23, "О программе"},
    {"hlp", 117, 23, "Помощь"},          {"Scr", 169, 23, "Оконный режим"},
    {"Izm", 110, 23, "Изменить"},
};

const char* const Entries[] = {"Солнце", "Планеты земной группы", "Планеты-гиганты", "Малые тела и исследования",
                               "Викторина"};
constexpr int EntryWidth = 260;
constexpr int EntryHeight = 26;

// Inside a rounded rectangle of corner radius r (pixel centres).
bool InsideRounded(int x, int y, int w, int h, int r) {
  const double cx = std::clamp(x + 0.5, double(r), double(w - r));
  const double cy = std::clamp(y + 0.5, double(r), double(h - r));
  const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy <= double(r) * r;
}

// On the face's outer pixel row: inside, with a neighbour outside.
bool OnRim(int x, int y, int w, int h, int r) {
  return !InsideRounded(x - 1, y, w, h, r) || !InsideRounded(x + 1, y, w, h, r) || !InsideRounded(x, y - 1, w, h, r) ||
         !InsideRounded(x, y + 1, w, h, r);
}

// A 24-bit picture of the page colour, to draw a face on.
std::unique_ptr<TBitmap> Blank(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  b->Canvas().Brush()->SetColor(Page);
  b->Canvas().FillRect({0, 0, w, h});
  return b;
}

// One picture: a rounded face shaded from top to bottom, a dark rim, a light inner line at the top,
// and the caption centred; lit (0..1) warms the face towards gold and the caption towards white.
std::unique_ptr<TBitmap> Draw(int w, int h, const AnsiString& caption, double lit, bool entry) {
  auto b = Blank(w, h);
  TCanvas& c = b->Canvas();
  const TColor topRest = entry ? RGB(122, 88, 58) : RGB(140, 104, 70);
  const TColor bottomRest = entry ? RGB(74, 50, 32) : RGB(88, 62, 40);
  const TColor top = MixColour(topRest, RGB(236, 196, 120), lit);
  const TColor bottom = MixColour(bottomRest, RGB(176, 120, 52), lit);
  const int r = std::min(6, h / 2 - 1);
  for (int y = 0; y < h; ++y) {
    const TColor row = MixColour(top, bottom, h > 1 ? double(y) / (h - 1) : 0.0);
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, r)) continue;
      const bool rim = OnRim(x, y, w, h, r);
      TColor pixel = rim ? DarkEdge : row;
      if (!rim && y == 1) pixel = MixColour(row, clWhite, 0.45);
      c.SetPixels(x, y, pixel);
    }
  }
  c.Font()->SetName("Arial");
  c.Font()->SetHeight(-std::max(9, h / 2));
  c.Font()->SetStyle(fsBold);
  SetBkMode(c.Handle(), TRANSPARENT);
  const TSize extent = c.TextExtent(caption);
  const int x = (w - extent.cx) / 2, y = (h - extent.cy) / 2;
  c.Font()->SetColor(MixColour(RGB(40, 26, 14), RGB(120, 70, 20), lit));
  c.TextOut(x + 1, y + 1, caption);
  c.Font()->SetColor(MixColour(RGB(246, 236, 220), clWhite, lit));
  c.TextOut(x, y, caption);
  return b;
}

constexpr int ToggleSize = 20;

// A toggle: a sunken rounded box; mark 0 leaves it empty, 1 draws a dash, 2 a tick lit gold.
std::unique_ptr<TBitmap> DrawToggle(int mark) {
  constexpr int w = ToggleSize, h = ToggleSize;
  auto b = Blank(w, h);
  TCanvas& c = b->Canvas();
  const int r = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, r)) continue;
      const bool rim = OnRim(x, y, w, h, r);
      // Sunken: darker at the top, lighter towards the bottom.
      const TColor face = MixColour(RGB(88, 62, 40), RGB(150, 112, 76), double(y) / (h - 1));
      c.SetPixels(x, y, rim ? DarkEdge : face);
    }
  const TColor ink = MixColour(RGB(236, 196, 120), clWhite, mark == 2 ? 0.2 : 0.0);
  auto dot = [&](int x, int y) {
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) c.SetPixels(x + dx, y + dy, ink);
  };
  if (mark == 1)
    for (int x = 5; x <= 13; ++x) dot(x, h / 2 - 1);
  if (mark == 2) {
    for (int i = 0; i <= 3; ++i) dot(4 + i, 9 + i);   // the short stroke down
    for (int i = 0; i <= 8; ++i) dot(7 + i, 12 - i);  // the long stroke up
  }
  return b;
}

void WriteList(const std::string& folder, const std::string& name, const std::vector<std::unique_ptr<TBitmap>>& pictures) {
  controlkit::TSkinBitmapList list;
  list.SetDefaultCompressed(true);
  for (const auto& picture : pictures)
    static_cast<controlkit::TSkinBitmapListItem*>(list.Add())->SetBitmap(picture.get());
  list.SaveToFile(FromNativePath(folder + "/" + name + ".bml"));
}

}  // namespace

constexpr const char* Usage =
    "usage: makebuttons FOLDER\n"
    "Draws the skinned buttons, the menu entries and the toggles of the options and search dialogs\n"
    "into FOLDER as .bml list files.\n";

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {}, 1, 1);
  if (args.Done()) return args.Status();
  const std::string folder = args.Names()[0];
  try {
    ForceDirectories(FromNativePath(folder));
    constexpr int Steps = 5;
    for (const Button& button : Buttons) {
      std::vector<std::unique_ptr<TBitmap>> pictures;
      for (int i = 0; i < Steps; ++i)
        pictures.push_back(Draw(button.Width, button.Height, Ru(button.Caption), double(i) / (Steps - 1), false));
      WriteList(folder, button.File, pictures);
    }
    for (int n = 1; n <= 5; ++n) {
      std::vector<std::unique_ptr<TBitmap>> pictures;
      const AnsiString caption = Ru(Entries[n - 1]);
      pictures.push_back(Draw(EntryWidth, EntryHeight, caption, 0.0, true));
      for (int i = 1; i <= 5; ++i) pictures.push_back(Draw(EntryWidth, EntryHeight, caption, (i - 1) / 4.0, true));
      WriteList(folder, "r" + std::to_string(n), pictures);
    }
    std::vector<std::unique_ptr<TBitmap>> toggles;
    for (int mark = 0; mark < 3; ++mark) toggles.push_back(DrawToggle(mark));
    WriteList(folder, "TConfigForm.SkinBitmapList1", toggles);
    // The search dialog's toggles show picture 1 when off and 2 when on.
    std::vector<std::unique_ptr<TBitmap>> searchToggles;
    for (int mark : {0, 0, 2}) searchToggles.push_back(DrawToggle(mark));
    WriteList(folder, "TSearchForm.SkinBitmapList1", searchToggles);
    std::vector<std::unique_ptr<TBitmap>> search;
    for (int i = 0; i < 6; ++i) search.push_back(Draw(90, 26, Ru("Найти"), i / 5.0, false));
    WriteList(folder, "TSearchForm.SaBitmap", search);
  } catch (const Exception& e) {
    std::fprintf(stderr, "makebuttons: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
