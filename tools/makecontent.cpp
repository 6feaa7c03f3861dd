// makecontent SOURCE STAGE DATA
// Prepares the built-in demo content: the pages of SOURCE/1 ... SOURCE/4 (UTF-8 with LF line ends)
// become code page 1251 text with CR LF in STAGE/1 ... STAGE/4, the pictures of each section are
// drawn beside them, and SOURCE/quiz.txt becomes DATA/5.dbi. Each STAGE/N is then ready to pack.
// Everything is drawn from fixed numbers, so two runs give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "ToolArgs.h"

namespace fs = std::filesystem;
using platform::TColor;

namespace {

constexpr double Pi = 3.14159265358979323846;

// ---------------------------------------------------------------- files

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const void* data, size_t size) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  WriteBytes(file, bytes.data(), bytes.size());
}

// UTF-8 with LF (or CR LF) line ends -> code page 1251 with CR LF. A character the code page
// lacks is an error: the page would show a question mark.
std::string ToCp1251Lines(const std::string& utf8, const fs::path& source) {
  bool lossless = true;
  const std::string text = platform::Utf8ToCp1251(utf8, &lossless);
  if (!lossless) throw std::runtime_error(source.string() + ": a character code page 1251 lacks");
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// ---------------------------------------------------------------- drawing

struct TRaster {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;

  TRaster(int width, int height, TColor fill)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, fill) {}
  void Put(int x, int y, TColor c) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) Pixels[static_cast<size_t>(y) * Width + x] = c;
  }
  TColor At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

TColor Mix(TColor a, TColor b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return platform::RGB(channel(platform::GetRValue(a), platform::GetRValue(b)),
                       channel(platform::GetGValue(a), platform::GetGValue(b)),
                       channel(platform::GetBValue(a), platform::GetBValue(b)));
}

void FillRect(TRaster& r, int left, int top, int right, int bottom, TColor c) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) r.Put(x, y, c);
}

// A sphere lit from the upper left; tone gives the surface colour at a point of the disc
// (u, v in -1..1 across it) before the light is applied.
void Sphere(TRaster& r, int cx, int cy, int radius, const std::function<TColor(double, double)>& tone) {
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      const double u = static_cast<double>(x - cx) / radius, v = static_cast<double>(y - cy) / radius;
      const double d2 = u * u + v * v;
      if (d2 > 1.0) continue;
      const double z = std::sqrt(1.0 - d2);
      const double light = std::clamp(0.25 + 0.75 * (-0.45 * u - 0.45 * v + 0.77 * z), 0.0, 1.0);
      r.Put(x, y, Mix(platform::RGB(0, 0, 0), tone(u, v), 0.2 + 0.8 * light));
    }
}

void Disc(TRaster& r, int cx, int cy, int radius, TColor c) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius) r.Put(cx + x, cy + y, c);
}

// An ellipse outline made of small dots, from angle a0 to a1 (radians).
void Ellipse(TRaster& r, double cx, double cy, double rx, double ry, TColor c, double a0 = 0, double a1 = 2 * Pi) {
  const int steps = static_cast<int>((rx + ry) * 4 * (a1 - a0) / (2 * Pi)) + 8;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    r.Put(static_cast<int>(std::lround(cx + rx * std::cos(a))), static_cast<int>(std::lround(cy + ry * std::sin(a))), c);
  }
}

void Line(TRaster& r, int x0, int y0, int x1, int y1, TColor c) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
  for (int i = 0; i <= steps; ++i)
    r.Put(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, c);
}

// A fixed pseudo-random sequence (a linear congruential generator) for stars and rocks.
struct TSeq {
  uint32_t State;
  uint32_t Next(uint32_t n) {
    State = State * 1664525u + 1013904223u;
    return (State >> 8) % n;
  }
};

void Stars(TRaster& r, uint32_t seed, int count) {
  TSeq seq{seed};
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(seq.Next(r.Width)), y = static_cast<int>(seq.Next(r.Height));
    r.Put(x, y, Mix(platform::RGB(90, 90, 110), platform::RGB(255, 255, 255), seq.Next(100) / 100.0));
  }
}

// A bar chart on a ruled background: one bar per value, scaled to the largest.
TRaster BarChart(const std::vector<double>& values, const std::vector<TColor>& colours, int width, int height) {
  TRaster r(width, height, platform::RGB(250, 246, 236));
  const int left = 30, bottom = height - 20, top = 16;
  for (int i = 0; i <= 4; ++i) {
    const int y = bottom - (bottom - top) * i / 4;
    Line(r, left, y, width - 10, y, platform::RGB(200, 190, 170));
  }
  Line(r, left, top, left, bottom, platform::RGB(60, 50, 40));
  Line(r, left, bottom, width - 10, bottom, platform::RGB(60, 50, 40));
  const double top_value = *std::max_element(values.begin(), values.end());
  const int slot = (width - 10 - left) / static_cast<int>(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const int h = std::max(2, static_cast<int>(std::lround((bottom - top) * values[i] / top_value)));
    const int x = left + static_cast<int>(i) * slot + slot / 5;
    FillRect(r, x, bottom - h, x + slot * 3 / 5, bottom, colours[i % colours.size()]);
    FillRect(r, x + slot * 3 / 5, bottom - h + 3, x + slot * 3 / 5 + 3, bottom, platform::RGB(150, 140, 120));
  }
  return r;
}

// ---------------------------------------------------------------- writers

std::shared_ptr<platform::TDib> ToDib(const TRaster& r) {
  auto dib = platform::TDib::Create(r.Width, r.Height, 24);
  for (int y = 0; y < r.Height; ++y)
    for (int x = 0; x < r.Width; ++x) dib->SetPixelValue(x, y, dib->ColorToValue(r.At(x, y)));
  return dib;
}

void SaveBmp(const fs::path& file, const TRaster& r, int bits) {
  auto dib = ToDib(r);
  WriteBytes(file, platform::WriteBmp(bits == 24 ? *dib : *dib->ConvertTo(bits)));
}

void SaveJpeg(const fs::path& file, const TRaster& r) { WriteBytes(file, platform::EncodeJpeg(*ToDib(r), 88)); }

// GIF files with a fixed palette: the 6 x 6 x 6 colour cube, with ordered dithering for shades
// between its levels. Pixels are compressed with LZW, the code size growing to 12 bits and the
// table cleared when it is full.
class TGifWriter {
public:
  TGifWriter(int width, int height, bool animated) : FWidth(width), FHeight(height) {
    Add("GIF89a");
    Word(width);
    Word(height);
    FBytes.push_back(0xF7);  // global table of 256 entries, 8 bits of colour resolution
    FBytes.push_back(0);     // background index
    FBytes.push_back(0);
    for (int i = 0; i < 256; ++i) {
      const int c = i < 216 ? i : 0;
      FBytes.push_back(static_cast<uint8_t>(c / 36 * 51));
      FBytes.push_back(static_cast<uint8_t>(c / 6 % 6 * 51));
      FBytes.push_back(static_cast<uint8_t>(c % 6 * 51));
    }
    if (animated) {  // loop for ever
      const uint8_t loop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
      FBytes.insert(FBytes.end(), std::begin(loop), std::end(loop));
    }
  }

  // One full-size frame; delay in hundredths of a second (0 for a still picture).
  void Frame(const TRaster& r, int delay) {
    if (delay > 0) {
      const uint8_t control[] = {0x21, 0xF9, 4, 0x04, static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8), 0, 0};
      FBytes.insert(FBytes.end(), std::begin(control), std::end(control));
    }
    FBytes.push_back(0x2C);
    Word(0);
    Word(0);
    Word(FWidth);
    Word(FHeight);
    FBytes.push_back(0);  // no local table, not interlaced
    FBytes.push_back(8);  // minimum code size
    std::vector<uint8_t> indices;
    indices.reserve(r.Pixels.size());
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) indices.push_back(Index(r.At(x, y), x, y));
    SubBlocks(Compress(indices));
  }

  std::vector<uint8_t> Finish() {
    FBytes.push_back(0x3B);
    return std::move(FBytes);
  }

private:
  // The cube entry for a colour at a pixel: each channel is rounded up or down to a level of the
  // cube by a 4 x 4 threshold pattern, so flat cube colours stay exact.
  static uint8_t Index(TColor c, int x, int y) {
    static const int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int threshold = Bayer[y & 3][x & 3];
    auto level = [threshold](int v) { return std::min(5, (v * 16 + (threshold * 2 + 1) * 51 / 2) / (51 * 16)); };
    return static_cast<uint8_t>(level(platform::GetRValue(c)) * 36 + level(platform::GetGValue(c)) * 6 +
                                level(platform::GetBValue(c)));
  }

  static std::vector<uint8_t> Compress(const std::vector<uint8_t>& indices) {
    constexpr uint32_t Clear = 256, End = 257, Last = 4095;
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0, size = 9;
    auto emit = [&](uint32_t code) {
      bits |= code << count;
      for (count += size; count >= 8; count -= 8, bits >>= 8) out.push_back(static_cast<uint8_t>(bits));
    };
    std::unordered_map<uint32_t, uint32_t> table;  // prefix code << 8 | index -> code
    uint32_t next = End + 1;
    emit(Clear);
    if (indices.empty()) {
      emit(End);
      if (count > 0) out.push_back(static_cast<uint8_t>(bits));
      return out;
    }
    uint32_t prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
      const uint32_t key = prefix << 8 | indices[i];
      if (auto found = table.find(key); found != table.end()) {
        prefix = found->second;
        continue;
      }
      emit(prefix);
      table.emplace(key, next);
      if (next == Last) {  // the table is full: start a new one
        emit(Clear);
        table.clear();
        next = End + 1;
        size = 9;
      } else {
        if (next >= (1u << size) && size < 12) ++size;  // the decoder widens as it adds this entry
        ++next;
      }
      prefix = indices[i];
    }
    emit(prefix);
    emit(End);
    if (count > 0) out.push_back(static_cast<uint8_t>(bits));
    return out;
  }

  void SubBlocks(const std::vector<uint8_t>& data) {
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t n = std::min<size_t>(255, data.size() - at);
      FBytes.push_back(static_cast<uint8_t>(n));
      FBytes.insert(FBytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    FBytes.push_back(0);
  }

  void Add(const char* s) {
    while (*s) FBytes.push_back(static_cast<uint8_t>(*s++));
  }
  void Word(int v) {
    FBytes.push_back(static_cast<uint8_t>(v));
    FBytes.push_back(static_cast<uint8_t>(v >> 8));
  }

  int FWidth;
  int FHeight;
  std::vector<uint8_t> FBytes;
};

void SaveGif(const fs::path& file, const TRaster& r) {
  TGifWriter gif(r.Width, r.Height, false);
  gif.Frame(r, 0);
  WriteBytes(file, gif.Finish());
}

// ---------------------------------------------------------------- the pictures

const TColor Space = platform::RGB(10, 12, 30);
const TColor SunYellow = platform::RGB(255, 204, 51);

TColor SunTone(double u, double v, uint32_t seed, int spots) {
  TColor c = Mix(platform::RGB(255, 230, 120), platform::RGB(240, 120, 20), u * u + v * v);
  TSeq seq{seed};
  for (int i = 0; i < spots; ++i) {
    const double su = (seq.Next(120) - 60) / 100.0, sv = (seq.Next(80) - 40) / 100.0;
    const double d = std::hypot(u - su, v - sv);
    if (d < 0.035) c = platform::RGB(70, 40, 10);
    else if (d < 0.06) c = Mix(c, platform::RGB(150, 80, 20), 0.7);
  }
  return c;
}

// Section 1: the Sun.
void DrawSun(const fs::path& dir) {
  TRaster layers(320, 320, Space);
  const TColor rings[] = {platform::RGB(255, 250, 200), platform::RGB(255, 200, 60), platform::RGB(240, 130, 30),
                          platform::RGB(200, 70, 20)};
  const int radii[] = {150, 140, 100, 40};
  Disc(layers, 160, 160, 158, platform::RGB(120, 60, 140));  // the corona's glow
  for (int i = 0; i < 4; ++i) Disc(layers, 160, 160, radii[i], rings[i]);
  Disc(layers, 160, 160, 12, platform::RGB(255, 255, 255));
  SaveBmp(dir / "sloi.bmp", layers, 24);

  // An idealised eleven-year cycle: yearly bars over two cycles.
  std::vector<double> years;
  for (int y = 0; y < 22; ++y) years.push_back(8 + 100 * std::pow(std::sin(Pi * y / 11.0), 2));
  SaveGif(dir / "cikl.gif", BarChart(years, {platform::RGB(204, 102, 0), platform::RGB(255, 153, 0)}, 440, 200));

  TRaster small(240, 240, Space);
  Stars(small, 11, 60);
  Sphere(small, 120, 120, 100, [](double u, double v) { return SunTone(u, v, 5, 6); });
  SaveJpeg(dir / "solnce.jpg", small);

  TRaster big(800, 800, Space);
  Stars(big, 12, 400);
  Sphere(big, 400, 400, 360, [](double u, double v) { return SunTone(u, v, 7, 14); });
  SaveJpeg(dir / "bigsolnce.jpg", big);
}

struct TPlanetDot {
  double Orbit;   // radius in pixels
  double Period;  // in frames of a full turn of the innermost
  double Start;   // angle at frame 0
  int Size;
  TColor Colour;
};

TRaster OrbitFrame(int size, const std::vector<TPlanetDot>& planets, double time) {
  TRaster r(size, size, Space);
  Stars(r, 21, size / 2);
  const double c = size / 2.0;
  Disc(r, static_cast<int>(c), static_cast<int>(c), size / 30 + 3, SunYellow);
  for (const TPlanetDot& p : planets) {
    Ellipse(r, c, c, p.Orbit, p.Orbit, platform::RGB(80, 90, 130));
    const double a = p.Start + 2 * Pi * time / p.Period;
    Disc(r, static_cast<int>(std::lround(c + p.Orbit * std::cos(a))), static_cast<int>(std::lround(c - p.Orbit * std::sin(a))),
         p.Size, p.Colour);
  }
  return r;
}

// Section 2: the inner planets.
void DrawInner(const fs::path& dir) {
  // Periods relative to Mercury's 88 days: Venus 225, Earth 365, Mars 687.
  const std::vector<TPlanetDot> planets = {{40, 1.0, 0.3, 3, platform::RGB(170, 170, 170)},
                                           {70, 2.56, 1.9, 5, platform::RGB(230, 200, 130)},
                                           {100, 4.15, 4.0, 5, platform::RGB(60, 120, 220)},
                                           {135, 7.81, 5.2, 4, platform::RGB(210, 90, 50)}};
  TGifWriter gif(300, 300, true);
  const int frames = 24;
  for (int f = 0; f < frames; ++f) gif.Frame(OrbitFrame(300, planets, 2.0 * f / frames), 12);
  WriteBytes(dir / "orbity.gif", gif.Finish());

  TRaster big(800, 800, Space);
  big = OrbitFrame(800, {{105, 1.0, 0.3, 6, platform::RGB(170, 170, 170)},
                         {190, 2.56, 1.9, 10, platform::RGB(230, 200, 130)},
                         {265, 4.15, 4.0, 10, platform::RGB(60, 120, 220)},
                         {370, 7.81, 5.2, 8, platform::RGB(210, 90, 50)}},
                   0);
  SaveGif(dir / "bigorbity.gif", big);

  // Diameters in kilometres: Mercury, Venus, Earth, Mars, the Moon.
  SaveBmp(dir / "razmery.bmp",
          BarChart({4879, 12104, 12742, 6779, 3474},
                   {platform::RGB(150, 150, 150), platform::RGB(220, 190, 120), platform::RGB(50, 110, 210),
                    platform::RGB(200, 80, 40), platform::RGB(190, 190, 180)},
                   360, 220),
          8);

  TRaster earth(240, 240, Space);
  Stars(earth, 23, 60);
  Sphere(earth, 120, 120, 100, [](double u, double v) {
    // Oceans, two blotches of land and white polar caps.
    if (std::abs(v) > 0.85) return platform::RGB(245, 245, 250);
    const double land = std::sin(5 * u + 1.3) * std::cos(4 * v - 0.4) + 0.4 * std::sin(9 * v + 3 * u);
    return land > 0.45 ? platform::RGB(70, 140, 60) : platform::RGB(30, 80, 190);
  });
  SaveJpeg(dir / "zemlya.jpg", earth);
}

TColor BandTone(double v, TColor a, TColor b, double bands) {
  return Mix(a, b, 0.5 + 0.5 * std::sin(v * bands + 0.7 * std::sin(v * 3)));
}

// Section 3: the giant planets.
void DrawGiants(const fs::path& dir) {
  auto jupiter = [](double u, double v) {
    if (std::hypot((u - 0.3) / 1.8, v - 0.35) < 0.09) return platform::RGB(190, 80, 50);  // the Great Red Spot
    return BandTone(v, platform::RGB(230, 210, 180), platform::RGB(170, 120, 80), 14);
  };
  TRaster small(240, 240, Space);
  Stars(small, 31, 60);
  Sphere(small, 120, 120, 100, jupiter);
  SaveJpeg(dir / "yupiter.jpg", small);

  TRaster big(800, 800, Space);
  Stars(big, 32, 400);
  Sphere(big, 400, 400, 360, jupiter);
  SaveJpeg(dir / "bigyupiter.jpg", big);

  // Saturn with its rings: the far half of the rings first, then the ball, then the near half.
  TRaster saturn(360, 220, Space);
  Stars(saturn, 33, 80);
  const TColor ringColours[] = {platform::RGB(204, 204, 153), platform::RGB(153, 153, 102), platform::RGB(255, 255, 204)};
  auto rings = [&](double a0, double a1) {
    for (int i = 0; i < 30; ++i)
      if (i % 10 != 7)  // a dark gap, as the Cassini division
        Ellipse(saturn, 180, 110, 100 + i * 2.2, 24 + i * 0.55, ringColours[i / 10], a0, a1);
  };
  rings(Pi, 2 * Pi);
  Sphere(saturn, 180, 110, 62, [](double, double v) {
    return BandTone(v, platform::RGB(240, 220, 160), platform::RGB(200, 170, 110), 9);
  });
  rings(0, Pi);
  SaveGif(dir / "saturn.gif", saturn);

  // Masses in Earth masses: Jupiter, Saturn, Uranus, Neptune.
  SaveBmp(dir / "massy.bmp",
          BarChart({317.8, 95.2, 14.5, 17.1},
                   {platform::RGB(200, 150, 100), platform::RGB(220, 200, 140), platform::RGB(150, 220, 230),
                    platform::RGB(60, 100, 220)},
                   320, 220),
          24);
}

void Rocks(TRaster& r, double cx, double cy, double inner, double outer, int count, uint32_t seed) {
  TSeq seq{seed};
  for (int i = 0; i < count; ++i) {
    const double a = seq.Next(3600) * Pi / 1800;
    const double d = inner + (outer - inner) * seq.Next(1000) / 1000.0;
    const int x = static_cast<int>(std::lround(cx + d * std::cos(a))), y = static_cast<int>(std::lround(cy + d * std::sin(a)));
    const TColor c = Mix(platform::RGB(140, 120, 100), platform::RGB(220, 200, 170), seq.Next(100) / 100.0);
    if (seq.Next(6) == 0) Disc(r, x, y, 1, c);
    else r.Put(x, y, c);
  }
}

// Section 4: small bodies.
void DrawSmallBodies(const fs::path& dir) {
  // The asteroid belt between the orbits of Mars and Jupiter.
  auto belt = [](int size, int rocks, uint32_t seed) {
    TRaster r(size, size, Space);
    const double c = size / 2.0, unit = size / 12.0;  // one astronomical unit
    Disc(r, static_cast<int>(c), static_cast<int>(c), std::max(3, size / 60), SunYellow);
    const struct { double Au; TColor Colour; } orbits[] = {{1.0, platform::RGB(60, 120, 220)},
                                                           {1.52, platform::RGB(210, 90, 50)},
                                                           {5.2, platform::RGB(210, 170, 120)}};
    for (const auto& o : orbits) Ellipse(r, c, c, o.Au * unit, o.Au * unit, o.Colour);
    Rocks(r, c, c, 2.2 * unit, 3.3 * unit, rocks, seed);
    return r;
  };
  SaveBmp(dir / "poyas.bmp", belt(300, 900, 41), 8);
  SaveBmp(dir / "bigpoyas.bmp", belt(760, 6000, 42), 24);

  // A comet: a bright head and a tail pointing away from the Sun (to the right).
  TRaster comet(400, 200, Space);
  Stars(comet, 43, 120);
  Disc(comet, 20, 100, 14, SunYellow);
  for (int x = 120; x < 390; ++x) {
    const double t = (x - 120) / 270.0;
    const int half = static_cast<int>(4 + 40 * t);
    for (int dy = -half; dy <= half; ++dy) {
      const double fade = (1 - t) * (1 - std::abs(dy) / (half + 1.0));
      const int y = 100 + dy + static_cast<int>(10 * t * t);
      comet.Put(x, y, Mix(comet.At(x, y), platform::RGB(200, 230, 255), fade));
    }
  }
  Disc(comet, 120, 100, 7, platform::RGB(255, 255, 255));
  SaveGif(dir / "kometa.gif", comet);

  TRaster pluto(240, 240, Space);
  Stars(pluto, 44, 60);
  Sphere(pluto, 120, 120, 100, [](double u, double v) {
    // A pale heart-shaped plain on a brownish ground.
    const double hu = u + 0.1, hv = v - 0.25;
    const double heart = std::pow(hu * hu + hv * hv - 0.16, 3) - hu * hu * std::pow(-hv, 3) * 0.5;
    return heart < 0 ? platform::RGB(235, 225, 210) : Mix(platform::RGB(160, 110, 80), platform::RGB(200, 170, 140), 0.5 + 0.5 * std::sin(7 * u + 3 * v));
  });
  SaveJpeg(dir / "img" / "pluton.jpg", pluto);
}

// ---------------------------------------------------------------- pages and quiz

void ConvertPages(const fs::path& from, const fs::path& to) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(from))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string text = ToCp1251Lines(ReadText(file), file);
    WriteBytes(to / fs::relative(file, from), text.data(), text.size());
  }
}

int Run(const fs::path& source, const fs::path& stage, const fs::path& data) {
  const std::function<void(const fs::path&)> pictures[] = {DrawSun, DrawInner, DrawGiants, DrawSmallBodies};
  for (int n = 1; n <= 4; ++n) {
    const fs::path dir = stage / std::to_string(n);
    fs::remove_all(dir);  // no stale pages or pictures in the archive
    ConvertPages(source / std::to_string(n), dir);
    pictures[n - 1](dir);
  }
  const std::string quiz = ToCp1251Lines(ReadText(source / "quiz.txt"), source / "quiz.txt");
  WriteBytes(data / "5.dbi", quiz.data(), quiz.size());
  return 0;
}

}  // namespace

constexpr const char* Usage =
    "usage: makecontent SOURCE STAGE DATA\n"
    "Converts the demo pages of SOURCE/1 ... SOURCE/4 into STAGE/1 ... STAGE/4 with their pictures,\n"
    "ready to pack, and SOURCE/quiz.txt into DATA/5.dbi.\n";

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {}, 3, 3);
  if (args.Done()) return args.Status();
  try {
    return Run(args.Names()[0], args.Names()[1], args.Names()[2]);
  } catch (const fs::filesystem_error& e) {
    // The library's own text repeats the operation and the path in its words: say it plainly.
    std::fprintf(stderr, "makecontent: %s: %s\n", e.path1().c_str(), e.code().message().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makecontent: %s\n", e.what());
    return 1;
  }
}
