#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/problem.h"
#include "platform/scene_files/asset_catalog.h"
#include "platform/scene_files/scene_plan.h"
#include "platform/scripts/kind_registry.h"

namespace platform {

// A scene file, checked: either a plan that builds without fail, or every problem found in it.
struct SceneFileResult {
    std::optional<ScenePlan> plan;
    std::vector<Problem> problems;
    bool Ok() const { return plan.has_value(); }
};

// Scene files are JSON:
//
//   {"objects": [
//     {"name": "Canvas", "tag": "UI", "active": true, "position": [0, 0, 0],
//      "components": [{"kind": "TextLabel", "enabled": true, "settings": {"text": "Hello"}}],
//      "children": [...]},
//     {"name": "Star", "template": true, ...}]}
//
// An object's "position" is relative to its parent's, "active" (default true) is its own flag, and a
// component's "enabled" (default true) switches it. Settings are written by the names the kind declares, each
// as its kind of value: true/false, numbers, texts, [r, g, b, a] colours, [x, y] and [x, y, z] vectors,
// enumeration members by name, lists as JSON lists. References to objects are paths of names from a root of
// the same file ("Canvas/Start"), to components {"object": path, "kind": kind} (the kind may be left out: the
// object's first component that fits), to sprites and sound clips their ids in the game's asset list; null
// sets none. A callback list (a setting that is a list of lists) is a list of calls,
//   {"target": {"object": path, "kind": kind}, "operation": "Name", "argument": value}
// where the argument, when the operation takes one, is written as a value of that kind. Root objects
// marked "template" are never in play; scripts copy them.
SceneFileResult ParseSceneText(std::string_view text, std::string fileName, const KindRegistry& kinds,
                               const AssetCatalog& assets);

}  // namespace platform
