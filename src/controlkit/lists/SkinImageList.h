#pragma once
// Image lists whose items are strips of equal-size images, each strip with an optional monochrome
// mask (1 where the image is transparent). Controls address image I of item L.
#include <memory>
#include <vector>

#include "controlkit/lists/SkinCustomImageList.h"

namespace controlkit {

enum TSkinDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TSkinImageType : uint8_t { itImage, itMask };

// The widest strip an item may hold, in pixels.
constexpr int MaxStripWidth = 32768;

class TSkinImageListItem : public TSkinListItem {
public:
  TSkinImageListItem();
  std::string ClassName() const override { return "TSkinImageListItem"; }

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // A value of 0 or less, or the current one, is ignored; otherwise the item is cleared.
  void SetWidth(int32_t value);
  void SetHeight(int32_t value);
  int32_t AllocBy() const { return FAllocBy; }
  void SetAllocBy(int32_t value) { FAllocBy = value; }
  bool Masked() const { return FMasked; }
  void SetMasked(bool value);
  platform::TColor BkColor() const { return FBkColor; }
  void SetBkColor(platform::TColor value) { FBkColor = value; }
  platform::TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(platform::TColor value) { FBlendColor = value; }
  TSkinDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TSkinDrawingStyle value) { FDrawingStyle = value; }
  TSkinImageType ImageType() const { return FImageType; }
  void SetImageType(TSkinImageType value) { FImageType = value; }
  TSkinSavePixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TSkinSavePixelFormat value) { FPixelFormat = value; }
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool value) { FShareImages = value; }

  int Count() const { return static_cast<int>(FPositions.size()); }
  int UsedWidth() const { return FUsedWidth; }
  platform::TBitmap& Strip() { return *FStrip; }
  platform::TBitmap& MaskStrip() { return *FMask; }
  // x of image I in the strip.
  int ImageX(int index) const { return static_cast<int>(FPositions[static_cast<size_t>(index)] & 0xFFFF); }
  platform::TRect ImageRect(int index) const;

  // Appends the images of another item of the same image size (EInvalidGraphicOperation "Invalid
  // image size", or "Too many images" past MaxStripWidth); the item is unchanged on an error.
  void AddImages(TSkinImageListItem& other);
  // Draws image I at (x, y) by the drawing style.
  void Draw(platform::TCanvas& canvas, int x, int y, int index);

  void Clear() override;
  bool IsEmpty() const override { return FPositions.empty(); }
  uint8_t GetFlags() const override;
  void LoadFromStream(platform::TStream& stream) override;
  void SaveToStream(platform::TStream& stream) override;
  void Assign(const platform::TPersistent* source) override;
  // The older stored-form property "Bitmap": the image count, the strip and the mask, as in the
  // record. Only read, never written.
  void ReadBitmapProperty(platform::TStream& stream);

private:
  // The record's part after the item fields: the strip of `count` images and the mask.
  void ReadStrips(platform::TStream& stream, int32_t count);
  void ResetMask();
  void BuildPositions(int count);
  void DrawMasked(platform::TCanvas& canvas, int x, int y, const platform::TRect& source);

  int32_t FWidth = 16;
  int32_t FHeight = 16;
  int32_t FAllocBy = 4;
  bool FMasked = false;
  platform::TColor FBkColor = platform::clNone;
  platform::TColor FBlendColor = platform::clNone;
  TSkinDrawingStyle FDrawingStyle = dsNormal;
  TSkinImageType FImageType = itImage;
  TSkinSavePixelFormat FPixelFormat = spfDefault;
  bool FShareImages = false;
  std::unique_ptr<platform::TBitmap> FStrip;
  std::unique_ptr<platform::TBitmap> FMask;
  int FUsedWidth = 0;
  std::vector<uint32_t> FPositions;
};

class TSkinImageList : public TSkinCustomImageList {
public:
  explicit TSkinImageList(platform::TComponent* owner = nullptr) : TSkinCustomImageList(ltImageList, owner) {}
  std::string ClassName() const override { return "TSkinImageList"; }
  TSkinImageListItem* Items(int index) const { return static_cast<TSkinImageListItem*>(GetItem(index)); }

  platform::TCanvas* GetCanvas(int listIndex) override;
  void GetImageRect(int listIndex, int imageIndex, platform::TRect& rect) override;
  int GetImageSize(int listIndex, int which) override;
  int GetImageCount(int listIndex) override;
  bool IsValidImage(int listIndex, int imageIndex) override;
  void GetBitmap(int listIndex, int imageIndex, platform::TBitmap* target) override;
  bool IsMasked(int listIndex) override;
  platform::HPALETTE GetPalette(int listIndex) override;
  platform::TColor GetTransparentColor(int listIndex, int imageIndex) override;
  platform::TColor GetPixel(platform::TPoint point, int listIndex, int imageIndex) override;
  void Draw(platform::TCanvas& canvas, int x, int y, int listIndex, int imageIndex) override;
  // Masked items draw through the mask; others leave out the colour of the image's bottom-left pixel
  // when the flags ask for transparency.
  void DrawInRect(platform::TCanvas& canvas, const platform::TRect& rect, platform::TRect& drawn, int listIndex,
                  int imageIndex, uint16_t flags) override;
  void DrawOffset(platform::TCanvas& canvas, const platform::TRect& rect, int listIndex, int imageIndex,
                  int32_t offset, uint16_t flags) override;

  // Copies items, DefaultCompressed and DefaultPixelFormat and resets the current index.
  void Assign(const platform::TPersistent* source) override;

protected:
  std::unique_ptr<TSkinListItem> CreateItem() override { return std::make_unique<TSkinImageListItem>(); }
  void InitItem(TSkinListItem& item) override;

private:
  TSkinImageListItem* ItemAt(int listIndex) const { return InRange(listIndex) ? Items(listIndex) : nullptr; }
};

}  // namespace controlkit
