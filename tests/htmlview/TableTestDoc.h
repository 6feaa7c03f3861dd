/*
 * Builds a small HTML document by hand, without the parser, for layout and paint tests. NewTable
 * starts a table that the caller owns, Row, Cell, BoxCell and Text fill it and return references,
 * and Add hands it to the list; LayOut must then run before a box's records or Paint mean
 * anything. The references stay usable after the hand-over because the objects sit on the heap and
 * only their owning pointers move.
 */
#pragma once
// A document with the fixed-metric test font and helpers to build tables from cells of fixed
// minimum and maximum widths or of text.
#include <cstring>
#include <initializer_list>
#include <memory>

#include "htmlview/layout/HtmlTable.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"

namespace tabletest {

using namespace htmlview;

// A section of fixed minimum and maximum width and height that records where it was laid out
// and the points it was asked about.
class TBox : public TSectionBase {
public:
  TBox(TSectionList* owner, int32_t mn, int32_t mx, int32_t height)
      : TSectionBase(owner), Min(mn), Max(mx), Height(height) {}
  void MeasureWidths(platform::TCanvas*, int32_t& minWidth, int32_t& maxWidth) override {
    ++Measures;
    minWidth = Min;
    maxWidth = Max;
  }
  int32_t LayOut(platform::TCanvas*, int32_t y, int32_t& curs, int32_t& maxWidth, IndentManagerBasic& im) override {
    ++Layouts;
    // curs is read but not advanced, so a box takes up no cursor positions.
    StartCurs = curs;
    LaidY = y;
    LaidLeft = im.LeftIndent(y);
    LaidWidth = im.Width(y);
    maxWidth = Max;
    SectionHeight = DrawHeight = Height;
    return Height;
  }
  // Accepts every point, so a test can tell from HitX and HitY which coordinates the enclosing
  // cells passed down.
  bool LinkAt(int32_t x, int32_t y, TLinkHit& hit) override {
    HitX = x;
    HitY = y;
    hit.FormControl = this;
    return true;
  }
  int32_t Min, Max, Height;
  // -1 marks a value not recorded yet, as 0 is a real position.
  int32_t LaidY = -1, LaidLeft = -1, LaidWidth = -1, HitX = -1, HitY = -1;
  int Layouts = 0, Measures = 0;
};

// Nothing is parsed here: the caller gives number and text to match, such as 50 with "50%".
inline TAttribute Attr(Symb symbol, int32_t value, const char* text = "") {
  TAttribute a;
  a.Symbol = symbol;
  a.Value = value;
  a.Text = text;
  return a;
}

inline TAttributeList Attrs(std::initializer_list<TAttribute> list) {
  TAttributeList a;
  for (const TAttribute& x : list) a.Add(x);
  return a;
}

struct TTableDoc {
  TSectionList List;
  platform::TBitmap Bitmap;
  explicit TTableDoc(int width = 400, int height = 300) {
    const platform::AnsiString face(platform::TestFontName);
    List.ApplyFonts(face, face, platform::DEFAULT_CHARSET, platform::clBlack, platform::clBlue, platform::clPurple,
                    platform::clRed, false, platform::clWhite, 12);
    Bitmap.SetPixelFormat(platform::pf32bit);
    Bitmap.SetWidth(width);
    Bitmap.SetHeight(height);
    // A white ground lets tests tell undrawn pixels from drawn ones.
    Canvas()->Brush()->SetColor(platform::clWhite);
    Canvas()->FillRect({0, 0, width, height});
  }
  platform::TCanvas* Canvas() { return &Bitmap.Canvas(); }

  // Without outer the document's list itself is the enclosing cell. For a nested table pass the
  // holding cell, and add the table to that cell rather than through Add.
  std::unique_ptr<ThtmlTable> NewTable(std::initializer_list<TAttribute> attrs = {}, TCell* outer = nullptr) {
    return std::make_unique<ThtmlTable>(&List, 0, outer ? outer : &List, jsLeft, Attrs(attrs));
  }
  static TCellList& Row(ThtmlTable& table, std::initializer_list<TAttribute> attrs = {}) {
    table.AddRow(std::make_unique<TCellList>(Attrs(attrs)));
    return *table.Rows().back();
  }
  TCellObj& Cell(TCellList& row, std::initializer_list<TAttribute> attrs = {}, TVAlignment v = vaTop) {
    row.Add(std::make_unique<TCellObj>(&List, v, Attrs(attrs)));
    return *row.Cells.back();
  }
  TBox& Box(TCell& cell, int32_t mn, int32_t mx, int32_t height = 10) {
    auto box = std::make_unique<TBox>(&List, mn, mx, height);
    TBox& ref = *box;
    cell.Add(std::move(box));
    return ref;
  }
  TBox& BoxCell(TCellList& row, int32_t mn, int32_t mx, int32_t height = 10, std::initializer_list<TAttribute> attrs = {},
                TVAlignment v = vaTop) {
    return Box(*Cell(row, attrs, v).Cell, mn, mx, height);
  }
  // source is the source offset of the first character; with 300, the second one maps to 301.
  TSection& Text(TCell& cell, const char* text, int source = 100) {
    TMyFont font;
    font.SetName(List.FontName());
    font.SetNormalSize(List.FontSize(), 12);
    auto s = std::make_unique<TSection>(&List, 0, font, nullptr, jsLeft);
    TokenObj t;
    t.AddRun(text, std::strlen(text), source);
    s->AddText(t, false);
    TSection& ref = *s;
    cell.Add(std::move(s));
    return ref;
  }
  ThtmlTable& Add(std::unique_ptr<ThtmlTable> table) {
    ThtmlTable& ref = *table;
    List.Add(std::move(table));
    return ref;
  }
  // Returns the height laid out. width is the room for layout alone and may exceed the bitmap, as
  // 600 does with the default 400.
  int32_t LayOut(int width) {
    int32_t curs = 0, maxWidth = 0;
    return List.DoLayout(Canvas(), 0, curs, maxWidth, width);
  }
  void Paint() { List.DoPaint(Canvas(), {0, 0, Bitmap.Width(), Bitmap.Height()}, 0); }
};

}  // namespace tabletest
