// Runs every case of the suite and prints one table: case, baseline, project, ratio, goal. A goal is on the
// ratio ("<= 3x") or on the project's own time ("<= 1 ms"), or both.
// `--smoke` runs each body once, to show that everything still builds and runs; its times mean nothing.
// Exits with 1 when a case stopped with an error (a wrong answer, such as the tap missing its item).

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/suite.h"

namespace bench {
namespace {

std::vector<Case>& Cases() {
    static std::vector<Case> cases;
    return cases;
}

constexpr const char* kBaseline = " | baseline";
constexpr const char* kProject = " | project";

double MetricOf(const benchmark::BenchmarkReporter::Run& run) {
    auto found = run.counters.find("metric_ns");
    if (found != run.counters.end()) {
        return found->second.value;
    }
    return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
           benchmark::GetTimeUnitMultiplier(run.time_unit);
}

std::string Bytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

std::string Duration(double nanoseconds) {
    char text[32];
    if (nanoseconds < 1e3) {
        std::snprintf(text, sizeof text, "%.2f ns", nanoseconds);
    } else if (nanoseconds < 1e6) {
        std::snprintf(text, sizeof text, "%.2f us", nanoseconds / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", nanoseconds / 1e6);
    }
    return text;
}

// The console output, each project run with its ratio to its baseline as a counter, then the table.
class TableReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown = runs;
        for (Run& run : shown) {
            failed_ = failed_ || run.error_occurred;
            // With --benchmark_repetitions the table takes each case's median, which follows its runs.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const double metric = MetricOf(run);
            if (EndsWith(name, kBaseline)) {
                baselines_[Stem(name, kBaseline)] = metric;
            } else if (EndsWith(name, kProject)) {
                const std::string stem = Stem(name, kProject);
                projects_[stem] = metric;
                auto baseline = baselines_.find(stem);
                if (baseline != baselines_.end() && baseline->second > 0.0) {
                    run.counters["ratio"] = metric / baseline->second;
                }
            }
        }
        ConsoleReporter::ReportRuns(shown);
    }

    void PrintTable() const {
        std::printf("\n%-36s %12s %12s %9s %8s  %s\n", "case", "baseline", "project", "ratio", "goal", "");
        for (const Case& c : Cases()) {
            auto baseline = baselines_.find(c.name);
            auto project = projects_.find(c.name);
            if (baseline == baselines_.end() || project == projects_.end()) {
                std::printf("%-36s %12s %12s %9s %8s  %s\n", c.name.c_str(), "-", "-", "-", c.goal.c_str(),
                            "not run");
                continue;
            }
            // A baseline that measured nothing gives no ratio, and a ratio goal is then not met.
            const bool hasRatio = baseline->second > 0.0;
            const double ratio = hasRatio ? project->second / baseline->second : 0.0;
            const bool hasGoal = c.goalRatio > 0.0 || c.goalNanoseconds > 0.0;
            const bool met = (c.goalRatio <= 0.0 || (hasRatio && ratio <= c.goalRatio)) &&
                             (c.goalNanoseconds <= 0.0 || project->second <= c.goalNanoseconds);
            const char* verdict = !hasGoal ? "" : met ? "met" : "NOT MET";
            char ratioText[32];
            std::snprintf(ratioText, sizeof ratioText, hasRatio ? "%.2fx" : "-", ratio);
            const auto shown = [&](double value) {
                return c.unit == Unit::Bytes ? Bytes(value) : Duration(value);
            };
            std::printf("%-36s %12s %12s %9s %8s  %s\n", c.name.c_str(), shown(baseline->second).c_str(),
                        shown(project->second).c_str(), ratioText, c.goal.c_str(), verdict);
        }
    }

    // Some case stopped with an error: it found a wrong answer, which no time excuses.
    bool Failed() const { return failed_; }

private:
    static bool EndsWith(const std::string& text, const char* suffix) {
        const size_t length = std::strlen(suffix);
        return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
    }
    static std::string Stem(const std::string& text, const char* suffix) {
        return text.substr(0, text.size() - std::strlen(suffix));
    }

    std::map<std::string, double> baselines_;
    std::map<std::string, double> projects_;
    bool failed_ = false;
};

}  // namespace

bool Add(Case c) {
    Cases().push_back(std::move(c));
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    bool smoke = false;
    std::vector<char*> arguments;
    for (int index = 0; index < argc; ++index) {
        if (std::strcmp(argv[index], "--smoke") == 0) {
            smoke = true;
        } else {
            arguments.push_back(argv[index]);
        }
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    for (const bench::Case& c : bench::Cases()) {
        // Baseline first: the reporter pairs each project run with the baseline run before it.
        for (auto [suffix, body] :
             {std::pair{bench::kBaseline, &c.baseline}, std::pair{bench::kProject, &c.project}}) {
            benchmark::internal::Benchmark* registered =
                benchmark::RegisterBenchmark((c.name + suffix).c_str(), *body);
            if (smoke) {
                registered->Iterations(1);
            } else if (c.iterations > 0) {
                registered->Iterations(c.iterations);
            }
        }
    }
    bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
