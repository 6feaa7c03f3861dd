/*
 * Fills the caches of a face on demand: advances and glyphs in pages of 256 picked by the high
 * byte of the code unit, the byte decode table, and tiles for repeated words. A glyph keeps its
 * address while the face lives, which word parts rely on, as they point into its coverage. Word
 * tiles are dropped together when a limit is reached.
 */
#include "platform/gfx/text/FontFace.h"

#include "platform/base/CodePages.h"

namespace platform {

std::unique_ptr<TFontFace::TAdvancePage> TFontFace::MakeAdvancePage() {
  return std::make_unique<TAdvancePage>(MakeUnknown());
}

void TFontFace::MakeDecodeTable() const {
  for (int b = 0; b < 256; ++b) FDecodeTable[static_cast<size_t>(b)] = SingleByteToWideChar(FCodePage, static_cast<uint8_t>(b));
  FDecodedPage = FCodePage;
}

const TGlyph& TFontFace::Glyph(char16_t c) {
  auto& page = FGlyphPages[c >> 8];
  if (!page) page = std::make_unique<std::array<std::unique_ptr<TGlyph>, 256>>();
  auto& slot = (*page)[c & 0xFF];
  if (!slot) slot = std::make_unique<TGlyph>(LoadGlyph(c));
  return *slot;
}

TFontFace::TWordTile* TFontFace::WordTile(std::u16string_view word, size_t pixels) {
  auto it = FWords.find(word);
  if (it == FWords.end()) {
    if (FWords.size() >= MaxWordTiles) {
      // Clearing frees the tiles handed out earlier, so a pointer from WordTile must not be kept
      // across another call.
      FWords.clear();
      FWordPixels = 0;
    }
    FWords.emplace(std::u16string(word), TWordEntry{});
    return nullptr;
  }
  if (!it->second.Tiled) {
    if (pixels > WordTilePixels) return nullptr;
    if (FWordPixels + pixels > WordTilePixels) {
      // Everything let go; the word starts again as met once.
      FWords.clear();
      FWordPixels = 0;
      FWords.emplace(std::u16string(word), TWordEntry{});
      return nullptr;
    }
    FWordPixels += pixels;
    it->second.Tiled = true;
  }
  return &it->second.Word;
}

}  // namespace platform
