#pragma once
// The background of a document view: a colour plus an optional picture drawn stretched, tiled,
// tiled with the scrolled content, or centred. The colour is the caller's; clNone means none.
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Palette.h"
#include "platform/gfx/drawing/Colour.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/util/DeviceUtils.h"

namespace platform {
class TCanvas;
class TGraphic;
}  // namespace platform

namespace richdoc {

class TCustomDVData;

enum TBackgroundStyle : uint8_t { bsNoBitmap, bsStretched, bsTiled, bsTiledAndScrolled, bsCentered };
enum TDVItemBackgroundStyle : uint8_t { dvbsColor, dvbsStretched, dvbsTiled, dvbsCentered };

// Indices of the tiles of size `size` covering lo..hi: floor division, so that tiles left of or
// above the origin are counted too.
struct TDVTileRange {
  int First = 0;
  int Last = 0;
};
TDVTileRange TileRange(int lo, int hi, int size);

class TDVBackground {
public:
  TDVBackground() = default;
  ~TDVBackground();
  TDVBackground(const TDVBackground&) = delete;
  TDVBackground& operator=(const TDVBackground&) = delete;

  TBackgroundStyle Style = bsNoBitmap;
  platform::TGraphic* Image() const { return FImage.get(); }
  // The copy made for a palette display mode; painting prefers it.
  platform::TGraphic* PaletteCopy() const { return FPaletteCopy.get(); }
  // Takes the picture over (SetImage with Copy false) or copies it (Copy true); either way the
  // palette copy is made again for the document's palette mode. The current picture: nothing.
  void SetImage(std::unique_ptr<platform::TGraphic> image, TCustomDVData* data = nullptr,
                platform::HPALETTE palette = 0);
  void SetImage(const platform::TGraphic& graphic, TCustomDVData* data, platform::HPALETTE palette = 0);
  void ClearImage();
  // Drops the palette copy and, with a picture and a palette, gives the picture the palette or
  // makes the copy that takes it (a JPEG picture copied into a bitmap with dvpaCreateCopiesEx).
  void UpdatePalette(TDVPaletteAction action, platform::HPALETTE palette);

  TDVItemBackgroundStyle GetItemBackgroundStyle() const;
  void SetItemBackgroundStyle(TDVItemBackgroundStyle value);
  bool IsColorOnly() const;
  bool HasVisibleImage() const;
  // The picture stays where it is while the content scrolls.
  bool IsPictureFixed() const;

  // Paints rect (moved by -offsetX, -offsetY) of an area width x height scrolled by scrollX,
  // scrollY. With clip, drawing is limited to rect and rect's top-left becomes (0, 0).
  void Draw(platform::TCanvas& canvas, platform::TRect rect, bool clip, platform::TColor color, int height, int width,
            int offsetY, int offsetX, int scrollY, int scrollX);
  // Prints rect (device pixels) of a background whose whole area is pageRect (document pixels,
  // scaled to the device by scale): the colour, then the picture made into a bitmap of its size
  // on the colour and printed in tiles of its scaled size. A transparent picture without a
  // colour is drawn over what the page already has.
  void Print(platform::TCanvas& canvas, const platform::TRect& rect, TCustomDVData* data, platform::HPALETTE palette,
             platform::TColor color, const TDVScreenAndDevice& scale, const platform::TRect& pageRect);
  // Where Print puts the picture, relative to rect's top-left.
  std::vector<platform::TRect> PrintPlaces(const platform::TRect& rect, const TDVScreenAndDevice& scale,
                                           const platform::TRect& pageRect) const;
  // Where Draw puts the picture: one rectangle for each copy.
  std::vector<platform::TRect> PicturePlaces(const platform::TRect& rect, int height, int width, int scrollY,
                                             int scrollX) const;

private:
  bool HasPicture() const;
  platform::TGraphic* Shown() const { return FPaletteCopy ? FPaletteCopy.get() : FImage.get(); }
  std::unique_ptr<platform::TGraphic> FImage;
  std::unique_ptr<platform::TGraphic> FPaletteCopy;
};

}  // namespace richdoc
