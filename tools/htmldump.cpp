// htmldump: prints the symbol stream the HTML reader makes of a page file, one symbol a line:
// source position, symbol name, heading level, token text and kept attributes. With --sections
// it prints the section tree the builder makes instead (table cells nested under their tables,
// font runs, anchors, maps and forms), laid out at a width of 600 pixels; --plain builds the file
// as a plain-text page.
//   htmldump [--utf8] [--sections | --plain] page.htm
// The page is read as code page 1251 text; --utf8 converts a UTF-8 page first. Output is UTF-8.
#include <cstdio>
#include <string>

#include "htmlview/layout/FontObj.h"
#include "htmlview/layout/HorzLine.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/parser/HtmlLexer.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/HtmlTable.h"
#include "htmlview/layout/HtmlTables.h"
#include "htmlview/layout/ListItem.h"
#include "htmlview/layout/PreFormated.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionDump.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "ToolArgs.h"

using namespace htmlview;

using tools::Printable;

namespace {

// Prints the lexer's current symbol and moves nothing, so it has to run after each NextSymbol and
// before the next one.
void PrintSymbol(const THtmlLexer& lexer) {
  const Symb sy = lexer.Sy();
  const auto& positions = lexer.Token().Positions();
  // Tags and OtherSy are placed where the tag stands. Other symbols take the position of their
  // token's first character, or the reader's current position when the token holds no characters.
  const long pos = IsStartTag(sy) || IsEndTag(sy) || sy == OtherSy ? lexer.TagPos()
                   : positions.empty()                            ? lexer.SourcePos()
                                                                  : positions.front();
  std::printf("%8ld %s", pos, std::string(SymbolName(sy)).c_str());
  if (sy == HSy || sy == HEndSy) std::printf(" level=%d", lexer.HeadingLevel());
  if (!lexer.Token().Empty()) std::printf(" \"%s\"", Printable(lexer.Token().Text()).c_str());
  // Each kept attribute prints as name="text"(value), the number being the lexer's own Value for
  // it.
  if (IsStartTag(sy) && KeepsAttributes(sy))
    for (int i = 0; i < lexer.Attributes().Count(); ++i) {
      const TAttribute& a = lexer.Attributes().Items(i);
      std::printf(" %s=\"%s\"(%d)", std::string(SymbolName(a.Symbol)).c_str(), Printable(a.Text).c_str(),
                  a.Value);
    }
  std::printf("\n");
}

// The order of the tests matters: list items are TSection objects too, so testing TSection earlier
// would name them all "Section". A new kind derived from a listed one must be tested before it. A
// kind that matches no test falls through to "SectionBase".
const char* KindOf(const TSectionBase& s) {
  if (dynamic_cast<const TOListItem*>(&s)) return "OListItem";
  if (dynamic_cast<const TDListItem*>(&s)) return "DListItem";
  if (dynamic_cast<const TUListItem*>(&s)) return "UListItem";
  if (dynamic_cast<const TPreFormated*>(&s)) return "PreFormated";
  if (dynamic_cast<const TSection*>(&s)) return "Section";
  if (dynamic_cast<const TParagraphSpace*>(&s)) return "ParagraphSpace";
  if (dynamic_cast<const THeadingSpace*>(&s)) return "HeadingSpace";
  if (dynamic_cast<const THorzLine*>(&s)) return "HorzLine";
  if (dynamic_cast<const ThtmlTable*>(&s)) return "Table";
  return "SectionBase";
}

// Declared ahead because the two functions call each other: a cell prints its sections, and a
// table section prints its cells, to whatever depth tables nest.
void PrintCell(const TCell& cell, int indent);

// One line per section: its kind, Y, height, cursor range and what it holds; table cells follow
// their table, indented.
void PrintSection(const TSectionBase& s, int indent) {
  // The line is left open here; the branches below add to it. The "%*s" with an empty string
  // prints indent spaces, and "cursor=10+5" means a start of 10 and a length of 5.
  std::printf("%*s%-14s y=%d h=%d cursor=%d+%d", indent, "", KindOf(s), static_cast<int>(s.YValue),
              static_cast<int>(s.SectionHeight), static_cast<int>(s.StartCurs), static_cast<int>(s.Len));
  if (const auto* t = dynamic_cast<const TSection*>(&s)) {
    std::printf(" align=%d level=%d size=%d lines=%d", t->Justify(), t->Level(),
                static_cast<int>(t->SectionFont().NormalSize()), static_cast<int>(t->LineStarts().size()));
    // List items are tested inside the TSection branch, so they get the common fields first and
    // then their label or "plain" mark, ahead of the text and font runs.
    if (const auto* o = dynamic_cast<const TOListItem*>(&s))
      std::printf(" label=%s", ListLabel(o->Number(), o->NumType()).c_str());
    else if (const auto* u = dynamic_cast<const TUListItem*>(&s); u && u->Plain())
      std::printf(" plain");
    std::printf(" \"%s\" runs=[%s]", Printable(t->Buff()).c_str(), Printable(DescribeFontRuns(*t)).c_str());
  } else if (const auto* h = dynamic_cast<const THeadingSpace*>(&s)) {
    std::printf(" level=%d", h->Level());
  } else if (const auto* r = dynamic_cast<const THorzLine*>(&s)) {
    std::printf(" size=%d width=%d%s align=%d", static_cast<int>(r->VSize()), static_cast<int>(r->HWidth()),
                r->AsPercent() ? "%" : "", r->Align());
  } else if (auto* table = dynamic_cast<ThtmlTable*>(const_cast<TSectionBase*>(&s))) {
    // A table ends its own line here, since its caption and cells follow on lines of their own;
    // that is why this branch returns before the shared newline at the end.
    std::printf(" rows=%d\n", static_cast<int>(table->Rows().size()));
    // An empty caption is skipped. A bottom caption is still printed before the cells, and only
    // the word "bottom" tells where it belongs.
    if (table->Caption().Cell->Count() > 0) {
      std::printf("%*scaption %s\n", indent + 2, "", table->TopCaption() ? "top" : "bottom");
      PrintCell(*table->Caption().Cell, indent + 4);
    }
    for (size_t r = 0; r < table->Rows().size(); ++r)
      for (int c = 0; c < table->Rows()[r]->Count(); ++c) {
        // Row and column count from 0, the column being the cell's index in its row's list. For a
        // table printed at indent 2 this line stands at 4 and the cell's sections at 6.
        std::printf("%*scell %d,%d\n", indent + 2, "", static_cast<int>(r), c);
        PrintCell(*table->Rows()[r]->Items(c)->Cell, indent + 4);
      }
    return;
  }
  std::printf("\n");
}

void PrintCell(const TCell& cell, int indent) {
  for (int i = 0; i < cell.Count(); ++i) PrintSection(cell.Items(i), indent);
}

// The document the builder makes of the page (of a plain-text page with plain), laid out at a
// width of 600 pixels.
void PrintSections(std::string page, bool plain) {
  // Form controls sit on a window, as on the viewer's panel.
  platform::TForm* window = platform::TForm::Create<platform::TForm>(&*platform::Application);
  TSectionList list;
  // Set before parsing, so that the parent window is known when the page's controls are made.
  list.SetControlParent(window);
  ThlParser parser;
  platform::TStringList anchors;
  if (plain) parser.ParsePlainText(std::move(page), &list, &anchors);
  else parser.ParseHtml(std::move(page), &list, nullptr, nullptr, nullptr, &anchors);
  // Layout needs a canvas to measure with. Nothing is painted, so one pixel is enough.
  platform::TBitmap bitmap;
  bitmap.SetWidth(1);
  bitmap.SetHeight(1);
  int32_t curs = 0, maxWidth = 0;
  // Layout runs before anything is printed, because the heights, cursor ranges and line counts in
  // the dump come from it. curs starts at 0 and is printed afterwards as the document's length;
  // maxWidth is not used.
  const int32_t height = list.DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 600);
  std::printf("document title=\"%s\" height=%d length=%d sections=%d\n", Printable(parser.Title()).c_str(),
              static_cast<int>(height), static_cast<int>(curs), list.Count());
  // The section list is passed as a cell, so the top level of the document and the contents of
  // table cells go through the same code.
  PrintCell(list, 2);
  for (int i = 0; i < anchors.Count(); ++i) std::printf("anchor %s\n", Printable(anchors.Strings(i)).c_str());
  for (const auto& map : list.MapList())
    std::printf("map %s areas=%d\n", Printable(map->MapName).c_str(), map->AreaCount());
  for (size_t f = 0; f < list.HtmlFormList().size(); ++f)
    std::printf("form %d action=\"%s\" controls=%d\n", static_cast<int>(f),
                Printable(list.HtmlFormList()[f]->Action()).c_str(),
                static_cast<int>(list.HtmlFormList()[f]->ControlList().size()));
}

}  // namespace

constexpr const char* Usage =
    "usage: htmldump [--utf8] [--sections | --plain] page.htm\n"
    "Prints the symbols the HTML reader makes of a page (code page 1251, or UTF-8 with --utf8);\n"
    "--sections prints the section tree instead, --plain builds the page as plain text.\n";

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {{"--utf8"}, {"--sections"}, {"--plain"}}, 1, 1);
  if (args.Done()) return args.Status();
  const bool utf8 = args.Has("--utf8");
  const bool sections = args.Has("--sections");
  const bool plain = args.Has("--plain");
  // The argument parser accepts the options independently, so the clash is caught here, before the
  // file is read.
  if (sections && plain) return args.Fail("--sections and --plain exclude each other");
  const char* file = args.Names()[0];
  try {
    const std::vector<uint8_t> bytes = platform::ReadFileBytes(file);
    std::string page(bytes.begin(), bytes.end());
    // Conversion comes before both kinds of dump, so the reader sees only code page 1251. A
    // Cyrillic letter takes two bytes in UTF-8 and one after conversion, so printed positions can
    // be lower than offsets in the original file.
    if (utf8) page = platform::Utf8ToCp1251(page);
    if (sections || plain) {
      PrintSections(std::move(page), plain);
      return 0;
    }
    THtmlLexer lexer;
    lexer.BeginDocument(std::move(page));
    // The first character is fetched once, after the document is set and before the first
    // NextSymbol.
    lexer.NextChar();
    // The test comes after printing, so the end symbol gets its line too and even an empty page
    // prints one.
    do {
      lexer.NextSymbol();
      PrintSymbol(lexer);
    } while (lexer.Sy() != EofSy);
  } catch (const EParseError& e) {
    // A parse error goes to standard output, following the symbols printed so far, so the dump
    // itself shows how far reading got. Other failures go to standard error.
    std::printf("error: %s\n", e.what());
    return 1;
  } catch (const platform::Exception& e) {
    std::fprintf(stderr, "htmldump: %s\n", e.what());
    return 1;
  }
  return 0;
}
