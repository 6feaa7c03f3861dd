#pragma once
// The enumerations and option sets of the style sheet. Sets are bit flags in declaration order.
#include <cstdint>

namespace richdoc {

enum TDVBiDiMode : uint8_t { dvbdUnspecified, dvbdLeftToRight, dvbdRightToLeft };

using TDVFontStyles = uint8_t;
enum : TDVFontStyles { dvfsOverline = 0x01, dvfsAllCaps = 0x02 };

// The text is raw HTML / raw RTF code on export.
using TDVTextOptions = uint8_t;
enum : TDVTextOptions { dvteoHTMLCode = 0x01, dvteoRTFCode = 0x02 };

using TDVProtectOptions = uint16_t;
enum : TDVProtectOptions {
  dvprStyleProtect = 0x001,
  dvprModifyProtect = 0x002,
  dvprDeleteProtect = 0x004,
  dvprConcateProtect = 0x008,
  dvprDVFInsertProtect = 0x010,
  dvprDoNotAutoSwitch = 0x020,
  dvprParaStartProtect = 0x040,
  dvprSticking = 0x080,
  dvprStickToTop = 0x100,
  dvprStickToBottom = 0x200,
};
constexpr TDVProtectOptions DVProtectOptionsMask = 0x3FF;

enum TDVAlignment : uint8_t { dvaLeft, dvaRight, dvaCenter, dvaJustify };
enum TDVLineSpacingType : uint8_t { dvlsPercent, dvlsSpaceBetween };

using TDVParaOptions = uint8_t;
enum : TDVParaOptions {
  dvpaoNoWrap = 0x01,
  dvpaoReadOnly = 0x02,
  dvpaoStyleProtect = 0x04,
  dvpaoDoNotWantReturns = 0x08,
  dvpaoKeepLinesTogether = 0x10,
  dvpaoKeepWithNext = 0x20,
};

enum TDVBorderStyle : uint8_t { dvbNone, dvbSingle, dvbDouble, dvbTriple, dvbThickInside, dvbThickOutside };
enum TDVTabAlign : uint8_t { dvtaLeft, dvtaRight, dvtaCenter };
enum TDVSelectionMode : uint8_t { dvsmChar, dvsmWord, dvsmParagraph };
enum TDVSelectionStyle : uint8_t { dvssItems, dvssLines };

using TDVTextDrawStates = uint8_t;
enum : TDVTextDrawStates {
  dvtsSelected = 0x01,
  dvtsHover = 0x02,
  dvtsItemStart = 0x04,
  dvtsItemEnd = 0x08,
  dvtsDrawItemStart = 0x10,
  dvtsDrawItemEnd = 0x20,
  dvtsControlFocused = 0x40,
  dvtsSpecialCharacters = 0x80,
};

enum TDVPageBreakType : uint8_t { dvpbSoftPageBreak, dvpbPageBreak };

// How the styles that inserted DVF data brings are treated.
enum TDVFReaderStyleMode : uint8_t { dvf_sIgnore, dvf_sInsertMap, dvf_sInsertMerge };

// How MergeWith brings one style collection into another: add what is missing, map onto what
// exists (adding nothing), or add everything.
enum TDVStyleMergeMode : uint8_t { dvsmmMerge, dvsmmMap, dvsmmAppend };

}  // namespace richdoc
