/*
 * Turns plain containers into an opened archive: OpenEntries has name and text pairs encoded into
 * separate index and data buffers, and OpenBytes wraps each buffer in a stream and hands both to
 * the archive. A test that needs damaged input can skip the encoder and pass its own buffers to
 * OpenBytes.
 */
#pragma once
// Archives built in memory for the tests: entries in, an open TDZFile out.
#include <memory>
#include <string>
#include <vector>

#include "app/archive/DZFile.h"
#include "app/archive/DZPack.h"
#include "platform/base/Stream.h"

inline std::unique_ptr<platform::TMemoryStream> MemoryOf(const std::vector<uint8_t>& bytes) {
  auto stream = std::make_unique<platform::TMemoryStream>();
  stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return stream;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Index comes before data, and both have the same type, so swapping them would still compile.
inline void OpenBytes(app::TDZFile& dz, const std::vector<uint8_t>& index, const std::vector<uint8_t>& data) {
  dz.OpenStreams(MemoryOf(index), MemoryOf(data));
}

// Entries given as (name, text) pairs.
inline void OpenEntries(app::TDZFile& dz, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<app::TDZPackEntry> pack;
  for (const auto& [name, text] : entries) pack.push_back({name, Bytes(text)});
  std::vector<uint8_t> index, data;
  app::EncodeDZArchive(pack, index, data);
  OpenBytes(dz, index, data);
}

inline std::string StreamText(platform::TMemoryStream& s) {
  return std::string(s.Bytes().begin(), s.Bytes().end());
}
