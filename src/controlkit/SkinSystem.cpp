/*
 * Finds the running program through /proc/self/exe and derives the base directories from its path,
 * using the backslash helpers for the ending the caller wants.
 */
#include "controlkit/SkinSystem.h"

#include <filesystem>
#include <system_error>

#include "platform/base/Path.h"

namespace controlkit {

bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

platform::AnsiString AddBackSlash(std::string_view s) {
  if (IsBlank(s)) return "\\";
  platform::AnsiString r(s);
  // The blank test above has already returned for empty text, so back() has a character to look
  // at.
  if (r.back() != '\\') r += '\\';
  return r;
}

platform::AnsiString RemoveBackSlash(std::string_view s) {
  platform::AnsiString r(s);
  if (!IsBlank(r) && r.back() == '\\') r.pop_back();
  return r;
}

platform::AnsiString ProgramFileName() {
  // With the error code, a link that cannot be read gives an empty name instead of an exception.
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? platform::AnsiString() : platform::FromNativePath(exe.string());
}

platform::AnsiString GetBaseDirectory(TSkinPathPrefix prefix, bool withBackSlash) {
  if (prefix == ppFixed) return {};
  platform::AnsiString dir = platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(ProgramFileName()));
  return withBackSlash ? AddBackSlash(dir) : RemoveBackSlash(dir);
}

}  // namespace controlkit
