// Printed pages: breaking a formatted document into pages, each drawn on a bitmap standing for
// the printer (16-pixel lines of 8-pixel characters; paper 200 x 120 with 10-pixel margins, so
// six lines a page in a 180-pixel-wide area).
#include <gtest/gtest.h>

#include "DocViewFixture.h"
#include "DocumentFixture.h"
#include "MetafileFixture.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Png.h"
#include "richdoc/base/DocViewError.h"
#include "platform/ui/controls/Edit.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/ImagePrintInfo.h"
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

// A picture of two colours: rows above split red, the rest blue.
std::unique_ptr<TBitmap> TwoBands(int width, int height, int split) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  bitmap->Canvas().Brush()->SetColor(clRed);
  bitmap->Canvas().FillRect(TRect(0, 0, width, split));
  bitmap->Canvas().Brush()->SetColor(clBlue);
  bitmap->Canvas().FillRect(TRect(0, split, width, height));
  return bitmap;
}

// A box printed through a bitmap it leaves as it is given, and an item under a printed rectangle
// that prints its background as a colour.
class TBlankBoxItem : public TDVRectItemInfo {
public:
  TBlankBoxItem() {
    StyleNo = -63;
    SetSpacing(0);
  }
  bool GetItemFlag(int kind) const override { return kind == dvifPrintToBitmap || TDVRectItemInfo::GetItemFlag(kind); }
  int GetWidth() const override { return 20; }
  int GetHeight() const override { return 10; }
};

// A table stand-in: fifteen 10-pixel rows filling the line, split between rows with its
// 10-pixel heading repeated on every part after the first, printing itself.
class TRowsPart : public TDVMultiDrawItemPart {
public:
  int FirstRow = 0, RowCount = 0;
};

class TRowsPrintInfo : public TDVMultiDrawItemInfo {
public:
  TRowsPart* RowsPart(int index) const { return static_cast<TRowsPart*>(Part(index)); }
  bool InitSplit() override {
    PartsList.Clear();
    auto part = std::make_unique<TRowsPart>();
    part->RowCount = 15;
    part->Height = Height;
    PartsList.Add(std::move(part));
    return true;
  }
  bool CanSplitFirst(int available) override { return available >= 20; }
  bool SplitLast(int available) override {
    if (PartsList.Count() == 0) throw EDocViewError("Internal printing error");
    TRowsPart& last = *RowsPart(PartsList.Count() - 1);
    if (available >= last.Height) return false;
    const int heading = PartsList.Count() > 1 ? 10 : 0;
    const int fit = (available - heading) / 10;
    if (fit < 1 || fit >= last.RowCount) return false;
    auto rest = std::make_unique<TRowsPart>();
    rest->FirstRow = last.FirstRow + fit;
    rest->RowCount = last.RowCount - fit;
    rest->Height = 10 + 10 * rest->RowCount;
    last.RowCount = fit;
    last.Height = heading + 10 * fit;
    PartsList.Add(std::move(rest));
    return true;
  }
};

class TRowsTableItem : public TDVNonTextItemInfo {
public:
  TRowsTableItem() { StyleNo = -65; }
  bool GetItemFlag(int kind) const override { return kind == dvifFullLine || TDVNonTextItemInfo::GetItemFlag(kind); }
  int GetWidth() const override { return 100; }
  int GetHeight() const override { return 150; }
  std::unique_ptr<TDVDrawLineInfo> CreateDrawLineInfo() const override { return std::make_unique<TRowsPrintInfo>(); }
  void Print(TCanvas& canvas, int x, int y, int part, TDVDrawLineInfo* info, TCustomDVData*) override {
    const auto& record = static_cast<TRowsPrintInfo&>(*info);
    Printed.push_back({x, y, part});
    const int height = part < 0 ? info->Height : record.Part(part)->Height;
    canvas.Brush()->SetColor(clGreen);
    canvas.FillRect(TRect(x, y, x + 100, y + height));
  }
  struct TCall {
    int X, Y, Part;
  };
  std::vector<TCall> Printed;
};

// A box of four 10-pixel rows, as a table is of its rows.
class TRowsItem : public TDVRectItemInfo {
public:
  TRowsItem() {
    StyleNo = -64;
    SetSpacing(0);
  }
  int GetWidth() const override { return 60; }
  int GetHeight() const override { return 40; }
  bool GetSoftPageBreakRowTop(int row, int& top) const override {
    top = 10 * row;
    return true;
  }
};

class TBackItem : public TDVRectItemInfo {
public:
  void PrintBackground(TCanvas& canvas, const TRect& rect, int kind, int, const TRect& clip) override {
    Kinds.push_back(kind);
    Clips.push_back(clip);
    canvas.Brush()->SetColor(clYellow);
    canvas.FillRect(rect);
  }
  std::vector<int> Kinds;
  std::vector<TRect> Clips;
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

TEST_F(PrintTest, APictureSplitsAtItsMinimumHeightAndPrintsAtTheDeviceResolution) {
  // Half the screen's resolution: every screen pixel is two on the paper.
  const int savedPpi = DVScreenPixelsPerInch;
  DVScreenPixelsPerInch = GetScreenAndDevice(Page.Canvas()).DeviceX / 2;
  platform::TScopeGuard restorePpi([savedPpi] { DVScreenPixelsPerInch = savedPpi; });
  auto picture = std::make_unique<TDVGraphicItemInfo>(TwoBands(40, 70, 35), 0);
  picture->SetSpacing(0);
  picture->MinHeightOnPage = 10;
  Print->AddItem("", std::move(picture));
  // 140 device rows in a room of 100: the first page takes 100, the second the other 40.
  ASSERT_EQ(Print->FormatPages(), 2);
  auto* record = dynamic_cast<TDVMultiImagePrintInfo*>(Print->DrawLines().GetItem(0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Height, 140);
  ASSERT_EQ(record->PartsList.Count(), 2);
  EXPECT_EQ(record->ImagePart(1)->ImgTop, 50);
  EXPECT_EQ(record->ImagePart(1)->ImgHeight, 20);
  const TRect paper(0, 0, PaperW, PaperH);
  Draw(1);
  SaveBitmapToPng(Page, AnsiString(::testing::TempDir() + "ludra_print_split1.png"));
  // The top: all of the red (35 rows, 70 on the paper) and 15 rows of blue, 80 pixels wide.
  EXPECT_EQ(Pixels(paper, clRed), 80 * 70);
  EXPECT_EQ(Pixels(TRect(Margin, Margin, Margin + 80, Margin + 70), clRed), 80 * 70);
  EXPECT_EQ(Pixels(TRect(Margin, Margin + 70, Margin + 80, Margin + 100), clBlue), 80 * 30);
  EXPECT_EQ(Pixels(paper, clBlue), 80 * 30);
  Draw(2);
  SaveBitmapToPng(Page, AnsiString(::testing::TempDir() + "ludra_print_split2.png"));
  // The rest: blue from the top of the printed area, nothing of the top again.
  EXPECT_EQ(Pixels(paper, clRed), 0);
  EXPECT_EQ(Pixels(TRect(Margin, Margin, Margin + 80, Margin + 40), clBlue), 80 * 40);
  EXPECT_EQ(Pixels(paper, clBlue), 80 * 40);
}

TEST_F(PrintTest, PartsOfASplitPieceKeepTheirMinimumHeight) {
  TDVGraphicItemInfo item(TwoBands(10, 100, 50), 0);
  item.SetSpacing(0);
  struct Row {
    int MinHeight, Available;
    bool FirstStays, Cut;
    int FirstPart;  // device pixels of the first part after the cut
  };
  for (const Row& row : {Row{0, 60, false, true, 60}, Row{30, 60, true, true, 60}, Row{30, 80, false, true, 70},
                         Row{30, 20, false, false, 100}, Row{0, 100, false, false, 100}}) {
    SCOPED_TRACE(testing::Message() << row.MinHeight << " " << row.Available);
    item.MinHeightOnPage = row.MinHeight;
    TDVMultiImagePrintInfo record(item);
    record.SetSize(10, 100);
    EXPECT_THROW(record.SplitLast(row.Available), EDocViewError);  // no parts yet
    ASSERT_TRUE(record.InitSplit());
    EXPECT_EQ(record.CanSplitFirst(row.Available), row.FirstStays);
    EXPECT_EQ(record.SplitLast(row.Available), row.Cut);
    EXPECT_EQ(record.ImagePart(0)->Height, row.FirstPart);
    EXPECT_EQ(record.ImagePart(0)->ImgHeight, row.FirstPart);
    if (row.Cut) {
      EXPECT_EQ(record.ImagePart(1)->ImgTop, row.FirstPart);
      EXPECT_EQ(record.ImagePart(1)->Height, 100 - row.FirstPart);
    }
  }
  // A picture in a metafile is never split.
  TDVGraphicItemInfo metafile(std::make_unique<TRawGraphic>("TMetafile"), 0);
  TDVMultiImagePrintInfo record(metafile);
  EXPECT_FALSE(record.InitSplit());
}

TEST_F(PrintTest, MetafilesPrintAtTheDeviceResolution) {
  // Half the screen's resolution: a bitmap would print in blocks of two rows.
  const int savedPpi = DVScreenPixelsPerInch;
  DVScreenPixelsPerInch = GetScreenAndDevice(Page.Canvas()).DeviceX / 2;
  platform::TScopeGuard restorePpi([savedPpi] { DVScreenPixelsPerInch = savedPpi; });
  auto picture = std::make_unique<TDVGraphicItemInfo>(dvtest::MetafileGraphic(dvtest::EmfFilledBytes(0x0000FF, true)), 0);
  picture->SetSpacing(0);
  Print->AddItem("", std::move(picture));
  ASSERT_EQ(Print->FormatPages(), 1);
  Draw(1);
  // The diagonal edge moves on every row of the paper, not every second one.
  const int row20 = Pixels(TRect(Margin, Margin + 20, Margin + 192, Margin + 21), clRed);
  const int row21 = Pixels(TRect(Margin, Margin + 21, Margin + 192, Margin + 22), clRed);
  EXPECT_NEAR(row20, 20, 2);
  EXPECT_EQ(row21, row20 + 1);
}

TEST_F(PrintTest, APictureWithAMinimumHeightStartsBelowTheLineBeforeIt) {
  AddParagraphs(1);
  auto picture = std::make_unique<TDVGraphicItemInfo>(TwoBands(40, 150, 75), 0);
  picture->MinHeightOnPage = 20;
  Print->AddItem("", std::move(picture));
  AddParagraphs(1);
  // Below the first line 84 rows are left: the picture's first 84 rows print there.
  ASSERT_EQ(Print->FormatPages(), 2);
  EXPECT_EQ(Print->Pages().Items(1)->StartDrawItemNo, 1);
  EXPECT_EQ(Print->Pages().Items(1)->StartPart, 2);
  Draw(1);
  EXPECT_EQ(TextBands(), 1);
  EXPECT_EQ(Pixels(TRect(Margin, Margin + 16, PaperW, Margin + 17), clRed), 0);  // its spacing
  EXPECT_GT(Pixels(TRect(Margin, Margin + 17, PaperW, Margin + 18), clRed), 0);
  EXPECT_GT(Pixels(TRect(Margin, PaperH - Margin - 1, PaperW, PaperH - Margin), clBlue), 0);
  Draw(2);
  // Its rest, then the last paragraph right below it.
  EXPECT_EQ(Pixels(TRect(0, 0, PaperW, PaperH), clRed), 0);
  EXPECT_GT(Pixels(TRect(Margin, Margin, PaperW, Margin + 1), clBlue), 0);
  const TDVDrawLineInfo& last = *Print->DrawLines().GetItem(2);
  const int textTop = last.Top - Print->GetPageTop2(2);
  EXPECT_GT(Pixels(TRect(Margin, textTop, PaperW, textTop + 16), clBlack), 0);
  EXPECT_EQ(Pixels(TRect(Margin, textTop - 1, PaperW, textTop), clBlue), 0);
  EXPECT_GT(Pixels(TRect(Margin, textTop - 2, PaperW, textTop - 1), clBlue), 0);
}

TEST_F(PrintTest, AControlPrintsThroughItsImageAndStaysWhereTheViewHasIt) {
  auto edit = std::make_unique<TEdit>(nullptr);
  edit->SetBorderStyle(bsNone);
  edit->SetColor(clLime);
  edit->SetBounds(0, 0, 30, 12);
  TEdit* control = edit.get();
  Print->AddItem("", std::make_unique<TDVControlItemInfo>(std::move(edit), 0));
  control->SetBounds(123, 45, 30, 12);
  ASSERT_EQ(Print->FormatPages(), 1);
  EXPECT_EQ(control->Left(), 123);
  EXPECT_EQ(control->Top(), 45);
  Draw(1);
  // The control's box (after its 1-pixel spacing) shows the control's colour.
  EXPECT_EQ(Pixels(TRect(Margin + 1, Margin + 1, Margin + 31, Margin + 13), clLime), 30 * 12);
  EXPECT_EQ(Pixels(TRect(0, 0, PaperW, PaperH), clLime), 30 * 12);
  Print->Clear();  // the control leaves the view before the view goes
}

TEST_F(PrintTest, APrintedSelectionLaysOutOnlyItsItems) {
  AddParagraphs(9);
  Print->SetPrintSelection(2, 4);
  ASSERT_EQ(Print->FormatPages(), 1);
  ASSERT_EQ(Print->DrawLines().Count(), 3);
  EXPECT_EQ(Print->DrawLines().GetItem(0)->ItemNo, 2);
  EXPECT_EQ(Print->DrawLines().GetItem(0)->Top, 0);
  Draw(1);
  EXPECT_EQ(TextBands(), 3);
  Print->SetPrintSelection(-1, -1);
  EXPECT_EQ(Print->FormatPages(), 2);
}

TEST_F(PrintTest, PiecesPrintedInATransparentRectangleShowTheItemUnderIt) {
  TTestDVData source(Sheet);
  source.AddItem("", std::make_unique<TBlankBoxItem>());
  Print->AddText("x", 0, 0);
  Print->FormatPages();
  TBackItem under;
  TRectPtblDVData cell(View, Print.get(), source);
  cell.X = 20;
  cell.Y = 30;
  cell.Width = 100;
  cell.Height = 40;
  cell.Format(false);
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    cell.Transparent = transparent;
    cell.BackgroundItem = &under;
    cell.BackgroundKind = 2;
    Clear(clLime);
    cell.DrawPage(1, Page.Canvas(), false, false);
    const TRect box(20, 30, 40, 40);
    if (!transparent) {
      // Its own colour: none, so white.
      EXPECT_EQ(Pixels(box, clWhite), 20 * 10);
      EXPECT_TRUE(under.Kinds.empty());
      continue;
    }
    EXPECT_EQ(Pixels(box, clYellow), 20 * 10);
    ASSERT_EQ(under.Kinds.size(), 1u);
    EXPECT_EQ(under.Kinds[0], 2);
    EXPECT_EQ(under.Clips[0], box);
  }
}

TEST_F(PrintTest, ASoftPageBreakInsideAnItemWithRowsIsDrawnAtItsRow) {
  Sheet->SetSoftPageBreakColor(clRed);
  View->AddTextParagraph("line", 0);
  View->Data()->AddItem("", std::make_unique<TRowsItem>());
  View->FormatDocument();
  const TDVDrawLineInfo& box = *View->Data()->DrawLines().GetItem(1);
  ASSERT_EQ(box.ItemNo, 1);
  struct Row {
    int BreakRow, Y;  // the row the break falls before, the client y drawn above
  };
  for (const Row& row : {Row{2, box.Top + 20}, Row{-1, box.Top}}) {
    SCOPED_TRACE(row.BreakRow);
    View->SetSoftPageBreaks({{1, 0, row.BreakRow}});
    Driver.RunUntilIdle();
    const std::shared_ptr<TDib> shot = Driver.WindowShot(View->Handle());
    EXPECT_GT(Count(*shot, TRect(100, row.Y - 1, 200, row.Y), clRed), 50);
    const int other = row.BreakRow >= 0 ? box.Top : box.Top + 20;
    EXPECT_EQ(Count(*shot, TRect(100, other - 1, 200, other), clRed), 0);
  }
}

TEST_F(PrintTest, AnItemWithItsOwnPartsPrintsEachOnItsPage) {
  AddParagraphs(1);
  auto owned = std::make_unique<TRowsTableItem>();
  TRowsTableItem& table = *owned;
  Print->AddItem("", std::move(owned));
  AddParagraphs(1);
  // Eight rows fit below the first line; the other seven follow the repeated heading on page 2,
  // and the last paragraph comes after them.
  ASSERT_EQ(Print->FormatPages(), 2);
  auto* record = dynamic_cast<TRowsPrintInfo*>(Print->DrawLines().GetItem(1));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->PartsList.Count(), 2);
  EXPECT_EQ(record->RowsPart(0)->RowCount, 8);
  EXPECT_EQ(record->RowsPart(1)->FirstRow, 8);
  const TDVPageInfo& second = *Print->Pages().Items(1);
  EXPECT_EQ(second.StartPart, 2);
  EXPECT_EQ(second.StartY2, 16 + 150 - 80);
  Draw(1);
  Draw(2);
  ASSERT_EQ(table.Printed.size(), 2u);
  EXPECT_EQ(table.Printed[0].Part, 0);
  EXPECT_EQ(table.Printed[0].X, Margin);
  EXPECT_EQ(table.Printed[0].Y, Margin + 16);
  EXPECT_EQ(table.Printed[1].Part, 1);
  EXPECT_EQ(table.Printed[1].Y, Margin);
  // Page 2: the part's 80 pixels, then the paragraph right below them.
  EXPECT_EQ(Pixels(TRect(Margin, Margin, Margin + 100, Margin + 80), clGreen), 100 * 80);
  EXPECT_EQ(Pixels(TRect(0, Margin + 80, PaperW, PaperH), clGreen), 0);
  EXPECT_GT(Pixels(TRect(Margin, Margin + 80, PaperW, Margin + 96), clBlack), 0);
  EXPECT_EQ(TextBands(), 1);
}

TEST_F(PrintTest, APictureShownSmallerPrintsEveryPixelItHasWhereThePrinterHasThem) {
  const int savedPpi = DVScreenPixelsPerInch;
  DVScreenPixelsPerInch = GetScreenAndDevice(Page.Canvas()).DeviceX / 2;
  platform::TScopeGuard restorePpi([savedPpi] { DVScreenPixelsPerInch = savedPpi; });
  // Columns of one pixel, red and blue, shown at half their size: on the screen they blur, on a
  // printer of twice the resolution each gets its own column.
  auto stripes = std::make_unique<TBitmap>();
  stripes->SetSize(40, 40);
  for (int x = 0; x < 40; ++x) {
    stripes->Canvas().Brush()->SetColor(x % 2 ? clBlue : clRed);
    stripes->Canvas().FillRect(TRect(x, 0, x + 1, 40));
  }
  auto picture = std::make_unique<TDVGraphicItemInfo>(std::move(stripes), 0);
  picture->SetSpacing(0);
  picture->ImageWidth = picture->ImageHeight = 20;
  Print->AddItem("", std::move(picture));
  ASSERT_EQ(Print->FormatPages(), 1);
  Draw(1);
  const TRect box(Margin, Margin, Margin + 40, Margin + 40);
  EXPECT_EQ(Pixels(box, clRed), 20 * 40);
  EXPECT_EQ(Pixels(box, clBlue), 20 * 40);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(Page.Dib()->PixelColor(Margin + x, Margin + 7), x % 2 ? clBlue : clRed) << x;
}

TEST_F(PrintTest, PicturesPrintInGreyInTheGreyMode) {
  auto picture = std::make_unique<TDVGraphicItemInfo>(TwoBands(20, 10, 5), 0);
  picture->SetSpacing(0);
  Print->AddItem("", std::move(picture));
  Print->FormatPages();
  struct Row {
    int Mode;
    TColor Top, Bottom;
  };
  for (const Row& row : {Row{1, clRed, clBlue}, Row{2, ColorToGray(clRed), ColorToGray(clBlue)}}) {
    SCOPED_TRACE(row.Mode);
    Print->SetColorMode(row.Mode);
    Draw(1);
    EXPECT_EQ(Pixels(TRect(Margin, Margin, Margin + 20, Margin + 5), row.Top), 20 * 5);
    EXPECT_EQ(Pixels(TRect(Margin, Margin + 5, Margin + 20, Margin + 10), row.Bottom), 20 * 5);
  }
}

}  // namespace
