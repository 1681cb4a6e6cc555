#pragma once
// Counts every heap allocation of a benchmark program, so per-frame benchmarks can show they make none:
// read g_allocations before and after the measured work. The global allocation functions are replaced
// here, so include this in exactly one source file of a program (each benchmark program is one file).

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

// Kept out of line: inlined into callers, GCC would pair the malloc and free below with the wrong calls.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
