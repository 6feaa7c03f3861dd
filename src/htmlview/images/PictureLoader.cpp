/*
 * Turns image bytes into bitmaps the viewer can draw, with an optional mask for the transparent
 * parts. The leading bytes of the data pick the decoder, while the file name's extension merely
 * decides whether a file is searched for a GIF or PNG transparent colour. Decoded pixels are
 * wrapped by BitmapOverDib, a mask is cut from them while they are still unreduced, and after that
 * PrepareForScreen fits the picture to the colour depth of the context. EDataError from a decoder
 * ends in the loading functions as an empty result.
 */
#include "htmlview/images/PictureLoader.h"

#include <array>
#include <cstring>
#include <vector>

#include "htmlview/images/ColorReduce.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Palette.h"

namespace htmlview {

using platform::AnsiString;
using platform::TBitmap;
using platform::TColor;
using platform::TDib;
using platform::TStream;

namespace {

// Restores a stream's position when the sniffing is done.
class TKeepPosition {
public:
  explicit TKeepPosition(TStream& stream) : FStream(stream), FPosition(stream.Position()) {}
  // Runs on early returns and on exceptions too, so the sniffing functions can leave from anywhere
  // without putting the position back themselves.
  ~TKeepPosition() { FStream.SetPosition(FPosition); }
  TKeepPosition(const TKeepPosition&) = delete;
  TKeepPosition& operator=(const TKeepPosition&) = delete;

private:
  TStream& FStream;
  int64_t FPosition;
};

// Reads from the start of the stream and shrinks the buffer to what really arrived, so callers
// test head.size() before they index. A negative result from Read counts as 0 bytes. The position
// is left moved; callers hold a TKeepPosition for that.
std::vector<uint8_t> ReadHead(TStream& stream, size_t count) {
  std::vector<uint8_t> head(count);
  stream.SetPosition(0);
  head.resize(static_cast<size_t>(std::max<int64_t>(0, stream.Read(head.data(), static_cast<int64_t>(count)))));
  return head;
}

// Each byte is widened to uint32_t before the shift, because a byte of 0x80 or more shifted by 24
// would not fit a signed int. The bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool ReadExactly(TStream& stream, void* buffer, int64_t count) { return stream.Read(buffer, count) == count; }

AnsiString LowerExtension(const AnsiString& fileName) { return platform::LowerCase(platform::ExtractFileExt(fileName)); }

// The width is widened first, since 65536 x 65536 would overflow 32 bits. The limit itself still
// passes: 4096 x 2048 is exactly 8388608 pixels and is accepted.
bool TooLargeForPage(const TDib& dib) { return int64_t{dib.Width()} * dib.Height() > kMaxPagePicturePixels; }

// BMP or JPEG data; null for any other kind.
std::shared_ptr<TDib> DecodeFileImage(const uint8_t* data, size_t size, int64_t maxPixels) {
  switch (ImageTypeOf(data, size)) {
    case itBmp: return platform::ReadBmp(data, size, maxPixels);
    case itJpeg: return platform::DecodeJpeg(data, size, maxPixels);
    default: return nullptr;
  }
}

}  // namespace

// Each size test stands before the bytes it protects, so short or empty data falls through to
// itUnknown. Data of just "GIF8" counts as itGif87, because itGif89 needs the fifth byte to be
// '9'.
TImageType ImageTypeOf(const uint8_t* data, size_t size) {
  if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) return size >= 5 && data[4] == '9' ? itGif89 : itGif87;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return itBmp;
  if (size >= 4 && data[0] == 0x89 && data[1] == 0x50 && data[2] == 0x4E && data[3] == 0x47) return itPng;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return itJpeg;
  return itUnknown;
}

TImageType ImageTypeOfStream(TStream& stream) {
  TKeepPosition keep(stream);
  const std::vector<uint8_t> head = ReadHead(stream, 11);
  return ImageTypeOf(head.data(), head.size());
}

TImageType ImageTypeOfFile(const AnsiString& fileName) {
  try {
    platform::TFileStream file(fileName, platform::fmOpenRead | platform::fmShareDenyNone);
    return ImageTypeOfStream(file);
  } catch (const platform::EFOpenError&) {
    return itUnknown;
  }
}

std::optional<TColor> GifTransparentColor(TStream& stream) {
  TKeepPosition keep(stream);
  // The largest case needs 789 bytes: 13 for header and screen descriptor, 768 for 256 colours and
  // 8 for the extension.
  const std::vector<uint8_t> head = ReadHead(stream, 790);
  if (head.size() < 13 || std::memcmp(head.data(), "GIF89a", 6) != 0) return std::nullopt;
  const uint8_t packed = head[10];
  // Without a global table the transparent index would name a colour of a local table.
  if ((packed & 0x80) == 0) return std::nullopt;
  // The low three bits hold the table size as a power of two. With packed 0x91 they are 1, so
  // there are 4 entries, the table fills bytes 13 to 24 and the extension must begin at 25.
  const size_t entries = size_t(2) << (packed & 7);
  const size_t extension = 13 + 3 * entries;
  if (head.size() < extension + 8) return std::nullopt;
  const uint8_t* gce = head.data() + extension;
  // Bytes 0x21 0xF9 introduce a graphic control extension. Bit 0 of its flags says whether the
  // index in byte 6 means anything, so without it no colour is named.
  if (gce[0] != 0x21 || gce[1] != 0xF9 || (gce[3] & 1) == 0) return std::nullopt;
  const size_t index = gce[6];
  if (index >= entries) return std::nullopt;
  const uint8_t* rgb = head.data() + 13 + 3 * index;
  return platform::RGB(rgb[0], rgb[1], rgb[2]);
}

// Walks the chunks in file order, each being a length, a type, the data and a CRC. IHDR supplies
// the colour type and PLTE the palette, and tRNS settles the answer from these two. Each round
// must read a full 8-byte header, so the loop ends when the stream runs out.
std::optional<TColor> PngTransparentColor(TStream& stream) {
  static constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  TKeepPosition keep(stream);
  try {
    stream.SetPosition(0);
    uint8_t signature[8];
    if (!ReadExactly(stream, signature, 8) || std::memcmp(signature, kSignature, 8) != 0) return std::nullopt;
    int colorType = -1;
    std::vector<platform::PALETTEENTRY> palette;
    for (;;) {
      uint8_t header[8];
      if (!ReadExactly(stream, header, 8)) return std::nullopt;
      const uint32_t length = BigEndian32(header);
      const std::string_view type(reinterpret_cast<const char*>(header + 4), 4);
      // PNG puts tRNS before the picture data, so once IDAT appears there is nothing left to find.
      if (type == "IDAT") return std::nullopt;
      if (type == "IHDR") {
        uint8_t ihdr[13];
        if (length < 13 || !ReadExactly(stream, ihdr, 13)) return std::nullopt;
        colorType = ihdr[9];
        // Types 2 (true colour) and 3 (palette) are handled; greyscale and alpha types name no
        // colour here.
        if (colorType != 2 && colorType != 3) return std::nullopt;
        // A longer IHDR is skipped to its end, so that the CRC step below starts at the right
        // byte.
        stream.Seek(length - 13, platform::soCurrent);
      } else if (type == "PLTE") {
        if (length % 3 != 0 || length / 3 > 256) return std::nullopt;
        std::vector<uint8_t> rgb(length);
        if (!ReadExactly(stream, rgb.data(), length)) return std::nullopt;
        palette.clear();
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) palette.push_back({rgb[i], rgb[i + 1], rgb[i + 2], 0});
      } else if (type == "tRNS") {
        if (colorType == 2) return platform::clBlack;
        // The last entry the chunk covers is taken: a length of 3 picks palette[2]. Testing for 0
        // first keeps length - 1 from wrapping round, and a tRNS ahead of PLTE fails because the
        // palette is still empty.
        if (colorType != 3 || length == 0 || length - 1 >= palette.size()) return std::nullopt;
        const platform::PALETTEENTRY& e = palette[length - 1];
        return platform::RGB(e.peRed, e.peGreen, e.peBlue);
      } else {
        stream.Seek(length, platform::soCurrent);
      }
      stream.Seek(4, platform::soCurrent);  // the CRC
    }
  } catch (const platform::EDataError&) {
    return std::nullopt;
  }
}

// The pixel store is registered as a GDI object and the new bitmap gets its handle. The store is
// not copied, so a caller whose source must stay independent passes a Clone.
std::unique_ptr<TBitmap> BitmapOverDib(std::shared_ptr<TDib> dib) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetHandle(platform::RegisterGdiObject(std::move(dib)));
  return bitmap;
}

std::unique_ptr<TBitmap> MakeMask(TBitmap& picture, TColor transparent) {
  if (picture.Empty()) return nullptr;
  // Straight from the picture's pixels, as TBitmap::Mask on a copy of it would make it.
  return BitmapOverDib(picture.Dib()->MaskOf(platform::ColorToRGB(transparent)));
}

std::unique_ptr<TBitmap> LowerLeftMask(TBitmap& picture) {
  if (picture.Empty()) return nullptr;
  // Rows count from the top, so Height() - 1 is the bottom one.
  return MakeMask(picture, picture.Dib()->PixelColor(0, picture.Height() - 1));
}

// Takes ownership and may hand back the same object, so callers must go on with the returned
// pointer. At a depth of 24 an 8-bit picture becomes a 32-bit one, while a 24-bit picture passes
// through untouched.
std::unique_ptr<TBitmap> PrepareForScreen(TViewerContext& context, std::unique_ptr<TBitmap> picture) {
  if (!picture || picture->Empty()) return picture;
  const TDib& dib = *picture->Dib();
  if (context.ColorBits() <= 8) return ReducePicture(picture.get(), context.ColorBits(), context.ThePalette());
  if (dib.BitsPerPixel() > 8) return picture;
  return BitmapOverDib(dib.ConvertTo(32));
}

TLoadedPicture LoadPictureFromStream(TViewerContext& context, platform::TMemoryStream* stream, int& transp,
                                     int64_t maxPixels) {
  TLoadedPicture result;
  if (!stream || !stream->Memory() || stream->Size() < 20) return result;
  try {
    const uint8_t* data = stream->Memory();
    const auto size = static_cast<size_t>(stream->Size());
    const TImageType type = ImageTypeOf(data, size);
    if (type != itBmp && type != itJpeg) return result;
    // A JPEG has no transparency here, so the caller's transp is overwritten and no mask is made.
    if (type == itJpeg) transp = trNone;
    auto picture = BitmapOverDib(DecodeFileImage(data, size, maxPixels));
    // Must come before PrepareForScreen, which takes the picture away and may change its colours;
    // pixels equal to the corner colour might then no longer match it.
    if (transp == trLowerLeft) result.Mask = LowerLeftMask(*picture);
    result.Picture = PrepareForScreen(context, std::move(picture));
  } catch (const platform::EDataError&) {
    return {};
  }
  return result;
}

std::unique_ptr<TBitmap> PictureFromFile(TViewerContext& context, const AnsiString& fileName, bool reduce) {
  try {
    std::unique_ptr<TBitmap> picture;
    switch (ImageTypeOfFile(fileName)) {
      case itBmp:
      case itJpeg: {
        const std::vector<uint8_t> data = platform::ReadFileBytes(fileName);
        std::shared_ptr<TDib> dib = DecodeFileImage(data.data(), data.size(), kMaxPagePicturePixels);
        if (dib) picture = BitmapOverDib(std::move(dib));
        break;
      }
      case itGif87:
      case itGif89: {
        bool nonAnimated = false;
        std::unique_ptr<TGIFImage> gif = CreateAGif(fileName, nonAnimated);
        if (!gif || !gif->MaskedBitmap()) return nullptr;
        if (TooLargeForPage(*gif->MaskedBitmap()->Dib())) return nullptr;
        // The GIF object dies at the end of this block, so its pixels are cloned rather than
        // shared.
        picture = BitmapOverDib(gif->MaskedBitmap()->Dib()->Clone());
        if (nonAnimated) reduce = false;
        break;
      }
      default: return nullptr;
    }
    if (picture && reduce) picture = PrepareForScreen(context, std::move(picture));
    return picture;
  } catch (const platform::EDataError&) {
    return nullptr;
  } catch (const platform::EFOpenError&) {
    return nullptr;
  }
}

// May decode the same file twice, once unreduced for the mask and once prepared for display. A
// masked picture is given back whole or not at all: if either half fails, both are dropped.
TLoadedPicture LoadPictureFromFile(TViewerContext& context, const AnsiString& fileName, int& transp) {
  TLoadedPicture result;
  try {
    if (!platform::FileExists(fileName)) return result;
    std::optional<TColor> color;
    const AnsiString ext = LowerExtension(fileName);
    if (ext == ".gif" || ext == ".png") {
      // The stream lives in this block, so the file is closed again before PictureFromFile opens
      // it.
      platform::TFileStream file(fileName, platform::fmOpenRead | platform::fmShareDenyNone);
      color = ext == ".gif" ? GifTransparentColor(file) : PngTransparentColor(file);
      // A colour named by the file overrides the caller's transp; if none is found, the caller's
      // choice stands.
      if (color) transp = ext == ".gif" ? trGifColor : trPngColor;
    }
    if (transp == trNone) {
      result.Picture = PictureFromFile(context, fileName, true);
      return result;
    }
    // The mask comes from the picture as it is; the picture shown is the reduced one.
    std::unique_ptr<TBitmap> plain = PictureFromFile(context, fileName, false);
    if (!plain) return result;
    if (transp == trGifColor) {
      // The GIF reader shows transparent pixels in black, so its own mask stands for the colour.
      bool nonAnimated = false;
      std::unique_ptr<TGIFImage> gif = CreateAGif(fileName, nonAnimated);
      if (gif && gif->Mask()) result.Mask = BitmapOverDib(gif->Mask()->Dib()->Clone());
    } else {
      // When no colour was named, the lower-left pixel serves instead.
      result.Mask = transp == trLowerLeft || !color ? LowerLeftMask(*plain) : MakeMask(*plain, *color);
    }
    if (!result.Mask) return {};
    result.Picture = PictureFromFile(context, fileName, true);
    if (!result.Picture) result.Mask.reset();
  } catch (const platform::EDataError&) {
    return {};
  } catch (const platform::EFOpenError&) {
    return {};
  }
  return result;
}

}  // namespace htmlview
