#pragma once
// Global memory blocks: the handles clipboard data and drag-and-drop media travel in. A block is a
// byte vector behind a numbered handle, so a stale or foreign handle is merely unknown.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

using HGLOBAL = uintptr_t;
using HANDLE = uintptr_t;

constexpr unsigned GMEM_FIXED = 0x0000;
constexpr unsigned GMEM_MOVEABLE = 0x0002;
constexpr unsigned GMEM_ZEROINIT = 0x0040;
constexpr unsigned GMEM_DDESHARE = 0x2000;
constexpr unsigned GMEM_SHARE = GMEM_DDESHARE;
constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr unsigned GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Blocks are always zero-filled; 0 when the size is absurd.
HGLOBAL GlobalAlloc(unsigned flags, size_t bytes);
// The block's bytes (the same pointer until it is freed or resized), null for a bad handle.
void* GlobalLock(HGLOBAL h);
bool GlobalUnlock(HGLOBAL h);
size_t GlobalSize(HGLOBAL h);
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, unsigned flags);
// 0 on success, the handle back when it was unknown.
HGLOBAL GlobalFree(HGLOBAL h);
// A new block holding a copy of the bytes (a convenience for renderings and tests).
HGLOBAL GlobalFromBytes(std::string_view bytes);
std::string_view GlobalBytes(HGLOBAL h);
// Blocks alive right now (leak checks in tests).
size_t GlobalBlockCount();

}  // namespace platform
