#include "controlkit/drawing/SkinEffects.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/Rounding.h"

namespace controlkit {

using platform::TBitmap;
using platform::TPoint;
using platform::TRect;

namespace {

void Require24(TBitmap& bmp, const char* name) {
  if (bmp.PixelFormat() != platform::pf24bit)
    throw ESkinWrongPixelFormat(std::string("Wrong PixelFormat in ") + name + " bitmap!");
}

// The part of the rectangle that lies in the source and, moved to the point, in the destination.
TRect Usable(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  TRect r = rect;
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min({r.Right, source.Width(), rect.Left + dest.Width() - at.X});
  r.Bottom = std::min({r.Bottom, source.Height(), rect.Top + dest.Height() - at.Y});
  r.Left = std::max(r.Left, rect.Left - at.X);
  r.Top = std::max(r.Top, rect.Top - at.Y);
  return r;
}

// Copies the rectangle's rows aside (so source and destination may be one bitmap), lets `edit`
// change each row, and writes them at the point; `upsideDown` writes them in reverse order.
template <typename Edit>
void Transform(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at, bool upsideDown, Edit edit) {
  Require24(source, "Source");
  Require24(dest, "Target");
  const TRect r = Usable(source, rect, dest, at);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const size_t rowBytes = static_cast<size_t>(r.Width()) * 3;
  std::vector<std::vector<uint8_t>> rows;
  rows.reserve(r.Height());
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* p = source.ScanLine(y) + static_cast<size_t>(r.Left) * 3;
    rows.emplace_back(p, p + rowBytes);
  }
  if (upsideDown) std::reverse(rows.begin(), rows.end());
  const int dx = at.X + (r.Left - rect.Left), dy = at.Y + (r.Top - rect.Top);
  for (int i = 0; i < r.Height(); ++i) {
    edit(rows[i].data(), r.Width());
    std::copy(rows[i].begin(), rows[i].end(), dest.ScanLine(dy + i) + static_cast<size_t>(dx) * 3);
  }
}

template <typename Channel>
void PerChannel(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at, Channel channel) {
  Transform(source, rect, dest, at, false, [&](uint8_t* row, int width) {
    for (int i = 0; i < width * 3; ++i) row[i] = channel(row[i]);
  });
}

std::array<uint8_t, 256> Weights(double factor) {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(platform::Round(factor * i));
  return t;
}

}  // namespace

void MirrorLeftRight(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  Transform(source, rect, dest, at, false, [](uint8_t* row, int width) {
    for (int i = 0; i < width / 2; ++i) std::swap_ranges(row + i * 3, row + i * 3 + 3, row + (width - 1 - i) * 3);
  });
}

void MirrorTopBottom(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  Transform(source, rect, dest, at, true, [](uint8_t*, int) {});
}

void GrayScale(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  static const auto red = Weights(0.3), green = Weights(0.59), blue = Weights(0.11);
  Transform(source, rect, dest, at, false, [](uint8_t* row, int width) {
    for (int i = 0; i < width; ++i) {
      uint8_t* p = row + i * 3;
      const uint8_t g = static_cast<uint8_t>(std::min(255, red[p[2]] + green[p[1]] + blue[p[0]]));
      p[0] = p[1] = p[2] = g;
    }
  });
}

void InvertColors(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  PerChannel(source, rect, dest, at, [](uint8_t v) { return static_cast<uint8_t>(255 - v); });
}

void AdjustBrightness(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at, int amount) {
  PerChannel(source, rect, dest, at, [amount](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + amount, 0, 255)); });
}

void BlendBitmaps(TBitmap& source1, TBitmap& source2, const TRect& rect, TBitmap& target, TPoint at, double factor) {
  Require24(source1, "Source 1");
  Require24(source2, "Source 2");
  Require24(target, "Target");
  std::array<int, 511> table{};
  for (int i = 0; i < 511; ++i) table[i] = static_cast<int>(platform::Round(factor * (i - 255)));
  TRect r = Usable(source1, rect, target, at);
  r.Right = std::min(r.Right, source2.Width());
  r.Bottom = std::min(r.Bottom, source2.Height());
  if (r.Width() <= 0 || r.Height() <= 0) return;
  Transform(source1, r, target, {at.X + (r.Left - rect.Left), at.Y + (r.Top - rect.Top)}, false,
            [&, y = r.Top](uint8_t* row, int width) mutable {
              const uint8_t* s2 = source2.ScanLine(y++) + static_cast<size_t>(r.Left) * 3;
              for (int i = 0; i < width * 3; ++i) row[i] = static_cast<uint8_t>(s2[i] + table[row[i] - s2[i] + 255]);
            });
}

}  // namespace controlkit
