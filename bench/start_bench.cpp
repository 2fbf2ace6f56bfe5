// Whole processes, from spawn to exit: `pimo play --frames 1` against the least program that shows an
// OpenGL 3.3 frame in an SDL2 window of the same size (its start-up and its peak memory), and headless
// `pimo run` of the demo against the same game with an 8 MB scene that the run never loads. Needs a
// display for the window cases: scripts/bench runs this under a virtual one when there is none.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/suite.h"

extern char** environ;

namespace {

// PIMO_BENCH_PIMO names another build of pimo to measure instead (an earlier commit's, for a before and
// after on one machine at one time).
const std::string kPimo =
    std::getenv("PIMO_BENCH_PIMO") != nullptr ? std::getenv("PIMO_BENCH_PIMO") : PIMO_BINARY;
const std::string kMinimal = PIMO_MINIMAL_GL;
const std::filesystem::path kDemo = std::filesystem::path(PIMO_SOURCE_DIR) / "games/pimo";
constexpr const char* kWidth = "540";
constexpr const char* kHeight = "960";
// The scene of the demo with the most to show: the start menu, every level's picture on its button.
constexpr const char* kBusiest = "PimoStartMenu";
// Each run is a whole process: a few give the figure, and --benchmark_repetitions its spread.
constexpr int kRuns = 5;

struct Exit {
    int status = -1;
    long peakKilobytes = 0;
};

// Runs the command to its end with its output thrown away.
Exit RunToEnd(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Exit exit;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            exit.peakKilobytes = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return exit;
}

// The time of each run, spawn to exit.
bench::Body WallTime(std::vector<std::string> command) {
    return [command](benchmark::State& state) {
        for (auto _ : state) {
            if (RunToEnd(command).status != 0) {
                state.SkipWithError(("failed: " + command[0] + " " + command[1]).c_str());
                return;
            }
        }
    };
}

// The highest peak resident memory of the runs, as the figure.
bench::Body PeakMemory(std::vector<std::string> command) {
    return [command](benchmark::State& state) {
        long peak = 0;
        for (auto _ : state) {
            const Exit exit = RunToEnd(command);
            if (exit.status != 0) {
                state.SkipWithError(("failed: " + command[0] + " " + command[1]).c_str());
                return;
            }
            peak = std::max(peak, exit.peakKilobytes);
        }
        bench::SetMetric(state, static_cast<double>(peak) * 1024.0);
    };
}

// Fresh stored settings, so that the player's own progress is never touched.
std::string SettingsFile() {
    return (std::filesystem::temp_directory_path() / ("pimo-bench-settings-" + std::to_string(::getpid())) /
            "settings.json")
        .string();
}

std::vector<std::string> Play(const char* scene, const char* frames) {
    return {kPimo,        "play",        kDemo.string(), "--scene",  scene,
            "--frames",   frames,        "--fast",       "--window", std::string(kWidth) + "x" + kHeight,
            "--settings", SettingsFile()};
}

// The demo game again, in a folder of its own, with one more scene of about 8 MB that nothing loads.
std::filesystem::path GameWithAnUnplayedHugeScene() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path copy =
            std::filesystem::temp_directory_path() / ("pimo-bench-huge-" + std::to_string(::getpid()));
        std::filesystem::remove_all(copy);
        std::filesystem::copy(kDemo, copy, std::filesystem::copy_options::recursive);
        std::string scene = "{\"objects\": [";
        for (int index = 0; scene.size() < 8'000'000; ++index) {
            scene +=
                (index == 0 ? "" : ",\n") + std::string("{\"name\": \"Label") + std::to_string(index) +
                "\", \"position\": [" + std::to_string(index % 100) + ", " + std::to_string(index / 100) +
                "], \"components\": [{\"kind\": \"TextLabel\", \"settings\": {\"text\": \"Label number " +
                std::to_string(index) + "\"}}]}";
        }
        std::ofstream(copy / "scenes/Huge.json") << scene << "]}\n";
        std::ifstream in(copy / "game.json");
        std::string game((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string list = "\"scenes\": [";
        game.insert(game.find(list) + list.size(),
                    "\n    {\"name\": \"Huge\", \"index\": 10, \"file\": \"scenes/Huge.json\"},");
        std::ofstream(copy / "game.json") << game;
        return copy;
    }();
    return folder;
}

std::vector<std::string> Run(const std::filesystem::path& game) {
    return {kPimo, "run", game.string(), "--frames", "1"};
}

const bool added = [] {
    std::atexit([] {
        const std::string pid = std::to_string(::getpid());
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("pimo-bench-huge-" + pid));
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("pimo-bench-settings-" + pid));
    });
    const std::vector<std::string> minimal = {kMinimal, kWidth, kHeight};
    bench::Add({"play --frames 1: start to exit", "<= 2x", 2.0, WallTime(minimal),
                WallTime(Play(kBusiest, "1")), 0.0, bench::Unit::Time, kRuns});
    bench::Add({"play, busiest scene: peak memory", "<= 1.3x", 1.3, PeakMemory(minimal),
                PeakMemory(Play(kBusiest, "120")), 0.0, bench::Unit::Bytes, kRuns});
    // The baseline is the demo as it is; the project, the demo beside an 8 MB scene it never loads.
    bench::Add({"run, unplayed 8 MB scene: memory", "<= 1.05x", 1.05, PeakMemory(Run(kDemo)),
                [](benchmark::State& state) { PeakMemory(Run(GameWithAnUnplayedHugeScene()))(state); }, 0.0,
                bench::Unit::Bytes, kRuns});
    bench::Add({"run, unplayed 8 MB scene: start", "<= 1.25x", 1.25, WallTime(Run(kDemo)),
                [](benchmark::State& state) { WallTime(Run(GameWithAnUnplayedHugeScene()))(state); }, 0.0,
                bench::Unit::Time, kRuns});
    return true;
}();

}  // namespace
