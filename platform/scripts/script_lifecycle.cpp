#include "platform/scripts/script_lifecycle.h"

#include <typeinfo>

#include "platform/objects/game_object.h"
#include "platform/scripts/routine_scheduler.h"
#include "platform/scripts/script.h"

namespace platform {

ScriptLifecycle::ScriptLifecycle(RunMode mode, RoutineScheduler& routines)
    : mode_(mode),
      routines_(routines),
      newcomers_(0, places_),
      frameScripts_(1, places_),
      lateFrameScripts_(2, places_),
      overlayScripts_(3, places_) {}

void ScriptLifecycle::RefreshTree(GameObject& object) {
    const bool active = object.activeSelf_ && !object.pendingDestroyNow_ &&
                        (object.parent_ == nullptr || object.parent_->activeInHierarchy_);
    if (active == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = active;
    if (object.inPlay_) {
        // By index: a hook may add components to the object it runs on.
        for (size_t index = 0; index < object.components_.size(); ++index) {
            Component& component = *object.components_[index];
            if (auto* script = dynamic_cast<Script*>(&component)) {
                Refresh(*script);
            } else {
                component.OnObjectActiveChanged();
            }
        }
    }
    for (size_t index = 0; index < object.children_.size(); ++index) {
        RefreshTree(*object.children_[index]);
    }
}

void ScriptLifecycle::Refresh(Script& script) {
    GameObject& object = script.Object();
    // While a scene is edited only the kinds that ask for it run at all.
    if (!object.inPlay_ || (!IsPlaying() && !script.Type().RunsWhileEditing())) {
        return;
    }
    script.runtime_ = object.runtime_;
    // The state moves before each hook runs, so a hook that switches its own object finds it current.
    if (script.state_ == ScriptState::Unborn && object.activeInHierarchy_) {
        script.state_ = ScriptState::Asleep;
        script.OnCreate();
    }
    const bool live = object.activeInHierarchy_ && script.Enabled() && script.state_ != ScriptState::Unborn;
    if (live != IsLive(script.state_)) {
        if (live) {
            script.state_ = HasStarted(script.state_) ? ScriptState::Awake : ScriptState::Newcomer;
            script.OnActivate();
            if (IsLive(script.state_)) {
                Enlist(script);
            }
            return;
        }
        script.state_ = HasStarted(script.state_) ? ScriptState::Resting : ScriptState::Asleep;
        Delist(script);
        script.OnDeactivate();
    }
    if (!object.activeInHierarchy_) {
        // Routines end with their object's activity, even those of a script already switched off;
        // switching only the script off leaves them running.
        routines_.StopAll(script);
    }
}

void ScriptLifecycle::Forget(Script& script) {
    Delist(script);
    places_.Forget(script);
}

void ScriptLifecycle::Enlist(Script& script) {
    if (script.state_ == ScriptState::Newcomer) {
        newcomers_.Add(script);
        return;
    }
    // The kind's own runs when the script is exactly of its declared kind; else the virtual hooks.
    const ScriptHookCalls& kind = script.Type().HookCalls();
    const bool exact = kind.exactType != nullptr && *kind.exactType == typeid(script);
    if (!(script.unusedHooks_ & Script::kFrameHook)) {
        frameScripts_.Add(script, exact ? kind.frame : &ScriptList::RunOf<&VirtualFrame>);
    }
    if (!(script.unusedHooks_ & Script::kLateFrameHook)) {
        lateFrameScripts_.Add(script, exact ? kind.lateFrame : &ScriptList::RunOf<&VirtualLateFrame>);
    }
    if (!(script.unusedHooks_ & Script::kOverlayHook)) {
        overlayScripts_.Add(script, exact ? kind.overlay : &ScriptList::RunOf<&VirtualOverlay>);
    }
}

void ScriptLifecycle::VirtualFrame(Script& script) {
    script.OnFrame();
}

void ScriptLifecycle::VirtualLateFrame(Script& script) {
    script.OnLateFrame();
}

void ScriptLifecycle::VirtualOverlay(Script& script) {
    script.OnOverlayDraw();
}

void ScriptLifecycle::Delist(Script& script) {
    newcomers_.Remove(script);
    frameScripts_.Remove(script);
    lateFrameScripts_.Remove(script);
    overlayScripts_.Remove(script);
}

void ScriptLifecycle::RunFirstFrames() {
    // Scripts that join during this pass (made by a newcomer's OnFirstFrame) have theirs next frame.
    newcomers_.Walk(WalkReach::ListAtStart, [&](Script& script) {
        newcomers_.Remove(script);
        if (script.state_ != ScriptState::Newcomer) {
            return;
        }
        script.state_ = ScriptState::Awake;
        script.OnFirstFrame();
        if (script.state_ == ScriptState::Awake) {
            Enlist(script);
        }
    });
}

// The per-frame passes: each script that is past its first frame and live at its turn gets the call, one
// whose kind leaves the hook to its default drops out of the list after that. The walk reaches scripts
// listed while it runs, so one switched on (or off and on again) during the pass still has its turn in it.
void ScriptLifecycle::RunFrame() {
    frameScripts_.WalkRuns(Script::kFrameHook);
}

void ScriptLifecycle::RunLateFrame() {
    // No OnLateFrame without that frame's OnFrame: a script switched on after the OnFrame pass (by a
    // routine, a delayed call or another OnLateFrame) begins with the next frame.
    lateFrameScripts_.WalkRuns(Script::kLateFrameHook, &frameScripts_, Script::kFrameHook);
}

void ScriptLifecycle::RunOverlay() {
    overlayScripts_.WalkRuns(Script::kOverlayHook);
}

}  // namespace platform
