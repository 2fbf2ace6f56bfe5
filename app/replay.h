#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/problem.h"
#include "platform/input/input.h"
#include "platform/objects/vector.h"

namespace pimo {

// One timed piece of input from a replay file.
struct ReplayInput {
    enum class Kind { Tap, Press, Release, Move, KeyTap, KeyDown, KeyUp, Touch, Click };
    Kind kind = Kind::Tap;
    uint64_t frame = 1;  // the first frame that sees it
    platform::Vector2 position;
    int button = 0;
    platform::KeyCode key = platform::KeyCode::None;
    std::string name;  // the key's or named button's name, or the clicked object's path
    platform::Touch touch;
};

// Input in the order it is applied: by frame, and within a frame in the file's order.
struct Replay {
    std::vector<ReplayInput> inputs;
    // How many frames the run it was recorded from lasted: a replayed run not told how long to play stops
    // there, so it ends where the recording did.
    std::optional<uint64_t> frames;
};

// docs/replays.md describes the format for designers, with an example of each entry.
// A replay file is JSON: {"input": [entry, ...]} (with "frames": N when recorded: the run's length), each
// entry timed by "at" (seconds of real time from the start; the first frame that ends at or after it sees it)
// or by "frame" (counted from 1), and holding one of:
//   "tap": [x, y]           the pointer pressed and released within one frame at (x, y), screen pixels
//   "press": [x, y] / "release": [x, y]    the pointer button ("pointerButton": 0 or 1, default 0)
//   "move": [x, y]          the pointer moved to (x, y); with a button held, that drags what it pressed
//   "key": "Space"          a key pressed and released within one frame
//   "keyDown" / "keyUp": "LeftArrow"       a key held from one entry to the next
//   "button": "Submit"      a named input button ("Submit" or "Cancel"), pressed and released
//   "touch": {"position": [x, y], "phase": "Began", "finger": 0}   one finger's touch in this frame;
//                           entries of several fingers in one frame are down together (until its own next
//                           entry each finger then rests there, or is gone once it ended)
//   "click": "Canvas/Start" a click on the UI button of the active object at that path, wherever it is and
//                           whatever lies over it
// Screen pixels are the game screen's, from its bottom-left corner, y up. The pointer and touch entries go
// where a player's finger goes: to the UI first, where the topmost element under the pointer takes the
// press and a release over the same button clicks it ("tap": [240, 960] presses a button whose rectangle
// holds that point), and to the scene's colliders only when no UI element took the press.
// `frameSeconds` turns times into frames.
struct ReplayResult {
    std::optional<Replay> replay;
    std::vector<platform::Problem> problems;
};
ReplayResult ReadReplayFile(const std::filesystem::path& path, float frameSeconds);
// The replay at `path` into `replay`, or an empty replay when no path is given; false, with the file's
// problems written to `problems`, when it cannot be read.
bool ReadReplayIfGiven(const std::filesystem::path& path, float frameSeconds, Replay& replay,
                       std::ostream& problems);
ReplayResult ParseReplayText(std::string text, std::string fileName, float frameSeconds);

}  // namespace pimo
