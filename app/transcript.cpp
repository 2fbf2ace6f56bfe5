#include "app/transcript.h"

#include <cstdio>
#include <ostream>

namespace pimo {

void Transcript::Line(std::string_view text) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "frame %llu (%.3f s): ", static_cast<unsigned long long>(frame_),
                  seconds_);
    out_ << stamp << text << '\n';
}

void Transcript::Write(const platform::LogLine& line) {
    std::string text(platform::LogLevelName(line.level));
    text += ": ";
    text += line.text;
    Line(text);
}

}  // namespace pimo
