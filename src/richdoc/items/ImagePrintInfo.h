#pragma once
// The printed piece of a picture or a control split over pages: each part shows a band of the
// item's own rows. A cut leaves both parts at least the item's MinHeightOnPage high when that is
// set; without it a piece that does not fit where it starts moves whole to the next page, and is
// cut only where it is taller than a page.
#include "richdoc/support/MultiDrawItemInfo.h"

namespace richdoc {

class TDVRectItemInfo;

class TDVImagePrintPart : public TDVMultiDrawItemPart {
public:
  int GetImageTop() const override { return ImgTop; }
  int32_t ImgTop = 0;     // first row of the item's box (spacing excluded) the part shows
  int32_t ImgHeight = 0;  // rows it shows
};

class TDVMultiImagePrintInfo : public TDVMultiDrawItemInfo {
public:
  explicit TDVMultiImagePrintInfo(const TDVRectItemInfo& item) : FItem(item) {}
  TDVImagePrintPart* ImagePart(int index) const { return static_cast<TDVImagePrintPart*>(Part(index)); }

  bool InitSplit() override;
  bool CanSplitFirst(int available) override;
  // EDocViewError "Internal printing error" when there is no part to cut.
  bool SplitLast(int available) override;

private:
  // Device pixels of the item's spacing and of its minimum height on a page.
  int SpacingY() const;
  int MinHeightY() const;
  // The row of the item's box at a device y of the piece.
  int RowAt(int y) const;

  const TDVRectItemInfo& FItem;
};

}  // namespace richdoc
