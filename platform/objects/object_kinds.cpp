/*
 * Makes the camera component kind known to a registry passed in.
 */
#include "platform/objects/object_kinds.h"

#include "platform/objects/camera.h"
#include "platform/scripts/kind_registry.h"

namespace platform {

void RegisterObjectKinds(KindRegistry& kinds) {
    kinds.Add<Camera>();
}

}  // namespace platform
