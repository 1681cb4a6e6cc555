#pragma once
// Hands the newest version of a value from one thread to another without a lock and without either side
// ever waiting: the writer fills its own buffer and publishes it; the reader, when it wants, takes the
// newest published buffer. Versions the reader was too slow to see are skipped. One writer thread and one
// reader thread; T is filled in place, so publishing copies nothing.

#include <atomic>
#include <cstdint>

namespace engine {

template <class T>
class TripleBuffer {
public:
    // Writer side: the buffer to fill (its content is whatever was in it before, not the last version).
    T& Write() { return buffers_[write_]; }
    // Writer side: makes the filled buffer the newest version.
    void Publish() {
        write_ = middle_.exchange(static_cast<uint8_t>(write_ | kFresh), std::memory_order_acq_rel) & kIndex;
    }

    // Reader side: takes the newest version if one was published since the last fetch.
    bool Fetch() {
        if (!(middle_.load(std::memory_order_acquire) & kFresh)) return false;
        read_ = middle_.exchange(read_, std::memory_order_acq_rel) & kIndex;
        return true;
    }
    // Reader side: the version fetched last.
    const T& Read() const { return buffers_[read_]; }

private:
    static constexpr uint8_t kIndex = 3;
    static constexpr uint8_t kFresh = 4;

    T buffers_[3]{};
    std::atomic<uint8_t> middle_{1};
    uint8_t write_ = 0;  // touched by the writer only
    uint8_t read_ = 2;   // touched by the reader only
};

}  // namespace engine
