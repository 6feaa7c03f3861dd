/*
 * Builds a font's glyph and advance tables on demand, in pages of 256 characters chosen by the
 * high byte.
 */
#include "platform/gfx/FontFace.h"

#include "platform/base/CodePages.h"

namespace platform {

std::unique_ptr<TFontFace::TAdvancePage> TFontFace::MakeAdvancePage(int page) {
  auto p = std::make_unique<TAdvancePage>();
  // The page is the high byte: page 4 with i 0x10 loads U+0410.
  for (int i = 0; i < 256; ++i) (*p)[i] = LoadAdvance(static_cast<char16_t>((page << 8) | i));
  return p;
}

char16_t TFontFace::DecodeByte(uint8_t b) const { return SingleByteToWideChar(FCodePage, b); }

std::unique_ptr<TFontFace::TAdvancePage> TFontFace::MakeByteAdvances() {
  // Indexed by byte, not character, so the table holds only for the current FCodePage.
  auto table = std::make_unique<TAdvancePage>();
  for (int b = 0; b < 256; ++b) (*table)[b] = Advance(DecodeByte(static_cast<uint8_t>(b)));
  return table;
}

// Loads a glyph on its first use and keeps it. Each glyph has its own allocation, so filling other
// slots does not move it.
const TGlyph& TFontFace::Glyph(char16_t c) {
  auto& page = FGlyphPages[c >> 8];
  if (!page) page = std::make_unique<std::array<std::unique_ptr<TGlyph>, 256>>();
  auto& slot = (*page)[c & 0xFF];
  if (!slot) slot = std::make_unique<TGlyph>(LoadGlyph(c));
  return *slot;
}

}  // namespace platform
