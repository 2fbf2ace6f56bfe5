#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/window/screen_player.h"

namespace pimo::testing {
namespace {

const std::filesystem::path kGame =
    std::filesystem::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                    : PIMO_SOURCE_FALLBACK) /
    "games/pimo/game.json";

constexpr const char* kMenu = "PimoStartMenu";
constexpr int kTries = 5;

// PIMO_PLAY_WAITING=1 plays the levels that wait for a content change too, to see how far they get.
bool Waits(const char* waitsFor) {
    const char* playAll = std::getenv("PIMO_PLAY_WAITING");
    return *waitsFor != '\0' && (playAll == nullptr || std::string(playAll) != "1");
}  // a child wins each level within a few tries

// A timing bar as a child plays it: start, tap while the marker is over the zone, and after a loss
// start again, until the result says the game was won; then leave.
struct TimingBar {
    const char* start;              // the button that starts a try
    const char* won;                // the result that says the game was won
    std::vector<const char*> lost;  // the results of a try that was not
    const char* leave;              // the button that goes back to the menu after the win
};

void WinTimingBar(ScreenPlayer& player, const TimingBar& bar) {
    const auto sees = [&](const char* text) { return player.Sees(Seen::Text(text)); };
    const auto ended = [&] {
        for (const char* result : bar.lost) {
            if (sees(result)) {
                return true;
            }
        }
        return sees(bar.won);
    };
    for (int attempt = 1; !sees(bar.won); ++attempt) {
        if (attempt > kTries) {
            player.Fail("no win in " + std::to_string(kTries) + " tries");
        }
        player.Tap(Seen::Text(bar.start));
        if (!player.Within(2.0, [&] { return !ended(); })) {
            player.Fail(std::string("tapping '") + bar.start + "' started no new try");
        }
        player.PlayTimingBar(Seen::SliderHandle(), Seen::Picture("SuccessZone"), ended, 120.0);
    }
    player.Tap(Seen::Text(bar.leave));
}

// Drags the thing onto the place, and again as a child tries again, until `done`.
void DragUntil(ScreenPlayer& player, const Seen& what, const Seen& onto, const std::function<bool()>& done) {
    for (int attempt = 1; !done(); ++attempt) {
        if (attempt > kTries) {
            player.Fail("dragging " + what.Describe() + " onto " + onto.Describe() + " did nothing in " +
                        std::to_string(kTries) + " tries");
        }
        player.Drag(what, onto);
        player.Within(1.5, done);
    }
}

// One level of the start menu: the scene its button opens, how a child wins it from what is drawn, and,
// while the demo's content does not let a child win it yet, the change it waits for.
struct Level {
    const char* scene;
    const char* button;  // the level button's text on the start menu
    void (*win)(ScreenPlayer&);
    const char* waitsFor;  // empty: playable on the content as it is
};

const std::vector<Level> kLevels = {
    {"MiningMinigame", "1",
     [](ScreenPlayer& p) {
         WinTimingBar(p, {"Dig!", "The mine is empty!", {"No luck this time", "Great digging!"}, "Close"});
     },
     "child-friendly timing-bar tuning: one stray tap ends the try and 'Dig!' does not start another"},
    {"FishingMinigame", "2",
     [](ScreenPlayer& p) {
         WinTimingBar(p, {"Cast!", "What a catch!", {"Not a nibble", "It got away..."}, "Close"});
     },
     "child-friendly timing-bar tuning: a lost try cannot be retried and only a win leaves"},
    {"CookingMinigame", "3",
     [](ScreenPlayer& p) {
         WinTimingBar(p, {"Cook!", "A perfect dish!", {"Oops, it burnt", "Yummy!"}, "Eat"});
     },
     "cooking's tap trigger: the scene reads only the Space key"},
    {"MochiPounding", "4",
     [](ScreenPlayer& p) {
         WinTimingBar(p, {"Pound!", "Perfect mochi!", {"The rice is still hard", "Soft and tasty!"}, "Eat"});
     },
     "child-friendly timing-bar tuning: one stray tap ends the try"},
    {"MemoryRepeatGame", "5",
     [](ScreenPlayer& p) {
         p.Tap(Seen::Picture("MemoryPlayIcon"));
         // Very easy: the pad to press next shows a hint picture; the child presses it, note by note.
         p.WaitUntil(
             [&] {
                 if (p.Sees(Seen::Text("You played the whole tune!"))) {
                     return true;
                 }
                 if (p.Sees(Seen::Text("Oh no! Let's try again!"))) {
                     p.Fail("the tune was lost");
                 }
                 if (p.Sees(Seen::Picture("MemoryHint"))) {
                     p.Tap(Seen::Picture("MemoryHint"));
                     p.Wait(0.3);
                 }
                 return false;
             },
             60.0, "the tune not played through");
         p.Tap(Seen::Picture("HomeIcon"));
     },
     ""},
    {"DragAndSnap", "6",
     [](ScreenPlayer& p) {
         for (const std::string piece : {"PuzzleSun", "PuzzleMoon", "PuzzleStar"}) {
             // Until the piece is seen lying on its outline.
             const Seen place = Seen::Picture(piece + "Outline");
             DragUntil(p, Seen::Picture(piece), place, [&] {
                 const auto at = p.Find(Seen::Picture(piece));
                 const auto outline = p.Find(place);
                 return at && outline && outline->Contains(at->Centre()) &&
                        std::abs(at->Centre().x - outline->Centre().x) < 3.0f &&
                        std::abs(at->Centre().y - outline->Centre().y) < 3.0f;
             });
         }
         p.WaitFor(Seen::Text("Well done!"));
     },
     "the win shown before the menu loads: the puzzle leaves in the frame it is solved"},
    {"Feeding", "7",
     [](ScreenPlayer& p) {
         // Each bite: the food the plate shows, dragged to the girl's face until the plate shows less.
         for (const char* food :
              {"CakeWhole", "CakeTwoSlices", "CakeOneSlice", "AppleWhole", "AppleBitten"}) {
             DragUntil(p, Seen::Picture(food), Seen::Picture("FeedingGirl"),
                       [&] { return !p.Sees(Seen::Picture(food)); });
         }
         p.WaitFor(Seen::Text("Yummy, all gone!"));
     },
     "feeding's bites: the cake needs a fourth drag of an empty plate and the apple never ends the scene"},
    {"HiddenItems", "8",
     [](ScreenPlayer& p) {
         for (const char* item : {"HiddenShell", "HiddenStarfish", "HiddenCrab", "HiddenPearl"}) {
             if (!p.Sees(Seen::Text("You found them all!"))) {
                 p.Tap(Seen::Picture(item));
                 p.Wait(0.5);
             }
         }
         p.WaitFor(Seen::Text("You found them all!"));
     },
     "mouseAsTouch in the game file (hidden items read touches only) and the win shown before the menu "
     "loads"},
    {"ButtonPress", "9",
     [](ScreenPlayer& p) {
         // Whichever button the child likes, five times.
         const char* buttons[] = {"ButtonRed", "ButtonGreen", "ButtonBlue"};
         for (int press = 0; press < 5; ++press) {
             p.Tap(Seen::Picture(buttons[static_cast<size_t>(p.Uniform(0.0, 2.999))]));
         }
         p.WaitFor(Seen::Text("Hooray!"));
     },
     "the win shown before the menu loads: the scene leaves in the frame it is won"},
};

// At the start menu: levels up to `number` (1 first) are drawn open, the ones after still locked (dimmed),
// once the menu has faded in.
void ExpectMenuOpensUpTo(ScreenPlayer& player, size_t number) {
    player.WaitForScene(kMenu, 5.0);
    std::string wrong;
    const bool settled = player.Within(3.0, [&] {
        wrong.clear();
        for (size_t level = 1; level <= kLevels.size() && wrong.empty(); ++level) {
            const std::optional<platform::DrawnRect> at = player.Find(Seen::Text(kLevels[level - 1].button));
            const std::optional<platform::Color> colour =
                at ? player.ColourUnder(at->Centre()) : std::nullopt;
            const bool dimmed = !colour || colour->a < 0.75f;
            if (!at) {
                wrong = "no level button " + std::to_string(level);
            } else if (dimmed == (level <= number)) {
                wrong = "level " + std::to_string(level) + " is drawn " + (dimmed ? "locked" : "open");
            }
        }
        return wrong.empty();
    });
    if (!settled) {
        player.Fail(wrong + ", with levels up to " + std::to_string(number) + " open");
    }
}

// Taps the level's button, wins the level and is back at the menu with the next level open.
void PlayLevel(ScreenPlayer& player, size_t number) {
    const Level& level = kLevels[number - 1];
    ExpectMenuOpensUpTo(player, number);
    player.Tap(Seen::Text(level.button));
    player.WaitForScene(level.scene, 3.0);
    player.WaitUntilShown();
    level.win(player);
    player.WaitForScene(kMenu, 10.0);
    if (number < kLevels.size() && player.StoredInt("levelAt") < static_cast<int32_t>(number + 1)) {
        player.Fail("after level " + std::to_string(number) + " the stored progress is " +
                    std::to_string(player.StoredInt("levelAt")));
    }
    ExpectMenuOpensUpTo(player, std::min(number + 1, kLevels.size()));
}

// PIMO_PLAY_SEED=N plays with other hands (another child's errors), to see how often a level is won.
ScreenRunOptions ChildRun(uint64_t seed) {
    ScreenRunOptions options;
    const char* other = std::getenv("PIMO_PLAY_SEED");
    options.hands.seed = other != nullptr ? std::strtoull(other, nullptr, 10) : seed;
    return options;
}

// From no stored progress, a child who only sees the screen wins every level in order, each opening
// the next.
TEST(PlayThroughTest, AChildWinsEveryLevelInOrderFromTheStartMenu) {
    std::string waiting;
    for (const Level& level : kLevels) {
        if (Waits(level.waitsFor)) {
            waiting += std::string("\n  ") + level.scene + ": " + level.waitsFor;
        }
    }
    if (!waiting.empty()) {
        GTEST_SKIP() << "levels a child cannot win yet:" << waiting;
    }
    const ScreenPlayer::Result result = ScreenPlayer::Run(kGame, ChildRun(21), [](ScreenPlayer& player) {
        for (size_t number = 1; number <= kLevels.size(); ++number) {
            PlayLevel(player, number);
        }
    });
    if (!result.windowOpened) {
        GTEST_SKIP() << result.failure;
    }
    EXPECT_EQ(result.failure, "") << "the run's last lines:\n" << result.TranscriptEnd();
}

// Each level alone, from the menu with the levels before it won, played with a finger: so a level that
// plays is held to it while another still waits, and touch takes the same path as on a phone.
class PlayThroughLevelTest : public ::testing::TestWithParam<size_t> {};

TEST_P(PlayThroughLevelTest, AChildWinsItFromTheMenuAndTheNextLevelOpens) {
    const size_t number = GetParam();
    const Level& level = kLevels[number - 1];
    if (Waits(level.waitsFor)) {
        GTEST_SKIP() << level.scene << " waits for " << level.waitsFor;
    }
    ScreenRunOptions options = ChildRun(100 + number);
    options.hands.fingers = true;  // as on a phone; the whole run in order plays with the mouse
    options.saved["levelAt"] = static_cast<int32_t>(number);
    const ScreenPlayer::Result result =
        ScreenPlayer::Run(kGame, options, [number](ScreenPlayer& player) { PlayLevel(player, number); });
    if (!result.windowOpened) {
        GTEST_SKIP() << result.failure;
    }
    EXPECT_EQ(result.failure, "") << "the run's last lines:\n" << result.TranscriptEnd();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PlayThroughLevelTest, ::testing::Range<size_t>(1, 10),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(kLevels[info.param - 1].scene);
                         });

}  // namespace
}  // namespace pimo::testing
