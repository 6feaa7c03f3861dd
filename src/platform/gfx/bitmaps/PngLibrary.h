#pragma once
// libpng, opened on first use (platform/base/LazyLibrary.h): a program that never reads or writes
// a PNG picture starts without mapping it and zlib. For use inside platform/gfx only: this header
// brings libpng's, and the names of its functions are redefined to be looked up on first call
// (png_jmpbuf and the other macros reach them through the new names), so no header of libpng's
// may come after it.
#include <csetjmp>

#include <png.h>

#include "platform/base/LazyLibrary.h"

namespace platform {
// The address of a function of libpng, opening it on the first call; raises EPNG, as a damaged
// picture does, when the library or the function is missing.
void* PngSymbol(const char* name);
}  // namespace platform

#define png_create_info_struct LUDRA_LAZY(PngSymbol, png_create_info_struct)
#define png_create_write_struct LUDRA_LAZY(PngSymbol, png_create_write_struct)
#define png_destroy_write_struct LUDRA_LAZY(PngSymbol, png_destroy_write_struct)
#define png_get_io_ptr LUDRA_LAZY(PngSymbol, png_get_io_ptr)
#define png_image_begin_read_from_memory LUDRA_LAZY(PngSymbol, png_image_begin_read_from_memory)
#define png_image_finish_read LUDRA_LAZY(PngSymbol, png_image_finish_read)
#define png_image_free LUDRA_LAZY(PngSymbol, png_image_free)
#define png_set_IHDR LUDRA_LAZY(PngSymbol, png_set_IHDR)
#define png_set_longjmp_fn LUDRA_LAZY(PngSymbol, png_set_longjmp_fn)
#define png_set_write_fn LUDRA_LAZY(PngSymbol, png_set_write_fn)
#define png_write_end LUDRA_LAZY(PngSymbol, png_write_end)
#define png_write_info LUDRA_LAZY(PngSymbol, png_write_info)
#define png_write_row LUDRA_LAZY(PngSymbol, png_write_row)
