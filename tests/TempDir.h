#pragma once
// A fresh directory under the system temp dir, removed with everything in it at the end.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/base/AnsiString.h"
#include "platform/base/Path.h"

class TempDir {
public:
  TempDir() {
    std::random_device rd;
    FPath = std::filesystem::temp_directory_path() / ("ludra-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(FPath);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // A native path inside, and the same as a program path (code page 1251).
  std::string Native(const std::string& relative) const { return (FPath / relative).string(); }
  platform::AnsiString Program(const std::string& relative) const {
    return platform::FromNativePath(Native(relative));
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = FPath / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(FPath / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::filesystem::path FPath;
};
