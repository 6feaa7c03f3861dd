// The table's record in DVF: round trips in hex and binary through a whole document, the stream's
// cell entries, the property line of the picture file name, and damaged streams (overlapping or
// outlying spans, counts past the data, missing or surplus cells, truncation anywhere), which are
// refused and leave the table as it was.
#include "TableItemFixture.h"
#include "richedit/table/DVTablePrint.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/dvf/DVFFormat.h"

namespace richedit {
namespace {

TDVTableItemInfo& SampleTable(TableItemTest& test, std::function<TDVTableItemInfo&(int, int, std::vector<std::string>)> add) {
  TDVTableItemInfo& t = add(3, 3, {"a", "b", "c", "d+e", "f", "g", "h", "i", "j"});
  (void)test;
  t.Rows().MergeCells(0, 0, 2, 2, true, false);
  t.BorderWidth = 3;
  t.BorderStyle = dvtbColor;
  t.CellPadding = 4;
  t.Options |= DVTableOpt(dvtoHideGridLines);
  t.HOutermostRule = true;
  t.TextColSeparator = "\t";
  t.GetCell(0, 2)->SetColor(platform::RGB(1, 2, 3));
  t.GetCell(0, 2)->SetBestWidth(-30);
  t.GetCell(2, 1)->SetVAlign(dvcBottom);
  richdoc::TDVBooleanRect sides(true);
  sides.SetTop(false);
  t.GetCell(2, 2)->SetVisibleBorders(sides);
  t.Rows().GetRow(1)->SetVAlign(dvcMiddle);
  return t;
}

std::string CellText(TDVTableCellData& cell) {
  std::string s;
  for (int i = 0; i < cell.GetItemCount(); ++i) s += (i ? "+" : "") + std::string(cell.GetItemTextRaw(i));
  return s;
}

TEST_F(TableItemTest, TableRoundTripsThroughDVFInHexAndBinary) {
  for (bool binary : {false, true}) {
    MakeDoc(400, 300);
    Doc->DVFOptions = binary ? richdoc::dvfoSaveBinary : 0;
    SampleTable(*this, [&](int r, int c, std::vector<std::string> t) -> TDVTableItemInfo& { return AddTable(r, c, t); });
    Doc->GetItem(0)->Hint = "tip";
    const platform::AnsiString dvf = richdoc::SaveDVFToString(*Doc);
    TTableHostData copy(Sheet.get(), 400, 300);
    copy.DVFOptions = Doc->DVFOptions;
    int index = 0, count = 0;
    ASSERT_TRUE(richdoc::InsertDVF(copy, dvf, index, count)) << binary;
    ASSERT_EQ(copy.GetItemCount(), 1);
    auto* t = dynamic_cast<TDVTableItemInfo*>(copy.GetItem(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hint, "tip");
    EXPECT_EQ(t->BorderWidth, 3);
    EXPECT_EQ(t->BorderStyle, dvtbColor);
    EXPECT_EQ(t->CellPadding, 4);
    EXPECT_TRUE(t->HasOption(dvtoHideGridLines));
    EXPECT_TRUE(t->HasOption(dvtoEditing));
    EXPECT_TRUE(t->HOutermostRule);
    EXPECT_EQ(t->TextColSeparator, "\t");
    ASSERT_EQ(t->Rows().RowCount(), 3);
    ASSERT_EQ(t->Rows().GetColCount(), 3);
    EXPECT_EQ(t->GetCell(0, 0)->ColSpan(), 2);
    EXPECT_EQ(t->GetCell(0, 0)->RowSpan(), 2);
    EXPECT_EQ(t->GetCell(0, 1), nullptr);
    EXPECT_EQ(t->GetCell(1, 1), nullptr);
    EXPECT_EQ(CellText(*t->GetCell(0, 0)), "a+b+d+e+f");  // the merge gathered the four cells
    EXPECT_EQ(CellText(*t->GetCell(1, 2)), "g");
    EXPECT_EQ(t->GetCell(0, 2)->Color(), platform::RGB(1, 2, 3));
    EXPECT_EQ(t->GetCell(0, 2)->BestWidth(), -30);
    EXPECT_EQ(t->GetCell(2, 1)->VAlign(), dvcBottom);
    EXPECT_FALSE(t->GetCell(2, 2)->VisibleBorders().Top());
    EXPECT_TRUE(t->GetCell(2, 2)->VisibleBorders().Left());
    EXPECT_EQ(t->Rows().GetRow(1)->VAlign(), dvcMiddle);
    EXPECT_EQ(t->Rows().GetRow(0)->VAlign(), dvcTop);
    // Saved again, the same bytes.
    EXPECT_EQ(richdoc::SaveDVFToString(copy), dvf) << binary;
  }
}

TEST_F(TableItemTest, MergedRowStoresOneEntryPerRealCell) {
  TDVTableItemInfo& t = AddTable(2, 2);
  t.Rows().MergeCells(0, 0, 2, 1, true, false);
  const platform::AnsiString s = t.SaveTableStream();
  // Each entry: ColSpan and RowSpan as one-byte integers, then the carrier.
  auto entries = [&](const std::string& spans) {
    int n = 0;
    for (size_t at = s.find(spans + "TPF0\x02TD"); at != std::string::npos; at = s.find(spans + "TPF0\x02TD", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(entries(std::string("\x02\x02\x02\x01", 4)), 1);
  EXPECT_EQ(entries(std::string("\x02\x01\x02\x01", 4)), 2);
  EXPECT_EQ(s.find("RowVAlign"), std::string::npos);  // every row aligned top
}

// A printed page's share: the heading rows, then the part's rows; a cell merged down past the
// rows saved with it is cut there.
TEST_F(TableItemTest, APagesShareHoldsTheHeadingRowsAndThePartsRows) {
  TDVTableItemInfo& t = AddTable(5, 2, {"h0", "h1", "a0", "a1", "b0", "b1", "c0", "c1", "d0", "d1"});
  t.HeadingRowCount = 1;
  t.Rows().MergeCells(2, 1, 1, 2, true, false);
  t.Rows().GetRow(2)->SetVAlign(dvcBottom);
  t.TextColSeparator = "|";
  t.TextRowSeparator = ";";
  TDVTablePrintPart part;
  part.FirstRow = 2;
  part.RowCount = 1;
  TDVTableItemInfo& copy = AddTable(1, 1);
  copy.LoadTableStream(t.SaveTableStream(&part));
  copy.TextColSeparator = "|";
  copy.TextRowSeparator = ";";
  EXPECT_EQ(copy.AsText(80, Doc.get()), "h0|h1;b0|b1\r\nc1;");
  EXPECT_EQ(copy.Rows().GetRow(1)->VAlign(), dvcBottom);
  // More heading rows than the table has: as many as there are.
  TDVTableItemInfo& one = AddTable(1, 1, {"x"});
  one.HeadingRowCount = 2;
  part.FirstRow = 1;
  part.RowCount = 0;
  copy.LoadTableStream(one.SaveTableStream(&part));
  EXPECT_EQ(copy.Rows().RowCount(), 1);
}

TEST_F(TableItemTest, EmptyTableStoresNoCellsAndReadsBackEmpty) {
  auto empty = std::make_unique<TDVTableItemInfo>(0, 0);
  const platform::AnsiString s = empty->SaveTableStream();
  EXPECT_NE(s.find(std::string("\x01" "C\x02\x00\x00\x00", 6)), std::string::npos);
  EXPECT_EQ(s.find("RowVAlign"), std::string::npos);
  TDVTableItemInfo& t = AddTable(2, 2);
  t.LoadTableStream(s);
  EXPECT_EQ(t.Rows().RowCount(), 0);
  EXPECT_TRUE(t.Rows().IsEmpty());
}

TEST_F(TableItemTest, PictureFileNameAddsOnePropertyLine) {
  TDVTableItemInfo& t = AddTable(1, 1);
  const int before = t.CountExtraPropertyLines();
  t.BackgroundImageFileName = "back.png";
  EXPECT_EQ(t.CountExtraPropertyLines(), before + 1);
  const platform::AnsiString dvf = richdoc::SaveDVFToString(*Doc);
  // The property lines and 3 more.
  EXPECT_NE(dvf.find("-60 " + std::to_string(before + 1 + 3) + " "), std::string::npos);
  TTableHostData copy(Sheet.get(), 400, 300);
  int index = 0, count = 0;
  ASSERT_TRUE(richdoc::InsertDVF(copy, dvf, index, count));
  EXPECT_EQ(dynamic_cast<TDVTableItemInfo*>(copy.GetItem(0))->BackgroundImageFileName, "back.png");
}

// A stream of a 2 x 2 table whose cell entries are given as raw bytes.
platform::AnsiString TableStreamWithCells(const std::string& counts, const std::string& entries) {
  TDVTableItemInfo one(1, 1);
  const platform::AnsiString s = one.SaveTableStream();
  // The single cell's carrier, to reuse for each entry.
  const size_t carrier = s.find("TPF0\x02TD");
  const size_t listEnd = s.rfind('\0', s.size() - 3);
  std::string cell = s.substr(carrier, listEnd - carrier);
  std::string out = "TPF0\x0ATDVTableSW";
  out += '\0';
  out += "\x01" "C" + counts + "\x01";
  for (char spans : entries) {
    // Each letter names an entry: a = 1x1, b = 2 columns, c = 2 rows, d = 2 x 2, z = 0 columns.
    const char* s2 = spans == 'a' ? "\x02\x01\x02\x01" : spans == 'b' ? "\x02\x02\x02\x01"
                   : spans == 'c' ? "\x02\x01\x02\x02" : spans == 'd' ? "\x02\x02\x02\x02" : "\x02\x00\x02\x01";
    out += std::string(s2, 4) + cell;
  }
  out += '\0';
  out += std::string("\0\0", 2);
  return out;
}

TEST_F(TableItemTest, ValuesAtTheEdgesOfTheirSizesReadBack) {
  TDVTableItemInfo& t = AddTable(1, 1);
  // 128 is the first value that needs more than one byte.
  t.GetCell(0, 0)->SetBestWidth(128);
  t.GetCell(0, 0)->SetColor(0x000080);
  std::string stream = t.SaveTableStream();
  TDVTableItemInfo& copy = AddTable(1, 1);
  copy.LoadTableStream(stream);
  EXPECT_EQ(copy.GetCell(0, 0)->BestWidth(), 128);
  EXPECT_EQ(copy.GetCell(0, 0)->Color(), 0x000080u);
  // Another writer may store a value in 16 bits: a width of 50 % (-50) as 0xFFCE.
  t.GetCell(0, 0)->SetBestWidth(100);
  stream = t.SaveTableStream();
  const std::string width = "C.BestWidth\x02\x64";
  const size_t at = stream.find(width);
  ASSERT_NE(at, std::string::npos);
  stream.replace(at + width.size() - 2, 2, std::string("\x03\xCE\xFF", 3));
  copy.LoadTableStream(stream);
  EXPECT_EQ(copy.GetCell(0, 0)->BestWidth(), -50);
}

TEST_F(TableItemTest, SoundHandMadeStreamReads) {
  TDVTableItemInfo& t = AddTable(1, 1);
  t.LoadTableStream(TableStreamWithCells("\x02\x02\x02\x02", "baa"));
  EXPECT_EQ(t.Rows().RowCount(), 2);
  EXPECT_EQ(t.GetCell(0, 0)->ColSpan(), 2);
  EXPECT_EQ(t.GetCell(1, 1)->RowSpan(), 1);
}

TEST_F(TableItemTest, DamagedStreamsAreRefusedAndLeaveTheTable) {
  const struct {
    const char* Name;
    std::string Counts;
    std::string Entries;
  } cases[] = {
      {"overlapping spans", "\x02\x02\x02\x02", "ad"},  // a merge of d could be refused; set, it would overlap
      {"span past the grid", "\x02\x02\x02\x02", "aac"},
      {"a zero span", "\x02\x02\x02\x02", "zaaa"},
      {"too few cells", "\x02\x02\x02\x02", "aaa"},
      {"too many cells", "\x02\x02\x02\x02", "aaaaa"},
      {"rows past the data", std::string("\x04\xff\xff\xff\x7f\x02\x02", 7), "a"},
      {"columns past the data", std::string("\x02\x02\x04\xff\xff\xff\x7f", 7), "a"},
      {"negative rows", std::string("\x02\xfe\x02\x02", 4), "aaaa"},
  };
  for (const auto& c : cases) {
    TDVTableItemInfo& t = AddTable(1, 3, {"x", "y", "z"});
    const platform::AnsiString stream = TableStreamWithCells(c.Counts, c.Entries);
    EXPECT_THROW(t.LoadTableStream(stream), platform::EReadError) << c.Name;
    EXPECT_EQ(t.Rows().RowCount(), 1) << c.Name;
    EXPECT_EQ(t.Rows().GetColCount(), 3) << c.Name;
    EXPECT_EQ(CellText(*t.GetCell(0, 1)), "y") << c.Name;
  }
}

TEST_F(TableItemTest, TruncatedStreamsAreRefusedAtEveryLength) {
  TDVTableItemInfo& t = SampleTable(*this, [&](int r, int c, std::vector<std::string> v) -> TDVTableItemInfo& {
    return AddTable(r, c, v);
  });
  const platform::AnsiString full = t.SaveTableStream();
  TDVTableItemInfo& other = AddTable(1, 1, {"keep"});
  for (size_t n = 0; n < full.size(); n += 7)
    EXPECT_THROW(other.LoadTableStream(std::string_view(full).substr(0, n)), platform::EReadError) << n;
  EXPECT_EQ(CellText(*other.GetCell(0, 0)), "keep");
  other.LoadTableStream(full);
  EXPECT_EQ(other.BorderWidth, 3);
}

TEST_F(TableItemTest, DamagedTableInDVFMakesTheReadFail) {
  AddTable(1, 2, {"a", "b"});
  platform::AnsiString dvf = richdoc::SaveDVFToString(*Doc);
  // The hex line's last characters: drop a byte of the stream.
  const size_t end = dvf.rfind("\r\n");
  dvf.erase(end - 2, 2);
  TTableHostData copy(Sheet.get(), 400, 300);
  int index = 0, count = 0;
  EXPECT_FALSE(richdoc::InsertDVF(copy, dvf, index, count));
}

// A table in the first cell of a table in the first cell of ... depth levels.
std::unique_ptr<TDVTableItemInfo> NestedTables(int depth) {
  auto outer = std::make_unique<TDVTableItemInfo>(1, 1);
  TDVTableItemInfo* at = outer.get();
  for (int level = 1; level < depth; ++level) {
    auto inner = std::make_unique<TDVTableItemInfo>(1, 1);
    TDVTableItemInfo* next = inner.get();
    TDVTableCellData& cell = *at->GetCell(0, 0);
    cell.Clear();
    platform::AnsiString text;
    inner->NotifyInserting(&cell, text);
    cell.AddItem(text, std::move(inner));
    at = next;
  }
  return outer;
}

// The depth of tables in the first cells, from the document's first item down.
int FirstCellTableDepth(const richdoc::TCustomDVData& data) {
  int depth = 0;
  for (const richdoc::TCustomDVData* at = &data; at->GetItemCount() > 0;) {
    auto* t = dynamic_cast<const TDVTableItemInfo*>(at->GetItem(0));
    if (!t) break;
    ++depth;
    at = t->GetCell(0, 0);
  }
  return depth;
}

TEST_F(TableItemTest, NestedTablesRoundTripUpToTheNestingLimitAndDeeperOnesAreLeftOut) {
  // Binary: in hex each level would double the bytes of the levels inside it.
  for (int depth : {3, richdoc::DVMaxTableNesting, richdoc::DVMaxTableNesting + 2}) {
    MakeDoc(400, 300);
    Doc->DVFOptions = richdoc::dvfoSaveBinary;
    Insert(NestedTables(depth));
    Doc->AddText("after", 0, 0);
    const platform::AnsiString dvf = richdoc::SaveDVFToString(*Doc);
    richdoc::TPlainDVData copy(Sheet.get());  // keeps the read's warnings
    int index = 0, count = 0;
    ASSERT_TRUE(richdoc::InsertDVF(copy, dvf, index, count)) << depth;
    EXPECT_EQ(FirstCellTableDepth(copy), std::min(depth, richdoc::DVMaxTableNesting)) << depth;
    EXPECT_EQ((copy.GetDVFWarnings() & richdoc::dvfwItemsLeftOut) != 0, depth > richdoc::DVMaxTableNesting) << depth;
    ASSERT_EQ(copy.GetItemCount(), 2) << depth;  // the text after the table stays
    EXPECT_EQ(copy.GetItemTextRaw(1), "after");
  }
}

}  // namespace
}  // namespace richedit
