/*
 * Runs DesktopSystem against small shell scripts in place of the desktop's link handler, to see
 * what a handler receives and what gets logged. The fixture writes a script that records its
 * arguments in a file, and the tests read that file or the log's warnings. Handlers are separate
 * processes, so a test must call WaitForHandlers before it relies on their output or exit status.
 */
#include "platform/devices/desktop/desktop_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/log.h"

namespace platform {
namespace {

// A stand-in handler that writes each argument it receives on its own line.
class DesktopSystemTest : public ::testing::Test {
protected:
    DesktopSystemTest() {
        // The process id keeps test processes running side by side out of each other's folders.
        folder_ = std::filesystem::path(::testing::TempDir()) / ("pimo-links-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        handler_ = folder_ / "handler";
        record_ = folder_ / "arguments";
        std::ofstream script(handler_);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record_.string()
               << "'\n";
        // Closed before any test starts it: the text must be on disk in full, and Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        std::filesystem::permissions(handler_, std::filesystem::perms::owner_all);
    }
    ~DesktopSystemTest() override { std::filesystem::remove_all(folder_); }

    std::string Recorded() const {
        std::ifstream file(record_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_, handler_, record_;
    Log log;
};

TEST_F(DesktopSystemTest, ALinkReachesTheHandlerAsOneUninterpretedArgument) {
    DesktopSystem system(log, handler_.string());
    // Filled with characters a shell would act on. If one ever read the link, the touch command in
    // it would create the pwned file; passed directly, the link arrives as a single line.
    const std::string link =
        "https://example.org/a?x=1;touch${IFS}" + (folder_ / "pwned").string() + "&$(id)`id`'\"";
    system.OpenLink(link);
    system.WaitForHandlers();
    EXPECT_EQ(Recorded(), link + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(DesktopSystemTest, LinksThatCannotBeOpenedWarnAndNothingRuns) {
    DesktopSystem system(log, handler_.string());
    system.OpenLink("");
    system.OpenLink("--help");
    system.OpenLink("file:///etc/passwd");
    EXPECT_FALSE(std::filesystem::exists(record_));
    DesktopSystem missing(log, (folder_ / "no-such-handler").string());
    missing.OpenLink("https://example.org");
    // Three refused links and one handler that does not exist, each with its own warning.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 4u);
}

TEST_F(DesktopSystemTest, TheGameNeverWaitsForAHandlerAndHearsOfOneThatFailed) {
    const std::filesystem::path slow = folder_ / "slow";
    std::ofstream(slow) << "#!/bin/sh\nsleep 1\nexit 3\n";
    std::filesystem::permissions(slow, std::filesystem::perms::owner_all);
    DesktopSystem system(log, slow.string());
    const auto before = std::chrono::steady_clock::now();
    system.OpenLink("https://example.org");
    // Half of the script's one second of sleep, so a call that waited for the handler could not
    // pass.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    system.WaitForHandlers();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"\"" + slow.string() + "\" could not open \"https://example.org\""}));
}

}  // namespace
}  // namespace platform
