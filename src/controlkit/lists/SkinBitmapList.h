#pragma once
// The bitmap list every skinned button takes its pictures from: one bitmap per item, filled from a
// ".bml" list file. An empty item can load its picture on first use from the container's Source.
#include <memory>

#include "controlkit/lists/SkinCustomImageList.h"

namespace controlkit {

class TSkinBitmapListItem : public TSkinListItem {
public:
  TSkinBitmapListItem();
  std::string ClassName() const override { return "TSkinBitmapListItem"; }

  // The picture; an empty one is first looked for where the container's Source says.
  platform::TBitmap* Bitmap();
  // The bitmap as held, never loaded.
  platform::TBitmap& StoredBitmap() { return *FBitmap; }
  // Copies the given bitmap.
  void SetBitmap(const platform::TBitmap* value);
  TSkinSavePixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TSkinSavePixelFormat value);

  void Clear() override;
  bool IsEmpty() const override { return FBitmap->Empty(); }
  uint8_t GetFlags() const override;
  void LoadFromStream(platform::TStream& stream) override;
  void SaveToStream(platform::TStream& stream) override;
  void Assign(const platform::TPersistent* source) override;

private:
  void LoadFromSource();
  std::unique_ptr<platform::TBitmap> FBitmap;
  TSkinSavePixelFormat FPixelFormat = spfDefault;
};

class TSkinBitmapList : public TSkinCustomImageList {
public:
  explicit TSkinBitmapList(platform::TComponent* owner = nullptr) : TSkinCustomImageList(ltBitmapList, owner) {}
  std::string ClassName() const override { return "TSkinBitmapList"; }
  TSkinBitmapListItem* Items(int index) const { return static_cast<TSkinBitmapListItem*>(GetItem(index)); }

  platform::TCanvas* GetCanvas(int listIndex) override;
  void GetImageRect(int listIndex, int imageIndex, platform::TRect& rect) override;
  int GetImageSize(int listIndex, int which) override;
  int GetImageCount(int listIndex) override;
  bool IsValidImage(int listIndex, int imageIndex) override;
  void GetBitmap(int listIndex, int imageIndex, platform::TBitmap* target) override;
  bool IsMasked(int) override { return false; }
  platform::HPALETTE GetPalette(int listIndex) override;
  platform::TColor GetTransparentColor(int listIndex, int imageIndex) override;
  platform::TColor GetPixel(platform::TPoint point, int listIndex, int imageIndex) override;
  // The bitmap at (x, y) in its own size.
  void Draw(platform::TCanvas& canvas, int x, int y, int listIndex, int imageIndex) override;
  // The bitmap with its transparent colour and the flags.
  void DrawInRect(platform::TCanvas& canvas, const platform::TRect& rect, platform::TRect& drawn, int listIndex,
                  int imageIndex, uint16_t flags) override;
  void DrawOffset(platform::TCanvas& canvas, const platform::TRect& rect, int listIndex, int imageIndex,
                  int32_t offset, uint16_t flags) override;

protected:
  std::unique_ptr<TSkinListItem> CreateItem() override { return std::make_unique<TSkinBitmapListItem>(); }
  void InitItem(TSkinListItem& item) override;

private:
  // Item L's bitmap, or null out of range.
  platform::TBitmap* BitmapAt(int listIndex);
};

}  // namespace controlkit
