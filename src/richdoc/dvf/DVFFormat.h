#pragma once
// The document's own storage format: a sequence of text records (a header line and its data
// lines, CR LF after each) holding the items, checkpoints and blocks of a document. The writer
// merges runs of alike text items into one record; the reader is a parser of outside data: every
// number is checked where it is read and a damaged file makes it return false.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/base/AnsiString.h"

namespace platform {
class TStream;
}

namespace richdoc {

class TCustomDVData;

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
};

// Record kinds that are no items.
constexpr int32_t dvfrCheckpoint = -2;
constexpr int32_t dvfrBackground = -7;
constexpr int32_t dvfrVersion = -8;
constexpr int32_t dvfrBlock = -9;

// The document (or its selection) as DVF; empty for a document without items.
platform::AnsiString SaveDVFToString(TCustomDVData& data, bool selectionOnly);
// False when writing raised.
bool SaveDVFToStream(TCustomDVData& data, platform::TStream& stream, bool selectionOnly);

// Told each record header as it is read, with the number of data lines it announces.
using TDVFRecordEvent = std::function<void(std::string_view header, int32_t lineCount)>;

// Reads DVF and inserts its items at index (beyond the item count: appended). index becomes the
// first inserted item, count the number of further items. False for damaged data; the items
// inserted before the damage stay.
bool InsertDVF(TCustomDVData& data, std::string_view bytes, int& index, int& count,
               const TDVFRecordEvent& onRecord = {});
// Reads the stream from its position to its end.
bool InsertDVFFromStream(TCustomDVData& data, platform::TStream& stream, int& index, int& count);
// Clears the document and reads it anew.
bool LoadDVFFromStream(TCustomDVData& data, platform::TStream& stream);

}  // namespace richdoc
