#pragma once

#include <cstdint>

namespace MemoryRepeatGame {

// How the memory game is played. Every mode draws its notes the same way.
enum class GameMode : int32_t {
    Normal = 0,    // the player repeats each sequence without help
    VeryEasy = 1,  // as Normal, and the button of the next expected note shows its hint image
    AIDemo = 2,    // the game repeats each sequence itself; the pad never opens to the player
};

}  // namespace MemoryRepeatGame
