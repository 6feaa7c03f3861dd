#include "richdoc/text/LineBreak.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace richdoc {

// clang-format off
const uint8_t DVLineBreakPairs[DVLineBreakClassCount][DVLineBreakClassCount] = {
  //OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM
  { 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1 },  // OP
  { 0, 2, 1, 1, 2, 2, 2, 2, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // CL
  { 2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1 },  // QU
  { 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1 },  // GL
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // NS
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // EX
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // SY
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // IS
  { 1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 2, 1 },  // PR
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // PO
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1 },  // NU
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1 },  // AL
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1 },  // ID
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1 },  // IN
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // HY
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1 },  // BA
  { 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1 },  // BB
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 2, 1 },  // B2
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1 },  // ZW
  { 0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1 },  // CM
};
// clang-format on

namespace {

// A code range of one class. Paired ranges alternate between an opening class (even offsets)
// and the closing class after it (odd offsets): brackets and their partners.
struct TClassRange {
  char16_t First;
  char16_t Last;
  TDVLineBreakClass Class;
  bool Paired = false;
};

// Applied in order, later entries overriding earlier ones: whole blocks first, single characters
// last. Codes no entry covers are AL.
// clang-format off
const TClassRange kClassRanges[] = {
  // ID: Hangul leading jamo, CJK radicals and ideographs, ideographic symbols, kana, Bopomofo,
  // Hangul compatibility jamo and syllables, Yi, CJK compatibility, half- and full-width forms.
  {0x1100, 0x1159, lbcID}, {0x115F, 0x115F, lbcID}, {0x2E80, 0x2FFF, lbcID}, {0x3000, 0x3000, lbcID},
  {0x3003, 0x3004, lbcID}, {0x3006, 0x3007, lbcID}, {0x3012, 0x3013, lbcID}, {0x3020, 0x3029, lbcID},
  {0x3030, 0x303A, lbcID}, {0x303D, 0x303F, lbcID}, {0x3040, 0x30FF, lbcID}, {0x3100, 0x31EF, lbcID},
  {0x3200, 0x33FF, lbcID}, {0x3400, 0x4DBF, lbcID}, {0x4E00, 0x9FFF, lbcID}, {0xA000, 0xA4CF, lbcID},
  {0xAC00, 0xD7A3, lbcID}, {0xF900, 0xFAFF, lbcID}, {0xFE30, 0xFE4F, lbcID}, {0xFF00, 0xFFEF, lbcID},
  // NU: decimal digits of ASCII, Arabic, the Indic scripts, Thai, Lao, Tibetan, Myanmar,
  // Ethiopic, Khmer and Mongolian.
  {0x0030, 0x0039, lbcNU}, {0x0660, 0x0669, lbcNU}, {0x06F0, 0x06F9, lbcNU}, {0x0966, 0x096F, lbcNU},
  {0x09E6, 0x09EF, lbcNU}, {0x0A66, 0x0A6F, lbcNU}, {0x0AE6, 0x0AEF, lbcNU}, {0x0B66, 0x0B6F, lbcNU},
  {0x0BE6, 0x0BEF, lbcNU}, {0x0C66, 0x0C6F, lbcNU}, {0x0CE6, 0x0CEF, lbcNU}, {0x0D66, 0x0D6F, lbcNU},
  {0x0E50, 0x0E59, lbcNU}, {0x0ED0, 0x0ED9, lbcNU}, {0x0F20, 0x0F29, lbcNU}, {0x1040, 0x1049, lbcNU},
  {0x1090, 0x1099, lbcNU}, {0x1369, 0x1371, lbcNU}, {0x17E0, 0x17E9, lbcNU}, {0x1810, 0x1819, lbcNU},
  // CM: control codes and the combining marks of the Latin, Cyrillic, Hebrew, Arabic, Syriac,
  // Thaana, Indic, Sinhala, Thai, Lao, Tibetan, Myanmar, Hangul vowel jamo, Tagalog group, Khmer
  // and Mongolian blocks, the joiners and format controls, and the general combining blocks.
  {0x0000, 0x0008, lbcCM}, {0x000B, 0x000B, lbcCM}, {0x000E, 0x001F, lbcCM}, {0x007F, 0x009F, lbcCM},
  {0x0300, 0x036F, lbcCM}, {0x0483, 0x0489, lbcCM}, {0x0591, 0x05BD, lbcCM}, {0x05BF, 0x05BF, lbcCM},
  {0x05C1, 0x05C2, lbcCM}, {0x05C4, 0x05C5, lbcCM}, {0x05C7, 0x05C7, lbcCM}, {0x0610, 0x061A, lbcCM},
  {0x064B, 0x065F, lbcCM}, {0x0670, 0x0670, lbcCM}, {0x06D6, 0x06DC, lbcCM}, {0x06DF, 0x06E4, lbcCM},
  {0x06E7, 0x06E8, lbcCM}, {0x06EA, 0x06ED, lbcCM}, {0x0711, 0x0711, lbcCM}, {0x0730, 0x074A, lbcCM},
  {0x07A6, 0x07B0, lbcCM}, {0x0900, 0x0903, lbcCM}, {0x093A, 0x093C, lbcCM}, {0x093E, 0x094F, lbcCM},
  {0x0951, 0x0957, lbcCM}, {0x0962, 0x0963, lbcCM}, {0x0981, 0x0983, lbcCM}, {0x09BC, 0x09BC, lbcCM},
  {0x09BE, 0x09C4, lbcCM}, {0x09C7, 0x09C8, lbcCM}, {0x09CB, 0x09CD, lbcCM}, {0x09D7, 0x09D7, lbcCM},
  {0x09E2, 0x09E3, lbcCM}, {0x09FE, 0x09FE, lbcCM}, {0x0A01, 0x0A03, lbcCM}, {0x0A3C, 0x0A3C, lbcCM},
  {0x0A3E, 0x0A42, lbcCM}, {0x0A47, 0x0A48, lbcCM}, {0x0A4B, 0x0A4D, lbcCM}, {0x0A51, 0x0A51, lbcCM},
  {0x0A70, 0x0A71, lbcCM}, {0x0A75, 0x0A75, lbcCM}, {0x0A81, 0x0A83, lbcCM}, {0x0ABC, 0x0ABC, lbcCM},
  {0x0ABE, 0x0AC5, lbcCM}, {0x0AC7, 0x0AC9, lbcCM}, {0x0ACB, 0x0ACD, lbcCM}, {0x0AE2, 0x0AE3, lbcCM},
  {0x0AFA, 0x0AFF, lbcCM}, {0x0B01, 0x0B03, lbcCM}, {0x0B3C, 0x0B3C, lbcCM}, {0x0B3E, 0x0B44, lbcCM},
  {0x0B47, 0x0B48, lbcCM}, {0x0B4B, 0x0B4D, lbcCM}, {0x0B55, 0x0B57, lbcCM}, {0x0B62, 0x0B63, lbcCM},
  {0x0B82, 0x0B82, lbcCM}, {0x0BBE, 0x0BC2, lbcCM}, {0x0BC6, 0x0BC8, lbcCM}, {0x0BCA, 0x0BCD, lbcCM},
  {0x0BD7, 0x0BD7, lbcCM}, {0x0C00, 0x0C04, lbcCM}, {0x0C3C, 0x0C3C, lbcCM}, {0x0C3E, 0x0C44, lbcCM},
  {0x0C46, 0x0C48, lbcCM}, {0x0C4A, 0x0C4D, lbcCM}, {0x0C55, 0x0C56, lbcCM}, {0x0C62, 0x0C63, lbcCM},
  {0x0C81, 0x0C83, lbcCM}, {0x0CBC, 0x0CBC, lbcCM}, {0x0CBE, 0x0CC4, lbcCM}, {0x0CC6, 0x0CC8, lbcCM},
  {0x0CCA, 0x0CCD, lbcCM}, {0x0CD5, 0x0CD6, lbcCM}, {0x0CE2, 0x0CE3, lbcCM}, {0x0D00, 0x0D03, lbcCM},
  {0x0D3B, 0x0D3C, lbcCM}, {0x0D3E, 0x0D44, lbcCM}, {0x0D46, 0x0D48, lbcCM}, {0x0D4A, 0x0D4D, lbcCM},
  {0x0D57, 0x0D57, lbcCM}, {0x0D62, 0x0D63, lbcCM}, {0x0D81, 0x0D83, lbcCM}, {0x0DCA, 0x0DCA, lbcCM},
  {0x0DCF, 0x0DD4, lbcCM}, {0x0DD6, 0x0DD6, lbcCM}, {0x0DD8, 0x0DDF, lbcCM}, {0x0DF2, 0x0DF3, lbcCM},
  {0x0E31, 0x0E31, lbcCM}, {0x0E34, 0x0E3A, lbcCM}, {0x0E47, 0x0E4E, lbcCM}, {0x0EB1, 0x0EB1, lbcCM},
  {0x0EB4, 0x0EBC, lbcCM}, {0x0EC8, 0x0ECD, lbcCM}, {0x0F18, 0x0F19, lbcCM}, {0x0F35, 0x0F35, lbcCM},
  {0x0F37, 0x0F37, lbcCM}, {0x0F39, 0x0F39, lbcCM}, {0x0F3E, 0x0F3F, lbcCM}, {0x0F71, 0x0F84, lbcCM},
  {0x0F86, 0x0F87, lbcCM}, {0x0F8D, 0x0F97, lbcCM}, {0x0F99, 0x0FBC, lbcCM}, {0x0FC6, 0x0FC6, lbcCM},
  {0x102B, 0x103E, lbcCM}, {0x1056, 0x1059, lbcCM}, {0x105E, 0x1060, lbcCM}, {0x1062, 0x1064, lbcCM},
  {0x1067, 0x106D, lbcCM}, {0x1071, 0x1074, lbcCM}, {0x1082, 0x108D, lbcCM}, {0x108F, 0x108F, lbcCM},
  {0x109A, 0x109D, lbcCM}, {0x1160, 0x11A2, lbcCM}, {0x1712, 0x1715, lbcCM}, {0x1732, 0x1734, lbcCM},
  {0x1752, 0x1753, lbcCM}, {0x1772, 0x1773, lbcCM}, {0x17B4, 0x17D3, lbcCM}, {0x17DD, 0x17DD, lbcCM},
  {0x180B, 0x180D, lbcCM}, {0x180F, 0x180F, lbcCM}, {0x1885, 0x1886, lbcCM}, {0x18A9, 0x18A9, lbcCM},
  {0x200C, 0x200F, lbcCM}, {0x202A, 0x202E, lbcCM}, {0x206A, 0x206F, lbcCM}, {0x20D0, 0x20EA, lbcCM},
  {0x302A, 0x302F, lbcCM}, {0x3099, 0x309A, lbcCM}, {0xFE00, 0xFE0F, lbcCM}, {0xFE20, 0xFE23, lbcCM},
  {0xFFF9, 0xFFFB, lbcCM},
  // OP and CL: brackets and their partners, and the lone openers and closers.
  {'(', '(', lbcOP}, {'[', '[', lbcOP}, {'{', '{', lbcOP}, {0x201A, 0x201A, lbcOP}, {0x201E, 0x201E, lbcOP},
  {0x301D, 0x301D, lbcOP}, {0xFF3B, 0xFF3B, lbcOP}, {0xFF5B, 0xFF5B, lbcOP},
  {0x0F3A, 0x0F3D, lbcOP, true}, {0x169B, 0x169C, lbcOP, true}, {0x2045, 0x2046, lbcOP, true},
  {0x207D, 0x207E, lbcOP, true}, {0x208D, 0x208E, lbcOP, true}, {0x2329, 0x232A, lbcOP, true},
  {0x23B4, 0x23B5, lbcOP, true}, {0x2768, 0x2775, lbcOP, true}, {0x27E6, 0x27EB, lbcOP, true},
  {0x2983, 0x2998, lbcOP, true}, {0x29D8, 0x29DB, lbcOP, true}, {0x29FC, 0x29FD, lbcOP, true},
  {0x3008, 0x3011, lbcOP, true}, {0x3014, 0x301B, lbcOP, true}, {0xFE35, 0xFE44, lbcOP, true},
  {0xFF08, 0xFF09, lbcOP, true}, {0xFF5F, 0xFF60, lbcOP, true}, {0xFF62, 0xFF63, lbcOP, true},
  {')', ')', lbcCL}, {']', ']', lbcCL}, {'}', '}', lbcCL}, {0x3001, 0x3002, lbcCL}, {0x301E, 0x301F, lbcCL},
  {0xFF0C, 0xFF0C, lbcCL}, {0xFF0E, 0xFF0E, lbcCL}, {0xFF3D, 0xFF3D, lbcCL}, {0xFF5D, 0xFF5D, lbcCL},
  {0xFF61, 0xFF61, lbcCL}, {0xFF64, 0xFF64, lbcCL},
  // QU
  {'"', '"', lbcQU}, {'\'', '\'', lbcQU}, {0x00AB, 0x00AB, lbcQU}, {0x00BB, 0x00BB, lbcQU},
  {0x2018, 0x2019, lbcQU}, {0x201B, 0x201D, lbcQU}, {0x201F, 0x201F, lbcQU}, {0x2039, 0x203A, lbcQU},
  {0x23B6, 0x23B6, lbcQU}, {0x275B, 0x275E, lbcQU},
  // GL
  {0x00A0, 0x00A0, lbcGL}, {0x0F0C, 0x0F0C, lbcGL}, {0x2007, 0x2007, lbcGL}, {0x2011, 0x2011, lbcGL},
  {0x202F, 0x202F, lbcGL}, {0x2060, 0x2060, lbcGL}, {0xFEFF, 0xFEFF, lbcGL},
  // NS: small kana, iteration and sound marks, and the listed punctuation.
  {0x0E5A, 0x0E5B, lbcNS}, {0x17D4, 0x17D4, lbcNS}, {0x17D6, 0x17DA, lbcNS}, {0x203C, 0x203C, lbcNS},
  {0x2044, 0x2044, lbcNS}, {0x3005, 0x3005, lbcNS}, {0x303B, 0x303B, lbcNS}, {0x3041, 0x3041, lbcNS},
  {0x3043, 0x3043, lbcNS}, {0x3045, 0x3045, lbcNS}, {0x3047, 0x3047, lbcNS}, {0x3049, 0x3049, lbcNS},
  {0x3063, 0x3063, lbcNS}, {0x3083, 0x3083, lbcNS}, {0x3085, 0x3085, lbcNS}, {0x3087, 0x3087, lbcNS},
  {0x308E, 0x308E, lbcNS}, {0x3095, 0x3096, lbcNS}, {0x309B, 0x309E, lbcNS}, {0x30A0, 0x30A1, lbcNS},
  {0x30A3, 0x30A3, lbcNS}, {0x30A5, 0x30A5, lbcNS}, {0x30A7, 0x30A7, lbcNS}, {0x30A9, 0x30A9, lbcNS},
  {0x30C3, 0x30C3, lbcNS}, {0x30E3, 0x30E3, lbcNS}, {0x30E5, 0x30E5, lbcNS}, {0x30E7, 0x30E7, lbcNS},
  {0x30EE, 0x30EE, lbcNS}, {0x30F5, 0x30F6, lbcNS}, {0x30FB, 0x30FE, lbcNS}, {0x31F0, 0x31FF, lbcNS},
  {0xFE54, 0xFE55, lbcNS}, {0xFF1A, 0xFF1B, lbcNS}, {0xFF65, 0xFF65, lbcNS}, {0xFF67, 0xFF70, lbcNS},
  {0xFF9E, 0xFF9F, lbcNS},
  // EX, SY, IS
  {'!', '!', lbcEX}, {'?', '?', lbcEX}, {0x2762, 0x2763, lbcEX}, {0xFE56, 0xFE57, lbcEX}, {0xFF01, 0xFF01, lbcEX},
  {0xFF1F, 0xFF1F, lbcEX},
  {'/', '/', lbcSY},
  {',', ',', lbcIS}, {'.', '.', lbcIS}, {':', ';', lbcIS}, {0x0589, 0x0589, lbcIS},
  // PR and PO: currency, signs and units before and after numbers.
  {'$', '$', lbcPR}, {'+', '+', lbcPR}, {'\\', '\\', lbcPR}, {0x00A3, 0x00A5, lbcPR}, {0x00B1, 0x00B1, lbcPR},
  {0x09F2, 0x09F3, lbcPR}, {0x0E3F, 0x0E3F, lbcPR}, {0x17DB, 0x17DB, lbcPR}, {0x20A0, 0x20A6, lbcPR},
  {0x20A8, 0x20B1, lbcPR}, {0x2116, 0x2116, lbcPR}, {0x2212, 0x2213, lbcPR}, {0xFE69, 0xFE69, lbcPR},
  {0xFF04, 0xFF04, lbcPR}, {0xFFE1, 0xFFE1, lbcPR}, {0xFFE5, 0xFFE6, lbcPR},
  {'%', '%', lbcPO}, {0x00A2, 0x00A2, lbcPO}, {0x00B0, 0x00B0, lbcPO}, {0x2030, 0x2037, lbcPO},
  {0x20A7, 0x20A7, lbcPO}, {0x2103, 0x2103, lbcPO}, {0x2109, 0x2109, lbcPO}, {0x2126, 0x2126, lbcPO},
  {0xFE6A, 0xFE6A, lbcPO}, {0xFF05, 0xFF05, lbcPO}, {0xFFE0, 0xFFE0, lbcPO},
  // IN, HY, BA, BB, B2, ZW
  {0x2024, 0x2026, lbcIN},
  {'-', '-', lbcHY},
  {'\t', '\t', lbcBA}, {'|', '|', lbcBA}, {0x00AD, 0x00AD, lbcBA}, {0x058A, 0x058A, lbcBA}, {0x0F0B, 0x0F0B, lbcBA},
  {0x1361, 0x1361, lbcBA}, {0x1680, 0x1680, lbcBA}, {0x17D5, 0x17D5, lbcBA}, {0x2000, 0x2006, lbcBA},
  {0x2008, 0x200A, lbcBA}, {0x2010, 0x2010, lbcBA}, {0x2012, 0x2013, lbcBA}, {0x2027, 0x2027, lbcBA},
  {0x205F, 0x205F, lbcBA},
  {0x00B4, 0x00B4, lbcBB}, {0x02C8, 0x02C8, lbcBB}, {0x02CC, 0x02CC, lbcBB}, {0x1806, 0x1806, lbcBB},
  {0x2014, 0x2014, lbcB2},
  {0x200B, 0x200B, lbcZW},
};
// clang-format on

// Two-stage table over the whole BMP: the high byte of a code picks a 256-entry block (blocks
// with equal contents are stored once), the low byte the class in it.
class TClassTable {
public:
  TClassTable() {
    std::vector<uint8_t> all(0x10000, lbcAL);
    for (const TClassRange& r : kClassRanges)
      for (uint32_t c = r.First; c <= r.Last; ++c)
        all[c] = static_cast<uint8_t>(r.Paired && (c - r.First) % 2 ? r.Class + 1 : r.Class);
    std::map<std::array<uint8_t, 256>, uint8_t> seen;
    for (size_t hi = 0; hi < 256; ++hi) {
      std::array<uint8_t, 256> block;
      std::copy_n(all.begin() + static_cast<ptrdiff_t>(hi * 256), 256, block.begin());
      auto [it, added] = seen.try_emplace(block, static_cast<uint8_t>(FBlocks.size()));
      if (added) FBlocks.push_back(block);
      FBlockOf[hi] = it->second;
    }
  }
  TDVLineBreakClass Get(char16_t c) const {
    return static_cast<TDVLineBreakClass>(FBlocks[FBlockOf[c >> 8]][c & 0xFF]);
  }

private:
  std::array<uint8_t, 256> FBlockOf{};
  std::vector<std::array<uint8_t, 256>> FBlocks;
};

}  // namespace

TDVLineBreakClass GetCharLineBreakClass(char16_t c) {
  static const TClassTable table;
  return table.Get(c);
}

int FindLineBreak(std::u16string_view text, int pos, bool skipTrailingSpace) {
  const int n = static_cast<int>(text.size());
  if (pos > n) pos = n;
  if (skipTrailingSpace && pos < n && text[static_cast<size_t>(pos)] == u' ') {
    if (pos <= 1) return 0;
    --pos;
  }
  auto at = [&](int i) { return text[static_cast<size_t>(i)]; };
  // The class of the first non-space character after the one being looked at (none past the end).
  int next = pos;
  while (next < n && at(next) == u' ') ++next;
  int nextClass = next < n ? GetCharLineBreakClass(at(next)) : -1;
  for (int k = pos - 1; k >= 0; --k) {
    if (at(k) == u' ') continue;
    const TDVLineBreakClass cls = GetCharLineBreakClass(at(k));
    if (nextClass >= 0) {
      int action = DVLineBreakPairs[cls][nextClass];
      if (action == lbaIndirect && !(k + 1 < n && at(k + 1) == u' ')) action = lbaProhibited;
      if (action < lbaProhibited) {
        int end = k + 1;
        while (end < pos && at(end) == u' ') ++end;
        return end;
      }
    }
    nextClass = cls;
  }
  return 0;
}

}  // namespace richdoc
