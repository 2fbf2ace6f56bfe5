// A save the disk refuses (full, read-only, a folder where the store should be) warns clearly, leaves the
// old file as it was and keeps the values for the run; once the disk takes writes again, the next change
// saves them all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/settings/stored_settings.h"
#include "platform/text/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// What a case found wrong, line by line; empty when all held. Cases run in a child process, which may
// mount file systems in a mount table of its own or give up rights, and cannot report through the test
// framework.
class Findings {
public:
    void Check(bool holds, int line, const std::string& what) {
        if (!holds) {
            text_ += "line " + std::to_string(line) + ": " + what + "\n";
        }
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};
#define CHECK_THAT(findings, condition, detail) \
    (findings).Check((condition), __LINE__, #condition + std::string(" ") + (detail))

// Runs `body` in a forked child and returns what it found (or how the child ended, if it did not report).
std::string InChild(const std::function<std::string()>& body) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string found = body();
        const ssize_t written = ::write(pipe[1], found.data(), found.size());
        ::_exit(written == static_cast<ssize_t>(found.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string found;
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
        found.append(buffer, static_cast<size_t>(count));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        found += "the child did not end cleanly (status " + std::to_string(status) + ")\n";
    }
    return found;
}

// A mount table of the child's own, so that what it mounts goes with it. False where the machine does not
// allow it (no rights, or no such namespaces).
bool PrivateMounts() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

class StoredSettingsDiskTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("pimo-stored-settings-disk-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }

    // The checks every refused save must pass: one warning naming the file and `reason`, the value kept
    // for the run, the file on disk as it was, and no temporary file left behind.
    static void CheckRefusedSave(Findings& findings, StoredSettings& settings, const Log& log,
                                 const std::string& savedBytes, const std::vector<std::string>& reasons) {
        const fs::path& file = settings.File();
        settings.SetInt("levelAt", 4);
        const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        CHECK_THAT(findings, warnings.size() == 1, std::to_string(warnings.size()) + " warnings");
        const std::string warning = warnings.empty() ? std::string() : warnings.front();
        CHECK_THAT(findings, warning.find(file.string()) != std::string::npos, warning);
        bool named = false;
        for (const std::string& reason : reasons) {
            named = named || warning.find(reason) != std::string::npos;
        }
        CHECK_THAT(findings, named, warning);
        CHECK_THAT(findings, warning.find("lasts for this run only") != std::string::npos, warning);
        CHECK_THAT(findings, settings.GetInt("levelAt") == 4, "");
        CHECK_THAT(findings, settings.GetFloat("SoundVolume") == 0.5f, "");
        CHECK_THAT(findings, ReadBytes(file) == savedBytes, ReadBytes(file));
        CHECK_THAT(findings, StoredSettings(file).GetInt("levelAt") == 3, "");
        CHECK_THAT(findings, !fs::exists(fs::path(file.string() + ".tmp")), "");
    }

    // Once the disk takes writes again, the next change saves what the refused ones kept.
    static void CheckRecovery(Findings& findings, StoredSettings& settings, const Log& log) {
        settings.SetInt("stars", 2);
        StoredSettings next(settings.File());
        CHECK_THAT(findings, next.GetInt("levelAt") == 4, "");
        CHECK_THAT(findings, next.GetInt("stars") == 2, "");
        CHECK_THAT(findings, next.GetFloat("SoundVolume") == 0.5f, "");
        CHECK_THAT(findings, log.Texts(LogLevel::Warning).size() == 1, "");
    }

    fs::path folder_;
};

TEST_F(StoredSettingsDiskTest, AFullDiskRefusesTheSaveAndTheOldFileStays) {
    const fs::path disk = folder_ / "disk";
    fs::create_directories(disk);
    const std::string found = InChild([&] {
        Findings findings;
        // A small disk of its own where the machine allows mounting one; else the same refusal from a
        // limit on the size of files this process may write.
        const bool mounted = PrivateMounts() && ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") == 0;
        Log log;
        StoredSettings settings(disk / "settings.json", &log);
        settings.SetInt("levelAt", 3);
        settings.SetFloat("SoundVolume", 0.5f);
        const std::string savedBytes = ReadBytes(settings.File());
        const fs::path filler = disk / "filler";
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        if (mounted) {
            const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            const std::string block(4096, 'x');
            while (::write(descriptor, block.data(), block.size()) > 0) {
            }
            ::close(descriptor);
        } else {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit tiny{16, unlimited.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &tiny);
        }
        CheckRefusedSave(findings, settings, log, savedBytes, {"No space left on device", "File too large"});
        if (mounted) {
            fs::remove(filler);
        } else {
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
        }
        CheckRecovery(findings, settings, log);
        return findings.Text();
    });
    EXPECT_EQ(found, "");
}

TEST_F(StoredSettingsDiskTest, AReadOnlyFolderRefusesTheSaveAndTheOldFileStays) {
    const std::string found = InChild([&] {
        Findings findings;
        Log log;
        StoredSettings settings(folder_ / "settings.json", &log);
        settings.SetInt("levelAt", 3);
        settings.SetFloat("SoundVolume", 0.5f);
        const std::string savedBytes = ReadBytes(settings.File());
        // A read-only mount of the folder where the machine allows it; else the folder's permissions,
        // which bind a privileged user only once it has given its rights up (for good: no recovery then).
        const char* folder = folder_.c_str();
        const bool mounted =
            PrivateMounts() && ::mount(folder, folder, nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        bool canRecover = true;
        if (!mounted) {
            ::chmod(folder, 0555);
            if (::geteuid() == 0) {
                canRecover = false;
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                    return std::string("could neither mount nor give up rights\n");
                }
            }
        }
        CheckRefusedSave(findings, settings, log, savedBytes, {"Read-only file system", "Permission denied"});
        if (canRecover) {
            if (mounted) {
                ::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND, nullptr);
            } else {
                ::chmod(folder, 0755);
            }
            CheckRecovery(findings, settings, log);
        }
        return findings.Text();
    });
    EXPECT_EQ(found, "");
}

TEST_F(StoredSettingsDiskTest, AFolderWhereTheFileShouldBeRefusesTheSaveAndStays) {
    Findings findings;
    Log log;
    StoredSettings settings(folder_ / "settings.json", &log);
    settings.SetFloat("SoundVolume", 0.5f);
    settings.SetInt("levelAt", 3);
    // Saved once, then the store is made a folder behind the program's back.
    fs::remove(settings.File());
    fs::create_directories(settings.File());
    std::ofstream(settings.File() / "keep") << "mine";
    settings.SetInt("levelAt", 4);

    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Is a directory"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("lasts for this run only"), std::string::npos) << warnings[0];
    EXPECT_EQ(settings.GetInt("levelAt"), 4);
    EXPECT_EQ(ReadBytes(settings.File() / "keep"), "mine");
    EXPECT_FALSE(fs::exists(folder_ / "settings.json.tmp"));

    fs::remove_all(settings.File());
    CheckRecovery(findings, settings, log);
    EXPECT_EQ(findings.Text(), "");
}

}  // namespace
}  // namespace platform
