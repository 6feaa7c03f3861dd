// A table in the document's exports: RTF rows with their cell definitions (widths in twips, the
// exact pixel sizes in the words of our own reader, borders, colours, merges) followed by the
// cells' documents; an HTML TABLE whose cells hold the cells' documents' HTML; and plain text with
// the table's own separators. The cells are written by the same writers as the document, one
// table level deeper.
#include <algorithm>

#include "platform/base/Rounding.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/export/HTMLExport.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/rtf/RTFExport.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/StrUtils.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

using platform::AnsiString;
using platform::TColor;

namespace {

// Twips per pixel is a double while RTF takes whole numbers, so a length is multiplied out first
// and rounded once here. At 15 twips per pixel a width of 3 pixels gives 45.
int RoundTwips(double value) { return static_cast<int>(platform::Round(value)); }

// --- RTF ---------------------------------------------------------------------------------------

// The words of one border of a style, a width in pixels and a colour.
AnsiString RTFBorderWords(TDVTableBorderStyle style, int width, TColor color, const richdoc::TDVRTFTables& tables) {
  const int twips = RoundTwips(width * tables.TwipsPerPixel);
  // The outset and inset words stand without a colour. The default branch serves the one-colour
  // style and both two-colour styles alike, because RTFBorders has already picked the colour that
  // belongs to the side being written.
  switch (style) {
    case dvtbRaised: return platform::Format("\\brdroutset\\brdrw%d", twips);
    case dvtbLowered: return platform::Format("\\brdrinset\\brdrw%d", twips);
    default: return platform::Format("\\brdrs\\brdrw%d\\brdrcf%d", twips, tables.ColorIndex(color));
  }
}

// The four sides' borders with the prefix ("tr" a row, "cl" a cell), those visible (null: all).
AnsiString RTFBorders(const char* prefix, TDVTableBorderStyle style, int width, TColor color, TColor light,
                      const richdoc::TDVBooleanRect* visible, const richdoc::TDVRTFTables& tables) {
  // A width of zero or less writes no border words at all, so the row or cell keeps the reader's
  // default of no border.
  if (width <= 0) return {};
  // Raised colours light the top-left sides, lowered ones the bottom-right sides.
  const TColor topLeft = style == dvtbRaisedColor ? light : color;
  // With any style but the two-colour ones both variables hold color, so the four sides come out
  // the same and light is ignored.
  const TColor bottomRight = style == dvtbLoweredColor ? light : color;
  AnsiString s;
  if (!visible || visible->Left()) s += platform::Format("\\%sbrdrl%s", prefix, RTFBorderWords(style, width, topLeft, tables));
  if (!visible || visible->Top()) s += platform::Format("\\%sbrdrt%s", prefix, RTFBorderWords(style, width, topLeft, tables));
  if (!visible || visible->Right())
    s += platform::Format("\\%sbrdrr%s", prefix, RTFBorderWords(style, width, bottomRight, tables));
  if (!visible || visible->Bottom())
    s += platform::Format("\\%sbrdrb%s", prefix, RTFBorderWords(style, width, bottomRight, tables));
  return s;
}

// Gathers the colours of one border setting. The light colour is added just for the two-colour
// styles, since RTFBorders uses it with no other; a new style that writes its own colour index
// needs a case here as well.
void AddBorderColors(richdoc::TDVColorList& colors, TDVTableBorderStyle style, TColor color, TColor light) {
  switch (style) {
    case dvtbRaised:
    case dvtbLowered:
      colors.AddUniqueColor(platform::clBtnHighlight);
      colors.AddUniqueColor(platform::clBtnShadow);
      colors.AddUniqueColor(platform::clBtnFace);
      break;
    case dvtbColor: colors.AddUniqueColor(color); break;
    case dvtbRaisedColor:
    case dvtbLoweredColor:
      colors.AddUniqueColor(color);
      colors.AddUniqueColor(light);
      break;
  }
}

// --- HTML --------------------------------------------------------------------------------------

// " name=value" for a number, a length or a word; nothing for an empty value or the default.
AnsiString HTMLAttribute(const char* name, std::string_view value, std::string_view byDefault = {}) {
  // The value goes out without quotes, so it must hold no spaces: numbers, percentages and single
  // words qualify. An empty value drops the whole attribute, which lets callers pass the result of
  // HTMLLength or HTMLVAlign without testing it first.
  if (value.empty() || value == byDefault) return {};
  return platform::Format(" %s=%s", name, AnsiString(value));
}

// " name=\"value\"" with the value escaped, for colours and locations; nothing for an empty value
// or the default.
AnsiString HTMLQuotedAttribute(const char* name, std::string_view value, std::string_view byDefault = {}) {
  if (value.empty() || value == byDefault) return {};
  return platform::Format(" %s=\"%s\"", name, richdoc::MakeHTMLAttribute(value));
}

// " style='...'" (single quotes: the declarations may quote font names); nothing for no style.
AnsiString HTMLStyleAttribute(std::string_view style) {
  // Since the attribute is delimited by apostrophes, one inside a declaration would end it early;
  // it is replaced by its character reference after the general escaping, so that the ampersand of
  // the reference is not escaped again.
  if (style.empty()) return {};
  return " style='" + richdoc::DVReplaceAll(richdoc::MakeHTMLAttribute(style), "'", "&#39;") + "'";
}

// A length: pixels, a percentage for a negative value, nothing for automatic.
AnsiString HTMLLength(TDVHTMLLength value) {
  // Examples: 120 gives "120", -50 gives "50%", and 0 gives an empty string, which makes
  // HTMLAttribute leave the attribute out.
  if (value == 0) return {};
  return value < 0 ? platform::IntToStr(-value) + "%" : platform::IntToStr(value);
}

AnsiString HTMLColor(TColor color) { return richdoc::ColorToHTMLColor(color, false); }

// Any other alignment yields an empty string, so the attribute is omitted and the cell follows the
// valign written on its TR.
AnsiString HTMLVAlign(TDVCellVAlign align) {
  switch (align) {
    case dvcTop: return "top";
    case dvcMiddle: return "middle";
    case dvcBottom: return "bottom";
    default: return {};
  }
}

// A stretched picture counts as centred here, as both are exported with the same centring
// declarations. No background at all counts as not centred, so callers may pass null.
bool PictureCentred(const richdoc::TDVBackground* background) {
  if (!background) return false;
  const richdoc::TDVItemBackgroundStyle style = background->GetItemBackgroundStyle();
  return style == richdoc::dvbsStretched || style == richdoc::dvbsCentered;
}

// " background=\"...\"" for a background with a picture: the picture's file (or where it was saved
// for the page), saved on color (the page's colour when none).
AnsiString HTMLBackground(richdoc::TDVHTMLItemContext& context, const richdoc::TDVBackground* background, TColor color,
                          const AnsiString& fileName) {
  if (!background || !background->HasVisibleImage()) return {};
  // This is a reference into the shared save parameters: the picture writer is handed the same
  // context, so the colour has to be changed there and not in a copy. The guard puts the page's
  // colour back on each way out, exceptions included.
  TColor& pageColor = context.Params.Color;
  const TColor saved = pageColor;
  const platform::TScopeGuard restore([&pageColor, saved] { pageColor = saved; });
  if (color != platform::clNone) pageColor = color;
  const AnsiString location = richdoc::HTMLPictureLocation(context, background->Image(), fileName);
  return HTMLQuotedAttribute("background", richdoc::SlashesToURL(location));
}

}  // namespace

// Finds the colour a cell is seen on, from the nearest owner outwards: the cell, the table, the
// background of the table's paragraph, then the document. The first one that is not clNone wins,
// and clNone is returned when none of them has a colour. Both exports use it, and also pass it on
// to the cell's own document.
TColor TDVTableItemInfo::CellColor(const TDVTableCellData& cell) const {
  if (cell.Color() != platform::clNone) return cell.Color();
  if (Color != platform::clNone) return Color;
  richdoc::TCustomDVData* data = MainDVData();
  if (!data) return platform::clNone;
  const richdoc::TDVStyle* sheet = data->GetDVStyle();
  if (sheet && ParaNo >= 0 && ParaNo < sheet->ParaStyles().Count()) {
    const TColor para = sheet->ParaStyles().Items(ParaNo)->Background().Color();
    if (para != platform::clNone) return para;
  }
  // Not each kind of document has a colour of its own; one that is not a formatted document ends
  // the search with clNone.
  const auto* host = dynamic_cast<const richdoc::TCustomDVFormattedData*>(data);
  return host ? host->GetColor() : platform::clNone;
}

// SaveRTF names colours by their index, so the table's own colours and those of its cells are
// gathered here beforehand. Each cell's document adds its colours in turn, which also covers
// tables nested in cells. Positions covered by a merged cell hold no cell and are skipped.
void TDVTableItemInfo::CollectRTFColors(richdoc::TDVColorList& colors) const {
  colors.AddUniqueColor(Color);
  AddBorderColors(colors, BorderStyle, BorderColor, BorderLightColor);
  AddBorderColors(colors, CellBorderStyle, CellBorderColor, CellBorderLightColor);
  if (VRuleWidth > 0) colors.AddUniqueColor(VRuleColor);
  if (HRuleWidth > 0) colors.AddUniqueColor(HRuleColor);
  richdoc::TDVIntegerList counters;
  for (int r = 0; r < FRows->RowCount(); ++r)
    for (int c = 0; c < FRows->GetRow(r)->Count(); ++c)
      if (TDVTableCellData* cell = FRows->GetCell(r, c)) {
        colors.AddUniqueColor(cell->Color());
        colors.AddUniqueColor(cell->BorderColor());
        colors.AddUniqueColor(cell->BorderLightColor());
        cell->BuildRTFTables(colors, counters, false);
      }
}

// Writes each row as one group: first the row's properties with one definition per cell, then the
// cells' contents. Both parts walk the row through forPositions, and must keep doing so, because
// RTF matches the n-th \cellx with the n-th \cell and a differing count would shift or lose cells.
void TDVTableItemInfo::SaveRTF(richdoc::TDVRTFItemContext& context) const {
  // A table never laid out yet is laid out for a page of usual width.
  if (FLayout.Width == 0) {
    // The right edges of the cells are read from FLayout, so it must be filled before any row is
    // written. Although the method is const, this changes the table's layout.
    auto* self = const_cast<TDVTableItemInfo*>(this);
    self->Format(600, self->FLayout, nullptr, true);
  }
  platform::TStream& out = context.Stream;
  const richdoc::TDVRTFTables& tables = context.Tables;
  const double t = tables.TwipsPerPixel;
  const int level = context.Level;
  // A table inside a cell uses the nested words: its properties go into a nesttableprops
  // destination, and cells and rows end with \nestcell and \nestrow. The \itap value is level + 1,
  // hence 1 for an outer table and 2 for one in its cell.
  const char* nestProps = level > 0 ? "\\*\\nesttableprops" : "";
  const char* nest = level > 0 ? "nest" : "";
  const richdoc::TDVStyle* sheet = context.Data.GetDVStyle();
  const richdoc::TDVAlignment alignment = sheet && ParaNo >= 0 && ParaNo < sheet->ParaStyles().Count()
                                              ? sheet->ParaStyles().Items(ParaNo)->Alignment()
                                              : richdoc::dvaLeft;
  const char* rowAlign = alignment == richdoc::dvaRight ? "\\trqr" : alignment == richdoc::dvaCenter ? "\\trqc" : "";
  const int rows = FRows->RowCount(), cols = FRows->GetColCount();
  // When the layout was made for another number of columns its arrays cannot be indexed by this
  // grid's columns, and the right edges below start from 0 instead.
  const bool layoutFits = static_cast<int>(FLayout.ColStarts.size()) == cols;
  // The cells of row r in turn: each position whose covering cell starts in its column.
  auto forPositions = [&](int r, auto&& visit) {
    // A cell spanning columns is visited once, but one spanning rows is visited again in each row
    // it covers, with mRow above r. For a cell at row 0, column 0 spanning two rows and two
    // columns, row 1 visits column 0 with mRow 0 and passes over column 1, whose covering cell
    // starts in column 0.
    for (int c = 0; c < cols; ++c) {
      int mCol = 0, mRow = 0;
      TDVTableCellData* cell = FRows->GetMainCell(r, c, mCol, mRow);
      if (cell && mCol == c) visit(c, *cell, mRow);
    }
  };
  for (int r = 0; r < rows; ++r) {
    AnsiString s = platform::Format("{%s", nestProps);
    // \trgaph is half the distance between the contents of neighbouring cells. With padding 1,
    // cell border 1, spacing 2 and 15 twips per pixel that is (2 * 2 + 2) * 15 / 2 = 45.
    s += platform::Format("\\trowd%s\\trgaph%d\\trleft%d\\itap%d", rowAlign,
                RoundTwips((2 * (CellPadding + CellBorderWidth) + CellHSpacing) * t / 2), 0, level + 1);
    if (r < HeadingRowCount) s += "\\trhdr";
    if (const int best = FRows->GetRow(r)->GetBestHeight(); best > 0) s += platform::Format("\\trrh%d", RoundTwips(best * t));
    const int padding = RoundTwips(CellPadding * t);
    s += platform::Format("\\trpaddl%d\\trpaddt%d\\trpaddr%d\\trpaddb%d\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3", padding,
                padding, padding, padding);
    // Neighbouring cells each carry half of the spacing, so the two halves add up to CellHSpacing.
    // The first row's top and the last row's bottom face the table's border and take half of
    // BorderVSpacing instead; in a table of one row both do.
    const int hSpacing = RoundTwips(CellHSpacing * t / 2);
    s += platform::Format("\\trspdl%d\\trspdr%d\\trspdfl3\\trspdfr3", hSpacing, hSpacing);
    s += platform::Format("\\trspdt%d\\trspdft3", RoundTwips(t * (r == 0 ? BorderVSpacing : CellVSpacing) / 2));
    s += platform::Format("\\trspdb%d\\trspdfb3", RoundTwips(t * (r == rows - 1 ? BorderVSpacing : CellVSpacing) / 2));
    // A positive width is in pixels and gains the borders on both sides. A negative one is a
    // percentage, which RTF counts in fiftieths of a percent: -40 becomes 2000. Zero leaves the
    // width automatic. The unconverted value follows in \docviewtbw.
    if (BestWidth > 0)
      s += platform::Format("\\trwWidth%d\\trftsWidth3", RoundTwips((BestWidth + 2 * BorderWidth) * t));
    else if (BestWidth < 0)
      s += platform::Format("\\trwWidth%d\\trftsWidth2", -50 * BestWidth);
    else
      s += "\\trftsWidth1";
    if (RTFAutofitAlways || HasOption(dvtoRTFAllowAutofit)) s += "\\trautofit1";
    s += platform::Format("\\docviewtbw%d", BestWidth);
    s += RTFBorders("tr", BorderStyle, BorderWidth, BorderColor, BorderLightColor, nullptr, tables);
    AnsiString extra;
    context.Data.DoSaveRTFExtra(richdoc::dv_rtfs_RowProps, this, r, -1, false, extra);
    s += extra;
    forPositions(r, [&](int c, TDVTableCellData& cell, int mRow) {
      // Rows merge through words, the first cell opening the merge and those below continuing it.
      // Column spans need no words: the cell is defined once, with the right edge of its last
      // column.
      if (mRow < r)
        s += "\\clvmrg";
      else if (cell.RowSpan() > 1)
        s += "\\clvmgf";
      // The best sizes belong to the row where the cell starts; the continued definitions below go
      // without them. A pixel width is given to other readers just when the option asks for it,
      // while \docviewcbw carries the exact value either way.
      if (mRow == r) {
        if (cell.BestWidth() < 0)
          s += platform::Format("\\clwWidth%d\\clftsWidth2", -50 * cell.BestWidth());
        else if (cell.BestWidth() == 0)
          s += "\\clftsWidth1";
        else if (HasOption(dvtoRTFSaveCellPixelBestWidth))
          s += platform::Format("\\clwWidth%d\\clftsWidth3", RoundTwips(cell.BestWidth() * t));
        else
          s += "\\clwWidth0";
        s += platform::Format("\\docviewcbw%d\\docviewcbh%d", cell.BestWidth(), cell.BestHeight());
      }
      // Each of the two colours falls back to the table's setting on its own, so a cell may
      // override one and keep the other.
      const TColor color = cell.BorderColor() != platform::clNone ? cell.BorderColor() : CellBorderColor;
      const TColor light = cell.BorderLightColor() != platform::clNone ? cell.BorderLightColor() : CellBorderLightColor;
      s += RTFBorders("cl", CellBorderStyle, CellBorderWidth, color, light, &cell.VisibleBorders(), tables);
      if (const TColor back = CellColor(cell); back != platform::clNone)
        s += platform::Format("\\clcbpat%d", tables.ColorIndex(back));
      const TDVCellVAlign align = cell.GetRealVAlign();
      if (align == dvcMiddle) s += "\\clvertalc";
      if (align == dvcBottom) s += "\\clvertalb";
      AnsiString cellExtra;
      context.Data.DoSaveRTFExtra(richdoc::dv_rtfs_CellProps, this, r, c, false, cellExtra);
      s += cellExtra;
      // A span reaching past the grid is cut at the last column, which keeps the index valid: with
      // 4 columns, a cell in column 3 spanning 3 gives min(4, 6) - 1 = 3.
      const int lastCol = std::min(cols, c + std::max(cell.ColSpan(), 1)) - 1;
      const double right = layoutFits ? FLayout.ColStarts[static_cast<size_t>(lastCol)] +
                                             FLayout.ColWidths[static_cast<size_t>(lastCol)]
                                       : 0;
      s += platform::Format("\\cellx%d", RoundTwips(right * t + t * CellHSpacing / 2));
    });
    s += platform::Format("\\pard\\intbl\\itap%d{", level + 1);
    out.WriteString(s);
    forPositions(r, [&](int, TDVTableCellData& cell, int mRow) {
      out.WriteString("{");
      // A continued cell of a vertical merge still writes its end word, with nothing in front of
      // it, so that the count of cells equals that of the definitions.
      if (mRow == r)
        cell.GetActiveData()->SaveRTFToStream(out, context.Path, &context.Tables, level + 1, CellColor(cell), false);
      out.WriteString(platform::Format("\\%scell}", nest));
    });
    out.WriteString(platform::Format("}\\pard\\intbl\\itap%d", level + 1));
    out.WriteString(platform::Format("\\%srow}", nest));
  }
  // The last row's end word closes the paragraph too. A table without rows has written nothing, so
  // no paragraph has ended.
  context.EndedParagraph = rows > 0;
}

void TDVTableItemInfo::SaveHTML(richdoc::TDVHTMLItemContext& context) const {
  richdoc::TDVHTMLSaveParams& params = context.Params;
  // Style attributes are also written when just the page-break option is on, yet the cells'
  // contents go through the CSS writer for context.CSS alone.
  const bool css = context.CSS || (params.Options & richdoc::dvsoPageBreaksCSS) != 0;
  platform::TStream& out = context.Stream;
  // HTML has a single cell spacing, so the two directions are averaged: 2 and 4 give 3.
  const int spacing = static_cast<int>(platform::Round((CellVSpacing + CellHSpacing) / 2.0));

  // The table's own style.
  AnsiString tableStyle;
  if (css) {
    if (BorderStyle == dvtbLowered) tableStyle = "border-style: inset;";
    // CSS lists the colours as top, right, bottom, left. A lowered border therefore has its dark
    // colour first and last and the light one on the right and bottom, the same sides as in
    // RTFBorders.
    if (BorderStyle == dvtbLoweredColor)
      tableStyle = platform::Format("border-color : %s %s %s %s; border-style: solid;", HTMLColor(BorderColor),
                          HTMLColor(BorderLightColor), HTMLColor(BorderLightColor), HTMLColor(BorderColor));
    if (PictureCentred(FBackground.get()))
      richdoc::PrependWithSpace(tableStyle, "background-position: center center; background-repeat: no-repeat;");
    if (spacing < 0) richdoc::PrependWithSpace(tableStyle, "border-collapse: collapse;");
  }
  // Cell borders without a table border: the browser's border of 1 is taken away again.
  AnsiString border = platform::Format(" border=%d", BorderWidth);
  if (css && BorderWidth < 1 && CellBorderWidth > 0) {
    border = " border=1";
    richdoc::PrependWithSpace(tableStyle, "border-width : 0px;");
  }
  AnsiString borderColors;
  if (BorderStyle == dvtbColor) borderColors = HTMLQuotedAttribute("bordercolor", HTMLColor(BorderColor));
  if (BorderStyle == dvtbRaisedColor || BorderStyle == dvtbLoweredColor)
    borderColors = HTMLQuotedAttribute("bordercolorlight", HTMLColor(BorderLightColor)) +
                   HTMLQuotedAttribute("bordercolordark", HTMLColor(BorderColor));
  out.WriteString(platform::Format("<TABLE%s%s%s%s%s%s%s%s>\r\n", HTMLAttribute("width", HTMLLength(BestWidth)),
                         HTMLQuotedAttribute("bgcolor", HTMLColor(Color)), border,
                         HTMLAttribute("cellpadding", platform::IntToStr(CellPadding)), borderColors,
                         HTMLAttribute("cellspacing", platform::IntToStr(spacing)),
                         HTMLBackground(context, FBackground.get(), Color, BackgroundImageFileName),
                         HTMLStyleAttribute(tableStyle)));

  // The cells' border style: the table's default once, a cell's own when it has border colours.
  auto cellBorderStyle = [&](const TDVTableCellData* cell) {
    const TColor color = cell && cell->BorderColor() != platform::clNone ? cell->BorderColor() : CellBorderColor;
    const TColor light =
        cell && cell->BorderLightColor() != platform::clNone ? cell->BorderLightColor() : CellBorderLightColor;
    AnsiString s;
    // The width is left out where the browser's own drawing already matches: no cell border under
    // a table border of 0, or a cell border of 1 under a table border of 1 or more. A cell border
    // of 1 under a table border of 0, or of 2 under 2, is written.
    if ((BorderWidth != CellBorderWidth || BorderWidth > 1) && (CellBorderWidth != 1 || BorderWidth <= 1))
      s = platform::Format("border-width : %dpx; ", CellBorderWidth);
    if (CellBorderWidth <= 0) return s;
    switch (CellBorderStyle) {
      case dvtbRaised: s += "border-style: outset"; break;
      case dvtbColor:
        // Nothing is added when the table's bordercolor attribute already names this colour; the
        // lowered two-colour case below compares both colours in the same way.
        if (!(BorderStyle == dvtbColor && BorderColor == color))
          s += platform::Format("border-color : %s; border-style: solid", HTMLColor(color));
        break;
      case dvtbRaisedColor:
        s += platform::Format("border-color : %s %s %s %s; border-style: solid", HTMLColor(light), HTMLColor(color),
                    HTMLColor(color), HTMLColor(light));
        break;
      case dvtbLoweredColor:
        if (!((BorderStyle == dvtbRaisedColor || BorderStyle == dvtbLoweredColor) && BorderColor == color &&
              BorderLightColor == light))
          s += platform::Format("border-color : %s %s %s %s; border-style: solid", HTMLColor(color), HTMLColor(light),
                      HTMLColor(light), HTMLColor(color));
        break;
      default: break;
    }
    return s;
  };
  const AnsiString defaultCellBorder = css ? cellBorderStyle(nullptr) : AnsiString();

  // The cells' documents are written as a body alone.
  const richdoc::TDVSaveOptions savedOptions = params.Options;
  const TColor savedColor = params.Color;
  const platform::TScopeGuard restore([&params, savedOptions, savedColor] {
    params.Options = savedOptions;
    params.Color = savedColor;
  });
  // A cell's document must not write a page head or foot of its own, so the body-only option is
  // set and the first-part and last-part options are cleared for it.
  const richdoc::TDVSaveOptions cellOptions =
      (savedOptions | richdoc::dvsoMiddleOnly) & ~(richdoc::dvsoFirstOnly | richdoc::dvsoLastOnly);
  const AnsiString tableColor = HTMLColor(Color);
  for (int r = 0; r < FRows->RowCount(); ++r) {
    const TDVTableRow& row = *FRows->GetRow(r);
    out.WriteString(platform::Format("<TR%s>\r\n", HTMLAttribute("valign", HTMLVAlign(row.VAlign()))));
    for (int c = 0; c < row.Count(); ++c) {
      TDVTableCellData* cell = row.GetCell(c);
      // An empty position is covered by a merged cell, whose colspan or rowspan already accounts
      // for it; writing a TD here would push the rest of the row aside.
      if (!cell) continue;
      const TColor back = CellColor(*cell);
      AnsiString style;
      if (css) {
        const bool ownColors =
            cell->BorderColor() != platform::clNone || cell->BorderLightColor() != platform::clNone;
        style = ownColors ? cellBorderStyle(cell) : defaultCellBorder;
        // More declarations may follow, so a style that does not yet end with a separator gets
        // one: "border-style: outset" needs it, while a lone border width already ends with "; ".
        if (!style.empty() && style.back() != ';' && !(style.size() >= 2 && style.substr(style.size() - 2) == "; "))
          style += "; ";
        if (PictureCentred(cell->Background()))
          richdoc::AppendWithSpace(style, "background-position: center center; background-repeat: no-repeat;");
        else if (PictureCentred(FBackground.get()))
          richdoc::AppendWithSpace(style, "background-position: left top; background-repeat: repeat;");
        // The hidden sides come after the border style because the later CSS declaration wins;
        // written earlier, a following border-style for all sides would bring them back.
        if (CellBorderWidth > 0) {
          const richdoc::TDVBooleanRect& shown = cell->VisibleBorders();
          if (!shown.Top()) style += "border-top: none; ";
          if (!shown.Right()) style += "border-right: none; ";
          if (!shown.Bottom()) style += "border-bottom: none; ";
          if (!shown.Left()) style += "border-left: none; ";
        }
      }
      // The previous cell left the parameters set for its contents, so they return to the page's
      // values before this cell's tag and background picture are written.
      params.Options = savedOptions;
      params.Color = savedColor;
      out.WriteString(platform::Format("<TD%s%s%s%s%s%s%s%s>", HTMLAttribute("colspan", platform::IntToStr(cell->ColSpan()), "1"),
                             HTMLAttribute("rowspan", platform::IntToStr(cell->RowSpan()), "1"),
                             HTMLAttribute("width", HTMLLength(cell->BestWidth())),
                             HTMLAttribute("height", HTMLLength(cell->BestHeight())),
                             HTMLQuotedAttribute("bgcolor", HTMLColor(cell->Color()), tableColor),
                             HTMLAttribute("valign", HTMLVAlign(cell->VAlign())),
                             HTMLBackground(context, cell->Background(), back, cell->BackgroundImageFileName()),
                             HTMLStyleAttribute(style)));
      // A cell without content gets a line break, which gives it the height of a line in the
      // browser.
      if (!cell->HasContent(false)) {
        out.WriteString("<BR>\r\n");
      } else {
        params.Options = cellOptions;
        // The contents are written against the colour the cell shows, which may come from the
        // table, paragraph or document.
        params.Color = back;
        // The content lives in the cell's editor while one is open on it.
        richdoc::TCustomDVData& content = *cell->GetActiveData();
        if (context.CSS)
          content.SaveCSSHTMLToStream(out, params);
        else
          content.SaveHTMLToStream(out, params);
      }
      out.WriteString("</TD>\r\n");
    }
    out.WriteString("</TR>\r\n");
  }
  out.WriteString("</TABLE>\r\n");
}

AnsiString TDVTableItemInfo::AsText(int lineWidth, richdoc::TCustomDVData* data) const {
  return CellsText(lineWidth, data, false);
}

bool TDVTableItemInfo::AsUnicodeText(int lineWidth, richdoc::TCustomDVData* data, AnsiString& text) const {
  // Any earlier contents of text are replaced, and the result is true even for an empty table. The
  // string holds raw Unicode bytes, not text in a code page.
  text = CellsText(lineWidth, data, true);
  return true;
}

AnsiString TDVTableItemInfo::CellsText(int lineWidth, const richdoc::TCustomDVData* data, bool unicode) const {
  const int codePage = data ? data->GetDefaultCodePage() : platform::CP_ACP;
  // The separators go into the same stream as the cells' text, so they have to be in the same
  // encoding. Without a document the system's code page is used for the conversion.
  const AnsiString colSeparator = unicode ? richdoc::AnsiToRawUnicode(codePage, TextColSeparator) : TextColSeparator;
  const AnsiString rowSeparator = unicode ? richdoc::AnsiToRawUnicode(codePage, TextRowSeparator) : TextRowSeparator;
  platform::TMemoryStream stream;
  const int rows = FRows->RowCount();
  for (int r = 0; r < rows; ++r) {
    const TDVTableRow& row = *FRows->GetRow(r);
    for (int c = 0; c < row.Count(); ++c) {
      if (TDVTableCellData* cell = row.GetCell(c))
        cell->GetActiveData()->SaveTextToStream(AnsiString(), stream, false, unicode, false, false, lineWidth);
      // The separator follows a covered position as well, so the columns of all rows stay aligned:
      // a cell A spanning two columns and then B give A, two separators and B. The row separator
      // ends each row, the last one included.
      if (c + 1 < row.Count()) stream.WriteString(colSeparator);
    }
    stream.WriteString(rowSeparator);
  }
  // The length is passed explicitly because Unicode text contains zero bytes, at which a plain C
  // string would stop.
  return AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}  // namespace richedit
