/*
 * Plays one clip through a sound source found by tag. OnFirstFrame does the lookup and hooks the
 * button's click. An activation before that only sets playAfterLookup_, which OnFirstFrame then
 * honours, while later ones play at once; all of these routes end in PlaySound.
 */
#include "memory_game/mrg_play_sound.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_button.h"

namespace MemoryRepeatGame {

void MRGPlaySound::Declare(platform::Declaration<MRGPlaySound>& declaration) {
    declaration.Field("sound", &MRGPlaySound::sound).Means("the clip to play");
    declaration.Field("playOnStart", &MRGPlaySound::playOnStart)
        .Means("play the sound each time this object becomes active");
    declaration.Field("playOnClick", &MRGPlaySound::playOnClick)
        .Means("read by nothing: a click on this object's button always plays the sound");
    declaration.Field("soundSourceTag", &MRGPlaySound::soundSourceTag)
        .Means("tag of the object whose sound source plays the sound; empty keeps the script silent");
    declaration.Operation<&MRGPlaySound::PlaySound>("PlaySound").Means("play the sound once");
}

void MRGPlaySound::OnFirstFrame() {
    // An empty tag would match every untagged object, so it means no source at all.
    if (!soundSourceTag.empty()) {
        if (platform::GameObject* found = GetRuntime().FindWithTag(soundSourceTag)) {
            soundSource_ = found->GetComponent<platform::SoundSource>();
        }
    }
    // Set even when no source was found: later activations then reach PlaySound, which does
    // nothing, instead of waiting for a lookup that is already over.
    lookedUp_ = true;
    if (auto* button = GetComponent<platform::UiButton>()) {
        button->OnClick().AddListener({this, 0}, [this] { PlaySound(); });
    }
    if (playAfterLookup_) {
        playAfterLookup_ = false;
        PlaySound();
    }
}

void MRGPlaySound::OnActivate() {
    if (!playOnStart) {
        return;
    }
    if (lookedUp_) {
        PlaySound();
    } else {
        playAfterLookup_ = true;
    }
}

void MRGPlaySound::PlaySound() {
    platform::SoundSource* source = soundSource_.Get();
    // The tag is tested again here, so emptying it after the lookup silences the script although
    // soundSource_ still holds its source.
    if (soundSourceTag.empty() || sound == nullptr || source == nullptr) {
        return;
    }
    source->PlayOneShot(sound);
}

}  // namespace MemoryRepeatGame
