#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace platform {
class Runtime;
struct DrawnFrame;
}  // namespace platform

namespace pimo {

struct PlayOptions {
    std::filesystem::path gameFile;
    std::string scene;  // empty: the game's first scene
    uint64_t seed = 0x5EED;
    int windowWidth = 0;  // 0: a size of the game's aspect that fits the screen
    int windowHeight = 0;
    bool fullscreen = false;
    std::filesystem::path replayFile;    // empty: no replay
    std::optional<uint64_t> frames;      // stop after this many
    std::filesystem::path screenshot;    // with frames: the last frame as a PNG
    bool fast = false;                   // no pacing: fixed steps as fast as they draw, free play too
    std::filesystem::path settingsFile;  // empty: the user's stored settings
    double frameSeconds = 1.0 / 60.0;    // the fixed step of a replayed or counted run
    // Not empty: what the player does is written there as a replay when the run ends, and the run steps
    // at the fixed frame time with fresh stored settings (unless settingsFile names some), as `pimo run`
    // does, so that `pimo run --input` plays the recording to the same transcript.
    std::filesystem::path recordFile;
    bool reload = false;  // a scene file that changes on disk is checked and, when good, reloaded
    // Called before each frame reads its input, with the frame's number: tests push window events here.
    std::function<void(uint64_t frame)> beforeFrame;
    // Called after each drawn frame with what it showed and where; returning false ends the run. Tests
    // play the game through it knowing only what is on the screen.
    std::function<bool(uint64_t frame, platform::Runtime& runtime, const platform::DrawnFrame& drawn)>
        afterDraw;
};

// Plays the game in a window. With a replay or a frame count it steps at the fixed frame time, so the
// same run gives the same pictures; otherwise it runs on the real clock and the player's input. 0 when
// the run ended by itself, by the window closing or the game quitting; 4 when no window could be opened.
int PlayGame(const PlayOptions& options, std::ostream& out, std::ostream& problems);

}  // namespace pimo
