// makevideo OUT.avi   draws the demo's start-up clip, an animated title in the encyclopedia's warm
// browns and golds (320 x 240, 25 frames a second, 3 seconds) with a soft chime as its sound
// track, and writes it as a Motion-JPEG AVI with PCM sound: the format the program plays without
// loading the media libraries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/Text.h"
#include "platform/base/LittleEndian.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/media/RiffMedia.h"
#include "ColourMix.h"
#include "ToolArgs.h"

using namespace platform;
using tools::MixColour;

namespace {

constexpr const char* Usage =
    "usage: makevideo OUT.avi\n"
    "  draws the demo's start-up clip (an animated title, 320 x 240, 3 s at 25 frames a second)\n"
    "  with a soft chime as its sound track, and writes it to OUT.avi as Motion-JPEG video with PCM\n"
    "  sound\n";

constexpr int Width = 320;
constexpr int Height = 240;
constexpr int Fps = 25;
constexpr int Frames = 3 * Fps;
constexpr int JpegQuality = 85;

constexpr int SoundRate = 22050;
constexpr int SamplesPerFrame = SoundRate / Fps;

constexpr TColor DeepBrown = RGB(48, 30, 18);
constexpr TColor Brown = RGB(112, 76, 44);
constexpr TColor Glow = RGB(196, 146, 78);
constexpr TColor Gold = RGB(232, 190, 100);
constexpr TColor Cream = RGB(240, 226, 200);

// 0 before `from`, 1 after `to`, smooth between (times in seconds).
double Ease(double t, double from, double to) {
  const double u = std::clamp((t - from) / (to - from), 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

// The backdrop: dark brown at the edges warming to a glow in the middle that grows as the clip runs.
void Backdrop(TBitmap& frame, double t) {
  const double glow = 0.35 + 0.45 * Ease(t, 0.0, 1.6);
  const std::shared_ptr<TDib>& dib = frame.Dib();
  for (int y = 0; y < Height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(dib->ScanLine(y));
    const double dy = (y - Height * 0.45) / (Height * 0.6);
    for (int x = 0; x < Width; ++x) {
      const double dx = (x - Width * 0.5) / (Width * 0.6);
      const double d = std::sqrt(dx * dx + dy * dy);
      const TColor base = MixColour(Brown, DeepBrown, d);
      row[x] = dib->ColorToValue(MixColour(base, Glow, glow * std::max(0.0, 1 - d * 1.4)));
    }
  }
}

void CentredText(TCanvas& c, int y, const AnsiString& text, TColor color, int dx = 0, int dy = 0) {
  const TSize extent = c.TextExtent(text);
  c.Font()->SetColor(color);
  c.TextOut((Width - extent.cx) / 2 + dx, y + dy, text);
}

// The sound of one frame: a chord of the title's three bells that swells in and fades with the
// clip, 16-bit mono.
std::vector<int16_t> FrameSound(int index) {
  constexpr double Pi = 3.14159265358979323846;
  constexpr double Total = double(Frames) / Fps;
  std::vector<int16_t> pcm(SamplesPerFrame);
  for (int k = 0; k < SamplesPerFrame; ++k) {
    const double t = double(index * SamplesPerFrame + k) / SoundRate;
    const double envelope = std::min(t / 0.4, 1.0) * std::min((Total - t) / 0.8, 1.0);
    double v = 0;
    for (const double hz : {523.25, 659.25, 783.99}) v += std::sin(2 * Pi * hz * t) * std::exp(-t / 1.5);
    pcm[static_cast<size_t>(k)] = static_cast<int16_t>(std::lround(6000 * std::max(envelope, 0.0) * v / 3));
  }
  return pcm;
}

void DrawFrame(TBitmap& frame, int index) {
  const double t = double(index) / Fps;
  Backdrop(frame, t);
  TCanvas& c = frame.Canvas();
  SetBkMode(c.Handle(), TRANSPARENT);

  // Two gold rules open out from the middle.
  const int half = static_cast<int>(130 * Ease(t, 0.1, 1.2));
  if (half > 0) {
    c.Brush()->SetColor(Gold);
    c.FillRect({Width / 2 - half, 82, Width / 2 + half, 84});
    c.FillRect({Width / 2 - half, 158, Width / 2 + half, 160});
  }

  // The title rises out of the backdrop into gold, with a shadow once it is there.
  const double title = Ease(t, 0.4, 1.6);
  c.Font()->SetName("Times New Roman");
  c.Font()->SetStyle(fsBold);
  c.Font()->SetHeight(-static_cast<int>(52 + 8 * title));
  const int top = 120 - c.TextExtent("Ludra").cy / 2;
  if (title > 0.3) CentredText(c, top, "Ludra", MixColour(Brown, DeepBrown, title), 2, 2);
  CentredText(c, top, "Ludra", MixColour(Brown, Gold, title));

  // The subtitle fades in last.
  const double sub = Ease(t, 1.5, 2.3);
  if (sub > 0) {
    c.Font()->SetStyle(0);
    c.Font()->SetHeight(-14);
    CentredText(c, 172, Ru("Мультимедийная энциклопедия"), MixColour(Brown, Cream, sub));
  }
}

}  // namespace

int main(int argc, char** argv) {
  tools::TToolArgs args(argc, argv, Usage, {}, 1, 1);
  if (args.Done()) return args.Status();
  try {
    const AnsiString out = FromNativePath(args.Names()[0]);
    // The folder is made here, so a path through a file is told as such, not as the encoder's
    // failure to open its output.
    const std::filesystem::path folder = std::filesystem::path(args.Names()[0]).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec)) {
      std::fprintf(stderr, "makevideo: cannot create the folder %s: %s\n", folder.c_str(), ec.message().c_str());
      return 1;
    }
    WAVEFORMATEX sound;
    sound.nChannels = 1;
    sound.nSamplesPerSec = SoundRate;
    sound.wBitsPerSample = 16;
    sound.nBlockAlign = 2;
    sound.nAvgBytesPerSec = SoundRate * 2;
    TBitmap frame;
    frame.SetPixelFormat(pf32bit);
    frame.SetSize(Width, Height);
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<uint8_t> track;
    for (int i = 0; i < Frames; ++i) {
      DrawFrame(frame, i);
      pictures.push_back(EncodeJpeg(*frame.Dib(), JpegQuality));
      const std::vector<int16_t> pcm = FrameSound(i);
      for (const int16_t v : pcm) Put16(track, static_cast<uint16_t>(v));
    }
    const std::vector<uint8_t> file = MakeMjpegAvi(Width, Height, Fps, pictures, &sound, track);
    WriteFileAtomically(out, file.data(), file.size());
  } catch (const Exception& e) {
    std::fprintf(stderr, "makevideo: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
