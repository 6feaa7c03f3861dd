#pragma once
// The document's own storage format: a sequence of text records (a header line and its data
// lines, CR LF after each) holding the items, checkpoints, background, style sheet, layout and
// properties of a document. The writer merges runs of alike text items into one record; the reader
// is a parser of outside data: every number, length and class name is checked where it is read,
// nothing is allocated that the data does not hold, and a damaged file makes it return false.
#include <climits>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/styles/StyleTypes.h"

namespace platform {
class TStream;
}

namespace richdoc {

class TCustomDVData;
class TDVBackground;

// Warning bits of a read.
enum : uint32_t {
  dvfwUnknownPicFmt = 1u << 0,
  dvfwUnknownCtrls = 1u << 1,
  dvfwInvalidStyleNo = 1u << 2,
  dvfwConvLargeImageIdx = 1u << 3,
  dvfwConvToUnicode = 1u << 4,
  dvfwConvFromUnicode = 1u << 5,
  dvfwInvalidPicture = 1u << 6,
  dvfwStyleReadError = 1u << 7,
  dvfwItemsLeftOut = 1u << 8,  // items that could not be kept (tables nested too deep) were left out
  dvfwCutShort = 1u << 9,      // the data ended inside a record (a file cut short); the read failed there
};

// Record kinds that are no items.
constexpr int32_t dvfrCheckpoint = -2;
constexpr int32_t dvfrBackground = -7;
constexpr int32_t dvfrVersion = -8;
constexpr int32_t dvfrBlock = -9;

// Subtypes of the blocks (-9).
enum TDVFBlock : int32_t {
  dvfbTextStyles = 1,
  dvfbParaStyles = 2,
  dvfbLayout = 3,
  dvfbListStyles = 4,
  dvfbDocProperties = 5,
  dvfbMarkers = 6,
};

// The view's margins and widths written with a document; the last four fields are read when the
// block holds them.
struct TDVFLayout {
  int32_t LeftMargin = 0;
  int32_t RightMargin = 0;
  int32_t TopMargin = 0;
  int32_t BottomMargin = 0;
  int32_t MinTextWidth = 0;
  int32_t MaxTextWidth = 0;
  TDVBiDiMode BiDiMode = dvbdUnspecified;
  bool FirstParaPartial = false;
  bool LastParaPartial = false;
  int32_t FirstMarkerListNo = -1;
  int32_t FirstMarkerLevel = 0;
};

struct TDVFSaveOptions {
  bool SelectionOnly = false;
  const TDVFLayout* Layout = nullptr;        // written with dvfoSaveLayout
  const TDVBackground* Background = nullptr;  // written with dvfoSaveBack
  platform::TColor Color = platform::clNone;  // the background colour
};

// The document (or its selection) as DVF; empty for a document without items.
platform::AnsiString SaveDVFToString(TCustomDVData& data, const TDVFSaveOptions& options = {});
// The same appended to out.
void AppendDVF(TCustomDVData& data, platform::AnsiString& out, const TDVFSaveOptions& options = {});
// False when writing raised.
bool SaveDVFToStream(TCustomDVData& data, platform::TStream& stream, const TDVFSaveOptions& options = {});

// Told each record header as it is read, with the number of data lines it announces.
using TDVFRecordEvent = std::function<void(std::string_view header, int32_t lineCount)>;

// What a read inserts and where, and what it reports back.
struct TDVFInsertion {
  int Index = INT_MAX;  // in: where to insert (beyond the item count: appended); out: the first item
  int Count = 0;        // out: further items inserted after the first
  // A whole document is loaded: read style collections replace the sheet's, the layout and the
  // document properties are taken. Otherwise read styles are mapped onto the sheet's.
  bool WholeDocument = false;
  // The editor inserts: text of styles protected against insertion is dropped.
  bool Editor = false;
  TDVFLayout* Layout = nullptr;        // filled with dvfoLoadLayout
  TDVBackground* Background = nullptr;  // filled with dvfoLoadBack
  platform::TColor Color = platform::clNone;  // out: the background colour read (dvfoLoadBack)
  bool NoItems = false;     // out: nothing was inserted (the data held records of other kinds only)
  bool FullFormat = false;  // out: the style sheet took styles in, so all of it must be formatted anew
  TDVFRecordEvent OnRecord;
  // Pixel memory all pictures read may take together; those past it load as invalid pictures.
  int64_t PictureBudget = DVMaxPictureBytes;
};

// Reads DVF and inserts its items. False for damaged data (warnings in the data's DVF warnings);
// the items inserted before the damage stay.
bool InsertDVF(TCustomDVData& data, std::string_view bytes, TDVFInsertion& insertion);
// The same at index; index becomes the first inserted item, count the further ones.
bool InsertDVF(TCustomDVData& data, std::string_view bytes, int& index, int& count);
// Reads the stream from its position to its end.
bool InsertDVFFromStream(TCustomDVData& data, platform::TStream& stream, TDVFInsertion& insertion);
// Clears the document and reads it anew as a whole document.
bool LoadDVFFromStream(TCustomDVData& data, platform::TStream& stream, platform::TColor& color,
                       TDVBackground* background = nullptr, TDVFLayout* layout = nullptr);

// A document nested in another one's stream: a 32-bit byte count, then its DVF. Saving writes the
// active data without background or layout; loading reads exactly that many bytes (false when
// the stream holds fewer) as a whole document, flagged as nested so that its items' after-load
// actions are not run.
bool SaveSubDocumentDVF(TCustomDVData& data, platform::TStream& stream);
// The same appended to out (raises what writing raises).
void AppendSubDocumentDVF(TCustomDVData& data, platform::AnsiString& out);
bool LoadSubDocumentDVF(TCustomDVData& data, platform::TStream& stream);

}  // namespace richdoc
