#pragma once
// Logical palettes. The display is 32 bits, so selecting and realising one changes nothing on the
// screen; palettes matter for 8-bit bitmaps and colour matching.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {

struct PALETTEENTRY {
  uint8_t peRed = 0;
  uint8_t peGreen = 0;
  uint8_t peBlue = 0;
  uint8_t peFlags = 0;
  constexpr bool operator==(const PALETTEENTRY&) const = default;
};

enum : uint8_t { PC_RESERVED = 0x01, PC_EXPLICIT = 0x02, PC_NOCOLLAPSE = 0x04 };

class TPaletteObject : public TGdiObject {
public:
  explicit TPaletteObject(std::vector<PALETTEENTRY> entries)
      : TGdiObject(TGdiObjectKind::Palette), FEntries(std::move(entries)) {}
  const std::vector<PALETTEENTRY>& Entries() const { return FEntries; }
  std::vector<PALETTEENTRY>& Entries() { return FEntries; }
  // The index of the entry nearest to the colour (squared RGB distance; the first one on a tie).
  unsigned NearestIndex(TColor rgb) const;

private:
  std::vector<PALETTEENTRY> FEntries;
};

// The header and entries of a logical palette (palVersion 0x300).
struct LOGPALETTE {
  uint16_t palVersion = 0x300;
  std::vector<PALETTEENTRY> palPalEntry;
  uint16_t palNumEntries() const { return static_cast<uint16_t>(palPalEntry.size()); }
};

HPALETTE CreatePalette(const LOGPALETTE& logPalette);
// A palette of 1..1024 entries; 0 for none or too many.
HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries);
std::shared_ptr<TPaletteObject> GetPaletteObject(HPALETTE palette);
unsigned GetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, PALETTEENTRY* out);
unsigned SetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, const PALETTEENTRY* in);
constexpr unsigned CLR_INVALID = 0xFFFFFFFF;
unsigned GetNearestPaletteIndex(HPALETTE palette, TColor color);  // CLR_INVALID for a bad handle
// The 20 static colours of the system palette: 10 at the start and 10 at the end of 256.
const std::vector<PALETTEENTRY>& StaticColors();
// The 256 entries of the system palette (statics plus a colour cube); returns entries copied.
unsigned GetSystemPaletteEntries(class TDeviceContext* dc, unsigned start, unsigned count, PALETTEENTRY* out);

}  // namespace platform
