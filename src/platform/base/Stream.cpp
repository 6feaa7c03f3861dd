#include "platform/base/Stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/base/Exception.h"
#include "platform/base/Path.h"

namespace platform {

int64_t TStream::Size() {
  int64_t pos = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream cannot change its size"); }

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count, 64 * 1024)));
  int64_t left = count;
  while (left > 0) {
    int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return count;
}

// --- TMemoryStream ---

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  int64_t avail = Size() - FPosition;
  int64_t n = std::clamp<int64_t>(std::min(count, avail), 0, INT64_MAX);
  if (n > 0) std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = FPosition + count;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (FPosition == Size()) {
    // Appended as they come, without zeroing the room first.
    FData.insert(FData.end(), bytes, bytes + count);
    FPosition = end;
    return count;
  }
  if (end > Size()) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : Size();
  // A position past the end is allowed (a later write fills the gap with zeros); before 0 is not.
  FPosition = std::max<int64_t>(0, base + offset);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(0, newSize)));
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Reserve(int64_t size) { FData.reserve(static_cast<size_t>(std::max<int64_t>(0, size))); }

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  int64_t n = stream.Size();
  FData.resize(static_cast<size_t>(n));
  stream.ReadBuffer(FData.data(), n);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName) {
  FData = ReadFileBytes(fileName);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(FData.data(), Size()); }

void TMemoryStream::SaveToFile(const AnsiString& fileName) {
  TFileStream f(fileName, fmCreate);
  SaveToStream(f);
}

// --- TFileStream ---

TFileStream::TFileStream(const AnsiString& fileName, uint16_t mode) : FFileName(fileName) {
  std::string path = MapPath(fileName);
  if (mode == fmCreate) {
    FFile = std::fopen(path.c_str(), "w+b");
    if (!FFile)
      throw EFCreateError(Format("Cannot create file \"%s\". %s", FromNativePath(path), std::strerror(errno)));
    return;
  }
  const char* how = (mode & 3) == fmOpenRead ? "rb" : "r+b";
  FFile = std::filesystem::is_directory(path) ? nullptr : std::fopen(path.c_str(), how);
  // Messages name the file as the system has it, with its own separators.
  if (!FFile)
    throw EFOpenError(
        Format("Cannot open file \"%s\". %s", FromNativePath(path), std::strerror(errno ? errno : ENOENT)));
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), FFile));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), FFile));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  if (fseeko(FFile, offset, whence) != 0) return -1;
  return ftello(FFile);
}

void TFileStream::SetSize(int64_t newSize) {
  std::fflush(FFile);
  if (ftruncate(fileno(FFile), newSize) != 0) throw EStreamError("Stream size could not be changed");
  if (Position() > newSize) SetPosition(newSize);
}

// --- TFileMapping ---

TFileMapping::TFileMapping(const AnsiString& fileName) {
  // Only a plain file is opened: opening a pipe waits for its writer, opening a device may act.
  // Non-blocking, for a pipe put at the name between the look and the open.
  const std::string path = MapPath(fileName);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* bytes = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes != MAP_FAILED) {
      FData = static_cast<const uint8_t*>(bytes);
      FSize = static_cast<size_t>(st.st_size);
    }
  }
  ::close(fd);  // the mapping stays valid without the descriptor
}

TFileMapping::~TFileMapping() {
  if (FData) ::munmap(const_cast<uint8_t*>(FData), FSize);
}

std::vector<uint8_t> ReadFileBytes(const AnsiString& fileName) {
  TFileStream f(fileName, fmOpenRead);
  int64_t n = f.Size();
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(n, 0)));
  f.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

namespace {

TDurableStepHook& DurableStepHook() {
  static TDurableStepHook hook;
  return hook;
}

void ReportStep(TDurableStep step, const std::string& path) {
  if (const TDurableStepHook& hook = DurableStepHook()) hook(step, path);
}

// A save's temporary file: the target's name, TempInfix, the writer's process id, TempTagSeparator
// and TempTagLength random letters (so nobody can lay anything at the name beforehand). While it
// is written the writer holds a lock on it, and it carries the tag in the attribute TempMark: a
// later save removes only a file so marked that nobody holds (the process id in the name proves
// nothing: the writer may run in another container or on another host of a shared folder).
const char TempInfix[] = ".tmp";
constexpr char TempTagSeparator = '.';
constexpr size_t TempTagLength = 12;
constexpr size_t MaxPidDigits = 10;
constexpr char TagLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const char TempMark[] = "user.ludra.save";
// The attribute of a file written with a mark (WriteNewFile, WriteFileAtomically).
const char WrittenMark[] = "user.ludra.written";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsTagLetter(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string TempFileName(const std::string& path) {
  std::array<uint8_t, TempTagLength> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::random_device device;
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(device());
  }
  std::string name = path + TempInfix + std::to_string(::getpid()) + TempTagSeparator;
  for (uint8_t b : bytes) name += TagLetters[b % (sizeof(TagLetters) - 1)];
  return name;
}

// The tag of a temporary file name of prefix ("NAME.tmp"), or empty when name is not one.
std::string_view TempFileTag(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return {};
  const std::string_view rest = name.substr(prefix.size());
  const size_t digits = std::find_if_not(rest.begin(), rest.end(), IsDigit) - rest.begin();
  if (digits == 0 || digits > MaxPidDigits) return {};
  const std::string_view tag = rest.substr(digits);
  const bool tagged = tag.size() == TempTagLength + 1 && tag[0] == TempTagSeparator &&
                      std::all_of(tag.begin() + 1, tag.end(), IsTagLetter);
  return tagged ? tag.substr(1) : std::string_view{};
}

// The permissions of a copy made to replace the file of old, once copy (its stat) is made: the
// file's own, but set-user-id and set-group-id only when the copy keeps the owner and the group
// they stand for (a copy belongs to whoever writes it).
mode_t ReplacingMode(const struct stat& old, const struct stat& copy) {
  mode_t mode = old.st_mode & 07777;
  if (copy.st_uid != old.st_uid) mode &= ~static_cast<mode_t>(S_ISUID);
  if (copy.st_gid != old.st_gid) mode &= ~static_cast<mode_t>(S_ISGID);
  return mode;
}

// Creates path, where nothing may stand (not even a link), writes data whole and syncs it.
// replaced: the file the new one is to replace, whose permissions it takes (ReplacingMode),
// whatever the umask takes away at creation (it only ever takes away); without one it gets the
// usual ones. tag: a temporary file's tag; the file is marked with it and stays locked while the
// descriptor returned in held is open (the caller closes it). mark: WrittenMark's value, when
// given. False with errno set; a file it created is gone again.
bool CreateAndWrite(const std::string& path, const struct stat* replaced, const void* data, size_t size,
                    std::string_view mark, std::string_view tag = {}, int* held = nullptr) {
  // The copy never has more permissions than the file it replaces, not even for a moment, and
  // none of set-user-id and set-group-id before its owner is known.
  const mode_t mode = replaced ? replaced->st_mode & 0777 : 0666;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  ReportStep(TDurableStep::Create, path);
  int err = 0;
  auto check = [&err](bool ok) {
    if (!ok && err == 0) err = errno != 0 ? errno : EIO;
  };
  if (held) {
    // Locked before it is marked: nobody sees a marked copy of a running write unlocked. A copy
    // that cannot be locked at once (a file system without locks, or somebody else holding it)
    // or whose file system keeps no marks stays unmarked, and no later save removes it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::fsetxattr(fd, TempMark, tag.data(), tag.size(), 0);
    *held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    check(*held >= 0);
  }
  // A file system that keeps no marks keeps the file unmarked: nothing will take it for ours.
  if (!mark.empty()) ::fsetxattr(fd, WrittenMark, mark.data(), mark.size(), 0);
  std::FILE* f = err == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    check(false);
    ::close(fd);
  } else {
    errno = 0;
    check(size == 0 || std::fwrite(data, 1, size, f) == size);
    check(std::fflush(f) == 0);
    struct stat copy {};
    if (replaced) check(::fstat(fd, &copy) == 0 && ::fchmod(fd, ReplacingMode(*replaced, copy)) == 0);
    check(SyncFile(f, path));
    check(std::fclose(f) == 0);
  }
  if (err == 0) return true;
  ::unlink(path.c_str());
  if (held && *held >= 0) ::close(*held);
  errno = err;
  return false;
}

// Whether the temporary file at path with tag is one a write left and no write holds: a plain
// file, not a link, marked with the tag, that takes the lock at once.
bool IsAbandonedTemp(const std::string& path, std::string_view tag) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::array<char, TempTagLength + 1> mark{};
  const bool marked = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::fgetxattr(fd, TempMark, mark.data(), mark.size()) == static_cast<ssize_t>(tag.size()) &&
                      std::string_view(mark.data(), tag.size()) == tag;
  bool abandoned = marked && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // Still the file that was looked at (not one put at its name since).
  struct stat now {};
  abandoned = abandoned && ::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
  ::close(fd);
  return abandoned;
}

// Removes the temporary files that interrupted saves of path left beside it; true when one went.
bool RemoveStaleTemps(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file(path);
  const std::string prefix = file.filename().string() + TempInfix;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  bool removed = false;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string_view tag = TempFileTag(name, prefix);
    if (tag.empty() || !IsAbandonedTemp(it->path().string(), tag)) continue;
    if (::unlink(it->path().c_str()) == 0) removed = true;
  }
  return removed;
}

// A link the system would refuse to follow: one in a folder anybody may write to and only owners
// may delete from (sticky), owned neither by the one following it nor by the folder's owner.
bool IsForeignLinkInSharedFolder(const std::filesystem::path& link) {
  struct stat linkStat {}, folderStat {};
  const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : std::filesystem::path(".");
  if (::lstat(link.c_str(), &linkStat) != 0 || ::stat(folder.c_str(), &folderStat) != 0) return false;
  const bool shared = (folderStat.st_mode & S_ISVTX) != 0 && (folderStat.st_mode & S_IWOTH) != 0;
  return shared && linkStat.st_uid != ::geteuid() && linkStat.st_uid != folderStat.st_uid;
}

bool IsReadOnly(const std::string& path, const struct stat& st) {
  // Write bits first: the superuser may write anything, yet a file nobody may write is kept.
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

void SetDurableStepHook(TDurableStepHook hook) { DurableStepHook() = std::move(hook); }

bool SyncFile(std::FILE* file, const std::string& path) {
  ReportStep(TDurableStep::SyncFile, path);
  return std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
}

bool SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  ReportStep(TDurableStep::SyncFolder, folder);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool FileIsReadOnly(const AnsiString& fileName) {
  const std::string path = MapPath(fileName);
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsReadOnly(path, st);
}

namespace {

// Where a write of path goes: a symbolic link is written through (its target replaced, the link
// stays), the links followed as the system would. existing: the file there, when there is one.
// EWriteError when the write may not go there (see WriteFileAtomically).
std::string WriteTarget(std::string path, std::optional<struct stat>& existing) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
    const std::filesystem::path link(path), target = std::filesystem::read_symlink(link, ec);
    if (ec) break;
    if (IsForeignLinkInSharedFolder(link))
      throw EWriteError(Format("Cannot write file \"%s\". It is a link another user put in a shared folder",
                               FromNativePath(path)));
    path = (target.is_absolute() ? target : link.parent_path() / target).string();
  }
  struct stat old {};
  existing.reset();
  if (::stat(path.c_str(), &old) != 0) return path;
  // A pipe or a device is never replaced by a file; a folder is no file.
  if (!S_ISREG(old.st_mode))
    throw EWriteError(Format("Cannot write file \"%s\". It is not a plain file", FromNativePath(path)));
  // The folder would let the file be replaced; the file itself says no.
  if (IsReadOnly(path, old))
    throw EWriteError(Format("Cannot write file \"%s\". The file is read-only", FromNativePath(path)));
  existing = old;
  return path;
}

}  // namespace

void CheckWriteTarget(const AnsiString& fileName) {
  std::optional<struct stat> existing;
  WriteTarget(MapPath(fileName), existing);
}

void WriteFileAtomically(const AnsiString& fileName, const void* data, size_t size, std::string_view mark) {
  // The file keeps its permissions; a new one gets the usual ones.
  std::optional<struct stat> existing;
  const std::string path = WriteTarget(MapPath(fileName), existing);
  const struct stat* replaced = existing ? &*existing : nullptr;
  std::string tmp;
  bool created = false;
  int held = -1;  // keeps the copy locked until it has its final name
  for (int attempt = 0; attempt < 8 && !created; ++attempt) {
    tmp = TempFileName(path);
    created = CreateAndWrite(tmp, replaced, data, size, mark, std::string_view(tmp).substr(tmp.size() - TempTagLength),
                             &held);
    if (!created && errno != EEXIST) break;
  }
  if (!created) {
    const int err = errno;
    throw EFCreateError(Format("Cannot create file \"%s\". %s", FromNativePath(path), std::strerror(err)));
  }
  ReportStep(TDurableStep::Rename, path);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    ::close(held);
    throw EWriteError(Format("Cannot write file \"%s\". %s", FromNativePath(path), std::strerror(err)));
  }
  // The file keeps no mark of its copy's.
  ::fremovexattr(held, TempMark);
  ::close(held);
  // What earlier saves of this file left when they were cut short goes with this one.
  RemoveStaleTemps(path);
  // The new contents are in place either way; a folder that cannot be synced (some file systems
  // refuse) only leaves the rename to the system's own flush.
  SyncFolderOf(path);
}

void WriteNewFile(const AnsiString& fileName, const void* data, size_t size, std::string_view mark) {
  const std::string path = MapPath(fileName);
  if (!CreateAndWrite(path, nullptr, data, size, mark)) {
    const int err = errno;
    throw EFCreateError(Format("Cannot create file \"%s\". %s", FromNativePath(path), std::strerror(err)));
  }
  SyncFolderOf(path);
}

bool FileHasMark(const AnsiString& fileName, std::string_view mark) {
  const std::string path = MapPath(fileName);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;  // nothing else is opened
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string value(mark.size() + 1, '\0');  // one more: a longer mark is another
  const bool marked = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::fgetxattr(fd, WrittenMark, value.data(), value.size()) == static_cast<ssize_t>(mark.size()) &&
                      std::string_view(value.data(), mark.size()) == mark;
  ::close(fd);
  return marked;
}

void RemoveStaleTempFiles(const AnsiString& fileName) {
  const std::string path = MapPath(fileName);
  if (RemoveStaleTemps(path)) SyncFolderOf(path);
}

}  // namespace platform
