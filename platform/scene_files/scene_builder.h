#pragma once

#include <vector>

#include "platform/scene_files/scene_plan.h"

namespace platform {

class GameObject;
class Runtime;

// Makes a checked scene's objects in the runtime, with their components and settings filled before any of
// them joins the game, so their scripts' OnCreate already sees what the file set. Call it from a scene
// builder or between frames. Returns the objects in the plan's order.
std::vector<GameObject*> BuildScene(const ScenePlan& plan, Runtime& runtime);

}  // namespace platform
