#pragma once
// Table item tests: a document of a given width (no margins) that formats and paints on a bitmap of
// its own in the fixed-metric test font (16 pixels a line, 8 a character), and helpers that put a
// table into it and fill cells ("a+b" is two paragraphs).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RichDocBitmapHost.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

// The table tests' document: no margins.
using TTableHostData = TBitmapHostData;

// A box of a given width, one line high: text items all have the same minimum width, so
// content that must be wider is made of these.
class TTableBoxItem : public richdoc::TDVRectItemInfo {
public:
  explicit TTableBoxItem(int width) : FWidth(width) {
    StyleNo = richdoc::dvsPicture;
    SetSpacing(0);
  }
  int GetMinWidth(const richdoc::TDVScreenAndDevice*) const override { return FWidth; }
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return 16; }

private:
  int FWidth;
};

// Replaces the cell's items, one paragraph per "+"-separated piece: "#N" is a box N pixels wide,
// anything else text.
// The plain colours the paint and print tests draw borders and cells in.
inline constexpr platform::TColor kRed = platform::RGB(255, 0, 0);
inline constexpr platform::TColor kGreen = platform::RGB(0, 255, 0);
inline constexpr platform::TColor kBlue = platform::RGB(0, 0, 255);
inline constexpr platform::TColor kYellow = platform::RGB(255, 255, 0);

inline void SetTableCellText(TDVTableCellData& cell, const std::string& text) {
  cell.Clear();
  size_t from = 0;
  while (true) {
    const size_t plus = text.find('+', from);
    const std::string piece = text.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
    if (!piece.empty() && piece[0] == '#') {
      auto box = std::make_unique<TTableBoxItem>(std::stoi(piece.substr(1)));
      box->ParaNo = 0;
      cell.AddItem("", std::move(box));
    } else {
      cell.AddText(piece, 0, 0);
    }
    if (plus == std::string::npos) break;
    from = plus + 1;
  }
}

// The five border styles drawn with BorderColor red and BorderLightColor green: the colours of
// their top-left and of their bottom-right sides.
struct TTableBorderStyleCase {
  TDVTableBorderStyle Style;
  platform::TColor TopLeft, BottomRight;
};
inline std::vector<TTableBorderStyleCase> TableBorderStyleCases() {
  const platform::TColor red = platform::RGB(255, 0, 0), green = platform::RGB(0, 255, 0);
  const platform::TColor shadow = platform::ColorToRGB(platform::clBtnShadow);
  const platform::TColor highlight = platform::ColorToRGB(platform::clBtnHighlight);
  return {{dvtbRaised, highlight, shadow}, {dvtbLowered, shadow, highlight}, {dvtbColor, red, red},
          {dvtbRaisedColor, green, red},   {dvtbLoweredColor, red, green}};
}

class TableItemTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    TDVTableItemInfo::Register();
    Sheet = std::make_unique<richdoc::TDVStyle>(nullptr);
    richdoc::TFontInfo& font = *Sheet->TextStyles().Items(0);
    font.SetFontName(platform::AnsiString(platform::TestFontName));
    font.SetSize(12);
    font.SetColor(platform::clBlack);
    Sheet->ParaStyles().Items(0)->SetLineSpacing(100);
    Sheet->ParaStyles().Items(0)->SetLineSpacingType(richdoc::dvlsPercent);
    MakeDoc(400, 300);
  }
  void TearDown() override {
    Doc.reset();
    Sheet.reset();
    platform::ResetUi();
  }
  void MakeDoc(int width, int height) { Doc = std::make_unique<TTableHostData>(Sheet.get(), width, height); }
  // A new table of rows x cols cells put into the document (cells filled from texts, row-major).
  TDVTableItemInfo& AddTable(int rows, int cols, const std::vector<std::string>& texts = {}) {
    auto table = std::make_unique<TDVTableItemInfo>(rows, cols);
    for (size_t i = 0; i < texts.size(); ++i)
      if (TDVTableCellData* cell = table->GetCell(static_cast<int>(i) / cols, static_cast<int>(i) % cols))
        SetTableCellText(*cell, texts[i]);
    return Insert(std::move(table));
  }
  TDVTableItemInfo& Insert(std::unique_ptr<TDVTableItemInfo> table) {
    TDVTableItemInfo& added = *table;
    platform::AnsiString text;
    table->NotifyInserting(Doc.get(), text);
    Doc->AddItem(text, std::move(table));
    added.NotifyInserted(Doc.get(), Doc->GetItemCount() - 1);
    return added;
  }
  void FormatAndPaint() {
    Doc->Format(true);
    platform::TCanvas& canvas = Doc->Bitmap.Canvas();
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(platform::clWhite);
    canvas.FillRect(platform::TRect(0, 0, Doc->ViewWidth, Doc->ViewHeight));
    Doc->PaintRect(canvas, platform::TRect(0, 0, Doc->ViewWidth, Doc->ViewHeight));
  }
  platform::TColor Pixel(int x, int y) { return Doc->Bitmap.Canvas().Pixels(x, y); }

  std::unique_ptr<richdoc::TDVStyle> Sheet;
  std::unique_ptr<TTableHostData> Doc;
};

}  // namespace richedit
