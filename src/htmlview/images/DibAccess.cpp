/*
 * Gives row access to a bitmap's pixels in a chosen format. TDIBReader converts the bitmap itself,
 * while TDIBWriter works on a memory copy: the first ScanLine makes it through CreateDIB, and
 * UpdateBitmap, at the latest from the destructor, loads it back as a BMP image. FMade is true
 * only while such a copy waits to be written back.
 */
#include "htmlview/images/DibAccess.h"

#include <cstring>
#include <new>

#include "platform/gfx/drawing/DeviceContext.h"

namespace htmlview {

using namespace platform;

int DibBitCount(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    default: throw GIFException("Invalid pixel format");
  }
}

BITMAPINFOHEADER DibHeader(TBitmap& bitmap, TPixelFormat format) {
  BITMAPINFOHEADER h;
  h.biSize = 40;
  h.biWidth = bitmap.Width();
  h.biHeight = bitmap.Height();
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(DibBitCount(format));
  h.biCompression = BI_RGB;
  // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, rounded to 128, or 16
  // bytes. The 64-bit arithmetic keeps wide bitmaps from overflowing.
  const uint64_t stride = ((uint64_t(h.biWidth) * h.biBitCount + 31) & ~uint64_t(31)) / 8;
  h.biSizeImage = static_cast<uint32_t>(stride * static_cast<uint64_t>(std::abs(h.biHeight)));
  return h;
}

// Up to 8 bits a full colour table follows the header: 40 + 4 * 256 = 1064 bytes at 8 bits. Above
// that, a compression other than BI_RGB adds three 4-byte masks.
size_t DibInfoSize(const BITMAPINFOHEADER& header) {
  if (header.biBitCount <= 8) return 40 + 4 * (size_t(1) << header.biBitCount);
  return header.biCompression != BI_RGB ? 52 : 40;
}

TDIBReader::TDIBReader(TBitmap& bitmap, TPixelFormat pixelFormat) : TDIB(bitmap, pixelFormat) {
  // Called only for its exception, so that an unsupported format is refused before the bitmap is
  // changed.
  DibBitCount(pixelFormat);
  bitmap.SetPixelFormat(pixelFormat);
}

TDIBWriter::~TDIBWriter() {
  // A destructor must not raise: when the copy cannot go back (no memory, or the bitmap refuses it)
  // the bitmap keeps its old pixels. Any other error is a fault and ends the program.
  try {
    UpdateBitmap();
  } catch (const platform::EInvalidGraphic&) {
  } catch (const std::bad_alloc&) {
  }
}

void TDIBWriter::CreateDIB() {
  if (FBitmap.Empty()) throw GIFException(SInvalidBitmap);
  FInfo = BITMAPINFO();
  FInfo.bmiHeader = DibHeader(FBitmap, FPixelFormat);
  FInfoSize = DibInfoSize(FInfo.bmiHeader);
  try {
    FBits.assign(FInfo.bmiHeader.biSizeImage, 0);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Failed to allocate memory for GIF DIB");
  }
  // Read the pixels as they stand, with the bitmap's palette selected.
  const HDC dc = CreateCompatibleDC(nullptr);
  const HPALETTE palette = FBitmap.Palette();
  const HPALETTE oldPalette = palette ? SelectPalette(dc, palette, false) : 0;
  const int rows = GetDIBits(dc, FBitmap.Handle(), 0, static_cast<unsigned>(FBitmap.Height()), FBits.data(), &FInfo,
                             DIB_RGB_COLORS);
  // The old palette goes back first, so the bitmap's palette is no longer selected when the
  // context is deleted.
  if (palette) SelectPalette(dc, oldPalette, false);
  DeleteDC(dc);
  if (rows == 0) throw GIFException("Failed to create DIB from Bitmap");
  // The bitmap's own palette replaces the table from GetDIBits. A 16-entry palette at 8 bits fills
  // entries 0 to 15 and the rest are reset.
  if (FInfo.bmiHeader.biBitCount <= 8 && palette) {
    const auto object = GetPaletteObject(palette);
    const size_t tableSize = size_t(1) << FInfo.bmiHeader.biBitCount;
    const size_t count = object ? std::min(object->Entries().size(), tableSize) : 0;
    for (size_t i = 0; i < count; ++i) {
      const PALETTEENTRY& e = object->Entries()[i];
      FInfo.bmiColors[i] = {e.peBlue, e.peGreen, e.peRed, 0};
    }
    for (size_t i = count; i < tableSize; ++i) FInfo.bmiColors[i] = RGBQUAD();
  }
  // Set last, so a failure above leaves nothing for UpdateBitmap to write back.
  FMade = true;
}

// Row 0 is the top row. The pointer leads into FBits and must not be kept across UpdateBitmap,
// because the next ScanLine fills the buffer anew.
uint8_t* TDIBWriter::ScanLine(int row) {
  if (!FMade) {
    CreateDIB();
    if (!FMade) throw GIFException("Image has no DIB");
  }
  const int height = std::abs(FInfo.bmiHeader.biHeight);
  if (row < 0 || row >= height) throw EInvalidGraphicOperation("Scan line index out of range");
  const size_t stride = FBits.size() / static_cast<size_t>(height);
  // A positive height means rows are stored bottom-up: with height 4, row 0 is stored row 3.
  const size_t stored = FInfo.bmiHeader.biHeight > 0 ? static_cast<size_t>(height - 1 - row) : static_cast<size_t>(row);
  return FBits.data() + stored * stride;
}

void TDIBWriter::UpdateBitmap() {
  if (!FMade) return;
  // Cleared before loading, so if the load throws, the destructor does not try again.
  FMade = false;
  // A BMP file image: the 14-byte file header, the info header with its colour table, the bits.
  const size_t offset = 14 + FInfoSize;
  const size_t total = offset + FBits.size();
  std::vector<uint8_t> file(total, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(file.data() + at, &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(total));
  // Bytes 10 to 13 tell where the pixels begin: 14 + 1064 = 1078 for an 8-bit image.
  put32(10, static_cast<uint32_t>(offset));
  std::memcpy(file.data() + 14, &FInfo.bmiHeader, 40);
  if (FInfoSize > 40) std::memcpy(file.data() + 14 + 40, FInfo.bmiColors, FInfoSize - 40);
  if (!FBits.empty()) std::memcpy(file.data() + offset, FBits.data(), FBits.size());
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
  // Writing left the position at the end; loading has to start from the file header.
  stream.SetPosition(0);
  FBitmap.LoadFromStream(stream);
}

}  // namespace htmlview
