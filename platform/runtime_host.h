#pragma once

#include <string_view>

#include "platform/runtime.h"

namespace platform {

// What only the program that hosts a run (the runner, a test) may do, and never a script: load a scene at
// once, which frees whatever the old scene held. Outside a frame and outside a scene load it loads before
// returning; otherwise it waits for the frame's load step like Runtime::LoadScene.
class RuntimeHost {
public:
    explicit RuntimeHost(Runtime& runtime) : runtime_(runtime) {}
    bool LoadSceneNow(std::string_view name) { return runtime_.LoadSceneNow(name); }

private:
    Runtime& runtime_;
};

}  // namespace platform
