/*
 * These tests cover a Log that stores lines and passes each one on to its attached sinks, and the
 * ConsoleLogSink that prints them. A line is stored first and then handed to the sinks in the
 * order they were added. Both the stored history and the backlog kept while no sink listens are
 * bounded, so old lines drop out.
 */
#include "platform/text/log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/scripts/game_event_bus.h"

namespace platform {
namespace {

// Flattens each line to "level:text", such as "warning:two", so that order, level and text can be
// compared in one vector.
struct RecordingSink : LogSink {
    std::vector<std::string> received;
    void Write(const LogLine& line) override {
        received.push_back(std::string(LogLevelName(line.level)) + ":" + line.text);
    }
};

TEST(LogTest, KeepsEveryLineInOrderAndReadsThemByLevel) {
    Log log;
    log.Info("started minigame");
    log.Warning("Missing sound!");
    log.Info("You won: 2 items");
    log.Error("broken");

    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[1].text, "Missing sound!");
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"started minigame", "You won: 2 items"}));
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"broken"}));

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing sound!"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Missing sound!")) << "the level must match";
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Missing sound")) << "the whole text must match";

    log.ClearLines();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "broken"));
}

// A game left running for hours must not hold every line it ever wrote; the recent ones stay readable.
TEST(LogTest, ALongRunKeepsItsRecentLinesNotAllOfThem) {
    Log log;
    RecordingSink sink;
    log.AddSink(&sink);
    // Several times the limit, so trimming has to happen more than once, and not a multiple of it,
    // so the run does not end exactly on a boundary.
    const size_t written = 5 * Log::kKeptLines + 3;
    for (size_t index = 0; index < written; ++index) {
        log.Info(std::to_string(index));
    }
    EXPECT_EQ(sink.received.size(), written) << "sinks still get every line";
    const auto& lines = log.Lines();
    // The size may float between one and two times kKeptLines, which leaves the log free to trim
    // in batches. The loop then counts back from the newest line, written - 1, to show that the
    // kept lines are an unbroken tail.
    ASSERT_GE(lines.size(), Log::kKeptLines);
    EXPECT_LE(lines.size(), 2 * Log::kKeptLines);
    for (size_t back = 1; back <= lines.size(); ++back) {
        ASSERT_EQ(lines[lines.size() - back].text, std::to_string(written - back));
    }
}

TEST(LogTest, SinksReceiveLinesInOrderUntilRemoved) {
    Log log;
    RecordingSink first;
    RecordingSink second;
    log.AddSink(&first);
    log.AddSink(&first);  // once only
    log.AddSink(&second);
    log.Info("one");
    log.Warning("two");
    log.RemoveSink(&first);
    log.Info("three");

    EXPECT_EQ(first.received, (std::vector<std::string>{"info:one", "warning:two"}));
    EXPECT_EQ(second.received, (std::vector<std::string>{"info:one", "warning:two", "info:three"}));
    log.RemoveSink(&first);  // removing again is harmless
}

// The runtime reports while it is being built, before anyone could attach a sink to it.
TEST(LogTest, LinesWrittenBeforeAnySinkListensGoToTheFirstSinkOnly) {
    Log log;
    log.Warning("settings set aside");
    log.Info("second");
    RecordingSink first;
    RecordingSink second;
    // Attaching the first sink delivers the waiting lines at once, oldest first, and uses them up;
    // the second sink therefore starts with "third".
    log.AddSink(&first);
    log.AddSink(&second);
    log.Info("third");
    EXPECT_EQ(first.received,
              (std::vector<std::string>{"warning:settings set aside", "info:second", "info:third"}));
    EXPECT_EQ(second.received, (std::vector<std::string>{"info:third"}));

    // Once heard, the early lines are not handed out again; a long silence keeps its last lines only.
    log.RemoveSink(&first);
    log.RemoveSink(&second);
    // With k as kKeptUnheardLines, the lines are numbered 0 to 3k. The late sink gets the last k
    // of them, 2k + 1 to 3k.
    const size_t written = 3 * Log::kKeptUnheardLines + 1;
    for (size_t index = 0; index < written; ++index) {
        log.Info(std::to_string(index));
    }
    RecordingSink late;
    log.AddSink(&late);
    ASSERT_EQ(late.received.size(), Log::kKeptUnheardLines);
    EXPECT_EQ(late.received.front(), "info:" + std::to_string(written - Log::kKeptUnheardLines));
    EXPECT_EQ(late.received.back(), "info:" + std::to_string(written - 1));
    log.RemoveSink(&late);
}

TEST(LogTest, SinkMayLogAndRemoveItselfWhileWriting) {
    struct EchoOnce : LogSink {
        Log* log;
        explicit EchoOnce(Log* target) : log(target) {}
        void Write(const LogLine& line) override {
            // Removal has to come before the nested Info, which would otherwise call this Write
            // again without end.
            log->RemoveSink(this);
            log->Info("echo " + line.text);
        }
    };
    Log log;
    EchoOnce echo(&log);
    RecordingSink after;
    log.AddSink(&echo);
    log.AddSink(&after);

    log.Info("hello");

    // "hello" is stored before any sink runs, so it precedes its echo here even though the other
    // sink hears them the other way round.
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"hello", "echo hello"}));
    // The nested line is written, and so reaches the remaining sink, before the outer one gets there.
    EXPECT_EQ(after.received, (std::vector<std::string>{"info:echo hello", "info:hello"}));
}

TEST(ConsoleLogSinkTest, WritesTaggedLinesKeepingOrderOnOneStream) {
    std::ostringstream out;
    ConsoleLogSink sink(out);
    Log log;
    log.AddSink(&sink);
    log.Info("a");
    log.Warning("b");
    log.Error("c");
    log.Info("");
    // A line quoting a file's bytes stays one line and steers nothing.
    log.Warning(
        "d\n\x9b"
        "2J \xc2\x9b \xff");

    EXPECT_EQ(out.str(),
              "[info] a\n[warning] b\n[error] c\n[info] \n[warning] d\\x0a\\x9b2J \\u009b \\xff\n");
}

// With two streams, Info goes to the first, Warning and Error to the second. Write is called
// directly, so no Log is involved.
TEST(ConsoleLogSinkTest, SplitsProblemsToTheirOwnStream) {
    std::ostringstream info;
    std::ostringstream problems;
    ConsoleLogSink sink(info, problems);
    sink.Write({LogLevel::Info, "fine"});
    sink.Write({LogLevel::Warning, "hmm"});
    sink.Write({LogLevel::Error, "bad"});

    EXPECT_EQ(info.str(), "[info] fine\n");
    EXPECT_EQ(problems.str(), "[warning] hmm\n[error] bad\n");
}

}  // namespace
}  // namespace platform
