#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/window/demo_levels.h"
#include "tests/window/screen_player.h"

namespace pimo::testing {
namespace {

constexpr const char* kHome = "HomeIcon";  // the house picture every play scene's home button shows
constexpr double kBackWithin = 2.0;        // game seconds from the press to the start menu
constexpr int32_t kProgress = 6;           // stored before each run; a way home must leave it so

// Until every play scene has its home button; PIMO_PLAY_WAITING=1 runs the test anyway.
constexpr const char* kWaitsFor = "";

void LoseTimingBar(ScreenPlayer& p, const char* start, std::vector<const char*> lost) {
    p.Tap(Seen::Text(start));
    p.MissTimingBar(
        Seen::SliderHandle(), Seen::Picture("SuccessZone"),
        [&] {
            for (const char* result : lost) {
                if (p.Sees(Seen::Text(result))) {
                    return true;
                }
            }
            return false;
        },
        60.0);
}

// A play scene, and how a child gets it to the middle of a game and to a lost try (or, where nothing
// can be lost, to a miss: a piece dropped in the wrong place, a tap on nothing).
struct PlayScene {
    const char* name;
    void (*midPlay)(ScreenPlayer&);
    void (*lose)(ScreenPlayer&);
    bool escapePauses;  // Escape opens a pause screen, and its home button leaves
};

const std::vector<PlayScene> kScenes = {
    {"MiningMinigame",
     [](ScreenPlayer& p) {
         p.Tap(Seen::Text("Dig!"));
         p.Wait(1.5);
     },
     [](ScreenPlayer& p) {
         LoseTimingBar(p, "Dig!", {"So close! Try again", "Oops! Try again"});
     },
     false},
    {"FishingMinigame",
     [](ScreenPlayer& p) {
         p.Tap(Seen::Text("Cast!"));
         p.Wait(1.5);
     },
     [](ScreenPlayer& p) {
         LoseTimingBar(p, "Cast!", {"So close! Try again", "It swam away! Try again"});
     },
     false},
    {"CookingMinigame",
     [](ScreenPlayer& p) {
         p.Tap(Seen::Text("Cook!"));
         p.Wait(1.5);
     },
     [](ScreenPlayer& p) {
         LoseTimingBar(p, "Cook!", {"So close! Try again", "Oops! Try again"});
     },
     false},
    {"MochiPounding",
     [](ScreenPlayer& p) {
         p.Tap(Seen::Text("Pound!"));
         p.Wait(1.5);
     },
     [](ScreenPlayer& p) {
         LoseTimingBar(p, "Pound!", {"So close! Try again", "Oops! Try again"});
     },
     false},
    {"MemoryRepeatGame",
     [](ScreenPlayer& p) {
         p.Tap(Seen::Picture("MemoryPlayIcon"));
         p.Wait(1.5);
     },
     [](ScreenPlayer& p) {
         // A pad other than the one the hint shows.
         p.Tap(Seen::Picture("MemoryPlayIcon"));
         const platform::DrawnRect hint = p.WaitFor(Seen::Picture("MemoryHint"), 10.0);
         for (const char* pad : {"MemoryPadRed", "MemoryPadGreen", "MemoryPadBlue", "MemoryPadYellow"}) {
             const std::optional<platform::DrawnRect> at = p.Find(Seen::Picture(pad));
             if (at && !at->Contains(hint.Centre())) {
                 p.Tap(Seen::Picture(pad));
                 break;
             }
         }
         p.WaitFor(Seen::Text("Oh no! Let's try again!"), 5.0);
     },
     true},
    {"DragAndSnap",
     [](ScreenPlayer& p) { p.Drag(Seen::Picture("PuzzleSun"), Seen::Picture("PuzzleSunOutline")); },
     [](ScreenPlayer& p) { p.Drag(Seen::Picture("PuzzleMoon"), Seen::Picture("PuzzleStarOutline")); }, false},
    {"Feeding",
     [](ScreenPlayer& p) { p.Drag(Seen::Picture("CakeFourSlices"), Seen::Picture("FeedingGirl")); },
     [](ScreenPlayer& p) { p.Drag(Seen::Picture("AppleWhole"), Seen::Picture("CakeFourSlices")); }, false},
    {"HiddenItems", [](ScreenPlayer& p) { p.Tap(Seen::Picture("HiddenShell")); },
     [](ScreenPlayer& p) { p.Tap(Seen::Picture("BeachBall")); }, false},
    {"ButtonPress",
     [](ScreenPlayer& p) {
         p.Tap(Seen::Picture("ButtonRed"));
         p.Tap(Seen::Picture("ButtonGreen"));
     },
     [](ScreenPlayer& p) { p.Tap(Seen::Text("Press the buttons five times")); }, false},
};

enum class Moment { Start, MidPlay, AfterALoss };
enum class Way { HomeButton, Escape };

const char* Name(Moment moment) {
    return moment == Moment::Start ? "at the start" : moment == Moment::MidPlay ? "mid-play" : "after a loss";
}
const char* Name(Way way) {
    return way == Way::HomeButton ? "the home button" : "Escape";
}

// From the scene at the moment, the way home reaches the start menu in time, with the progress kept.
void GoHome(ScreenPlayer& p, const PlayScene& scene, Moment moment, Way way) {
    p.WaitForScene(scene.name, 3.0);
    p.WaitUntilShown();
    if (moment == Moment::MidPlay) {
        scene.midPlay(p);
    } else if (moment == Moment::AfterALoss) {
        scene.lose(p);
    }
    const std::string from = std::string(Name(way)) + " " + Name(moment);
    const auto home = [&] { return p.SceneName() == kMenu; };
    double pressed = 0.0;
    if (way == Way::HomeButton) {
        pressed = p.Tap(Seen::Picture(kHome));
    } else {
        pressed = p.PressKey(SDLK_ESCAPE);
        if (scene.escapePauses && !p.Within(0.5, home)) {
            // The pause screen's own home button; the child's look at it counts in the time.
            if (!p.Within(0.5, [&] { return p.Sees(Seen::Picture(kHome)); })) {
                p.Fail(from + " showed no home button");
            }
            p.Tap(Seen::Picture(kHome));
        }
    }
    if (!p.Within(kBackWithin - (p.GameSeconds() - pressed), home)) {
        p.Fail(from + ": still not at the start menu " + std::to_string(kBackWithin).substr(0, 3) +
               " s after the press");
    }
    if (p.StoredInt("levelAt") != kProgress) {
        p.Fail(from + " changed the stored progress from " + std::to_string(kProgress) + " to " +
               std::to_string(p.StoredInt("levelAt")));
    }
}

class NoDeadEndTest : public ::testing::TestWithParam<size_t> {};

// Every play scene, at three moments, each way home: one run each, so no case starts where another
// left off.
TEST_P(NoDeadEndTest, TheHomeButtonAndEscapeReachTheStartMenuWithProgressKept) {
    const char* playAll = std::getenv("PIMO_PLAY_WAITING");
    if (*kWaitsFor != '\0' && (playAll == nullptr || std::string(playAll) != "1")) {
        GTEST_SKIP() << "waits for " << kWaitsFor;
    }
    const PlayScene& scene = kScenes[GetParam()];
    for (const Moment moment : {Moment::Start, Moment::MidPlay, Moment::AfterALoss}) {
        for (const Way way : {Way::HomeButton, Way::Escape}) {
            SCOPED_TRACE(std::string(Name(way)) + " " + Name(moment));
            ScreenRunOptions options;
            options.scene = scene.name;
            options.saved["levelAt"] = kProgress;
            options.frameSeconds = 1.0 / 30.0;  // nothing here is timed finer
            options.hands.seed = 7 + GetParam();
            const ScreenPlayer::Result result = ScreenPlayer::Run(
                DemoGameFile(), options, [&](ScreenPlayer& p) { GoHome(p, scene, moment, way); });
            if (!result.windowOpened) {
                GTEST_SKIP() << result.failure;
            }
            EXPECT_EQ(result.failure, "") << "the run's last lines:\n" << result.TranscriptEnd();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlayScene, NoDeadEndTest, ::testing::Range<size_t>(0, 9),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(kScenes[info.param].name);
                         });

}  // namespace
}  // namespace pimo::testing
