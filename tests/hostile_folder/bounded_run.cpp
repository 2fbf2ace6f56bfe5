#include "tests/hostile_folder/bounded_run.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace pimo::hostile {

namespace {

// What the child tells its parent down a pipe that closes by itself when the program starts.
enum SetupFailure : char { kCannotHide = 'h', kCannotStart = 'x' };

void WriteAll(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY);
    if (fd >= 0) {
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    }
}

// In the child, before it runs the program: as root a mount namespace alone does; otherwise one inside a
// user namespace that maps this user to its root.
bool HideFolder(const char* folder, const std::string& uidMap, const std::string& gidMap) {
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        WriteAll("/proc/self/setgroups", "deny");
        WriteAll("/proc/self/uid_map", uidMap);
        WriteAll("/proc/self/gid_map", gidMap);
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& added) {
    std::vector<std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& mine : added) {
            replaced = replaced || text.substr(0, text.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
        }
        if (!replaced) {
            all.push_back(text);
        }
    }
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadAll(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace

std::string RunOutcome::Ending() const {
    if (!started) {
        return "not started";
    }
    if (timedOut) {
        return "killed at the time limit (a hang)";
    }
    if (signal != 0) {
        return "killed by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
    }
    return "exit " + std::to_string(exitCode);
}

RunOutcome RunBounded(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, const Bounds& bounds) {
    RunOutcome outcome;
    // The output goes to an unnamed file, not a pipe, so a child that writes much never waits on us.
    char outputName[] = "/tmp/pimo-bounded-run-XXXXXX";
    const int output = ::mkstemp(outputName);
    if (output < 0) {
        outcome.output = "no file for the output";
        return outcome;
    }
    ::unlink(outputName);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ::close(output);
        outcome.output = "no pipe";
        return outcome;
    }

    // Everything the child needs is made before the fork: after it, the child only makes system calls.
    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<std::string> environmentTexts = EnvironmentWith(environment);
    std::vector<char*> envp = Pointers(environmentTexts);
    const std::string uidMap = "0 " + std::to_string(::getuid()) + " 1";
    const std::string gidMap = "0 " + std::to_string(::getgid()) + " 1";
    const std::string hidden = bounds.hiddenFolder.string();

    const auto began = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);  // its own group, so a kill reaches whatever it starts too
        ::close(report[0]);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        if (bounds.addressSpaceBytes > 0) {
            const rlimit limit{bounds.addressSpaceBytes, bounds.addressSpaceBytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (!hidden.empty() && !HideFolder(hidden.c_str(), uidMap, gidMap)) {
            const char failure = kCannotHide;
            (void)!::write(report[1], &failure, 1);
            ::_exit(127);
        }
        ::execve(argv[0], argv.data(), envp.data());
        const char failure = kCannotStart;
        (void)!::write(report[1], &failure, 1);
        ::_exit(127);
    }
    ::setpgid(child, child);  // as the child does, so that neither waits for the other
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        ::close(output);
        outcome.output = "fork failed";
        return outcome;
    }

    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() - began > bounds.wallClock) {
            outcome.timedOut = true;
            ::kill(-child, SIGKILL);  // the group, while the child still holds its number
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    outcome.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);

    char failure = 0;
    const bool failed = ::read(report[0], &failure, 1) == 1;
    ::close(report[0]);
    outcome.output = ReadAll(output);
    ::close(output);
    outcome.hidden = !(failed && failure == kCannotHide);
    outcome.started = !failed;
    outcome.peakResidentBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024u;
    if (!outcome.timedOut) {
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return outcome;
}

}  // namespace pimo::hostile
