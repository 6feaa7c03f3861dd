// htmldump: prints the symbol stream the HTML reader makes of a page file, one symbol a line:
// source position, symbol name, heading level, token text and kept attributes.
//   htmldump [--utf8] page.htm
// The page is read as code page 1251 text; --utf8 converts a UTF-8 page first. Output is UTF-8.
#include <cstdio>
#include <cstring>
#include <string>

#include "htmlview/HtmlLexer.h"
#include "htmlview/HtmlTables.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"

using namespace htmlview;

namespace {

// Token text for a terminal: control characters as \xNN, the rest converted to UTF-8.
std::string Printable(const std::string& text) {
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

void PrintSymbol(const THtmlLexer& lexer) {
  const Symb sy = lexer.Sy();
  const auto& positions = lexer.Token().Positions();
  const long pos = IsStartTag(sy) || IsEndTag(sy) || sy == OtherSy ? lexer.TagPos()
                   : positions.empty()                            ? lexer.SourcePos()
                                                                  : positions.front();
  std::printf("%8ld %s", pos, std::string(SymbolName(sy)).c_str());
  if (sy == HSy || sy == HEndSy) std::printf(" level=%d", lexer.HeadingLevel());
  if (!lexer.Token().Empty()) std::printf(" \"%s\"", Printable(lexer.Token().Text()).c_str());
  if (IsStartTag(sy) && KeepsAttributes(sy))
    for (int i = 0; i < lexer.Attributes().Count(); ++i) {
      const TAttribute& a = lexer.Attributes().Items(i);
      std::printf(" %s=\"%s\"(%d)", std::string(SymbolName(a.Symbol)).c_str(), Printable(a.Text).c_str(),
                  a.Value);
    }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool utf8 = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--utf8") == 0) utf8 = true;
    else file = argv[i];
  }
  if (!file) {
    std::fprintf(stderr, "usage: htmldump [--utf8] page.htm\n");
    return 2;
  }
  try {
    const std::vector<uint8_t> bytes = platform::ReadFileBytes(file);
    std::string page(bytes.begin(), bytes.end());
    if (utf8) page = platform::Utf8ToCp1251(page);
    THtmlLexer lexer;
    lexer.BeginDocument(std::move(page));
    lexer.NextChar();
    do {
      lexer.NextSymbol();
      PrintSymbol(lexer);
    } while (lexer.Sy() != EofSy);
  } catch (const EParseError& e) {
    std::printf("error: %s\n", e.what());
    return 1;
  } catch (const platform::Exception& e) {
    std::fprintf(stderr, "htmldump: %s\n", e.what());
    return 1;
  }
  return 0;
}
