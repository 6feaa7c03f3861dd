// Printed pages: breaking a formatted document into pages, each drawn on a bitmap standing for
// the printer (16-pixel lines of 8-pixel characters; paper 200 x 120 with 10-pixel margins, so
// six lines a page in a 180-pixel-wide area).
#include <gtest/gtest.h>

#include "DocViewFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/print/CustomMainPtblDVData.h"
#include "richdoc/print/RectPtblDVData.h"
#include "richdoc/util/DeviceUtils.h"

using namespace richdoc;
using namespace platform;

namespace {

constexpr int PaperW = 200, PaperH = 120, Margin = 10;

// Printable data that remembers the hyperlinks it printed.
class TTestPrintData : public TCustomMainPtblDVData {
public:
  using TCustomMainPtblDVData::TCustomMainPtblDVData;
  void DoHyperlinkPrinted(int id, const TRect& area) override { Links.push_back({id, area}); }
  std::vector<std::pair<int, TRect>> Links;
};

class PrintTest : public DocViewTest {
protected:
  void SetUp() override {
    DocViewTest::SetUp();
    Page.SetSize(PaperW, PaperH);
    Print = std::make_unique<TTestPrintData>(View);
    Print->SetPrinterCanvas(&Page.Canvas());
    Print->SetPaper(PaperW, PaperH, TRect(Margin, Margin, Margin, Margin));
  }
  void AddParagraphs(int n) {
    for (int i = 1; i <= n; ++i) Print->AddText("Para " + std::to_string(i), 0, 0);
  }
  void Clear(TColor color) {
    Page.Canvas().Brush()->SetStyle(bsSolid);
    Page.Canvas().Brush()->SetColor(color);
    Page.Canvas().FillRect(TRect(0, 0, PaperW, PaperH));
  }
  void Draw(int pageNo) {
    Clear(clLime);
    Print->DrawPage(pageNo, Page.Canvas(), true, true);
  }
  int Pixels(const TRect& r, TColor color) { return DocViewTest::Count(*Page.Dib(), r, color); }
  // The 16-pixel bands of the printed area that hold text.
  int TextBands() {
    int bands = 0;
    for (int y = Margin; y + 16 <= PaperH; y += 16) bands += Pixels(TRect(0, y, PaperW, y + 16), clBlack) > 0;
    return bands;
  }
  TBitmap Page;
  std::unique_ptr<TTestPrintData> Print;
};

TEST_F(PrintTest, PageCountFollowsTheLines) {
  struct Row {
    int Paragraphs, Pages;
  };
  for (const Row& row : {Row{0, 0}, Row{1, 1}, Row{6, 1}, Row{7, 2}, Row{12, 2}, Row{13, 3}}) {
    SCOPED_TRACE(row.Paragraphs);
    Print->Clear();
    AddParagraphs(row.Paragraphs);
    EXPECT_EQ(Print->FormatPages(), row.Pages);
    EXPECT_EQ(Print->PageCount(), row.Pages);
  }
}

TEST_F(PrintTest, TwoPagesWithTheLineThatDoesNotFitOnTheSecond) {
  AddParagraphs(7);
  ASSERT_EQ(Print->FormatPages(), 2);
  int first, part, last;
  Print->GetDrawLineRange(1, first, part, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(part, 0);
  EXPECT_EQ(last, 5);
  Print->GetDrawLineRange(2, first, part, last);
  EXPECT_EQ(first, 6);
  EXPECT_EQ(last, 6);
  EXPECT_EQ(Print->Pages().Items(1)->StartY, 96);
  EXPECT_EQ(Print->GetPageTop(1), -Margin);
  EXPECT_EQ(Print->GetPageTop(2), 96 - Margin);
  for (int pageNo : {1, 2}) {
    SCOPED_TRACE(pageNo);
    Draw(pageNo);
    SaveBitmapToPng(Page, AnsiString(::testing::TempDir() + "ludra_print_page" + std::to_string(pageNo) + ".png"));
    EXPECT_EQ(TextBands(), pageNo == 1 ? 6 : 1);
    // The paper is filled with the document colour; the text starts at the margins.
    EXPECT_EQ(Pixels(TRect(0, 0, PaperW, PaperH), clLime), 0);
    EXPECT_EQ(Page.Dib()->PixelColor(1, 1), ViewBack);
    EXPECT_EQ(Pixels(TRect(0, 0, Margin, PaperH), clBlack), 0);
    EXPECT_GT(Pixels(TRect(Margin, Margin, Margin + 8, Margin + 16), clBlack), 0);
    EXPECT_EQ(Pixels(TRect(0, PaperH - Margin, PaperW, PaperH), clBlack), 0);
  }
}

TEST_F(PrintTest, AWrappedParagraphGoesOnOnTheNextPage) {
  AddParagraphs(4);
  // Four words a line in the 180-pixel area: three lines, the last of which is below the first page.
  Print->AddText("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll", 0, 0);
  ASSERT_EQ(Print->FormatPages(), 2);
  const TDVPageInfo& second = *Print->Pages().Items(1);
  const TDVDrawLineInfo& line = *Print->DrawLines().GetItem(second.StartDrawItemNo);
  EXPECT_EQ(line.ItemNo, 4);
  EXPECT_GT(line.Offs, 1);
  Draw(1);
  EXPECT_EQ(TextBands(), 6);
  Draw(2);
  EXPECT_EQ(TextBands(), 1);
}

TEST_F(PrintTest, ATallPictureGoesOnOverTheNextPages) {
  AddParagraphs(1);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(50, 150);
  bitmap->Canvas().Brush()->SetColor(clRed);
  bitmap->Canvas().FillRect(TRect(0, 0, 50, 150));
  Print->AddItem("", std::make_unique<TDVGraphicItemInfo>(std::move(bitmap), 0));
  AddParagraphs(1);
  // The picture does not fit below the first line: it starts page 2 and goes on over page 3,
  // where the last paragraph follows it.
  ASSERT_EQ(Print->FormatPages(), 3);
  const TDVDrawLineInfo& picture = *Print->DrawLines().GetItem(1);
  EXPECT_EQ(Print->Pages().Items(1)->StartDrawItemNo, 1);
  EXPECT_EQ(Print->Pages().Items(2)->StartDrawItemNo, 1);
  EXPECT_EQ(Print->Pages().Items(2)->StartPart, 2);
  int first, part, last;
  Print->GetDrawLineRange(2, first, part, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  Print->GetDrawLineRange(3, first, part, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(part, 1);
  EXPECT_EQ(last, 2);
  const TRect paper(0, 0, PaperW, PaperH);
  Draw(1);
  EXPECT_EQ(Pixels(paper, clRed), 0);
  Draw(2);
  // The page shows the picture's top part down to the bottom margin, nothing beyond.
  const int onPage2 = Pixels(paper, clRed);
  EXPECT_GT(onPage2, 0);
  EXPECT_GT(Pixels(TRect(0, PaperH - Margin - 1, PaperW, PaperH - Margin), clRed), 0);
  EXPECT_EQ(Pixels(TRect(0, PaperH - Margin, PaperW, PaperH), clRed), 0);
  Draw(3);
  // The rest starts at the paper's top margin, and the last paragraph comes below it: every
  // row of the picture is printed once.
  EXPECT_GT(Pixels(TRect(0, Margin, PaperW, Margin + 1), clRed), 0);
  EXPECT_EQ(Pixels(TRect(0, 0, PaperW, Margin), clRed), 0);
  EXPECT_EQ(onPage2 + Pixels(paper, clRed), 50 * 150);
  const int textTop = picture.Top + picture.Height - Print->GetPageTop(3);
  EXPECT_GT(Pixels(TRect(Margin, textTop, PaperW, textTop + 16), clBlack), 0);
  EXPECT_EQ(Pixels(TRect(0, 0, PaperW, textTop), clBlack), 0);
}

TEST_F(PrintTest, ExplicitPageBreaksStartPages) {
  AddParagraphs(3);
  // On the first item a break makes no empty page.
  Print->GetItem(0)->SetPageBreakBefore(true);
  Print->GetItem(2)->SetPageBreakBefore(true);
  ASSERT_EQ(Print->FormatPages(), 2);
  int first, part, last;
  Print->GetDrawLineRange(1, first, part, last);
  EXPECT_EQ(last, 1);
  Print->GetDrawLineRange(2, first, part, last);
  EXPECT_EQ(first, 2);
  Draw(1);
  EXPECT_EQ(TextBands(), 2);
  Draw(2);
  EXPECT_EQ(TextBands(), 1);
}

TEST_F(PrintTest, ContentWiderThanThePageIsCutAtTheMargin) {
  Print->AddText("Supercalifragilisticexpialidocious-and-more", 0, 0);
  Print->AddText("many short words that wrap inside the printed area", 0, 0);
  ASSERT_EQ(Print->FormatPages(), 1);
  Draw(1);
  EXPECT_GT(Pixels(TRect(PaperW - Margin - 16, Margin, PaperW - Margin, Margin + 16), clBlack), 0);
  EXPECT_EQ(Pixels(TRect(PaperW - Margin, 0, PaperW, PaperH), clBlack), 0);
  // The wrapped paragraph keeps inside the area; the long word has a line of its own.
  EXPECT_GE(TextBands(), 3);
}

TEST_F(PrintTest, PageNumbersOutsideTheDocument) {
  AddParagraphs(7);
  Print->FormatPages();
  for (int pageNo : {0, 3, -1}) {
    SCOPED_TRACE(pageNo);
    Draw(pageNo);
    EXPECT_EQ(Pixels(TRect(0, 0, PaperW, PaperH), clLime), PaperW * PaperH);
    try {
      Print->CheckPageNo(pageNo);
      ADD_FAILURE() << "no error";
    } catch (const EDocViewError& e) {
      EXPECT_STREQ(e.what(), "Invalid page number is specified for printing");
    }
  }
  EXPECT_NO_THROW(Print->CheckPageNo(2));
  View->SetStyle(nullptr);
  try {
    Print->DrawPage(1, Page.Canvas(), false, false);
    ADD_FAILURE() << "no error";
  } catch (const EDocViewError& e) {
    EXPECT_STREQ(e.what(), "Style of printable TDocView component is not assigned");
  }
}

TEST_F(PrintTest, ColourModesAndTransparency) {
  AddParagraphs(1);
  Print->FormatPages();
  struct Row {
    int Mode;
    TColor Paper;
  };
  for (const Row& row : {Row{0, ViewBack}, Row{1, GetPrintColor(ViewBack)}, Row{2, ColorToGray(ViewBack)},
                         Row{3, clWhite}}) {
    SCOPED_TRACE(row.Mode);
    Print->SetColorMode(row.Mode);
    Draw(1);
    EXPECT_EQ(Page.Dib()->PixelColor(1, 1), row.Paper);
  }
  Print->SetTransparent(true);
  Draw(1);
  EXPECT_EQ(Page.Dib()->PixelColor(1, 1), clLime);
}

TEST_F(PrintTest, HyperlinksAreReportedWhereTheyArePrinted) {
  AddParagraphs(6);
  Print->AddText("7. ", 0, 0);
  Print->AddText("Link", 1, -1);
  ASSERT_EQ(Print->FormatPages(), 2);
  Draw(1);
  EXPECT_TRUE(Print->Links.empty());
  Draw(2);
  ASSERT_EQ(Print->Links.size(), 1u);
  EXPECT_EQ(Print->Links[0].second, TRect(Margin + 24, Margin, Margin + 24 + 32, Margin + 16));
}

TEST_F(PrintTest, ARectangleOfAPagePrintsAnotherDocumentsItems) {
  Print->AddText("1. ", 0, 0);
  Print->AddText("Title", 1, -1);
  Print->FormatPages();
  TRectPtblDVData cell(View, Print.get(), *Print);
  cell.X = 20;
  cell.Y = 30;
  cell.DX = 5;
  cell.DY = 5;
  cell.Width = 100;
  cell.Height = 40;
  cell.Color = clWhite;
  EXPECT_TRUE(cell.BorrowsItems());
  EXPECT_EQ(cell.GetItemCount(), 2);
  EXPECT_EQ(cell.GetParentData(), Print.get());
  EXPECT_EQ(cell.GetCanvas(), &Page.Canvas());
  EXPECT_EQ(cell.GetPageTop(1), -35);
  cell.Format(false);
  Clear(clLime);
  cell.DrawPage(1, Page.Canvas(), false, false);
  EXPECT_EQ(Pixels(TRect(25, 35, 125, 75), clLime), 0);
  EXPECT_EQ(Pixels(TRect(0, 0, PaperW, 35), clLime), PaperW * 35);
  EXPECT_GT(Pixels(TRect(25, 35, 49, 51), clBlack), 0);
  EXPECT_EQ(Pixels(TRect(0, 0, 25, PaperH), clBlack), 0);
  // What it prints is the parent's to hear.
  ASSERT_EQ(Print->Links.size(), 1u);
  EXPECT_EQ(Print->Links[0].second.Left, 25 + 24);
  EXPECT_EQ(Print->Links[0].second.Top, 35);
  // The parent's colour mode.
  Print->SetColorMode(3);
  EXPECT_EQ(cell.GetColorMode(), 3);
}

}  // namespace
