#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/scene_files/game_file.h"
#include "platform/scripts/kind_registry.h"

namespace pimo {

// Reads a game as a run plays it: the game file, and the file of the scene the run starts in (`start`, or
// the first scene when empty), so that a start scene with problems stops the run before anything opens.
// Every other scene file is read when its scene loads. Nothing, with the problems one a line in
// `problems`, when the game file or the start scene has any; a start the game has no scene of is left to
// the caller to tell.
std::optional<platform::GamePlan> ReadGameToPlay(const std::filesystem::path& gameFile,
                                                 const platform::KindRegistry& kinds, std::string_view start,
                                                 std::string& problems);
// The same for a command: the problems, if any, written to `problems`.
std::optional<platform::GamePlan> ReadGameToPlay(const std::filesystem::path& gameFile,
                                                 const platform::KindRegistry& kinds, std::string_view start,
                                                 std::ostream& problems);

}  // namespace pimo
