#pragma once
// A console reporter that also prints, after the run, the time ratio of named benchmark pairs, so one run
// shows how our code compares with the plain loop or library call it wraps.
//
//   int main(int argc, char** argv) {
//       benchmark::Initialize(&argc, argv);
//       bench::RatioReporter reporter({{"BM_Ours", "BM_Plain", 1.5}});
//       benchmark::RunSpecifiedBenchmarks(&reporter);
//   }

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string ours;
    std::string baseline;
    double goal = 0;  // largest acceptable ours/baseline; 0: none
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                perIteration_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& r : ratios_) {
            auto a = perIteration_.find(r.ours), b = perIteration_.find(r.baseline);
            if (a == perIteration_.end() || b == perIteration_.end() || b->second <= 0) continue;
            double ratio = a->second / b->second;
            std::printf("ratio %s / %s = %.2f", r.ours.c_str(), r.baseline.c_str(), ratio);
            if (r.goal > 0) std::printf("  (goal <= %.2f: %s)", r.goal, ratio <= r.goal ? "met" : "NOT met");
            std::printf("\n");
        }
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> perIteration_;
};

}  // namespace bench
