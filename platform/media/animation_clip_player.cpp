/*
 * Starts, stops and advances one clip on the object's pose. Play and OnActivate look the clip up
 * by name at each start, so a changed name takes effect then; OnLateFrame passes both scaled and
 * real time on to the playback.
 */
#include "platform/media/animation_clip_player.h"

#include "platform/media/animation_library.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace platform {

void AnimationClipPlayer::Play() {
    playing_ = true;
    ++playCount_;
    resumeAt_ = 0.0;
    if (IsActiveAndEnabled()) {
        playback_.Start(AnimationLibrary::Of(GetRuntime()).FindClip(clipName_), Object());
    }
}

void AnimationClipPlayer::Stop() {
    playing_ = false;
    playback_.Stop();
}

void AnimationClipPlayer::OnActivate() {
    if (playing_) {
        playback_.Start(AnimationLibrary::Of(GetRuntime()).FindClip(clipName_), Object(), resumeAt_);
    }
}

void AnimationClipPlayer::OnDeactivate() {
    // Taken before the Stop below; without a clip the next start is at 0.
    resumeAt_ = playback_.Clip() != nullptr ? playback_.Elapsed() : 0.0;
    playback_.Stop();
}

void AnimationClipPlayer::OnLateFrame() {
    const Time& time = GetRuntime().GetTime();
    playback_.Advance(time.DeltaTime(), time.UnscaledDeltaTime());
}

}  // namespace platform
