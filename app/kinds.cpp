#include "app/kinds.h"

#include "interactions/kinds.h"
#include "memory_game/kinds.h"
#include "platform/scene_files/built_in_kinds.h"
#include "platform/scripts/kind_registry.h"
#include "progress/kinds.h"
#include "screen_effects/kinds.h"
#include "timing_bar/kinds.h"

namespace pimo {

// The one place the program learns of component kinds. Each subsystem library adds its own here with its
// Register...Kinds(kinds) function as it lands.
void RegisterGameKinds(platform::KindRegistry& kinds) {
    platform::RegisterBuiltInKinds(kinds);
    RegisterTimingBarKinds(kinds);
    RegisterScreenEffectsKinds(kinds);
    RegisterProgressKinds(kinds);
    MemoryRepeatGame::RegisterMemoryGameKinds(kinds);
    interactions::RegisterInteractionsKinds(kinds);
}

}  // namespace pimo
