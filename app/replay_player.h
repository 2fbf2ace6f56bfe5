#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/replay.h"
#include "app/transcript.h"
#include "platform/input/input.h"

namespace platform {
class HeadlessDevice;
class Runtime;
}  // namespace platform

namespace pimo {

// Plays a replay into a run, frame by frame: each entry is handed to the headless device (or, for a
// click, to the button) at its frame, and told in the transcript.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    // Before the runtime's frame `frame` (counted from 1).
    void Feed(uint64_t frame, platform::HeadlessDevice& device, platform::Runtime& runtime,
              Transcript& transcript);
    // Tells of entries timed after the run's end, if any.
    void TellUnplayed(Transcript& transcript) const;

private:
    const Replay& replay_;
    size_t next_ = 0;
};

}  // namespace pimo
