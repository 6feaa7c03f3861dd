// RTF files other programs wrote, and our own DVF files, opened and saved as RTF by
// build/tools/docedit as a user would: the document after one save looks as a fresh open of the
// file (every pixel build/tools/dvfrender draws), and a file docedit saved, opened and saved again
// is the same bytes, in RTF and in DVF. The fixtures are the import's (data/rtfimport_*.rtf,
// written by word processors and by hand), data/rtfsave_*.rtf, written by hand in the way of other
// writers: a word processor's defaults (lines 1.08 apart), a table with a gap and no borders, no
// font table, one empty paragraph; and data/table_borders.dvf, a table of raised borders (no
// colour of their own), coloured cell borders and coloured cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/gfx/bitmaps/Png.h"

namespace richedit {
namespace {

class RtfSaveRoundTripTest : public ::testing::TestWithParam<const char*> {
protected:
  // A run of a tool of build/tools on files of the temporary folder.
  std::string Tool(const std::string& tool, const std::string& in, const std::string& out) const {
    return "'" + std::string(LUDRA_BINARY_DIR) + "/tools/" + tool + "' " + (tool == "docedit" ? "--convert " : "") +
           "'" + Dir.Native(in) + "' '" + Dir.Native(out) + "'";
  }
  // Runs the commands side by side; false when any fails.
  static bool Run(const std::vector<std::string>& commands) {
    std::string script = "export LUDRA_DISPLAY=headless; ok=0";
    for (size_t i = 0; i < commands.size(); ++i) script += "; " + commands[i] + " 2>/dev/null & p" + std::to_string(i) + "=$!";
    for (size_t i = 0; i < commands.size(); ++i) script += "; wait $p" + std::to_string(i) + " || ok=1";
    script += "; exit $ok";
    return std::system(("sh -c \"" + script + "\"").c_str()) == 0;
  }
  std::shared_ptr<platform::TDib> Picture(const std::string& png) const {
    const std::string bytes = Dir.Read(png);
    return platform::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

  TempDir Dir;
};

TEST_P(RtfSaveRoundTripTest, OneSaveLooksAsTheFileAndASecondSaveIsTheSameBytes) {
#if defined(__SANITIZE_ADDRESS__)
  // Under the sanitizers each run of a tool takes a second or more, some eighty runs here; the
  // reading and saving they do is checked in the editor's document (RtfSaveReadBackTest).
  GTEST_SKIP() << "the tools' round trips run in the normal build";
#endif
  const std::filesystem::path fixture = std::filesystem::path(LUDRA_TEST_DATA) / GetParam();
  const std::string in = "in" + fixture.extension().string();
  std::filesystem::copy_file(fixture, Dir.Path() / in);
  // A fresh open and a save; the fresh open drawn, the save opened, and both saved again.
  ASSERT_TRUE(Run({Tool("docedit", in, "fresh.dvf"), Tool("docedit", in, "saved.rtf")}));
  ASSERT_TRUE(Run({Tool("dvfrender", "fresh.dvf", "fresh.png"), Tool("docedit", "saved.rtf", "saved.dvf"),
                   Tool("docedit", "saved.rtf", "again.rtf"), Tool("docedit", "fresh.dvf", "again.dvf")}));
  ASSERT_TRUE(Run({Tool("dvfrender", "saved.dvf", "saved.png")}));

  const auto fresh = Picture("fresh.png"), saved = Picture("saved.png");
  ASSERT_EQ(saved->Width(), fresh->Width());
  ASSERT_EQ(saved->Height(), fresh->Height()) << "the saved document is taller or shorter";
  int differ = 0, firstY = -1;
  for (int y = 0; y < fresh->Height(); ++y)
    for (int x = 0; x < fresh->Width(); ++x)
      if (fresh->PixelColor(x, y) != saved->PixelColor(x, y) && ++differ == 1) firstY = y;
  EXPECT_EQ(differ, 0) << "pixels differ, the first in row " << firstY;
  EXPECT_EQ(Dir.Read("again.rtf"), Dir.Read("saved.rtf"));
  EXPECT_EQ(Dir.Read("again.dvf"), Dir.Read("fresh.dvf"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfSaveRoundTripTest,
                         ::testing::Values("rtfsave_word_defaults.rtf", "rtfsave_gap_table.rtf", "rtfsave_no_fonts.rtf",
                                           "rtfsave_empty_paragraph.rtf", "rtfimport_lists.rtf", "rtfimport_styles.rtf",
                                           "rtfimport_lo_article.rtf", "rtfimport_lo_table.rtf",
                                           "rtfimport_lo_merged.rtf", "rtfimport_nested.rtf", "rtfimport_tables.rtf",
                                           "rtfimport_foreign.rtf", "table_borders.dvf"));

}  // namespace
}  // namespace richedit
