#pragma once
// What an item that stores itself in DVF is given by the writer: the item's place, the header as
// the writer makes it for every record, and the lines of the record.
#include <functional>
#include <string_view>

#include "platform/base/AnsiString.h"

namespace richdoc {

class TCustomDVData;

class TDVFRecordWriter {
public:
  virtual ~TDVFRecordWriter() = default;
  virtual TCustomDVData& Data() const = 0;
  virtual int ItemNo() const = 0;
  // 2 when binary data is written, 0 for hex.
  virtual int DataFormat() const = 0;
  // "StyleNo LineCount ParaNo Options DataFormat Tag" of the item, then its header extra.
  virtual platform::AnsiString Header(int lineCount, int dataFormat) const = 0;
  // One line; line breaks and NUL inside it are replaced, as in every record.
  virtual void Line(std::string_view text) = 0;
  // The record's last line: the bytes as hex, or with DataFormat 2 a 4-byte length and the bytes
  // right after the line before.
  virtual void DataLine(std::string_view bytes) = 0;
  // The same with the bytes appended by `append` to the buffer it is given (in binary form the
  // writer's own output, so that large data is not copied).
  virtual void DataLine(const std::function<void(platform::AnsiString&)>& append) = 0;
};

}  // namespace richdoc
