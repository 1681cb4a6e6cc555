#pragma once
// The progress of a background load. A routine can wait for it: co_await engine::WaitFor(op).

#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class AsyncOperation {
public:
    // 0 .. 0.9 while loading, 1 once done.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }

    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        progress_ = 1.0f;
        done_ = true;
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
};

inline Until WaitFor(std::shared_ptr<AsyncOperation> op) {
    return Until{[op] { return !op || op->IsDone(); }};
}

}  // namespace engine
