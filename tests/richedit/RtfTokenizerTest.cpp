// The RTF reader's tokenizer: groups, control words and symbols with their parameters and
// delimiters, hexadecimal and binary input, the \uc replacement skipping, unknown and \* words,
// the result codes, the bounds on word length and group depth (deeper groups skipped), and
// progress reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "RtfReadEvents.h"

using namespace richedit;
using rtf_test::ReadRtf;
using rtf_test::ReadRtfWith;
using Events = std::vector<std::string>;

namespace {

struct TTokenizerCase {
  const char* Name;
  std::string Rtf;
  bool Unicode;
  TDVRTFResult Result;
  Events Expected;
};

std::ostream& operator<<(std::ostream& os, const TTokenizerCase& c) { return os << c.Name; }

class RtfTokenizerCases : public testing::TestWithParam<TTokenizerCase> {};

TEST_P(RtfTokenizerCases, ReportsTheEventsAndTheResult) {
  const TTokenizerCase& c = GetParam();
  const rtf_test::TRtfRead read = ReadRtf(c.Rtf, c.Unicode);
  EXPECT_EQ(read.Result, c.Result);
  EXPECT_EQ(read.Events, c.Expected);
}

const std::string Nested1024 = "{\\rtf1 " + std::string(1023, '{') + "deep" + std::string(1024, '}');
const std::string Nested1025 = "{\\rtf1 " + std::string(1024, '{') + "deep" + std::string(1025, '}');
const std::string LongWord = std::string(40, 'b');
// Text around groups that nest past the limit, the deep ones holding text, binary data with
// braces, a destination, or never closing.
const std::string DeepAround = "{\\rtf1 before" + std::string(1024, '{') + "deep{\\b\\bin2 }}x}" + std::string(1024, '}') + " after}";
const std::string DeepDestinations = [] {
  std::string rtf = "{\\rtf1 before";
  for (int i = 0; i < 100000; ++i) rtf += "{\\*\\xyz ";
  return rtf + "deep" + std::string(100000, '}') + " after}";
}();
const std::string DeepNeverClosed = "{\\rtf1 before" + std::string(100000, '{') + "deep";

const TTokenizerCase TokenizerCases[] = {
    // Groups and the end of the stream.
    {"BytesAfterTheOutermostGroupAreNotRead", "{\\rtf1 x}{\\rtf1 y}", false, rtf_ec_OK, {"N:x"}},
    // A stream that ends inside its groups reports the text read last, as closing them would.
    {"EndInsideAGroupWithoutAFlush", "{\\rtf1 x", false, rtf_ec_EndInsideGroup, {"N:x"}},
    {"EndInsideAGroupAfterAParagraph", "{\\rtf1 x\\par y", false, rtf_ec_EndInsideGroup, {"N:x", "N:y"}},
    {"EndInsideAnInnerGroup", "{\\rtf1 x{\\b y", false, rtf_ec_EndInsideGroup, {"N:x", "C:y"}},
    {"EndInsideAFontTableReportsNoText", "{\\rtf1 {\\fonttbl{\\f0 Arial", false, rtf_ec_EndInsideGroup, {}},
    {"ClosingBraceFirst", "}x", false, rtf_ec_UnmatchedBrace, {}},
    {"EndRightAfterABackslash", "{\\rtf1 x\\", false, rtf_ec_EndAfterBackslash, {"N:x"}},
    {"LineBreaksOfTheFileAreDropped", "{\\rtf1 a\r\nb\nc}", false, rtf_ec_OK, {"N:abc"}},
    // Control words: parameter, delimiter, overflow.
    {"DelimiterOtherThanASpaceIsReadAgain", "{\\rtf1 \\b0x}", false, rtf_ec_OK, {"N:x"}},
    {"SpaceDelimiterBelongsToTheWord", "{\\rtf1 \\b0  x}", false, rtf_ec_OK, {"N: x"}},
    {"NegativeParameter", "{\\rtf1 \\fi-720 x}", false, rtf_ec_OK, {"N:x"}},
    {"ParameterBeyond32Bits", "{\\rtf1 a\\par \\fs99999999999 x}", false, rtf_ec_Exception, {"N:a"}},
    {"SmallestNegativeParameterFits", "{\\rtf1 \\li-2147483648 x}", false, rtf_ec_OK, {"N:x"}},
    {"ControlSymbols", "{\\rtf1 a\\{b\\}c\\\\d\\~e\\tab f}", false, rtf_ec_OK, {"N:a{b}c\\d\xA0" "e\tf"}},
    {"BackslashLineFeedIsAParagraph", "{\\rtf1 a\\\nb\\\r\nc}", false, rtf_ec_OK, {"N:a", "N:b", "N:c"}},
    // Unknown words and \*.
    {"UnknownWordIsIgnored", "{\\rtf1 {\\foo text}}", false, rtf_ec_OK, {"N:text"}},
    {"UnknownWordAfterStarSkipsItsGroup", "{\\rtf1 {\\*\\foo text {\\b more}}after}", false, rtf_ec_OK, {"N:after"}},
    {"KnownWordAfterStarIsRead", "{\\rtf1 {\\*\\b text}}", false, rtf_ec_OK, {"N:text"}},
    {"OverlongWordIsUnknown", "{\\rtf1 {\\" + LongWord + " x}{\\*\\" + LongWord + " y}}", false, rtf_ec_OK, {"N:x"}},
    {"OverlongWordEndingInAKnownOneIsUnknown", "{\\rtf1 \\" + LongWord + "par x}", false, rtf_ec_OK, {"N:x"}},
    // Hexadecimal input.
    {"HexCharacter", "{\\rtf1 \\'41\\'e4}", false, rtf_ec_OK, {"N:A\xE4"}},
    {"BadHexDigit", "{\\rtf1 a\\par \\'4G}", false, rtf_ec_BadHex, {"N:a"}},
    {"GroupBetweenHexDigitsKeepsTheFirst", "{\\rtf1 \\'4{}1}", false, rtf_ec_OK, {"N:A"}},
    // Within a run of text: a line break, an escaped brace and backslash, a replacement skipped.
    {"HexCharactersAmidText", "{\\rtf1 ab\\'e4\\'0dcd\\'5c\\'7b\\'09e}", false, rtf_ec_OK, {"N:ab\xE4", "L:cd\\{\te"}},
    {"HexReplacementAmidText", "{\\rtf1 ab\\u1078\\'e6\\'e6cd}", true, rtf_ec_OK, {"N:ab", "U C:\xD0\xB6", "C:\xE6" "cd"}},
    // Binary input.
    {"BinaryDataIsText", "{\\rtf1 \\bin3 {}\\x}", false, rtf_ec_OK, {"N:{}\\x"}},
    {"BinZeroIsNotBinary", "{\\rtf1 {\\bin0 }a}", false, rtf_ec_OK, {"N:a"}},
    {"NegativeBinIsNotBinary", "{\\rtf1 {\\bin-3 }a}", false, rtf_ec_OK, {"N:a"}},
    {"BinaryDataOfASkippedGroupIsSteppedOver", "{\\rtf1 {\\*\\foo\\bin3 }}}}b}", false, rtf_ec_OK, {"N:b"}},
    // \u and \uc.
    {"UnicodeDropsOneReplacement", "{\\rtf1 \\u1078?x}", true, rtf_ec_OK, {"U N:\xD0\xB6", "C:x"}},
    {"WithoutUnicodeTheReplacementIsText", "{\\rtf1 \\u1078?x}", false, rtf_ec_OK, {"N:?x"}},
    {"Uc0KeepsWhatFollows", "{\\rtf1 \\uc0\\u1078 ?}", true, rtf_ec_OK, {"U N:\xD0\xB6", "C:?"}},
    {"Uc2DropsTwoHexCharacters", "{\\rtf1 \\uc2\\u1078\\'e6\\'e6x}", true, rtf_ec_OK, {"U N:\xD0\xB6", "C:x"}},
    {"ReplacementControlWordIsDropped", "{\\rtf1 \\u1078\\b x}", true, rtf_ec_OK, {"U N:\xD0\xB6", "C:x"}},
    {"GroupEndStopsTheSkipping", "{\\rtf1 {\\uc3\\u1078}xy}", true, rtf_ec_OK, {"U N:\xD0\xB6", "C:xy"}},
    {"UcIsSavedWithTheGroup", "{\\rtf1 {\\uc0}\\u1078?}", true, rtf_ec_OK, {"U N:\xD0\xB6"}},
    {"SurrogatePairIsOneRun", "{\\rtf1 \\u-10179?\\u-8704?}", true, rtf_ec_OK, {"U N:\xF0\x9F\x98\x80"}},
    {"UnicodeCharacterWords", "{\\rtf1 \\emdash\\-}", true, rtf_ec_OK, {"U N:\xE2\x80\x94\xC2\xAD"}},
    {"UnicodeCharacterWordsWithoutUnicode", "{\\rtf1 \\emdash\\-\\ldblquote}", false, rtf_ec_OK, {"N:-\xAD\""}},
    // Group depth.
    {"DepthOf1024IsRead", Nested1024, false, rtf_ec_OK, {"N:deep"}},
    {"DepthOf1025IsSkipped", Nested1025, false, rtf_ec_GroupRefused, {}},
    {"TextAroundTooDeepGroupsIsRead", DeepAround, false, rtf_ec_GroupRefused, {"N:before", "C: after"}},
    {"TooDeepDestinationsAreSkipped", DeepDestinations, false, rtf_ec_GroupRefused, {"N:before after"}},
    {"TooDeepGroupsNeverClosedEndInsideAGroup", DeepNeverClosed, false, rtf_ec_EndInsideGroup, {"N:before"}},
};

INSTANTIATE_TEST_SUITE_P(Rtf, RtfTokenizerCases, testing::ValuesIn(TokenizerCases),
                         [](const testing::TestParamInfo<TTokenizerCase>& info) { return info.param.Name; });

// A number that does not fit 32 bits ends the read at its word, which the reader names with the
// offset of its backslash (also past the first block of the stream); a later read forgets it.
TEST(RtfTokenizerFault, ANumberBeyond32BitsNamesItsWordAndWhere) {
  struct TCase {
    std::string Rtf;
    const char* Word;
    int64_t Offset;
  };
  const std::string text(5000, 'a');
  const TCase cases[] = {
      {"{\\rtf1 a\\par \\fs99999999999 x}", "\\fs", 13},
      {"{\\rtf1 \\li-2147483649 x}", "\\li", 7},
      {"{\\rtf1 " + text + "\\cf4294967296 x}", "\\cf", 7 + 5000},
  };
  TDVRTFReader reader;
  for (const TCase& c : cases) {
    EXPECT_EQ(ReadRtfWith(reader, c.Rtf), rtf_ec_Exception) << c.Word;
    EXPECT_EQ(reader.Fault().Word, c.Word);
    EXPECT_EQ(reader.Fault().Offset, c.Offset) << c.Word;
  }
  EXPECT_EQ(ReadRtfWith(reader, "{\\rtf1 \\fs24 x}"), rtf_ec_OK);
  EXPECT_EQ(reader.Fault().Offset, -1);
  EXPECT_EQ(reader.Fault().Word, "");
}

// The reader's text runs: each with the break before it, a character word flushing what was before.
TEST(RtfTextRuns, BreaksGoWithTheTextAfterThem) {
  EXPECT_EQ(ReadRtf("{\\rtf1 a\\par\\par b}").Events, (Events{"N:a", "N:", "N:b"}));
  EXPECT_EQ(ReadRtf("{\\rtf1 a\\line b\\par}").Events, (Events{"N:a", "L:b"}));
  EXPECT_EQ(ReadRtf("{\\rtf1 a{\\b b}c}").Events, (Events{"N:a", "C:b", "C:c"}));
  // A flush with nothing pending keeps the waiting paragraph break for the next text.
  EXPECT_EQ(ReadRtf("{\\rtf1 a\\par\\b b}").Events, (Events{"N:a", "N:b"}));
}

TEST(RtfTextRuns, CodePageBytesReachTheClientAsBytes) {
  TDVRTFReader reader;
  rtf_test::TRtfRead read;
  rtf_test::BindRtfEvents(reader, read, false);
  EXPECT_EQ(ReadRtfWith(reader, "{\\rtf1\\ansi\\ansicpg1251 \\'e4}"), rtf_ec_OK);
  EXPECT_EQ(read.Events, (Events{"N:\xE4"}));
  EXPECT_EQ(reader.CodePage(), 1251u);
}

TEST(RtfTextRuns, AnExceptionOfATextHandlerEndsTheReadWithCode11) {
  TDVRTFReader reader;
  int texts = 0;
  reader.OnNewText = [&texts](TDVRTFReader&, const AnsiString&, TDVRTFPosition) {
    ++texts;
    throw std::runtime_error("client failed");
  };
  EXPECT_EQ(ReadRtfWith(reader, "{\\rtf1 a\\par b\\par c}"), rtf_ec_HandlerFailed);
  EXPECT_EQ(texts, 1);
}

TEST(RtfTextRuns, ReaderIsReusable) {
  TDVRTFReader reader;
  rtf_test::TRtfRead read;
  rtf_test::BindRtfEvents(reader, read, false);
  EXPECT_EQ(ReadRtfWith(reader, "{\\rtf1 {\\b a"), rtf_ec_EndInsideGroup);
  read.Events.clear();
  EXPECT_EQ(ReadRtfWith(reader, "{\\rtf1 b}"), rtf_ec_OK);
  EXPECT_EQ(read.Events, (Events{"N:b"}));
  EXPECT_EQ(reader.Depth(), 0);
}

// The stream is read in blocks of 4096 bytes: a token cut by a block's end reads as a whole.
TEST(RtfBlocks, TokensAcrossTheBlockBoundaryReadAsAWhole) {
  const std::string tail = "\\fs24\\'c6\\u1078?\\bin2 {}\\b0 x\\par}";
  const rtf_test::TRtfRead whole = ReadRtf("{\\rtf1 " + tail, true);
  ASSERT_EQ(whole.Result, rtf_ec_OK);
  ASSERT_EQ(whole.Events, (Events{"N:\xC6", "U C:\xD0\xB6", "C:{}", "C:x"}));
  // Line breaks between tokens are dropped: they move the tail across the boundary one byte at a time.
  for (size_t shift = 0; shift <= tail.size(); ++shift) {
    const std::string rtf = "{\\rtf1 " + std::string(TDVRTFReader::BufferSize - 7 - tail.size() + shift, '\n') + tail;
    const rtf_test::TRtfRead read = ReadRtf(rtf, true);
    EXPECT_EQ(read.Result, rtf_ec_OK) << shift;
    EXPECT_EQ(read.Events, whole.Events) << shift;
  }
}

// Progress: only above 20480 bytes; starting, running per block, ending.
TEST(RtfProgress, FiresOnlyAboveTheThreshold) {
  for (const size_t size : {size_t{20480}, size_t{20481}}) {
    std::string rtf = "{\\rtf1 ";
    rtf += std::string(size - rtf.size() - 1, 'x');
    rtf += '}';
    ASSERT_EQ(rtf.size(), size);
    TDVRTFReader reader;
    std::vector<TDVRTFProgressStage> stages;
    std::vector<int> percents;
    reader.OnProgress = [&](TDVRTFReader&, TDVRTFProgressStage stage, uint8_t percent) {
      stages.push_back(stage);
      percents.push_back(percent);
    };
    EXPECT_EQ(ReadRtfWith(reader, rtf), rtf_ec_OK);
    if (size == 20480) {
      EXPECT_TRUE(stages.empty());
      continue;
    }
    ASSERT_GE(stages.size(), 3u);
    EXPECT_EQ(stages.front(), dvprtfprStarting);
    EXPECT_EQ(stages.back(), dvprtfprEnding);
    EXPECT_EQ(stages[1], dvprtfprRunning);
    EXPECT_EQ(std::count(stages.begin(), stages.end(), dvprtfprRunning), 6);  // ceil(20481 / 4096)
    EXPECT_EQ(percents[2], 20);  // 4096 of 20481 bytes, rounded
  }
}

}  // namespace
