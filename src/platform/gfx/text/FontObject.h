#pragma once
// Logical fonts: the LOGFONT description and the font object CreateFontIndirect registers. The
// object is realized (a sized face with metrics and glyph caches) the first time text needs it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/CodePages.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {

class TFontFace;

constexpr int LF_FACESIZE = 32;

enum : int32_t { FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_LIGHT = 300, FW_NORMAL = 400,
                 FW_REGULAR = 400, FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_DEMIBOLD = 600, FW_BOLD = 700,
                 FW_EXTRABOLD = 800, FW_HEAVY = 900 };
enum : uint8_t { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2 };
enum : uint8_t { FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
                 FF_DECORATIVE = 0x50 };
enum : uint8_t { OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0, ANTIALIASED_QUALITY = 4 };

struct LOGFONT {
  int32_t lfHeight = 0;       // < 0: character height (em) in pixels; > 0: cell height; 0: default
  int32_t lfWidth = 0;        // average character width; 0 keeps the face's proportions
  int32_t lfEscapement = 0;   // text direction in tenths of a degree, counter-clockwise
  int32_t lfOrientation = 0;
  int32_t lfWeight = FW_DONTCARE;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = ANSI_CHARSET;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // code page 1251, zero-terminated
};

// The face name of a LOGFONT as a string (never reads past the array).
std::string_view LogFontFaceName(const LOGFONT& lf);
// Copies a name into lfFaceName, cut to fit with its terminator.
void SetLogFontFaceName(LOGFONT& lf, std::string_view name);

class TFontObject : public TGdiObject {
public:
  explicit TFontObject(const LOGFONT& lf) : TGdiObject(TGdiObjectKind::Font), FLogFont(lf) {}
  const LOGFONT& LogFont() const { return FLogFont; }
  // The realized face, made on first use and kept with the object.
  const std::shared_ptr<TFontFace>& Face() const;

private:
  LOGFONT FLogFont;
  mutable std::shared_ptr<TFontFace> FFace;
};

HFONT CreateFontIndirect(const LOGFONT& lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                 uint32_t underline, uint32_t strikeOut, uint32_t charset, uint32_t outPrecision,
                 uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, std::string_view faceName);
// GetStockObject for a font index, sure that the stock fonts can be made.
HFONT StockFont(int index);
// The LOGFONT of a live font handle (false for anything else): GetObject for fonts.
bool GetFontLogFont(HFONT font, LOGFONT* lf);

}  // namespace platform
