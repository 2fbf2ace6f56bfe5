#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the tag the console writes in brackets.
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// One per runtime instance. Lines are kept in memory as well as handed to the sinks, so tests and the
// headless runner can read what the scripts wrote without capturing a stream: every line, or at least
// the last kKeptLines once a long run has written more.
class Log {
public:
    void Info(std::string message) { Write(LogLevel::Info, std::move(message)); }
    void Warning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
    void Error(std::string message) { Write(LogLevel::Error, std::move(message)); }
    void Write(LogLevel level, std::string message);

    // Sinks are not owned and must outlive the log or be removed first. Adding a sink that is already
    // there does nothing, so a line never reaches the same sink twice.
    // Lines written while no sink listens (the last kKeptUnheardLines of them) go to the next sink added,
    // before any later line: what is reported while the runtime is still being built, such as a damaged
    // settings file set aside, reaches the transcript or console attached once it exists.
    void AddSink(LogSink* sink);
    static constexpr size_t kKeptUnheardLines = 256;
    void RemoveSink(LogSink* sink);

    const std::vector<LogLine>& Lines() const { return lines_; }
    static constexpr size_t kKeptLines = 4096;
    void ClearLines() { lines_.clear(); }

    // Texts of the lines of one level, in the order they were written.
    std::vector<std::string> Texts(LogLevel level) const;
    // Whether a line of this level with exactly this text was written (not a substring match).
    bool Contains(LogLevel level, std::string_view text) const;

private:
    std::vector<LogLine> lines_;
    std::vector<LogLine> unheard_;  // written while there was no sink
    std::vector<LogSink*> sinks_;
};

// Writes "[info] text", "[warning] text" and "[error] text", one line each. With a single stream the
// lines of all levels stay in the order they were written.
class ConsoleLogSink : public LogSink {
public:
    ConsoleLogSink();
    explicit ConsoleLogSink(std::ostream& stream);
    // Info lines go to the first stream, warnings and errors to the second.
    ConsoleLogSink(std::ostream& infoStream, std::ostream& problemStream);

    void Write(const LogLine& line) override;

private:
    std::ostream* infoStream_;
    std::ostream* problemStream_;
};

}  // namespace platform
