#pragma once
// Byte streams: the abstract TStream with the component library's helpers, a growable memory
// stream and a file stream over the program's Windows-style paths.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"

namespace platform {

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
  virtual ~TStream() = default;
  // Read and Write move up to count bytes and return how many moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);

  // Exactly count bytes or EReadError / EWriteError.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source's position; count 0 copies all of source from its start.
  int64_t CopyFrom(TStream& source, int64_t count);

  void WriteString(std::string_view s) { WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t newSize) override;

  uint8_t* Memory() { return FData.data(); }
  const uint8_t* Memory() const { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  // Room for size bytes before the stream has to grow: a stream grown by doubling touches about
  // twice its size in fresh pages, and room never written costs no memory.
  void Reserve(int64_t size);
  void Clear();
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const AnsiString& fileName);
  void SaveToStream(TStream& stream);
  void SaveToFile(const AnsiString& fileName);

private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// File open modes as the component library numbers them.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFF00;

class TFileStream : public TStream {
public:
  // Raises EFOpenError (or EFCreateError for fmCreate) when the file cannot be opened.
  TFileStream(const AnsiString& fileName, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;
  const AnsiString& FileName() const { return FFileName; }

private:
  AnsiString FFileName;
  std::FILE* FFile = nullptr;
};

// A whole file (Windows-style path) mapped read-only: its bytes are read from the disc only as
// they are touched, and pages already cached cost no copy. A file that cannot be opened or mapped,
// or is empty, gives no bytes (Data() is null); callers then read it through a stream.
class TFileMapping {
public:
  explicit TFileMapping(const AnsiString& fileName);
  ~TFileMapping();
  TFileMapping(const TFileMapping&) = delete;
  TFileMapping& operator=(const TFileMapping&) = delete;

  const uint8_t* Data() const { return FData; }
  size_t Size() const { return FSize; }

private:
  const uint8_t* FData = nullptr;
  size_t FSize = 0;
};

// Reads a whole file (Windows-style path) into memory; EFOpenError when it cannot.
std::vector<uint8_t> ReadFileBytes(const AnsiString& fileName);
// Writes a file whole: to a temporary file beside it, created afresh under a name nobody can
// guess (never through a link) with the file's permissions, synced, then renamed into place, and
// the folder synced so the rename survives a crash. The permissions are the file's own but for
// set-user-id and set-group-id, which stay only while the new file keeps the owner and the group
// (it belongs to whoever writes it). What earlier saves of the file left behind when cut short
// goes (RemoveStaleTempFiles). A link is written through (its target replaced) as the system
// would follow it: a link another user laid in a shared sticky folder (one anybody may write to)
// is not, unless the folder is that user's; EWriteError. So is a file that may not be written
// (read-only), or anything but a plain file (a pipe, a device, a folder) at the name or behind its
// link. mark: the new file carries it (FileHasMark) where the file system keeps marks.
void WriteFileAtomically(const AnsiString& fileName, const void* data, size_t size, std::string_view mark = {});
// The EWriteError WriteFileAtomically would raise for fileName before writing anything: a check
// for a write that makes other files first.
void CheckWriteTarget(const AnsiString& fileName);
// Writes a new file whole, synced: EFCreateError when anything, a link included, has the name.
// mark as for WriteFileAtomically.
void WriteNewFile(const AnsiString& fileName, const void* data, size_t size, std::string_view mark = {});
// Whether fileName is a plain file (not a link) that a write given mark made: a file of the same
// name somebody else put there, or a copy that lost its marks, is not.
bool FileHasMark(const AnsiString& fileName, std::string_view mark);
// Removes the temporary files interrupted writes of fileName left beside it, and only what it can
// tell a write of this program left and no write still holds: a plain file named as the writes
// name theirs that carries the write's own mark, and that no write (of any process, container or
// host sharing the folder) keeps locked. Files of the user that look like one stay.
void RemoveStaleTempFiles(const AnsiString& fileName);
// A file that exists and may not be written: no one may, or this user may not.
bool FileIsReadOnly(const AnsiString& fileName);

// Flushes an open file to the disc; false when it cannot.
bool SyncFile(std::FILE* file, const std::string& path);
// Flushes the folder holding path (a name created, removed or renamed in it) to the disc.
bool SyncFolderOf(const std::string& path);

// The steps that make a write durable, in the order they run, for tests to watch: installing a
// hook (nullptr removes it) reports each step with the path it concerns. Create: a file made
// afresh, nothing written into it yet.
enum class TDurableStep { Create, SyncFile, Rename, SyncFolder };
using TDurableStepHook = std::function<void(TDurableStep step, const std::string& path)>;
void SetDurableStepHook(TDurableStepHook hook);

}  // namespace platform
