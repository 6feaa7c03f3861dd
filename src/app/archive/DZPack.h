#pragma once
// Building content archives: files become the entries of an index/data pair that TDZFile reads.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/AnsiString.h"

namespace app {

using platform::AnsiString;

struct TDZPackEntry {
  AnsiString Name;  // code page 1251, "\"-separated, at most 80 bytes
  std::vector<uint8_t> Bytes;
};

// The index and data bytes of an archive holding the entries in the given order. Raises
// EInvalidArgument for a name that is empty, too long or repeated (in any case), for more than
// 65535 entries and for data past the reach of 32-bit offsets.
void EncodeDZArchive(const std::vector<TDZPackEntry>& entries, std::vector<uint8_t>& index,
                     std::vector<uint8_t>& data);

// Writes the pair named like fileName with the extensions ".dzi" and ".dzd".
void WriteDZArchive(const AnsiString& fileName, const std::vector<TDZPackEntry>& entries);

// Every file under a native folder (UTF-8 names), named by its path relative to the folder with
// "\" separators in code page 1251, sorted by name. A name the code page cannot hold raises
// EInvalidArgument.
std::vector<TDZPackEntry> CollectFolder(const std::string& folder);

// CollectFolder + WriteDZArchive.
void PackFolder(const AnsiString& fileName, const std::string& folder);

}  // namespace app
