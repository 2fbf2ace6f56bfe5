/*
 * Appends sprites and clips to deques, whose growth at the end leaves earlier elements where they
 * are, so the pointers handed out stay good. Lookups scan by exact name.
 */
#include "platform/runtime/assets.h"

#include <algorithm>

namespace platform {

const Sprite* Assets::AddSprite(std::string name) {
    return &sprites_.emplace_back(Sprite{std::move(name)});
}

const SoundClip* Assets::AddSoundClip(std::string name, float lengthSeconds) {
    return &soundClips_.emplace_back(SoundClip{std::move(name), lengthSeconds});
}

const Sprite* Assets::FindSprite(std::string_view name) const {
    auto found =
        std::find_if(sprites_.begin(), sprites_.end(), [&](const Sprite& s) { return s.name == name; });
    // With two sprites of one name, the one added first is found; an unknown name gives null.
    return found == sprites_.end() ? nullptr : &*found;
}

const SoundClip* Assets::FindSoundClip(std::string_view name) const {
    auto found = std::find_if(soundClips_.begin(), soundClips_.end(),
                              [&](const SoundClip& c) { return c.name == name; });
    return found == soundClips_.end() ? nullptr : &*found;
}

}  // namespace platform
