#include "app/transcript.h"

#include <cstdio>
#include <ostream>

#include "platform/text/text_format.h"

namespace pimo {

void Transcript::Line(std::string_view text) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "frame %llu (%.3f s): ", static_cast<unsigned long long>(frame_),
                  seconds_);
    // One line per entry whatever the names in the game's files hold.
    out_ << stamp << platform::EscapeControlCharacters(text) << '\n';
}

void Transcript::Write(const platform::LogLine& line) {
    std::string text(platform::LogLevelName(line.level));
    text += ": ";
    text += line.text;
    Line(text);
}

}  // namespace pimo
