/*
 * Adds the memory game's six script types to the registry passed in; a new type needs its header
 * above and an Add line below.
 */
#include "memory_game/kinds.h"

#include "memory_game/mrg_game_controller.h"
#include "memory_game/mrg_global_music.h"
#include "memory_game/mrg_load_level.h"
#include "memory_game/mrg_play_sound.h"
#include "memory_game/mrg_select_button.h"
#include "memory_game/mrg_toggle_sound.h"

namespace MemoryRepeatGame {

void RegisterMemoryGameKinds(platform::KindRegistry& kinds) {
    kinds.Add<MRGGameController>();
    kinds.Add<MRGPlaySound>();
    kinds.Add<MRGLoadLevel>();
    kinds.Add<MRGGlobalMusic>();
    kinds.Add<MRGSelectButton>();
    // Unlike the others, this type sits in the nested namespace Types.
    kinds.Add<Types::MRGToggleSound>();
}

}  // namespace MemoryRepeatGame
