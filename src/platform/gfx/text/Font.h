#pragma once
// The component library's font: a description (name, size, style, colour, charset, pitch) that
// makes its font object on demand and tells its owner when it changes.
#include <cstdint>
#include <functional>

#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/text/FontObject.h"

namespace platform {

// Style bits, in their declared order.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

class TFont : public TObject {
public:
  TFont() = default;
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& v);
  // Points at PixelsPerInch: Size = -MulDiv(Height, 72, PixelsPerInch); setting it sets Height.
  int Size() const;
  void SetSize(int v);
  // Pixels; negative is the character height (as LOGFONT's lfHeight).
  int Height() const { return FHeight; }
  void SetHeight(int v);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles v);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset v);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch v);
  // Only the Size conversion uses it; changing it is no change of the font.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int v) { FPixelsPerInch = v > 0 ? v : 96; }

  // The font object, made on first use and remade after a change; owned by this font.
  HFONT Handle();
  // Adopts a font object: its description becomes this font's and this font owns it.
  void SetHandle(HFONT font);
  void Assign(const TFont& source);

  std::function<void(TObject* sender)> OnChange;

private:
  void Changed();
  void ReleaseHandle();
  TColor FColor = clWindowText;
  AnsiString FName = "MS Sans Serif";
  int FHeight = -11;
  TFontStyles FStyle = 0;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  int FPixelsPerInch = 96;
  HFONT FHandle = 0;
};

}  // namespace platform
