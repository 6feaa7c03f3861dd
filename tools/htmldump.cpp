// htmldump: prints the symbol stream the HTML reader makes of a page file, one symbol a line:
// source position, symbol name, heading level, token text and kept attributes. With --sections
// it prints the section tree the builder makes instead, laid out at a width of 600 pixels.
//   htmldump [--utf8] [--sections] page.htm
// The page is read as code page 1251 text; --utf8 converts a UTF-8 page first. Output is UTF-8.
#include <cstdio>
#include <cstring>
#include <string>

#include "htmlview/HorzLine.h"
#include "htmlview/HtmlLexer.h"
#include "htmlview/HtmlParser.h"
#include "htmlview/HtmlTables.h"
#include "htmlview/Section.h"
#include "htmlview/SectionList.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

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

const char* KindOf(const TSectionBase& s) {
  if (dynamic_cast<const TSection*>(&s)) return "Section";
  if (dynamic_cast<const TParagraphSpace*>(&s)) return "ParagraphSpace";
  if (dynamic_cast<const THeadingSpace*>(&s)) return "HeadingSpace";
  if (dynamic_cast<const THorzLine*>(&s)) return "HorzLine";
  return "SectionBase";
}

// One line per section: its kind, Y, height, cursor range and what it holds.
void PrintSections(std::string page) {
  TSectionList list;
  ThlParser parser;
  parser.ParseHtml(std::move(page), &list, nullptr, nullptr, nullptr, nullptr);
  platform::TBitmap bitmap;
  bitmap.SetWidth(1);
  bitmap.SetHeight(1);
  int32_t curs = 0, maxWidth = 0;
  const int32_t height = list.DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 600);
  std::printf("document title=\"%s\" height=%d length=%d sections=%d\n", Printable(parser.Title()).c_str(),
              static_cast<int>(height), static_cast<int>(curs), list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    const TSectionBase& s = list.Items(i);
    std::printf("  %-14s y=%d h=%d cursor=%d+%d", KindOf(s), static_cast<int>(s.YValue),
                static_cast<int>(s.SectionHeight), static_cast<int>(s.StartCurs), static_cast<int>(s.Len));
    if (const auto* t = dynamic_cast<const TSection*>(&s))
      std::printf(" align=%d size=%d lines=%d \"%s\"", t->Justify(), static_cast<int>(t->SectionFont().NormalSize()),
                  static_cast<int>(t->LineStarts().size()), Printable(t->Buff().Text()).c_str());
    else if (const auto* h = dynamic_cast<const THeadingSpace*>(&s))
      std::printf(" level=%d", h->Level());
    else if (const auto* r = dynamic_cast<const THorzLine*>(&s))
      std::printf(" size=%d width=%d%s align=%d", static_cast<int>(r->VSize()), static_cast<int>(r->HWidth()),
                  r->AsPercent() ? "%" : "", r->Align());
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool utf8 = false;
  bool sections = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--utf8") == 0) utf8 = true;
    else if (std::strcmp(argv[i], "--sections") == 0) sections = true;
    else file = argv[i];
  }
  if (!file) {
    std::fprintf(stderr, "usage: htmldump [--utf8] [--sections] page.htm\n");
    return 2;
  }
  try {
    const std::vector<uint8_t> bytes = platform::ReadFileBytes(file);
    std::string page(bytes.begin(), bytes.end());
    if (utf8) page = platform::Utf8ToCp1251(page);
    if (sections) {
      PrintSections(std::move(page));
      return 0;
    }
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
