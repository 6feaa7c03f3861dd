/*
 * Turns JPEG bytes into a 24-bit TDib and back, and holds such a picture as a graphic. DecodeJpeg
 * and EncodeJpeg own the libjpeg struct, the error record and the buffers, while RunDecode and
 * RunEncode set the jump point and make the library calls; an error there jumps back, gives false,
 * and the outer function destroys the struct before it throws. TJPEGImage keeps two forms of one
 * picture, FData compressed and FBitmap decoded. Loading fills both, assigning a bitmap empties
 * FData, and saving compresses when FData is empty.
 */
#include "platform/gfx/bitmaps/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/bitmaps/JpegLibrary.h"
#include "platform/gfx/drawing/Canvas.h"

namespace platform {

// The function-local static is built on the first call, and that one object then answers for every
// name looked up.
void* JpegSymbol(const char* name) {
  // libjpeg-turbo names its library after the interface it keeps, that of libjpeg 6.2.
  static TLazyLibraries libjpeg({"libjpeg.so.62"});
  if (void* symbol = libjpeg.Symbol(name)) return symbol;
  // Raised as for damaged data, so every reader drops the picture as it drops a damaged one.
  throw EBadData<EJPEG>(libjpeg.MissingReason(name));
}

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return. Throwing through
// its C frames is not allowed, so we jump back to the frame that called into it and raise the
// exception from there.
struct TJpegError {
  // Must stay the first member: libjpeg knows only a pointer to Manager, and ErrorExit casts that
  // pointer to the whole TJpegError.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  // Formatted by ErrorExit before it jumps, so the text is still there for the exception once the
  // libjpeg struct is destroyed.
  char Message[JMSG_LENGTH_MAX] = {};
};

void ErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->Message);
  std::longjmp(error->Jump, 1);
}

void SilentMessage(j_common_ptr) {}  // warnings (a short file) are not printed

// jpeg_std_error fills in the whole handler table, so our two handlers are set after it; the other
// way round they would be overwritten.
void InstallErrorManager(TJpegError& error) {
  jpeg_std_error(&error.Manager);
  error.Manager.error_exit = ErrorExit;
  error.Manager.output_message = SilentMessage;
}

// Lives in DecodeJpeg's frame, not RunDecode's, so that a jump out of libjpeg skips no destructor
// of the bitmap or the row.
struct TDecodeOutput {
  std::shared_ptr<TDib> Dib;
  std::vector<uint8_t> Row;  // CMYK rows; the others are decoded straight into the bitmap
  bool TooLarge = false;
};

// Adobe writes CMYK inverted: the stored values are already 255 - ink.
void CmykRowToBgr(const uint8_t* src, uint8_t* dst, int width) {
  // With ink stored as 255 - ink, a channel is the product of two brightnesses: stored cyan 200
  // and black 128 give red 200 * 128 / 255 = 100. The indices run backwards because src holds C,
  // M, Y, K while dst starts with blue.
  for (const uint8_t* end = src + 4 * static_cast<size_t>(width); src != end; src += 4, dst += 3) {
    const unsigned k = src[3];
    dst[0] = static_cast<uint8_t>(src[2] * k / 255);
    dst[1] = static_cast<uint8_t>(src[1] * k / 255);
    dst[2] = static_cast<uint8_t>(src[0] * k / 255);
  }
}

// Only trivially destructible locals live in this frame, so the jump back is sound.
bool RunDecode(jpeg_decompress_struct* info, TJpegError* error, const uint8_t* data, size_t size, int64_t maxPixels,
               TDecodeOutput* out) {
  // setjmp gives 0 when the point is set and 1 when ErrorExit jumps here, so a libjpeg error in
  // the calls below ends as false with error->Message filled.
  if (setjmp(error->Jump)) return false;
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  // TRUE demands an actual image: a stream holding only tables counts as an error.
  jpeg_read_header(info, TRUE);
  // Everything but CMYK comes out in the bitmap's own byte order (blue, green, red), grey included.
  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  // Has to come after jpeg_read_header, which picks a default output space, and before
  // jpeg_start_decompress, which acts on it. libjpeg turns YCCK into CMYK but does not go on to
  // BGR, hence CmykRowToBgr.
  info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  // Tested on the header alone, before the bitmap is allocated. The product is taken in 64 bits,
  // and TooLarge tells this refusal from a libjpeg error, which also returns false but leaves a
  // message.
  if (info->image_width > 32767 || info->image_height > 32767 ||
      static_cast<int64_t>(info->image_width) * info->image_height > maxPixels) {
    out->TooLarge = true;
    return false;
  }
  jpeg_start_decompress(info);
  const int width = static_cast<int>(info->output_width), height = static_cast<int>(info->output_height);
  out->Dib = TDib::Create(width, height, 24);
  if (cmyk) out->Row.resize(static_cast<size_t>(width) * 4);
  // jpeg_read_scanlines advances output_scanline itself, so the row address must be taken before
  // the call.
  while (info->output_scanline < info->output_height) {
    uint8_t* dst = out->Dib->ScanLine(static_cast<int>(info->output_scanline));
    JSAMPROW row = cmyk ? out->Row.data() : dst;
    jpeg_read_scanlines(info, &row, 1);
    if (cmyk) CmykRowToBgr(out->Row.data(), dst, width);
  }
  jpeg_finish_decompress(info);
  return true;
}

// Kept in EncodeJpeg's frame for the same reason as TDecodeOutput. Buffer starts null, which makes
// jpeg_mem_dest allocate the output with malloc.
struct TEncodeOutput {
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  std::vector<uint8_t> Row;
};

bool RunEncode(jpeg_compress_struct* info, TJpegError* error, const TDib* dib, int quality, bool grayscale,
               TEncodeOutput* out) {
  if (setjmp(error->Jump)) return false;
  jpeg_mem_dest(info, &out->Buffer, &out->Size);
  info->image_width = static_cast<JDIMENSION>(dib->Width());
  info->image_height = static_cast<JDIMENSION>(dib->Height());
  // These four fields describe the input and must be set before jpeg_set_defaults, which derives
  // the file's colour space from in_color_space.
  info->input_components = grayscale ? 1 : 3;
  info->in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  jpeg_start_compress(info, TRUE);
  const int width = dib->Width();
  while (info->next_scanline < info->image_height) {
    const int y = static_cast<int>(info->next_scanline);
    uint8_t* dst = out->Row.data();
    for (int x = 0; x < width; ++x) {
      const TColor c = dib->PixelColor(x, y);
      if (grayscale) {
        // The weights add up to 1000 and the 500 rounds to nearest: white gives 255500 / 1000 =
        // 255, pure red (76245 + 500) / 1000 = 76.
        dst[x] = static_cast<uint8_t>((GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 + 500) / 1000);
      } else {
        dst[3 * x] = GetRValue(c);
        dst[3 * x + 1] = GetGValue(c);
        dst[3 * x + 2] = GetBValue(c);
      }
    }
    JSAMPROW row = out->Row.data();
    jpeg_write_scanlines(info, &row, 1);
  }
  // Flushes the last bytes and stores the final address and length in out->Buffer and out->Size,
  // so neither is to be read before this.
  jpeg_finish_compress(info);
  return true;
}

}  // namespace

std::shared_ptr<TDib> DecodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels) {
  // FF D8 is the marker that starts a JPEG; null, short or foreign input is refused before libjpeg
  // is touched.
  if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) throw EBadData<EJPEG>("JPEG error #42");
  jpeg_decompress_struct info;
  TJpegError error;
  InstallErrorManager(error);
  // Set before the create call, which clears the rest of the struct but keeps err and may already
  // report through it.
  info.err = &error.Manager;
  jpeg_create_decompress(&info);
  TDecodeOutput out;
  // A caller can lower the pixel limit but not raise it above kMaxDecodedPixels.
  const bool ok = RunDecode(&info, &error, data, size, std::min(maxPixels, kMaxDecodedPixels), &out);
  jpeg_destroy_decompress(&info);
  if (out.TooLarge) throw EBadData<EJPEG>("JPEG image is too large");
  if (!ok) throw EBadData<EJPEG>(error.Message);
  return out.Dib;
}

std::vector<uint8_t> EncodeJpeg(const TDib& dib, int quality, bool grayscale) {
  if (dib.Width() == 0 || dib.Height() == 0) throw EJPEG("JPEG image is empty");
  jpeg_compress_struct info;
  TJpegError error;
  InstallErrorManager(error);
  info.err = &error.Manager;
  jpeg_create_compress(&info);
  TEncodeOutput out;
  // Sized here so that RunEncode allocates nothing of its own; three bytes a pixel also covers
  // grayscale, which uses the first third.
  out.Row.resize(static_cast<size_t>(dib.Width()) * 3);
  const bool ok = RunEncode(&info, &error, &dib, std::clamp(quality, 1, 100), grayscale, &out);
  jpeg_destroy_compress(&info);
  // The bytes are copied out because the buffer came from malloc and has to go back through free,
  // not delete.
  std::vector<uint8_t> bytes;
  if (ok && out.Buffer) bytes.assign(out.Buffer, out.Buffer + out.Size);
  std::free(out.Buffer);
  if (!ok) throw EJPEG(error.Message);
  return bytes;
}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return FBitmap ? FBitmap->Width() : 0; }
int TJPEGImage::Height() const { return FBitmap ? FBitmap->Height() : 0; }

void TJPEGImage::Compress() {
  // With no picture to compress, FData is left as it was.
  if (!FBitmap || FBitmap->Empty()) return;
  FData = EncodeJpeg(*FBitmap->Dib(), FQuality, FGrayscale);
}

// Creates an empty bitmap when there is none, so after this call Empty() is false even if nothing
// was loaded.
TBitmap& TJPEGImage::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return *FBitmap;
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  // Takes everything from the current position to the end of the stream. A negative remainder
  // counts as 0, and DecodeJpeg then refuses the empty input.
  const int64_t size = stream.Size() - stream.Position();
  std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (!data.empty()) stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  // Decoding and wrapping finish before a member is touched, so a picture that fails to decode
  // leaves the old one in place.
  auto dib = DecodeJpeg(data.data(), data.size());
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetHandle(RegisterGdiObject(dib));
  FBitmap = std::move(bitmap);
  FData = std::move(data);
  Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) {
  // Data already held is written back byte for byte, without a second lossy pass; call Compress()
  // to encode the bitmap anew with the current quality.
  if (FData.empty()) Compress();
  if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TJPEGImage::Assign(const TGraphic& source) {
  // Without this test, assigning to itself would lose the bitmap at FBitmap.reset() below, before
  // it could be copied.
  if (&source == this) return;
  if (auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) {
    FData = jpeg->FData;
    FQuality = jpeg->FQuality;
    FGrayscale = jpeg->FGrayscale;
    FBitmap.reset();
    if (jpeg->FBitmap) Bitmap().Assign(*jpeg->FBitmap);
    Changed();
    return;
  }
  if (auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    Bitmap().Assign(*bitmap);
    // Brings the copy to the 24 bits a decoded JPEG has. Clearing FData next drops the bytes of
    // the previous picture, which makes SaveToStream compress this one.
    FBitmap->SetPixelFormat(pf24bit);
    FData.clear();
    Changed();
    return;
  }
  throw EConvertError(Format("Cannot assign a %s to a %s", source.ClassName(), ClassName()));
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (FBitmap) FBitmap->Draw(canvas, rect);
}

}  // namespace platform
