#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Runs a program as a child process held to a wall-clock limit and a memory limit, for inputs that may
// make it hang or allocate without end.
namespace pimo::hostile {

struct Bounds {
    std::chrono::milliseconds wallClock{30000};
    // The child's address space (RLIMIT_AS); 0 leaves it unlimited (the sanitizers reserve terabytes of
    // it, and hold memory with their own options instead).
    uint64_t addressSpaceBytes = 0;
    // Mounts an empty folder over this one in a mount namespace of the child's own, so that whatever it
    // held is gone for the child alone; empty: none.
    std::filesystem::path hiddenFolder;
};

struct RunOutcome {
    bool started = false;   // false: the child could not be set up (see `output`)
    bool hidden = true;     // false: the folder could not be hidden here (no mount namespace)
    bool timedOut = false;  // killed at the wall-clock limit
    int exitCode = -1;      // when it exited
    int signal = 0;         // when a signal ended it
    uint64_t peakResidentBytes = 0;
    std::string output;  // standard output and error, interleaved as written
    std::chrono::milliseconds took{0};

    // "exit 1", "killed by signal 11 (Segmentation fault)", "killed at the time limit (a hang)".
    std::string Ending() const;
};

// Runs `program` with `arguments` and the environment `environment` added to this process's own.
RunOutcome RunBounded(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, const Bounds& bounds);

}  // namespace pimo::hostile
