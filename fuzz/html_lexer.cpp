// fuzz-library: htmlview
// The HTML reader over arbitrary bytes: every symbol is read to the end of input; then the whole
// document builder over the same page, as HTML with every handler set and as plain text. The first
// byte chooses the reader's modes (preformatted, no-break, comment suppression, include handler).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SetUpOnce.h"
#include "htmlview/parser/HtmlLexer.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/HtmlTables.h"
#include "htmlview/parser/ParseColour.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"

using namespace htmlview;

namespace {

void Include(platform::TObject*, const platform::AnsiString& command, platform::TStringList*,
             platform::AnsiString& text) {
  text = command.empty() ? "" : "<b>&amp;x\r\n</b><!--#include-->";
}

void ReadSymbols(const std::string& page, uint8_t modes) {
  THtmlLexer lexer;
  if (modes & 8) lexer.OnInclude = Include;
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
}

// Every source position a built section holds lies in the page.
void CheckPositions(const TCell& cell, size_t size) {
  for (int i = 0; i < cell.Count(); ++i)
    if (const auto* s = dynamic_cast<const TSection*>(&cell.Items(i))) {
      const auto& runs = s->SourceRuns();
      for (size_t k = 0; k < runs.size(); ++k) {
        const int length = (k + 1 < runs.size() ? runs[k + 1].Pos : s->Length()) - runs[k].Pos;
        if (runs[k].Index < 0 || length <= 0 || static_cast<size_t>(runs[k].Index) + static_cast<size_t>(length) > size)
          std::abort();
      }
    }
}

void Build(const std::string& page, uint8_t modes) {
  TSectionList list;
  list.OnScript = [](platform::TObject*, const platform::AnsiString&, const platform::AnsiString&,
                     const platform::AnsiString&) {};
  platform::TStringList anchors;
  ThlParser parser;
  parser.ParseHtml(
      page, &list, [](platform::TObject*, const platform::AnsiString&, const platform::AnsiString&,
                      const platform::AnsiString&) {},
      [](platform::TObject*, const platform::AnsiString&, int, bool) {}, (modes & 8) ? Include : TIncludeType(),
      &anchors);
  if (parser.FontStackCount() != 0 || list.Parser) std::abort();
  CheckPositions(list, page.size());
  for (int i = 0; i < anchors.Count(); ++i)
    if (!anchors.Objects(i)) std::abort();
  list.Clear();
  parser.ParsePlainText(page, &list, &anchors);
  CheckPositions(list, page.size());
}

}  // namespace

// Fonts are found and opened once, by a first page, before the inputs are measured.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpOnce([] { Build("<b>x</b><i>y</i><pre>z</pre><font size=7 face=x>w</font><tt>v</tt>", 0); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t modes = data[0];
  const std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
  ReadSymbols(page, modes);
  Build(page, modes);
  return 0;
}
