/*
 * Pins down the rules of the queue that runs posted callbacks: each becomes due at the time of
 * posting plus its delay, and Deliver runs the due ones and returns how many ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/ServiceQueue.h"

namespace engine {
namespace {

// "late" is posted first but is due at 2.0, so "middle", due at 1.0, overtakes it; the two without
// a delay keep their posting order.
TEST(ServiceQueue, DeliversByDueTimeThenPostingOrder) {
    ServiceQueue queue;
    std::vector<std::string> order;
    queue.Post([&] { order.push_back("late"); }, 2.0);
    queue.Post([&] { order.push_back("first"); });
    queue.Post([&] { order.push_back("second"); });
    queue.Post([&] { order.push_back("middle"); }, 1.0);

    EXPECT_EQ(queue.Deliver(0.5), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.Deliver(5.0), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "middle", "late"}));
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(ServiceQueue, WorkPostedDuringDeliveryWaitsForTheNextOne) {
    ServiceQueue queue;
    int inner = 0;
    queue.Post([&] { queue.Post([&] { ++inner; }); });
    EXPECT_EQ(queue.Deliver(0.0), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(queue.Deliver(0.0), 1);
    EXPECT_EQ(inner, 1);
}

// Posted at 10.0 with a delay of 1.0, the work is due at 11.0: not at 10.9, but at exactly 11.0.
TEST(ServiceQueue, DelaysCountFromTheTimeOfPosting) {
    ServiceQueue queue;
    queue.SetNow(10.0);
    bool ran = false;
    queue.Post([&] { ran = true; }, 1.0);
    queue.Deliver(10.9);
    EXPECT_FALSE(ran);
    queue.Deliver(11.0);
    EXPECT_TRUE(ran);
}

// Both items are due in the same pass, yet the second must not run once the first has cleared the
// queue.
TEST(ServiceQueue, ClearingDuringDeliveryStopsTheRest) {
    ServiceQueue queue;
    int ran = 0;
    queue.Post([&] {
        ++ran;
        queue.Clear();
    });
    queue.Post([&] { ++ran; });
    queue.Deliver(0.0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace
}  // namespace engine
