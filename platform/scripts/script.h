#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "platform/objects/component.h"
#include "platform/scripts/name.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script_state.h"
#include "platform/scripts/script_storage.h"

namespace platform {

class Input;
class InputState;
class Log;
class Random;
class Runtime;
class Time;

// A behaviour script: a component with lifecycle hooks, routines, delayed calls and messages.
// Hooks are protected virtuals; the engine calls them, nothing else should.
class Script : public Component {
public:
    // Between OnActivate and OnDeactivate: its object is active in the hierarchy and it is enabled.
    bool IsActiveAndEnabled() const { return IsLive(state_); }
    // Scripts of one size are kept side by side (see script_storage), so hook walks read neighbours.
    static void* operator new(std::size_t size) { return script_storage::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        script_storage::Free(memory, size);
    }
    // Over-aligned kinds keep the general allocator's alignment.
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* memory, std::size_t /*size*/, std::align_val_t alignment) noexcept {
        ::operator delete(memory, alignment);  // the unsized form: every compiler declares it
    }

    // The component's run, inline here for the hooks that read it every frame.
    inline Runtime& GetRuntime() const;

    // Starts a routine; its first step runs inside this call, up to its first wait. A routine started on
    // an object that is inactive or part of a template runs nothing (a warning says so) and gives a
    // finished handle.
    RoutineHandle StartRoutine(Routine routine);
    // Starts the routine operation of that name from this script's declaration.
    RoutineHandle StartRoutine(Name operation);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle routine) const;

    // Runs this script's operation of that name after `delaySeconds` of scaled time. Delayed calls end with
    // the object; deactivating it does not cancel them.
    void Invoke(Name operation, float delaySeconds);
    void CancelInvoke(Name operation);
    void CancelAllInvokes();
    bool IsInvoking(Name operation) const;

    // An object message: every component on the target that declares an operation of that name runs it
    // before this returns.
    void SendMessage(Name message);
    void SendMessage(GameObject& target, Name message);

protected:
    Script() = default;

    // Its object has joined the game: what else is in place by then is written at SceneGraph.
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnFirstFrame() {}
    // The defaults of the per-frame hooks mark themselves unused, so a script that does not override one
    // leaves that hook's list after its first call and costs nothing per frame from then on.
    virtual void OnFrame() { unusedHooks_ |= kFrameHook; }
    virtual void OnLateFrame() { unusedHooks_ |= kLateFrameHook; }
    virtual void OnOverlayDraw() { unusedHooks_ |= kOverlayHook; }
    virtual void OnPointerPress() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerRelease() {}
    virtual void OnSettingsEdited() {}
    virtual void OnSelectedGuideDraw() {}

    // The engine services a script reads most: inline (defined in runtime.h, which this header brings in
    // at its end), since hooks read them every frame.
    inline const Time& GetTime() const;
    inline const InputState& GetInput() const;
    inline Log& GetLog() const;
    inline Random& GetRandom() const;
    inline bool IsGameRunning() const;

private:
    friend class Runtime;  // the pointer, editing and guide hooks
    friend class ScriptLifecycle;
    friend class ScriptList;

    static constexpr uint8_t kFrameHook = 1;
    static constexpr uint8_t kLateFrameHook = 2;
    static constexpr uint8_t kOverlayHook = 4;

    // What the hook walks and the hooks themselves read every frame, next to the kind's own fields, so
    // that a small script costs a walk one cache line. The lists' own bookkeeping is theirs (ScriptList).
    // The state and the bits sit in the end of Component's layout, the run on the next word.
    ScriptState state_ = ScriptState::Unborn;
    uint8_t unusedHooks_ = 0;
    // Its object's run, kept here from its first lifecycle step on so that a hook's reads of time and
    // input do not go through the object; until then GetRuntime asks the object.
    Runtime* runtime_ = nullptr;
};

}  // namespace platform

// The inline services above need the whole Runtime, which itself needs Script: so it comes last.
#include "platform/runtime/runtime.h"      // IWYU pragma: export
#include "platform/scripts/script_runs.h"  // IWYU pragma: export
