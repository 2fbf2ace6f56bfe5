#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench {

using Body = std::function<void(benchmark::State&)>;

// What a case's figures are: times, or bytes (a peak of memory) given through SetMetric.
enum class Unit { Time, Bytes };

// One line of the table: the project's way of doing something beside the least a game could do for the
// same result, both measured in the same run.
struct Case {
    std::string name;
    std::string goal;        // as the table shows it, "<= 3x"; empty when the figures are for reading only
    double goalRatio = 0.0;  // project / baseline must not exceed it; 0: no goal
    Body baseline;
    Body project;
    // The project's own figure must not exceed it, whatever the baseline costs; 0: no goal. A budget,
    // such as a frame's share of the CPU, that holds on this machine.
    double goalNanoseconds = 0.0;
    Unit unit = Unit::Time;
    // Runs of each body, when the library's own choice would take too long (a case that starts a
    // process); 0: the library chooses.
    int iterations = 0;
};

// Adds a case to the suite; call at namespace scope: `const bool added = bench::Add({...});`
bool Add(Case c);

// Reported instead of the time per iteration (a percentile of frame times, say, or a case's bytes).
inline void SetMetric(benchmark::State& state, double nanoseconds) {
    state.counters["metric_ns"] = nanoseconds;
}

}  // namespace bench
