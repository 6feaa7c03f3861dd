/*
 * Takes dropped memory blocks apart into strings, paths, bitmaps and metafiles. The functions are
 * independent, keep no state and look only at the bytes passed in; DVFBlockPayload alone returns a
 * view into the block, so its result lives no longer than the block does.
 */
#include "richdoc/dragdrop/DropReaders.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DataObject.h"

namespace richdoc {

std::string_view DVFBlockPayload(std::string_view block) {
  if (block.size() < 4) return {};
  uint32_t n = 0;
  // Put together low byte first, so 05 00 00 00 gives 5 whatever the block's alignment.
  for (int i = 0; i < 4; ++i) n |= uint32_t{static_cast<uint8_t>(block[static_cast<size_t>(i)])} << (8 * i);
  if (static_cast<int32_t>(n) < 0) return {};
  return block.substr(4, n);
}

platform::AnsiString TextBlockString(std::string_view block) { return platform::AnsiString(block.substr(0, block.find('\0'))); }

platform::AnsiString UnicodeTextBlockString(std::string_view block) {
  // Steps by whole characters, so the zero half of 41 00 does not end the text.
  size_t end = 0;
  while (end + 1 < block.size() && (block[end] != 0 || block[end + 1] != 0)) end += 2;
  return platform::AnsiString(block.substr(0, end));
}

platform::AnsiString FileGroupFirstName(std::string_view block) {
  // The count, then records of 72 bytes of attributes and 260 of name.
  constexpr size_t NameAt = 76, NameSize = 260;
  if (block.size() < NameAt + NameSize) return {};
  const std::string_view name = block.substr(NameAt, NameSize);
  return platform::AnsiString(name.substr(0, name.find('\0')));
}

platform::AnsiString HTMLBlockBasePath(std::string_view block) {
  constexpr std::string_view Key = "SourceURL:";
  const size_t at = block.find(Key);
  if (at == std::string_view::npos) return {};
  std::string_view url = block.substr(at + Key.size());
  // The length 3 is given explicitly because the set itself begins with a NUL.
  url = url.substr(0, url.find_first_of(std::string_view("\0\n\r", 3)));
  std::string path = platform::Utf8ToCp1251(url);
  const auto startsWith = [&path](std::string_view prefix) {
    return path.size() >= prefix.size() && platform::SameText(std::string_view(path).substr(0, prefix.size()), prefix);
  };
  constexpr std::string_view File = "file://", Http = "http://";
  // Noted before the prefix is cut off, since it decides below whether to put it back.
  const bool http = startsWith(Http);
  if (startsWith(File)) {
    path.erase(0, File.size());
    // file:///C:/... names a drive: the slash before its letter is not part of the path.
    if (path.size() >= 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':')
      path.erase(0, 1);
  } else if (http) {
    path.erase(0, Http.size());
  }
  std::replace(path.begin(), path.end(), '/', '\\');
  const size_t slash = path.rfind('\\');
  path.resize(slash == std::string::npos ? 0 : slash + 1);
  if (http) {
    std::replace(path.begin(), path.end(), '\\', '/');
    path.insert(0, Http);
  }
  return path;
}

platform::HBITMAP DibBlockBitmap(std::string_view block) { return platform::BitmapFromPackedDib(block); }

std::unique_ptr<platform::TMetafile> MetafileBlockGraphic(std::string_view block) {
  platform::TMemoryStream stream;
  if (!block.empty()) stream.Write(block.data(), static_cast<int64_t>(block.size()));
  stream.SetPosition(0);
  auto metafile = std::make_unique<platform::TMetafile>();
  metafile->LoadFromStream(stream);
  // A metafile without a positive width and height counts as none.
  if (metafile->Width() <= 0 || metafile->Height() <= 0) return nullptr;
  return metafile;
}

std::vector<platform::AnsiString> DroppedFilesBlockNames(std::string_view block) {
  return platform::ReadDropFilesBlock(block);
}

}  // namespace richdoc
