// dvfdump: prints the records of a stored document file (each header line with the number of data
// lines it announces) and then the document it loads: one line per item with its kind or text
// style, paragraph style, option bits, tag, checkpoint and text.
//   dvfdump [--string-tags] [--unknown-styles-to-zero] file.dvf
// The default style sheet is used; --string-tags reads tags as strings. Exit status 1 when the
// file cannot be read or does not load.
#include <cstdio>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/styles/DVStyle.h"
#include "ToolArgs.h"

namespace {

const char* const Usage =
    "usage: dvfdump [--string-tags] [--unknown-styles-to-zero] FILE\n"
    "  prints the records of a DVF file and the items of the document it loads\n";

// Control characters and quotes as \xNN, the rest converted to UTF-8.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 32 || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += platform::Cp1251ToUtf8(std::string(1, static_cast<char>(c)));
    }
  }
  return out;
}

std::string TagText(const richdoc::TDVTag& tag, bool strings) {
  if (!strings) return std::to_string(tag.Value);
  return tag.Text ? "\"" + Printable(*tag.Text) + "\"" : std::string("none");
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {{"--string-tags"}, {"--unknown-styles-to-zero"}}, 1, 1);
  if (args.Done()) return args.Status();
  const bool strings = args.Has("--string-tags");
  std::string bytes;
  try {
    const std::vector<uint8_t> data = platform::ReadFileBytes(args.Names()[0]);
    bytes.assign(data.begin(), data.end());
  } catch (const platform::Exception& e) {
    std::fprintf(stderr, "dvfdump: %s\n", e.what());
    return 1;
  }
  richdoc::TDVStyle style(nullptr);
  richdoc::TPlainDVData doc(&style);
  if (strings) doc.SetOptions(richdoc::dvoTagsArePChars);
  if (args.Has("--unknown-styles-to-zero")) doc.SetDVFOptions(richdoc::dvfoConvUnknownStylesToZero);
  int index = 0, count = 0;
  std::printf("records:\n");
  const bool ok = richdoc::InsertDVF(doc, bytes, index, count, [](std::string_view header, int32_t lines) {
    std::printf("  %s  (%d lines)\n", Printable(header).c_str(), lines);
  });
  std::printf("items: %d\n", doc.GetItemCount());
  for (int i = 0; i < doc.GetItemCount(); ++i) {
    const richdoc::TCustomDVItemInfo& item = *doc.GetItem(i);
    std::printf("  %d: style %d para %d options %d tag %s", i, item.StyleNo, item.ParaNo, item.ItemOptions,
                TagText(item.Tag, strings).c_str());
    if (const richdoc::TDVCPInfo* cp = item.Checkpoint()) std::printf(" checkpoint \"%s\"", Printable(cp->Name).c_str());
    std::printf(" \"%s\"\n", Printable(doc.GetItemTextRaw(i)).c_str());
  }
  if (const richdoc::TDVCPInfo* cp = doc.NotAddedCP()) std::printf("end checkpoint \"%s\"\n", Printable(cp->Name).c_str());
  std::printf("warnings: %u\n", doc.GetDVFWarnings());
  if (!ok) {
    std::printf("error: the file does not load\n");
    return 1;
  }
  return 0;
}
