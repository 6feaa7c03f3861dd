#pragma once
// Paths as the program writes them ("C:\dir\file", ProgramDir + "\data\1.dbi"): code page 1251,
// "\" or "/" as separators. The Extract*/Change* routines are pure string operations; MapPath
// turns such a path into a native one, matching each existing name case-insensitively.
#include <string>
#include <vector>

#include "platform/base/AnsiString.h"

namespace platform {

AnsiString ExtractFilePath(std::string_view fileName);  // up to and including the last separator
AnsiString ExtractFileDir(std::string_view fileName);   // the same without the separator
AnsiString ExtractFileName(std::string_view fileName);
AnsiString ExtractFileExt(std::string_view fileName);   // from the last dot of the name, "" if none
AnsiString ChangeFileExt(std::string_view fileName, std::string_view extension);
// Makes a path absolute against the current directory and folds "." and ".." (string work only).
AnsiString ExpandFileName(std::string_view fileName);
AnsiString IncludeTrailingPathDelimiter(std::string_view path);
AnsiString ExcludeTrailingPathDelimiter(std::string_view path);

// The native (UTF-8, "/"-separated) path for a program path. Existing names match whatever their
// case; the rest of the path is kept as written.
std::string MapPath(std::string_view fileName);
// A native path as a program path (code page 1251, separators untouched).
AnsiString FromNativePath(std::string_view nativePath);
// A program path in the platform's own form, still in code page 1251: what the reader is shown
// and what settings store ("/" separators, existing names as on disk). Read back, it maps as
// any program path does.
AnsiString NativeFileName(std::string_view fileName);

bool FileExists(std::string_view fileName);
bool DirectoryExists(std::string_view fileName);
bool DeleteFile(std::string_view fileName);
bool ForceDirectories(std::string_view dir);
AnsiString GetCurrentDir();
// The running program's file, absolute, as a program path; empty when the system does not tell.
AnsiString ProgramFileName();
// File names (not paths) in a directory, sorted; empty when the directory is missing.
std::vector<AnsiString> ListDirectory(std::string_view dir);

}  // namespace platform
