#pragma once

#include <string>

#include "platform/media/sound_source.h"
#include "platform/objects/entity.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"

namespace MemoryRepeatGame {

// A pad button's own sound, played once over whatever the shared sound source plays: on every click of
// the button it sits on, whenever the game controller plays or presses that button, and, if asked, each
// time its object becomes active.
class MRGPlaySound : public platform::Script {
    PIMO_COMPONENT(MRGPlaySound)
    static void Declare(platform::Declaration<MRGPlaySound>& declaration);

    const platform::SoundClip* sound = nullptr;
    bool playOnStart = false;
    bool playOnClick = true;
    std::string soundSourceTag = "Sound";

    void PlaySound();

protected:
    void OnActivate() override;
    void OnFirstFrame() override;

private:
    platform::Ref<platform::SoundSource> soundSource_;
    // The sound source is looked up on the first frame, which comes after the first activation: a sound
    // asked for then waits for the lookup instead of being lost.
    bool playAfterLookup_ = false;
    bool lookedUp_ = false;
};

}  // namespace MemoryRepeatGame
