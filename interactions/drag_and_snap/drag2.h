#pragma once

#include "interactions/drag_and_snap/class_locked_piece.h"
#include "platform/runtime/runtime.h"

// A drag-and-snap piece whose lock is shared by every Drag2 (see ClassLockedPiece).
class Drag2 final : public ClassLockedPiece {
    PIMO_COMPONENT(Drag2)
    static void Declare(platform::Declaration<Drag2>& declaration) {
        declaration.Field("B1Place", &Drag2::B1Place)
            .Means("the object whose position is where this piece snaps; every Drag2 shares one lock");
    }

    platform::Ref<platform::GameObject> B1Place;

    // The class-wide `locked` of Drag2 in this run (class-level, hence the runtime).
    static bool IsLocked(platform::Runtime& runtime) { return runtime.PerRun<Lock2>().IsSet(runtime); }

protected:
    const platform::GameObject* Place() const override { return B1Place.Get(); }
    interactions::SceneWideLock& Lock() override { return GetRuntime().PerRun<Lock2>(); }

private:
    struct Lock2 : interactions::SceneWideLock {};
};
