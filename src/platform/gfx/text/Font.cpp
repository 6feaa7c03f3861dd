/*
 * Keeps a font's description and its lazily built font object in step. Setters that alter the
 * object's description drop the handle and then notify the owner, and the next Handle call builds
 * a new one from the fields. Setting a value already held does nothing, so it costs no rebuild or
 * notification.
 */
#include "platform/gfx/text/Font.h"

#include "platform/base/Rounding.h"

namespace platform {

TFont::~TFont() { ReleaseHandle(); }

void TFont::ReleaseHandle() {
  if (FHandle) DeleteObject(FHandle);  // a DC that still holds it keeps it alive
  FHandle = 0;
}

void TFont::Changed() {
  ReleaseHandle();
  if (OnChange) OnChange(this);
}

void TFont::SetColor(TColor v) {
  if (v == FColor) return;
  FColor = v;
  if (OnChange) OnChange(this);  // the colour is no part of the font object
}

void TFont::SetName(const AnsiString& v) {
  // An empty name is ignored and the current face stays.
  if (v.empty() || v == FName) return;
  FName = v;
  Changed();
}

// Rounding makes this approximate: at 96 pixels per inch, size 8 sets height -11, which reads back
// as 8.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(int v) { SetHeight(-MulDiv(v, FPixelsPerInch, 72)); }

void TFont::SetHeight(int v) {
  if (v == FHeight) return;
  FHeight = v;
  Changed();
}

void TFont::SetStyle(TFontStyles v) {
  if (v == FStyle) return;
  FStyle = v;
  Changed();
}

void TFont::SetCharset(TFontCharset v) {
  if (v == FCharset) return;
  FCharset = v;
  Changed();
}

void TFont::SetPitch(TFontPitch v) {
  if (v == FPitch) return;
  FPitch = v;
  Changed();
}

HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONT lf;
    lf.lfHeight = FHeight;
    lf.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (FStyle & fsItalic) ? 1 : 0;
    lf.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = FCharset;
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    SetLogFontFaceName(lf, FName);
    FHandle = CreateFontIndirect(lf);
  }
  return FHandle;
}

// The current handle, or one whose description cannot be read, changes nothing. Colour and
// resolution stay as they were.
void TFont::SetHandle(HFONT font) {
  LOGFONT lf;
  if (font == FHandle || !GetFontLogFont(font, &lf)) return;
  ReleaseHandle();
  FHeight = lf.lfHeight;
  // Weights from FW_SEMIBOLD up become plain bold, so a later rebuild uses FW_BOLD.
  FStyle = static_cast<TFontStyles>((lf.lfWeight >= FW_SEMIBOLD ? fsBold : 0) | (lf.lfItalic ? fsItalic : 0) |
                                    (lf.lfUnderline ? fsUnderline : 0) | (lf.lfStrikeOut ? fsStrikeOut : 0));
  FCharset = lf.lfCharSet;
  // The low four bits hold the pitch, the high ones the family.
  uint8_t pitch = lf.lfPitchAndFamily & 0x0F;
  FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
  FName = AnsiString(LogFontFaceName(lf));
  FHandle = font;
  if (OnChange) OnChange(this);
}

// Copies the description but never the handle, since each font deletes its own. Height -11 at 96
// pixels per inch is 8 points, so a 192 font gets -21.
void TFont::Assign(const TFont& source) {
  if (&source == this) return;
  ReleaseHandle();
  FColor = source.FColor;
  FName = source.FName;
  FHeight = source.FHeight;
  FStyle = source.FStyle;
  FCharset = source.FCharset;
  FPitch = source.FPitch;
  // A font at another resolution keeps the point size, not the pixels.
  if (FPixelsPerInch != source.FPixelsPerInch) FHeight = -MulDiv(source.Size(), FPixelsPerInch, 72);
  if (OnChange) OnChange(this);
}

}  // namespace platform
