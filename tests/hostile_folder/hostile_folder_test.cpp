// A tiny game with one hostile file at a time, each checked with `pimo check` and played for 60 frames
// with `pimo play --fast` in a window: every case ends with a clear message naming the file, never with
// a crash, a hang or memory past the ceiling below.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/sdl/default_font.h"
#include "tests/hostile_folder/bad_files.h"
#include "tests/hostile_folder/bounded_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define PIMO_HOSTILE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIMO_HOSTILE_ASAN 1
#endif
#endif

namespace pimo::hostile {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = 1024 * 1024;
// The memory a run may take. A plain build may map 2 GiB of address space, past which an allocation
// fails as it would on a phone with no more to give, and may hold at most 512 MiB resident. A healthy
// run of the tiny game maps 600 MiB and holds about 110 MiB, with malloc held to two arenas: by default
// it keeps eight a core, each reserving 64 MiB, and the address space would grow with the machine.
// A sanitizer build reserves terabytes of address space for its shadow and holds more for its
// bookkeeping (about 380 MiB for that run), so it is held by the sanitizer's own limits instead: 2 GiB
// for any one allocation, 1 GiB resident.
#if defined(PIMO_HOSTILE_ASAN)
constexpr uint64_t kAddressSpace = 0;
constexpr uint64_t kPeakResident = 1024 * kMiB;
const char* const kSanitizerOptions =
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:hard_rss_limit_mb=1024:max_allocation_size_mb=2048";
#else
constexpr uint64_t kAddressSpace = 2048 * kMiB;
constexpr uint64_t kPeakResident = 512 * kMiB;
const char* const kSanitizerOptions = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
#endif
// Far past what a healthy run takes (under a second here), short of a suite's patience.
constexpr std::chrono::seconds kWallClock{30};

const fs::path kFixture = fs::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                             : PIMO_SOURCE_FALLBACK) /
                          "tests/hostile_folder/game";
const fs::path kFont = platform::kDefaultFontFile;

enum class Check {
    Clean,    // no problems, exit 0
    Problem,  // exit 1, the bad file named
    Named,    // the bad file named, as a problem (exit 1) or as a warning (exit 0)
};
enum class Play {
    Clean,    // 60 frames, exit 0, no warning
    GoesOn,   // 60 frames, exit 0, a warning that names the bad file
    Refused,  // the game does not start: exit 1, the bad file named
};

struct Case {
    const char* name;
    fs::path badFile;  // inside the game's folder, as the messages name it; or an absolute path
    // Makes the bad file in `game`, a fresh copy of the tiny game inside `around`.
    std::function<void(const fs::path& game, const fs::path& around)> make;
    Check check;
    Play play;
    fs::path hiddenFolder = {};  // gone for the runs alone
};

void NoChange(const fs::path&, const fs::path&) {}

void PrintTo(const Case& bad, std::ostream* out) {
    *out << bad.name;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"HealthyGame", "", NoChange, Check::Clean, Play::Clean},
        // A picture that cannot draw is a placeholder in the game; check may call it a problem or, as it
        // does a missing picture, a warning. This one is a gigabyte of pixels in a few megabytes.
        {"PictureOf32768SquarePixels", "images/ball.png",
         [](const fs::path& game, const fs::path&) { WriteBlackGreyPng(game / "images/ball.png", 32768); },
         Check::Named, Play::GoesOn},
        // 177 bytes whose header claims 40 GB of pixels.
        {"PictureHeaderClaiming100000SquarePixels", "images/ball.png",
         [](const fs::path& game, const fs::path&) {
             WriteHeaderOnlyPng(game / "images/ball.png", 100000, 100000);
         },
         Check::Named, Play::GoesOn},
        {"TruncatedPicture", "images/ball.png",
         [](const fs::path& game, const fs::path&) {
             Truncate(game / "images/ball.png", fs::file_size(game / "images/ball.png") / 2);
         },
         Check::Named, Play::GoesOn},
        {"PictureThatIsAPipe", "images/ball.png",
         [](const fs::path& game, const fs::path&) { ReplaceByFifo(game / "images/ball.png"); }, Check::Named,
         Play::GoesOn},
        // A game's paths stay inside its folder: the game file that gives one is refused as a whole.
        {"PictureLinkedOutOfTheFolder", "images/ball.png",
         [](const fs::path& game, const fs::path& around) {
             fs::copy_file(game / "images/ball.png", around / "outside.png");
             ReplaceBySymlink(game / "images/ball.png", around / "outside.png");
         },
         Check::Problem, Play::Refused},
        {"EmptyWav", "sounds/beep.wav",
         [](const fs::path& game, const fs::path&) { WriteSilentWav(game / "sounds/beep.wav", 0); },
         Check::Problem, Play::GoesOn},
        // 1 GiB on the label, a hole on the disk: 6.7 hours of silence no game means to hold in memory.
        {"GigabyteWav", "sounds/beep.wav",
         [](const fs::path& game, const fs::path&) {
             WriteSilentWav(game / "sounds/beep.wav", 1024 * kMiB - 44);
         },
         Check::Problem, Play::GoesOn},
        // Small enough on the disk to be read, but at 1000 frames a second its 4.4 hours of silence would
        // take almost 3 GB at the mixer's rate.
        {"SlowWavThatWouldFillGigabytesOnceDecoded", "sounds/beep.wav",
         [](const fs::path& game, const fs::path&) {
             WriteSilentWav(game / "sounds/beep.wav", 30 * kMiB, 1000);
         },
         Check::Problem, Play::GoesOn},
        {"SoundThatIsAPipe", "sounds/beep.wav",
         [](const fs::path& game, const fs::path&) { ReplaceByFifo(game / "sounds/beep.wav"); },
         Check::Problem, Play::GoesOn},
        // The stream's first page intact, noise after it.
        {"CorruptOgg", "sounds/hum.ogg",
         [](const fs::path& game, const fs::path&) { OverwriteAfter(game / "sounds/hum.ogg", 58); },
         Check::Problem, Play::GoesOn},
        // Without its only scene there is no game to play.
        {"SceneThatIsAPipe", "scenes/only.json",
         [](const fs::path& game, const fs::path&) { ReplaceByFifo(game / "scenes/only.json"); },
         Check::Problem, Play::Refused},
        // The game's text has no font: its letters show as boxes.
        {"MissingFont", kFont, NoChange, Check::Clean, Play::GoesOn, kFont.parent_path()},
    };
    return cases;
}

class HostileFolderTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        around_ = fs::temp_directory_path() /
                  ("pimo-hostile-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(around_);
        fs::create_directories(around_);
        game_ = around_ / "game";
        fs::copy(kFixture, game_, fs::copy_options::recursive);
        GetParam().make(game_, around_);
    }
    void TearDown() override { fs::remove_all(around_); }

    RunOutcome Pimo(const std::vector<std::string>& arguments) const {
        Bounds bounds;
        bounds.wallClock = kWallClock;
        bounds.addressSpaceBytes = kAddressSpace;
        bounds.hiddenFolder = GetParam().hiddenFolder;
        return RunBounded(PIMO_PROGRAM, arguments,
                          {"SDL_AUDIODRIVER=dummy", "MALLOC_ARENA_MAX=2", "PIMO_DATA_DIR=" + around_.string(),
                           kSanitizerOptions, "UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1"},
                          bounds);
    }

    fs::path around_;
    fs::path game_;
};

// A run that ended by itself, whole, within the memory ceiling; what it said is for the caller to judge.
void ExpectEndedCleanly(const RunOutcome& run) {
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut) << "it hung";
    EXPECT_EQ(run.signal, 0) << "it crashed";
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos);
    EXPECT_EQ(run.output.find("runtime error:"), std::string::npos);
    // An allocation refused at the address-space limit is the run reaching the ceiling, however politely
    // it then says so.
    for (const char* outOfMemory : {"Out of memory", "bad_alloc", "Cannot allocate memory"}) {
        EXPECT_EQ(run.output.find(outOfMemory), std::string::npos) << "it reached the memory ceiling";
    }
    EXPECT_LE(run.peakResidentBytes, kPeakResident)
        << "it held " << run.peakResidentBytes / kMiB << " MiB, over the ceiling of " << kPeakResident / kMiB
        << " MiB";
}

void ExpectCheckSays(Check says, const RunOutcome& check, const std::string& named) {
    ExpectEndedCleanly(check);
    if (says == Check::Clean) {
        EXPECT_EQ(check.exitCode, 0);
        EXPECT_NE(check.output.find("no problems"), std::string::npos);
    } else {
        if (says == Check::Problem) {
            EXPECT_EQ(check.exitCode, 1);
        } else {
            EXPECT_TRUE(check.exitCode == 0 || check.exitCode == 1);
        }
        EXPECT_NE(check.output.find(named), std::string::npos) << "it does not name " << named;
    }
}

void ExpectPlaySays(Play says, const RunOutcome& play, const std::string& named) {
    ExpectEndedCleanly(play);
    const bool ended = play.output.find("frame 60 ") != std::string::npos &&
                       play.output.find("end of the run in scene \"Only\"") != std::string::npos;
    EXPECT_EQ(play.exitCode, says == Play::Refused ? 1 : 0);
    if (says == Play::Refused) {
        EXPECT_FALSE(ended) << "a game that cannot start played";
    } else {
        EXPECT_TRUE(ended) << "the run did not play its 60 frames to the end";
    }
    if (says == Play::Clean) {
        EXPECT_EQ(play.output.find("warning:"), std::string::npos);
    } else {
        EXPECT_NE(play.output.find(named), std::string::npos) << "it does not name " << named;
    }
}

// Shows what the program said, once, when the expectations on it failed.
void ShowOnFailure(const char* what, const RunOutcome& run, const std::function<void()>& expectations) {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int before = result.total_part_count();
    expectations();
    if (result.total_part_count() > before) {
        std::cout << what << ": " << run.Ending() << ", after " << run.took.count() << " ms, "
                  << run.peakResidentBytes / kMiB << " MiB resident at most; it said:\n"
                  << run.output << "\n";
    }
}

TEST_P(HostileFolderTest, CheckNamesTheFileAndPlayEndsWithAClearMessage) {
    const Case& bad = GetParam();
    const std::string named = bad.badFile.generic_string();

    const RunOutcome check = Pimo({"check", game_.string()});
    ShowOnFailure("pimo check", check, [&] { ExpectCheckSays(bad.check, check, named); });

    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "pimo play needs a display; ctest runs this under xvfb-run";
    }
    const RunOutcome play = Pimo({"play", game_.string(), "--fast", "--frames", "60", "--window", "180x320",
                                  "--settings", (around_ / "settings.json").string()});
    if (!play.hidden) {
        GTEST_SKIP() << "this machine gives no mount namespace to hide " << bad.hiddenFolder << " in";
    }
    ShowOnFailure("pimo play", play, [&] { ExpectPlaySays(bad.play, play, named); });
}

INSTANTIATE_TEST_SUITE_P(OneBadFile, HostileFolderTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pimo::hostile
