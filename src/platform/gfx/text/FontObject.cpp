/*
 * Describes fonts, registers them behind handles and puts off the costly part. CreateFont packs
 * its arguments into a LOGFONT for CreateFontIndirect, which wraps it in a font object; that
 * object asks the font engine for a face when Face is first called, then holds on to it. Stock
 * fonts take another way in: the handle table calls a factory that this code installs.
 */
#include "platform/gfx/text/FontObject.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/text/FontEngine.h"

namespace platform {
namespace {

LOGFONT StockLogFont(int index) {
  LOGFONT lf;
  lf.lfCharSet = DEFAULT_CHARSET;
  switch (index) {
    case SYSTEM_FONT:
      lf.lfHeight = 16;
      lf.lfWeight = FW_BOLD;
      SetLogFontFaceName(lf, "System");
      break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      // A negative height sets the em size, while the positive 16 of the system font above is the
      // height of the whole cell.
      lf.lfHeight = -13;
      lf.lfPitchAndFamily = static_cast<uint8_t>(FIXED_PITCH) | static_cast<uint8_t>(FF_MODERN);
      SetLogFontFaceName(lf, "Courier New");
      break;
    // Any other index lands here too, so the factory makes a font whatever it is asked for.
    default:  // ANSI_VAR_FONT, DEVICE_DEFAULT_FONT, DEFAULT_GUI_FONT
      lf.lfHeight = -11;
      SetLogFontFaceName(lf, "MS Sans Serif");
      break;
  }
  return lf;
}

std::shared_ptr<TGdiObject> MakeStockFont(int index) {
  return std::make_shared<TFontObject>(StockLogFont(index));
}

// Stock fonts are made by this code; the handle table learns how as soon as the text code is
// part of the program (and again on first use, whatever the order of static set-up).
bool InstallStockFonts() {
  SetStockFontFactory(&MakeStockFont);
  return true;
}
const bool kStockFontsInstalled = InstallStockFonts();

}  // namespace

HFONT StockFont(int index) {
  static const bool installed = InstallStockFonts();
  (void)installed;
  return GetStockObject(index);
}

std::string_view LogFontFaceName(const LOGFONT& lf) {
  // A name filling all 32 bytes has no terminator; the search then stops at the end of the array
  // and the view is 32 long.
  const char* end = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, '\0');
  return {lf.lfFaceName, static_cast<size_t>(end - lf.lfFaceName)};
}

void SetLogFontFaceName(LOGFONT& lf, std::string_view name) {
  // Leaves one byte for the terminator, so a 40-byte name is cut to 31. Zeroing the array first
  // clears what a longer earlier name left behind.
  size_t n = std::min(name.size(), static_cast<size_t>(LF_FACESIZE - 1));
  std::memset(lf.lfFaceName, 0, LF_FACESIZE);
  std::memcpy(lf.lfFaceName, name.data(), n);
}

const std::shared_ptr<TFontFace>& TFontObject::Face() const {
  if (!FFace) FFace = TFontEngine::Instance().Realize(FLogFont);
  return FFace;
}

HFONT CreateFontIndirect(const LOGFONT& lf) {
  (void)kStockFontsInstalled;
  return RegisterGdiObject(std::make_shared<TFontObject>(lf));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                 uint32_t underline, uint32_t strikeOut, uint32_t charset, uint32_t outPrecision,
                 uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, std::string_view faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Comparing with 0 before narrowing matters: a flag of 256 would become 0 by the cast alone.
  lf.lfItalic = static_cast<uint8_t>(italic != 0);
  lf.lfUnderline = static_cast<uint8_t>(underline != 0);
  lf.lfStrikeOut = static_cast<uint8_t>(strikeOut != 0);
  lf.lfCharSet = static_cast<uint8_t>(charset);
  lf.lfOutPrecision = static_cast<uint8_t>(outPrecision);
  lf.lfClipPrecision = static_cast<uint8_t>(clipPrecision);
  lf.lfQuality = static_cast<uint8_t>(quality);
  lf.lfPitchAndFamily = static_cast<uint8_t>(pitchAndFamily);
  SetLogFontFaceName(lf, faceName);
  return CreateFontIndirect(lf);
}

bool GetFontLogFont(HFONT font, LOGFONT* lf) {
  auto object = GetGdiObjectAs<TFontObject>(font);
  // On failure the caller's LOGFONT is left untouched.
  if (!object || !lf) return false;
  *lf = object->LogFont();
  return true;
}

}  // namespace platform
