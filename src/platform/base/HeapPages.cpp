#include "platform/base/HeapPages.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

constexpr size_t LargePage = size_t{2} << 20;
// Blocks up to this size come from the heap (the most the allocator allows for that).
constexpr int HeapBlockLimit = 32 << 20;
// The room is reserved in blocks a little under that limit, at most this many.
constexpr size_t ReserveBlock = HeapBlockLimit - LargePage;
constexpr size_t MaxReserveBlocks = 32;
// A sanitizer's allocator keeps freed blocks aside rather than handing them out again.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizerAllocator = true;
#else
constexpr bool SanitizerAllocator = false;
#endif

// Marks the large pages that lie wholly inside [p, p + size); false where the system has none.
bool AdviseLargePages([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#if defined(MADV_HUGEPAGE)
  const auto start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t first = (start + LargePage - 1) & ~(LargePage - 1);
  const uintptr_t end = (start + size) & ~(LargePage - 1);
  return end > first && ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE) == 0;
#else
  return false;
#endif
}

}  // namespace

bool PreferLargeHeapPages([[maybe_unused]] size_t bytes) {
  bool marked = false;
#if defined(__GLIBC__)
  if (bytes == 0 || SanitizerAllocator || ::mallopt(M_MMAP_THRESHOLD, HeapBlockLimit) == 0) return false;
  ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
  // The blocks lie one above the other at the heap's top; freed from the top down they join it
  // again, so what the heap hands out next lies in the marked room.
  std::array<void*, MaxReserveBlocks> blocks{};
  size_t count = 0;
  for (size_t left = bytes; left > 0 && count < blocks.size(); ++count) {
    const size_t size = std::min(left, ReserveBlock);
    blocks[count] = std::malloc(size);
    if (!blocks[count]) break;
    marked = AdviseLargePages(blocks[count], size) || marked;
    left -= size;
  }
  while (count > 0) std::free(blocks[--count]);
#endif
  return marked;
}

}  // namespace platform
