#pragma once
// What the HTML writer shares with nested documents and with the items it asks for their pieces:
// the settings of one HTML export, and the place an item writes its piece to.
#include <cstdint>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/text/Font.h"
#include "richdoc/base/DVOptions.h"

namespace platform {
class TGraphic;
class TStream;
}  // namespace platform

namespace richdoc {

class TCustomDVData;
class TCustomImageList;
class TDVBackground;

// HTML save options.
using TDVSaveOptions = uint16_t;
enum : TDVSaveOptions {
  dvsoOverrideImages = 0x0001,
  dvsoFirstOnly = 0x0002,
  dvsoMiddleOnly = 0x0004,
  dvsoLastOnly = 0x0008,
  dvsoNoDefaultFont = 0x0010,
  dvsoImageBorder0 = 0x0020,
  dvsoImageSizes = 0x0040,
  dvsoPageBreaksCSS = 0x0080,
  dvsoUseCheckpointsNames = 0x0100,
  dvsoMarkersAsText = 0x0200,
  dvsoInlineCSS = 0x0400,
  dvsoCSSForAllStyles = 0x0800,
  dvsoUseItemImageFileNames = 0x1000,
};

// An image-list picture already written in this export: equal images share its file.
struct TDVHTMLBulletInfo {
  platform::AnsiString FileName;
  platform::TColor BackColor = platform::clNone;
  const TCustomImageList* ImageList = nullptr;
  int ImageIndex = 0;
  const platform::TGraphic* Graphic = nullptr;
};

// The settings of one HTML export; nested documents write with the same ones.
struct TDVHTMLSaveParams {
  platform::AnsiString Path;  // the folder of the page; pictures go there
  platform::AnsiString Title;
  platform::AnsiString ImagesPrefix;  // the start of picture file names
  TDVSaveOptions Options = 0;
  platform::TColor Color = platform::clNone;  // page background; clNone for none
  const TDVBackground* Background = nullptr;
  int LeftMargin = 0;
  int TopMargin = 0;
  int RightMargin = 0;
  int BottomMargin = 0;
  int ImageSaveNo = 0;  // the counter of saved pictures, kept across exports by the caller
  std::vector<platform::AnsiString> CreatedPictures;  // the picture files the export made
  // CSS export only.
  platform::AnsiString ExternalCSS;
  platform::AnsiString ExtraHeadText;
  platform::AnsiString CheckpointPrefix = "DocViewCheckpoint";
  std::vector<TDVHTMLBulletInfo> Bullets;
  int CheckpointNo = 0;  // running number of unnamed anchors
};

// An item's piece of an HTML export.
struct TDVHTMLItemContext {
  platform::TStream& Stream;
  TCustomDVData& Data;
  int ItemNo;
  TDVHTMLSaveParams& Params;
  bool CSS;  // the HTML 4.01 export with a style sheet
};

}  // namespace richdoc
