#pragma once
// A picture from an image list (kind -6), and the hotspot (kind -4) that shows another image of
// the list under the mouse and is a hyperlink.
#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

class TCustomImageList;

class TDVBulletItemInfo : public TDVRectItemInfo {
public:
  TDVBulletItemInfo() { StyleNo = dvsBullet; }
  std::string ClassName() const override { return "TDVBulletItemInfo"; }
  void Assign(const platform::TPersistent* source) override;
  bool GetItemFlag(int kind) const override;
  int GetWidth() const override;
  int GetHeight() const override;
  int GetMinWidth(const TDVScreenAndDevice* device) const override;
  void WriteExtraPropertyLines(platform::TStringList& lines) const override;
  bool SetIntProperty(int index, int32_t value) override;
  bool GetIntProperty(int index, int32_t& value) const override;
  // The image shown; hotspots show their hot image under the mouse.
  virtual int32_t GetImageIndex(bool hot) const;
  // The image (the hot one under the mouse), blended with the selection colour when selected.
  void Paint(platform::TCanvas& canvas, int x, int y, uint16_t drawState, TCustomDVData* data) override;
  void SaveRTF(TDVRTFItemContext& context) const override;
  void SaveHTML(TDVHTMLItemContext& context) const override;

  TCustomImageList* ImageList = nullptr;  // not owned
  int32_t ImageIndex = 0;
  bool NoHTMLImageSize = false;
};

class TDVHotspotItemInfo : public TDVBulletItemInfo {
public:
  TDVHotspotItemInfo() { StyleNo = dvsHotspot; }
  std::string ClassName() const override { return "TDVHotspotItemInfo"; }
  void Assign(const platform::TPersistent* source) override;
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override;
  int32_t GetImageIndex(bool hot) const override { return hot ? HotImageIndex : ImageIndex; }

  int32_t HotImageIndex = 0;
};

}  // namespace richdoc
