#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformEvents.h"

namespace engine {
namespace {

TEST(FramePacerTest, FramesStartEveryIntervalAndStallsAreNotMadeUp) {
    FramePacer p;
    EXPECT_EQ(p.Wait(0.0), 0.0);  // unpaced
    p.SetTargetFrameRate(50);     // 20 ms frames
    const struct {
        double now;
        double wait;
    } steps[] = {
        {1.000, 0.0},                  // first frame: the schedule starts
        {1.005, 0.015},                // a quick frame waits for the rest of its interval
        {1.030, 0.010}, {1.065, 0.0},  // a little late: no wait, the schedule holds
        {1.075, 0.005}, {2.000, 0.0},  // a long stall: start again from now
        {2.010, 0.010},
    };
    for (const auto& s : steps) EXPECT_NEAR(p.Wait(s.now), s.wait, 1e-9) << s.now;
}

TEST(PlatformEventsTest, AFrameStartsEmpty) {
    PlatformEvent e;
    e.type = PlatformEventType::KeyDown;
    e.key = 'q';
    PlatformEvents::Push(e);
    ASSERT_EQ(PlatformEvents::Frame().size(), 1u);
    EXPECT_EQ(PlatformEvents::Frame()[0].key, 'q');
    PlatformEvents::BeginFrame();
    EXPECT_TRUE(PlatformEvents::Frame().empty());
}

}  // namespace
}  // namespace engine
