// dvfdump: prints the records of a stored document file (each header line with the kind of record
// and the number of data lines it announces) and then what it loads: the background, the layout,
// the style sheet, the document properties and one line per item with its kind or text style,
// paragraph style, option bits, tag, checkpoint, the kind's own fields and its text; a table
// follows with its grid, each cell's spans and the items of its document. Records of a kind no
// item stands for are passed over by the load: they are counted after the warnings.
//   dvfdump [--string-tags] [--unknown-styles-to-zero] file.dvf
// The default style sheet is used and the file is loaded as a whole document; --string-tags reads
// tags as strings. Exit status 1 when the file cannot be read or does not load.
#include <cstdio>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/ui/forms/Control.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/table/DVTableCellData.h"
#include "richedit/table/DVTableItemInfo.h"
#include "ToolArgs.h"

using tools::Printable;

namespace {

const char* const Usage =
    "usage: dvfdump [--string-tags] [--unknown-styles-to-zero] FILE\n"
    "  prints the records of a DVF file and the document it loads\n";

std::string TagText(const richdoc::TDVTag& tag, bool strings) {
  if (!strings) return std::to_string(tag.Value);
  return tag.Text ? "\"" + Printable(*tag.Text) + "\"" : std::string("none");
}

// The kind of record a header names.
std::string RecordKind(std::string_view header) {
  using namespace richdoc;
  const std::string_view first = header.substr(0, header.find(' '));
  if (!first.empty() && first[0] == '"') return "text";
  const int kind = std::atoi(std::string(first).c_str());
  if (kind >= 0) return "text";
  switch (kind) {
    case dvfrVersion: return "version";
    case dvfrCheckpoint: return "checkpoint";
    case dvfrBackground: return "background";
    case dvfrBlock: {
      const size_t last = header.rfind(' ');
      const int subtype = last == std::string_view::npos ? 0 : std::atoi(std::string(header.substr(last + 1)).c_str());
      switch (subtype) {
        case dvfbTextStyles: return "text styles";
        case dvfbParaStyles: return "paragraph styles";
        case dvfbLayout: return "layout";
        case dvfbListStyles: return "list styles";
        case dvfbDocProperties: return "document properties";
        case dvfbMarkers: return "list markers";
        default: return "block";
      }
    }
    case dvsBreak: return "break";
    case dvsPicture: return "picture";
    case dvsHotspot: return "hotspot";
    case dvsComponent: return "control";
    case dvsBullet: return "bullet";
    case dvsHotPicture: return "hot picture";
    case dvsListMarker: return "list marker";
    case dvsTab: return "tab";
    case richedit::dvsTable: return "table";
    default: return "unknown kind";
  }
}

std::string GraphicText(const platform::TGraphic* g) {
  if (!g) return "none";
  return std::string(g->ClassName()) + " " + std::to_string(g->Width()) + "x" + std::to_string(g->Height());
}

// The fields of the item's own kind.
std::string KindFields(const richdoc::TCustomDVItemInfo& item) {
  using namespace richdoc;
  if (auto* br = dynamic_cast<const TDVBreakItemInfo*>(&item))
    return " break color " + std::to_string(static_cast<int32_t>(br->Color)) + " style " + std::to_string(br->Style) +
           " width " + std::to_string(br->LineWidth);
  if (auto* tab = dynamic_cast<const TDVTabItemInfo*>(&item)) return " tab style " + std::to_string(tab->TextStyleNo);
  if (auto* pic = dynamic_cast<const TDVGraphicItemInfo*>(&item))
    return std::string(item.StyleNo == dvsHotPicture ? " hot picture " : " picture ") + GraphicText(pic->Image()) +
           " valign " + std::to_string(pic->VAlign);
  if (auto* ctrl = dynamic_cast<const TDVControlItemInfo*>(&item))
    return " control " + (ctrl->Control() ? ctrl->Control()->ClassName() : std::string("none"));
  if (auto* hot = dynamic_cast<const TDVHotspotItemInfo*>(&item))
    return " hotspot image " + std::to_string(hot->ImageIndex) + " hot " + std::to_string(hot->HotImageIndex);
  if (auto* bullet = dynamic_cast<const TDVBulletItemInfo*>(&item))
    return " bullet image " + std::to_string(bullet->ImageIndex);
  if (auto* marker = dynamic_cast<const TDVMarkerItemInfo*>(&item))
    return " marker list " + std::to_string(marker->ListNo) + " level " + std::to_string(marker->Level) +
           (marker->Reset ? " restarts at " + std::to_string(marker->ResetTo) : std::string());
  if (auto* table = dynamic_cast<const richedit::TDVTableItemInfo*>(&item))
    return " table " + std::to_string(table->Rows().RowCount()) + "x" + std::to_string(table->Rows().GetColCount());
  return {};
}

void DumpItems(const richdoc::TCustomDVData& doc, bool strings, const std::string& indent);

// A table's grid, row by row: each slot's cell with its spans and its document's items, or the
// cell that covers it.
void DumpTable(const richedit::TDVTableItemInfo& table, bool strings, const std::string& indent) {
  const richedit::TDVTableRows& rows = table.Rows();
  for (int r = 0; r < rows.RowCount(); ++r) {
    const richedit::TDVTableRow& row = *rows.GetRow(r);
    for (int c = 0; c < row.Count(); ++c) {
      const richedit::TDVTableCellData* cell = row.GetCell(c);
      if (!cell) {
        std::printf("%scell %d,%d covered\n", indent.c_str(), r, c);
        continue;
      }
      std::printf("%scell %d,%d spans %dx%d, %d items\n", indent.c_str(), r, c, cell->RowSpan(), cell->ColSpan(),
                  cell->GetItemCount());
      DumpItems(*cell, strings, indent + "  ");
    }
  }
}

void DumpItems(const richdoc::TCustomDVData& doc, bool strings, const std::string& indent) {
  using namespace richdoc;
  for (int i = 0; i < doc.GetItemCount(); ++i) {
    const TCustomDVItemInfo& item = *doc.GetItem(i);
    std::printf("%s%d: style %d para %d options %d tag %s%s", indent.c_str(), i, item.StyleNo, item.ParaNo,
                item.ItemOptions, TagText(item.Tag, strings).c_str(), KindFields(item).c_str());
    if (!item.Hint.empty()) std::printf(" hint \"%s\"", Printable(item.Hint).c_str());
    if (const TDVCPInfo* cp = item.Checkpoint()) std::printf(" checkpoint \"%s\"", Printable(cp->Name).c_str());
    std::printf(" \"%s\"\n", Printable(doc.GetItemTextRaw(i)).c_str());
    if (auto* table = dynamic_cast<const richedit::TDVTableItemInfo*>(&item)) DumpTable(*table, strings, indent + "  ");
  }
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
  using namespace richdoc;
  richedit::TDVTableItemInfo::Register();  // tables load as tables
  TDVStyle style(nullptr);
  TPlainDVData doc(&style);
  if (strings) doc.SetOptions(dvoTagsArePChars);
  TDVFOptions options = dvfoLoadBack | dvfoLoadLayout | dvfoLoadDocProperties | dvfoIgnoreUnknownPicFmt |
                        dvfoIgnoreUnknownCtrls | dvfoConvLargeImageIdxToZero;
  if (args.Has("--unknown-styles-to-zero")) options |= dvfoConvUnknownStylesToZero;
  doc.SetDVFOptions(options);
  TDVBackground background;
  TDVFLayout layout;
  TDVFInsertion ins;
  ins.Index = 0;
  ins.WholeDocument = true;
  ins.Background = &background;
  ins.Layout = &layout;
  int skipped = 0;
  ins.OnRecord = [&skipped](std::string_view header, int32_t lines) {
    const std::string kind = RecordKind(header);
    skipped += kind == "unknown kind";
    std::printf("  %s  (%s, %d lines)\n", Printable(header).c_str(), kind.c_str(), lines);
  };
  std::printf("records:\n");
  const bool ok = InsertDVF(doc, bytes, ins);
  std::printf("background: colour %d style %d picture %s\n", static_cast<int32_t>(ins.Color),
              static_cast<int>(background.Style), GraphicText(background.Image()).c_str());
  std::printf("layout: margins %d %d %d %d widths %d %d bidi %d\n", layout.LeftMargin, layout.RightMargin,
              layout.TopMargin, layout.BottomMargin, layout.MinTextWidth, layout.MaxTextWidth,
              static_cast<int>(layout.BiDiMode));
  std::printf("styles: %d text, %d paragraph, %d list\n", style.TextStyles().Count(), style.ParaStyles().Count(),
              style.ListStyles().Count());
  const platform::TStringList& props = *doc.GetDocProperties();
  for (int i = 0; i < props.Count(); ++i) std::printf("property: \"%s\"\n", Printable(props[i]).c_str());
  std::printf("items: %d\n", doc.GetItemCount());
  DumpItems(doc, strings, "  ");
  if (const TDVCPInfo* cp = doc.NotAddedCP()) std::printf("end checkpoint \"%s\"\n", Printable(cp->Name).c_str());
  std::printf("warnings: %u\n", doc.GetDVFWarnings());
  if (skipped > 0) std::printf("skipped: %d records of unknown kinds\n", skipped);
  if (!ok) {
    std::fprintf(stderr, "dvfdump: %s: the file does not load\n", args.Names()[0]);
    return 1;
  }
  return 0;
}
