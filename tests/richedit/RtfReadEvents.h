#pragma once
// Reads RTF text with the editor's reader and writes down its text and table events, one string
// each: "N:text" (N, L, C: new paragraph, new line, continued paragraph), "U N:text" for Unicode
// text as UTF-8, "table start|end|row|cell", "page".
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "richedit/rtf/RTFReader.h"

namespace rtf_test {

struct TRtfRead {
  richedit::TDVRTFResult Result = richedit::rtf_ec_OK;
  std::vector<std::string> Events;
};

inline const char* RtfPositionLetter(richedit::TDVRTFPosition p) {
  return p == richedit::rtf_ts_NewPara ? "N:" : p == richedit::rtf_ts_NewLine ? "L:" : "C:";
}

// Binds the events of reader that write into read.Events (Unicode text only with unicode).
inline void BindRtfEvents(richedit::TDVRTFReader& reader, TRtfRead& read, bool unicode) {
  using namespace richedit;
  reader.OnNewText = [&read](TDVRTFReader&, const platform::AnsiString& text, TDVRTFPosition p) {
    read.Events.push_back(RtfPositionLetter(p) + text);
  };
  if (unicode)
    reader.OnNewUnicodeText = [&read](TDVRTFReader&, const std::u16string& text, TDVRTFPosition p) {
      read.Events.push_back(std::string("U ") + RtfPositionLetter(p) + platform::Utf16ToUtf8(text));
    };
  reader.OnTable = [&read](TDVRTFReader&, TDVRTFTableEventKind kind) {
    static constexpr const char* names[] = {"table start", "table end", "table row", "table cell"};
    read.Events.push_back(names[kind]);
  };
  reader.OnRequiredPageBreak = [&read](TDVRTFReader&) { read.Events.push_back("page"); };
}

inline richedit::TDVRTFResult ReadRtfWith(richedit::TDVRTFReader& reader, std::string_view rtf) {
  platform::TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  stream.SetPosition(0);
  return reader.ReadFromStream(stream);
}

inline TRtfRead ReadRtf(std::string_view rtf, bool unicode = false) {
  TRtfRead read;
  richedit::TDVRTFReader reader;
  BindRtfEvents(reader, read, unicode);
  read.Result = ReadRtfWith(reader, rtf);
  return read;
}

}  // namespace rtf_test
