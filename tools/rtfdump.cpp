// rtfdump: reads an RTF file with the editor's RTF reader and prints the events it reports, one a
// line, then the font and colour tables and the result of the read.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richedit/rtf/RTFReader.h"
#include "ToolArgs.h"

namespace {

// Handed to TToolArgs in main. The option names are listed a second time there, so a new option
// has to go in both places, and a change to an event's printf has to be carried over to the line
// formats described here.
const char* const Usage =
    "usage: rtfdump [--unicode] [--codepage N] [--props] [--markers] [--progress] [--headers] [--ppi N] FILE.rtf\n"
    "  prints the events the RTF reader reports for FILE.rtf, one a line:\n"
    "    text POSITION \"...\"      8-bit text (bytes of code page 1251 shown as UTF-8, others as \\xNN)\n"
    "    unicode POSITION \"...\"   UTF-16 text, shown as UTF-8 (with --unicode)\n"
    "    table KIND, page, end-parsing, and with the options marker and progress STAGE PERCENT\n"
    "    picture POSITION TYPE WxH pixels PWxPH bytes N (or \"field\" for a field's picture)\n"
    "    object POSITION TYPE WxH bytes N, header|footer start|end\n"
    "  then the font, colour and list tables and \"result N\" (0 success, 1-11 the failure)\n"
    "  --unicode      collect Unicode text (\\u and the typographic character words); without it\n"
    "                 text written as \\uN prints as the fallback the file gives after it, so\n"
    "                 Cyrillic from most writers prints as \"???\"\n"
    "  --codepage N   the code page the reader starts with (default 0, the system's)\n"
    "  --props        each text is followed by its character and paragraph properties\n"
    "  --markers      print the marker update events\n"
    "  --progress     print the progress events (files above 20480 bytes)\n"
    "  --headers      read headers and footers (else they are skipped)\n"
    "  --ppi N        the resolution of picture sizes (default 0, the screen's)\n";

// A value outside the three named ones falls out of the switch and prints as "?", so the caller's
// printf always gets a valid string.
const char* PositionName(richedit::TDVRTFPosition p) {
  switch (p) {
    case richedit::rtf_ts_ContinuePara: return "ContinuePara";
    case richedit::rtf_ts_NewLine: return "NewLine";
    case richedit::rtf_ts_NewPara: return "NewPara";
  }
  return "?";
}

const char* TableEventName(richedit::TDVRTFTableEventKind kind) {
  switch (kind) {
    case richedit::dvf_tbl_TableStart: return "TableStart";
    case richedit::dvf_tbl_TableEnd: return "TableEnd";
    case richedit::dvf_tbl_RowEnd: return "RowEnd";
    case richedit::dvf_tbl_CellEnd: return "CellEnd";
  }
  return "?";
}

void AppendEscaped(std::string& out, unsigned c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, c > 0xFF ? "\\u%04X" : "\\x%02X", c);
  out += buf;
}

// Control characters, quotes and backslashes escaped; code page 1251 bytes as UTF-8.
std::string Printable(std::string_view text, uint32_t codePage) {
  std::string out;
  for (unsigned char c : text) {
    // Bytes from 128 up are decoded only when the code page is 0 or 1251; under 1252 the byte 0xE9
    // prints as \xE9, under 1251 as the Cyrillic letter. The loop variable is unsigned so that
    // these bytes compare as 128 to 255 and not as negative numbers.
    if (c < 32 || c == '"' || c == '\\' || (c >= 128 && codePage != 0 && codePage != 1251))
      AppendEscaped(out, c);
    else
      out += platform::Cp1251ToUtf8(std::string(1, static_cast<char>(c)));
  }
  return out;
}

std::string PrintableWide(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    // The length test comes before text[i + 1] is read, so a high surrogate at the very end counts
    // as unpaired.
    const bool pair = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) {
      out += platform::Utf16ToUtf8(text.substr(i, 2));
      // Steps over the low half, which would otherwise be met again on the next pass and escaped
      // as a lone surrogate.
      ++i;
    } else if (c < 32 || c == '"' || c == '\\' || (c >= 0xD800 && c <= 0xDFFF)) {
      AppendEscaped(out, c);  // a control or a lone surrogate
    } else {
      out += platform::Utf16ToUtf8(std::u16string(1, c));
    }
  }
  return out;
}

// Formats the reader's state as it stands at the moment of the call. The text handlers call it
// while their event is being reported, so the properties are those in force for that text.
// Optional parts appear only when set, which keeps plain text short.
std::string Properties(const richedit::TDVRTFReader& reader) {
  const richedit::TDVRTFReaderState& state = reader.State();
  const richedit::TDVRTFCharProperties& c = state.Chars;
  const richedit::TDVRTFParaProperties& p = state.Para;
  std::string s = "  [f" + std::to_string(c.FontIndex) + " fs" + std::to_string(c.Size);
  if (c.StyleBits & richedit::rtfBold) s += " b";
  if (c.StyleBits & richedit::rtfItalic) s += " i";
  if (c.StyleBits & richedit::rtfUnderline) s += " ul";
  if (c.StyleBits & richedit::rtfStrikeOut) s += " strike";
  if (c.SecondBits & richedit::rtfCaps) s += " caps";
  if (c.Hidden) s += " v";
  // A VShift of 1 is subscript; every other value except 0 prints as superscript.
  if (c.VShift != 0) s += c.VShift == 1 ? " sub" : " super";
  char color[32];
  std::snprintf(color, sizeof color, " cf%08X", c.Color);
  s += color;
  if (c.BackColor != platform::clNone) {
    std::snprintf(color, sizeof color, " bg%08X", c.BackColor);
    s += color;
  }
  s += " lang" + std::to_string(c.Language) + " | q" + std::to_string(p.Alignment) + " li" + std::to_string(p.LeftIndent) +
       " fi" + std::to_string(p.FirstIndent) + " ri" + std::to_string(p.RightIndent);
  if (p.InTable) s += " itap" + std::to_string(p.NestingLevel);
  // The tab list may be absent, so it is tested before it is dereferenced. Each tab prints as
  // position/alignment, for example 720/0.
  if (const auto& tabs = p.FindTabs()) {
    s += " tabs";
    for (const richedit::TDVRTFTab& tab : *tabs) s += " " + std::to_string(tab.Position) + "/" + std::to_string(tab.Align);
  }
  return s + "]";
}

}  // namespace

// Loads the whole file into memory, hooks printing handlers onto the reader and then reads. Event
// lines come out during ReadFromStream, the tables and the result after it, so the handlers and
// settings must all be in place before that call.
int main(int argc, char** argv) {
  // The options marked true take a value. The closing 1, 1 demands exactly one file name, which
  // Names()[0] below relies on.
  const tools::TToolArgs args(argc, argv, Usage,
                              {{"--unicode"}, {"--codepage", true}, {"--props"}, {"--markers"}, {"--progress"}, {"--headers"}, {"--ppi", true}}, 1, 1);
  if (args.Done()) return args.Status();
  uint32_t codePage = 0;
  if (const char* value = args.Value("--codepage")) {
    const std::string text(value);
    // Digits only and at most five of them, so the largest value is 99999 and std::stoul can
    // neither throw nor overflow the 32-bit result. A sign or a space is refused as well.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5)
      return args.Fail("--codepage needs a number");
    codePage = static_cast<uint32_t>(std::stoul(text));
  }
  int ppi = 0;
  if (const char* value = args.Value("--ppi")) {
    const std::string text(value);
    // Four digits cap the value at 9999, which std::stoi can always convert.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 4)
      return args.Fail("--ppi needs a number");
    ppi = std::stoi(text);
  }
  platform::TMemoryStream stream;
  try {
    const std::vector<uint8_t> data = platform::ReadFileBytes(args.Names()[0]);
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    // Back to the first byte, since the reader takes the stream from its current position.
    stream.SetPosition(0);
  } catch (const platform::Exception& e) {
    std::fprintf(stderr, "rtfdump: %s\n", e.what());
    return 1;
  }

  using namespace richedit;
  const bool props = args.Has("--props");
  TDVRTFReader reader;
  reader.DefCodePage = codePage;
  reader.OnNewText = [&](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition position) {
    // The code page is asked for at each event, not taken from the option, so the bytes are shown
    // by the one the reader holds at that point.
    std::printf("text %s \"%s\"%s\n", PositionName(position), Printable(text, r.CodePage()).c_str(),
                props ? Properties(r).c_str() : "");
  };
  // Setting this handler is all that --unicode does.
  if (args.Has("--unicode"))
    reader.OnNewUnicodeText = [&](TDVRTFReader& r, const std::u16string& text, TDVRTFPosition position) {
      std::printf("unicode %s \"%s\"%s\n", PositionName(position), PrintableWide(text).c_str(),
                  props ? Properties(r).c_str() : "");
    };
  reader.PixelsPerInch = ppi;
  reader.OnNewPicture = [](TDVRTFReader&, const TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic>& graphic,
                           TDVRTFPosition position, bool&) {
    // A null picture marks a field's picture: there is no picture record to print type, pixel size
    // or data from, only the graphic. The graphic is passed by reference and left where it is, so
    // ownership does not move here.
    if (!picture) {
      std::printf("picture %s field %s %dx%d\n", PositionName(position), graphic->ClassName(), graphic->Width(), graphic->Height());
      return;
    }
    std::printf("picture %s %d %dx%d pixels %dx%d bytes %zu\n", PositionName(position), picture->Type, graphic->Width(),
                graphic->Height(), picture->PixelWidth, picture->PixelHeight, picture->Data.size());
  };
  reader.OnNewObject = [](TDVRTFReader&, const TDVRTFObject& object, TDVRTFPosition position, bool&) {
    std::printf("object %s %d %dx%d bytes %zu\n", PositionName(position), object.Type, object.Width, object.Height, object.Data.size());
  };
  const bool headers = args.Has("--headers");
  reader.OnHeaderFooter = [headers](TDVRTFReader&, TDVRTFHeaderFooterType type, bool starting, bool& supported) {
    std::printf("%s %s\n", type == rtf_hf_Header ? "header" : "footer", starting ? "start" : "end");
    // Set at the start and at the end event alike. The start and end lines print even without
    // --headers; the flag only decides whether the content between them is read.
    supported = headers;
  };
  reader.OnTable = [](TDVRTFReader&, TDVRTFTableEventKind kind) { std::printf("table %s\n", TableEventName(kind)); };
  reader.OnRequiredPageBreak = [](TDVRTFReader&) { std::printf("page\n"); };
  reader.OnEndParsing = [](TDVRTFReader&) { std::printf("end-parsing\n"); };
  if (args.Has("--markers")) reader.OnUpdateMarker = [](TDVRTFReader&) { std::printf("marker\n"); };
  if (args.Has("--progress"))
    reader.OnProgress = [](TDVRTFReader&, TDVRTFProgressStage stage, uint8_t percent) {
      // Indexed directly by the stage's value, so the order of the names must match the enum and a
      // new stage needs an entry here.
      static constexpr const char* names[] = {"Starting", "Running", "Ending"};
      std::printf("progress %s %d\n", names[stage], percent);
    };

  const TDVRTFResult result = reader.ReadFromStream(stream);
  for (size_t i = 0; i < reader.Fonts().size(); ++i) {
    const TDVRTFFont& font = reader.Fonts()[i];
    // Prints both the slot in the table and the number the file gave the font, as the two can
    // differ. The name is always decoded as 1251, whatever code page the text used.
    std::printf("font %zu: f%d \"%s\" family %d charset %d\n", i, font.Number, Printable(font.Name, 1251).c_str(),
                font.Family, font.Charset);
  }
  for (size_t i = 0; i < reader.Colors().size(); ++i) {
    const TColor color = reader.Colors()[i];
    // The automatic colour is a marker value and not a real colour, so it is named instead of
    // printed in hex.
    if (color == RTFAutoColor)
      std::printf("color %zu: auto\n", i);
    else
      std::printf("color %zu: %06X\n", i, color);
  }
  for (size_t i = 0; i < reader.ListTable().size(); ++i) {
    const TDVRTFList97& list = reader.ListTable()[i];
    std::printf("list %zu: id %d \"%s\" levels %zu\n", i, list.ListId, Printable(list.Name, 1251).c_str(), list.Levels.size());
  }
  for (size_t i = 0; i < reader.ListOverrides().size(); ++i) {
    const TDVRTFListOverride97& over = reader.ListOverrides()[i];
    std::printf("override %zu: ls%d list %d\n", i, over.Number, over.ListIndex);
  }
  // Reached after a failed read too, so the tables above show whatever was gathered before the
  // failure. The exact code appears only in this line; the exit status just tells success from
  // failure.
  std::printf("result %d\n", static_cast<int>(result));
  return result == rtf_ec_OK ? 0 : 1;
}
