#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "platform/runtime/runtime.h"

namespace platform {

// What only the program that hosts a run (the runner, a test) may do, and never a script: load a scene at
// once, which frees whatever the old scene held. Outside a frame and outside a scene load it loads before
// returning; otherwise it waits for the frame's load step like Runtime::LoadScene.
class RuntimeHost {
public:
    explicit RuntimeHost(Runtime& runtime) : runtime_(runtime) {}
    bool LoadSceneNow(std::string_view name) { return runtime_.LoadSceneNow(name); }
    // Called at each load step that replaces the scene, before the scene that is left goes, when all of
    // its frame's work is done: what it shows then is what the scene would have shown at this frame. The
    // renderer keeps that picture to fade out from (SceneRenderer::KeepForFade). Empty calls nothing.
    void BeforeSceneLoad(std::function<void()> look) { runtime_.SetBeforeSceneLoad(std::move(look)); }
    // Asked at each load step with a scene asked for: false keeps the request waiting, and the scene in
    // play goes on, until a later step finds it ready (a browser still fetching the scene's files). A newer
    // request replaces the waiting one. Empty: every scene is ready.
    void HoldSceneLoadsUntil(std::function<bool(std::string_view)> ready) {
        runtime_.SetSceneReady(std::move(ready));
    }

private:
    Runtime& runtime_;
};

}  // namespace platform
