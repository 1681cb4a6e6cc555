#include "engine/services/ServiceQueue.h"

#include <algorithm>

namespace engine {

void ServiceQueue::Post(Action action, double delaySeconds) {
    if (!action) return;
    entries_.emplace_back(Entry{now_ + std::max(0.0, delaySeconds), nextSequence_++, std::move(action)});
}

int ServiceQueue::Deliver(double now) {
    now_ = now;
    if (entries_.empty() || delivering_) return 0;
    const uint64_t limit = nextSequence_;
    auto isDue = [&](const Entry& e) { return e.due <= now && e.sequence < limit; };
    // Take the due entries out first: their actions may post new ones, which must wait. Without
    // allocating once the vectors have grown; when everything is due (the usual case) the lists swap.
    due_.clear();
    if (std::all_of(entries_.begin(), entries_.end(), isDue)) {
        std::swap(entries_, due_);
    } else {
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (isDue(entries_[i]))
                due_.push_back(std::move(entries_[i]));
            else if (kept != i)
                entries_[kept++] = std::move(entries_[i]);
            else
                ++kept;
        }
        entries_.resize(kept);
    }
    // Usually already in order (callbacks posted for the next phase); sorting is for mixed delays.
    auto before = [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    };
    if (!std::is_sorted(due_.begin(), due_.end(), before)) std::sort(due_.begin(), due_.end(), before);

    delivering_ = true;
    clearedWhileDelivering_ = false;
    int delivered = 0;
    for (size_t i = 0; i < due_.size() && !clearedWhileDelivering_; ++i) {
        due_[i].action();
        ++delivered;
    }
    delivering_ = false;
    due_.clear();
    return delivered;
}

void ServiceQueue::Clear() {
    entries_.clear();
    // The action that is running lives in due_: the delivery loop stops and empties it afterwards.
    if (delivering_)
        clearedWhileDelivering_ = true;
    else
        due_.clear();
    nextSequence_ = 0;
    now_ = 0.0;
}

}  // namespace engine
