/*
 * Switches a sound source between two volumes and keeps the choice in the stored settings.
 * OnCreate settles the starting volume in currentState_, and ToggleSound flips it; both then call
 * SetSound, which carries that one value to the settings, the image and the source.
 */
#include "memory_game/mrg_toggle_sound.h"

#include "platform/media/sound_source.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_image.h"

namespace MemoryRepeatGame::Types {

namespace {
// Opacity of the toggle's image while the sound is not at its "on" volume.
constexpr float kOffOpacity = 0.5f;
}  // namespace

void MRGToggleSound::Declare(platform::Declaration<MRGToggleSound>& declaration) {
    declaration.Field("soundObjectTag", &MRGToggleSound::soundObjectTag)
        .Means("tag used to find soundObject when it is unset; empty means no lookup");
    declaration.Field("soundObject", &MRGToggleSound::soundObject)
        .Means("the object whose sound source's volume this toggle sets");
    declaration.Field("playerPref", &MRGToggleSound::playerPref)
        .Means("key of the stored volume, kept between runs; toggles with the same key share it");
    declaration.State("currentState", &MRGToggleSound::currentState_)
        .Means("the volume now in force, 0 to 1");
    declaration.Field("volumeOn", &MRGToggleSound::volumeOn).Means("volume when toggled on, 0 to 1");
    declaration.Field("volumeOff", &MRGToggleSound::volumeOff).Means("volume when toggled off, 0 to 1");
    declaration.Operation<&MRGToggleSound::SetSound>("SetSound")
        .Means(
            "store the volume in force, dim this object's image when it is off, and apply it to the sound "
            "source");
    declaration.Operation<&MRGToggleSound::ToggleSound>("ToggleSound")
        .Means("switch between volumeOn and volumeOff");
    declaration.Operation<&MRGToggleSound::StartSound>("StartSound")
        .Means("start the sound source's own clip from its beginning");
}

void MRGToggleSound::FindSoundObject() {
    if (!soundObject && !soundObjectTag.empty()) {
        soundObject = GetRuntime().FindWithTag(soundObjectTag);
    }
}

void MRGToggleSound::OnCreate() {
    FindSoundObject();
    // The order of preference is the stored volume, then the source's own, then the default in
    // currentState_. With nothing stored and a source at 0.4, the state becomes 0.4, SetSound
    // stores it and dims the image since 0.4 is not the default volumeOn of 1, and the first
    // toggle goes to 1.
    float fallback = currentState_;
    if (platform::GameObject* holder = soundObject.Get()) {
        if (auto* source = holder->GetComponent<platform::SoundSource>()) {
            fallback = source->Volume();
        }
    }
    currentState_ = GetRuntime().GetSettings().GetFloat(playerPref, fallback);
    SetSound();
}

void MRGToggleSound::SetSound() {
    // Tried again on each call, so a sound object that did not exist at OnCreate is picked up by a
    // later toggle.
    FindSoundObject();
    GetRuntime().GetSettings().SetFloat(playerPref, currentState_);
    if (auto* image = GetComponent<platform::UiImage>()) {
        platform::Color color = image->MaterialColor();
        color.a = currentState_ == volumeOn ? 1.0f : kOffOpacity;
        image->SetColor(color);
    }
    if (platform::GameObject* holder = soundObject.Get()) {
        if (auto* source = holder->GetComponent<platform::SoundSource>()) {
            source->SetVolume(currentState_);
        }
    }
}

void MRGToggleSound::ToggleSound() {
    // Any volume other than exactly volumeOn counts as off, so a toggle from an in-between value
    // turns the sound on.
    currentState_ = currentState_ == volumeOn ? volumeOff : volumeOn;
    SetSound();
}

void MRGToggleSound::StartSound() {
    // No lookup by tag here: it relies on soundObject being set already, by the scene or by an
    // earlier SetSound.
    if (platform::GameObject* holder = soundObject.Get()) {
        if (auto* source = holder->GetComponent<platform::SoundSource>()) {
            source->Play();
        }
    }
}

}  // namespace MemoryRepeatGame::Types
