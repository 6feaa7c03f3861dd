#pragma once
// Everything the viewer keeps once per program: the colour depth it prepares pictures for, the
// program palette (8-bit depths only), the picture cache, the stock pictures, the screen cursors
// and the shared delayed-picture stream. Tests make a fresh one, at 8 bits to exercise the
// palette paths.
#include <array>
#include <memory>

#include "htmlview/images/ImageCache.h"
#include "htmlview/images/StockPictures.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Palette.h"
#include "platform/ui/windows/WinTypes.h"

namespace htmlview {

class TViewerContext {
public:
  // screenBits: the screen's bits per pixel times planes (0: ask the screen).
  explicit TViewerContext(int screenBits = 0);
  ~TViewerContext();
  TViewerContext(const TViewerContext&) = delete;
  TViewerContext& operator=(const TViewerContext&) = delete;

  // 4 for 4 bits or fewer, 24 above 8, else 8.
  int ColorBits() const { return FColorBits; }
  // The program palette at 8 bits or fewer; 0 otherwise.
  platform::HPALETTE ThePalette() const { return FPalette; }
  // A new palette with the program palette's entries (0 when there is none); the caller owns it.
  platform::HPALETTE CopyPalette() const;

  TStringBitmapList& BitmapList() { return FBitmapList; }
  // The stream the application hands back from a picture request to say "later".
  platform::TMemoryStream* DelayedImageStream() { return &FDelayedImageStream; }
  // The stock picture with that number (spWaiting, spError, spMark) and the error picture's mask.
  platform::TBitmap* StockPicture(int id);
  platform::TBitmap* ErrorMask() { return FPictures.ErrorMask.get(); }
  // Screen cursors 1..5 (made on first use); 0 for another number.
  platform::HCURSOR Cursor(int number);

private:
  int FColorBits = 24;
  platform::HPALETTE FPalette = 0;
  TStringBitmapList FBitmapList;
  platform::TMemoryStream FDelayedImageStream;
  TStockPictures FPictures;
  std::array<platform::HCURSOR, 6> FCursors{};
};

// The program's context, made on first use at the screen's depth.
TViewerContext& ViewerContext();
// Replaces the program's context with a fresh one (screenBits as for the constructor).
void ResetViewerContext(int screenBits = 0);

// The colour depth the viewer uses for a screen of that many bits.
int ColorBitsForScreen(int screenBits);
// The 256 entries of the program palette: the system palette with a colour cube and greys of
// the viewer's own in entries 10..245.
std::vector<platform::PALETTEENTRY> ProgramPaletteEntries();

}  // namespace htmlview
