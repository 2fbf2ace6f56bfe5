/*
 * Reads the game file with the reading of scenes put off, then reads the one scene play starts in
 * and stores its plan in the game; the stream overload wraps the string one.
 */
#include "app/game_to_play.h"

#include <vector>

namespace pimo {

std::optional<platform::GamePlan> ReadGameToPlay(const std::filesystem::path& gameFile,
                                                 const platform::KindRegistry& kinds, std::string_view start,
                                                 std::string& problems) {
    platform::GameFileResult read =
        platform::ReadGameFile(gameFile, kinds, nullptr, platform::SceneReading::OnLoad);
    if (!read.Ok()) {
        problems = platform::FormatProblems(read.problems);
        return std::nullopt;
    }
    platform::GamePlan& game = *read.game;
    // This view may point into game.scenes; the loop below changes only the scenes' plans, so it
    // stays valid.
    const std::string_view name = start.empty() ? std::string_view(game.scenes.front().name) : start;
    for (platform::GameScene& scene : game.scenes) {
        if (scene.name != name) {
            continue;
        }
        std::vector<platform::Problem> found;
        scene.plan = platform::ReadGameScene(game, scene, found);
        if (!scene.plan) {
            problems = platform::FormatProblems(found);
            return std::nullopt;
        }
        // Scenes that share its file load from the same plan.
        for (platform::GameScene& other : game.scenes) {
            if (other.path == scene.path) {
                other.plan = scene.plan;
            }
        }
        // Only the first scene of that name is read. When none matches, the loop runs out and the
        // game is returned without a start plan.
        break;
    }
    return std::move(read.game);
}

std::optional<platform::GamePlan> ReadGameToPlay(const std::filesystem::path& gameFile,
                                                 const platform::KindRegistry& kinds, std::string_view start,
                                                 std::ostream& problems) {
    // The string argument picks the overload above, and the stream is written to only when there
    // is no game to return.
    std::string unplayable;
    std::optional<platform::GamePlan> game = ReadGameToPlay(gameFile, kinds, start, unplayable);
    if (!game) {
        problems << unplayable;
    }
    return game;
}

}  // namespace pimo
