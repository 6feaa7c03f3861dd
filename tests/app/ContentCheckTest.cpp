/*
 * Runs the contentcheck tool as a child process on a program directory and judges it by its exit
 * code and by what it prints. The built content must pass as it stands; then, for each case, a
 * copy of its data folder is damaged in one way and the tool must fail and name that fault. Damage
 * inside an archive goes through RewriteSection, which unpacks a section, changes its entries and
 * packs it again. Both tests are skipped when the tool or the content has not been built.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "TempDir.h"
#include "app/archive/DZFile.h"
#include "app/archive/DZPack.h"
#include "platform/base/CodePage.h"

namespace fs = std::filesystem;

namespace {

const fs::path Tool = fs::path(LUDRA_BINARY_DIR) / "tools" / "contentcheck";
const fs::path BuiltProgram = fs::path(LUDRA_BINARY_DIR) / "ludra";

bool ContentBuilt() { return fs::exists(Tool) && fs::exists(BuiltProgram / "data" / "5.dbi"); }

struct TRun {
  // Stays -1 if no pipe could be opened or the child did not exit normally, so it matches neither
  // the expected 0 nor the expected 1.
  int ExitCode = -1;
  std::string Output;
};

TRun Check(const fs::path& programDir) {
  TRun run;
  FILE* pipe = ::popen(("'" + Tool.string() + "' '" + programDir.string() + "' 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) run.Output.append(buf, n);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  return run;
}

using Entries = std::vector<app::TDZPackEntry>;

// Rewrites section n of a program directory through its entries.
void RewriteSection(const TempDir& dir, int n, const std::function<void(Entries&)>& change) {
  const platform::AnsiString archive = dir.Program("data/" + std::to_string(n) + ".dbi");
  app::TDZFile dz;
  dz.Open(archive);
  Entries entries;
  for (const app::TDZEntry& e : dz.Entries()) {
    auto stream = dz.GetStream(e.Name);
    entries.push_back({e.Name, std::vector<uint8_t>(stream->Memory(), stream->Memory() + stream->Size())});
  }
  // The entries hold copies of the bytes, so the archive can be closed before the same files are
  // written over.
  dz.Close();
  change(entries);
  app::WriteDZArchive(archive, entries);
}

// Names are compared exactly and the archive gives them in upper case, so callers pass upper case.
// A missing entry throws, so a case cannot go on without having done its damage.
app::TDZPackEntry& Find(Entries& entries, const std::string& name) {
  for (auto& e : entries)
    if (e.Name == name) return e;
  throw std::runtime_error("no entry " + name);
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(ContentCheck, BuiltContentPasses) {
  if (!ContentBuilt()) GTEST_SKIP() << "the content or contentcheck is not built";
  const TRun run = Check(BuiltProgram);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // rfind from position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(run.Output.rfind("content ok: 4 sections", 0), 0u) << run.Output;
}

// Each fault made in a copy of the built content is reported by name and fails the check.
TEST(ContentCheck, ReportsDamage) {
  if (!ContentBuilt()) GTEST_SKIP() << "the content or contentcheck is not built";
  struct Case {
    const char* Fault;
    std::function<void(const TempDir&)> Damage;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {"missing data file", [](const TempDir& d) { fs::remove(d.Path() / "data" / "3.dzd"); },
       "section 3: the archive does not open"},
      {"short quiz",
       [](const TempDir& d) {
         std::string quiz = d.Read("data/5.dbi");
         // Each pass drops one line: the search starts before the final CR LF and finds the one
         // that ends the previous line. With "a\r\nb\r\n", 6 bytes, it starts at 3, finds 1 and
         // keeps 3 bytes, "a\r\n". Six passes take 600 lines to 594.
         for (int i = 0; i < 6; ++i) quiz.resize(quiz.rfind("\r\n", quiz.size() - 3) + 2);
         d.Write("data/5.dbi", quiz);
       },
       "5.dbi: 594 lines instead of 600"},
      {"picture left out",
       [](const TempDir& d) {
         RewriteSection(d, 1, [](Entries& e) { std::erase_if(e, [](auto& x) { return x.Name == "SLOI.BMP"; }); });
       },
       "1/STROENIE.HTM: img sloi.bmp does not resolve"},
      {"broken link mended",
       [](const TempDir& d) {
         RewriteSection(d, 1, [](Entries& e) { e.push_back({"LOST-KORONA.HTM", Bytes("<title>x</title>")}); });
       },
       "the deliberately broken lost-korona.htm resolves"},
      {"index retitled",
       [](const TempDir& d) {
         RewriteSection(d, 2, [](Entries& e) {
           // The new title differs from the expected one only in case, and that must be enough to
           // be reported.
           Find(e, "INDEX.HTM").Bytes = Bytes("<html><head><title>Index</title></head><body></body></html>");
         });
       },
       "section 2: index.htm is not titled \"index\""},
      {"title too late",
       [](const TempDir& d) {
         RewriteSection(d, 4, [](Entries& e) {
           auto& page = Find(e, "KOYPER.HTM").Bytes;
           // 1100 blanks in front push the title past byte 1024.
           page.insert(page.begin(), 1100, ' ');
         });
       },
       "4/KOYPER.HTM: the title is not in the first 1024 bytes"},
      {"page left unconverted",
       [](const TempDir& d) {
         RewriteSection(d, 3, [](Entries& e) {
           auto& page = Find(e, "PYATNO.HTM").Bytes;
           page = Bytes(platform::Cp1251ToUtf8(std::string(page.begin(), page.end())));
         });
       },
       "3/PYATNO.HTM: the text is UTF-8, not code page 1251"},
      {"table taken out",
       [](const TempDir& d) {
         RewriteSection(d, 3, [](Entries& e) { Find(e, "SPUTNIKI.HTM").Bytes = Bytes("<title>t</title>"); });
       },
       "section 3 lacks a table"},
      {"orphan entry",
       [](const TempDir& d) { RewriteSection(d, 4, [](Entries& e) { e.push_back({"SPARE.TXT", Bytes("x\r\n")}); }); },
       "4/SPARE.TXT: nothing links to it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fault);
    TempDir dir;
    fs::copy(BuiltProgram / "data", dir.Path() / "data");
    c.Damage(dir);
    const TRun run = Check(dir.Path());
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find(c.Expected), std::string::npos) << run.Output;
  }
}
