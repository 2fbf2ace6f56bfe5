#pragma once

#include <cstdint>
#include <string>

#include "platform/media/clip_playback.h"
#include "platform/script.h"

namespace platform {

// Plays one animation clip of the game, by name, on its object's pose; it keeps whether it plays and how
// often it was started. A clip that does not loop holds its end until stopped; stopping puts what it moved
// back at rest.
class AnimationClipPlayer final : public Script {
    PIMO_COMPONENT(AnimationClipPlayer)
    static void Declare(Declaration<AnimationClipPlayer>& declaration) {
        declaration.Field("clipName", &AnimationClipPlayer::clipName_)
            .Means("name of the animation clip it plays");
        declaration.Operation<&AnimationClipPlayer::Play>("Play").Means(
            "play the clip from its beginning, also when it already plays");
        declaration.Operation<&AnimationClipPlayer::Stop>("Stop").Means("stop the clip");
    }
    ~AnimationClipPlayer() override { playback_.Stop(); }

    // Which clip it plays, by asset name.
    const std::string& ClipName() const { return clipName_; }
    void SetClipName(std::string name) { clipName_ = std::move(name); }

    // Starts the clip from its beginning, also when it already plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // How many times Play was called.
    int32_t PlayCount() const { return playCount_; }
    const ClipPlayback& Playback() const { return playback_; }

protected:
    void OnDeactivate() override { playback_.Stop(); }
    void OnLateFrame() override;

private:
    std::string clipName_;
    bool playing_ = false;
    int32_t playCount_ = 0;
    ClipPlayback playback_;
};

}  // namespace platform
