// The outside services' callback queue against the plain code it stands in for: a vector of functions run
// in order. Once the queue's storage has grown, a frame that delivers callbacks allocates nothing but what
// the callbacks themselves hold.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "RatioReporter.h"
#include "engine/services/ServiceQueue.h"

namespace {

constexpr int kCallbacks = 64;
constexpr int kWaiting = 1000;

void BM_ServiceQueuePostAndDeliver(benchmark::State& state) {
    engine::ServiceQueue queue;
    int sum = 0;
    double now = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kCallbacks; ++i) queue.Post([&sum, i] { sum += i; });
        queue.Deliver(now);
        now += 1.0 / 60.0;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCallbacks);
}
BENCHMARK(BM_ServiceQueuePostAndDeliver);

void BM_PlainFunctionVector(benchmark::State& state) {
    std::vector<std::function<void()>> calls;
    calls.reserve(kCallbacks);
    int sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCallbacks; ++i) calls.emplace_back([&sum, i] { sum += i; });
        for (auto& call : calls) call();
        calls.clear();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCallbacks);
}
BENCHMARK(BM_PlainFunctionVector);

// A frame with many timed callbacks still far off (slow ad fills, long timers) and none due.
void BM_ServiceQueueIdleFrameWithWaiting(benchmark::State& state) {
    engine::ServiceQueue queue;
    int sum = 0;
    for (int i = 0; i < kWaiting; ++i) queue.Post([&sum] { ++sum; }, 1e6);
    double now = 0.0;
    for (auto _ : state) {
        queue.Deliver(now);
        now += 1.0 / 60.0;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ServiceQueueIdleFrameWithWaiting);

void BM_PlainDueScan(benchmark::State& state) {
    std::vector<double> due(kWaiting, 1e6);
    double now = 0.0;
    for (auto _ : state) {
        int count = 0;
        for (double d : due) count += d <= now;
        benchmark::DoNotOptimize(count);
        now += 1.0 / 60.0;
    }
}
BENCHMARK(BM_PlainDueScan);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"BM_ServiceQueuePostAndDeliver", "BM_PlainFunctionVector", 0},
                                   {"BM_ServiceQueueIdleFrameWithWaiting", "BM_PlainDueScan", 4.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
