#pragma once

namespace platform {
class KindRegistry;
}

namespace pimo {

// Every component kind a scene file of the game may name: the engine's own and each subsystem's.
void RegisterGameKinds(platform::KindRegistry& kinds);

}  // namespace pimo
