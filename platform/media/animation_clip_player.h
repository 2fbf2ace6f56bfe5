#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"

namespace platform {

// Plays one animation clip on its object. It keeps only whether it plays and how often it was started.
class AnimationClipPlayer final : public Component {
    PIMO_COMPONENT(AnimationClipPlayer)
    static void Declare(Declaration<AnimationClipPlayer>& declaration) {
        declaration.Field("clipName", &AnimationClipPlayer::clipName_)
            .Means("name of the animation clip it plays");
        declaration.Operation<&AnimationClipPlayer::Play>("Play").Means(
            "play the clip from its beginning, also when it already plays");
        declaration.Operation<&AnimationClipPlayer::Stop>("Stop").Means("stop the clip");
    }

    // Which clip it plays, by asset name.
    const std::string& ClipName() const { return clipName_; }
    void SetClipName(std::string name) { clipName_ = std::move(name); }

    // Starts the clip from its beginning, also when it already plays.
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    // How many times Play was called.
    int32_t PlayCount() const { return playCount_; }

private:
    std::string clipName_;
    bool playing_ = false;
    int32_t playCount_ = 0;
};

}  // namespace platform
