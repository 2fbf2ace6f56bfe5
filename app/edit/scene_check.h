#pragma once

#include <string>

#include "platform/scene_files/scene_file.h"

namespace platform {
struct GamePlan;
}

namespace pimo {

// One of the game's scene files, read from its edited text as `pimo check` reads it from disk: the scene
// file's own rules, then what needs the rest of the game (its state machines' states, the scene names its
// settings give), each problem placed at its line. A plan only when there is no problem.
platform::SceneFileResult CheckSceneText(const std::string& text, const std::string& fileName,
                                         const platform::GamePlan& game, const platform::KindRegistry& kinds);

}  // namespace pimo
