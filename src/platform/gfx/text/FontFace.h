#pragma once
// A realized font: one face at one size and style, with its metrics, an advance cache and a glyph
// cache. Measuring and drawing read advances from the same cache, so they always agree.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/MaskTile.h"

namespace platform {

// Pixel metrics of a realized font (positions are above the baseline, negative below).
struct TFontMetrics {
  int32_t Height = 0;  // Ascent + Descent
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t InternalLeading = 0;
  int32_t ExternalLeading = 0;
  int32_t AveCharWidth = 0;
  int32_t MaxCharWidth = 0;
  int32_t Weight = 400;
  bool Italic = false;
  bool FixedPitch = false;
  uint8_t Family = 0;  // FF_* value
  int32_t EmSquare = 0;  // design units per em
  int32_t UnderscorePosition = -1;
  int32_t UnderscoreSize = 1;
  int32_t StrikeoutPosition = 0;
  int32_t StrikeoutSize = 1;
};

// A glyph's coverage mask, placed relative to the pen on the baseline (y grows down).
struct TGlyph {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Coverage;  // Width x Height, 0..255, rows packed
  mutable TMaskTile Tile;         // the glyph as last drawn whole over a plain background
};

class TFontFace {
public:
  TFontFace() = default;
  virtual ~TFontFace() = default;
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  const TFontMetrics& Metrics() const { return FMetrics; }
  // Direction of the text in tenths of a degree, counter-clockwise.
  int32_t Escapement() const { return FEscapement; }
  // The code page 8-bit text is decoded through for this font (its charset's, or the symbol
  // mapping for symbol faces).
  int CodePage() const { return FCodePage; }
  char16_t DecodeByte(uint8_t b) const {
    if (FDecodedPage != FCodePage) MakeDecodeTable();
    return FDecodeTable[b];
  }

  // Horizontal advance of a UTF-16 code unit in pixels (never rotated); glyphs are loaded only
  // when first asked for, so a new font costs little.
  int32_t Advance(char16_t c) {
    auto& page = FAdvancePages[c >> 8];
    if (!page) page = MakeAdvancePage();
    int32_t& a = (*page)[c & 0xFF];
    if (a < 0) a = std::max<int32_t>(0, LoadAdvance(c));
    return a;
  }
  // The advance of a byte of 8-bit text, decoded through CodePage.
  int32_t ByteAdvance(uint8_t b) {
    int32_t& a = FByteAdvances[b];
    if (a < 0) a = Advance(DecodeByte(b));
    return a;
  }
  // The glyph drawn for a code unit (rotated when the face is).
  const TGlyph& Glyph(char16_t c);
  // A word of this face drawn whole: its glyphs side by side at their advances, as masks placed
  // in its box, and the tile they are drawn through.
  struct TWordTile {
    TRect Box;                     // from the pen at the word's start on the baseline
    std::vector<TMaskPart> Parts;  // in the box; none until the drawing code gathers them
    TMaskTile Tile;
  };
  // The word's tile, or none the first time the word is asked for: a word met once is drawn
  // glyph by glyph. pixels: its box's size. The words kept hold at most WordTilePixels pixels and
  // MaxWordTiles words; past that they are all let go and gathered again.
  TWordTile* WordTile(std::u16string_view word, size_t pixels);
  // The tile of a word gathered before (its parts known), or none; nothing recorded.
  TWordTile* GatheredWordTile(std::u16string_view word) {
    auto it = FWords.find(word);
    return it != FWords.end() && !it->second.Word.Parts.empty() ? &it->second.Word : nullptr;
  }
  static constexpr size_t WordTilePixels = size_t{1} << 18;  // a megabyte a face
  static constexpr size_t MaxWordTiles = 8192;

protected:
  virtual int32_t LoadAdvance(char16_t c) = 0;
  virtual TGlyph LoadGlyph(char16_t c) = 0;

  TFontMetrics FMetrics;
  int32_t FEscapement = 0;
  int FCodePage = 1251;

private:
  using TAdvancePage = std::array<int32_t, 256>;  // -1: not loaded yet
  static TAdvancePage MakeUnknown() {
    TAdvancePage p;
    p.fill(-1);
    return p;
  }
  friend class TFontEngine;  // sets the code page
  static std::unique_ptr<TAdvancePage> MakeAdvancePage();
  // Every byte decoded through the code page at once: text decodes a byte at a time.
  void MakeDecodeTable() const;

  mutable int FDecodedPage = -1;  // the code page FDecodeTable holds
  mutable std::array<char16_t, 256> FDecodeTable{};

  std::array<std::unique_ptr<TAdvancePage>, 256> FAdvancePages;
  TAdvancePage FByteAdvances = MakeUnknown();
  std::array<std::unique_ptr<std::array<std::unique_ptr<TGlyph>, 256>>, 256> FGlyphPages;

  struct TWordHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
  };
  struct TWordEntry {
    bool Tiled = false;  // met before: drawn through Word
    TWordTile Word;
  };
  std::unordered_map<std::u16string, TWordEntry, TWordHash, std::equal_to<>> FWords;
  size_t FWordPixels = 0;
};

}  // namespace platform
