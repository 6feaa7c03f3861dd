#pragma once
// The background of a document view: a colour plus an optional picture drawn stretched, tiled,
// tiled with the scrolled content, or centred. The colour is the caller's; clNone means none.
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"

namespace platform {
class TCanvas;
class TGraphic;
}  // namespace platform

namespace richdoc {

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
  // Takes the picture over.
  void SetImage(std::unique_ptr<platform::TGraphic> image) { FImage = std::move(image); }
  void ClearImage() { FImage.reset(); }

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
  // Where Draw puts the picture: one rectangle for each copy.
  std::vector<platform::TRect> PicturePlaces(const platform::TRect& rect, int height, int width, int scrollY,
                                             int scrollX) const;

private:
  bool HasPicture() const;
  std::unique_ptr<platform::TGraphic> FImage;
};

}  // namespace richdoc
