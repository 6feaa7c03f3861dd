#pragma once
// Text styles: the font, colours, link look and protection of a run of text, and their
// collection, which answers a spare, visibly marked style for an index it does not have.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/text/Font.h"
#include "platform/gfx/text/FontObject.h"
#include "richdoc/styles/CustomDVInfo.h"

namespace platform {
class TCanvas;
class TStream;
}  // namespace platform

namespace richdoc {

// The properties IsEqualEx can be told to ignore, one bit each.
using TDVFontInfoProperties = uint32_t;
enum : TDVFontInfoProperties {
  dvfiFontName = 0x1,
  dvfiSize = 0x2,
  dvfiCharset = 0x4,
  dvfiUnicode = 0x8,
  dvfiBold = 0x10,
  dvfiItalic = 0x20,
  dvfiUnderline = 0x40,
  dvfiStrikeOut = 0x80,
  dvfiOverline = 0x100,
  dvfiAllCaps = 0x200,
  dvfiVShift = 0x400,
  dvfiColor = 0x800,
  dvfiBackColor = 0x1000,
  dvfiJump = 0x2000,
  dvfiHoverBackColor = 0x4000,
  dvfiHoverColor = 0x8000,
  dvfiJumpCursor = 0x10000,
  dvfiNextStyleNo = 0x20000,
  dvfiProtection = 0x40000,
  dvfiCharScale = 0x80000,
  dvfiBaseStyleNo = 0x100000,
  dvfiBiDiMode = 0x200000,
  dvfiCharSpacing = 0x400000,
  dvfiHTMLCode = 0x800000,
  dvfiRTFCode = 0x1000000,
};

// How DrawText is to draw: for a printer, exactly at the formatted positions, fitted to the
// formatted width.
using TDVTextDrawFlags = uint8_t;
enum : TDVTextDrawFlags { dvtdfPrinting = 0x1, dvtdfExact = 0x2, dvtdfFitted = 0x4 };

// The screen cursor of hyperlinks (a hand) that the style sheet registers.
constexpr int16_t crJump = 101;

class TFontInfo : public TCustomDVInfo {
public:
  TFontInfo();
  std::string ClassName() const override { return "TFontInfo"; }
  void Assign(const platform::TPersistent* source) override;

  TDVBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TDVBiDiMode value) { FBiDiMode = value; }
  bool Jump() const { return FJump; }
  void SetJump(bool value) { FJump = value; }
  int16_t JumpCursor() const { return FJumpCursor; }
  void SetJumpCursor(int16_t value) { FJumpCursor = value; }
  const platform::AnsiString& FontName() const { return FFontName; }
  void SetFontName(const platform::AnsiString& value) { FFontName = value; }
  int32_t Size() const { return FSize; }
  void SetSize(int32_t value) { FSize = value; }
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value) { FColor = value; }
  // clNone: transparent.
  platform::TColor BackColor() const { return FBackColor; }
  void SetBackColor(platform::TColor value) { FBackColor = value; }
  // clNone: the style sheet's HoverColor.
  platform::TColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(platform::TColor value) { FHoverColor = value; }
  platform::TColor HoverBackColor() const { return FHoverBackColor; }
  void SetHoverBackColor(platform::TColor value) { FHoverBackColor = value; }
  platform::TFontStyles Style() const { return FStyle; }
  void SetStyle(platform::TFontStyles value) { FStyle = value; }
  TDVFontStyles StyleEx() const { return FStyleEx; }
  void SetStyleEx(TDVFontStyles value) { FStyleEx = value; }
  // Percent of the font height; above 0 up, below 0 down.
  int32_t VShift() const { return FVShift; }
  void SetVShift(int32_t value) { FVShift = value; }
  int32_t NextStyleNo() const { return FNextStyleNo; }
  void SetNextStyleNo(int32_t value) { FNextStyleNo = value; }
  platform::TFontCharset Charset() const { return FCharset; }
  void SetCharset(platform::TFontCharset value) { FCharset = value; }
  bool Unicode() const { return FUnicode; }
  void SetUnicode(bool value) { FUnicode = value; }
  TDVProtectOptions Protection() const { return FProtection; }
  void SetProtection(TDVProtectOptions value) { FProtection = value & DVProtectOptionsMask; }
  TDVTextOptions Options() const { return FOptions; }
  void SetOptions(TDVTextOptions value) { FOptions = value; }
  // Character width in percent.
  int32_t CharScale() const { return FCharScale; }
  void SetCharScale(int32_t value) { FCharScale = value; }
  int32_t CharSpacing() const { return FCharSpacing; }
  void SetCharSpacing(int32_t value) { FCharSpacing = value; }

  // Selects the style's font into the canvas (at the collection's resolution when asked and it
  // has one), with its character width and the text direction (the style's, else defBiDiMode).
  void ApplyToCanvas(platform::TCanvas& canvas, TDVBiDiMode defBiDiMode, bool useDeviceResolution) const;
  void GetLogFont(platform::LOGFONT& lf, platform::TCanvas& canvas, bool useDeviceResolution) const;
  // The text and background colours for a draw state; when printing, by colour mode (0 as is,
  // 1 print colours, 2 grey, 3 black and white, 4 black text on no background).
  void ApplyStyleColor(platform::TCanvas& canvas, TDVTextDrawStates drawState, int colorMode, bool printing) const;
  // Draws a piece of text (8-bit, or UTF-16LE bytes for a Unicode style) at
  // (left + spaceBefore, top); spaceBefore is the gap justification put before the piece, width
  // and height the piece's formatted box.
  void DrawText(std::string_view s, platform::TCanvas& canvas, int spaceBefore, int left, int top, int width,
                int height, TDVTextDrawStates drawState, TDVTextDrawFlags flags, int colorMode,
                TDVBiDiMode defBiDiMode) const;

  bool IsEqual(const TFontInfo& other, bool ignoreNextStyleNo) const;
  bool IsEqualEx(const TFontInfo& other, TDVFontInfoProperties ignore) const;
  int64_t SimilarityValue(const TFontInfo& other) const;
  bool IsEqualForMerge(const TCustomDVInfo& source, const TDVIntegerList& mapping,
                       const TDVIntegerList* textStyleMapping) const override;
  int64_t SimilarityTo(const TCustomDVInfo& other) const override;
  void TranslateReferences(const TDVIntegerList& mapping, const TDVIntegerList* textStyleMapping) override;

  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  // Without a "Jump" key, Jump and JumpCursor take the given defaults.
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt, bool defJump,
                   int16_t defJumpCursor);

  // The CSS declarations of the style, only those differing from base when one is given; each
  // on a line of its own when multiline.
  void SaveCSSToStream(platform::TStream& stream, const TFontInfo* base, bool multiline) const;

private:
  int PixelsPerInch() const;

  TDVBiDiMode FBiDiMode = dvbdUnspecified;
  bool FJump = false;
  int16_t FJumpCursor = crJump;
  platform::AnsiString FFontName = "Arial";
  int32_t FSize = 10;
  platform::TColor FColor = platform::clWindowText;
  platform::TColor FBackColor = platform::clNone;
  platform::TColor FHoverColor = platform::clNone;
  platform::TColor FHoverBackColor = platform::clNone;
  platform::TFontStyles FStyle = 0;
  TDVFontStyles FStyleEx = 0;
  int32_t FVShift = 0;
  int32_t FNextStyleNo = -1;
  platform::TFontCharset FCharset = platform::DEFAULT_CHARSET;
  bool FUnicode = false;
  TDVProtectOptions FProtection = 0;
  TDVTextOptions FOptions = 0;
  int32_t FCharScale = 100;
  int32_t FCharSpacing = 0;
};

class TFontInfos : public TCustomDVInfos {
public:
  using TFontInfoClass = std::function<std::unique_ptr<TFontInfo>()>;
  TFontInfos(TFontInfoClass itemClass, TDVStyle* owner);
  std::string ClassName() const override { return "TFontInfos"; }

  // For an index outside the collection, the spare invalid style.
  TFontInfo* Items(int index) const;
  TFontInfo* Add() { return static_cast<TFontInfo*>(AddItem()); }
  // Made on first use as a copy of style 0 (when there is one), then white on red.
  TFontInfo* GetInvalidItem() const;

  // Pixels per inch the styles' sizes are turned into when device resolution is asked for; 0
  // for none.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }

  // styleNo itself when it has that charset and is not Unicode; else the first other
  // non-Unicode style with that charset equal to it but for charset and Unicode; -1 if none.
  int FindStyleWithCharset(int styleNo, platform::TFontCharset charset) const;

protected:
  // Among styles alike in Jump and Unicode first, then in Jump, then in Unicode, then all.
  int FindClosest(const TCustomDVInfo& source) const override;

private:
  TFontInfoClass FItemClass;
  mutable std::unique_ptr<TFontInfo> FInvalidItem;
  int FPixelsPerInch = 0;
};

}  // namespace richdoc
