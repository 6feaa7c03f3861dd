#include "platform/gfx/text/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <unordered_set>

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "platform/gfx/text/FontLibraries.h"
#include "platform/gfx/text/TestFont.h"

namespace platform {
namespace {

TLazyLibraries& FontLibraries() {
  // Both have kept these sonames through their 2.x releases.
  static TLazyLibraries libraries({"libfreetype.so.6", "libfontconfig.so.1"});
  return libraries;
}

}  // namespace

void* FontSymbol(const char* name) {
  if (void* symbol = FontLibraries().Symbol(name)) return symbol;
  throw Exception(FontLibraries().MissingReason(name));
}

namespace {

// Face names the program uses, and the installed families that share their metrics.
struct TSubstitute {
  const char* Name;
  const char* Family;
};
constexpr TSubstitute kSubstitutes[] = {
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    {"Arial", "Liberation Sans"},            {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},     {"MS Shell Dlg 2", "DejaVu Sans"},
    {"System", "Liberation Sans"},           {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},          {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},              {"Georgia", "DejaVu Serif"},
    {"Symbol", "DejaVu Sans"},               {"Wingdings", "DejaVu Sans"},
};
// The desktop named a face's code-page variants after it ("Arial Cyr", "Times New Roman CE") and
// its substitution table sent them to the face itself.
constexpr std::string_view kCharsetSuffixes[] = {" Cyr", " CE", " Greek", " Tur", " Baltic"};
constexpr const char* kDefaultFamily = "Liberation Sans";
constexpr size_t kKeptFaces = 64;

// Symbol-font byte codes 0x20..0xFF as the Unicode characters they show (0: none).
constexpr char16_t kSymbolFont[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,  // 20
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,  // 38
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,  // 50
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,  // 68
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,       // 80
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0x20AC, 0x03D2, 0x2032, 0x2264,  // 98
    0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,  // B0
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,  // C8
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,  // E0
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,                                        // F8
};

// The Wingdings codes documents use for bullets and marks.
struct TWingding {
  uint8_t Code;
  char16_t Wide;
};
constexpr TWingding kWingdings[] = {
    {0x20, 0x0020}, {0x21, 0x270F}, {0x22, 0x2702}, {0x28, 0x260E}, {0x3F, 0x270D}, {0x46, 0x261E},
    {0x4A, 0x263A}, {0x4C, 0x2639}, {0x6C, 0x25CF}, {0x6D, 0x274D}, {0x6E, 0x25A0}, {0x6F, 0x25A1},
    {0x70, 0x25FB}, {0x71, 0x2751}, {0x72, 0x2752}, {0x73, 0x2B27}, {0x74, 0x29EB}, {0x75, 0x25C6},
    {0x76, 0x2756}, {0x77, 0x2B25}, {0x9F, 0x2022}, {0xA1, 0x25CB}, {0xA7, 0x25AA}, {0xA8, 0x25FB},
    {0xD8, 0x27A2}, {0xE0, 0x2192}, {0xE8, 0x2794}, {0xFB, 0x2717}, {0xFC, 0x2713}, {0xFD, 0x2612},
    {0xFE, 0x2611},
};

enum class TSymbolKind { None, Symbol, Wingdings };

// The character a face shows for a symbol-font code (U+F0xx or the plain byte).
char16_t MapSymbolCode(TSymbolKind kind, uint8_t code) {
  if (kind == TSymbolKind::Symbol) return code >= 0x20 ? kSymbolFont[code - 0x20] : 0;
  for (const TWingding& w : kWingdings)
    if (w.Code == code) return w.Wide;
  return 0;
}

bool IsBold(const LOGFONT& lf) { return lf.lfWeight >= FW_SEMIBOLD; }

struct TFtLibrary {
  FT_Library Library = nullptr;
  // Without the libraries no face loads, and every font falls back to the built-in one as it does
  // when no font file is found.
  TFtLibrary() {
    if (FontLibraries().Symbol("FT_Init_FreeType"))
      FT_Init_FreeType(&Library);
    else
      std::fprintf(stderr, "ludra: %s: text is shown in the built-in font\n",
                   FontLibraries().MissingReason("FT_Init_FreeType").c_str());
  }
  ~TFtLibrary() {
    if (Library) FT_Done_FreeType(Library);
  }
};

class TFreeTypeFace : public TFontFace {
public:
  // Null when the file does not load.
  static std::shared_ptr<TFreeTypeFace> Make(std::shared_ptr<TFtLibrary> library, const TResolvedFace& resolved,
                                             const LOGFONT& lf, TSymbolKind kind) {
    FT_Face face = nullptr;
    if (!library->Library ||
        FT_New_Face(library->Library, resolved.File.c_str(), resolved.Index, &face) != 0)
      return nullptr;
    auto result = std::shared_ptr<TFreeTypeFace>(new TFreeTypeFace(std::move(library), face, resolved, lf, kind));
    return result->FValid ? result : nullptr;
  }
  ~TFreeTypeFace() override { FT_Done_Face(FFace); }

protected:
  int32_t LoadAdvance(char16_t c) override {
    FT_Set_Transform(FFace, nullptr, nullptr);
    if (!LoadOutline(c)) return 0;
    return static_cast<int32_t>((FFace->glyph->advance.x + 32) >> 6);
  }

  TGlyph LoadGlyph(char16_t c) override {
    TGlyph g;
    FT_Set_Transform(FFace, FTransformed ? &FTransform : nullptr, nullptr);
    bool loaded = LoadOutline(c) && FT_Render_Glyph(FFace->glyph, FT_RENDER_MODE_NORMAL) == 0;
    FT_Set_Transform(FFace, nullptr, nullptr);
    if (!loaded) return g;
    const FT_Bitmap& bm = FFace->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g.Left = FFace->glyph->bitmap_left;
    g.Top = -FFace->glyph->bitmap_top;
    g.Width = static_cast<int32_t>(bm.width);
    g.Height = static_cast<int32_t>(bm.rows);
    g.Coverage.resize(static_cast<size_t>(g.Width) * static_cast<size_t>(g.Height));
    for (int32_t y = 0; y < g.Height; ++y)
      std::memcpy(&g.Coverage[static_cast<size_t>(y) * g.Width], bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch,
                  static_cast<size_t>(g.Width));
    return g;
  }

private:
  TFreeTypeFace(std::shared_ptr<TFtLibrary> library, FT_Face face, const TResolvedFace& resolved, const LOGFONT& lf,
                TSymbolKind kind)
      : FLibrary(std::move(library)), FFace(face), FKind(kind), FBold(resolved.SynthesizeBold) {
    FValid = SetUp(resolved, lf);
  }

  bool SetUp(const TResolvedFace& resolved, const LOGFONT& lf) {
    if (!FT_IS_SCALABLE(FFace) || FFace->units_per_EM == 0) return false;
    double upem = FFace->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA));
    double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : FFace->ascender;
    double winDescent = os2 && os2->usWinAscent ? os2->usWinDescent : -FFace->descender;
    double cell = std::max(1.0, winAscent + winDescent);

    // A negative height is the em, a positive one the whole cell.
    double height = lf.lfHeight;
    double em = height < 0 ? -height : height > 0 ? height * upem / cell : 16.0;
    em = std::clamp(em, 1.0, 2000.0);
    double scale = em / upem;
    double naturalAverage = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth * scale : em / 2;
    double emX = lf.lfWidth > 0 ? std::min(em * lf.lfWidth / naturalAverage, 4000.0) : em;
    if (FT_Set_Char_Size(FFace, std::lround(emX * 64), std::lround(em * 64), 72, 72) != 0) return false;

    TFontMetrics& m = FMetrics;
    m.Ascent = static_cast<int32_t>(std::lround(winAscent * scale));
    m.Descent = static_cast<int32_t>(std::lround(winDescent * scale));
    if (lf.lfHeight > 0 && lf.lfHeight <= 2000) m.Descent = std::max(0, lf.lfHeight - m.Ascent);  // the cell asked for
    m.Height = m.Ascent + m.Descent;
    m.InternalLeading = std::max<int32_t>(0, m.Height - static_cast<int32_t>(std::lround(em)));
    if (hhea) {
      double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
      m.ExternalLeading = std::max<int32_t>(0, static_cast<int32_t>(std::lround(gap * scale)));
    }
    double widthScale = emX / em;
    m.AveCharWidth = lf.lfWidth > 0 ? lf.lfWidth : static_cast<int32_t>(std::lround(naturalAverage));
    m.MaxCharWidth = static_cast<int32_t>(std::lround((FFace->bbox.xMax - FFace->bbox.xMin) * scale * widthScale));
    m.Weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    m.Italic = lf.lfItalic != 0;
    m.FixedPitch = FT_IS_FIXED_WIDTH(FFace);
    bool serif = resolved.Family.find("Serif") != std::string::npos && resolved.Family.find("Sans") == std::string::npos;
    m.Family = m.FixedPitch ? FF_MODERN : serif ? FF_ROMAN : FF_SWISS;
    m.EmSquare = FFace->units_per_EM;
    m.UnderscorePosition = static_cast<int32_t>(std::lround(FFace->underline_position * scale));
    m.UnderscoreSize = std::max<int32_t>(1, static_cast<int32_t>(std::lround(FFace->underline_thickness * scale)));
    if (os2) {
      m.StrikeoutPosition = static_cast<int32_t>(std::lround(os2->yStrikeoutPosition * scale));
      m.StrikeoutSize = std::max<int32_t>(1, static_cast<int32_t>(std::lround(os2->yStrikeoutSize * scale)));
    } else {
      m.StrikeoutPosition = m.Ascent / 3;
      m.StrikeoutSize = m.UnderscoreSize;
    }

    // Rotation for escapement, shear for a synthesized italic, as one matrix.
    FEscapement = lf.lfEscapement;
    double angle = lf.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    double shear = resolved.SynthesizeItalic ? 0.2126 : 0.0;
    double c = std::cos(angle), s = std::sin(angle);
    FTransform.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
    FTransform.xy = static_cast<FT_Fixed>(std::lround((c * shear - s) * 65536));
    FTransform.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
    FTransform.yy = static_cast<FT_Fixed>(std::lround((s * shear + c) * 65536));
    FTransformed = lf.lfEscapement % 3600 != 0 || resolved.SynthesizeItalic;
    return true;
  }

  FT_UInt GlyphIndex(char16_t c) const {
    if (c >= 0xD800 && c < 0xE000) return 0;
    FT_UInt index = 0;
    bool symbolCode = c >= 0xF020 && c <= 0xF0FF;
    if (FKind != TSymbolKind::None && (symbolCode || c < 0x100)) {
      char16_t mapped = MapSymbolCode(FKind, static_cast<uint8_t>(c & 0xFF));
      if (mapped) index = FT_Get_Char_Index(FFace, mapped);
    }
    if (!index) index = FT_Get_Char_Index(FFace, c);
    if (!index && symbolCode) index = FT_Get_Char_Index(FFace, c - 0xF000);
    return index;
  }

  bool LoadOutline(char16_t c) {
    if (FT_Load_Glyph(FFace, GlyphIndex(c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FBold) FT_GlyphSlot_Embolden(FFace->glyph);
    return true;
  }

  std::shared_ptr<TFtLibrary> FLibrary;
  FT_Face FFace = nullptr;
  TSymbolKind FKind = TSymbolKind::None;
  bool FBold = false;
  bool FValid = false;
  bool FTransformed = false;
  FT_Matrix FTransform{};
};

// A face is one font file at one size and style: every name that resolves to the file shares it.
// (file, index in it, synthesized bold and italic, height, width, escapement, bold, italic, symbol
// mapping, charset)
using TFaceKey =
    std::tuple<std::string, int, bool, bool, int32_t, int32_t, int32_t, bool, bool, TSymbolKind, uint8_t>;
using TResolveKey = std::tuple<std::string, bool, bool>;

// A family name as fontconfig compares it: blanks left out, case folded. Only ASCII names are
// folded here; the rest are never taken for unknown (see KnowsFamily).
std::string FamilyKey(std::string_view family) {
  std::string key;
  key.reserve(family.size());
  for (char c : family)
    if (c != ' ') key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return key;
}

// The texts of a configuration file's <family> and <string> elements: every family name one of
// its rules tests or adds stands in one.
void AddConfigNames(const char* file, std::unordered_set<std::string>& names) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::string_view tag : {std::string_view("family>"), std::string_view("string>")}) {
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + tag.size())) {
      if (at == 0 || text[at - 1] != '<') continue;
      const size_t start = at + tag.size();
      const size_t end = text.find('<', start);
      if (end == std::string::npos) break;
      names.insert(FamilyKey(std::string_view(text).substr(start, end - start)));
    }
  }
}

}  // namespace

struct TFontEngine::TImpl {
  std::shared_ptr<TFtLibrary> Library = std::make_shared<TFtLibrary>();
  FcConfig* Config = nullptr;
  std::map<TFaceKey, std::shared_ptr<TFontFace>> Faces;
  std::map<TResolveKey, TResolvedFace> Resolved;
  // Family names installed or named by the configuration's rules; empty until first asked, and
  // left empty when the configuration cannot be read (then every name is matched).
  std::unordered_set<std::string> Known;
  bool KnownRead = false;
  // What a family fontconfig knows nothing of resolves to, by bold and italic.
  std::optional<TResolvedFace> Unknown[2][2];

  TImpl() {
    if (Library->Library) Config = FcInitLoadConfigAndFonts();
  }
  ~TImpl() {
    Faces.clear();
    if (Config) FcConfigDestroy(Config);
  }

  TResolvedFace Match(const std::string& family, bool bold, bool italic) {
    TResolvedFace result;
    if (!Config) return result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(Config, pattern, &res);
    FcPatternDestroy(pattern);
    if (!match) return result;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      result.File = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
        result.Family = reinterpret_cast<const char*>(matchedFamily);
      result.Index = index;
      // fontconfig's own rules may already ask for emboldening or an oblique matrix.
      FcBool embolden = FcFalse;
      FcMatrix* matrix = nullptr;
      bool shear = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
      FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
      result.SynthesizeBold = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
      result.SynthesizeItalic = italic && (shear || slant == FC_SLANT_ROMAN);
    }
    FcPatternDestroy(match);
    return result;
  }

  // False for a family no installed font has and no rule of the configuration names: fontconfig
  // answers every such name alike, with its defaults, so one match serves them all. A match costs
  // a third of a millisecond, and a document can name thousands of faces.
  bool KnowsFamily(std::string_view family) {
    if (family.empty() || std::any_of(family.begin(), family.end(), [](char c) { return c == '&' || (c & 0x80); }))
      return true;  // entities and case folding beyond ASCII are fontconfig's to judge
    if (!KnownRead) ReadKnownFamilies();
    return Known.empty() || Known.contains(FamilyKey(family));
  }

  void ReadKnownFamilies() {
    KnownRead = true;
    if (!Config) return;
    bool configRead = false;
    if (FcStrList* files = FcConfigGetConfigFiles(Config)) {
      while (FcChar8* file = FcStrListNext(files)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(reinterpret_cast<const char*>(file), error)) continue;
        AddConfigNames(reinterpret_cast<const char*>(file), Known);
        configRead = true;
      }
      FcStrListDone(files);
    }
    FcPattern* all = FcPatternCreate();
    FcObjectSet* families = FcObjectSetCreate();
    FcObjectSetAdd(families, FC_FAMILY);
    FcFontSet* fonts = FcFontList(Config, all, families);
    FcObjectSetDestroy(families);
    FcPatternDestroy(all);
    if (fonts) {
      for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
          Known.insert(FamilyKey(reinterpret_cast<const char*>(family)));
      }
      FcFontSetDestroy(fonts);
    }
    if (!configRead || !fonts) Known.clear();
  }

  TResolvedFace MatchFamily(const std::string& family, bool bold, bool italic) {
    if (KnowsFamily(family)) return Match(family, bold, italic);
    std::optional<TResolvedFace>& unknown = Unknown[bold][italic];
    // A name no configuration could hold stands for all of them.
    if (!unknown) unknown = Match("\x7f", bold, italic);
    return *unknown;
  }
};

TFontEngine& TFontEngine::Instance() {
  static TFontEngine engine;
  return engine;
}

TFontEngine::TFontEngine() : FImpl(std::make_unique<TImpl>()) {}
TFontEngine::~TFontEngine() = default;

TResolvedFace TFontEngine::Resolve(std::string_view faceName, bool bold, bool italic) {
  TResolveKey key{AnsiLowerCase(faceName), bold, italic};
  auto it = FImpl->Resolved.find(key);
  if (it != FImpl->Resolved.end()) return it->second;
  std::string family = faceName.empty() ? kDefaultFamily : Cp1251ToUtf8(faceName);
  std::string_view base = faceName;
  for (std::string_view suffix : kCharsetSuffixes)
    if (base.size() > suffix.size() && SameText(base.substr(base.size() - suffix.size()), suffix))
      base.remove_suffix(suffix.size());
  for (const TSubstitute& s : kSubstitutes)
    if (SameText(faceName, s.Name) || SameText(base, s.Name)) family = s.Family;
  TResolvedFace resolved = FImpl->MatchFamily(family, bold, italic);
  FImpl->Resolved.emplace(key, resolved);
  return resolved;
}

std::shared_ptr<TFontFace> TFontEngine::Realize(const LOGFONT& lf) {
  std::string_view name = LogFontFaceName(lf);
  const bool bold = IsBold(lf), italic = lf.lfItalic != 0;
  const bool testFont = SameText(name, TestFontName);
  TSymbolKind kind = SameText(name, "Symbol")      ? TSymbolKind::Symbol
                     : SameText(name, "Wingdings") ? TSymbolKind::Wingdings
                                                   : TSymbolKind::None;
  // The test font has no file; its name stands for one (no file name fontconfig gives looks so).
  TResolvedFace resolved;
  if (testFont)
    resolved.File = TestFontName;
  else
    resolved = Resolve(name, bold, italic);
  TFaceKey key{resolved.File, resolved.Index, resolved.SynthesizeBold, resolved.SynthesizeItalic, lf.lfHeight,
               lf.lfWidth,    lf.lfEscapement % 3600, bold, italic, kind, lf.lfCharSet};
  auto it = FImpl->Faces.find(key);
  if (it != FImpl->Faces.end()) return it->second;

  std::shared_ptr<TFontFace> face;
  if (testFont) {
    face = std::make_shared<TTestFontFace>(lf);
  } else {
    face = TFreeTypeFace::Make(FImpl->Library, resolved, lf, kind);
    if (!face) face = TFreeTypeFace::Make(FImpl->Library, Resolve(kDefaultFamily, bold, italic), lf, kind);
    if (!face) face = std::make_shared<TTestFontFace>(lf);
  }
  // Symbol faces take their byte codes as they are, whatever charset was asked for.
  face->FCodePage = kind != TSymbolKind::None ? CP_SYMBOL : CharsetCodePage(lf.lfCharSet);
  // Faces no font holds any more are let go once many have gathered (zooming makes many sizes).
  if (FImpl->Faces.size() >= kKeptFaces)
    std::erase_if(FImpl->Faces, [](const auto& entry) { return entry.second.use_count() == 1; });
  FImpl->Faces.emplace(std::move(key), face);
  return face;
}

size_t TFontEngine::CachedFaceCount() const { return FImpl->Faces.size(); }

void TFontEngine::ClearCache() {
  FImpl->Faces.clear();
  FImpl->Resolved.clear();
  for (auto& row : FImpl->Unknown)
    for (auto& unknown : row) unknown.reset();
}

}  // namespace platform
