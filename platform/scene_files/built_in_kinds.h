#pragma once

namespace platform {

class KindRegistry;

// Every component kind the engine itself provides: UI, media and the state machine.
void RegisterBuiltInKinds(KindRegistry& kinds);

}  // namespace platform
