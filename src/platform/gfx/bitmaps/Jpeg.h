#pragma once
// JPEG pictures through libjpeg: decoded to 24 bits (grayscale too), encoded with a quality.
#include <memory>
#include <vector>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace platform {

PLATFORM_EXCEPTION(EJPEG, EInvalidGraphic);

// Decodes a whole JPEG file image; EJPEG with libjpeg's message for bad data, and "JPEG image is
// too large" for a picture of more than maxPixels pixels (refused before anything is decoded).
std::shared_ptr<TDib> DecodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels = kMaxDecodedPixels);
// Encodes a bitmap of any depth (converted to 24 bits), quality 1..100.
std::vector<uint8_t> EncodeJpeg(const TDib& dib, int quality, bool grayscale = false);

class TJPEGImage : public TGraphic {
public:
  TJPEGImage();
  ~TJPEGImage() override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int) override {}   // a JPEG image has the size of its data
  void SetHeight(int) override {}
  bool Empty() const override { return FData.empty() && !FBitmap; }
  const char* ClassName() const override { return "TJPEGImage"; }

  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int value) { FQuality = value; }
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool value) { FGrayscale = value; }
  // Compresses the held bitmap into data (done by SaveToStream when needed).
  void Compress();
  // The decoded picture, 24 bits (decoded on first use).
  TBitmap& Bitmap();
  const std::vector<uint8_t>& Data() const { return FData; }

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // From another TJPEGImage (data copied) or a TBitmap (compressed on save).
  void Assign(const TGraphic& source) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;

private:
  std::vector<uint8_t> FData;
  std::unique_ptr<TBitmap> FBitmap;
  int FQuality = 90;
  bool FGrayscale = false;
};

}  // namespace platform
