#pragma once
// libjpeg, opened on first use (platform/base/LazyLibrary.h): a program that never reads or writes
// a JPEG picture starts without mapping it. For use inside platform/gfx only: this header brings
// libjpeg's, and the names of its functions are redefined to be looked up on first call
// (jpeg_create_compress and jpeg_create_decompress reach them through the new names), so no
// header of libjpeg's may come after it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "platform/base/LazyLibrary.h"

namespace platform {
// The address of a function of libjpeg, opening it on the first call; raises EJPEG, as a damaged
// picture does, when the library or the function is missing.
void* JpegSymbol(const char* name);
}  // namespace platform

#define jpeg_CreateCompress LUDRA_LAZY(JpegSymbol, jpeg_CreateCompress)
#define jpeg_CreateDecompress LUDRA_LAZY(JpegSymbol, jpeg_CreateDecompress)
#define jpeg_destroy_compress LUDRA_LAZY(JpegSymbol, jpeg_destroy_compress)
#define jpeg_destroy_decompress LUDRA_LAZY(JpegSymbol, jpeg_destroy_decompress)
#define jpeg_finish_compress LUDRA_LAZY(JpegSymbol, jpeg_finish_compress)
#define jpeg_finish_decompress LUDRA_LAZY(JpegSymbol, jpeg_finish_decompress)
#define jpeg_mem_dest LUDRA_LAZY(JpegSymbol, jpeg_mem_dest)
#define jpeg_mem_src LUDRA_LAZY(JpegSymbol, jpeg_mem_src)
#define jpeg_read_header LUDRA_LAZY(JpegSymbol, jpeg_read_header)
#define jpeg_read_scanlines LUDRA_LAZY(JpegSymbol, jpeg_read_scanlines)
#define jpeg_set_defaults LUDRA_LAZY(JpegSymbol, jpeg_set_defaults)
#define jpeg_set_quality LUDRA_LAZY(JpegSymbol, jpeg_set_quality)
#define jpeg_start_compress LUDRA_LAZY(JpegSymbol, jpeg_start_compress)
#define jpeg_start_decompress LUDRA_LAZY(JpegSymbol, jpeg_start_decompress)
#define jpeg_std_error LUDRA_LAZY(JpegSymbol, jpeg_std_error)
#define jpeg_write_scanlines LUDRA_LAZY(JpegSymbol, jpeg_write_scanlines)
