#pragma once

#include "interactions/drag_and_snap/class_locked_piece.h"
#include "platform/runtime/runtime.h"

// A drag-and-snap piece whose lock is shared by every Drag1 (see ClassLockedPiece).
class Drag1 final : public ClassLockedPiece {
    PIMO_COMPONENT(Drag1)
    static void Declare(platform::Declaration<Drag1>& declaration) {
        declaration.Field("A1Place", &Drag1::A1Place)
            .Means("the object whose position is where this piece snaps; every Drag1 shares one lock");
    }

    platform::Ref<platform::GameObject> A1Place;

    // The class-wide `locked` of Drag1 in this run (class-level, hence the runtime).
    static bool IsLocked(platform::Runtime& runtime) { return runtime.PerRun<Lock1>().IsSet(runtime); }

protected:
    const platform::GameObject* Place() const override { return A1Place.Get(); }
    interactions::SceneWideLock& Lock() override { return GetRuntime().PerRun<Lock1>(); }

private:
    struct Lock1 : interactions::SceneWideLock {};
};
