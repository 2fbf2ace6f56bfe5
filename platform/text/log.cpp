#include "platform/text/log.h"

#include <algorithm>
#include <iostream>

#include "platform/objects/recent.h"
#include "platform/text/text_format.h"

namespace platform {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string message) {
    AppendRecent(lines_, LogLine{level, std::move(message)}, kKeptLines);
    // Copies of the line and of the sink list: a sink may log, or add or remove sinks (itself too),
    // from inside Write; this line still goes to exactly the sinks there were when it was written.
    const LogLine line = lines_.back();
    if (sinks_.empty()) {
        AppendRecent(unheard_, line, kKeptUnheardLines);
        return;
    }
    const std::vector<LogSink*> sinks = sinks_;
    for (LogSink* sink : sinks) {
        sink->Write(line);
    }
}

void Log::AddSink(LogSink* sink) {
    if (sink == nullptr || std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) {
        return;
    }
    sinks_.push_back(sink);
    if (sinks_.size() == 1 && !unheard_.empty()) {
        // Taken first: the sink may log, and those lines must come after these.
        std::vector<LogLine> unheard = std::move(unheard_);
        unheard_.clear();
        const size_t first = unheard.size() > kKeptUnheardLines ? unheard.size() - kKeptUnheardLines : 0;
        for (size_t index = first; index < unheard.size(); ++index) {
            // A sink that removed itself while writing hears no more.
            if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) {
                break;
            }
            sink->Write(unheard[index]);
        }
    }
}

void Log::RemoveSink(LogSink* sink) {
    std::erase(sinks_, sink);
}

std::vector<std::string> Log::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines_) {
        if (line.level == level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool Log::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.level == level && line.text == text; });
}

ConsoleLogSink::ConsoleLogSink() : ConsoleLogSink(std::cout) {}

ConsoleLogSink::ConsoleLogSink(std::ostream& stream) : ConsoleLogSink(stream, stream) {}

ConsoleLogSink::ConsoleLogSink(std::ostream& infoStream, std::ostream& problemStream)
    : infoStream_(&infoStream), problemStream_(&problemStream) {}

void ConsoleLogSink::Write(const LogLine& line) {
    std::ostream& stream = line.level == LogLevel::Info ? *infoStream_ : *problemStream_;
    // Lines quote names from files and scenes; one line each, and nothing in them steers the terminal.
    stream << '[' << LogLevelName(line.level) << "] " << EscapeControlCharacters(line.text) << '\n';
    if (line.level != LogLevel::Info) {
        // A warning just before a crash should still reach the terminal.
        stream.flush();
    }
}

}  // namespace platform
