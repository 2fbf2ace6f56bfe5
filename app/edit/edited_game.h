#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/problem.h"

namespace platform {
class KindRegistry;
struct GamePlan;
}  // namespace platform

namespace pimo {

// The game around the scene being edited: what its checks and a play of it need. Without a game (it did
// not read) the scene is open read-only, with the problems of that read.
struct EditedGame {
    const platform::GamePlan* game = nullptr;
    const platform::KindRegistry* kinds = nullptr;
    std::string sceneFile;  // the scene's file as problems name it
    std::vector<platform::Problem> readProblems;
    // A play starts from a copy of the player's stored settings and stores into the copy only.
    std::filesystem::path playerSettings;
    std::filesystem::path playSettings;
    bool fixedSteps = false;  // a counted session plays at the fixed frame time, silent
};

}  // namespace pimo
