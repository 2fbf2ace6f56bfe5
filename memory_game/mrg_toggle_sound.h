#pragma once

#include <string>

#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/scripts/script.h"

namespace MemoryRepeatGame::Types {

// A sound on/off toggle: sets the volume of a sound source, shows its state by the opacity of its own UI
// image (opaque when on), and keeps the volume in the stored settings between runs.
class MRGToggleSound : public platform::Script {
    PIMO_COMPONENT(MRGToggleSound)
    static void Declare(platform::Declaration<MRGToggleSound>& declaration);

    std::string soundObjectTag = "Sound";
    platform::Ref<platform::GameObject> soundObject;
    std::string playerPref = "SoundVolume";
    float volumeOn = 1.0f;
    float volumeOff = 0.0f;

    // Stores the volume in force, shows it on the image and applies it to the sound source.
    void SetSound();
    void ToggleSound();
    // Starts the sound source's own clip from its beginning.
    void StartSound();

protected:
    void OnCreate() override;

private:
    void FindSoundObject();

    float currentState_ = 1.0f;
};

}  // namespace MemoryRepeatGame::Types
