#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/replay.h"
#include "platform/input/input.h"

namespace pimo {

// Turns what a device wrote into an input state, frame by frame, into replay entries that give a run's
// input state the same keys, pointer and touches when a replay player plays them at the same frames.
// `pimo play --record` reads the window's input into a state of its own, records it, and lets the game see
// only the entries, so that the replay of a recording plays exactly what was played.
class InputRecorder {
public:
    // After `input` took frame `frame`'s input (BeginFrame, then the device): appends what changed since
    // the previous frame. A frame that reports touches has its pointer driven by the first of them, as a
    // replay's touches drive it, so its own pointer changes are left to the touches.
    void Record(uint64_t frame, const platform::InputState& input, std::vector<ReplayInput>& into);

private:
    void RecordKeys(uint64_t frame, const platform::InputState& input, std::vector<ReplayInput>& into);
    void RecordPointer(uint64_t frame, const platform::InputState& input, std::vector<ReplayInput>& into);
    void RecordTouches(uint64_t frame, const platform::InputState& input, std::vector<ReplayInput>& into);

    std::bitset<platform::kKeyCodeCount> held_;  // as the previous frame left the keys and buttons
    platform::Vector2 pointer_;
    size_t touchCount_ = 0;  // the previous frame's
};

}  // namespace pimo
