/*
 * Plays one clip by sampling its tracks onto the poses of objects looked up at the start. Start,
 * Stop and Pose pair targets_ with the clip's tracks by index, so both change together.
 */
#include "platform/media/clip_playback.h"

#include "platform/objects/game_object.h"

namespace platform {

void ClipPlayback::Start(const AnimationClip* clip, GameObject& object, double from) {
    // Must come before clip_ is replaced: Stop reads the old clip's tracks to put its targets at
    // rest.
    Stop();
    clip_ = clip;
    elapsed_ = from;
    if (clip_ == nullptr) {
        return;
    }
    for (const ClipTrack& track : clip_->tracks) {
        targets_.emplace_back(track.path.empty() ? &object : object.FindPath(track.path));
    }
    Pose();
}

void ClipPlayback::Stop() {
    if (clip_ != nullptr) {
        for (size_t index = 0; index < targets_.size(); ++index) {
            if (GameObject* target = targets_[index].Get()) {
                RestTrack(clip_->tracks[index], target->MutablePose());
            }
        }
    }
    targets_.clear();
    clip_ = nullptr;
}

void ClipPlayback::Advance(float scaledSeconds, float realSeconds) {
    if (clip_ == nullptr) {
        return;
    }
    elapsed_ += clip_->realTime ? realSeconds : scaledSeconds;
    Pose();
}

bool ClipPlayback::Finished() const {
    // No clip counts as finished, a looping clip never does; a 2-second one-shot is finished from
    // elapsed 2.0 on.
    return clip_ == nullptr || (!clip_->loop && elapsed_ >= clip_->length);
}

void ClipPlayback::Pose() {
    const float time = ClipTime(*clip_, elapsed_);
    for (size_t index = 0; index < targets_.size(); ++index) {
        if (GameObject* target = targets_[index].Get()) {
            SampleTrack(clip_->tracks[index], time, target->MutablePose());
        }
    }
}

}  // namespace platform
