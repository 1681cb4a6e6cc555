#pragma once
// The queue behind every outside-service callback. A service never calls the game back inside the call
// that caused it: it posts the callback here, with a delay in real seconds, and the services system
// delivers it on the main thread in the callback phase of a later frame (or of this frame, when the post
// happened before that phase). Callbacks posted while the queue is being delivered wait for the next
// delivery, so a handler that asks for more work never sees its answer inside itself.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ServiceQueue {
public:
    using Action = std::function<void()>;

    // Runs `action` at the first delivery at or after now + delaySeconds (real time).
    void Post(Action action, double delaySeconds = 0.0);
    // Sets the queue's idea of "now" (real seconds); delays are counted from it.
    void SetNow(double now) { now_ = now; }
    double Now() const { return now_; }

    // Delivers, in order of due time and then of posting, every action due by `now` that was posted
    // before this call began. Returns the number delivered. A Deliver from inside an action does nothing.
    int Deliver(double now);

    size_t Pending() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        double due;
        uint64_t sequence;
        Action action;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> due_;  // reused between deliveries
    uint64_t nextSequence_ = 0;
    double now_ = 0.0;
    bool delivering_ = false;
    bool clearedWhileDelivering_ = false;
};

}  // namespace engine
