// Saves that survive a crash: the temporary file is synced before it is renamed into place and the
// folder after, and the temporary files of saves cut short are cleared away, but only those.
#include <gtest/gtest.h>

#include <unistd.h>

#include "TempDir.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"

using namespace platform;

namespace {

struct TStepTrace {
  std::vector<std::pair<TDurableStep, std::string>> Steps;
  TStepTrace() {
    SetDurableStepHook([this](TDurableStep step, const std::string& path) { Steps.emplace_back(step, path); });
  }
  ~TStepTrace() { SetDurableStepHook(nullptr); }
};

TEST(DurableWrite, TheTemporaryFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
  TempDir dir;
  const std::string path = dir.Native("config.ini");
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  TStepTrace trace;
  WriteFileAtomically(dir.Program("config.ini"), "abc", 3);
  const std::vector<std::pair<TDurableStep, std::string>> expected = {
      {TDurableStep::SyncFile, tmp}, {TDurableStep::Rename, path}, {TDurableStep::SyncFolder, dir.Path().string()}};
  EXPECT_EQ(trace.Steps, expected);
  EXPECT_EQ(dir.Read("config.ini"), "abc");
  EXPECT_FALSE(std::filesystem::exists(tmp));
}

TEST(DurableWrite, OnlyTheTemporaryFilesOfEndedOrOldSavesAreRemoved) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string own = std::to_string(::getpid()), parent = std::to_string(::getppid());
  // Process ids above every one the system hands out stand for ended processes.
  const std::vector<std::string> stale = {"config.ini.tmp2147483647", "config.ini.tmp" + parent};
  const std::vector<std::string> kept = {"config.ini",        "config.ini.tmp" + own,  "config.ini.tmp",
                                         "config.ini.tmp12x", "config.ini.tmp-5",      "vaf.dat.tmp2147483647",
                                         "config.ini.tmp21474836470"};
  for (const auto& name : stale) dir.Write(name, "x");
  for (const auto& name : kept) dir.Write(name, "x");
  // A running process's save is left alone unless its file is too old to be one in progress.
  fs::last_write_time(dir.Path() / stale[1], fs::file_time_type::clock::now() - std::chrono::hours(2));
  // Only plain files are ours to remove.
  fs::create_directory(dir.Path() / "config.ini.tmp2147483646");
  fs::create_symlink(dir.Path() / "config.ini", dir.Path() / "config.ini.tmp2147483645");
  RemoveStaleTempFiles(dir.Program("config.ini"));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir.Path() / "config.ini.tmp2147483646"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "config.ini.tmp2147483645"));
}

// A file is named in messages as the system has it: a program path's "\" shows as "/".
TEST(DurableWrite, FileErrorsNameTheFileWithTheSystemsSeparators) {
  TempDir dir;
  const AnsiString program = FromNativePath(dir.Path().string()) + "\\pdata\\lev1.bmp";
  const std::string missing = dir.Path().string() + "/pdata/lev1.bmp";
  try {
    TFileStream(program, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
  }
  try {
    WriteFileAtomically(program, "x", 1);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + missing + "\". No such file or directory");
  }
}

}  // namespace
