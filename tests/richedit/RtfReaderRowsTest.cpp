// The RTF reader's row and cell words beyond the cell boundaries: alignment, gaps, padding and
// spacing with their units, preferred widths in twips or percent, merges, cell colours and the
// system's own exact sizes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RtfReadEvents.h"

using namespace richedit;
using rtf_test::ReadRtfWith;

namespace {

// The row as it stood at the first cell end, and the row alignment then.
struct TRowAtCell {
  std::optional<TDVRTFRowProperties> Row;
  int Alignment = -1;
};

TRowAtCell ReadRow(const std::string& words) {
  TRowAtCell at;
  TDVRTFReader reader;
  reader.OnTable = [&at](TDVRTFReader& r, TDVRTFTableEventKind kind) {
    if (kind == dvf_tbl_CellEnd && !at.Row) {
      at.Row = r.State().FindRow();
      at.Alignment = r.RowAlignmentGiven() ? r.RowAlignment() : -1;
    }
  };
  EXPECT_EQ(ReadRtfWith(reader, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd" + words + "\\cellx1000\\pard\\intbl a\\cell\\row}"),
            rtf_ec_OK);
  return at;
}

TEST(RtfReaderRows, RowWordsFillTheRow) {
  const TRowAtCell at = ReadRow("\\trqc\\trgaph108\\trleft-108\\trrh300\\trhdr\\trpaddl50\\trpaddfl3\\trpaddt20\\trspdr7"
                                "\\trftsWidth2\\trwWidth2500");
  ASSERT_TRUE(at.Row);
  const TDVRTFRowProperties& row = *at.Row;
  EXPECT_EQ(row.Gap, 108);
  EXPECT_EQ(row.Left, -108);
  EXPECT_EQ(row.Height, 300);
  EXPECT_EQ(row.Padding[0], 50);
  EXPECT_TRUE(row.PaddingInTwips[0]);
  EXPECT_EQ(row.Padding[1], 20);  // top
  EXPECT_FALSE(row.PaddingInTwips[1]);
  EXPECT_EQ(row.Spacing[2], 7);  // right
  EXPECT_TRUE(row.WidthInPercent);
  EXPECT_EQ(row.BestWidth, -2500);
}

TEST(RtfReaderRows, CellWordsGoToTheLastCell) {
  const TRowAtCell at = ReadRow("\\clvmgf\\clvmrg\\clmgf\\clvertalc\\clcbpat1\\clshdng2000\\clwWidth1500\\clftsWidth2");
  ASSERT_TRUE(at.Row);
  const TDVRTFCellProperties& cell = at.Row->Cells[0];
  EXPECT_EQ(cell.VMerge, 1);  // the first of a merge stays first
  EXPECT_EQ(cell.HMerge, 1);
  EXPECT_EQ(cell.VAlign, 2);
  EXPECT_EQ(cell.Shading, 2000);
  EXPECT_TRUE(cell.WidthInPercent);
  EXPECT_EQ(cell.BestWidth, -1500);
  // Colour 0 is automatic: no background.
  EXPECT_EQ(ReadRow("\\clcbpat0").Row->Cells[0].Color, platform::clNone);
  // A width unit other than percent or twips clears the width.
  EXPECT_EQ(ReadRow("\\clwWidth1500\\clftsWidth1").Row->Cells[0].BestWidth, 0);
}

TEST(RtfReaderRows, RowAlignmentIsForgottenAtEachTableStart) {
  TDVRTFReader reader;
  std::vector<int> alignments;
  reader.OnTable = [&alignments](TDVRTFReader& r, TDVRTFTableEventKind kind) {
    if (kind == dvf_tbl_RowEnd) alignments.push_back(r.RowAlignmentGiven() ? r.RowAlignment() : -1);
  };
  ASSERT_EQ(ReadRtfWith(reader, "{\\rtf1\\trowd\\trqc\\cellx900\\intbl a\\cell\\row\\trowd\\trqr\\cellx900\\intbl b\\cell\\row"
                                "\\pard c\\par\\trowd\\cellx900\\intbl d\\cell\\row}"),
            rtf_ec_OK);
  EXPECT_EQ(alignments, (std::vector<int>{-1, 1, -1}));
}

TEST(RtfReaderRows, ExactSizesAreMarked) {
  const TRowAtCell at = ReadRow("\\docviewtbw400\\docviewcbw120\\docviewcbh30");
  ASSERT_TRUE(at.Row);
  EXPECT_TRUE(at.Row->ExactSizes);
  EXPECT_EQ(at.Row->BestWidth, 400);
  EXPECT_EQ(at.Row->Cells[0].BestWidth, 120);
  EXPECT_EQ(at.Row->Cells[0].ExactHeight, 30);
}

}  // namespace
