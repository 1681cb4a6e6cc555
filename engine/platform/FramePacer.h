#pragma once
// Keeps the windowed frame loop at a target rate: tells the loop how long to wait before the next frame
// so that frames start every 1/fps seconds. A late frame is not made up for by hurrying the next ones;
// after a stall the schedule starts again from now. Pure arithmetic on the times given, so it is tested
// with made-up clocks.

namespace engine {

class FramePacer {
public:
    // fps <= 0: no pacing (Wait always returns 0).
    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return fps_; }
    // Seconds to wait, when asked at time `now` (seconds), before starting the next frame.
    double Wait(double now);

private:
    int fps_ = 0;
    double next_ = -1.0;
};

}  // namespace engine
