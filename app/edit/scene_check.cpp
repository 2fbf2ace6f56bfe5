/*
 * Parses one scene's edited text into a plan, then runs the state machine and scene name checks on
 * that plan, all adding to one problem list, and withholds the plan when either of them objects.
 */
#include "app/edit/scene_check.h"

#include <vector>

#include "platform/scene_files/game_file.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/scene_name_check.h"
#include "platform/scene_files/state_machine_check.h"

namespace pimo {

platform::SceneFileResult CheckSceneText(const std::string& text, const std::string& fileName,
                                         const platform::GamePlan& game,
                                         const platform::KindRegistry& kinds) {
    platform::SceneFileResult result = platform::ParseSceneText(text, fileName, kinds, game.catalog);
    if (!result.Ok()) {
        return result;
    }
    std::vector<std::string> sceneNames;
    for (const platform::GameScene& scene : game.scenes) {
        sceneNames.push_back(scene.name);
    }
    // Marks where the plan checks' own problems start: with 1 entry left by parsing and 2 added,
    // first is 1 and the size 3, so the plan goes.
    const size_t first = result.problems.size();
    platform::CheckStateMachines(*result.plan, result.problems);
    platform::CheckSceneNames(*result.plan, sceneNames, result.problems);
    // The checks made on the plan find their lines in the text.
    platform::PlaceProblems(text, result.problems, first);
    if (result.problems.size() > first) {
        result.plan.reset();
    }
    return result;
}

}  // namespace pimo
