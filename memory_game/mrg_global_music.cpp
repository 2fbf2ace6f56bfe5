#include "memory_game/mrg_global_music.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace MemoryRepeatGame {

void MRGGlobalMusic::Declare(platform::Declaration<MRGGlobalMusic>& declaration) {
    declaration.Field("musicTag", &MRGGlobalMusic::musicTag)
        .Means(
            "tag of the music objects; a later scene's tagged music object gives way to the one already "
            "playing");
    declaration.State("instanceTime", &MRGGlobalMusic::instanceTime_)
        .Means("kept for scenes that read it; nothing advances it, so it stays 0");
}

void MRGGlobalMusic::OnCreate() {
    // The newcomer yields to a music object that already stayed: one kept from an earlier scene, or one of
    // its own scene whose OnCreate came first. A whole scene joins before any OnCreate runs, so objects
    // made together see each other; only one that has stayed is a reason to leave, or several made
    // together would all go. A tagged object without this script, or this object itself, is no reason
    // either, or there would be no music at all.
    platform::Runtime& runtime = GetRuntime();
    for (platform::GameObject* tagged : runtime.FindAllWithTag(musicTag)) {
        if (tagged == &Object() || tagged->IsBeingDestroyed()) {
            continue;
        }
        const auto* other = tagged->GetComponent<MRGGlobalMusic>();
        if (other != nullptr && other->stayed_) {
            runtime.Destroy(Object());
            return;
        }
    }
    stayed_ = true;
}

void MRGGlobalMusic::OnFirstFrame() {
    Object().SurviveSceneLoads();
}

}  // namespace MemoryRepeatGame
