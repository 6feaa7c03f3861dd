#pragma once
// Table printing tests: a printed document on a page bitmap of its own (margins on every side),
// laid out by the printing classes, and a table put straight into it. Printed at twice the
// screen's resolution when a test asks (every screen pixel is two on the paper).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "richdoc/DocViewFixture.h"
#include "richdoc/print/CustomMainPtblDVData.h"
#include "richdoc/util/DeviceUtils.h"
#include "TableItemFixture.h"

namespace richedit {

constexpr platform::TColor kPrintPaper = platform::RGB(0, 255, 128);

class TablePrintFixture : public richdoc::DocViewTest {
protected:
  TablePrintFixture(int pageWidth, int pageHeight, int margin)
      : PageW(pageWidth), PageH(pageHeight), PageMargin(margin) {}
  void SetUp() override {
    DocViewTest::SetUp();
    TDVTableItemInfo::Register();
    SavedPpi = richdoc::DVScreenPixelsPerInch;
    Page.SetSize(PageW, PageH);
    Print = std::make_unique<richdoc::TCustomMainPtblDVData>(View);
    Print->SetPrinterCanvas(&Page.Canvas());
    Print->SetPaper(PageW, PageH, platform::TRect(PageMargin, PageMargin, PageMargin, PageMargin));
  }
  void TearDown() override {
    Print.reset();
    richdoc::DVScreenPixelsPerInch = SavedPpi;
    DocViewTest::TearDown();
  }
  // The paper gets twice the screen's resolution.
  void PrintAtDoubleResolution() {
    richdoc::DVScreenPixelsPerInch = richdoc::GetScreenAndDevice(Page.Canvas()).DeviceX / 2;
  }
  TDVTableItemInfo& AddTable(int rows, int cols) {
    auto table = std::make_unique<TDVTableItemInfo>(rows, cols);
    TDVTableItemInfo& added = *table;
    platform::AnsiString text;
    table->NotifyInserting(Print.get(), text);
    Print->AddItem(text, std::move(table));
    added.NotifyInserted(Print.get(), Print->GetItemCount() - 1);
    return added;
  }
  // Draws page n on paper of kPrintPaper; saved as PNG into $LUDRA_TABLE_PRINT_PNG<n>.png when set.
  void DrawPage(int n = 1) {
    Page.Canvas().Brush()->SetStyle(platform::bsSolid);
    Page.Canvas().Brush()->SetColor(kPrintPaper);
    Page.Canvas().FillRect(platform::TRect(0, 0, PageW, PageH));
    Print->DrawPage(n, Page.Canvas(), true, true);
    if (const char* png = std::getenv("LUDRA_TABLE_PRINT_PNG"))
      platform::SaveBitmapToPng(Page, std::string(png) + std::to_string(n) + ".png");
  }
  platform::TColor Pixel(int x, int y) { return Page.Canvas().Pixels(x, y); }

  const int PageW, PageH, PageMargin;
  int SavedPpi = 0;
  platform::TBitmap Page;
  std::unique_ptr<richdoc::TCustomMainPtblDVData> Print;
};

}  // namespace richedit
