/*
 * Splits and joins program paths as plain text, and turns them into native paths for the file
 * system calls. Names given by callers go through MapPath before they reach the disk, and names
 * the system gives back go through FromNativePath, so callers work in code page 1251 throughout.
 * The file system calls take a std::error_code, so a system error does not throw filesystem_error.
 */
#include "platform/base/Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/CodePage.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

bool IsDelim(char c) { return c == '\\' || c == '/'; }

// A colon counts as well, so the name in "C:file" starts after the drive.
size_t LastDelim(std::string_view s) {
  for (size_t i = s.size(); i > 0; --i)
    if (IsDelim(s[i - 1]) || s[i - 1] == ':') return i - 1;
  return std::string_view::npos;
}

}  // namespace

AnsiString ExtractFilePath(std::string_view fileName) {
  size_t p = LastDelim(fileName);
  return p == std::string_view::npos ? AnsiString() : AnsiString(fileName.substr(0, p + 1));
}

AnsiString ExtractFileDir(std::string_view fileName) {
  size_t p = LastDelim(fileName);
  if (p == std::string_view::npos) return {};
  // Keep the separator of a root ("\" or "C:\").
  if (p == 0 || (p > 0 && fileName[p - 1] == ':') || fileName[p] == ':') return AnsiString(fileName.substr(0, p + 1));
  return AnsiString(fileName.substr(0, p));
}

AnsiString ExtractFileName(std::string_view fileName) {
  size_t p = LastDelim(fileName);
  return AnsiString(p == std::string_view::npos ? fileName : fileName.substr(p + 1));
}

AnsiString ExtractFileExt(std::string_view fileName) {
  size_t d = LastDelim(fileName);
  size_t dot = fileName.rfind('.');
  // A dot before the last separator belongs to a folder: "dir.x\name" has no extension.
  if (dot == std::string_view::npos || (d != std::string_view::npos && dot < d)) return {};
  return AnsiString(fileName.substr(dot));
}

AnsiString ChangeFileExt(std::string_view fileName, std::string_view extension) {
  size_t d = LastDelim(fileName);
  size_t dot = fileName.rfind('.');
  // With no extension to replace, the cut falls at the end: "dir.x\name" with ".txt" becomes
  // "dir.x\name.txt".
  if (dot == std::string_view::npos || (d != std::string_view::npos && dot < d)) dot = fileName.size();
  return AnsiString(fileName.substr(0, dot)) + AnsiString(extension);
}

AnsiString IncludeTrailingPathDelimiter(std::string_view path) {
  if (!path.empty() && IsDelim(path.back())) return AnsiString(path);
  return AnsiString(path) + "\\";
}

AnsiString ExcludeTrailingPathDelimiter(std::string_view path) {
  if (path.size() > 1 && IsDelim(path.back())) path.remove_suffix(1);
  return AnsiString(path);
}

// The start of the path picks the prefix and the separator, then the rest is split into names and
// rebuilt with that separator. "C:\a\.\b\..\c/" has the prefix "C:\" and keeps the names a and c,
// giving "C:\a\c\".
AnsiString ExpandFileName(std::string_view fileName) {
  AnsiString prefix;
  std::string_view rest = fileName;
  char sep = '\\';
  if (rest.size() >= 2 && rest[1] == ':') {
    prefix = AnsiString(rest.substr(0, 2)) + "\\";
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsDelim(rest[0])) {
    sep = rest[0];
    prefix = AnsiString(1, sep);
  } else {
    AnsiString cwd = GetCurrentDir();
    sep = '/';
    AnsiString joined = IncludeTrailingPathDelimiter(cwd);
    // The current directory is in native form, so the joining separator must be "/" too. The
    // joined path then starts with "/", and the nested call takes the rooted branch and cannot
    // recurse again.
    joined.back() = sep;
    return ExpandFileName(joined + AnsiString(fileName));
  }
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = i;
    while (j < rest.size() && !IsDelim(rest[j])) ++j;
    std::string_view part = rest.substr(i, j - i);
    if (part == "..") {
      // At the root there is nothing left to drop, so "\..\a" becomes "\a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  AnsiString out = prefix;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += sep;
    out += parts[k];
  }
  // The split loses a trailing separator, so it is put back; with no names the prefix already ends
  // in one.
  if (!fileName.empty() && IsDelim(fileName.back()) && !parts.empty()) out += sep;
  return out;
}

// Builds the native path in base one name at a time, replacing a name with its spelling on disk
// when only the case differs. With "Data" on disk, "C:\data\new.txt" becomes "/Data/new.txt".
std::string MapPath(std::string_view fileName) {
  std::string_view rest = fileName;
  if (rest.size() >= 2 && rest[1] == ':' && ((rest[0] | 0x20) >= 'a' && (rest[0] | 0x20) <= 'z'))
    rest.remove_prefix(2);  // drive letters stand for the root
  std::string utf8 = Cp1251ToUtf8(rest);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');

  fs::path base = !utf8.empty() && utf8[0] == '/' ? fs::path("/") : fs::path();
  std::error_code ec;
  // A path that is there as written (the usual case) is taken as it is: one look-up, not one per
  // folder on the way.
  const bool asWritten = fs::exists(utf8, ec);
  bool exists = true;  // while the path so far exists, later names are matched against it
  size_t i = 0;
  while (i < utf8.size()) {
    size_t j = utf8.find('/', i);
    if (j == std::string::npos) j = utf8.size();
    std::string name = utf8.substr(i, j - i);
    i = j + 1;
    if (name.empty()) continue;
    fs::path exact = base / name;
    // The folder is scanned only for a name that is not there as written; "." and ".." are never
    // searched for.
    if (exists && !asWritten && !fs::exists(exact, ec) && name != "." && name != "..") {
      bool found = false;
      // Both sides are compared in code page 1251, while the path itself is extended with the
      // untouched name from disk.
      AnsiString want = FromNativePath(name);
      fs::path dir = base.empty() ? fs::path(".") : base;
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string cand = it->path().filename().string();
        if (SameText(FromNativePath(cand), want)) {
          exact = base / cand;
          found = true;
          break;
        }
      }
      // After a miss nothing below can exist, so the remaining names are appended without further
      // look-ups.
      exists = found;
    }
    base = exact;
  }
  std::string out = base.string();
  if (out.empty()) out = utf8;
  // Joining names drops a trailing "/", so it is restored, but not doubled for the root itself.
  if (!utf8.empty() && utf8.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

AnsiString FromNativePath(std::string_view nativePath) { return Utf8ToCp1251(nativePath); }

AnsiString NativeFileName(std::string_view fileName) { return FromNativePath(MapPath(fileName)); }

bool FileExists(std::string_view fileName) {
  std::error_code ec;
  return fs::is_regular_file(MapPath(fileName), ec);
}

bool DirectoryExists(std::string_view fileName) {
  std::error_code ec;
  return fs::is_directory(MapPath(fileName), ec);
}

bool DeleteFile(std::string_view fileName) {
  std::error_code ec;
  return fs::remove(MapPath(fileName), ec);
}

bool ForceDirectories(std::string_view dir) {
  std::error_code ec;
  fs::create_directories(MapPath(dir), ec);
  // create_directories returns false when the folder was already there, so success is judged by
  // whether the folder exists now.
  return DirectoryExists(dir);
}

AnsiString GetCurrentDir() {
  std::error_code ec;
  return FromNativePath(fs::current_path(ec).string());
}

AnsiString ProgramFileName() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? AnsiString() : FromNativePath(exe.string());
}

std::vector<AnsiString> ListDirectory(std::string_view dir) {
  std::vector<AnsiString> names;
  std::error_code ec;
  for (fs::directory_iterator it(MapPath(dir), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(FromNativePath(it->path().filename().string()));
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
