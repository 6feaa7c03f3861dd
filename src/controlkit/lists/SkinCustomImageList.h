#pragma once
// The image lists the kit's controls draw their faces from: a container whose items hold pictures,
// addressed by a list index L (the item) and an image index I inside it.
#include "controlkit/lists/SkinCustomContainer.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

namespace controlkit {

class TSkinCustomImageList : public TSkinCustomContainer {
public:
  using TSkinCustomContainer::TSkinCustomContainer;
  std::string ClassName() const override { return "TSkinCustomImageList"; }

  TSkinSavePixelFormat DefaultPixelFormat() const { return FDefaultPixelFormat; }
  void SetDefaultPixelFormat(TSkinSavePixelFormat value) { FDefaultPixelFormat = value; }
  int CurrentIndex() const { return FCurrentIndex; }
  void SetCurrentIndex(int value) { FCurrentIndex = value; }

  virtual platform::TCanvas* GetCanvas(int listIndex) = 0;
  virtual void GetImageRect(int listIndex, int imageIndex, platform::TRect& rect) = 0;
  // which 0: width, 1: height; 0 out of range.
  virtual int GetImageSize(int listIndex, int which) = 0;
  virtual int GetImageCount(int listIndex) = 0;
  virtual bool IsValidImage(int listIndex, int imageIndex) = 0;
  virtual void GetBitmap(int listIndex, int imageIndex, platform::TBitmap* target) = 0;
  virtual bool IsMasked(int listIndex) = 0;
  virtual platform::HPALETTE GetPalette(int listIndex) = 0;
  virtual platform::TColor GetTransparentColor(int listIndex, int imageIndex) = 0;
  virtual platform::TColor GetPixel(platform::TPoint point, int listIndex, int imageIndex) = 0;
  virtual void Draw(platform::TCanvas& canvas, int x, int y, int listIndex, int imageIndex) = 0;
  // Image I of item L drawn into rect by the bitmap drawing flags (SkinDraw.h); drawn receives what
  // was painted.
  virtual void DrawInRect(platform::TCanvas& canvas, const platform::TRect& rect, platform::TRect& drawn,
                          int listIndex, int imageIndex, uint16_t flags) = 0;
  // The same through the clip of rect moved by offset when flags has dfClip.
  virtual void DrawOffset(platform::TCanvas& canvas, const platform::TRect& rect, int listIndex, int imageIndex,
                          int32_t offset, uint16_t flags) = 0;

  void Assign(const platform::TPersistent* source) override;

protected:
  bool InRange(int listIndex) const { return listIndex >= 0 && listIndex < GetCount(); }

private:
  TSkinSavePixelFormat FDefaultPixelFormat = spfDefault;
  int FCurrentIndex = 0;
};

}  // namespace controlkit
