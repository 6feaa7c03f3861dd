// Another word processor's RTF (data/rtfimport_foreign.rtf: Western letters, a link, a PNG
// picture, a table of hairline borders with cell paddings and a cell past its row's last
// boundary), saved by docedit as RTF and opened again, looks as the original opens: every pixel
// of build/tools/dvfrender the same.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "ToolRun.h"

namespace richedit {
namespace {

TEST(ForeignRtfSaveTest, SavedAsRTFItLooksAsTheOriginalOpens) {
  TempDir dir;
  const std::string original = std::string(LUDRA_TEST_DATA) + "/rtfimport_foreign.rtf";
  const auto convert = [&dir](const std::string& in, const std::string& out) {
    return RunTool("docedit", "--convert '" + in + "' '" + dir.Native(out) + "'");
  };
  const auto render = [&dir](const std::string& dvf, const std::string& png) {
    return RunTool("dvfrender", "'" + dir.Native(dvf) + "' '" + dir.Native(png) + "' --width 500");
  };
  ASSERT_EQ(convert(original, "opened.dvf"), "");
  ASSERT_EQ(convert(original, "saved.rtf"), "");
  ASSERT_EQ(convert(dir.Native("saved.rtf"), "reopened.dvf"), "");
  ASSERT_EQ(render("opened.dvf", "opened.png"), "");
  ASSERT_EQ(render("reopened.dvf", "reopened.png"), "");
  EXPECT_EQ(dir.Read("reopened.png"), dir.Read("opened.png"));
  // The link went into the saved file with its target.
  EXPECT_NE(dir.Read("saved.rtf").find("HYPERLINK \"https://example.org/menu?day=1\""), std::string::npos);
}

}  // namespace
}  // namespace richedit
