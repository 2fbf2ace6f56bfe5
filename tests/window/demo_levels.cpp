#include "tests/window/demo_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace pimo::testing {
namespace {

const std::filesystem::path kGame =
    std::filesystem::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                    : PIMO_SOURCE_FALLBACK) /
    "games/pimo/game.json";

constexpr int kTries = 5;  // a child wins each level within a few tries
// A win stays on the screen at least this long, in game seconds, before any scene change.
constexpr double kWinShown = 2.0;

// A timing bar as a child plays it: start, tap while the marker is over the zone, and after a miss
// start again, until the result says the game was won.
struct TimingBar {
    const char* start;              // the button that starts a try
    const char* won;                // the result that says the game was won
    std::vector<const char*> lost;  // the results of a try that was not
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
    const int32_t progress = player.StoredInt("levelAt");
    for (int attempt = 1; !sees(bar.won); ++attempt) {
        if (attempt > kTries) {
            player.Fail("no win in " + std::to_string(kTries) + " tries");
        }
        if (attempt > 1 && player.StoredInt("levelAt") != progress) {
            player.Fail("a missed try changed the stored progress to " +
                        std::to_string(player.StoredInt("levelAt")));
        }
        player.Tap(Seen::Text(bar.start));
        if (!player.Within(2.0, [&] { return !ended(); })) {
            player.Fail(std::string("tapping '") + bar.start + "' started no new try");
        }
        player.PlayTimingBar(Seen::SliderHandle(), Seen::Picture("SuccessZone"), ended, 120.0);
    }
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

// Taps the thing, and again as a child tries again, until `done`.
void TapUntil(ScreenPlayer& player, const Seen& what, const std::function<bool()>& done) {
    for (int attempt = 1; !done(); ++attempt) {
        if (attempt > kTries) {
            player.Fail("tapping " + what.Describe() + " did nothing in " + std::to_string(kTries) +
                        " tries");
        }
        player.Tap(what);
        player.Within(0.5, done);
    }
}

// The texts a timing bar shows after a try that missed.
const std::vector<const char*> kMissed = {"So close! Try again", "Oops! Try again"};

const std::vector<Level> kLevels = {
    {"MiningMinigame", "1",
     [](ScreenPlayer& p) {
         WinTimingBar(p, {"Dig!", "You found the gold!", kMissed});
     },
     "You found the gold!", nullptr, ""},
    {"FishingMinigame", "2",
     [](ScreenPlayer& p) {
         WinTimingBar(p,
                      {"Cast!", "You caught a trout!", {"So close! Try again", "It swam away! Try again"}});
     },
     "You caught a trout!", nullptr, ""},
    {"CookingMinigame", "3",
     [](ScreenPlayer& p) {
         WinTimingBar(p, {"Cook!", "Yummy strawberries!", kMissed});
     },
     "Yummy strawberries!", nullptr, ""},
    {"MochiPounding", "4",
     [](ScreenPlayer& p) {
         WinTimingBar(p, {"Pound!", "Soft mochi!", kMissed});
     },
     "Soft mochi!", nullptr, ""},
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
     },
     "You played the whole tune!", "HomeIcon", ""},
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
     },
     "Well done!", nullptr, ""},
    {"Feeding", "7",
     [](ScreenPlayer& p) {
         // Each bite: the food the plate shows, dragged to the girl's face until the plate shows less. The
         // apple's last bite leaves its core, which is not food.
         for (const char* food : {"CakeFourSlices", "CakeThreeSlices", "CakeTwoSlices", "CakeOneSlice",
                                  "AppleWhole", "AppleBitten"}) {
             DragUntil(p, Seen::Picture(food), Seen::Picture("FeedingGirl"),
                       [&] { return !p.Sees(Seen::Picture(food)); });
         }
     },
     "Yummy, all gone!", nullptr, ""},
    {"HiddenItems", "8",
     [](ScreenPlayer& p) {
         for (const char* item : {"HiddenShell", "HiddenStarfish", "HiddenCrab", "HiddenPearl"}) {
             // Part of a thing may lie under another: a tap there finds nothing, and the child taps again.
             TapUntil(p, Seen::Picture(item), [&] { return !p.Sees(Seen::Picture(item)); });
         }
     },
     "You found them all!", nullptr, ""},
    {"ButtonPress", "9",
     [](ScreenPlayer& p) {
         // Whichever button the child likes, five times.
         const char* buttons[] = {"ButtonRed", "ButtonGreen", "ButtonBlue"};
         for (int press = 0; press < 5; ++press) {
             p.Tap(Seen::Picture(buttons[static_cast<size_t>(p.Uniform(0.0, 2.999))]));
         }
     },
     "Hooray!", nullptr, ""},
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

}  // namespace

const std::vector<Level>& DemoLevels() {
    return kLevels;
}

const std::filesystem::path& DemoGameFile() {
    return kGame;
}

bool Waits(const Level& level) {
    const char* playAll = std::getenv("PIMO_PLAY_WAITING");
    return *level.waitsFor != '\0' && (playAll == nullptr || std::string(playAll) != "1");
}

void WinLevel(ScreenPlayer& player, const Level& level) {
    player.WaitUntilShown();
    level.win(player);
    player.WaitFor(Seen::Text(level.won), 3.0);
    const double wonAt = player.GameSeconds();
    if (player.Within(kWinShown, [&] { return !player.Sees(Seen::Text(level.won)); })) {
        player.Fail(std::string("the win '") + level.won + "' went after " +
                    std::to_string(player.GameSeconds() - wonAt) + " s");
    }
}

void PlayLevel(ScreenPlayer& player, size_t number) {
    const Level& level = kLevels[number - 1];
    ExpectMenuOpensUpTo(player, number);
    player.Tap(Seen::Text(level.button));
    player.WaitForScene(level.scene, 3.0);
    WinLevel(player, level);
    if (level.leave != nullptr) {
        player.Tap(Seen::Picture(level.leave));
    }
    player.WaitForScene(kMenu, 10.0);
    if (number < kLevels.size() && player.StoredInt("levelAt") < static_cast<int32_t>(number + 1)) {
        player.Fail("after level " + std::to_string(number) + " the stored progress is " +
                    std::to_string(player.StoredInt("levelAt")));
    }
    ExpectMenuOpensUpTo(player, std::min(number + 1, kLevels.size()));
}

ScreenRunOptions ChildRun(uint64_t seed) {
    ScreenRunOptions options;
    const char* other = std::getenv("PIMO_PLAY_SEED");
    options.hands.seed = other != nullptr ? std::strtoull(other, nullptr, 10) : seed;
    return options;
}

}  // namespace pimo::testing
