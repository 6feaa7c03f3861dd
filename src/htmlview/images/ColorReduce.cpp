/*
 * Turns a bitmap into an 8-bit one on a chosen palette. ReducePicture picks the palette kind and
 * hands over to ReduceColors, which collects the palette entries, wraps them in a temporary handle
 * and sends the source through a colour lookup and a dither engine row by row. Reading goes
 * through TDIBReader, which switches the source bitmap itself to 24 bits, so the caller's picture
 * changes format too.
 */
#include "htmlview/images/ColorReduce.h"


#include "htmlview/images/DibAccess.h"
#include "htmlview/images/DitherEngine.h"
#include "htmlview/images/OctreeQuantizer.h"

namespace htmlview {

using namespace platform;

namespace {

std::vector<PALETTEENTRY> PaletteEntries(HPALETTE palette) {
  const auto object = GetPaletteObject(palette);
  return object ? object->Entries() : std::vector<PALETTEENTRY>();
}

std::vector<PALETTEENTRY> PaletteFor(TBitmap& bitmap, int kind, HPALETTE programPalette) {
  switch (kind) {
    case rmWindows20: return StaticColors();
    case rmNetscape: return NetscapePalette();
    case rmMyPalette: return PaletteEntries(programPalette);
    case rmQuantize: return QuantizedPalette(bitmap, 256, 8, true);
    // An unknown kind gives no entries, and TPaletteHandle then creates no palette.
    default: return {};
  }
}

// The chosen palette for the length of the reduction. Bitmaps do not own palette handles, so the
// result keeps the colours in its colour table and the handle goes when reduction ends.
class TPaletteHandle {
public:
  explicit TPaletteHandle(const std::vector<PALETTEENTRY>& entries)
      : FHandle(entries.empty() ? 0 : CreatePalette(entries)) {}
  ~TPaletteHandle() {
    if (FHandle) DeleteObject(FHandle);
  }
  // Copying is barred because two owners would delete the same handle.
  TPaletteHandle(const TPaletteHandle&) = delete;
  TPaletteHandle& operator=(const TPaletteHandle&) = delete;
  HPALETTE Get() const { return FHandle; }

private:
  HPALETTE FHandle;
};

}  // namespace

// Blue varies fastest: levels 1, 2, 3 land at 36 + 12 + 3 = 51 with colour (51, 102, 153).
// TNetscapeColorLookup is built without these entries, so its indices depend on this order.
std::vector<PALETTEENTRY> NetscapePalette() {
  std::vector<PALETTEENTRY> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(b * 51), 0});
  return palette;
}

std::vector<PALETTEENTRY> QuantizedPalette(TBitmap& bitmap, int colors, int colorBits, bool withStaticColors) {
  // With the static colours the colors argument is ignored: 10 + 236 + 10 fills all 256 places.
  const int wanted = withStaticColors ? 236 : colors;
  TColorQuantizer quantizer(wanted, colorBits);
  TDIBReader reader(bitmap, pf24bit);
  for (int y = 0; y < bitmap.Height(); ++y) quantizer.AddRow(reader.ScanLine(y), bitmap.Width());
  std::vector<PALETTEENTRY> quantized = quantizer.Palette();
  quantized.resize(static_cast<size_t>(std::max(wanted, 0)));  // unfilled entries stay black
  if (!withStaticColors) return quantized;
  const std::vector<PALETTEENTRY>& statics = StaticColors();
  std::vector<PALETTEENTRY> palette(statics.begin(), statics.begin() + 10);
  palette.insert(palette.end(), quantized.begin(), quantized.end());
  palette.insert(palette.end(), statics.end() - 10, statics.end());
  return palette;
}

std::unique_ptr<TBitmap> ReduceColors(TBitmap& bitmap, int paletteKind, int ditherKind, HPALETTE programPalette) {
  auto result = std::make_unique<TBitmap>();
  if (paletteKind == rmNone) {
    // The format is changed on the copy, so in this case the source keeps its own.
    result->Assign(bitmap);
    result->SetPixelFormat(pf24bit);
    return result;
  }
  const std::vector<PALETTEENTRY> entries = PaletteFor(bitmap, paletteKind, programPalette);
  TPaletteHandle palette(entries);
  result->SetPixelFormat(pf8bit);
  result->SetSize(bitmap.Width(), bitmap.Height());
  // The palette has to be in place before rows are written, since the engine stores bare indices
  // into it.
  if (palette.Get()) result->SetPalette(palette.Get());

  TDIBReader reader(bitmap, pf24bit);
  std::unique_ptr<TColorLookup> lookup;
  if (paletteKind == rmNetscape)
    lookup = std::make_unique<TNetscapeColorLookup>();
  else
    lookup = std::make_unique<TFastColorLookup>(entries);
  // Declared after lookup so that it is destroyed first; the engine is built on *lookup. It stays
  // null when there are no colours or the dither kind is unknown.
  std::unique_ptr<TDitherEngine> engine;
  if (lookup->Colors() > 0 && ditherKind == dmNearest)
    engine = std::make_unique<TDitherEngine>(*lookup, bitmap.Width());
  else if (lookup->Colors() > 0 && ditherKind == dmFloydSteinberg)
    engine = std::make_unique<TFloydSteinbergEngine>(*lookup, bitmap.Width());
  if (engine && !bitmap.Empty()) {
    // The result is an 8-bit bitmap whose colour table is the palette: its rows take the indices
    // as they are.
    for (int y = 0; y < bitmap.Height(); ++y) engine->DitherRow(reader.ScanLine(y), result->ScanLine(y));
  }
  // Detaches the handle before the TPaletteHandle destructor deletes it; otherwise the returned
  // bitmap would refer to a deleted palette.
  result->SetPalette(0);
  return result;
}

std::unique_ptr<TBitmap> ReducePicture(TGraphic* picture, int colorDepth, HPALETTE programPalette) {
  // The cast also yields null for a null picture, so that case returns null as well.
  auto* bitmap = dynamic_cast<TBitmap*>(picture);
  if (!bitmap || bitmap->Empty()) return nullptr;
  // This test must come before ReduceColors, which would change the source's format.
  if (bitmap->PixelFormat() == pfDevice) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*bitmap);
    return copy;
  }
  return ReduceColors(*bitmap, colorDepth < 8 ? rmWindows20 : rmMyPalette, dmFloydSteinberg, programPalette);
}

}  // namespace htmlview
