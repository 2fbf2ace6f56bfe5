#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace platform {

// A picture as the scripts see it: the window device looks its pixels up by id.
struct Sprite {
    std::string name;
};

// A sound clip; the audio device looks its samples up by id.
struct SoundClip {
    std::string name;
    float lengthSeconds = 0.0f;

    // Whether one play of the clip, begun at `startedAt` real seconds, has ended by itself at `now`. Only a
    // play that does not loop, of a clip whose length is known, ends so; a higher pitch ends it sooner.
    bool HasRunOut(bool loop, float pitch, double startedAt, double now) const {
        return !loop && lengthSeconds > 0.0f && pitch > 0.0f && now - startedAt >= lengthSeconds / pitch;
    }
};

// Every sprite and clip of the run. Assets never move and live as long as the runtime, so scripts and
// class-wide state hold plain pointers to them.
class Assets {
public:
    const Sprite* AddSprite(std::string name);
    const SoundClip* AddSoundClip(std::string name, float lengthSeconds = 0.0f);
    const Sprite* FindSprite(std::string_view name) const;
    const SoundClip* FindSoundClip(std::string_view name) const;

private:
    std::deque<Sprite> sprites_;
    std::deque<SoundClip> soundClips_;
};

}  // namespace platform
