#include "memory_game/mrg_global_music.h"

#include "platform/game_object.h"
#include "platform/runtime.h"

namespace MemoryRepeatGame {

void MRGGlobalMusic::Declare(platform::Declaration<MRGGlobalMusic>& declaration) {
    declaration.Field("musicTag", &MRGGlobalMusic::musicTag);
    declaration.State("instanceTime", &MRGGlobalMusic::instanceTime_);
}

void MRGGlobalMusic::OnCreate() {
    // The newcomer yields to a music object that is already in play. Objects join the game one after
    // another, so of several made together the first finds no other and stays; a tagged object without
    // this script, or this object itself, is no reason to leave, or there would be no music at all.
    platform::Runtime& runtime = GetRuntime();
    for (platform::GameObject* tagged : runtime.FindAllWithTag(musicTag)) {
        if (tagged == &Object() || tagged->IsBeingDestroyed()) {
            continue;
        }
        if (tagged->GetComponent<MRGGlobalMusic>() != nullptr) {
            runtime.Destroy(Object());
            return;
        }
    }
}

void MRGGlobalMusic::OnFirstFrame() {
    Object().SurviveSceneLoads();
}

}  // namespace MemoryRepeatGame
