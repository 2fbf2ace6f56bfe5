#include "memory_game/mrg_toggle_sound.h"

#include "platform/media/sound_source.h"
#include "platform/runtime.h"
#include "platform/ui/ui_image.h"

namespace MemoryRepeatGame::Types {

namespace {
// Opacity of the toggle's image while the sound is not at its "on" volume.
constexpr float kOffOpacity = 0.5f;
}  // namespace

void MRGToggleSound::Declare(platform::Declaration<MRGToggleSound>& declaration) {
    declaration.Field("soundObjectTag", &MRGToggleSound::soundObjectTag);
    declaration.Field("soundObject", &MRGToggleSound::soundObject);
    declaration.Field("playerPref", &MRGToggleSound::playerPref);
    declaration.State("currentState", &MRGToggleSound::currentState_);
    declaration.Field("volumeOn", &MRGToggleSound::volumeOn);
    declaration.Field("volumeOff", &MRGToggleSound::volumeOff);
    declaration.Operation<&MRGToggleSound::SetSound>("SetSound");
    declaration.Operation<&MRGToggleSound::ToggleSound>("ToggleSound");
    declaration.Operation<&MRGToggleSound::StartSound>("StartSound");
}

void MRGToggleSound::FindSoundObject() {
    if (!soundObject && !soundObjectTag.empty()) {
        soundObject = GetRuntime().FindWithTag(soundObjectTag);
    }
}

void MRGToggleSound::OnCreate() {
    FindSoundObject();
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
    currentState_ = currentState_ == volumeOn ? volumeOff : volumeOn;
    SetSound();
}

void MRGToggleSound::StartSound() {
    if (platform::GameObject* holder = soundObject.Get()) {
        if (auto* source = holder->GetComponent<platform::SoundSource>()) {
            source->Play();
        }
    }
}

}  // namespace MemoryRepeatGame::Types
