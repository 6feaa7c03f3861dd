/*
 * Byte vectors are the common form here: streams and scratch files are read into them, tests read
 * or patch integers in place, and the result can go back to disk for code that opens files by
 * name.
 */
#pragma once
// Helpers shared by the list-file suites: byte buffers, little-endian reads and a scratch directory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"

namespace cktest {

using Bytes = std::vector<uint8_t>;

// Rewinds first, so the whole stream is returned wherever its position was, and leaves the
// position at the end.
inline Bytes StreamBytes(platform::TStream& s) {
  Bytes b(static_cast<size_t>(s.Size()));
  s.SetPosition(0);
  s.ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
  return b;
}

inline int32_t Int32At(const Bytes& b, size_t at) { return platform::GetI32(b.data() + at); }

inline void PutInt32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// A directory of its own per test, removed afterwards.
// A mono 8-bit PCM RIFF/WAVE file of `samples` samples.
inline Bytes WaveFile(int samples) {
  std::string b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i)); };
  auto u16 = [&](uint16_t v) { b += static_cast<char>(v); b += static_cast<char>(v >> 8); };
  // 36 is 4 bytes for "WAVE", 24 for the format chunk and 8 for the data header; 10 samples give
  // 46 here and a file of 54 bytes.
  b += "RIFF"; u32(36 + static_cast<uint32_t>(samples)); b += "WAVE";
  b += "fmt "; u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
  b += "data"; u32(static_cast<uint32_t>(samples));
  for (int i = 0; i < samples; ++i) b += static_cast<char>(128 + (i % 7));
  return Bytes(b.begin(), b.end());
}

class TempDir {
public:
  TempDir() {
    // The process id keeps parallel test processes apart, and the counter separates directories
    // within one process.
    FPath = std::filesystem::temp_directory_path() /
            ("ludra-ck-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
    std::filesystem::create_directories(FPath);
  }
  ~TempDir() {
    std::error_code ec;
    // A failed removal is reported through ec instead of thrown, as an exception leaving a
    // destructor would end the process.
    std::filesystem::remove_all(FPath, ec);
  }
  std::string File(const std::string& name) const { return (FPath / name).string(); }
  void Write(const std::string& name, const Bytes& data) const {
    platform::TFileStream f(File(name), platform::fmCreate);
    f.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  }
  Bytes Read(const std::string& name) const {
    platform::TFileStream f(File(name), platform::fmOpenRead);
    return StreamBytes(f);
  }

private:
  static int& Counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path FPath;
};

}  // namespace cktest
