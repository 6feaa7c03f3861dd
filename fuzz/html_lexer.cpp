// fuzz-library: htmlview
// The HTML reader over arbitrary bytes: every symbol is read to the end of input. The first byte
// chooses the reader's modes (preformatted, no-break, comment suppression, include handler).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmlview/HtmlLexer.h"
#include "htmlview/HtmlTables.h"
#include "htmlview/ParseColour.h"

using namespace htmlview;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t modes = data[0];
  const std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
  THtmlLexer lexer;
  if (modes & 8)
    lexer.OnInclude = [](platform::TObject*, const platform::AnsiString& command,
                         platform::TStringList*, platform::AnsiString& text) {
      text = command.empty() ? "" : "<b>&amp;x\r\n</b><!--#include-->";
    };
  try {
    lexer.BeginDocument(page);
    lexer.SetInPreformatted(modes & 1);
    lexer.SetNoBreak(modes & 2);
    lexer.SetCommentSuppression(modes & 4);
    lexer.NextChar();
    do {
      lexer.NextSymbol();
      const TokenObj& token = lexer.Token();
      if (token.Length() > THtmlLexer::MaxTextRun ||
          token.Positions().size() != static_cast<size_t>(token.Length()))
        std::abort();
      for (int32_t p : token.Positions())
        if (p < 0 || static_cast<size_t>(p) >= page.size()) std::abort();
      for (int i = 0; i < lexer.Attributes().Count(); ++i) {
        uint32_t colour = 0;
        uint8_t charset = 0;
        ParseColour(lexer.Attributes().Items(i).Text, colour);
        CharsetFromContent(lexer.Attributes().Items(i).Text, charset);
      }
    } while (lexer.Sy() != EofSy);
  } catch (const EParseError&) {
  }
  return 0;
}
