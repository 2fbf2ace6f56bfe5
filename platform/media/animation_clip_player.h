#pragma once

#include <cstdint>
#include <string>

#include "platform/media/clip_playback.h"
#include "platform/scripts/script.h"

namespace platform {

// Plays one animation clip of the game, by name, on its object's pose; it keeps whether it plays and how
// often it was started. A clip that does not loop holds its end until stopped; stopping puts what it moved
// back at rest.
//
// The clip's time runs only while the player is on (it and its object active): switched off, what it
// moved rests; switched on again, it plays on from where it was. Played while off, it starts from its
// beginning once it is on, so IsPlaying() is true from the Play() to the Stop() either way.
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
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLateFrame() override;

private:
    std::string clipName_;
    bool playing_ = false;
    double resumeAt_ = 0.0;  // the clip's seconds when it was switched off, or 0 for a Play() while off
    int32_t playCount_ = 0;
    ClipPlayback playback_;
};

}  // namespace platform
