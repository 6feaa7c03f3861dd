// Saves that survive a crash: the temporary file is synced before it is renamed into place and the
// folder after, and the temporary files of saves cut short are cleared away, but only those.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The temporary file of a save now under way, as it is the moment it is made.
struct TTempWatch {
  std::string Path;
  std::filesystem::perms Mode = std::filesystem::perms::unknown;
  TTempWatch() {
    SetDurableStepHook([this](TDurableStep step, const std::string& path) {
      if (step != TDurableStep::Create) return;
      Path = path;
      Mode = std::filesystem::symlink_status(path).permissions();
    });
  }
  ~TTempWatch() { SetDurableStepHook(nullptr); }
};

TEST(DurableWrite, TheTemporaryFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
  TempDir dir;
  const std::string path = dir.Native("config.ini");
  TStepTrace trace;
  WriteFileAtomically(dir.Program("config.ini"), "abc", 3);
  ASSERT_EQ(trace.Steps.size(), 4u);
  const std::string tmp = trace.Steps[0].second;
  const std::vector<std::pair<TDurableStep, std::string>> expected = {{TDurableStep::Create, tmp},
                                                                      {TDurableStep::SyncFile, tmp},
                                                                      {TDurableStep::Rename, path},
                                                                      {TDurableStep::SyncFolder, dir.Path().string()}};
  EXPECT_EQ(trace.Steps, expected);
  EXPECT_EQ(dir.Read("config.ini"), "abc");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"config.ini"});
}

// Beside the file, its name and the writer's process id, then letters nobody can know
// beforehand: each save takes new ones.
TEST(DurableWrite, TheTemporaryNameCannotBeGuessed) {
  TempDir dir;
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    TTempWatch watch;
    WriteFileAtomically(dir.Program("config.ini"), "abc", 3);
    names.push_back(watch.Path);
  }
  const std::string start = dir.Native("config.ini.tmp") + std::to_string(::getpid()) + ".";
  for (const std::string& name : names) {
    ASSERT_EQ(name.substr(0, start.size()), start);
    EXPECT_EQ(name.size(), start.size() + 12) << name;
  }
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
}

// Links laid where the temporary file or a new file would go are never written through: the
// file they point at keeps its bytes.
TEST(DurableWrite, ALinkAtTheTemporaryOrNewNameIsNeverWrittenThrough) {
  namespace fs = std::filesystem;
  TempDir dir;
  dir.Write("victim", "precious");
  dir.Write("config.ini", "old");
  // The name saves used to write to, the process id alone.
  fs::create_symlink(dir.Path() / "victim", dir.Path() / ("config.ini.tmp" + std::to_string(::getpid())));
  WriteFileAtomically(dir.Program("config.ini"), "new", 3);
  EXPECT_EQ(dir.Read("config.ini"), "new");
  EXPECT_FALSE(fs::is_symlink(dir.Path() / "config.ini"));
  EXPECT_EQ(dir.Read("victim"), "precious");

  fs::create_symlink(dir.Path() / "victim", dir.Path() / "pic1.jpg");
  fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "pic2.jpg");
  for (const char* name : {"pic1.jpg", "pic2.jpg"}) {
    EXPECT_THROW(WriteNewFile(dir.Program(name), "x", 1), EFCreateError) << name;
    EXPECT_TRUE(fs::is_symlink(dir.Path() / name)) << name;
  }
  EXPECT_EQ(dir.Read("victim"), "precious");
  EXPECT_FALSE(fs::exists(dir.Path() / "nowhere"));
  WriteNewFile(dir.Program("pic3.jpg"), "jpg", 3);
  EXPECT_EQ(dir.Read("pic3.jpg"), "jpg");
}

// The copy has the file's permissions from the moment it exists, so a private file is never
// readable by others, not even halfway through a save; a new file gets the usual ones.
TEST(DurableWrite, TheCopyHasTheFilesPermissionsFromTheStart) {
  namespace fs = std::filesystem;
  TempDir dir;
  dir.Write("secret.dvf", "old");
  const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(dir.Path() / "secret.dvf", owner);
  {
    TTempWatch watch;
    WriteFileAtomically(dir.Program("secret.dvf"), "new", 3);
    EXPECT_EQ(watch.Mode, owner);
  }
  EXPECT_EQ(fs::status(dir.Path() / "secret.dvf").permissions(), owner);
  EXPECT_EQ(dir.Read("secret.dvf"), "new");

  const mode_t mask = ::umask(022);
  WriteFileAtomically(dir.Program("fresh.dvf"), "x", 1);
  ::umask(mask);
  EXPECT_EQ(fs::status(dir.Path() / "fresh.dvf").permissions(), static_cast<fs::perms>(0644));
}

// As other editors do: a file no one may write is not replaced, even where its folder would
// allow it (and even for the superuser).
TEST(DurableWrite, AReadOnlyFileIsNotReplaced) {
  namespace fs = std::filesystem;
  TempDir dir;
  dir.Write("report.rtf", "old");
  fs::permissions(dir.Path() / "report.rtf", static_cast<fs::perms>(0444));
  EXPECT_TRUE(FileIsReadOnly(dir.Program("report.rtf")));
  try {
    WriteFileAtomically(dir.Program("report.rtf"), "new", 3);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Cannot write file \"" + dir.Native("report.rtf") + "\". The file is read-only");
  }
  EXPECT_EQ(dir.Read("report.rtf"), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"report.rtf"});
  fs::permissions(dir.Path() / "report.rtf", static_cast<fs::perms>(0644));
  EXPECT_FALSE(FileIsReadOnly(dir.Program("report.rtf")));
  EXPECT_FALSE(FileIsReadOnly(dir.Program("missing.rtf")));
}

// A save killed halfway leaves its copy; the file keeps its old bytes, and the next save of the
// same file clears the copy away.
TEST(DurableWrite, TheNextSaveRemovesWhatAKilledSaveLeft) {
  TempDir dir;
  dir.Write("doc.dvf", "old");
  dir.Write("other.dvf.tmp2147483647.AAAAAAAAAAAA", "another file's");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed once its copy is written, before the rename.
    SetDurableStepHook([](TDurableStep step, const std::string&) {
      if (step == TDurableStep::SyncFile) ::kill(::getpid(), SIGKILL);
    });
    WriteFileAtomically(dir.Program("doc.dvf"), "half", 4);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> left = Names(dir.Path());
  ASSERT_EQ(left.size(), 3u);
  const std::string copy = "doc.dvf.tmp" + std::to_string(child) + ".";
  EXPECT_EQ(left[1].substr(0, copy.size()), copy);
  EXPECT_EQ(dir.Read("doc.dvf"), "old");
  WriteFileAtomically(dir.Program("doc.dvf"), "new", 3);
  EXPECT_EQ(dir.Read("doc.dvf"), "new");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"doc.dvf", "other.dvf.tmp2147483647.AAAAAAAAAAAA"}));
}

TEST(DurableWrite, OnlyTheTemporaryFilesOfEndedOrOldSavesAreRemoved) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string own = std::to_string(::getpid()), parent = std::to_string(::getppid());
  // Process ids above every one the system hands out stand for ended processes.
  const std::vector<std::string> stale = {"config.ini.tmp2147483647", "config.ini.tmp" + parent,
                                          "config.ini.tmp2147483647.Ab3dEf9hIj0L"};
  const std::vector<std::string> kept = {"config.ini",
                                         "config.ini.tmp" + own,
                                         "config.ini.tmp" + own + ".Ab3dEf9hIj0L",
                                         "config.ini.tmp",
                                         "config.ini.tmp12x",
                                         "config.ini.tmp-5",
                                         "vaf.dat.tmp2147483647",
                                         "config.ini.tmp21474836470",
                                         "config.ini.tmp2147483647.short",
                                         "config.ini.tmp2147483647.Ab3dEf9hIj0L~",
                                         "config.ini.tmp2147483647.Ab3dEf9h-j0L"};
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
