#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;
class Runtime;
class SceneGraph;
class SoundManager;

// Builds one scene's objects into the runtime.
using SceneBuilder = std::function<void(Runtime&)>;
// Makes a scene ready to build, before the scene in play goes (a scene file read only when it loads): false
// when it cannot be built, having told why in the runtime's log.
using ScenePreparer = std::function<bool(Runtime&)>;

struct SceneInfo {
    std::string name;
    int32_t index = 0;
};

// The game's scenes in order, the one in play, and the load asked for.
class SceneLoader {
public:
    SceneLoader(Log& log, SceneGraph& graph, SoundManager& sounds)
        : log_(log), graph_(graph), sounds_(sounds) {}

    // A scene's index is its place in this list. `prepare`, when given, runs before each load of it.
    void AddScene(std::string name, SceneBuilder builder, ScenePreparer prepare = {});
    std::vector<SceneInfo> Scenes() const;
    // Asks for the scene to replace the current one at the next load step. A name that is not in the
    // scene list asks for nothing (a warning says so) and gives false.
    bool Request(std::string_view name);
    bool IsLoading() const { return loading_; }
    bool HasRequest() const { return pending_.has_value(); }
    // The scene asked for; empty with none.
    std::string_view RequestedName() const {
        return pending_ ? std::string_view(scenes_[*pending_].info.name) : std::string_view();
    }
    // Makes the scene asked for ready to build. When it cannot be, the request is dropped with a warning
    // and the scene in play goes on: false.
    bool PrepareRequest(Runtime& runtime);
    // Replaces the scene with the one asked for, if any: every object that does not survive scene loads
    // goes at once, the new scene is built, and it joins the game as one.
    void RunLoad(Runtime& runtime);

    const std::string& ActiveName() const { return activeName_; }
    int32_t ActiveIndex() const { return activeIndex_; }
    uint64_t LoadCount() const { return loadCount_; }

private:
    struct Scene {
        SceneInfo info;
        SceneBuilder builder;
        ScenePreparer prepare;
    };

    Log& log_;
    SceneGraph& graph_;
    SoundManager& sounds_;
    std::vector<Scene> scenes_;
    std::optional<size_t> pending_;
    std::string activeName_;
    int32_t activeIndex_ = -1;
    uint64_t loadCount_ = 0;
    bool loading_ = false;
};

}  // namespace platform
