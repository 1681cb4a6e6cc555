#pragma once
// Internal: keeps started routines and scheduled calls, and resumes them when their waits are over.
// Timed waits sit in time-ordered queues, so a waiting routine costs nothing until it is due.

#include <deque>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/StdCompat.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    // keepAlive (the callable that made the routine) is released once the routine has ended.
    RoutineHandle Start(Behaviour& owner, Routine routine, std::string_view name,
                        std::shared_ptr<void> keepAlive = nullptr);
    // Starts a child of the routine `parent` on the same owner; false when it ended at once.
    bool StartChild(uint32_t parent, Routine child);
    void Schedule(Behaviour& owner, std::string_view name, double delay, double repeatRate,
                  std::function<void()> fn, bool byMethodName, const MethodKey& key = {});
    void CancelCalls(Behaviour& owner, const MethodKey& key);
    bool IsInvoking(const Behaviour& owner, const MethodKey& key) const;
    void Stop(RoutineHandle handle);
    void StopByName(Behaviour& owner, std::string_view name, bool routines, bool calls);
    void StopAll(Behaviour& owner, bool routines, bool calls);
    // The owner is going away: its records end and no longer point at it.
    void ForgetOwner(Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;

    void Suspend(uint32_t record, detail::WaitKind kind, double seconds, std::function<bool()> until);

    // Frame phases.
    void ResumeDue(double gameTime, double realTime, int64_t frame);
    void ResumeEndOfFrame();
    void ResumeFixedStep();

    void Clear();
    size_t LiveCount() const { return live_; }

private:
    struct Link {
        uint32_t index = 0;
        uint32_t generation = 0;  // 0: none
    };
    struct Record {
        std::coroutine_handle<Routine::promise_type> handle;
        Behaviour* owner = nullptr;
        std::string name;
        std::function<void()> call;  // scheduled call (no handle)
        std::function<bool()> until;
        std::shared_ptr<void> keepAlive;  // the lambda a routine was made from
        MethodKey key;                    // a scheduled member function
        Link parent, child;               // a routine awaiting a routine, and the one it awaits
        double repeatRate = -1;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool cancelled = false;
        bool byMethodName = false;
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
        int64_t frame = -1;  // frame it was queued in: frame waits never resume in that same frame
    };
    struct Timed {
        double due;
        uint64_t seq;
        int64_t frame;  // frame it was queued in: never resumed in that same frame
        Entry entry;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<>>;

    uint32_t NewRecord(Behaviour& owner, std::string_view name);
    void Free(uint32_t index, bool completed = false);
    bool Valid(const Entry& e) const;
    bool Linked(const Link& l) const;
    void Resume(uint32_t index);
    void Fire(uint32_t index);
    void Drain(TimedQueue& queue, double now, int64_t frame);
    void FinishOrStop(uint32_t index);

    std::deque<Record> records_;  // a deque: records stay put while a running routine starts others
    std::vector<uint32_t> free_;
    std::vector<Entry> nextFrame_, endOfFrame_, fixedStep_, until_;
    std::vector<Entry> scratch_;
    std::vector<Timed> deferred_;
    TimedQueue gameTimed_, realTimed_;
    uint64_t seq_ = 0;
    int64_t frame_ = 0;
    double gameNow_ = 0, realNow_ = 0;
    size_t live_ = 0;
};

}  // namespace engine
