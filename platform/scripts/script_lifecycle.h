#pragma once

#include <cstdint>

#include "platform/scripts/run_mode.h"
#include "platform/scripts/script_list.h"

namespace platform {

class GameObject;
class RoutineScheduler;
class Script;

// Moves every script through its life (see ScriptState) as its object joins the game, goes active or
// inactive, and as the script is switched; and runs the per-frame hooks from one list per hook.
class ScriptLifecycle {
public:
    // Out of line: the runtime's header, which holds one, is brought in by the script's own header.
    ScriptLifecycle(RunMode mode, RoutineScheduler& routines);
    ScriptLifecycle(const ScriptLifecycle&) = delete;
    ScriptLifecycle& operator=(const ScriptLifecycle&) = delete;

    bool IsPlaying() const { return mode_ == RunMode::Playing; }

    // After the object's own flag, its parent or its being torn down changed: every script of the tree
    // follows, and the built-in components hear of their object's new activity.
    void RefreshTree(GameObject& object);
    // Brings one script of an object in play in line with its object and its own switch: OnCreate the
    // first time its object is active, then OnActivate or OnDeactivate as it goes live or not.
    void Refresh(Script& script);
    // The script is being destroyed: it leaves every hook list.
    void Forget(Script& script);

    // The frame's hook passes, in the order the runtime's frame calls them.
    void RunFirstFrames();
    void RunFrame();
    void RunLateFrame();
    void RunOverlay();

private:
    void Enlist(Script& script);
    void Delist(Script& script);
    // The hooks of a script whose type is not exactly its declared kind: virtual calls.
    static void VirtualFrame(Script& script);
    static void VirtualLateFrame(Script& script);
    static void VirtualOverlay(Script& script);

    RunMode mode_;
    RoutineScheduler& routines_;
    HookPlaceTable places_;
    ScriptList newcomers_;
    ScriptList frameScripts_;
    ScriptList lateFrameScripts_;
    ScriptList overlayScripts_;
};

}  // namespace platform
