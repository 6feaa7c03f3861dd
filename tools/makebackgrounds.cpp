// makebackgrounds FOLDER   draws the screens' background pictures into FOLDER as 24-bit BMP files:
// lev1.bmp (the main window and its top menu, 780 x 570), lev2.bmp (the article screen's frame),
// loader.bmp (the about box, 400 x 300), and the pictures the section pop-up menu, the options
// dialog, the search dialog and the favourites keep with their forms. Each is shaped: the colour of its top-left pixel marks what lies
// outside the window's outline, and every other pixel is drawn in a different colour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "ToolArgs.h"
#include "ToolDrawing.h"

using namespace platform;
using tools::Bevel;
using tools::Dark;
using tools::Fill;
using tools::Gold;
using tools::Key;
using tools::Light;
using tools::Mid;
using tools::MixColour;
using tools::Page;
using tools::Put;

namespace {

constexpr TColor Ink = RGB(70, 46, 26);
constexpr TColor Viewer = RGB(217, 205, 190);  // the article viewer's own background

// A rounded rectangle (corner radius R), one part of an outline.
struct Rounded {
  TRect Box;
  int R;
  bool Contains(int x, int y) const {
    if (x < Box.Left || x >= Box.Right || y < Box.Top || y >= Box.Bottom) return false;
    const double cx = std::clamp(x + 0.5, double(Box.Left + R), double(Box.Right - R));
    const double cy = std::clamp(y + 0.5, double(Box.Top + R), double(Box.Bottom - R));
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= double(R) * R;
  }
};
using Outline = std::vector<Rounded>;

bool Inside(const Outline& outline, int x, int y) {
  for (const Rounded& part : outline)
    if (part.Contains(x, y)) return true;
  return false;
}

// A picture with its canvas for text and its pixels for everything else.
class Sheet {
public:
  Sheet(int width, int height) {
    FBitmap.SetPixelFormat(pf24bit);
    FBitmap.SetSize(width, height);
    Dib().Fill(Key);
  }
  TDib& Dib() { return *FBitmap.Dib(); }
  TCanvas& Canvas() { return FBitmap.Canvas(); }
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }

  // Parchment inside the outline, shaded from top to bottom, with a rim of dark, gold and light
  // lines along the edge.
  void Body(const Outline& outline) {
    FOutline = outline;
    MeasureEdges();
    TDib& d = Dib();
    for (int y = 0; y < Height(); ++y) {
      const double t = double(y) / (Height() - 1);
      const TColor row = MixColour(MixColour(Light, Page, 0.35), MixColour(Page, Mid, 0.25), t);
      for (int x = 0; x < Width(); ++x) {
        if (!Inside(outline, x, y)) continue;
        const int edge = EdgeDistance(x, y, 5);
        static const TColor rim[] = {Dark, MixColour(Dark, Mid, 0.5), Gold, MixColour(Gold, Light, 0.5),
                                     MixColour(Light, row, 0.5)};
        Put(d, x, y, edge < 5 ? rim[edge] : row);
      }
    }
  }

  void Plate(const TRect& r, TColor face) { tools::Plate(Dib(), r, face); }
  void Slot(int left, int top, int width, int height) { tools::Slot(Dib(), left, top, width, height); }

  void Text(int x, int y, const char* utf8, int height, TColor color, bool bold = false,
            const char* face = "Times New Roman") {
    TCanvas& c = Canvas();
    c.Font()->SetName(face);
    c.Font()->SetHeight(-height);
    c.Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    c.Brush()->SetStyle(bsClear);
    const AnsiString text = Ru(utf8);
    c.Font()->SetColor(MixColour(color, Light, 0.75));
    c.TextOut(x + 1, y + 1, text);
    c.Font()->SetColor(color);
    c.TextOut(x, y, text);
  }
  int TextWidth(const char* utf8, int height, bool bold = false, const char* face = "Times New Roman") {
    TCanvas& c = Canvas();
    c.Font()->SetName(face);
    c.Font()->SetHeight(-height);
    c.Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    return c.TextExtent(Ru(utf8)).cx;
  }

  // A sun: a disc glowing from white-gold at the centre to orange at its rim, with a halo fading
  // into what lies under it, and orbits round it.
  void Sun(int cx, int cy, int radius) {
    TDib& d = Dib();
    const int halo = radius + radius / 2;
    for (int y = cy - halo; y <= cy + halo; ++y)
      for (int x = cx - halo; x <= cx + halo; ++x) {
        if (x < 0 || y < 0 || x >= Width() || y >= Height() || !Inside(FOutline, x, y)) continue;
        const double r = std::hypot(x - cx, y - cy);
        if (r <= radius) {
          const double t = r / radius;
          Put(d, x, y, MixColour(RGB(255, 246, 200), RGB(226, 120, 30), t * t));
        } else if (r <= halo) {
          const double t = (r - radius) / (halo - radius);
          Put(d, x, y, MixColour(RGB(240, 170, 70), d.PixelColor(x, y), std::sqrt(t)));
        }
      }
  }
  void Orbit(int cx, int cy, int rx, int ry, TColor color) {
    TDib& d = Dib();
    const int steps = 8 * (rx + ry);
    for (int i = 0; i < steps; ++i) {
      const double a = 2 * M_PI * i / steps;
      const int x = cx + static_cast<int>(std::lround(rx * std::cos(a)));
      const int y = cy + static_cast<int>(std::lround(ry * std::sin(a)));
      if (x >= 0 && y >= 0 && x < Width() && y < Height() && Inside(FOutline, x, y) && EdgeDistance(x, y, 6) >= 6 &&
          d.PixelColor(x, y) != Key)
        Put(d, x, y, MixColour(color, d.PixelColor(x, y), 0.35));
    }
  }
  void Planet(int cx, int cy, int radius, TColor color) {
    TDib& d = Dib();
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x) {
        const double r = std::hypot(x - cx + radius / 3.0, y - cy + radius / 3.0);
        if (std::hypot(x - cx, y - cy) <= radius)
          Put(d, x, y, MixColour(MixColour(color, Light, 0.5), MixColour(color, Dark, 0.5), r / (radius * 1.4)));
      }
  }

  // A thin ornamental rule with a gold diamond in its middle.
  void Rule(int left, int right, int y) {
    Fill(Dib(), {left, y, right, y + 1}, Mid);
    Fill(Dib(), {left, y + 1, right, y + 2}, Light);
    const int cx = (left + right) / 2;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (std::abs(dx) + std::abs(dy) <= 4)
          Put(Dib(), cx + dx, y + dy, std::abs(dx) + std::abs(dy) == 4 ? Dark : Gold);
  }

  void Save(const AnsiString& folder, const std::string& name) {
    // Nothing drawn inside may take the key colour, or it would cut a hole in the outline.
    TDib& d = Dib();
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (Inside(FOutline, x, y) && d.PixelColor(x, y) == Key) Put(d, x, y, RGB(254, 0, 255));
    tools::SaveBmp(folder, name, d);
  }

private:
  // Every pixel's distance to the nearest one outside the outline (the picture's surroundings count
  // as outside), in steps of eight neighbours: one pass from the top-left, one from the
  // bottom-right.
  void MeasureEdges() {
    const int w = Width(), h = Height();
    FEdge.assign(size_t(w) * h, 0);
    auto at = [&](int x, int y) -> int { return x < 0 || y < 0 || x >= w || y >= h ? 0 : FEdge[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Inside(FOutline, x, y))
          FEdge[size_t(y) * w + x] = 1 + std::min({at(x - 1, y), at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1)});
    for (int y = h - 1; y >= 0; --y)
      for (int x = w - 1; x >= 0; --x) {
        int& e = FEdge[size_t(y) * w + x];
        if (e) e = std::min(e, 1 + std::min({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), at(x - 1, y + 1)}));
      }
  }
  // Distance (up to limit) from an inside pixel to the nearest pixel outside the outline: 0 on the
  // edge itself.
  int EdgeDistance(int x, int y, int limit) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    return std::min(limit, FEdge[size_t(y) * Width() + x] - 1);
  }

  TBitmap FBitmap;
  Outline FOutline;
  std::vector<int> FEdge;  // 0 outside the outline
};

// The main window's outline, which every screen inside it shares: a rounded body below a strip
// along the top (wide enough for the article screen's copy button), and a raised tab on the right
// that holds the exit and minimise buttons.
const Outline MainOutline = {{{0, 34, 780, 570}, 30}, {{12, 10, 620, 80}, 18}, {{596, 0, 768, 84}, 16}};

void Title(Sheet& s) {
  s.Text(34, 16, "Ludra", 40, Ink, true);
  s.Text(170, 30, "мультимедийная энциклопедия", 20, MixColour(Ink, Mid, 0.3), false);
  s.Rule(30, 550, 78);
}

void TopButtons(Sheet& s) {
  s.Slot(625, 16, 115, 23);  // exit
  s.Slot(624, 43, 115, 23);  // minimise
}

void Level1(const AnsiString& folder) {
  Sheet s(780, 570);
  s.Body(MainOutline);
  Title(s);
  TopButtons(s);
  // The solar system on the left.
  const int cx = 205, cy = 315;
  for (int r : {150, 120, 92}) s.Orbit(cx, cy, r + 30, r * 3 / 5 + 20, Mid);
  s.Sun(cx, cy, 62);
  s.Planet(cx + 121, cy + 8, 7, RGB(70, 110, 170));
  s.Planet(cx - 148, cy - 40, 11, RGB(190, 120, 60));
  s.Planet(cx + 70, cy - 103, 5, RGB(160, 150, 140));
  // The menu plate behind the five entries (left 425, tops 165 .. 285, 260 x 26 each).
  s.Plate({410, 120, 700, 330}, MixColour(Page, Light, 0.4));
  s.Text(425, 130, "Разделы энциклопедии", 20, Ink, true);
  s.Rule(420, 690, 157);
  // The bottom buttons: search, options, about, help.
  s.Slot(51, 525, 116, 24);
  s.Slot(316, 523, 122, 27);
  s.Slot(442, 526, 140, 23);
  s.Slot(589, 526, 117, 23);
  s.Rule(40, 740, 505);
  s.Save(folder, "lev1");
}

void Level2(const AnsiString& folder) {
  Sheet s(780, 570);
  s.Body(MainOutline);
  Title(s);
  TopButtons(s);
  s.Slot(485, 14, 117, 24);  // copy
  s.Slot(486, 43, 115, 23);  // favourites
  // The navigation row.
  s.Slot(56, 108, 85, 23);
  s.Slot(147, 108, 85, 23);
  s.Slot(237, 108, 260, 23);
  s.Slot(501, 108, 205, 23);
  s.Slot(723, 109, 37, 23);
  // The page itself, with its scroll bar beside it.
  s.Plate({31, 154, 724, 493}, Viewer);
  s.Slot(726, 160, 17, 324);
  // The bottom row.
  s.Slot(51, 525, 116, 24);
  s.Slot(316, 523, 122, 27);
  s.Slot(442, 526, 140, 23);
  s.Slot(589, 526, 117, 23);
  s.Save(folder, "lev2");
}

void Loader(const AnsiString& folder) {
  Sheet s(400, 300);
  s.Body({{{0, 20, 400, 300}, 40}, {{120, 0, 280, 60}, 22}});
  s.Sun(200, 112, 44);
  s.Orbit(200, 112, 110, 44, Mid);
  s.Planet(310, 112, 7, RGB(70, 110, 170));
  const int w = s.TextWidth("Ludra", 44, true);
  s.Text((400 - w) / 2, 172, "Ludra", 44, Ink, true);
  const char* subtitle = "Мультимедийная энциклопедия";
  s.Text((400 - s.TextWidth(subtitle, 20)) / 2, 224, subtitle, 20, MixColour(Ink, Mid, 0.3));
  s.Rule(60, 340, 256);
  s.Save(folder, "loader");
}

void SectionMenu(const AnsiString& folder) {
  Sheet s(329, 218);
  s.Body({{{0, 0, 329, 218}, 22}});
  s.Text(21, 12, "Разделы", 22, Ink, true);
  s.Rule(20, 308, 38);
  // Entries at left 21, tops 45 .. 165, 260 x 26 each.
  s.Plate({15, 41, 287, 196}, MixColour(Page, Light, 0.4));
  s.Save(folder, "TMenuForm.FormTransitions1.Picture");
}

void Options(const AnsiString& folder) {
  Sheet s(400, 320);
  s.Body({{{0, 0, 400, 320}, 26}});
  s.Text(22, 12, "Настройки", 24, Ink, true);
  s.Rule(20, 240, 40);
  // Captions beside the six toggles (their pictures are about 20 pixels square).
  const struct {
    int X, Y;
    const char* Caption;
  } toggles[] = {{99, 48, "Подсказки"},        {224, 48, "Нестандартные"},
                 {224, 162, "Анимация окон"},  {44, 234, "Сворачивать в трей"},
                 {225, 233, "Поверх всех окон"}, {44, 268, "Не запускать более одной копии"}};
  for (const auto& t : toggles) s.Text(t.X + 24, t.Y + 2, t.Caption, 15, Ink);
  // Labels above the three sliders, and their grooves' beds.
  const struct {
    int X, Y, Width;
    const char* Caption;
  } sliders[] = {{92, 86, 292, "Громкость звуков"},
                 {92, 119, 292, "Громкость музыки"},
                 {111, 206, 265, "Прозрачность окна"}};
  for (const auto& l : sliders) {
    s.Text(l.X, l.Y - 15, l.Caption, 13, MixColour(Ink, Mid, 0.3));
    s.Plate({l.X - 2, l.Y - 1, l.X + l.Width + 2, l.Y + 15}, MixColour(Page, Mid, 0.2));
  }
  s.Text(18, 176, "Музыка из файла", 13, MixColour(Ink, Mid, 0.3));
  s.Save(folder, "TConfigForm.FormTransitions1.Picture");
}

void Search(const AnsiString& folder) {
  Sheet s(400, 357);
  s.Body({{{0, 0, 400, 357}, 26}});
  s.Text(22, 12, "Поиск", 24, Ink, true);
  s.Rule(20, 240, 40);
  // Captions beside the toggles (their pictures are 20 pixels square).
  const struct {
    int X, Y;
    const char* Caption;
  } toggles[] = {{25, 46, "Только в текущем разделе"}, {215, 46, "Учитывать регистр"},
                 {25, 72, "Только в заголовках"},      {190, 72, "Все слова"},
                 {285, 72, "Любое слово"},             {25, 322, "Сохранить результаты до следующего открытия"}};
  for (const auto& t : toggles) s.Text(t.X + 24, t.Y + 3, t.Caption, 13, Ink);
  // The query's bed, the search button's groove, the list and its scroll bar.
  s.Plate({21, 107, 271, 136}, clWhite);
  s.Slot(279, 108, 90, 26);
  s.Plate({14, 142, 358, 302}, Viewer);
  s.Slot(363, 149, 15, 152);
  s.Save(folder, "TSearchForm.FormTransitions1.Picture");
}

void Favourites(const AnsiString& folder) {
  Sheet s(282, 358);
  s.Body({{{0, 0, 282, 358}, 0}});
  // The "add" caption stands on the page colour above the list.
  s.Plate({8, 4, 245, 29}, Viewer);
  s.Plate({8, 29, 245, 349}, Viewer);
  s.Slot(251, 35, 15, 310);
  s.Save(folder, "TFavForm.FormTransitions1.Picture");
}

}  // namespace

constexpr const char* Usage =
    "usage: makebackgrounds FOLDER\n"
    "Draws the background pictures of the main window, the article screen, the about box, the\n"
    "section menu, the options dialog, the search dialog and the favourites into FOLDER as BMP\n"
    "files.\n";

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {}, 1, 1);
  if (args.Done()) return args.Status();
  try {
    const AnsiString folder = FromNativePath(args.Names()[0]);
    ForceDirectories(folder);
    Level1(folder);
    Level2(folder);
    Loader(folder);
    SectionMenu(folder);
    Options(folder);
    Search(folder);
    Favourites(folder);
  } catch (const Exception& e) {
    std::fprintf(stderr, "makebackgrounds: %s\n", Cp1251ToUtf8(e.Message()).c_str());
    return 1;
  }
  return 0;
}
