#pragma once
// A console reporter that also prints, after the run, the time ratio of named benchmark pairs and the
// absolute time goals, so one run shows how our code compares with the plain loop or library call it
// wraps and whether each goal holds. Every goal is one line ending in "met" or "NOT met".
//
// Times are medians: of the repetitions when there are any (a loaded machine swings single runs by 2x),
// else the single run. bench::Initialize makes a program run without arguments do 5 repetitions.
//
//   int main(int argc, char** argv) {
//       bench::Initialize(&argc, argv);
//       bench::RatioReporter reporter({{"BM_Ours", "BM_Plain", 1.5}}, {{"BM_Save", 50e3, "a save call"}});
//       benchmark::RunSpecifiedBenchmarks(&reporter);
//   }

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
    std::string ours;
    std::string baseline;
    double goal = 0;  // largest acceptable ours/baseline; 0: none
};

// An absolute goal: the median time per iteration of `name` below `maxNanoseconds`.
struct TimeGoal {
    std::string name;
    double maxNanoseconds = 0;
    std::string what;  // how the line names it; the benchmark name when empty
};

// Prints one goal line: "<text>, goal <goal>: met" (or NOT met).
inline void PrintGoal(const std::string& text, const std::string& goal, bool met) {
    std::printf("%s, goal %s: %s\n", text.c_str(), goal.c_str(), met ? "met" : "NOT met");
}

// With no arguments, 5 repetitions (aggregates shown) instead of one run.
inline void Initialize(int* argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    static char* withRepetitions[4] = {};
    if (*argc == 1) {
        withRepetitions[0] = argv[0];
        withRepetitions[1] = repetitions;
        withRepetitions[2] = aggregatesOnly;
        *argc = 3;
        benchmark::Initialize(argc, withRepetitions);
        return;
    }
    benchmark::Initialize(argc, argv);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios, std::vector<TimeGoal> goals = {})
        : ratios_(std::move(ratios)), goals_(std::move(goals)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred || r.iterations <= 0) continue;
            const double nanoseconds =
                r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Iteration) {
                samples_[r.run_name.str()].push_back(nanoseconds);
            } else if (r.aggregate_name == "median") {
                medians_[r.run_name.str()] = nanoseconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median time per iteration of that benchmark in nanoseconds; 0 when it did not run.
    double Nanoseconds(const std::string& name) const {
        if (const auto found = medians_.find(name); found != medians_.end()) return found->second;
        const auto found = samples_.find(name);
        if (found == samples_.end() || found->second.empty()) return 0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& r : ratios_) {
            const double ours = Nanoseconds(r.ours), baseline = Nanoseconds(r.baseline);
            if (ours <= 0 || baseline <= 0) continue;
            const double ratio = ours / baseline;
            char text[512];
            std::snprintf(text, sizeof text, ratio < 0.1 ? "ratio %s / %s = %.2g" : "ratio %s / %s = %.2f",
                          r.ours.c_str(), r.baseline.c_str(), ratio);
            if (r.goal <= 0) {
                std::printf("%s\n", text);
                continue;
            }
            char goal[32];
            std::snprintf(goal, sizeof goal, "<= %.2f", r.goal);
            PrintGoal(text, goal, ratio <= r.goal);
        }
        for (const auto& g : goals_) {
            const double time = Nanoseconds(g.name);
            if (time <= 0) continue;
            char text[512];
            std::snprintf(text, sizeof text, "%s = %s", (g.what.empty() ? g.name : g.what).c_str(),
                          Readable(time).c_str());
            PrintGoal(text, "< " + Readable(g.maxNanoseconds), time < g.maxNanoseconds);
        }
    }

private:
    static std::string Readable(double nanoseconds) {
        char text[64];
        if (nanoseconds >= 1e6) {
            std::snprintf(text, sizeof text, "%.3g ms", nanoseconds * 1e-6);
        } else if (nanoseconds >= 1e3) {
            std::snprintf(text, sizeof text, "%.3g us", nanoseconds * 1e-3);
        } else {
            std::snprintf(text, sizeof text, "%.3g ns", nanoseconds);
        }
        return text;
    }

    std::vector<Ratio> ratios_;
    std::vector<TimeGoal> goals_;
    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, double> medians_;
};

}  // namespace bench
