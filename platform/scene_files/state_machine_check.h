#pragma once

#include <string>
#include <vector>

#include "platform/files/problem.h"
#include "platform/scene_files/scene_plan.h"

namespace platform {

// What the generic checks cannot see in an authored state machine, which would otherwise show only as a
// warning once the game runs: a machine's initial state, or a transition's end, that is no state on its
// object; a state name given twice; states or transitions with no machine. (A state's scene to load is a
// setting that names a scene, checked with every other.) Problems name the file and the JSON path of the
// setting; the game's reader finds their line.
void CheckStateMachines(const ScenePlan& plan, std::vector<Problem>& problems);

}  // namespace platform
