/*
 * Keeps memory blocks in one process-wide table of byte vectors, where each call looks its handle
 * up under the table's mutex. Handles count upwards and a freed one is not given out again. The
 * mutex covers the lookup, not later use of the bytes, so a pointer or view must not be used once
 * its block is freed or resized.
 */
#include "platform/ui/windows/GlobalMemory.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Larger requests are refused rather than thrown at the allocator.
constexpr size_t kMaxBlock = size_t{1} << 30;

struct TBlockTable {
  std::mutex Lock;
  std::unordered_map<HGLOBAL, std::vector<uint8_t>> Blocks;
  HGLOBAL Next = 0x40000;
};

TBlockTable& Table() {
  static auto* table = new TBlockTable;  // never destroyed: the clipboard may free blocks at exit
  return *table;
}

}  // namespace

HGLOBAL GlobalAlloc(unsigned /*flags*/, size_t bytes) {
  if (bytes > kMaxBlock) return 0;
  TBlockTable& t = Table();
  std::lock_guard lock(t.Lock);
  const HGLOBAL h = t.Next;
  // The first handles are 0x40000 and 0x40004; 0 stays free to mean failure.
  t.Next += 4;
  t.Blocks[h].assign(bytes, 0);
  return h;
}

void* GlobalLock(HGLOBAL h) {
  TBlockTable& t = Table();
  std::lock_guard lock(t.Lock);
  auto it = t.Blocks.find(h);
  if (it == t.Blocks.end()) return nullptr;
  // A zero-sized block still hands out a valid, unique pointer.
  if (it->second.empty()) it->second.reserve(1);
  return it->second.data();
}

bool GlobalUnlock(HGLOBAL h) {
  TBlockTable& t = Table();
  std::lock_guard lock(t.Lock);
  // There is no lock count: the answer only says whether the handle is known.
  return t.Blocks.count(h) != 0;
}

size_t GlobalSize(HGLOBAL h) {
  TBlockTable& t = Table();
  std::lock_guard lock(t.Lock);
  auto it = t.Blocks.find(h);
  return it == t.Blocks.end() ? 0 : it->second.size();
}

HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, unsigned /*flags*/) {
  if (bytes > kMaxBlock) return 0;
  TBlockTable& t = Table();
  std::lock_guard lock(t.Lock);
  auto it = t.Blocks.find(h);
  if (it == t.Blocks.end()) return 0;
  // Growing may move the bytes, so a pointer from an earlier GlobalLock has to be fetched again.
  it->second.resize(bytes, 0);
  return h;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  TBlockTable& t = Table();
  std::lock_guard lock(t.Lock);
  return t.Blocks.erase(h) ? 0 : h;
}

HGLOBAL GlobalFromBytes(std::string_view bytes) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  // An empty source still gives a live handle, which has to be freed like any other.
  if (h && !bytes.empty()) std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  return h;
}

std::string_view GlobalBytes(HGLOBAL h) {
  const size_t n = GlobalSize(h);
  const void* p = GlobalLock(h);
  return p ? std::string_view(static_cast<const char*>(p), n) : std::string_view();
}

size_t GlobalBlockCount() {
  TBlockTable& t = Table();
  std::lock_guard lock(t.Lock);
  return t.Blocks.size();
}

}  // namespace platform
