// Saves that survive a crash: the temporary file is synced before it is renamed into place and the
// folder after, and the temporary files of saves cut short are cleared away, but only those;
// links are followed as the system would follow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "TempDir.h"
#include "WatchedPipe.h"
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

// A copy belongs to whoever writes it: set-user-id and set-group-id stay only where the copy keeps
// the owner and the group they stand for, or a save by the superuser over another user's
// set-user-id file would leave a set-user-id file of the superuser's.
TEST(DurableWrite, SetIdBitsStayOnlyWithTheirOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give a file away";
  const uid_t other = 65534;  // nobody
  struct TCase {
    const char* Name;
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
    mode_t Kept;
  };
  const TCase cases[] = {
      {"another user's set-user-id", other, 0, 04755, 0755},
      {"another group's set-group-id", 0, other, 02755, 0755},
      {"another user's and group's, both", other, other, 06750, 0750},
      {"the writer's own, both", 0, 0, 06755, 06755},
      {"set-group-id, the writer's group", other, 0, 02711, 02711},
  };
  TempDir dir;
  for (const TCase& c : cases) {
    dir.Write("su.dvf", "old");
    ASSERT_EQ(::chown(dir.Native("su.dvf").c_str(), c.Owner, c.Group), 0);
    ASSERT_EQ(::chmod(dir.Native("su.dvf").c_str(), c.Mode), 0);
    mode_t created = 0;
    SetDurableStepHook([&created](TDurableStep step, const std::string& path) {
      struct stat st {};
      if (step == TDurableStep::Create && ::lstat(path.c_str(), &st) == 0) created = st.st_mode & 07777;
    });
    WriteFileAtomically(dir.Program("su.dvf"), "new", 3);
    SetDurableStepHook(nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(dir.Native("su.dvf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Kept) << c.Name;
    EXPECT_EQ(created & 06000, 0u) << c.Name << ": set-id bits before the owner is known";
    EXPECT_EQ(dir.Read("su.dvf"), "new") << c.Name;
  }
}

// Only a plain file is opened to be mapped: opening a pipe would wait for a writer for ever. (The
// test holds the pipe's other end, so that an open cannot wait, and asks the system what was
// opened.)
TEST(FileMapping, APipeOrADeviceIsNeverOpened) {
  TempDir dir;
  const WatchedPipe pipe(dir.Native("pipe"));
  ASSERT_TRUE(pipe.Ready());
  std::filesystem::create_symlink(dir.Path() / "pipe", dir.Path() / "topipe.htm");
  for (const char* name : {"pipe", "topipe.htm"}) {
    const TFileMapping mapping(dir.Program(name));
    EXPECT_EQ(mapping.Data(), nullptr) << name;
  }
  EXPECT_FALSE(pipe.Opened());
  dir.Write("page.htm", "bytes");
  const TFileMapping page(dir.Program("page.htm"));
  ASSERT_NE(page.Data(), nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(page.Data()), page.Size()), "bytes");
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

// Only what a save can tell it left goes: a copy with its save's mark that no save holds locked.
// The user's own files named like copies stay however old they are and whatever process id they
// name, and so does the copy of a save still running, here or on another host of the folder
// (whose process id means nothing here).
TEST(DurableWrite, OnlyMarkedCopiesNoSaveHoldsAreRemoved) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string own = std::to_string(::getpid());
  const auto mark = [&dir](const std::string& name, const std::string& tag) {
    dir.Write(name, "x");
    ASSERT_EQ(::setxattr(dir.Native(name).c_str(), "user.ludra.save", tag.data(), tag.size(), 0), 0) << name;
  };
  const std::vector<std::string> stale = {"config.ini.tmp2147483647.Ab3dEf9hIj0L", "config.ini.tmp" + own + ".Zz0Zz0Zz0Zz0"};
  for (const auto& name : stale) mark(name, name.substr(name.size() - 12));
  const std::vector<std::string> kept = {"config.ini",
                                         "config.ini.tmp99999999",
                                         "config.ini.tmp1",
                                         "config.ini.tmp4000000.ABCDEFGHIJKL",
                                         "config.ini.tmp" + own + ".Ab3dEf9hIj0L",
                                         "config.ini.tmp",
                                         "config.ini.tmp12x",
                                         "config.ini.tmp-5",
                                         "config.ini.tmp21474836470.Ab3dEf9hIj0L",
                                         "config.ini.tmp2147483647.short",
                                         "config.ini.tmp2147483647.Ab3dEf9hIj0L~"};
  for (const auto& name : kept) dir.Write(name, "x");
  fs::last_write_time(dir.Path() / "config.ini.tmp1", fs::file_time_type::clock::now() - std::chrono::hours(2));
  // Marked, but with another copy's tag; marked, with its process "ended", but held by its save.
  mark("config.ini.tmp2147483647.OtherTagHere", "Ab3dEf9hIj0L");
  mark("config.ini.tmp2147483647.HeldElsewher", "HeldElsewher");
  mark("vaf.dat.tmp2147483647.Ab3dEf9hIj0L", "Ab3dEf9hIj0L");
  const int held = ::open(dir.Native("config.ini.tmp2147483647.HeldElsewher").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Only plain files are ours to remove.
  fs::create_directory(dir.Path() / "config.ini.tmp2147483646.Ab3dEf9hIj0L");
  fs::create_symlink(dir.Path() / stale[0], dir.Path() / "config.ini.tmp2147483645.Ab3dEf9hIj0L");
  RemoveStaleTempFiles(dir.Program("config.ini"));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
  for (const char* name : {"config.ini.tmp2147483647.OtherTagHere", "config.ini.tmp2147483647.HeldElsewher",
                           "vaf.dat.tmp2147483647.Ab3dEf9hIj0L"})
    EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir.Path() / "config.ini.tmp2147483646.Ab3dEf9hIj0L"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "config.ini.tmp2147483645.Ab3dEf9hIj0L"));
  // A save removes no more than that.
  WriteFileAtomically(dir.Program("config.ini"), "new", 3);
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
  EXPECT_TRUE(fs::exists(dir.Path() / "config.ini.tmp2147483647.HeldElsewher"));
  // Once its save lets go, it is what a save cut short left.
  ::close(held);
  RemoveStaleTempFiles(dir.Program("config.ini"));
  EXPECT_FALSE(fs::exists(dir.Path() / "config.ini.tmp2147483647.HeldElsewher"));
}

// Somebody who opens the fresh copy and locks it first delays nothing: the save goes on with an
// unmarked copy, which no later save would take for its own.
TEST(DurableWrite, ACopyLockedByAnotherIsWrittenAnyway) {
  TempDir dir;
  int other = -1;
  SetDurableStepHook([&other](TDurableStep step, const std::string& path) {
    if (step != TDurableStep::Create) return;
    other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (other >= 0) ::flock(other, LOCK_EX);
  });
  WriteFileAtomically(dir.Program("doc.dvf"), "new", 3);
  SetDurableStepHook(nullptr);
  ASSERT_GE(other, 0);
  ::close(other);
  EXPECT_EQ(dir.Read("doc.dvf"), "new");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"doc.dvf"});
}

// Links are followed as the system follows them: a user's own link is written through, a link
// another user laid in a shared sticky folder is not (unless the folder is that user's), and a
// pipe or device behind a link is never replaced by a file.
TEST(DurableWrite, LinksAreFollowedAsTheSystemWouldFollowThem) {
  namespace fs = std::filesystem;
  TempDir dir;
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need the superuser";
  const uid_t other = 54321;
  fs::create_directory(dir.Path() / "shared");
  fs::permissions(dir.Path() / "shared", static_cast<fs::perms>(01777));
  dir.Write("victim", "precious");
  fs::create_symlink(dir.Path() / "victim", dir.Path() / "shared/planted.dvf");
  ASSERT_EQ(::lchown(dir.Native("shared/planted.dvf").c_str(), other, other), 0);
  try {
    WriteFileAtomically(dir.Program("shared/planted.dvf"), "new", 3);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Cannot write file \"" + dir.Native("shared/planted.dvf") +
                               "\". It is a link another user put in a shared folder");
  }
  EXPECT_EQ(dir.Read("victim"), "precious");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "shared/planted.dvf"));
  // The folder's owner's links, and the user's own, are followed.
  ASSERT_EQ(::chown(dir.Native("shared").c_str(), other, other), 0);
  WriteFileAtomically(dir.Program("shared/planted.dvf"), "folder owner's", 14);
  EXPECT_EQ(dir.Read("victim"), "folder owner's");
  fs::create_symlink(dir.Path() / "victim", dir.Path() / "shared/own.dvf");
  WriteFileAtomically(dir.Program("shared/own.dvf"), "own", 3);
  EXPECT_EQ(dir.Read("victim"), "own");
  // Not sticky, or not open to all: the link is followed as before.
  ASSERT_EQ(::chown(dir.Native("shared").c_str(), 0, 0), 0);
  fs::permissions(dir.Path() / "shared", static_cast<fs::perms>(0777));
  WriteFileAtomically(dir.Program("shared/planted.dvf"), "open", 4);
  EXPECT_EQ(dir.Read("victim"), "open");

  ASSERT_EQ(::mkfifo(dir.Native("pipe").c_str(), 0644), 0);
  fs::create_symlink(dir.Path() / "pipe", dir.Path() / "topipe.dvf");
  fs::create_symlink("/dev/null", dir.Path() / "tonull.dvf");
  for (const char* name : {"topipe.dvf", "tonull.dvf", "pipe"})
    EXPECT_THROW(WriteFileAtomically(dir.Program(name), "x", 1), EWriteError) << name;
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "pipe"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"pipe", "shared", "tonull.dvf", "topipe.dvf", "victim"}));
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
