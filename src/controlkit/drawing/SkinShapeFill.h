#pragma once
// What a kit face is filled with: a brush bitmap, a brush, a bitmap, the current picture of a
// bitmap list, or a gradient, and how a picture is laid out.
#include <memory>

#include "controlkit/drawing/SkinGradient.h"
#include "controlkit/base/SkinObject.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace controlkit {

enum TSkinFillStyle : uint8_t { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient };
enum TSkinTileMode : uint8_t { tmNone, tmCenter, tmStretch, tmTile };

class TSkinShapeFill : public TSkinObject {
public:
  TSkinShapeFill();
  ~TSkinShapeFill() override;
  TSkinShapeFill(const TSkinShapeFill&) = delete;
  TSkinShapeFill& operator=(const TSkinShapeFill&) = delete;
  std::string ClassName() const override { return "TSkinShapeFill"; }

  platform::TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(const platform::TBitmap* value);
  // The picture a control copies in from its image list.
  platform::TBitmap* ListBitmap() const { return FListBitmap.get(); }
  void SetListBitmap(const platform::TBitmap* value);
  TSkinGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TSkinGradient* value);
  TSkinFillStyle Style() const { return FStyle; }
  void SetStyle(TSkinFillStyle value);
  TSkinTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TSkinTileMode value);

  // The bitmap the bitmap styles draw: Bitmap, or the list bitmap for sfBitmapList.
  platform::TBitmap* BitmapInUse() const { return FStyle == sfBitmapList ? FListBitmap.get() : FBitmap.get(); }
  bool IsTransparentFill() const;
  platform::HPALETTE GetFillPalette() const;

  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString GetSummary() const override;

protected:
  // Copies the shape-fill part of another fill without notifying.
  void CopyShapeFill(const TSkinShapeFill& source);
  // Sets the style without a notification (for a subclass's starting value).
  void InitStyle(TSkinFillStyle value) { FStyle = value; }

private:
  std::unique_ptr<platform::TBitmap> FBitmap;
  std::unique_ptr<platform::TBitmap> FListBitmap;
  std::unique_ptr<TSkinGradient> FGradient;
  TSkinFillStyle FStyle = sfBrush;
  TSkinTileMode FTileMode = tmTile;
};

}  // namespace controlkit
