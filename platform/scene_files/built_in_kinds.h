#pragma once

namespace platform {

class KindRegistry;

// Every component kind the engine itself provides: UI, media, the state machine, the camera, 2D colliders
// and the level gallery.
void RegisterBuiltInKinds(KindRegistry& kinds);

}  // namespace platform
