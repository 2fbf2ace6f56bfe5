#include "platform/scene_files/built_in_kinds.h"

#include "platform/objects/object_kinds.h"
#include "platform/physics/physics_kinds.h"
#include "platform/ui/widget_kinds.h"

namespace platform {

// Each layer registers the kinds it defines; this is their order in the engine's list.
void RegisterBuiltInKinds(KindRegistry& kinds) {
    RegisterUiKinds(kinds);
    RegisterMediaKinds(kinds);
    RegisterStateMachineKinds(kinds);
    RegisterObjectKinds(kinds);
    RegisterPhysicsKinds(kinds);
    RegisterGalleryKinds(kinds);
}

}  // namespace platform
