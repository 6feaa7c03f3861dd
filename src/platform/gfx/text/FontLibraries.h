#pragma once
// FreeType and fontconfig, opened together on first use (platform/base/LazyLibrary.h): a program
// that never lays out text starts without mapping them and the libraries they stand on. For use
// inside platform/gfx only: this header brings theirs, and the names of their functions are
// redefined to be looked up on first call, so no header of theirs may come after it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include "platform/base/LazyLibrary.h"

namespace platform {
// The address of one of their functions, opening them on the first call; raises Exception when
// the libraries or the function are missing.
void* FontSymbol(const char* name);
}  // namespace platform

#define FT_Done_Face LUDRA_LAZY(FontSymbol, FT_Done_Face)
#define FT_Done_FreeType LUDRA_LAZY(FontSymbol, FT_Done_FreeType)
#define FT_Get_Char_Index LUDRA_LAZY(FontSymbol, FT_Get_Char_Index)
#define FT_Get_Sfnt_Table LUDRA_LAZY(FontSymbol, FT_Get_Sfnt_Table)
#define FT_GlyphSlot_Embolden LUDRA_LAZY(FontSymbol, FT_GlyphSlot_Embolden)
#define FT_Init_FreeType LUDRA_LAZY(FontSymbol, FT_Init_FreeType)
#define FT_Load_Glyph LUDRA_LAZY(FontSymbol, FT_Load_Glyph)
#define FT_New_Face LUDRA_LAZY(FontSymbol, FT_New_Face)
#define FT_Render_Glyph LUDRA_LAZY(FontSymbol, FT_Render_Glyph)
#define FT_Set_Char_Size LUDRA_LAZY(FontSymbol, FT_Set_Char_Size)
#define FT_Set_Transform LUDRA_LAZY(FontSymbol, FT_Set_Transform)
#define FcConfigDestroy LUDRA_LAZY(FontSymbol, FcConfigDestroy)
#define FcConfigGetConfigFiles LUDRA_LAZY(FontSymbol, FcConfigGetConfigFiles)
#define FcConfigSubstitute LUDRA_LAZY(FontSymbol, FcConfigSubstitute)
#define FcDefaultSubstitute LUDRA_LAZY(FontSymbol, FcDefaultSubstitute)
#define FcFontList LUDRA_LAZY(FontSymbol, FcFontList)
#define FcFontMatch LUDRA_LAZY(FontSymbol, FcFontMatch)
#define FcFontSetDestroy LUDRA_LAZY(FontSymbol, FcFontSetDestroy)
#define FcInitLoadConfigAndFonts LUDRA_LAZY(FontSymbol, FcInitLoadConfigAndFonts)
#define FcObjectSetAdd LUDRA_LAZY(FontSymbol, FcObjectSetAdd)
#define FcObjectSetCreate LUDRA_LAZY(FontSymbol, FcObjectSetCreate)
#define FcObjectSetDestroy LUDRA_LAZY(FontSymbol, FcObjectSetDestroy)
#define FcPatternAddBool LUDRA_LAZY(FontSymbol, FcPatternAddBool)
#define FcPatternAddInteger LUDRA_LAZY(FontSymbol, FcPatternAddInteger)
#define FcPatternAddString LUDRA_LAZY(FontSymbol, FcPatternAddString)
#define FcPatternCreate LUDRA_LAZY(FontSymbol, FcPatternCreate)
#define FcPatternDestroy LUDRA_LAZY(FontSymbol, FcPatternDestroy)
#define FcPatternGetBool LUDRA_LAZY(FontSymbol, FcPatternGetBool)
#define FcPatternGetInteger LUDRA_LAZY(FontSymbol, FcPatternGetInteger)
#define FcPatternGetMatrix LUDRA_LAZY(FontSymbol, FcPatternGetMatrix)
#define FcPatternGetString LUDRA_LAZY(FontSymbol, FcPatternGetString)
#define FcStrListDone LUDRA_LAZY(FontSymbol, FcStrListDone)
#define FcStrListNext LUDRA_LAZY(FontSymbol, FcStrListNext)
