#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/window/screen_player.h"

namespace pimo::testing {

// The demo game's levels as a child plays them from what is drawn, shared by the runs that play them.

constexpr const char* kMenu = "PimoStartMenu";

// One level of the start menu: the scene its button opens, how a child wins it from what is drawn, the
// text that shows the win and, while the demo's content does not let a child win it yet, the change it
// waits for.
struct Level {
    const char* scene;
    const char* button;  // the level button's text on the start menu
    void (*win)(ScreenPlayer&);
    const char* won;       // drawn once the level is won, and for a while after
    const char* leave;     // the picture of the button home after the win; null: the menu comes by itself
    const char* waitsFor;  // empty: playable on the content as it is
};

// The nine levels, level 1 first.
const std::vector<Level>& DemoLevels();
const std::filesystem::path& DemoGameFile();

// Whether the level waits for a content change; PIMO_PLAY_WAITING=1 plays it anyway, to see how far it
// gets.
bool Waits(const Level& level);

// In the level's scene: wins it, and sees the win stay on the screen for a while.
void WinLevel(ScreenPlayer& player, const Level& level);
// At the start menu with levels up to `number` (1 first) open: taps the level's button, wins it and is
// back at the menu with the next level open.
void PlayLevel(ScreenPlayer& player, size_t number);

// A child's run with the seed, unless PIMO_PLAY_SEED=N plays with other hands (another child's errors),
// to see how often a level is won.
ScreenRunOptions ChildRun(uint64_t seed);

}  // namespace pimo::testing
