#pragma once
// A picture in a line (kind -3), and the picture that is a hyperlink (kind -10).
#include <cstdint>
#include <memory>

#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

// The largest size a picture is shown at, either way, in pixels: some 100 inches on the screen,
// wider than any page. A size override is held to it where it is read (stored documents, RTF).
constexpr int32_t DVMaxImageSide = 10000;

class TDVGraphicItemInfo : public TDVRectItemInfo {
public:
  TDVGraphicItemInfo() { StyleNo = dvsPicture; }
  // Takes the picture over.
  TDVGraphicItemInfo(std::unique_ptr<platform::TGraphic> image, uint8_t vAlign);
  std::string ClassName() const override { return "TDVGraphicItemInfo"; }
  // Also new copies of the picture and of its palette copy.
  void Assign(const platform::TPersistent* source) override;
  bool GetItemFlag(int kind) const override;
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override;
  // The size override when set, else the picture's own size.
  int GetWidth() const override;
  int GetHeight() const override;
  int GetMinWidth(const TDVScreenAndDevice* device) const override;
  void WriteExtraPropertyLines(platform::TStringList& lines) const override;
  bool SetIntProperty(int index, int32_t value) override;
  bool GetIntProperty(int index, int32_t& value) const override;
  bool SetStringProperty(int index, const platform::AnsiString& value) override;
  bool GetStringProperty(int index, platform::AnsiString& value) const override;

  // The palette copy when there is one, stretched to the size override.
  void Paint(platform::TCanvas& canvas, int x, int y, uint16_t drawState, TCustomDVData* data) override;
  // Printed through a bitmap: the palette copy when there is one, else the picture. A whole piece
  // whose size override differs from the picture's own size gets the bitmap resized to the
  // picture's size (the printer then has every pixel of it); otherwise the picture is stretched
  // over the bitmap, moved up by the part's first row for a split piece.
  void DrawForPrint(platform::TBitmap& bitmap, const TDVMultiDrawItemPart* part, TCustomDVData* data) override;
  // A metafile prints straight onto the page at its resolution, its spacing scaled as the piece
  // is; other pictures print through a bitmap.
  void Print(platform::TCanvas& canvas, int x, int y, int part, TDVDrawLineInfo* info, TCustomDVData* data) override;
  // A piece printing may split over pages.
  std::unique_ptr<TDVDrawLineInfo> CreateDrawLineInfo() const override;

  // Copies for palette devices are made once (dvpaCreateCopies...); other actions drop the copy.
  void UpdatePalette(TDVPaletteAction action) override;
  void SaveRTF(TDVRTFItemContext& context) const override;
  void SaveHTML(TDVHTMLItemContext& context) const override;

  platform::TGraphic* Image() const { return FImage.get(); }
  void SetImage(std::unique_ptr<platform::TGraphic> value) { FImage = std::move(value); }
  platform::TGraphic* ImageCopy() const { return FImageCopy.get(); }
  void SetImageCopy(std::unique_ptr<platform::TGraphic> value) { FImageCopy = std::move(value); }

  int32_t ImageWidth = 0;  // > 0 overrides the picture's size (at most DVMaxImageSide)
  int32_t ImageHeight = 0;
  bool NoHTMLImageSize = false;
  platform::AnsiString Alt;
  platform::AnsiString ImageFileName;

private:
  std::unique_ptr<platform::TGraphic> FImage;
  std::unique_ptr<platform::TGraphic> FImageCopy;  // the copy with the document's palette
};

class TDVHotGraphicItemInfo : public TDVGraphicItemInfo {
public:
  TDVHotGraphicItemInfo() { StyleNo = dvsHotPicture; }
  TDVHotGraphicItemInfo(std::unique_ptr<platform::TGraphic> image, uint8_t vAlign);
  std::string ClassName() const override { return "TDVHotGraphicItemInfo"; }
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override;
};

// Process-wide hooks an application may replace. DVCreateGraphicHook makes an empty graphic of a
// class (null for an unknown one; by default the graphic registry's); every copy of a picture is
// made through it. DVGraphicAfterImportHook is given each picture an import builds (nothing by
// default).
using TDVCreateGraphicFunction = std::unique_ptr<platform::TGraphic> (*)(const platform::AnsiString& className);
using TDVGraphicAfterImportFunction = void (*)(platform::TGraphic& graphic);
extern TDVCreateGraphicFunction DVCreateGraphicHook;
extern TDVGraphicAfterImportFunction DVGraphicAfterImportHook;

// A new graphic of the same class (made through DVCreateGraphicHook) holding a copy of source;
// null for null.
std::unique_ptr<platform::TGraphic> CopyGraphic(const platform::TGraphic* source);

}  // namespace richdoc
