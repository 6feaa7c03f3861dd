#pragma once
// Small pictures for the picture-loading tests, made in memory.
#include <cstdio>
#include <string>
#include <vector>

#include "GifTestWriter.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Jpeg.h"

namespace picture_test {

// 4 x 4, the lower-left pixel red, the rest in colour c.
inline std::shared_ptr<platform::TDib> Dib(platform::TColor c, int bits = 24) {
  auto dib = platform::TDib::Create(4, 4, 24);
  dib->Fill(c);
  dib->SetPixelValue(0, 3, dib->ColorToValue(platform::clRed));
  return bits == 24 ? dib : dib->ConvertTo(bits);
}

inline std::vector<uint8_t> Bmp(platform::TColor c = platform::clBlue, int bits = 24) {
  return platform::WriteBmp(*Dib(c, bits));
}

inline std::vector<uint8_t> Jpeg() {
  auto dib = platform::TDib::Create(16, 16, 24);
  dib->Fill(platform::RGB(40, 200, 40));
  return platform::EncodeJpeg(*dib, 90);
}

// 2 x 2 GIF with a 4-colour global table (black, red, green, blue); frames as given.
inline std::vector<uint8_t> Gif(int transparentIndex = -1, int frames = 1) {
  gif_test::TPicture pic;
  pic.Width = pic.Height = 2;
  pic.GlobalPalette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < frames; ++i) {
    gif_test::TFrame f = gif_test::Frame(0, 0, 2, 2, {1, 2, 3, static_cast<uint8_t>(i % 4)});
    f.GraphicControl = transparentIndex >= 0 || frames > 1;
    f.TransparentIndex = transparentIndex;
    f.Delay = 10;
    pic.Frames.push_back(f);
  }
  return gif_test::Encode(pic);
}

inline std::unique_ptr<platform::TMemoryStream> Stream(const std::vector<uint8_t>& bytes) {
  auto s = std::make_unique<platform::TMemoryStream>();
  if (!bytes.empty()) s->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  s->SetPosition(0);
  return s;
}

inline std::unique_ptr<platform::TMemoryStream> Stream(const std::string& text) {
  return Stream(std::vector<uint8_t>(text.begin(), text.end()));
}

// Writes bytes to a fresh file under the test temporary directory and returns its path.
inline std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = ::testing::TempDir() + "h8pic_" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace picture_test
