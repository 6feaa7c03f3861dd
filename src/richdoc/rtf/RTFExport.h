#pragma once
// RTF export of a document: the writer itself is TCustomDVData::SaveRTFToStream; these are the
// pieces the items' own RTF shares with it.
#include "platform/base/AnsiString.h"
#include "richdoc/export/ExportContext.h"

namespace platform {
class TFont;
class TGraphic;
class TStream;
}  // namespace platform

namespace richdoc {

class TDVStyle;

// Character properties of a list level's font: face, effects, size, language, colour.
platform::AnsiString RTFMarkerFontProps(platform::TFont& font, const TDVRTFTables& tables, const TDVStyle& style);

// What a full-line item puts after its paragraph marks inside table cells: nothing in the main
// document, "\intbl\itap1" at the first level, "\itap<n>" deeper.
platform::AnsiString RTFNestingText(int level);

// A picture as "{\pict ...}": JPEG data as it is (with dvrtfSaveJpegAsJpeg), any other picture
// drawn on white as a 24-bit device-independent bitmap. width and height above 0 scale it.
void WriteRTFPicture(platform::TStream& stream, platform::TGraphic& graphic, int width, int height,
                     TDVRTFOptions options);

// The whole document as RTF text (SaveRTFToStream into a string); empty when writing failed.
platform::AnsiString DocumentToRTF(TCustomDVData& data, bool selectionOnly);

}  // namespace richdoc
