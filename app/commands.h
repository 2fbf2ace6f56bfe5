#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pimo {

// The game file a command was given: a game's folder stands for the game.json inside it, and anything else
// is taken as it is (a file that is not there is reported by whoever reads it).
std::filesystem::path GameFileOf(const std::filesystem::path& given);

// Checks every scene of the game; the report of problems goes to `out`. 0 when the game is good.
int CheckGame(const std::filesystem::path& given, std::ostream& out);

struct RunOptions {
    std::filesystem::path gameFile;
    std::string scene;  // empty: the game's first scene
    std::optional<double> seconds;
    std::optional<uint64_t> frames;
    double frameSeconds = 1.0 / 60.0;
    uint64_t seed = 0x5EED;
    std::filesystem::path replayFile;    // empty: no input
    std::filesystem::path settingsFile;  // empty: a fresh one for this run only
    // Also plays every sound on the sound output, each frame waiting for the sound to catch up, so that
    // what is heard keeps the transcript's time. Without a sound output the run warns once and goes on.
    bool sound = false;
    std::vector<std::string> watches;  // values told whenever they change (see app/watches.h)
};

// Plays the game headless at a fixed frame time, writing the transcript to `out` and problems with the
// game or the replay to `problems`. 0 when the run went to its end (or the game quit).
int RunGame(const RunOptions& options, std::ostream& out, std::ostream& problems);

}  // namespace pimo
