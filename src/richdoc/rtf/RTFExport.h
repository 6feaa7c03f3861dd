#pragma once
// RTF export of a document: the writer itself is TCustomDVData::SaveRTFToStream; these are the
// pieces the items' own RTF shares with it.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/rtf/RTFFontTable.h"
#include "richdoc/support/DVColorList.h"
#include "richdoc/support/DVIntegerList.h"

namespace platform {
class TFont;
class TGraphic;
class TStream;
}  // namespace platform

namespace richdoc {

class TCustomDVData;
class TDVStyle;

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
  // Set by an item that ends its paragraph itself (a table's rows end with \row): the next
  // paragraph then opens with \pard alone, without a \par that would make an empty one.
  bool EndedParagraph = false;
};

// Character properties of a list level's font: face, effects, size, language, colour.
platform::AnsiString RTFMarkerFontProps(platform::TFont& font, const TDVRTFTables& tables, const TDVStyle& style);

// What a full-line item puts after its paragraph marks inside table cells: nothing in the main
// document, "\intbl\itap1" at the first level, "\itap<n>" deeper.
platform::AnsiString RTFNestingText(int level);

// A picture as "{\pict ...}": a metafile's own records, JPEG data as it is (with
// dvrtfSaveJpegAsJpeg), any other picture drawn on white as a 24-bit device-independent bitmap.
// width and height above 0 scale it.
void WriteRTFPicture(platform::TStream& stream, platform::TGraphic& graphic, int width, int height,
                     TDVRTFOptions options);

// The whole document as RTF text (SaveRTFToStream into a string); empty when writing failed.
platform::AnsiString DocumentToRTF(TCustomDVData& data, bool selectionOnly);

}  // namespace richdoc
