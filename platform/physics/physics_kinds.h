#pragma once

namespace platform {

class KindRegistry;

// The 2D colliders, as scene files name them.
void RegisterPhysicsKinds(KindRegistry& kinds);

}  // namespace platform
