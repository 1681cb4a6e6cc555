#include "engine/platform/FramePacer.h"

namespace engine {

void FramePacer::SetTargetFrameRate(int fps) {
    if (fps == fps_) return;
    fps_ = fps;
    next_ = -1.0;
}

double FramePacer::Wait(double now) {
    if (fps_ <= 0) return 0.0;
    const double interval = 1.0 / fps_;
    if (next_ < 0.0) {
        next_ = now + interval;
        return 0.0;
    }
    const double wait = next_ - now;
    if (wait > 0.0) {
        next_ += interval;
        return wait;
    }
    // Late: start the next interval now if we fell more than a whole frame behind.
    next_ = -wait > interval ? now + interval : next_ + interval;
    return 0.0;
}

}  // namespace engine
