/*
 * Writes bitmaps as 8-bit RGB PNG and reads PNG data into 24-bit bitmaps. Encoding uses libpng's
 * row interface: EncodePng owns the structs and vectors, RunEncode sets the jump point and feeds
 * the rows, and AppendBytes collects the output. Decoding uses the simplified png_image interface,
 * which reports errors by return value and needs no jump. SaveBitmapToPng puts the encoded bytes
 * into a file.
 */
#include "platform/gfx/bitmaps/Png.h"

#include <cstdio>

#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/PngLibrary.h"

namespace platform {

void* PngSymbol(const char* name) {
  // The 1.6 series keeps its major version in the name.
  static TLazyLibraries libpng({"libpng16.so.16"});
  if (void* symbol = libpng.Symbol(name)) return symbol;
  throw EPNG(libpng.MissingReason(name));
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The pointer is the one RunEncode gave to png_set_write_fn, so the two types have to agree.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Needed although it does nothing: given a null flush function, libpng would fall back on its own,
// which treats the io pointer as a FILE*.
void NoFlush(png_structp) {}

// Only trivially destructible locals here: libpng leaves by jumping back on error.
bool RunEncode(png_structp png, png_infop info, const TDib* dib, std::vector<uint8_t>* out, std::vector<uint8_t>* row) {
  // libpng's errors in the calls below come back here a second time with a nonzero value, and
  // false lets EncodePng clean up.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(dib->Width()), static_cast<png_uint_32>(dib->Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < dib->Height(); ++y) {
    for (int x = 0; x < dib->Width(); ++x) {
      const TColor c = dib->PixelColor(x, y);
      (*row)[static_cast<size_t>(3 * x)] = GetRValue(c);
      (*row)[static_cast<size_t>(3 * x + 1)] = GetGValue(c);
      (*row)[static_cast<size_t>(3 * x + 2)] = GetBValue(c);
    }
    png_write_row(png, row->data());
  }
  // The null info means no further text or time chunks are written after the pixels.
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TDib& bitmap) {
  // PNG does not allow a width or height of zero.
  if (bitmap.Width() == 0 || bitmap.Height() == 0) throw EInvalidArgument("Cannot write an empty bitmap as PNG");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw EOutOfResources("Out of system resources");
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> out;
  std::vector<uint8_t> row(static_cast<size_t>(bitmap.Width()) * 3);
  // A failed info struct skips RunEncode and takes the same way out, so png is destroyed before
  // the exception in both cases.
  const bool ok = info && RunEncode(png, info, &bitmap, &out, &row);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) throw EInOutError("PNG encoding failed");
  return out;
}

std::shared_ptr<TDib> DecodePng(const uint8_t* data, size_t size, int64_t maxPixels) {
  png_image image{};
  // libpng checks the version before anything else, so it must be set ahead of the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!data || !png_image_begin_read_from_memory(&image, data, size)) throw EPNG("Invalid PNG image");
  // The header has been read but no pixels. The 64-bit product matters: 65536 x 65536 would be 0
  // in 32 bits and slip under the limit.
  if (image.width == 0 || image.height == 0 ||
      static_cast<int64_t>(image.width) * static_cast<int64_t>(image.height) > maxPixels) {
    // png_image_finish_read will not run on this path, so the read state has to be released here.
    png_image_free(&image);
    throw EPNG("PNG image is too large");
  }
  // Set between the two calls, this asks libpng to convert whatever the file holds, palette, grey
  // or 16-bit, to three bytes in the bitmap's order.
  image.format = PNG_FORMAT_BGR;
  std::shared_ptr<TDib> dib;
  try {
    dib = TDib::Create(static_cast<int>(image.width), static_cast<int>(image.height), 24);
  } catch (const EOutOfResources&) {
    png_image_free(&image);
    throw EPNG("PNG image is too large");
  }
  // A negative stride writes the rows bottom-up, as the DIB holds them.
  const png_color white{255, 255, 255};
  // Even with a negative stride libpng wants the lowest address of the buffer, which is Bits(),
  // and finds the top row itself. The white background is what transparent pixels are blended
  // with, as the output has no alpha.
  if (!png_image_finish_read(&image, &white, dib->Bits(), -dib->Stride(), nullptr)) {
    png_image_free(&image);
    throw EPNG("Invalid PNG image");
  }
  return dib;
}

void SaveBitmapToPng(const TDib& bitmap, const AnsiString& path) {
  // Encoded before the file is opened, so a bitmap that cannot be encoded does not truncate an
  // existing file.
  const std::vector<uint8_t> bytes = EncodePng(bitmap);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw EInOutError("Cannot create " + path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered data may reach the disk only now, so a full disk can show up here. The file is closed
  // even after a short write.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) throw EInOutError("Cannot write " + path);
}

void SaveBitmapToPng(TBitmap& bitmap, const AnsiString& path) { SaveBitmapToPng(*bitmap.Dib(), path); }

}  // namespace platform
