// Recycled routine frames. A frame is rounded up to a size class and, when its routine ends, goes on the
// free list of its class for the next routine of that size; only the first routines of each size (and
// frames too large for any class) reach the heap. Each thread keeps its own lists, so no lock is needed;
// a frame freed on another thread than the one that made it simply joins that thread's list. Under the
// address sanitizer a frame on a free list is poisoned, so a routine used after its end is still caught.

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DEADSTOP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DEADSTOP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define DEADSTOP_POISON(p, n) ((void)(p), (void)(n))
#define DEADSTOP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "engine/core/Routine.h"

namespace engine {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;       // frames up to 2 KB are recycled
constexpr std::size_t kKeptPerClass = 64;  // more free frames than this go back to the heap

// Trivially destructible on purpose: routines still owned by statics end after the thread's own objects
// are gone at exit, and must still find their list. The few kept frames are released with the process.
class FrameLists {
public:
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (counts_[c] == 0) return ::operator new(Bytes(c));
        void* frame = free_[c][--counts_[c]];
        DEADSTOP_UNPOISON(frame, Bytes(c));
        return frame;
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses || counts_[c] >= kKeptPerClass) {
            ::operator delete(frame);
            return;
        }
        DEADSTOP_POISON(frame, Bytes(c));
        free_[c][counts_[c]++] = frame;
    }

private:
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kClassBytes; }
    static std::size_t Bytes(std::size_t c) { return (c + 1) * kClassBytes; }
    // The free frames are listed here, not linked through themselves: a poisoned frame holds nothing the
    // leak checker must read.
    std::array<std::array<void*, kKeptPerClass>, kClasses> free_;
    std::array<std::size_t, kClasses> counts_;
};

FrameLists& Lists() {
    thread_local constinit FrameLists lists{};
    return lists;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Lists().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Lists().Give(frame, size);
}

}  // namespace engine
