#pragma once

#include <string>
#include <vector>

#include "platform/files/problem.h"
#include "platform/scene_files/scene_plan.h"

namespace platform {

// Every text setting declared as naming a scene, as the plan will set it (the file's value, or the kind's
// default), against the game's scene names: a name the game lacks is a problem with the nearest name, told
// before the game runs instead of when a button is pressed. An empty name means none and is not checked.
// Problems carry the JSON path of the setting (or of its component, for a default); no line yet.
void CheckSceneNames(const ScenePlan& plan, const std::vector<std::string>& sceneNames,
                     std::vector<Problem>& problems);

}  // namespace platform
