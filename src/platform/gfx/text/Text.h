#pragma once
// Measuring and drawing text on a device context with its selected font. 8-bit ("A") text is
// decoded through the font's code page (CharsetCodePage of its charset) when measured and when
// drawn alike; "W" text is UTF-16, measured per code unit. A DC without a font uses the stock
// system font. Counts of -1 mean "up to the terminating zero" where the calls allow it.
#include <cstdint>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/FontObject.h"

namespace platform {

class TFontFace;

enum : uint8_t { TMPF_FIXED_PITCH = 0x01 /* set for variable pitch */, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04,
                 TMPF_DEVICE = 0x08 };

struct TEXTMETRIC {
  int32_t tmHeight = 0;
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  int32_t tmOverhang = 0;
  int32_t tmDigitizedAspectX = 96;
  int32_t tmDigitizedAspectY = 96;
  char tmFirstChar = 0x20;
  char tmLastChar = static_cast<char>(0xFF);
  char tmDefaultChar = '?';
  char tmBreakChar = ' ';
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};

// The outline metrics callers read: positions above the baseline, sizes in pixels.
struct OUTLINETEXTMETRIC {
  uint32_t otmSize = sizeof(OUTLINETEXTMETRIC);
  TEXTMETRIC otmTextMetrics;
  uint32_t otmEMSquare = 0;
  int32_t otmAscent = 0;
  int32_t otmDescent = 0;
  uint32_t otmLineGap = 0;
  int32_t otmsStrikeoutSize = 0;
  int32_t otmsStrikeoutPosition = 0;
  int32_t otmsUnderscoreSize = 0;
  int32_t otmsUnderscorePosition = 0;
};

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm);
// The size filled (sizeof(OUTLINETEXTMETRIC)) or 0; with size 0 and no buffer, the size needed.
uint32_t GetOutlineTextMetrics(HDC dc, uint32_t size, OUTLINETEXTMETRIC* otm);

int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

// Extent of a string: the advances plus the character extra for every character; cy is the
// font's height.
bool GetTextExtentPoint32A(HDC dc, const char* s, int count, TSize* size);
bool GetTextExtentPoint32W(HDC dc, const char16_t* s, int count, TSize* size);
inline bool GetTextExtentPoint32(HDC dc, const char* s, int count, TSize* size) {
  return GetTextExtentPoint32A(dc, s, count, size);
}
inline bool GetTextExtentPoint32(HDC dc, const char16_t* s, int count, TSize* size) {
  return GetTextExtentPoint32W(dc, s, count, size);
}
// With fit: how many leading characters fit in maxExtent. dx (when given, count entries) receives
// the extent of every prefix, for all characters (not only those that fit).
bool GetTextExtentExPointA(HDC dc, const char* s, int count, int maxExtent, int* fit, int* dx, TSize* size);
bool GetTextExtentExPointW(HDC dc, const char16_t* s, int count, int maxExtent, int* fit, int* dx, TSize* size);
inline bool GetTextExtentExPoint(HDC dc, const char* s, int count, int maxExtent, int* fit, int* dx, TSize* size) {
  return GetTextExtentExPointA(dc, s, count, maxExtent, fit, dx, size);
}
inline bool GetTextExtentExPoint(HDC dc, const char16_t* s, int count, int maxExtent, int* fit, int* dx,
                                 TSize* size) {
  return GetTextExtentExPointW(dc, s, count, maxExtent, fit, dx, size);
}

// Character placement (reordering, shaping, ligatures) is not available here: the calls answer 0,
// as the system does for a font without such support, and callers take their fallback.
enum : uint32_t { GCP_DBCS = 0x1, GCP_REORDER = 0x2, GCP_USEKERNING = 0x8, GCP_GLYPHSHAPE = 0x10,
                  GCP_LIGATE = 0x20, GCP_DIACRITIC = 0x100, GCP_KASHIDA = 0x400, GCP_ERROR = 0x8000,
                  FLI_MASK = 0x103B, FLI_GLYPHS = 0x40000 };
struct GCP_RESULTS {
  uint32_t lStructSize = sizeof(GCP_RESULTS);
  char* lpOutString = nullptr;
  uint32_t* lpOrder = nullptr;
  int* lpDx = nullptr;
  int* lpCaretPos = nullptr;
  char* lpClass = nullptr;
  char16_t* lpGlyphs = nullptr;
  uint32_t nGlyphs = 0;
  int nMaxFit = 0;
};
// Character classes placement reports (right-to-left scripts share one).
enum : char { GCPCLASS_LATIN = 1, GCPCLASS_HEBREW = 2, GCPCLASS_ARABIC = 2 };
uint32_t GetCharacterPlacementA(HDC dc, const char* s, int count, int maxExtent, GCP_RESULTS* results,
                                uint32_t flags);
uint32_t GetCharacterPlacementW(HDC dc, const char16_t* s, int count, int maxExtent, GCP_RESULTS* results,
                                uint32_t flags);
uint32_t GetFontLanguageInfo(HDC dc);

enum : uint32_t { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_GLYPH_INDEX = 0x10, ETO_RTLREADING = 0x80,
                  ETO_IGNORELANGUAGE = 0x1000, ETO_PDY = 0x2000 };

// Text at (x, y) placed by the DC's text alignment, in its text colour; the background box is
// filled in the background colour in OPAQUE mode; ETO_OPAQUE fills rect first, ETO_CLIPPED clips
// to it; dx (count entries) replaces the advances. The font's underline and strike-out are drawn.
bool ExtTextOutA(HDC dc, int x, int y, uint32_t options, const TRect* rect, const char* s, uint32_t count,
                 const int* dx);
bool ExtTextOutW(HDC dc, int x, int y, uint32_t options, const TRect* rect, const char16_t* s, uint32_t count,
                 const int* dx);
inline bool ExtTextOut(HDC dc, int x, int y, uint32_t options, const TRect* rect, const char* s, uint32_t count,
                       const int* dx) {
  return ExtTextOutA(dc, x, y, options, rect, s, count, dx);
}
inline bool ExtTextOut(HDC dc, int x, int y, uint32_t options, const TRect* rect, const char16_t* s,
                       uint32_t count, const int* dx) {
  return ExtTextOutW(dc, x, y, options, rect, s, count, dx);
}
bool TextOutA(HDC dc, int x, int y, const char* s, int count);
bool TextOutW(HDC dc, int x, int y, const char16_t* s, int count);
inline bool TextOut(HDC dc, int x, int y, const char* s, int count) { return TextOutA(dc, x, y, s, count); }
inline bool TextOut(HDC dc, int x, int y, const char16_t* s, int count) { return TextOutW(dc, x, y, s, count); }

enum : uint32_t { DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                  DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
                  DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
                  DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000,
                  DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000, DT_RTLREADING = 0x20000,
                  DT_WORD_ELLIPSIS = 0x40000, DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000 };

// Formatted text in a rectangle. Returns the height of the text (from rect's top to the text's
// bottom when it is centred or bottom-aligned), 0 on failure or for empty text. With DT_CALCRECT
// nothing is drawn and rect's right and bottom are set to the text's extent.
int DrawTextA(HDC dc, const char* s, int count, TRect* rect, uint32_t format);
int DrawTextW(HDC dc, const char16_t* s, int count, TRect* rect, uint32_t format);
inline int DrawText(HDC dc, const char* s, int count, TRect* rect, uint32_t format) {
  return DrawTextA(dc, s, count, rect, format);
}
inline int DrawText(HDC dc, const char16_t* s, int count, TRect* rect, uint32_t format) {
  return DrawTextW(dc, s, count, rect, format);
}

// The realized face and logical font text on this DC uses (the stock font when none is selected);
// null only for a null DC.
TFontFace* DCFontFace(HDC dc);
const LOGFONT* DCLogFont(HDC dc);

}  // namespace platform
