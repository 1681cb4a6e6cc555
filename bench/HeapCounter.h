#pragma once
// Counts every block the C allocator hands out in a benchmark program: C++ `new` (which takes its memory
// from malloc) and the C and C++ libraries under the engine (the physics, the navigation) alike, so a
// per-frame benchmark can show that a frame takes nothing from the heap at all, not only nothing through
// `new`. The allocation functions are replaced in the program itself and forward to the C library's own
// (free needs no replacing). Include this in exactly one source file of a program (each benchmark program
// is one file) and read g_heapBlocks before and after the measured work.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

inline std::atomic<long> g_heapBlocks{0};

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
    g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
    *block = __libc_memalign(alignment, size);
    return *block ? 0 : ENOMEM;
}
}
