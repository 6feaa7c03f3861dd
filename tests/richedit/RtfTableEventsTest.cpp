// The reader's table events nest like the tables they report, whatever the stream does, and
// nothing is reported after the read has said it is ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfReadEvents.h"

namespace richedit {
namespace {

struct TTableEventsCase {
  const char* Name;
  const char* Rtf;
};

// Every start has its end, ends never outnumber starts, and the read ends with none open.
TEST(RtfTableEvents, EveryTableStartHasItsEnd) {
  const TTableEventsCase cases[] = {
      {"one row", "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}"},
      {"two tables", "{\\rtf1 \\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard x\\par \\trowd\\cellx1000\\pard\\intbl b\\cell\\row}"},
      {"nested", "{\\rtf1 \\trowd\\cellx3000 \\pard\\intbl\\itap2 in\\nestcell{\\*\\nesttableprops\\trowd"
                 "\\cellx1000\\nestrow}{\\nonesttables\\par}\\itap1 out\\cell\\row}"},
      {"unclosed at the end", "{\\rtf1 \\trowd\\cellx1000\\pard\\intbl a\\cell b"},
      {"cell without a row", "{\\rtf1 \\pard\\intbl a\\cell}"},
      {"deep itap", "{\\rtf1 \\pard\\intbl\\itap5 a\\nestcell\\nestrow\\itap0\\par}"},
      {"row inside a group", "{\\rtf1 {\\trowd\\cellx1000\\pard\\intbl a\\cell\\row}\\pard b\\par}"},
  };
  for (const auto& c : cases) {
    TDVRTFReader reader;
    int open = 0, starts = 0;
    bool balanced = true;
    reader.OnTable = [&](TDVRTFReader&, TDVRTFTableEventKind kind) {
      if (kind == dvf_tbl_TableStart) {
        ++open;
        ++starts;
      } else if (kind == dvf_tbl_TableEnd) {
        balanced = balanced && open > 0;
        --open;
      }
    };
    rtf_test::ReadRtfWith(reader, c.Rtf);
    EXPECT_TRUE(balanced) << c.Name;
    EXPECT_EQ(open, 0) << c.Name;
    EXPECT_GT(starts, 0) << c.Name;
  }
}

TEST(RtfTableEvents, NothingIsReportedAfterTheEndOfProgress) {
  std::string rtf = "{\\rtf1 \\trowd\\cellx1000\\pard\\intbl ";
  while (rtf.size() < 30000) rtf += "word \\cell\\row \\trowd\\cellx1000\\pard\\intbl ";
  rtf += "last\\cell";  // the stream ends inside an open table
  TDVRTFReader reader;
  bool ended = false, afterEnd = false;
  reader.OnProgress = [&](TDVRTFReader&, TDVRTFProgressStage stage, uint8_t) {
    afterEnd = afterEnd || ended;
    ended = ended || stage == dvprtfprEnding;
  };
  reader.OnTable = [&](TDVRTFReader&, TDVRTFTableEventKind) { afterEnd = afterEnd || ended; };
  reader.OnNewText = [&](TDVRTFReader&, const AnsiString&, TDVRTFPosition) { afterEnd = afterEnd || ended; };
  rtf_test::ReadRtfWith(reader, rtf);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(afterEnd);
}

}  // namespace
}  // namespace richedit
