/*
 * Keeps palettes as GDI objects behind handles and copies ranges of entries in and out of them.
 * Callers hold an HPALETTE; each handle function first resolves it with GetPaletteObject and gives
 * 0 or CLR_INVALID when that fails. The entries live in the shared TPaletteObject, so a change
 * through one handle user is seen by the others. The system palette is separate: it is made from
 * the default 8-bit colour table and has no handle here.
 */
#include "platform/gfx/bitmaps/Palette.h"

#include <algorithm>

#include "platform/gfx/bitmaps/Dib.h"

namespace platform {

unsigned TPaletteObject::NearestIndex(TColor rgb) const {
  return NearestColorIndex(FEntries.size(), rgb, [&](size_t i) {
    return RGB(FEntries[i].peRed, FEntries[i].peGreen, FEntries[i].peBlue);
  });
}

// Just the entries count; palVersion plays no part.
HPALETTE CreatePalette(const LOGPALETTE& logPalette) { return CreatePalette(logPalette.palPalEntry); }

HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries) {
  // Refusing an empty list means NearestIndex has at least one entry to choose from in a palette
  // made here.
  if (entries.empty() || entries.size() > 1024) return 0;
  return RegisterGdiObject(std::make_shared<TPaletteObject>(entries));
}

std::shared_ptr<TPaletteObject> GetPaletteObject(HPALETTE palette) { return GetGdiObjectAs<TPaletteObject>(palette); }

unsigned GetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, PALETTEENTRY* out) {
  auto p = GetPaletteObject(palette);
  if (!p) return 0;
  const auto& e = p->Entries();
  // A null buffer asks for the size, whatever start and count say.
  if (!out) return static_cast<unsigned>(e.size());
  if (start >= e.size()) return 0;
  // start is below the size by now, so the subtraction cannot wrap. With 16 entries, start 10 and
  // count 20, six are copied.
  const unsigned n = std::min<unsigned>(count, static_cast<unsigned>(e.size()) - start);
  std::copy_n(e.begin() + start, n, out);
  return n;
}

// Overwrites entries in place and never grows the palette: what would fall past the end is
// dropped, and the result says how many were taken.
unsigned SetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, const PALETTEENTRY* in) {
  auto p = GetPaletteObject(palette);
  if (!p || !in) return 0;
  auto& e = p->Entries();
  if (start >= e.size()) return 0;
  const unsigned n = std::min<unsigned>(count, static_cast<unsigned>(e.size()) - start);
  std::copy_n(in, n, e.begin() + start);
  return n;
}

unsigned GetNearestPaletteIndex(HPALETTE palette, TColor color) {
  auto p = GetPaletteObject(palette);
  // The colour goes through ColorToRGB first because NearestIndex compares plain red, green and
  // blue.
  return p ? p->NearestIndex(ColorToRGB(color)) : CLR_INVALID;
}

const std::vector<PALETTEENTRY>& StaticColors() {
  static const std::vector<PALETTEENTRY> statics = {
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
      {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
      {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
      {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
  };
  return statics;
}

unsigned GetSystemPaletteEntries(TDeviceContext*, unsigned start, unsigned count, PALETTEENTRY* out) {
  const std::vector<RGBQUAD> table = DefaultColorTable(8);
  if (!out) return 256;
  if (start >= 256) return 0;
  // Clamped to the 256 entries: start 250 with count 10 copies 6. The loop relies on
  // DefaultColorTable(8) holding 256 entries.
  const unsigned n = std::min(count, 256 - start);
  for (unsigned i = 0; i < n; ++i) {
    const RGBQUAD& q = table[start + i];
    out[i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
  }
  return n;
}

}  // namespace platform
