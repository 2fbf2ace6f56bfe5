#pragma once

namespace platform {

class KindRegistry;

// Every component kind the engine itself provides: UI, media, the state machine, the camera and the
// 2D colliders.
void RegisterBuiltInKinds(KindRegistry& kinds);

}  // namespace platform
