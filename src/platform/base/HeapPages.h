#pragma once
// How the heap backs what it hands out.
#include <cstddef>

namespace platform {

// For a process that builds one large structure and ends (a conversion): the heap's next `bytes`
// are asked for in large (2 MB) pages where the system offers them on request. A fresh 4 KB page
// costs a fault on its first touch, and on a virtual machine the faults can take as long as the
// building itself; a large page costs one. The heap grows at once by `bytes`, marked so, and is
// given the room back untouched: what is never used is never backed. Blocks up to the largest
// size the allocator allows stay in the heap rather than in mappings of their own, and the heap
// keeps what it grew by until the process ends. Where the allocator or the system cannot do this
// the pages stay small: false then.
bool PreferLargeHeapPages(size_t bytes);

}  // namespace platform
