/*
 * Paints the viewer's small fixed pictures pixel by pixel, so no image resources are needed. Each
 * drawing function fills a fresh TDib, Over wraps it in a bitmap, and the TStockPictures
 * constructor does this for all four at once.
 */
#include "htmlview/images/StockPictures.h"

#include "platform/gfx/bitmaps/Dib.h"

namespace htmlview {

using platform::TBitmap;
using platform::TDib;

namespace {

constexpr platform::TColor Face = platform::RGB(0xC0, 0xC0, 0xC0);
constexpr platform::TColor Shadow = platform::RGB(0x80, 0x80, 0x80);
constexpr platform::TColor Light = platform::RGB(0xFF, 0xFF, 0xFF);

std::unique_ptr<TBitmap> Over(std::shared_ptr<TDib> dib) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetHandle(platform::RegisterGdiObject(std::move(dib)));
  return bitmap;
}

// A sunken frame round the edge of a size x size picture.
void Frame(TDib& dib) {
  // The width serves for both directions, so the picture must be square. The light edges overwrite
  // the dark ones at (15, 15), but at (15, 0) and (0, 15) the last round puts Shadow over the
  // Light of the first.
  const int n = dib.Width();
  for (int i = 0; i < n; ++i) {
    dib.SetPixelValue(i, 0, dib.ColorToValue(Shadow));
    dib.SetPixelValue(0, i, dib.ColorToValue(Shadow));
    dib.SetPixelValue(i, n - 1, dib.ColorToValue(Light));
    dib.SetPixelValue(n - 1, i, dib.ColorToValue(Light));
  }
}

std::shared_ptr<TDib> WaitingPicture() {
  auto dib = TDib::Create(16, 16, 24);
  dib->Fill(Face);
  Frame(*dib);
  return dib;
}

// A frame with a red cross; the corners outside the frame's dent are transparent.
std::shared_ptr<TDib> ErrorPicture() {
  auto dib = TDib::Create(16, 16, 24);
  dib->Fill(Face);
  Frame(*dib);
  const uint32_t red = dib->ColorToValue(platform::RGB(0xFF, 0, 0));
  // Both strokes stay within 4..11, clear of the frame: i = 4 sets (4, 4) and (11, 4).
  for (int i = 4; i < 12; ++i) {
    dib->SetPixelValue(i, i, red);
    dib->SetPixelValue(15 - i, i, red);
  }
  return dib;
}

std::shared_ptr<TDib> ErrorMaskPicture() {
  auto dib = TDib::Create(16, 16, 1);
  return dib;  // all opaque
}

std::shared_ptr<TDib> MarkPicture() {
  auto dib = TDib::Create(8, 8, 24);
  dib->Fill(Light);
  const uint32_t dark = dib->ColorToValue(platform::clNavy);
  // Pixels 2 to 5 each way give a 4 x 4 square with a border of two.
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) dib->SetPixelValue(x, y, dark);
  return dib;
}

}  // namespace

TStockPictures::TStockPictures()
    : Waiting(Over(WaitingPicture())), Error(Over(ErrorPicture())), ErrorMask(Over(ErrorMaskPicture())),
      Mark(Over(MarkPicture())) {}

}  // namespace htmlview
