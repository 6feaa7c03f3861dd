#pragma once
// What the RTF and HTML writers share with nested documents and with the items they ask for their
// pieces: the tables one RTF export builds, the settings of one HTML export, and the place an item
// writes its piece to.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/text/Font.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/rtf/RTFFontTable.h"
#include "richdoc/support/DVColorList.h"
#include "richdoc/support/DVIntegerList.h"

namespace platform {
class TGraphic;
class TStream;
}  // namespace platform

namespace richdoc {

class TCustomDVData;
class TCustomImageList;
class TDVBackground;

// The code page an export names: the sheet's, or the system's when the sheet says 0.
int ResolvedCodePage(int defCodePage);
// The charset a reader should decode text of a font with: DEFAULT_CHARSET stands for the one of
// the code page in use, which is named, since readers take "default" for Western.
platform::TFontCharset ResolvedCharset(platform::TFontCharset charset, int codePage);

// The tables of one RTF export, made by the top-level call and handed to nested documents.
struct TDVRTFTables {
  double TwipsPerPixel = 15;
  TDVRTFFontTable Fonts;
  TDVIntegerList StyleFonts;  // the font-table index of each text style
  TDVColorList Colors;        // index 0 is the "auto" colour
  TDVIntegerList ListFirstOverrides;  // per list style: its number in the override table
  TDVIntegerList RunningOverrides;    // per list style: the override number its last restart took
  std::vector<int32_t> TemplateIDs;
  std::vector<int32_t> ListIDs;
  // The ids only need to differ within one output; a fixed seed keeps the output repeatable.
  std::minstd_rand Random{20061};
  int CheckpointNo = 0;  // unnamed checkpoints are numbered through the whole output

  // Pixels as twips, rounded.
  int Twips(int pixels) const;
  // The colour's index in the colour table; 0 (auto) when it is not there.
  int ColorIndex(platform::TColor color) const;
};

// An item's piece of an RTF export.
struct TDVRTFItemContext {
  platform::TStream& Stream;
  TCustomDVData& Data;
  int ItemNo;
  const platform::AnsiString& Path;  // folder for files a piece writes
  TDVRTFTables& Tables;
  int Level;  // table nesting: 0 in the main document
  TDVRTFOptions Options;
  int ListOverrideNo = 0;  // list markers: the override their paragraph refers to
};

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
