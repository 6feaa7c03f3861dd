#include "platform/gfx/text/FontFace.h"

#include "platform/base/CodePages.h"

namespace platform {

std::unique_ptr<TFontFace::TAdvancePage> TFontFace::MakeAdvancePage() {
  return std::make_unique<TAdvancePage>(MakeUnknown());
}

char16_t TFontFace::DecodeByte(uint8_t b) const { return SingleByteToWideChar(FCodePage, b); }

const TGlyph& TFontFace::Glyph(char16_t c) {
  auto& page = FGlyphPages[c >> 8];
  if (!page) page = std::make_unique<std::array<std::unique_ptr<TGlyph>, 256>>();
  auto& slot = (*page)[c & 0xFF];
  if (!slot) slot = std::make_unique<TGlyph>(LoadGlyph(c));
  return *slot;
}

}  // namespace platform
