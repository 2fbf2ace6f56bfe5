#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/text/log.h"

namespace pimo {

// The readable record of a headless run, one line per happening, each stamped with its frame and the real
// time at that frame: "frame 12 (0.200 s): game event \"Start\"". Nothing in it depends on the wall clock,
// so one game, seed and replay always give the same bytes.
class Transcript : public platform::LogSink {
public:
    explicit Transcript(std::ostream& out) : out_(out) {}

    // The frame (0 before the first) and seconds that the following lines are stamped with.
    void SetStamp(uint64_t frame, double seconds) {
        frame_ = frame;
        seconds_ = seconds;
    }
    void Line(std::string_view text);

    // Log lines, with their channel: "info: ...", "warning: ...".
    void Write(const platform::LogLine& line) override;

private:
    std::ostream& out_;
    uint64_t frame_ = 0;
    double seconds_ = 0.0;
};

}  // namespace pimo
